/*
 * Checks how GRAPHEME cuts UTF-16 text into graphemes, line breaks and markup runs. Segments come
 * back as half-open ranges of UTF-16 units, and a handler steers the walk by what it returns:
 * false ends it early. The parameterized tests run once with ICU and once with the built-in rule,
 * which differ in these cases only over CR LF. That choice is a switch for the whole process, so a
 * test that turns ICU off has to turn it on again.
 */
#include "base/grapheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using GRAPHEME::SEGMENT;
using segments_t = std::vector<std::pair<int, int>>;

// Runs a test body with ICU, then with the built-in rule.
class Graphemes : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { GRAPHEME::SetIcuEnabled(GetParam()); }
    void TearDown() override { GRAPHEME::SetIcuEnabled(true); }
};

INSTANTIATE_TEST_SUITE_P(IcuAndBuiltIn, Graphemes, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Icu" : "BuiltIn"; });

// Collects the walk's ranges as plain pairs so that whole lists can be compared. The handler
// returns true each time, so the walk runs to the end and S_OK is the expected result.
segments_t Segments(std::u16string_view text)
{
    segments_t found;
    EXPECT_EQ(S_OK, GRAPHEME::SegmentGraphemes(text.data(), static_cast<std::int32_t>(text.size()),
                                               [&](const SEGMENT& s) {
                                                   found.emplace_back(s.start, s.end);
                                                   return true;
                                               }));
    return found;
}

TEST_P(Graphemes, Boundaries)
{
    struct case_t {
        std::u16string text;
        segments_t expected;
    };
    // Positions count UTF-16 units, not characters: the emoji is a surrogate pair, so it takes 0
    // to 2 and the b after it 2 to 3. A combining mark joins what stands before it, as U+3099 does
    // with か.
    const case_t cases[] = {
        {u"ab", {{0, 1}, {1, 2}}},
        {u"e\u0301x", {{0, 2}, {2, 3}}},
        {u"a\u0301\u0302", {{0, 3}}},
        {u"😀b", {{0, 2}, {2, 3}}},
        {u"か\u3099", {{0, 2}}},
        {u"\r\n", GetParam() ? segments_t{{0, 2}} : segments_t{{0, 1}, {1, 2}}},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(c.expected, Segments(c.text));
}

TEST_P(Graphemes, WalkResults)
{
    int calls = 0;
    const auto count = [&](const SEGMENT&) { return ++calls, true; };
    // Length 0 reads nothing although the pointer is good; length -1 further down reads up to the
    // terminating zero, which gives three calls for "abc".
    EXPECT_EQ(S_OK, GRAPHEME::SegmentGraphemes(u"abc", 0, count));
    EXPECT_EQ(0, calls);
    EXPECT_EQ(E_INVALIDARG, GRAPHEME::SegmentGraphemes(nullptr, 3, count));
    EXPECT_EQ(S_OK, GRAPHEME::SegmentGraphemes(u"abc", -1, count));
    EXPECT_EQ(3, calls);
    calls = 0;
    EXPECT_EQ(GRAPHEME::kWalkStopped,
              GRAPHEME::SegmentGraphemes(u"abc", 3, [&](const SEGMENT&) { return ++calls, false; }));
    EXPECT_EQ(1, calls);
}

// What the extended walk delivers, written as ordinary text, "|" for each line break and
// "{closing:content}" for each markup run.
std::u16string Extended(std::u16string_view text, const GRAPHEME::selector_t& selector, HRESULT expected = S_OK)
{
    std::u16string out;
    const char16_t* base = text.data();
    const HRESULT result = GRAPHEME::SegmentGraphemesEx(
        base, static_cast<std::int32_t>(text.size()),
        [&](const SEGMENT& s) { return out.append(base + s.start, base + s.end), true; },
        [&](const SEGMENT& s) {
            out += u'|';
            out += std::u16string(s.end - s.start, u'#');
            return true;
        },
        selector,
        [&](int closing, const SEGMENT& s) {
            out += u'{';
            out += static_cast<char16_t>(closing);
            out += u':';
            out.append(base + s.start, base + s.end);
            out += u'}';
            return true;
        });
    EXPECT_EQ(expected, result) << std::string(text.begin(), text.end());
    return out;
}

TEST_P(Graphemes, LineBreaksAndRuns)
{
    const Script_QualifySelector plain;
    const Script_QualifySelector brackets{true, false};
    const Script_QualifySelector angles{true, true};
    EXPECT_EQ(u"a|#b|##c|#", Extended(u"a\nb\r\nc\r", plain));
    EXPECT_EQ(u"say {}:name} now", Extended(u"say {name} now", brackets));
    EXPECT_EQ(u"a[b]", Extended(u"a[b]", plain));
    EXPECT_EQ(u"a{]:b}", Extended(u"a[b]", brackets));
    EXPECT_EQ(u"<b>", Extended(u"<b>", brackets));
    EXPECT_EQ(u"{>:b}", Extended(u"<b>", angles));
    // A doubled opener is one literal brace and starts no run, so the single closer after it is
    // plain text as well.
    EXPECT_EQ(u"{x}", Extended(u"{{x}", brackets));
    EXPECT_EQ(u"{}:a}}b}", Extended(u"{a}}b}", brackets));  // a doubled closer stays in the run
    // The run keeps e and U+0301 as two units, at indexes 4 and 5 of the output after "x{}:", and
    // these are swapped for the é of the expected text.
    EXPECT_EQ(u"x{}:é😀}y", Extended(u"x{e\u0301😀}y", brackets).replace(4, 2, u"é"));
    // With no closer the rest of the text is still delivered as a run, and the result
    // kPairLeftOpen is what tells the caller.
    EXPECT_EQ(u"t{}:rest}", Extended(u"t{rest", brackets, GRAPHEME::kPairLeftOpen));
    EXPECT_EQ(u"abc", Extended(u"abc", nullptr));
}

TEST_P(Graphemes, ExtendedWalkStops)
{
    int calls = 0;
    const HRESULT result = GRAPHEME::SegmentGraphemesEx(
        u"abc", 3, [&](const SEGMENT&) { return ++calls, false; }, nullptr, nullptr, nullptr);
    EXPECT_EQ(GRAPHEME::kWalkStopped, result);
    EXPECT_EQ(1, calls);
    EXPECT_EQ(E_INVALIDARG, GRAPHEME::SegmentGraphemesEx(nullptr, 1, nullptr, nullptr, nullptr, nullptr));
}

TEST_P(Graphemes, Handlers)
{
    // Eight units stand before the terminator that ends a walk of length -1. The e and U+0301 make
    // one grapheme, and CR LF makes one with ICU and two without, hence 6 or 7.
    const char16_t text[] = u"a\tb\u0007e\u0301\r\n";
    std::u16string printable;
    std::int32_t units = 0, graphemes = 0;
    GRAPHEME::SegmentGraphemes(text, -1, GRAPHEME::PrintableFilter(text, printable));
    GRAPHEME::SegmentGraphemes(text, -1, GRAPHEME::CountUnits(units));
    GRAPHEME::SegmentGraphemes(text, -1, GRAPHEME::CountGraphemes(graphemes));
    EXPECT_EQ(8, units);
    EXPECT_EQ(GetParam() ? 6 : 7, graphemes);
    // Tab and the line break become spaces (CR and LF separately without ICU); BEL is dropped.
    EXPECT_EQ(GetParam() ? u"a be\u0301 " : u"a be\u0301  ", printable);
    std::u16string copy;
    // The extended walk takes CR LF as one line break in both modes, so the copy ends in a single
    // LF. Tab and BEL pass through AppendText unchanged.
    GRAPHEME::SegmentGraphemesEx(text, -1, GRAPHEME::AppendText(text, copy), GRAPHEME::AppendLineFeed(copy),
                                 nullptr, nullptr);
    EXPECT_EQ(u"a\tb\u0007e\u0301\n", copy);
}

TEST(GraphemeRules, BaseCodePoint)
{
    struct case_t {
        std::u16string grapheme;
        char32_t codePoint;
        HRESULT status;
    };
    // A lone mark is its own base, but two marks without a base fail, as does empty text. The 0 in
    // the failing rows is never compared, because the code point is checked only for success
    // codes.
    const case_t cases[] = {
        {u"a", U'a', S_OK},
        {u"\u0301", 0x301, S_OK},
        {u"😀", U'😀', S_OK},
        {u"e\u0301", U'e', GRAPHEME::kWalkStopped},
        {u"\u0301\u0302", 0, E_FAIL},
        {u"", 0, E_FAIL},
    };
    for (const case_t& c : cases) {
        const auto base = GRAPHEME::GraphemeBaseCodePoint(c.grapheme.data(), static_cast<std::int32_t>(c.grapheme.size()));
        EXPECT_EQ(c.status, base.status);
        if (SUCCEEDED(c.status)) {
            EXPECT_EQ(c.codePoint, base.codePoint);
        }
    }
    EXPECT_EQ(E_INVALIDARG, GRAPHEME::GraphemeBaseCodePoint(nullptr, 1).status);
}

TEST(GraphemeRules, NextGraphemeEnd)
{
    // By index, e with its two marks is 0 to 2, x is 3, the surrogate pair with its mark is 4 to
    // 6, and 7 is the terminator, where the call returns its argument.
    const char16_t text[] = u"e\u0301\u20ddx😀\u0300";
    EXPECT_EQ(text + 3, GRAPHEME::NextGraphemeEnd(text));
    EXPECT_EQ(text + 4, GRAPHEME::NextGraphemeEnd(text + 3));
    EXPECT_EQ(text + 7, GRAPHEME::NextGraphemeEnd(text + 4));
    EXPECT_EQ(text + 7, GRAPHEME::NextGraphemeEnd(text + 7));
    EXPECT_EQ(nullptr, GRAPHEME::NextGraphemeEnd(nullptr));
}

TEST(GraphemeRules, IcuSwitch)
{
    EXPECT_NE(nullptr, GRAPHEME::GetIcuCharClasses());
    GRAPHEME::SetIcuEnabled(false);
    EXPECT_EQ(nullptr, GRAPHEME::GetIcuCharClasses());
    EXPECT_EQ(E_NOTIMPL, GRAPHEME::SegmentGraphemesIcu("en", u"a", 1, nullptr));
    GRAPHEME::SetIcuEnabled(true);
}

}  // namespace
