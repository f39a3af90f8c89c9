/*
 * Decides whether a web page control may open an address. Any https address passes; a file address
 * passes only if its path, with escapes undone, lies below the given local folder and has no ".."
 * step. Other schemes are refused, and so are file addresses when no folder is given.
 */
#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/win/dialog/dialog.h"

namespace rothmel::win {

namespace {

// Only the text is folded to lower case, so the prefix must be given in lower case. Characters
// from 128 up are compared as they are, which keeps the argument of tolower in its valid range.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char16_t a = text[i] < 128 ? static_cast<char16_t>(std::tolower(text[i])) : text[i];
        if (a != prefix[i]) return false;
    }
    return true;
}

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// The path of a file: address with its escapes undone; nothing when an escape is broken.
std::optional<std::u16string> FilePath(std::u16string_view address)
{
    std::u16string_view rest = address.substr(7);  // after "file://"
    rest = rest.substr(0, rest.find_first_of(u"?#"));
    std::u16string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != u'%') {
            path.push_back(rest[i]);
            continue;
        }
        // Two hex digits must follow the mark: "%2e" gives 2 * 16 + 14 = 46, a full stop, while
        // "%2" at the end is broken.
        if (i + 2 >= rest.size() || HexValue(rest[i + 1]) < 0 || HexValue(rest[i + 2]) < 0) return std::nullopt;
        path.push_back(static_cast<char16_t>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2])));
        i += 2;
    }
    return path;
}

// Compares whole steps between slashes, so "/a/../b" is caught but "/a/..b" is not. It needs the
// unescaped path, or "%2e%2e" would go unnoticed.
bool HasParentStep(std::u16string_view path)
{
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(u'/', start), path.size());
        if (path.substr(start, end - start) == u"..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool WebAddressAllowed(std::u16string_view address, std::u16string_view localFolder)
{
    if (StartsWithNoCase(address, u"https://")) return true;
    if (!StartsWithNoCase(address, u"file://") || localFolder.empty()) return false;
    const std::optional<std::u16string> path = FilePath(address);
    if (!path || HasParentStep(*path)) return false;
    std::u16string folder(localFolder);
    // The closing slash keeps "/pages" from also matching "/pages2/x.html".
    if (folder.back() != u'/') folder.push_back(u'/');
    return path->compare(0, folder.size(), folder) == 0;
}

}  // namespace rothmel::win
