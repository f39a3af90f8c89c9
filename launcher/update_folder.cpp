#include "launcher/update_folder.h"

#include "base/debug_log.h"
#include "launcher/info_service.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace rothmel::launcher {
namespace {

std::optional<std::filesystem::path> CacheRoot()
{
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/') return std::filesystem::path(cache);
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::filesystem::path(home) / ".cache";
    return std::nullopt;
}

// Only a real folder of this user may hold downloads; a link planted there could lead them
// anywhere.
bool PrivateFolder(const std::filesystem::path& folder)
{
    struct stat info{};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return false;
    return (info.st_mode & 0777) == 0700 || ::chmod(folder.c_str(), 0700) == 0;
}

} // namespace

std::optional<std::filesystem::path> UpdateFolder()
{
    const std::optional<std::filesystem::path> root = CacheRoot();
    if (!root) {
        DebugPrintf("Update folder: no cache folder (neither XDG_CACHE_HOME nor HOME is set)");
        return std::nullopt;
    }
    const std::filesystem::path folder = *root / kProductKey;
    std::error_code error;
    std::filesystem::create_directories(*root, error);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) error.assign(errno, std::generic_category());
    if (error || !PrivateFolder(folder)) {
        DebugPrintf("Update folder: %s cannot be used as a private folder", folder.c_str());
        return std::nullopt;
    }
    return folder;
}

void CleanUpdateFolder()
{
    // A folder that was never made holds nothing to clean and is not made for it.
    const std::optional<std::filesystem::path> root = CacheRoot();
    std::error_code error;
    if (!root || !std::filesystem::exists(*root / kProductKey, error)) return;
    if (const std::optional<std::filesystem::path> folder = UpdateFolder()) CleanFolderFiles(*folder);
}

void CleanFolderFiles(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code entryError;
        if (entry.symlink_status(entryError).type() != std::filesystem::file_type::directory)
            std::filesystem::remove(entry.path(), entryError);
    }
}

} // namespace rothmel::launcher
