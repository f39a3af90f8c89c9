// Packed archives: every ".pak" of the program folder is mounted at start-up and its index is
// read by a thread of its own into one process-wide name map, so that a relative path such as
// DATA\X.DAT resolves to a member of whichever archive provides it. Top-level language folders
// ("ja-JP", "en-US") are merged into the root: the current language's member wins over a
// neutral one, which wins over the English one; among equals the newest file wins.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/archive_index.h"

struct ArchiveEntry;

// FNV-1a over the key's UTF-16LE bytes; lookups take a view of the key without a copy.
struct ArchiveKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view key) const noexcept;
};

// Upper-case key → entry; one map per folder.
struct ArchiveNameMap : std::unordered_map<std::u16string, ArchiveEntry, ArchiveKeyHash, std::equal_to<>> {};

struct ArchiveEntry {
    PakIndexRecord record;
    std::uint16_t archive = 0;  // position of the providing archive in mount order
    std::int16_t priority = 0;  // -1 current language, 0 neutral, 1 "en-US"
    std::unique_ptr<ArchiveNameMap> children;  // folders only
};

// What a lookup found (caller-owned).
struct ArchiveFindData {
    std::u16string name;  // the upper-case key (the full path for a file found on disk)
    std::uint64_t size = 0;
    std::uint64_t lastWriteTime = 0;  // FILETIME
    std::u16string pattern;           // the last path component searched for
    const ArchiveNameMap* folder = nullptr;
    const ArchiveEntry* entry = nullptr;
};

// Mounts every file matching the pattern (a full path whose last component may hold '*' and
// '?'). A broken archive is logged and skipped; the others are still mounted. 1 when every
// match opened, 0 when one failed or nothing matched.
int MountArchives(std::u16string_view pattern);
// Opens one archive and starts its index thread: 1 or 0 (logged; last archive error set).
int OpenArchive(std::u16string_view path);
// True once the archives are mounted (MountArchives or OpenArchive has run, even when nothing
// matched) and every mounted archive's index is in the map; false before. Never waits.
bool ArchivesReady();
// Looks a path up (case-insensitive; a leading program folder is removed; the last component
// may be a wildcard). Waits for index threads still running. Last archive error 2 on a miss.
bool FindArchiveEntry(ArchiveFindData& findData, std::u16string_view path);
// Null buffer: sizeOut = the member's size. Otherwise fills min(bufferSize, size) bytes of the
// inflated member; a damaged member is a failed read.
bool ReadArchiveMember(std::u16string_view path, void* buffer, std::uint32_t bufferSize,
                       std::uint32_t* sizeOut);
// The entry a path names, as FindArchiveEntry finds it, for a read that needs nothing else of
// the lookup; null on a miss. Entries stay valid until the archives are unmounted.
const ArchiveEntry* FindArchiveMember(std::u16string_view path);
// The same for an entry a lookup found (path only names it in the log): no second lookup.
bool ReadArchiveEntry(const ArchiveFindData& findData, std::u16string_view path, void* buffer,
                      std::uint32_t bufferSize, std::uint32_t* sizeOut);
bool ReadArchiveEntry(const ArchiveEntry& entry, std::u16string_view path, void* buffer, std::uint32_t bufferSize,
                      std::uint32_t* sizeOut);
// Windows-style wildcard test, case-insensitive: '*' any run, '?' one character.
bool MatchWildcard(std::u16string_view pattern, std::u16string_view name);
// Empties the map and closes every archive (process exit; also lets tests start afresh).
void UnmountArchives();
void CloseArchiveEvents();
// Windows error of the last failed archive operation (0 = none).
std::uint32_t GetLastArchiveError();
// The path of the mounted archive that provides a member (as it was mounted), empty when none
// does.
std::u16string ArchiveProvidingMember(std::u16string_view path);

// The upper-case program folder with a trailing backslash, as lookups strip it.
std::u16string GetProgramFolderUpper();
