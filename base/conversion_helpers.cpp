/*
 * Gives short conversion calls over TRANS_CODE, plus two cleaners for wide text. The calls that
 * return a raw pointer differ in code page and in how the length is given, where -1 stands for
 * null-terminated text, and they take the text out of a work result through TextOf. TrimWhitespace
 * and NormalizeLineBreaks read their input through View and return strings the caller owns.
 */
#include "base/trans_code.h"

namespace {

template <class C>
const C* TextOf(const TRANS_CODE::work_text_t<C>& work)
{
    return work.text;
}

// White space as ECMAScript's \s knows it.
bool IsSpace(char16_t c)
{
    switch (c) {
    case u'\t': case u'\n': case u'\v': case u'\f': case u'\r': case u' ':
    case u'\u00A0': case u'\u1680': case u'\u2028': case u'\u2029': case u'\u202F':
    case u'\u205F': case u'\u3000': case u'\uFEFF':
        return true;
    default:
        // U+2000 to U+200A is one run of spaces; the zero-width U+200B lies just outside and is
        // kept.
        return c >= u'\u2000' && c <= u'\u200A';
    }
}

// Null or zero length gives an empty view; a negative length means up to the terminator.
std::u16string_view View(const char16_t* text, std::int32_t length)
{
    if (!text || length == 0)
        return {};
    return length < 0 ? std::u16string_view(text) : std::u16string_view(text, static_cast<std::size_t>(length));
}

}  // namespace

const char16_t* AnsiToWideWork(const char* text)
{
    return TextOf(TRANS_CODE::ToWideWork(CP_THREAD_ACP, text, -1));
}

const char16_t* AnsiToWorkWide(const std::string& text)
{
    return TextOf(TRANS_CODE::ToWideWork(CP_THREAD_ACP, text.data(), static_cast<std::int32_t>(text.size())));
}

const char16_t* CodePageToWorkWide(std::uint32_t codePage, const char* text)
{
    return TextOf(TRANS_CODE::ToWideWork(codePage, text, -1));
}

const char16_t* Utf8ToWorkWide(const char* text)
{
    return TextOf(TRANS_CODE::ToWideWork(CP_UTF8, text, -1));
}

const char* WideToAnsiWork(const char16_t* text)
{
    return TextOf(TRANS_CODE::ToMultiByte(CP_THREAD_ACP, text, -1));
}

const char* WideToAnsiWorkN(const char16_t* text, std::int32_t length)
{
    return TextOf(TRANS_CODE::ToMultiByte(CP_THREAD_ACP, text, length));
}

const char* WideToCodePageWork(std::uint32_t codePage, const char16_t* text)
{
    return TextOf(TRANS_CODE::ToMultiByte(codePage, text, -1));
}

std::string ShiftJisToUtf8String(const char* text)
{
    std::u8string utf8;
    TRANS_CODE::StringWriter<char8_t> writer(utf8);
    TRANS_CODE::ConvertToUtf8Writer(932, text, -1, writer);
    // std::u8string and std::string do not convert into each other, so the bytes are copied
    // unchanged.
    return std::string(utf8.begin(), utf8.end());
}

std::u16string TrimWhitespace(const char16_t* text, std::int32_t length)
{
    std::u16string_view view = View(text, length);
    // Text of blanks alone is used up here, and the second loop then finds nothing.
    while (!view.empty() && IsSpace(view.front()))
        view.remove_prefix(1);
    while (!view.empty() && IsSpace(view.back()))
        view.remove_suffix(1);
    return std::u16string(view);
}

std::u16string NormalizeLineBreaks(const char16_t* text, std::int32_t length)
{
    const std::u16string_view view = View(text, length);
    std::u16string result;
    result.reserve(view.size());
    for (std::size_t i = 0; i < view.size(); ++i) {
        if (view[i] == u'\r' || view[i] == u'\n') {
            // A CR LF pair counts as one break, so "a\r\nb\nc" becomes "a\r\nb\r\nc", while "\n\r"
            // gives two.
            if (view[i] == u'\r' && i + 1 < view.size() && view[i + 1] == u'\n')
                ++i;
            result += u"\r\n";
        } else {
            result += view[i];
        }
    }
    return result;
}
