// LocalAlloc and LocalFree: the heap blocks that whole-file buffers and compressed blocks are
// handed out in; the holder releases them with LocalFree.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr std::uint32_t LMEM_FIXED = 0x0u;
inline constexpr std::uint32_t LMEM_ZEROINIT = 0x40u;

// A block of bytes, or null when memory is short.
void* LocalAlloc(std::uint32_t flags, std::size_t bytes) noexcept;
// Releases a block (null is allowed); returns null.
void* LocalFree(void* block) noexcept;
