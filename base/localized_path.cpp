/*
 * Finds a named file on disk or in the archives and reads it whole, as bytes or as decoded text.
 * ResolveLocalizedPath replaces the localize marker by trying the current language's folder, the
 * neutral place and the en-US folder on disk; the path it gives then goes to a lookup that asks
 * the disk before the archives. A listing of loose files is asked ahead of the disk, and
 * ResolvedPath carries its "not there" on to the read. The load functions end in
 * ReadWholeFileWith, whose buffers have four zero bytes after the data. A failed load comes back
 * as null or as empty text.
 */
#include "base/localized_path.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "base/any_kind_read.h"
#include "base/debug_log.h"
#include "base/file.h"
#include "base/file_names.h"
#include "base/language_tag.h"
#include "base/loose_files.h"
#include "platform/codepage.h"
#include "platform/file_kind.h"
#include "platform/fs.h"
#include "platform/last_error.h"
#include "platform/text_case.h"

namespace {

constexpr std::u16string_view kEnglishTag = u"en-US";
constexpr std::size_t kCandidateLimit = 32768;

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Where `what` first occurs in text. Every load scans its whole path for the marker and for "."
// components, and a char16_t find goes unit by unit: memchr finds the first unit's low byte
// many bytes at a time.
std::size_t FindText(std::u16string_view text, std::u16string_view what)
{
    // The byte search relies on the low byte of a unit coming first in memory; other machines take
    // the plain find.
    if constexpr (std::endian::native != std::endian::little) {
        return text.find(what);
    } else {
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const std::size_t byteCount = text.size() * sizeof(char16_t);
        // The text looked for must not be empty, since its first unit is read here.
        const auto low = static_cast<unsigned char>(what.front() & 0xFF);
        for (std::size_t from = 0; from < byteCount;) {
            const auto* hit = static_cast<const unsigned char*>(std::memchr(bytes + from, low, byteCount - from));
            if (hit == nullptr)
                return std::u16string_view::npos;
            const auto offset = static_cast<std::size_t>(hit - bytes);
            const std::size_t unit = offset / sizeof(char16_t);
            // A hit at an odd offset is the high byte of a unit, as 0x2E is in U+2E00 while "." is
            // looked for. After a false hit the search moves on by one byte only, so a match right
            // behind it is not missed. Near the end substr gives a shorter piece, which compares
            // unequal.
            if (offset % sizeof(char16_t) == 0 && text.substr(unit, what.size()) == what)
                return unit;
            from = offset + 1;
        }
        return std::u16string_view::npos;
    }
}

std::u16string CombineWithProgramFolder(std::u16string_view path)
{
    // The data root is put in front without a separator, so it has to end in one.
    if (rothmel::platform::IsAbsolutePath(path))
        return std::u16string(path);
    return GetDataRoot() + std::u16string(path);
}

// Resolves "." and ".." components (never above the start), backslashes throughout.
std::u16string Canonicalize(std::u16string_view path)
{
    std::vector<std::u16string_view> parts;
    std::size_t start = 0;
    const bool rooted = !path.empty() && IsSeparator(path.front());
    // The bound includes the size itself, so a path that ends in a separator yields a last empty
    // part and keeps that separator: "a\b\" stays as it is. Empty parts elsewhere are dropped,
    // which joins doubled separators into one.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of(u"\\/", start);
        if (end == std::u16string_view::npos)
            end = path.size();
        const std::u16string_view part = path.substr(start, end - start);
        // A ".." removes the part before it and does nothing at the start: "a\.\b\..\c" gives
        // "a\c", and "..\c" gives "c".
        if (part == u"..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (part != u"." && !(part.empty() && end < path.size())) {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::u16string out = rooted ? u"\\" : u"";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += u'\\';
        out += parts[i];
    }
    return out;
}

// The archives hold no "." or ".." names: such components are resolved before a lookup.
bool HasDotComponents(std::u16string_view path) { return FindText(path, u".\\") != std::u16string_view::npos; }

std::u16string ArchivePath(std::u16string_view path)
{
    // The search for ".\" also hits inside "..\", so one scan covers both, and a path without
    // either is not split at all.
    return HasDotComponents(path) ? Canonicalize(path) : std::u16string(path);
}

const ArchiveEntry* FindMember(std::u16string_view path)
{
    return HasDotComponents(path) ? FindArchiveMember(Canonicalize(path)) : FindArchiveMember(path);
}

void FillFromDisk(ArchiveFindData& findData, const std::u16string& fullPath, const rothmel::platform::find_data_t& data)
{
    // The reset keeps old values out of the fields not set here. The name is the full path,
    // because ReadWholeFileWith opens the file by it.
    findData = ArchiveFindData{};
    findData.name = fullPath;
    findData.size = data.size;
    findData.lastWriteTime = data.lastWriteTime;
}

bool LocateOnDisk(const std::u16string& full, ArchiveFindData* findData, std::uint32_t* whereFound)
{
    // The listing of the program folder answers "not there" (the usual case: the file is in an
    // archive) and "a file" without the disk; size and time of a file found come from the disk.
    switch (FindLooseEntry(FoldPath(full))) {
    case loose_entry_t::absent: return false;
    // Without findData only files count, so a folder is refused here and again at the attribute
    // test below. With findData the directory search decides.
    case loose_entry_t::folder:
        if (findData == nullptr)
            return false;
        break;
    case loose_entry_t::file:
        if (findData == nullptr) {
            if (whereFound != nullptr)
                *whereFound = kFoundOnDisk;
            return true;
        }
        break;
    case loose_entry_t::unknown: break;
    }
    if (findData != nullptr) {
        std::vector<rothmel::platform::find_data_t> found;
        if (rothmel::platform::FindFiles(full, found) != 0)
            return false;
        // Relies on FindFiles giving at least one entry whenever it returns 0.
        FillFromDisk(*findData, full, found.front());
    } else {
        std::uint32_t attributes = 0;
        const std::uint32_t error = rothmel::platform::GetFileAttributes(full, attributes);
        if (error == 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return false;
        // The two "not found" errors are final. After another error the attributes say nothing
        // about the file, so the directory search decides.
        if (error != 0) {
            std::vector<rothmel::platform::find_data_t> found;
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                rothmel::platform::FindFiles(full, found) != 0)
                return false;
        }
    }
    if (whereFound != nullptr)
        *whereFound = kFoundOnDisk;
    return true;
}

// A candidate of a marker path on disk: the listing of the program folder answers from its
// folded form where it can; listedAbsent tells whether the listing knows it is not there.
bool LocateCandidate(const std::u16string& candidate, std::u16string_view folded, LocalizedPathInfo* info,
                     bool& listedAbsent)
{
    ArchiveFindData* findData = info != nullptr ? info->findData : nullptr;
    std::uint32_t* whereFound = info != nullptr ? info->whereFound : nullptr;
    const loose_entry_t listed = FindLooseEntry(folded);
    // True only on the listing's own word. A candidate that the disk query fails to find leaves it
    // false, and the later read then asks the disk once more.
    listedAbsent = listed == loose_entry_t::absent;
    if (listedAbsent || (listed == loose_entry_t::folder && findData == nullptr))
        return false;
    if (listed == loose_entry_t::file && findData == nullptr) {
        if (whereFound != nullptr)
            *whereFound = kFoundOnDisk;
        return true;
    }
    // Reached when the listing does not know the candidate or when the caller wants size and time,
    // which only the disk has.
    return LocateOnDisk(CombineWithProgramFolder(candidate), findData, whereFound);
}

// The folded forms of a marker path's candidates, as the listing of loose files is asked: the
// program folder (for a relative candidate) with the prefix, and the suffix, are folded once
// for every candidate, into buffers of the calling thread's so that resolving allocates nothing.
class folded_candidates_t {
public:
    // Use one object at a time on a thread: folded_ and suffix_ are shared by all objects there,
    // so a second one would overwrite the suffix of the first. The prefix is only viewed and must
    // outlive the object.
    folded_candidates_t(std::u16string_view prefix, std::u16string_view suffix) : prefix_(prefix)
    {
        suffix_.clear();
        AppendFoldedPath(suffix_, suffix);
    }

    // The folded form of candidate, which is prefix, tag, separator and suffix.
    std::u16string_view of(std::u16string_view candidate, std::u16string_view tag, std::u16string_view separator)
    {
        const bool relative = !rothmel::platform::IsAbsolutePath(candidate);
        // The head, which is the program folder and the prefix, is folded again only when
        // candidates change between relative and absolute. With an empty prefix that can happen,
        // since the path then begins with the tag or with the suffix.
        if (!headFolded_ || relative != headRelative_) {
            folded_.clear();
            if (relative)
                AppendFoldedPath(folded_, GetDataRoot());
            AppendFoldedPath(folded_, prefix_);
            headLength_ = folded_.size();
            headRelative_ = relative;
            headFolded_ = true;
        }
        // Cuts off the tail of the candidate before, so the view returned by an earlier call is no
        // longer valid.
        folded_.resize(headLength_);
        if (!tag.empty())
            AppendFoldedPath(folded_, tag);
        folded_.append(separator).append(suffix_);
        return folded_;
    }

private:
    static inline thread_local std::u16string folded_;
    static inline thread_local std::u16string suffix_;
    std::u16string_view prefix_;
    std::size_t headLength_ = 0;
    bool headRelative_ = false;
    bool headFolded_ = false;
};

// The file as the host names it: one form of path in every log line.
void LogPath(const char16_t* message, const std::u16string& path)
{
    DebugPrintfW(u"%s \"%s\"", message, path.empty() ? u"(NULL)" : LocalizedHostPath(path).c_str());
}

// Multibyte text in a code page to UTF-16; throws with the conversion's error name.
std::u16string Decode(std::uint32_t codePage, const std::uint8_t* data, std::size_t size)
{
    // MultiByteToWideChar fails for a length of zero, so an empty text has to be answered here.
    if (size == 0)
        return {};
    if (size > 0x7FFFFFFF)
        throw std::length_error("text file too large");
    const auto* text = reinterpret_cast<const char*>(data);
    const int length = static_cast<int>(size);
    // The first call measures and the second converts. With an explicit length no terminator is
    // counted, so out has exactly the units of the text.
    const int needed = rothmel::platform::MultiByteToWideChar(codePage, 0, text, length, nullptr, 0);
    std::u16string out(needed > 0 ? static_cast<std::size_t>(needed) : 0, u'\0');
    if (needed <= 0 || rothmel::platform::MultiByteToWideChar(codePage, 0, text, length, out.data(), needed) <= 0)
        throw std::runtime_error(HResultToName(HRESULT_FROM_WIN32(rothmel::platform::GetLastError())));
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::size_t SkipBlanks(std::string_view line, std::size_t i)
{
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    return i;
}

// The decimal number a code-page line names; empty when the line has another form. A plain
// scan: the line may be as long as the whole file.
std::string_view CodePageDigits(std::string_view line, const CodePageLine& form)
{
    constexpr std::string_view kKeyword = "codepage";
    // With the marker "//", the line "// codepage 932" gives "932", and so does "//codepage 932
    // text": blanks before the keyword are optional and what follows the digits is ignored. "//
    // codepage932" gives nothing, as a blank must follow the keyword, which is matched in lower
    // case only.
    std::size_t i = SkipBlanks(line, 0);
    if (form.comment_marker.empty() || line.substr(i, form.comment_marker.size()) != form.comment_marker)
        return {};
    i = SkipBlanks(line, i + form.comment_marker.size());
    if (line.substr(i, kKeyword.size()) != kKeyword)
        return {};
    i += kKeyword.size();
    const std::size_t digitsStart = SkipBlanks(line, i);
    if (digitsStart == i)
        return {};
    std::size_t digitsEnd = digitsStart;
    while (digitsEnd < line.size() && line[digitsEnd] >= '0' && line[digitsEnd] <= '9')
        ++digitsEnd;
    return line.substr(digitsStart, digitsEnd - digitsStart);
}

std::uint32_t CodePageFromFirstLine(const std::uint8_t* data, std::size_t size, const CodePageLine& form)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    const std::string_view digits = CodePageDigits(line, form);
    if (digits.empty())
        throw std::runtime_error("Could not get codepage from line.");
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number that does not fit 32 bits, such as 4294967296, ends here.
    if (error != std::errc{} || end != digits.data() + digits.size())
        throw std::runtime_error("stoul argument out of range");
    return value;
}

std::u16string Utf16Units(const std::uint8_t* data, std::size_t size, bool bigEndian)
{
    // The bytes 42 30 give 0x3042 in little-endian order and 0x4230 in big-endian order. The
    // division drops an odd last byte: 5 bytes give 2 units.
    std::u16string out(size / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint8_t low = data[2 * i + (bigEndian ? 1 : 0)];
        const std::uint8_t high = data[2 * i + (bigEndian ? 0 : 1)];
        out[i] = static_cast<char16_t>(low | high << 8);
    }
    return out;
}

std::u16string DecodeText(const std::uint8_t* data, std::size_t size, std::uint32_t defaultCodePage,
                          const CodePageLine* codePageLine)
{
    // The marks are tested first, so a byte-order mark wins over both codePageLine and
    // defaultCodePage.
    const bool utf7 = size >= 4 && data[0] == '+' && data[1] == '/' && data[2] == 'v' &&
                      (data[3] == '8' || data[3] == '9' || data[3] == '+' || data[3] == '/');
    if (utf7) {
        std::u16string text = Decode(CP_UTF7, data, size);
        // In UTF-7 the end of the mark shares a base64 digit with the next character, so it cannot
        // be cut off as bytes. The text is decoded whole and the mark dropped as its first unit.
        return text.empty() ? text : text.substr(1);
    }
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        return Decode(CP_UTF8, data + 3, size - 3);
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE)
        return Utf16Units(data + 2, size - 2, false);
    if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF)
        return Utf16Units(data + 2, size - 2, true);
    if (codePageLine == nullptr)
        return Decode(defaultCodePage, data, size);
    // Once a codePageLine is given, defaultCodePage is not used: a file whose first line names no
    // code page, an empty file included, makes this throw.
    return Decode(CodePageFromFirstLine(data, size, *codePageLine), data, size);
}

bool StartsWithFolderIgnoringCase(std::u16string_view path, std::u16string_view upperFolder)
{
    // The folder must come in upper case, since only the characters of path are converted. Either
    // kind of slash matches the other.
    if (path.size() < upperFolder.size())
        return false;
    for (std::size_t i = 0; i < upperFolder.size(); ++i) {
        const char16_t a = rothmel::platform::ToUpperChar(path[i]);
        const char16_t b = upperFolder[i];
        if (a != b && !(IsSeparator(a) && IsSeparator(b)))
            return false;
    }
    return true;
}

// True when rel names tagFolder ("JA-JP\") at its start or after a backslash.
bool HoldsTagFolder(std::u16string_view upperRel, std::u16string_view upperTagFolder)
{
    if (upperRel.substr(0, upperTagFolder.size()) == upperTagFolder)
        return true;
    // The backslash in front keeps a longer folder name such as "XJA-JP\" from matching.
    return upperRel.find(u"\\" + std::u16string(upperTagFolder)) != std::u16string_view::npos;
}

// Copies text into out and answers with result, or STRSAFE_E_INSUFFICIENT_BUFFER.
HRESULT Answer(char16_t* out, std::size_t size, std::u16string_view text, HRESULT result)
{
    // The terminator needs one unit more: a text of 5 takes a size of 6. The size must be at least
    // 1, because a refusal writes out[0] too.
    if (text.size() + 1 > size) {
        out[0] = u'\0';
        return STRSAFE_E_INSUFFICIENT_BUFFER;
    }
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = u'\0';
    return result;
}

}  // namespace

std::u16string GetFallbackLanguageTag()
{
    // Empty when the current language is English already, so the same folder is not tried twice.
    return rothmel::platform::EqualsIgnoringCase(CurrentLanguageTag(), kEnglishTag) ? std::u16string() : std::u16string(kEnglishTag);
}

void ResolveLocalizedPath(ResolvedPath& result, std::u16string path, LocalizedPathInfo* info)
{
    const std::size_t marker = FindText(path, kLocalizeMarker);
    if (marker == std::u16string::npos) {
        result.path = std::move(path);
        if (info != nullptr)
            info->markerFound = false;
        return;
    }
    // Both are views into path, so path may be changed or moved only after the last candidate has
    // been built.
    const std::u16string_view prefix = std::u16string_view(path).substr(0, marker);
    const std::u16string_view suffix = std::u16string_view(path).substr(marker + kLocalizeMarker.size());
    const std::u16string tag = CurrentLanguageTag();
    const std::u16string fallback = rothmel::platform::EqualsIgnoringCase(tag, kEnglishTag) ? std::u16string() : std::u16string(kEnglishTag);
    // With the tag ja-JP, the prefix "data\" and the suffix "a.txt" the tries are
    // "data\ja-JP\a.txt", "data\a.txt" and "data\en-US\a.txt". For English the third falls away,
    // for an empty tag the first. The entries are views of tag and fallback.
    std::u16string_view tags[3];
    std::size_t tagCount = 0;
    if (!tag.empty())
        tags[tagCount++] = tag;
    tags[tagCount++] = {};
    if (!fallback.empty())
        tags[tagCount++] = fallback;

    if (info != nullptr) {
        info->markerFound = true;
        info->candidateFound = false;
    }
    folded_candidates_t folded(prefix, suffix);
    thread_local std::u16string candidate;
    bool neutralAbsent = false;
    for (std::size_t i = 0; i < tagCount; ++i) {
        const std::u16string_view candidateTag = tags[i];
        const std::u16string_view separator = candidateTag.empty() ? u"" : u"\\";
        candidate.assign(prefix).append(candidateTag).append(separator).append(suffix);
        bool listedAbsent = false;
        const bool found =
            LocateCandidate(candidate, folded.of(candidate, candidateTag, separator), info, listedAbsent);
        if (candidateTag.empty())
            neutralAbsent = listedAbsent;
        if (found) {
            // The move leaves candidate in an unspecified state, which is harmless since the next
            // use assigns it anew.
            result.path = std::move(candidate);
            if (info != nullptr)
                info->candidateFound = true;
            return;
        }
    }
    // With the marker cut out the path equals the neutral candidate, so neutralAbsent is the
    // answer that belongs to it. When it is true, ReadWholeFileWith leaves the disk out and goes
    // straight to the archives.
    path.erase(marker, kLocalizeMarker.size());
    result.path = std::move(path);
    result.notOnDisk = neutralAbsent;
}

void GetLocalizedPath(ResolvedPath& result, std::u16string_view path, LocalizedPathInfo* info)
{
    ResolveLocalizedPath(result, std::u16string(path), info);
}

std::u16string LocalizedHostPath(std::u16string_view path)
{
    ResolvedPath resolved;
    GetLocalizedPath(resolved, path, nullptr);
    if (resolved.path.empty())
        return {};
    return rothmel::platform::HostPathText(CombineWithProgramFolder(resolved.path));
}

namespace {

bool LocateFileAfterDisk(std::u16string_view path, ArchiveFindData* findData, std::uint32_t* whereFound,
                         bool searchArchives, bool skipDisk)
{
    if (path.empty())
        return false;
    if (!skipDisk && LocateOnDisk(CombineWithProgramFolder(path), findData, whereFound))
        return true;
    if (!searchArchives)
        return false;
    // Written before the search, so whereFound has a meaning only together with a true result.
    if (whereFound != nullptr)
        *whereFound = kFoundInArchives;
    // Takes the entry's data when the caller wants none, as the search needs somewhere to put it.
    ArchiveFindData local;
    return FindArchiveEntry(findData != nullptr ? *findData : local, ArchivePath(path));
}

}  // namespace

bool LocateFile(std::u16string_view path, ArchiveFindData* findData, std::uint32_t* whereFound, bool searchArchives)
{
    return LocateFileAfterDisk(path, findData, whereFound, searchArchives, false);
}

int FileExists(std::u16string_view path, ArchiveFindData* findData, std::uint32_t* whereFound)
{
    LocalizedPathInfo info;
    info.findData = findData;
    info.whereFound = whereFound;
    ResolvedPath resolved;
    ResolveLocalizedPath(resolved, std::u16string(path), &info);
    if (info.candidateFound)
        return 1;
    // Loose files of all the candidates have been tried by now; the archives are asked only for
    // the path without its marker.
    return LocateFile(resolved.path, findData, whereFound, true) ? 1 : 0;
}

int FileExistsNarrow(const char* path, ArchiveFindData* findData)
{
    if (path == nullptr)
        return 0;
    // The length -1 makes the count include the terminator: "a.txt" needs 6 units, and the resize
    // below cuts the text back to 5.
    const int needed = rothmel::platform::MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (needed <= 0)
        return 0;
    std::u16string wide(static_cast<std::size_t>(needed), u'\0');
    if (rothmel::platform::MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), needed) <= 0)
        return 0;
    wide.resize(std::char_traits<char16_t>::length(wide.c_str()));
    return FileExists(wide, findData, nullptr);
}

namespace {

local_bytes_t ReadWholeFileWith(const ResolvedPath& path, std::uint32_t* sizeOut, std::uint32_t maximumBytes,
                                std::uint32_t openFlags)
{
    // A loose file first, then the archives; an archive read needs only the member's entry.
    ArchiveFindData found;
    const bool onDisk = !path.path.empty() && !path.notOnDisk &&
                        LocateOnDisk(CombineWithProgramFolder(path.path), &found, nullptr);
    const ArchiveEntry* member = nullptr;
    if (!onDisk && !path.path.empty())
        member = FindMember(path.path);
    if (!onDisk && member == nullptr) {
        LogPath(u"File not found.", path.path);
        return nullptr;
    }
    // Sizes past 32 bits are refused whole, limit or not: cut to 32 bits, 4 GiB + k would read as k.
    const std::uint64_t size = onDisk ? found.size : member->record.size;
    if (size > 0xFFFFFFFFu) {
        LogPath(u"File too large.", path.path);
        return nullptr;
    }
    const auto whole = static_cast<std::uint32_t>(size);
    // A limit shortens the read and does not refuse the file: 100 bytes with a limit of 40 give
    // the first 40. Zero means no limit.
    const std::uint32_t wanted = maximumBytes != 0 ? std::min(whole, maximumBytes) : whole;
    // The four bytes that AllocateLocalBytes adds are the room for the terminator written at the
    // end, even when got equals wanted.
    local_bytes_t buffer = AllocateLocalBytes(wanted);
    if (!buffer)
        return nullptr;
    std::uint32_t got = 0;
    bool read = false;
    if (onDisk) {
        _CFile file;
        read = file.open(found.name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                         FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_NORMAL | openFlags) &&
               file.read(buffer.get(), wanted, got);
    } else {
        read = ReadArchiveEntry(*member, path.path, buffer.get(), wanted, &got);
    }
    // Written even when the read failed, but not on the earlier returns, so callers must go by the
    // buffer and not by the size.
    if (sizeOut != nullptr)
        *sizeOut = got;
    if (!read)
        return nullptr;
    // A file that shrank since it was found: the terminator follows the bytes that came.
    std::fill_n(buffer.get() + got, 4, std::uint8_t{0});
    return buffer;
}

}  // namespace

local_bytes_t ReadWholeFile(const ResolvedPath& path, std::uint32_t* sizeOut, std::uint32_t maximumBytes)
{
    return ReadWholeFileWith(path, sizeOut, maximumBytes, 0);
}

local_bytes_t ReadWholeFileAnyKind(const ResolvedPath& path, std::uint32_t* sizeOut, std::uint32_t maximumBytes)
{
    return ReadWholeFileWith(path, sizeOut, maximumBytes, FILE_FLAG_ANY_FILE_KIND);
}

local_bytes_t LoadFile(std::u16string_view path, std::uint32_t* sizeOut, std::uint32_t maximumBytes)
{
    ResolvedPath resolved;
    ResolveLocalizedPath(resolved, std::u16string(path), nullptr);
    return ReadWholeFile(resolved, sizeOut, maximumBytes);
}

FileBuffer LoadFileBuffer(std::u16string_view path)
{
    FileBuffer file;
    file.buffer = LoadFile(path, &file.size, 0);
    // A failed read can leave a count behind; a null buffer must go with a size of 0.
    if (!file.buffer)
        file.size = 0;
    return file;
}

std::u16string LoadTextFile(const ResolvedPath& path, std::uint32_t defaultCodePage, const CodePageLine* codePageLine)
{
    std::uint32_t size = 0;
    const local_bytes_t data = ReadWholeFile(path, &size, 0);
    if (!data)
        return {};
    const std::uint8_t* bytes = data.get();
    // Must come before DecodeText: FF FE 00 00 begins with the UTF-16 mark FF FE and would be
    // decoded as UTF-16 text that starts with a NUL.
    if (size >= 4 && ((bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0 && bytes[3] == 0) ||
                      (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF))) {
        LogPath(u"Unsupported UTF-XX.", path.path);
        return {};
    }
    // Decode and CodePageFromFirstLine report by throwing. Here that ends in a log line and an
    // empty text, so the caller cannot tell a failed load from an empty file.
    try {
        return DecodeText(bytes, size, defaultCodePage, codePageLine);
    } catch (const std::exception& error) {
        DebugPrintfW(u"%S \"%s\"", error.what()[0] != '\0' ? error.what() : "Could not load text file.",
                     LocalizedHostPath(path.path).c_str());
    } catch (...) {
        LogPath(u"Could not load text file.", path.path);
    }
    return {};
}

HRESULT FindLocalizedVariant(char16_t* out, std::size_t size, const char16_t* name)
{
    // The result is 0 when out names a file that was found to exist, and 1 when out is the full
    // path of the name as given, either not looked up or with no variant found.
    if (out == nullptr || name == nullptr)
        return E_INVALIDARG;
    if (size == 0)
        return STRSAFE_E_INSUFFICIENT_BUFFER;
    out[0] = u'\0';
    const std::u16string_view given(name);
    // Names are appended to the folder without a separator, so it has to end in one.
    // StartsWithFolderIgnoringCase needs it in upper case.
    const std::u16string folder = GetProgramFolderUpper();
    std::u16string full, relative;
    if (!rothmel::platform::IsAbsolutePath(given)) {
        full = folder + std::u16string(given);
        relative.assign(given);
    } else if (StartsWithFolderIgnoringCase(given, folder)) {
        full.assign(given);
        relative = rothmel::platform::ToUpperText(given.substr(folder.size()));
    } else {
        return E_ACCESSDENIED;  // script names stay inside the program folder
    }
    // Applies to both kinds of name: that an absolute path begins with the program folder says
    // nothing yet about the part behind it.
    if (!IsConfinedName(relative))
        return E_ACCESSDENIED;
    if (full.size() >= kCandidateLimit)
        return STRSAFE_E_INSUFFICIENT_BUFFER;
    if (relative.empty() || relative.find(kLocalizeMarker) != std::u16string::npos)
        return Answer(out, size, full, 1);

    const std::u16string tag = CurrentLanguageTag();
    const std::u16string fallback = GetFallbackLanguageTag();
    const std::u16string upperRelative = rothmel::platform::ToUpperText(relative);
    // A name that already holds one of the two tag folders is answered as it is; the loop below
    // would put a second tag folder into it.
    for (const std::u16string* t : {&tag, &fallback})
        if (!t->empty() && HoldsTagFolder(upperRelative, rothmel::platform::ToUpperText(*t) + u"\\"))
            return Answer(out, size, full, 1);

    // Current language, the neutral file, then English.
    for (const std::u16string* t : {&tag, static_cast<const std::u16string*>(nullptr), &fallback}) {
        std::vector<std::u16string> candidates;
        if (t == nullptr) {
            candidates.push_back(full);
        } else if (!t->empty()) {
            // For the tag ja-JP and "data\a.txt" the tries are "ja-JP\data\a.txt" and then
            // "data\ja-JP\a.txt", both inside the program folder. A name without a slash has only
            // the first.
            candidates.push_back(folder + *t + u"\\" + relative);
            const std::size_t slash = relative.find_first_of(u"\\/");
            if (slash != std::u16string::npos)
                candidates.push_back(folder + relative.substr(0, slash + 1) + *t + u"\\" + relative.substr(slash + 1));
        }
        for (const std::u16string& candidate : candidates) {
            // A candidate that is too long ends the whole search with an error; later ones are not
            // tried.
            if (candidate.size() >= kCandidateLimit)
                return STRSAFE_E_INSUFFICIENT_BUFFER;
            if (FileExists(candidate) != 0)
                return Answer(out, size, candidate, 0);
        }
    }
    return Answer(out, size, full, 1);
}

void CopyFindDataNarrow(ArchiveFindDataNarrow& narrow, const ArchiveFindData& findData)
{
    narrow.name.clear();
    narrow.size = findData.size;
    narrow.lastWriteTime = findData.lastWriteTime;
    if (findData.name.empty())
        return;
    // The explicit length keeps a terminator out of the count. When the conversion cannot be
    // measured the name stays empty, while size and time are already copied.
    const auto length = static_cast<int>(findData.name.size());
    const int needed = rothmel::platform::WideCharToMultiByte(CP_ACP, 0, findData.name.data(), length, nullptr, 0,
                                                             nullptr, nullptr);
    if (needed <= 0)
        return;
    narrow.name.resize(static_cast<std::size_t>(needed));
    rothmel::platform::WideCharToMultiByte(CP_ACP, 0, findData.name.data(), length, narrow.name.data(), needed,
                                           nullptr, nullptr);
}

std::u16string ResolvedPathToString(const ResolvedPath& path) { return path.path; }
