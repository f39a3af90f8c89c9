/*
 * Turns HUD texts into the form shown. The count header is parsed by hand, and only a rebuilt,
 * bounded conversion reaches snprintf. Key names are replaced by asking the font's segmenter which
 * stretches are shown, rewriting names inside those and copying the rest across. Trimming, row
 * splitting and the grapheme copy stand alone.
 */
#include "presentation/hud/hud_text.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "graphics/text/d3d_font.h"
#include "graphics/text/text_markup.h"

namespace rothmel::Interface {

namespace {

// Widths and precisions above this would only pad; they are cut so that a header stays small.
constexpr int kMaxFieldWidth = 32;

// A width or precision of -1 means the text gave none, and print_count leaves it out. When kind is
// 0 the text ended early, and end stays 0 and must not be used.
struct conversion_t {
    std::string flags;
    int width = -1;
    int precision = -1;
    char16_t kind = 0;
    std::size_t end = 0;  // the index just after the conversion character
};

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

int read_number(std::u16string_view text, std::size_t& at)
{
    int value = 0;
    while (at < text.size() && is_digit(text[at])) {
        // The cap keeps a long run of digits from overflowing int: the largest intermediate is
        // 1000 * 10 + 9. Further digits are still consumed, so the index lands after the number.
        value = std::min(value * 10 + (text[at] - u'0'), 1000);
        ++at;
    }
    return value;
}

// Parses the conversion whose '%' is at `at`; kind 0 when the text ends inside it.
conversion_t parse_conversion(std::u16string_view text, std::size_t at)
{
    conversion_t c;
    std::size_t i = at + 1;
    while (i < text.size() && std::u16string_view(u"-+ #0").find(text[i]) != std::u16string_view::npos)
        c.flags.push_back(static_cast<char>(text[i++]));
    if (i < text.size() && is_digit(text[i]))
        c.width = read_number(text, i);
    if (i < text.size() && text[i] == u'.') {
        ++i;
        c.precision = read_number(text, i);
    }
    // Length modifiers change nothing for the count: it is printed as 64 bits anyway.
    while (i < text.size() && std::u16string_view(u"hlLqjztwI3264").find(text[i]) != std::u16string_view::npos)
        ++i;
    if (i < text.size()) {
        c.kind = text[i];
        c.end = i + 1;
    }
    return c;
}

// The rebuilt format holds only the parsed flags, bounded numbers and a 64-bit suffix, so snprintf
// gets one conversion and one argument of matching size: "%05d" with 42 becomes "%05lld" and
// prints 00042.
std::u16string print_count(const conversion_t& c, std::uint64_t count)
{
    std::string format = "%" + c.flags;
    if (c.width >= 0)
        format += std::to_string(std::min(c.width, kMaxFieldWidth));
    if (c.precision >= 0)
        format += "." + std::to_string(std::min(c.precision, kMaxFieldWidth));
    format += c.kind == u'u' ? "llu" : "lld";
    char buffer[2 * kMaxFieldWidth + 8];
    // The signed form caps the count at INT64_MAX, so a larger one does not print as negative.
    if (c.kind == u'u')
        std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<unsigned long long>(count));
    else
        std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<long long>(std::min<std::uint64_t>(count, INT64_MAX)));
    const std::string narrow(buffer);
    return std::u16string(narrow.begin(), narrow.end());
}

// A range of the text, in UTF-16 units.
struct text_run_t {
    std::size_t start = 0;
    std::size_t end = 0;
};

// The runs of the text the font draws as characters, the way its drawing reads the tags.
std::vector<text_run_t> shown_runs(const std::u16string& text)
{
    std::vector<text_run_t> runs;
    const auto shown = [&runs](const GRAPHEME::SEGMENT& s) {
        const auto start = static_cast<std::size_t>(s.start);
        // Adjoining segments merge, so that a name of several characters can match within one run.
        // A gap starts a new run: [0,1) [1,2) [5,6) gives [0,2) and [5,6).
        if (!runs.empty() && runs.back().end == start)
            runs.back().end = static_cast<std::size_t>(s.end);
        else
            runs.push_back({start, static_cast<std::size_t>(s.end)});
        return true;
    };
    GRAPHEME::SegmentGraphemesEx(text.data(), static_cast<std::int32_t>(text.size()), shown, shown,
                                 D3DFont_QualifySelector(0), {});
    return runs;
}

bool is_name_character(char16_t c)
{
    return is_digit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Whether a name stands whole at `at`: a name is not a piece of a longer word or number.
bool whole_name_at(std::u16string_view text, std::size_t at, std::u16string_view name)
{
    // An empty name must not match: replaced_names would advance by 0 and never finish.
    if (name.empty() || text.substr(at, name.size()) != name)
        return false;
    const std::size_t end = at + name.size();
    // A neighbour blocks the match only when it and the name's edge are both letters or digits: F1
    // is refused in "F12" but accepted in "F1+".
    const bool open_before = at == 0 || !is_name_character(text[at - 1]) || !is_name_character(name.front());
    const bool open_after = end == text.size() || !is_name_character(text[end]) || !is_name_character(name.back());
    return open_before && open_after;
}

// The search moves on through run and never through out, so rules that swap A and B turn "A B"
// into "B A".
std::u16string replaced_names(std::u16string_view run, std::span<const key_name_rule_t> rules)
{
    std::u16string out;
    std::size_t at = 0;
    while (at < run.size()) {
        const auto rule = std::find_if(rules.begin(), rules.end(),
                                       [&](const key_name_rule_t& r) { return whole_name_at(run, at, r.from); });
        if (rule == rules.end()) {
            out += run[at++];
            continue;
        }
        out += rule->to;
        at += rule->from.size();
    }
    return out;
}

}  // namespace

bool is_hud_space(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

void trim_text(hud_string_t& text)
{
    const std::u16string_view view = text.view();
    std::size_t first = 0;
    std::size_t last = view.size();
    while (first < last && is_hud_space(view[first]))
        ++first;
    while (last > first && is_hud_space(view[last - 1]))
        --last;
    if (first == 0 && last == view.size())
        return;
    text = hud_string_t(view.substr(first, last - first));
}

std::u16string format_count_header(std::u16string_view format, std::uint64_t count)
{
    std::u16string out;
    bool used = false;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != u'%') {
            out.push_back(format[i++]);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            out.push_back(u'%');
            i += 2;
            continue;
        }
        const conversion_t c = parse_conversion(format, i);
        const bool integer = c.kind == u'd' || c.kind == u'i' || c.kind == u'u';
        // Returning the whole format drops what out has gathered, so "%d of %d" comes out
        // unchanged rather than half filled.
        if (!integer || used)
            return std::u16string(format);
        out += print_count(c, count);
        used = true;
        i = c.end;
    }
    return out;
}

std::vector<std::u16string> split_box_lines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (std::size_t feed = text.find(u'\n'); feed != std::u16string_view::npos; feed = text.find(u'\n', start)) {
        std::size_t end = feed;
        // The test against start keeps an empty row from looking at the unit before it. "a\r\n\nb"
        // gives a, an empty row and b.
        if (end > start && text[end - 1] == u'\r')
            --end;
        lines.emplace_back(text.substr(start, end - start));
        start = feed + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

void replace_key_names(std::u16string& text, std::span<const key_name_rule_t> rules)
{
    std::u16string out;
    std::size_t copied = 0;
    for (const text_run_t& run : shown_runs(text)) {
        out.append(text, copied, run.start - copied);
        // Only the run is passed, so its ends count as word edges and a name right beside a tag
        // can still match.
        out += replaced_names(std::u16string_view(text).substr(run.start, run.end - run.start), rules);
        copied = run.end;
    }
    out.append(text, copied);
    text = std::move(out);
}

std::u16string copy_by_graphemes(std::u16string_view text, std::size_t capacity)
{
    if (capacity == 0)
        return {};
    std::u16string buffer(capacity, u'\0');
    CopyTextByGraphemes(buffer.data(), capacity, text.data(), text.data() + text.size(), TEXT_ANGLE_TAGS);
    // The buffer starts filled with zeros, and only the units before the first zero are kept.
    buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
    return buffer;
}

}  // namespace rothmel::Interface
