// Open files with the Windows open, read, write and seek rules over POSIX descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <string>
#include <utility>

#include "platform/file_kind.h"
#include "platform/fs.h"

namespace rothmel::platform {
namespace {

// Lets open tell a missing file from a missing folder. For "data/maps/a.bin" it checks
// "data/maps". A path without a slash lies in the current folder, which counts as present, and for
// "/a.bin" the part before the slash is empty, so "/" is checked instead.
bool HostFolderExists(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return true;
    struct stat info {};
    return ::stat(slash == 0 ? "/" : path.substr(0, slash).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Maps access bits and disposition onto POSIX flags. With neither GENERIC_READ nor GENERIC_WRITE
// the result is O_RDONLY. An unknown disposition clears valid, and the caller must then not use
// the flags.
int OpenFlags(std::uint32_t access, std::uint32_t disposition, bool& valid)
{
    valid = true;
    int flags = O_CLOEXEC;
    const bool reading = (access & GENERIC_READ) != 0;
    const bool writing = (access & GENERIC_WRITE) != 0;
    flags |= reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY;
    switch (disposition) {
    // O_EXCL makes the existence check and the creation one atomic step; an existing file gives
    // EEXIST, which open reports as ERROR_FILE_EXISTS.
    case CREATE_NEW: return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS: return flags | O_CREAT | O_TRUNC;
    case OPEN_EXISTING: return flags;
    case OPEN_ALWAYS: return flags | O_CREAT;
    // Without O_CREAT, so a missing file fails instead of being created empty.
    case TRUNCATE_EXISTING: return flags | O_TRUNC;
    default: valid = false; return flags;
    }
}

// A pipe or a device may never end: only the readers that outlast that take one. A writer may
// write to one (a log pointed at a device, say); its open has not waited.
bool KindTaken(int fd, std::uint32_t access, std::uint32_t flags)
{
    struct stat info {};
    // Asks the open descriptor, not the path, so the answer is about the very file that was
    // opened. POSIX lets a folder be opened for reading, hence the refusal here.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    return S_ISREG(info.st_mode) || (flags & FILE_FLAG_ANY_FILE_KIND) != 0 || (access & GENERIC_WRITE) != 0;
}

}  // namespace

file_t::~file_t() { close(); }

// The source is left with -1, so exactly one object closes the descriptor.
file_t::file_t(file_t&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

file_t& file_t::operator=(file_t&& other) noexcept
{
    // Without this test a self-move would close the file it is meant to keep.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

// Whatever was open before is closed first, so after a failed open the object holds no file at
// all. The share mode has no effect.
win32_error_t file_t::open(std::u16string_view path, std::uint32_t access, std::uint32_t /*share*/,
                           std::uint32_t disposition, std::uint32_t flags)
{
    close();
    bool valid = false;
    const int openFlags = OpenFlags(access, disposition, valid);
    if (!valid || path.empty())
        return ERROR_INVALID_PARAMETER;
    const std::string host = ToHostPath(path);
    int fd = -1;
    // Without blocking, as a named pipe would wait for a writer for ever; the readers that take
    // any kind of file outlast that wait.
    const int waiting = (flags & FILE_FLAG_ANY_FILE_KIND) != 0 ? 0 : O_NONBLOCK;
    do {
        fd = ::open(host.c_str(), openFlags | waiting, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved at once, because the stat in HostFolderExists may overwrite errno.
        const int error = errno;
        // ENOTDIR means that something used as a folder in the path is not one. If that is the
        // last folder, HostFolderExists fails its S_ISDIR test and the answer is
        // ERROR_PATH_NOT_FOUND.
        if (error == ENOENT || error == ENOTDIR)
            return HostFolderExists(host) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        // A folder opened for writing ends here; one opened for reading gets past ::open and is
        // refused by KindTaken with the same code.
        if (error == EISDIR)
            return ERROR_ACCESS_DENIED;
        if (error == EEXIST)
            return ERROR_FILE_EXISTS;
        return Win32ErrorFromErrno(error);
    }
    // O_NONBLOCK was only for the open itself. It is cleared so that later reads and writes wait
    // for data instead of failing with EAGAIN.
    if (!KindTaken(fd, access, flags) || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return ERROR_ACCESS_DENIED;
    }
    // Only a hint to the page cache, so its result is ignored. Sequential wins when both flags are
    // given.
    if ((flags & FILE_FLAG_SEQUENTIAL_SCAN) != 0)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    else if ((flags & FILE_FLAG_RANDOM_ACCESS) != 0)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    // Set only after every check has passed, so no failure path leaves a half-accepted descriptor
    // in the object.
    fd_ = fd;
    return 0;
}

// Loops because POSIX may deliver fewer bytes than asked. The end of the file is no error: it
// returns 0 with done below bytes. After a failure, done still counts what arrived before it.
win32_error_t file_t::read(void* buffer, std::uint32_t bytes, std::uint32_t& done)
{
    done = 0;
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (done < bytes) {
        const ssize_t got = ::read(fd_, out + done, bytes - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Win32ErrorFromErrno(errno);
        }
        if (got == 0)
            break;
        done += static_cast<std::uint32_t>(got);
    }
    return 0;
}

win32_error_t file_t::write(const void* data, std::uint32_t bytes, std::uint32_t& done)
{
    done = 0;
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    const auto* in = static_cast<const std::uint8_t*>(data);
    while (done < bytes) {
        const ssize_t put = ::write(fd_, in + done, bytes - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return Win32ErrorFromErrno(errno);
        }
        done += static_cast<std::uint32_t>(put);
    }
    return 0;
}

// Uses pread, which leaves the file position alone, so it can be const and does not disturb a read
// or write that follows.
win32_error_t file_t::read_at(std::uint64_t position, void* buffer, std::uint32_t bytes, std::uint32_t& done) const
{
    done = 0;
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    // Checked before the cast to off_t, where a larger value would turn negative.
    if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        return ERROR_NEGATIVE_SEEK;
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (done < bytes) {
        const ssize_t got = ::pread(fd_, out + done, bytes - done, static_cast<off_t>(position + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Win32ErrorFromErrno(errno);
        }
        if (got == 0)
            break;
        done += static_cast<std::uint32_t>(got);
    }
    return 0;
}

win32_error_t file_t::seek(std::int64_t position)
{
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    if (position < 0)
        return ERROR_NEGATIVE_SEEK;
    // A position past the end is accepted and does not by itself grow the file.
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0)
        return Win32ErrorFromErrno(errno);
    return 0;
}

win32_error_t file_t::size(std::uint64_t& bytes) const
{
    bytes = 0;
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        return Win32ErrorFromErrno(errno);
    bytes = static_cast<std::uint64_t>(info.st_size);
    return 0;
}

win32_error_t file_t::flush()
{
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    // EINVAL means that the descriptor cannot be synced, as with a pipe; there is nothing to
    // flush, so that counts as success.
    if (::fsync(fd_) != 0 && errno != EINVAL)
        return Win32ErrorFromErrno(errno);
    return 0;
}

win32_error_t file_t::close()
{
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    // Cleared before the close, so a second call gets ERROR_INVALID_HANDLE and cannot close a
    // number the system has since given to another file.
    const int fd = std::exchange(fd_, -1);
    // The descriptor is gone even when close reports an error; never retry it.
    if (::close(fd) != 0 && errno != EINTR)
        return Win32ErrorFromErrno(errno);
    return 0;
}

}  // namespace rothmel::platform
