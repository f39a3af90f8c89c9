/*
 * Converts between the engine's wide text and narrow text in the thread or the system ANSI code
 * page. Each conversion first asks the platform call for the length and then converts into a
 * buffer of that size. Empty text and failed calls both give an empty string, so the result alone
 * does not tell them apart.
 */
#include "script/host/script_text.h"

#include "platform/codepage.h"
#include "platform/graphemes.h"

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

std::u16string ToWide(std::uint32_t codePage, std::string_view text)
{
    namespace p = rothmel::platform;
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int needed = p::MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    if (needed <= 0)
        return {};
    std::u16string wide(static_cast<std::size_t>(needed), u'\0');
    const int written = p::MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), needed);
    wide.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return wide;
}

std::string ToNarrow(std::uint32_t codePage, std::u16string_view text)
{
    namespace p = rothmel::platform;
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int needed =
        p::WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string narrow(static_cast<std::size_t>(needed), '\0');
    const int written = p::WideCharToMultiByte(codePage, 0, text.data(), length, narrow.data(),
                                               needed, nullptr, nullptr);
    narrow.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return narrow;
}

}  // namespace

std::u16string ThreadToWide(std::string_view text) { return ToWide(CP_THREAD_ACP, text); }
std::string WideToThread(std::u16string_view text) { return ToNarrow(CP_THREAD_ACP, text); }
std::string WideToThreadWithin(std::u16string_view text, std::size_t maxBytes)
{
    std::string narrow = WideToThread(text);
    if (narrow.size() <= maxBytes)
        return narrow;
    // The narrow length grows with the wide prefix: search the longest prefix that fits and
    // does not end inside a surrogate pair.
    std::size_t fits = 0;
    // The whole text is known not to fit. `fits` stays a length that fits and `tooLong` one that
    // does not: three characters of two bytes with maxBytes 5 try prefixes 1 and 2, of 2 and 4
    // bytes, and end with `fits` at 2.
    std::size_t tooLong = text.size();
    while (tooLong - fits > 1) {
        std::size_t middle = fits + (tooLong - fits) / 2;
        // A cut here would split a pair, so the prefix takes in its second half; when the pair is
        // all that is left to test, it is already known not to fit and the search ends.
        if (IsHighSurrogate(text[middle - 1])) {
            if (middle + 1 < tooLong)
                ++middle;
            else if (middle - 1 > fits)
                --middle;
            else
                break;
        }
        if (WideToThread(text.substr(0, middle)).size() <= maxBytes)
            fits = middle;
        else
            tooLong = middle;
    }
    return WideToThread(text.substr(0, fits));
}

std::string WideToAnsi(std::u16string_view text) { return ToNarrow(CP_ACP, text); }
std::u16string AnsiToWide(std::string_view text) { return ToWide(CP_ACP, text); }

bool IsWideLetterOrDigit(char16_t c)
{
    // Half of a surrogate pair is no letter by itself, so ScriptIdentifier makes two underscores
    // of a pair.
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return rothmel::platform::IcuCharClasses().isalnum(c);
}

