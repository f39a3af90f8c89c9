// Read-only mappings of whole files.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <utility>

#include "platform/file_view.h"

namespace rothmel::platform {

// Releases the mapping; a default, moved-from or empty view holds a null data_, so nothing is
// unmapped for it.
file_view_t::~file_view_t() { unmap(); }

// The source is left null and empty, so one object owns the mapping and it is unmapped once.
file_view_t::file_view_t(file_view_t&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

file_view_t& file_view_t::operator=(file_view_t&& other) noexcept
{
    // Without this test a self-move would unmap the very bytes it is meant to keep.
    if (this != &other) {
        unmap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

win32_error_t file_view_t::map(std::u16string_view path)
{
    // Dropped before the open, so a failed map leaves the view empty and not on the old file.
    unmap();
    int fd = -1;
    do {
        // Without blocking, as a named pipe would wait for a writer; only a regular file maps.
        fd = ::open(ToHostPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return Win32ErrorFromErrno(errno);
    // map_open turns errno into its result before close can overwrite it.
    const win32_error_t error = map_open(fd);
    ::close(fd);  // the mapping keeps the file
    return error;
}

win32_error_t file_view_t::map_open(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return Win32ErrorFromErrno(errno);
    // The check is on the open descriptor, so the file examined is the one that gets mapped.
    if (!S_ISREG(info.st_mode))
        return ERROR_ACCESS_DENIED;
    // mmap refuses a length of 0, so an empty file succeeds with data_ still null.
    if (info.st_size <= 0)
        return 0;
    if (static_cast<std::uint64_t>(info.st_size) > std::numeric_limits<std::size_t>::max())
        return ERROR_NOT_ENOUGH_MEMORY;
    const auto size = static_cast<std::size_t>(info.st_size);
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED)
        return Win32ErrorFromErrno(errno);
    data_ = static_cast<const std::uint8_t*>(data);
    size_ = size;
    return 0;
}

void file_view_t::unmap() noexcept
{
    if (data_ != nullptr)
        ::munmap(const_cast<std::uint8_t*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

}  // namespace rothmel::platform
