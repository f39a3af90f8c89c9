#include "base/grapheme.h"

#include <array>
#include <atomic>
#include <cwctype>

namespace GRAPHEME {

namespace {

std::atomic<bool> icuEnabled{true};

struct range_t {
    char32_t first, last;
};

constexpr std::array<range_t, 9> kCombiningMarks{{
    {0x0300, 0x036F}, {0x180B, 0x180D}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF},
    {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF},
}};

bool IsCombining(char32_t c)
{
    for (const range_t& range : kCombiningMarks) {
        if (c >= range.first && c <= range.last)
            return true;
    }
    return false;
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One code point at p, not reading at or past limit (null: the text is NUL-terminated).
// Returns its length in units.
std::int32_t CodePointAt(const char16_t* p, const char16_t* limit, char32_t& c)
{
    const bool pairFits = limit ? p + 1 < limit : p[0] != 0;
    if (IsHigh(p[0]) && pairFits && IsLow(p[1])) {
        c = 0x10000 + ((static_cast<char32_t>(p[0]) - 0xD800) << 10) + (p[1] - 0xDC00);
        return 2;
    }
    c = p[0];
    return 1;
}

bool AtEnd(const char16_t* p, const char16_t* limit)
{
    return limit ? p >= limit : *p == 0;
}

// The built-in rule: one code point and the combining marks after it.
const char16_t* GraphemeEnd(const char16_t* p, const char16_t* limit)
{
    if (AtEnd(p, limit))
        return p;
    char32_t c = 0;
    p += CodePointAt(p, limit, c);
    while (!AtEnd(p, limit)) {
        const std::int32_t units = CodePointAt(p, limit, c);
        if (!IsCombining(c))
            break;
        p += units;
    }
    return p;
}

HRESULT SegmentBuiltIn(const char16_t* text, std::int32_t length, const segment_callback_t& callback)
{
    for (std::int32_t start = 0; start < length;) {
        const std::int32_t end = static_cast<std::int32_t>(GraphemeEnd(text + start, text + length) - text);
        if (!callback(SEGMENT{start, end}))
            return kWalkStopped;
        start = end;
    }
    return S_OK;
}

std::int32_t LengthOf(const char16_t* text, std::int32_t length)
{
    if (length >= 0)
        return length;
    std::int32_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

bool Accept(const SEGMENT&) { return true; }
bool AcceptPair(int, const SEGMENT&) { return true; }

// The state of one extended walk and the classification of its graphemes.
class extended_walk_t {
public:
    extended_walk_t(const char16_t* text, std::int32_t length, const segment_callback_t& ordinary,
                    const segment_callback_t& lineBreak, const selector_t& selector,
                    const pair_callback_t& pair)
        : text_(text), length_(length),
          ordinary_(ordinary ? ordinary : segment_callback_t(Accept)),
          lineBreak_(lineBreak ? lineBreak : segment_callback_t(Accept)),
          selector_(selector), pair_(pair ? pair : pair_callback_t(AcceptPair))
    {
    }

    // Each reported grapheme becomes the look-ahead of the one held before it.
    bool report(const SEGMENT& segment)
    {
        bool goOn = true;
        if (holding_)
            goOn = classify({held_.start, held_.end, heldPrevious_, segment.end});
        heldPrevious_ = holding_ ? held_.start : segment.start;
        held_ = segment;
        holding_ = true;
        return goOn;
    }

    HRESULT finish()
    {
        if (holding_ && !classify({held_.start, held_.end, heldPrevious_, held_.end}))
            return kWalkStopped;
        if (closing_ != 0) {
            pair_(closing_, SEGMENT{contentStart_, length_});
            return kPairLeftOpen;
        }
        return S_OK;
    }

private:
    // The look-ahead is one unit equal to c.
    bool NextIs(const GRAPHEMEEX& g, char16_t c) const
    {
        return g.nextEnd - g.end == 1 && text_[g.end] == c;
    }

    bool classify(const GRAPHEMEEX& g)
    {
        const SEGMENT segment{g.start, g.end};
        if (g.end <= g.start)
            return true;
        if (skip_) {
            skip_ = false;
            return true;
        }
        if (literal_) {
            literal_ = false;
            return ordinary_(segment);
        }
        // Everything inside an open run belongs to the run and reaches only the pair callback.
        if (closing_ != 0)
            return classifyInRun(g);
        if (g.end - g.start == 1)
            return classifyUnit(g);
        if (g.end - g.start == 2 && text_[g.start] == u'\r' && text_[g.start + 1] == u'\n')
            return lineBreak_(segment);
        return ordinary_(segment);
    }

    bool classifyInRun(const GRAPHEMEEX& g)
    {
        const bool single = g.end - g.start == 1;
        if (!single || text_[g.start] != closing_ || NextIs(g, static_cast<char16_t>(closing_)))
            return true;
        const int closing = closing_;
        closing_ = 0;
        return pair_(closing, SEGMENT{contentStart_, g.start});
    }

    bool classifyUnit(const GRAPHEMEEX& g)
    {
        const char16_t u = text_[g.start];
        const SEGMENT segment{g.start, g.end};
        if (u == 0)
            return true;
        if (u == u'\n')
            return lineBreak_(segment);
        if (u == u'\r') {
            if (!NextIs(g, u'\n'))
                return lineBreak_(segment);
            skip_ = true;
            return lineBreak_(SEGMENT{g.start, g.nextEnd});
        }
        const int closing = selector_ ? selector_(u) : 0;
        if (closing == 0)
            return ordinary_(segment);
        if (NextIs(g, u))
            literal_ = true;
        else {
            closing_ = closing;
            contentStart_ = g.end;
        }
        return true;
    }

    const char16_t* text_;
    std::int32_t length_;
    segment_callback_t ordinary_;
    segment_callback_t lineBreak_;
    const selector_t& selector_;
    pair_callback_t pair_;

    bool holding_ = false;
    SEGMENT held_;
    std::int32_t heldPrevious_ = 0;
    bool skip_ = false;
    bool literal_ = false;
    int closing_ = 0;
    std::int32_t contentStart_ = 0;
};

}  // namespace

HRESULT SegmentGraphemes(const char16_t* text, std::int32_t length, const segment_callback_t& callback)
{
    if (!text)
        return E_INVALIDARG;
    const std::int32_t n = LengthOf(text, length);
    if (n == 0)
        return S_OK;
    if (icuEnabled.load()) {
        const HRESULT result = SegmentGraphemesIcu(rothmel::platform::IcuDefaultLocale(), text, n, callback);
        if (result >= 0)
            return result;
    }
    return SegmentBuiltIn(text, n, callback);
}

HRESULT SegmentGraphemesEx(const char16_t* text, std::int32_t length, const segment_callback_t& ordinary,
                           const segment_callback_t& lineBreak, const selector_t& selector,
                           const pair_callback_t& pair)
{
    if (!text)
        return E_INVALIDARG;
    const std::int32_t n = LengthOf(text, length);
    if (n == 0)
        return S_OK;
    extended_walk_t walk(text, n, ordinary, lineBreak, selector, pair);
    const HRESULT result = SegmentGraphemes(text, n, [&](const SEGMENT& segment) { return walk.report(segment); });
    if (result != S_OK)
        return result;
    return walk.finish();
}

base_code_point_t GraphemeBaseCodePoint(const char16_t* grapheme, std::int32_t length)
{
    if (!grapheme)
        return {0, E_INVALIDARG};
    if (length <= 0)
        return {0, E_FAIL};
    if (length == 1)
        return {grapheme[0], S_OK};
    char32_t c = 0;
    const std::int32_t units = CodePointAt(grapheme, grapheme + length, c);
    if (units == length)
        return {c, S_OK};
    if (IsCombining(c))
        return {0, E_FAIL};
    return {c, kWalkStopped};
}

const char16_t* NextGraphemeEnd(const char16_t* text)
{
    return text ? GraphemeEnd(text, nullptr) : nullptr;
}

HRESULT SegmentGraphemesIcu(const char* locale, const char16_t* text, std::int32_t length,
                            const segment_callback_t& callback)
{
    if (!icuEnabled.load())
        return E_NOTIMPL;
    namespace platform = rothmel::platform;
    const platform::break_walk_t walk =
        platform::WalkGraphemes(locale, text, length, [&](std::int32_t start, std::int32_t end) {
            return callback(SEGMENT{start, end});
        });
    switch (walk) {
    case platform::break_walk_t::finished: return S_OK;
    case platform::break_walk_t::stopped: return kWalkStopped;
    default: return E_FAIL;
    }
}

const rothmel::platform::icu_char_classes_t* GetIcuCharClasses()
{
    return icuEnabled.load() ? &rothmel::platform::IcuCharClasses() : nullptr;
}

void SetIcuEnabled(bool enabled)
{
    icuEnabled.store(enabled);
}

segment_callback_t AppendText(const char16_t* text, std::u16string& out)
{
    return [text, &out](const SEGMENT& s) {
        out.append(text + s.start, text + s.end);
        return true;
    };
}

segment_callback_t AppendLineFeed(std::u16string& out)
{
    return [&out](const SEGMENT&) {
        out += u'\n';
        return true;
    };
}

segment_callback_t CountUnits(std::int32_t& counter)
{
    return [&counter](const SEGMENT& s) {
        counter += s.end - s.start;
        return true;
    };
}

segment_callback_t CountGraphemes(std::int32_t& counter)
{
    return [&counter](const SEGMENT&) {
        ++counter;
        return true;
    };
}

segment_callback_t PrintableFilter(const char16_t* text, std::u16string& out)
{
    return [text, &out](const SEGMENT& s) {
        const base_code_point_t base = GraphemeBaseCodePoint(text + s.start, s.end - s.start);
        if (FAILED(base.status))
            return true;
        const char32_t c = base.codePoint;
        const rothmel::platform::icu_char_classes_t* classes = GetIcuCharClasses();
        const bool printable = classes ? classes->isprint(c) : (c > 0xFFFE || std::iswprint(static_cast<wint_t>(c)));
        if (printable) {
            out.append(text + s.start, text + s.end);
            return true;
        }
        const bool space = classes ? classes->isspace(c) : (c < 0xFFFF && std::iswspace(static_cast<wint_t>(c)));
        if (space)
            out += u' ';
        return true;
    };
}

}  // namespace GRAPHEME

int Script_QualifySelector::operator()(int character) const
{
    if (character == '{')
        return '}';
    if (brackets && character == '[')
        return ']';
    if (brackets && angleBrackets && character == '<')
        return '>';
    return 0;
}
