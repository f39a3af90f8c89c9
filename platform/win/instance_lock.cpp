/*
 * Holds an exclusive flock on an open descriptor to keep a second process off the same folder.
 * Acquiring turns the folder into a path with forward slashes, creates it, opens something to lock
 * and tries the lock without waiting. The static descriptor is the only state: 0 or more means
 * held, -1 means free, and releasing restores -1.
 */
#include "platform/win/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/win/utf16.h"

namespace rothmel::win {
namespace {

int& LockFd()
{
    static int fd = -1;
    return fd;
}

}  // namespace

bool AcquireInstanceLock(const std::u16string& folder, std::string* failure)
{
    if (LockFd() >= 0) return true;
    // For example, "saves\game\" becomes "saves/game", while a lone "/" stays as it is.
    std::string dir = Utf8FromUtf16(folder);
    for (char& c : dir)
        if (c == '\\') c = '/';
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        if (failure) *failure = "\"" + dir + "\": " + ec.message();
        return false;
    }
    const std::string path = dir + "/instance.lock";
    // Without O_CLOEXEC a program started from this one would inherit the descriptor and could
    // keep the lock after this process ends.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A folder where the file cannot be made (read-only) holds the lock itself, so that a
        // second copy is still refused.
        const int fileError = errno;
        fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            if (failure) *failure = "\"" + path + "\": " + std::strerror(fileError);
            return false;
        }
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    LockFd() = fd;
    return true;
}

void ReleaseInstanceLock()
{
    if (LockFd() < 0) return;
    ::flock(LockFd(), LOCK_UN);
    ::close(LockFd());
    LockFd() = -1;
}

}  // namespace rothmel::win
