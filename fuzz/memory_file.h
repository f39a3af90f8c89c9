// Fuzz input as a file that the file layer can open by name.
#pragma once
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/fs.h"

// Copies the input into an anonymous in-memory file and hands out its /proc/self/fd name; that
// name stops resolving once the destructor closes the descriptor, so the object must outlive every
// open by path.
class memory_file_t {
public:
    memory_file_t(const std::uint8_t* data, std::size_t size) : fd_(::memfd_create("fuzz", MFD_CLOEXEC))
    {
        // A short write counts as failure too, so valid() means the whole input is there.
        if (fd_ >= 0 && ::write(fd_, data, size) != static_cast<ssize_t>(size)) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~memory_file_t()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    memory_file_t(const memory_file_t&) = delete;
    memory_file_t& operator=(const memory_file_t&) = delete;

    bool valid() const { return fd_ >= 0; }
    std::u16string path() const { return rothmel::platform::FromHostPath("/proc/self/fd/" + std::to_string(fd_)); }

private:
    int fd_;
};
