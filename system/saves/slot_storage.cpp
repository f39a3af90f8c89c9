/*
 * Gives the slot directory its file operations on top of the platform layer, turning system error
 * codes into bools and empty optionals. Failed writes and deletions are logged here, while failed
 * reads are left to the caller to report. A missing file is treated as a normal state: deleting
 * one succeeds, and copying one removes the destination. DiskSlotStorage hands out one shared
 * instance.
 */
#include "system/saves/slot_storage.h"

#include <algorithm>
#include <ctime>

#include "base/debug_log.h"
#include "platform/clock.h"
#include "platform/file_time.h"
#include "platform/fs.h"

namespace rothmel::saves {

namespace {

bool Missing(platform::win32_error_t error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Error 0 is success; anything else is logged with its path, so callers can return the result
// directly.
bool Report(const char* operation, std::u16string_view path, platform::win32_error_t error)
{
    if (error == 0)
        return true;
    DebugPrintf("saveload:%s: error. %s (%lu)", operation, platform::ToHostPath(path).c_str(),
                static_cast<unsigned long>(error));
    return false;
}

}  // namespace

std::optional<std::uint64_t> slot_storage_t::FileTime(std::u16string_view path)
{
    platform::find_data_t data;
    // A directory under a save's name counts as no file. Callers also use this as their test for
    // existence.
    if (path.empty() || platform::GetFileInformation(path, data) != 0 ||
        (data.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return data.lastWriteTime;
}

std::optional<std::unordered_set<std::u16string>> slot_storage_t::UpperFileNames(std::u16string_view pattern)
{
    std::vector<platform::find_data_t> found;
    const platform::win32_error_t error = platform::FindFiles(pattern, found);
    // No match or no folder gives an empty set, meaning that all slots are empty. Other errors
    // give no set at all, which tells the caller to try each file.
    if (error != 0 && !Missing(error))
        return std::nullopt;
    std::unordered_set<std::u16string> names;
    for (const platform::find_data_t& entry : found)
        names.insert(platform::ToUpperText(entry.name));
    return names;
}

bool slot_storage_t::ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes)
{
    return platform::ReadFileContents(path, bytes) == 0;
}

bool slot_storage_t::ReadFileHead(std::u16string_view path, std::size_t limit, std::vector<std::uint8_t>& bytes,
                                  std::uint64_t& size)
{
    platform::file_t file;
    if (file.open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0) != 0 || file.size(size) != 0)
        return false;
    // The buffer is cut to the limit while size keeps the full length, so a 100,000-byte file read
    // with limit 4,096 gives 4,096 bytes and size 100,000.
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size, limit)));
    std::uint32_t done = 0;
    if (file.read(bytes.data(), static_cast<std::uint32_t>(bytes.size()), done) != 0)
        return false;
    // A read may deliver fewer bytes than asked for; trimming keeps unread zero bytes from passing
    // as file contents.
    bytes.resize(done);
    return true;
}

bool slot_storage_t::WriteFile(std::u16string_view path, std::span<const std::uint8_t> bytes)
{
    return Report("WriteFile", path, platform::ReplaceFileContents(path, bytes));
}

bool slot_storage_t::DeleteFile(std::u16string_view path)
{
    if (path.empty())
        return false;
    const platform::win32_error_t error = platform::DeleteFile(path);
    return Missing(error) || Report("DeleteFile", path, error);
}

bool slot_storage_t::CopyFile(std::u16string_view destination, std::u16string_view source)
{
    if (destination.empty() || source.empty())
        return false;
    std::vector<std::uint8_t> bytes;
    const platform::win32_error_t error = platform::ReadFileContents(source, bytes);
    // Mirroring the absence lets a backup of an empty slot restore it to empty.
    if (Missing(error))
        return DeleteFile(destination);
    // The source is in memory before the destination is touched, so a failed read leaves the
    // destination as it was.
    return Report("CopyFile", source, error) && WriteFile(destination, bytes);
}

std::uint64_t slot_storage_t::SystemTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return platform::FileTimeFromUnixTime(now);
}

double slot_storage_t::ElapsedSeconds() { return GetElapsedSeconds(); }

slot_storage_t& DiskSlotStorage()
{
    static slot_storage_t storage;
    return storage;
}

}  // namespace rothmel::saves
