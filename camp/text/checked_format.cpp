/*
 * Copies a text piece by piece and formats each conversion separately with the next argument, so
 * the platform formatter sees one rebuilt conversion and one value of the matching kind at a time.
 * read_conversion splits off the flags, width and precision, format_checked compares the kind with
 * the argument, and format_one does the formatting. The first conversion that does not fit
 * abandons the whole result.
 */
#include "camp/text/checked_format.h"

#include <cstddef>

#include "base/debug_log.h"
#include "platform/format.h"

namespace rothmel::camp {

namespace {

bool is_flag(char16_t c) { return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0'; }
bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Widths and precisions past three digits would only make huge texts.
constexpr std::size_t max_digits = 3;

// Moves past all digits even when it answers false. No digits at all is fine, since width and
// precision are optional; "1000" has four and fails.
bool skip_number(std::u16string_view text, std::size_t& at)
{
    const std::size_t start = at;
    while (at < text.size() && is_digit(text[at]))
        ++at;
    return at - start <= max_digits;
}

// The end of the conversion starting at the '%' at `at` (one past its conversion character), or
// npos when it is malformed. `kind` receives the conversion character; `length` tells whether a
// 32-bit length modifier ("l", "I32") was dropped from `spec`.
std::size_t read_conversion(std::u16string_view text, std::size_t at, std::u16string& spec, char16_t& kind)
{
    std::size_t i = at + 1;
    while (i < text.size() && is_flag(text[i]))
        ++i;
    if (!skip_number(text, i))
        return std::u16string_view::npos;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        if (!skip_number(text, i))
            return std::u16string_view::npos;
    }
    // Cut before the length modifier: "%-5ld" leaves "%-5" here and 'd' in kind. A '*' width is
    // not skipped, so it becomes the kind and fits no argument.
    spec.assign(text.substr(at, i - at));
    if (text.substr(i, 3) == u"I32")
        i += 3;
    else if (i < text.size() && text[i] == u'l')
        ++i;
    if (i >= text.size())
        return std::u16string_view::npos;
    kind = text[i];
    return i + 1;
}

bool wants_number(char16_t kind) { return std::u16string_view(u"diuxXoc").find(kind) != std::u16string_view::npos; }

std::u16string format_one(const std::u16string& spec, char16_t kind, const text_argument_t& argument)
{
    if (const auto* number = std::get_if<std::int32_t>(&argument))
        return platform::format((spec + kind).c_str(), *number);
    // A view need not end in a zero, which the formatter's %s relies on, hence the copy.
    const std::u16string value(std::get<std::u16string_view>(argument));
    return platform::format((spec + u's').c_str(), value.c_str());
}

}  // namespace

std::u16string format_checked(std::u16string_view text, std::initializer_list<text_argument_t> arguments)
{
    std::u16string out;
    auto next = arguments.begin();
    std::u16string spec;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != u'%') {
            out += text[i++];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'%') {
            out += u'%';
            i += 2;
            continue;
        }
        char16_t kind = 0;
        const std::size_t end = read_conversion(text, i, spec, kind);
        // The test for a remaining argument must come before the one that dereferences next.
        const bool fits = end != std::u16string_view::npos && next != arguments.end() &&
                          (std::holds_alternative<std::int32_t>(*next) ? wants_number(kind) : kind == u's');
        if (!fits) {
            DebugPrintf("camp: a text's conversion %u does not fit its %u arguments; shown as it stands",
                        static_cast<unsigned>(next - arguments.begin()) + 1, static_cast<unsigned>(arguments.size()));
            // Pieces already formatted are dropped, so the result is never half filled. Surplus
            // arguments, by contrast, are ignored.
            return std::u16string(text);
        }
        out += format_one(spec, kind, *next++);
        i = end;
    }
    return out;
}

}  // namespace rothmel::camp
