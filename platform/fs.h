// Files and folders in the Windows manner on a POSIX file system.
//
// Paths are UTF-16 as the game builds them: '\' and '/' both separate, and every component is
// looked up case-insensitively, so "DATA\A.DAT" finds data/a.dat. Failures are reported as
// Windows error numbers (0 = success) so that callers can log and pass them on unchanged.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hresult.h"

// Access, sharing, creation and attribute values of the Windows file calls.
inline constexpr std::uint32_t GENERIC_READ = 0x80000000u;
inline constexpr std::uint32_t GENERIC_WRITE = 0x40000000u;
inline constexpr std::uint32_t FILE_SHARE_READ = 0x1u;
inline constexpr std::uint32_t FILE_SHARE_WRITE = 0x2u;
inline constexpr std::uint32_t CREATE_NEW = 1;
inline constexpr std::uint32_t CREATE_ALWAYS = 2;
inline constexpr std::uint32_t OPEN_EXISTING = 3;
inline constexpr std::uint32_t OPEN_ALWAYS = 4;
inline constexpr std::uint32_t TRUNCATE_EXISTING = 5;
inline constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x1u;
inline constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10u;
// Neither a regular file nor a folder: a FIFO, a socket or a device.
inline constexpr std::uint32_t FILE_ATTRIBUTE_DEVICE = 0x40u;
inline constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 0x80u;
inline constexpr std::uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
inline constexpr std::uint32_t FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000u;
inline constexpr std::uint32_t FILE_FLAG_RANDOM_ACCESS = 0x10000000u;
inline constexpr std::uint32_t MOVEFILE_REPLACE_EXISTING = 0x1u;
inline constexpr std::uint32_t MOVEFILE_COPY_ALLOWED = 0x2u;
inline constexpr std::uint32_t MOVEFILE_WRITE_THROUGH = 0x8u;

// Windows error numbers of the file layer beyond those of platform/hresult.h.
inline constexpr std::uint32_t ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr std::uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr std::uint32_t ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr std::uint32_t ERROR_BAD_FORMAT = 11;
inline constexpr std::uint32_t ERROR_NOT_SAME_DEVICE = 17;
inline constexpr std::uint32_t ERROR_WRITE_PROTECT = 19;
inline constexpr std::uint32_t ERROR_WRITE_FAULT = 29;
inline constexpr std::uint32_t ERROR_GEN_FAILURE = 31;
inline constexpr std::uint32_t ERROR_FILE_EXISTS = 80;
inline constexpr std::uint32_t ERROR_DISK_FULL = 112;
inline constexpr std::uint32_t ERROR_INVALID_NAME = 123;
inline constexpr std::uint32_t ERROR_NEGATIVE_SEEK = 131;
inline constexpr std::uint32_t ERROR_DIR_NOT_EMPTY = 145;
inline constexpr std::uint32_t ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr std::uint32_t ERROR_FILE_TOO_LARGE = 223;
inline constexpr std::uint32_t ERROR_DIRECTORY = 267;
inline constexpr std::uint32_t ERROR_IO_DEVICE = 1117;
inline constexpr std::uint32_t ERROR_INTERNAL_ERROR = 1359;

namespace rothmel::platform {

// A Windows error number (ERROR_FILE_NOT_FOUND ...); 0 is success.
using win32_error_t = std::uint32_t;

// Windows error number for a C library errno.
win32_error_t Win32ErrorFromErrno(int error);

// --- Folders (no trailing separator) --------------------------------------------------------

// The user's documents: $XDG_DATA_HOME, else ~/.local/share.
std::u16string GetDocumentsFolder();
// Temporary files: $TMPDIR, else /tmp.
std::u16string GetTempFolder();
// Per-user configuration: $XDG_CONFIG_HOME, else ~/.config.
std::u16string GetConfigFolder();
// The running program's file (/proc/self/exe) and its folder.
std::u16string GetProgramFilePath();
std::u16string GetProgramFolder();
// Runs the program on a data folder of the caller's choice (tests, tools); empty restores the
// executable's folder.
void SetProgramFolder(std::u16string_view folder);
// Changes with every SetProgramFolder: what is derived from the folder is derived again only then.
std::uint32_t ProgramFolderVersion();

// --- Paths ----------------------------------------------------------------------------------

// UTF-8 host path for a game path: separators made '/', each existing component matched
// case-insensitively; components that do not exist are kept as written.
std::string ToHostPath(std::u16string_view path);
// UTF-16 text of a host path (UTF-8; invalid bytes become U+FFFD).
std::u16string FromHostPath(std::string_view path);
// A game path as the host names it (ToHostPath, in UTF-16): what logs and the player see.
std::u16string HostPathText(std::u16string_view path);
// Rooted path ('/', '\', or a drive letter and colon).
bool IsAbsolutePath(std::u16string_view path);
// Position just past the last separator ('\' or '/'), 0 when there is none.
std::size_t FileNamePosition(std::u16string_view path);

// Simple case mapping of one UTF-16 unit (surrogates unchanged), as Windows upper-cases names.
char16_t ToUpperChar(char16_t c);
std::u16string ToUpperText(std::u16string_view text);
// ToUpperText appended to out, so that a caller can reuse one buffer (text must not view out).
void AppendUpperText(std::u16string& out, std::u16string_view text);

// --- Directory entries ----------------------------------------------------------------------

struct find_data_t {
    std::u16string name;            // the entry's own name, as stored on disk
    std::uint32_t attributes = 0;   // FILE_ATTRIBUTE_*
    std::uint64_t size = 0;
    std::uint64_t lastWriteTime = 0;  // FILETIME: 100 ns units since 1601-01-01 UTC
};

// FILE_ATTRIBUTE_* of an existing entry.
win32_error_t GetFileAttributes(std::u16string_view path, std::uint32_t& attributes);
// The entry a path names, with its size and time.
win32_error_t GetFileInformation(std::u16string_view path, find_data_t& data);
// Entries of one folder whose names match the last component ('*' and '?', case-insensitive;
// "*.*" also matches names without a dot), sorted by upper-cased name; "." and ".." are never
// listed. ERROR_FILE_NOT_FOUND when nothing matches.
win32_error_t FindFiles(std::u16string_view pattern, std::vector<find_data_t>& found);
bool MatchFileWildcard(std::u16string_view pattern, std::u16string_view name);
// The plain wildcard test: '*' any run, '?' one unit, other units compared upper-cased.
bool WildcardMatches(std::u16string_view pattern, std::u16string_view name);

// Creates a folder and every missing parent; succeeds when it exists already.
win32_error_t CreateDirectories(std::u16string_view folder);
// Creates a new empty file PREFIX<hex>.tmp in folder; path receives its full name.
win32_error_t CreateTempFile(std::u16string_view folder, std::u16string_view prefix, std::u16string& path);
// Renames from over to (MOVEFILE_* flags). A read-only target is refused as on Windows;
// MOVEFILE_WRITE_THROUGH makes the rename durable (folder synced); MOVEFILE_COPY_ALLOWED
// copies across file systems.
win32_error_t MoveFile(std::u16string_view from, std::u16string_view to, std::uint32_t flags);
win32_error_t DeleteFile(std::u16string_view path);
win32_error_t RemoveDirectory(std::u16string_view path);
// Makes the entries of a folder durable (fsync of the folder).
win32_error_t SyncFolder(std::u16string_view folder);

// The step of ReplaceThroughTempFile that failed.
enum class replace_step_t { temp_file, fill, move };
// Writes the whole new content into the temporary file of that name: 0 or an error.
using replace_fill_t = std::function<win32_error_t(const std::u16string& temp)>;

// Replaces a file without ever leaving it half written: a temporary file beside it (in a folder
// made when missing) is filled and moved over the target with moveFlags. On failure the old file
// is untouched, no temporary file remains, and failedStep and temp (when given) say where it
// stopped and which temporary file was used.
win32_error_t ReplaceThroughTempFile(std::u16string_view path, const replace_fill_t& fill, std::uint32_t moveFlags,
                                     replace_step_t* failedStep = nullptr, std::u16string* temp = nullptr);

// Removes the temporary files ReplaceThroughTempFile left in a folder when its process was
// killed halfway; the names removed. Only the one process that writes the folder may call it.
std::vector<std::u16string> RemoveReplaceTempFiles(std::u16string_view folder);

// Replaces a file's content atomically and durably: a temporary file beside it is written and
// synced, renamed over the target and the folder synced. Missing folders are created. On any
// failure the old file is untouched and no temporary file remains.
win32_error_t ReplaceFileContents(std::u16string_view path, std::span<const std::uint8_t> data);
// Whole content of a file.
win32_error_t ReadFileContents(std::u16string_view path, std::vector<std::uint8_t>& data);

// --- Open files -----------------------------------------------------------------------------

// An open file, as a Windows file handle. Closing flushes nothing by itself; call flush for
// durability.
class file_t {
public:
    file_t() = default;
    ~file_t();
    file_t(const file_t&) = delete;
    file_t& operator=(const file_t&) = delete;
    file_t(file_t&& other) noexcept;
    file_t& operator=(file_t&& other) noexcept;

    // Opens like CreateFileW: access GENERIC_*, disposition CREATE_ALWAYS ... Share mode and
    // flags are accepted for fidelity; POSIX has no mandatory sharing. A missing folder gives
    // ERROR_PATH_NOT_FOUND, a folder opened as a file ERROR_ACCESS_DENIED.
    win32_error_t open(std::u16string_view path, std::uint32_t access, std::uint32_t share,
                       std::uint32_t disposition, std::uint32_t flags);
    bool is_open() const noexcept { return fd_ >= 0; }

    // Reads up to bytes; done tells how many arrived (fewer only at the end of the file).
    win32_error_t read(void* buffer, std::uint32_t bytes, std::uint32_t& done);
    // The same at a position, leaving the file position alone: threads may share the handle.
    win32_error_t read_at(std::uint64_t position, void* buffer, std::uint32_t bytes, std::uint32_t& done) const;
    // Writes all bytes; done tells how many were written before an error.
    win32_error_t write(const void* data, std::uint32_t bytes, std::uint32_t& done);
    // Moves to a position counted from the start of the file.
    win32_error_t seek(std::int64_t position);
    win32_error_t size(std::uint64_t& bytes) const;
    // Makes the content durable (fsync).
    win32_error_t flush();
    win32_error_t close();

private:
    int fd_ = -1;
};

}  // namespace rothmel::platform
