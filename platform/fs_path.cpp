// Game paths onto the host file system: UTF-16 ↔ UTF-8, both separators, and component-wise
// case-insensitive lookup with a cached index per folder.
#include <dirent.h>
#include <sys/stat.h>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <chrono>
#include <ctime>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/fs.h"
#include "platform/graphemes.h"

namespace rothmel::platform {
namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Upper-cased name → name on disk, for one folder. Rebuilt when the folder changed; a folder
// changed within the last seconds is never trusted, because its time stamp is coarser than the
// changes it may have seen.
struct folder_index_t {
    // The folder's own time stamp from before the listing, not the time of the listing.
    timespec modified{};
    // Zero means never built, which is how a fresh map entry starts.
    std::time_t builtAt = 0;
    std::unordered_map<std::u16string, std::string> names;
};

// With a folder changed at second 100, an index built at 101 is rebuilt at the next lookup, while
// one built at 102 is kept until the time stamp moves.
constexpr std::time_t kSettleSeconds = 2;

class folder_index_cache_t {
public:
    // The on-disk name in folder matching upperName, or empty.
    std::string find(const std::string& folder, const std::u16string& upperName)
    {
        // The time stamp is taken before the folder is read. A change during the listing then
        // leaves an older stamp in the index, and the next lookup rebuilds it.
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return {};
        // Held through a rebuild as well, so one slow listing delays lookups in other folders too.
        std::lock_guard lock(mutex_);
        folder_index_t& index = indexes_[folder];
        if (!trusted(index, info.st_mtim))
            rebuild(folder, info.st_mtim, index);
        const auto it = index.names.find(upperName);
        // Returned as a copy, since a rebuild by another thread may replace the stored names once
        // the lock is released.
        return it == index.names.end() ? std::string() : it->second;
    }

private:
    static bool trusted(const folder_index_t& index, const timespec& modified)
    {
        return index.builtAt != 0 && index.modified.tv_sec == modified.tv_sec &&
               index.modified.tv_nsec == modified.tv_nsec && index.builtAt - modified.tv_sec >= kSettleSeconds;
    }

    static void rebuild(const std::string& folder, const timespec& modified, folder_index_t& index)
    {
        index.names.clear();
        index.modified = modified;
        index.builtAt = std::time(nullptr);
        DIR* dir = ::opendir(folder.c_str());
        // A folder that cannot be listed keeps an empty index, so lookups in it find nothing.
        if (dir == nullptr)
            return;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            // The key must be folded exactly as ToHostPath folds the name it looks for:
            // FromHostPath first, then ToUpperText. Change one and lookups start to miss.
            auto [it, added] = index.names.try_emplace(ToUpperText(FromHostPath(name)), name);
            // Two names differing only in case: the smaller one answers, whatever the order.
            if (!added && name < it->second)
                it->second = name;
        }
        ::closedir(dir);
    }

    std::mutex mutex_;
    std::unordered_map<std::string, folder_index_t> indexes_;
};

folder_index_cache_t& FolderIndexCache()
{
    static folder_index_cache_t cache;
    return cache;
}

// Follows symbolic links, so a link whose target is gone counts as absent.
bool HostEntryExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string ToUtf8(std::u16string_view text)
{
    if (text.empty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = 0;
    // The first pass only measures. It ends with a buffer overflow status, which must be reset,
    // because ICU functions do nothing when handed a failed status. Unpaired surrogates become
    // U+FFFD.
    u_strToUTF8WithSub(nullptr, 0, &needed, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    std::string out(static_cast<std::size_t>(needed), '\0');
    status = U_ZERO_ERROR;
    // The buffer has no room for a terminator; ICU reports that as a warning, which U_FAILURE does
    // not count.
    u_strToUTF8WithSub(out.data(), needed, &needed, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                       &status);
    if (U_FAILURE(status))
        return {};
    return out;
}

}  // namespace

// The mirror of ToUtf8, with the same two passes. Malformed bytes become U+FFFD, so such a name
// does not convert back to its original bytes.
std::u16string FromHostPath(std::string_view path)
{
    if (path.empty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = 0;
    u_strFromUTF8WithSub(nullptr, 0, &needed, path.data(), static_cast<int32_t>(path.size()), 0xFFFD, nullptr, &status);
    std::u16string out(static_cast<std::size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), needed, &needed, path.data(), static_cast<int32_t>(path.size()), 0xFFFD, nullptr,
                         &status);
    if (U_FAILURE(status))
        return {};
    return out;
}

std::u16string HostPathText(std::u16string_view path)
{
    return FromHostPath(ToHostPath(path));
}

// A path that exists as spelled is returned after one stat. Otherwise it is walked one component
// at a time: with "data/maps" on disk, "Data\MAPS\new.txt" becomes "data/maps/new.txt" even though
// the file itself is missing.
std::string ToHostPath(std::u16string_view path)
{
    std::string text = ToUtf8(path);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    if (text.empty() || HostEntryExists(text))
        return text;

    const bool absolute = text.front() == '/';
    const bool trailing = text.back() == '/';
    std::string result = absolute ? "/" : "";
    bool resolving = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string component = text.substr(start, end - start);
        start = end + 1;
        // Drops empty and "." components, so "a//./b" becomes "a/b".
        if (component.empty() || component == ".")
            continue;
        if (!result.empty() && result.back() != '/')
            result += '/';
        // An exact match is preferred over the index. ".." is passed through as it stands, since
        // it is not a name to look up.
        if (resolving && component != ".." && !HostEntryExists(result + component)) {
            // For the first component of a relative path result is still empty, and stat on an
            // empty path fails, so "." stands in for it.
            const std::string found =
                FolderIndexCache().find(result.empty() ? "." : result, ToUpperText(FromHostPath(component)));
            // Below a missing component there is nothing to search. The rest keeps the caller's
            // spelling, which is the name a newly created file will get.
            if (found.empty())
                resolving = false;
            result += found.empty() ? component : found;
            continue;
        }
        result += component;
    }
    // The walk loses a final slash, so it is put back, but not onto an empty result, where it
    // would turn a relative path into the root.
    if (trailing && !result.empty() && result.back() != '/')
        result += '/';
    return result;
}

bool IsAbsolutePath(std::u16string_view path)
{
    if (path.empty())
        return false;
    if (IsSeparator(path.front()))
        return true;
    const char16_t c = path.front();
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    // The drive letter and colon are enough: "C:" and "C:file" both count as absolute.
    return path.size() >= 2 && letter && path[1] == u':';
}

// Gives 5 for "maps\a.txt", 0 without a separator, and the length of the path when it ends in one,
// which means an empty name.
std::size_t FileNamePosition(std::u16string_view path)
{
    const std::size_t last = path.find_last_of(u"\\/");
    return last == std::u16string_view::npos ? 0 : last + 1;
}

char16_t ToUpperChar(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    // Half of a surrogate pair has no upper case of its own. Together with the range check below,
    // this keeps one unit in and one unit out, which AppendUpperText relies on.
    if (U16_IS_SURROGATE(c))
        return c;
    const char32_t upper = ToUpperCodePoint(c);
    return upper > 0xFFFF ? c : static_cast<char16_t>(upper);
}

std::u16string ToUpperText(std::u16string_view text)
{
    std::u16string out;
    AppendUpperText(out, text);
    return out;
}

void AppendUpperText(std::u16string& out, std::u16string_view text)
{
    // text must not point into out, because the resize may move its storage.
    const std::size_t start = out.size();
    out.resize(start + text.size());
    char16_t* to = out.data() + start;
    // Names are almost always ASCII: a pass without branches, and the full mapping only for
    // the rare text that needs it.
    char16_t all = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        all |= c;
        // The unsigned subtraction tests both ends of a to z at once: 'b' gives 1 and loses 0x20,
        // while '[' wraps round to 0xFFFA and stays.
        to[i] = static_cast<char16_t>(c - (static_cast<char16_t>(c - u'a') < 26 ? 0x20 : 0));
    }
    // all collects the bits of every unit, so it reaches 0x80 as soon as one is not ASCII; the
    // first pass is then overwritten from the untouched text.
    if (all >= 0x80)
        for (std::size_t i = 0; i < text.size(); ++i)
            to[i] = ToUpperChar(text[i]);
}

bool MatchFileWildcard(std::u16string_view pattern, std::u16string_view name)
{
    if (WildcardMatches(pattern, name))
        return true;
    // "*.*" and "*." also take names without a dot, as Windows lists them.
    if (name.find(u'.') != std::u16string_view::npos)
        return false;
    // "*.*" fails on "readme" but matches "readme.".
    std::u16string dotted(name);
    dotted += u'.';
    return WildcardMatches(pattern, dotted);
}

bool WildcardMatches(std::u16string_view pattern, std::u16string_view name)
{
    // Greedy match with one backtrack point: linear in practice, never exponential.
    std::size_t p = 0, n = 0;
    // Only the latest star is remembered, as an earlier one never needs to take more once a later
    // one has been reached.
    std::size_t starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == u'?' || ToUpperChar(pattern[p]) == ToUpperChar(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::u16string_view::npos) {
            // Lets the star take one more unit and tries again. For "*.txt" on "a.b.txt", the dot
            // at 1 matches but "b" is not "t", so the star grows until the dot at 3 fits.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match nothing at all, so "abc*" takes "abc".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

}  // namespace rothmel::platform
