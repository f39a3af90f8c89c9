#include "zentlib/data/data_text_format.h"

#include "platform/format.h"

namespace rothmel {

namespace {

bool is_flag(char16_t c) { return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0'; }
bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

constexpr std::size_t max_digits = 3;  // widths past 999 would only make huge texts

// The index of a conversion character after its '%', its flags, width and precision; the text's
// size when the number fields are too long.
std::size_t skip_digits(std::u16string_view text, std::size_t& at)
{
    const std::size_t start = at;
    while (at < text.size() && is_digit(text[at]))
        ++at;
    return at - start;
}

std::size_t spec_end(std::u16string_view text, std::size_t at)
{
    while (at < text.size() && is_flag(text[at]))
        ++at;
    if (skip_digits(text, at) > max_digits)
        return text.size();
    if (at < text.size() && text[at] == u'.') {
        ++at;
        if (skip_digits(text, at) > max_digits)
            return text.size();
    }
    return at;
}

template <class Format>
std::u16string fill(std::u16string_view text, std::u16string_view conversions, Format format)
{
    std::u16string out;
    bool used = false;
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
        const std::size_t end = spec_end(text, i + 1);
        if (!used && end < text.size() && conversions.find(text[end]) != std::u16string_view::npos) {
            std::u16string spec(text.substr(i, end - i));
            out += format(spec);
            used = true;
            i = end + 1;
            continue;
        }
        out += text[i++];
    }
    return out;
}

}  // namespace

std::u16string fill_text_argument(std::u16string_view text, std::u16string_view argument)
{
    const std::u16string value(argument);
    return fill(text, u"sS", [&](std::u16string spec) { return platform::format((spec + u"s").c_str(), value.c_str()); });
}

std::u16string fill_text_argument(std::u16string_view text, std::int32_t argument)
{
    return fill(text, u"diu", [&](std::u16string spec) { return platform::format((spec + u"d").c_str(), argument); });
}

}  // namespace rothmel
