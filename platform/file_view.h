// A read-only mapping of a whole file, so that readers share its bytes without a system call per
// read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/fs.h"

namespace rothmel::platform {

// The file's bytes as they are when mapped. The file must not shrink while mapped.
class file_view_t {
public:
    file_view_t() = default;
    ~file_view_t();
    file_view_t(const file_view_t&) = delete;
    file_view_t& operator=(const file_view_t&) = delete;
    file_view_t(file_view_t&& other) noexcept;
    file_view_t& operator=(file_view_t&& other) noexcept;

    // Maps the file at the game path; an empty file maps to no bytes. Any earlier mapping is
    // dropped first. 0 or the system's error.
    win32_error_t map(std::u16string_view path);
    std::span<const std::uint8_t> bytes() const noexcept { return {data_, size_}; }

private:
    win32_error_t map_open(int fd);
    void unmap() noexcept;

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace rothmel::platform
