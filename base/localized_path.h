// Localised paths and file loading. A path built by CreateFileName may hold the marker
// "@LOCALIZAE_POINT@|\" where a language folder can stand; it resolves to the current
// language's folder, the neutral place or the English folder, whichever exists on disk. Files
// are then read from the disk (relative paths count from the program folder) or, failing that,
// from the mounted archives.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/archive.h"
#include "base/local_buffer.h"
#include "platform/hresult.h"

inline constexpr std::u16string_view kLocalizeMarker = u"@LOCALIZAE_POINT@|\\";

// whereFound values.
inline constexpr std::uint32_t kFoundOnDisk = 0;
inline constexpr std::uint32_t kFoundInArchives = 1;

// The path to use after resolving the marker (empty stands for no path).
struct ResolvedPath {
    std::u16string path;
    // Set when resolving already found that no loose file has this path, so a read goes
    // straight to the archives.
    bool notOnDisk = false;
};

struct LocalizedPathInfo {
    ArchiveFindData* findData = nullptr;  // filled when the file is found on disk
    std::uint32_t* whereFound = nullptr;
    bool markerFound = false;
    bool candidateFound = false;
};

// A whole file: data followed by four zero bytes (not counted in size); null when missing.
struct FileBuffer {
    local_bytes_t buffer;
    std::uint32_t size = 0;
};

// "en-US" unless the current language is English, then empty.
std::u16string GetFallbackLanguageTag();

// Replaces the marker with the first of <tag>\, nothing, en-US\ that exists on disk (the
// neutral path when none does). info may be null.
void ResolveLocalizedPath(ResolvedPath& result, std::u16string path, LocalizedPathInfo* info);
void GetLocalizedPath(ResolvedPath& result, std::u16string_view path, LocalizedPathInfo* info);
// The file of a (marker) path on disk as the desktop names it, for handing to another program
// (relative paths count from the program folder); empty for an empty path.
std::u16string LocalizedHostPath(std::u16string_view path);

// Disk first (relative paths from the program folder), then the archives when asked.
bool LocateFile(std::u16string_view path, ArchiveFindData* findData, std::uint32_t* whereFound,
                bool searchArchives);
// 1 when the (marker) path exists on disk or in the archives, else 0.
int FileExists(std::u16string_view path, ArchiveFindData* findData = nullptr,
               std::uint32_t* whereFound = nullptr);
// The same for a path in the ANSI code page.
int FileExistsNarrow(const char* path, ArchiveFindData* findData = nullptr);

// Whole file (or its first maximumBytes when not 0), from disk or archive. Null when missing
// ("File not found." logged), over 4 GiB ("File too large." logged, whatever the limit) or unreadable.
local_bytes_t ReadWholeFile(const ResolvedPath& path, std::uint32_t* sizeOut, std::uint32_t maximumBytes);
// ResolveLocalizedPath, then ReadWholeFile.
local_bytes_t LoadFile(std::u16string_view path, std::uint32_t* sizeOut, std::uint32_t maximumBytes = 0);
FileBuffer LoadFileBuffer(std::u16string_view path);

// The form of a first line that names the code page of a text file: optional blanks, the
// comment marker, optional blanks, "codepage", blanks, a decimal number, then anything.
struct CodePageLine {
    std::string_view comment_marker;  // "//" for "// codepage 65001"
};

// Decodes a text file by its byte-order mark (UTF-7, UTF-8, UTF-16LE/BE; UTF-32 rejected), else
// by the code page its first line names (when codePageLine is given; a first line of another
// form is an error), else by defaultCodePage. Empty text on any failure (logged).
std::u16string LoadTextFile(const ResolvedPath& path, std::uint32_t defaultCodePage,
                            const CodePageLine* codePageLine);

// The language variant of a program file that exists: 0 with out set to the variant found, 1
// with out = the full path when none is needed or found, or a negative HRESULT. Names that
// leave the program folder ("..", or absolute elsewhere) are refused with E_ACCESSDENIED.
HRESULT FindLocalizedVariant(char16_t* out, std::size_t size, const char16_t* name);

// Narrow copy of find data (name in the ANSI code page).
struct ArchiveFindDataNarrow {
    std::string name;
    std::uint64_t size = 0;
    std::uint64_t lastWriteTime = 0;
};
void CopyFindDataNarrow(ArchiveFindDataNarrow& narrow, const ArchiveFindData& findData);
std::u16string ResolvedPathToString(const ResolvedPath& path);
