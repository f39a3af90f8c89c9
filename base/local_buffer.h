// Owning handle of a LocalAlloc block: whole-file buffers and compressed blocks come in these.
// Whole-file buffers hold their data followed by four zero bytes, so text can be used in place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/local_memory.h"

struct local_free_t {
    void operator()(void* block) const noexcept { LocalFree(block); }
};

using local_bytes_t = std::unique_ptr<std::uint8_t[], local_free_t>;

// A block of dataBytes followed by four zero bytes; null when memory is short or the size
// cannot be represented.
local_bytes_t AllocateLocalBytes(std::size_t dataBytes) noexcept;
