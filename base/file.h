// The file wrapper and safe saving. Every file the game writes goes through SaveFile: the
// content is written into a temporary file beside the target and only then moved over it, so a
// failed or interrupted save never leaves a half-written file behind.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/fs.h"

// A file handle with the Windows error of its last failed operation.
class _CFile {
public:
    _CFile() = default;
    ~_CFile();
    _CFile(const _CFile&) = delete;
    _CFile& operator=(const _CFile&) = delete;

    // Closes an open handle first. When writing into a folder that does not exist, creates the
    // folder and tries once more. lastError is 0 on success.
    bool open(std::u16string_view path, std::uint32_t access, std::uint32_t share,
              std::uint32_t disposition, std::uint32_t flags);
    // 1 when an open handle was closed, 0 when none was open. Flushes a written file first.
    int close();
    // Moves to a position from the start: low 32 bits and high 32 bits (the sign extension of
    // low when not given).
    bool seek(std::int32_t low);
    bool seek(std::int32_t low, std::int32_t high);
    bool seek64(std::int64_t position);

    // WriteFile and ReadFile on the handle; a failure stores its error in lastError.
    bool write(const void* data, std::uint32_t bytes);
    bool read(void* buffer, std::uint32_t bytes, std::uint32_t& done);
    bool size(std::uint64_t& bytes);
    bool flush();

    bool is_open() const noexcept { return handle.is_open(); }

    rothmel::platform::file_t handle;
    std::uint32_t lastError = 0;

private:
    bool writable_ = false;
};

// Produces the content into an open file; non-zero for success. An exception counts as failure.
using FileWriter = std::function<int(_CFile&)>;

// The writer over a memory block: one write of the whole block (nothing for a null block).
struct StandardWriter {
    const void* data = nullptr;
    std::size_t size = 0;
    int operator()(_CFile& file) const;
};

// Writes through a temporary file in the target's folder and moves it over the target: 1 on
// success, 0 on failure (logged). The folder is created when missing; the target is never
// written in place, and a failure leaves the old target and no temporary file.
int SaveFile(std::u16string_view path, const FileWriter& writer, bool flush);
int SaveFile(std::u16string_view path, const void* data, std::size_t size, bool flush);
// Writes the target directly (no temporary file): 1 or 0.
int SaveFileNoTmp(std::u16string_view path, const FileWriter& writer, bool flush);
// Compresses the data into a compressed block and saves the block: 1 or 0.
int SaveZippedFile(std::u16string_view path, const void* data, std::uint32_t size, bool flush);
