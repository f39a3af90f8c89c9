#include "platform/local_memory.h"

#include <cstdlib>

void* LocalAlloc(std::uint32_t flags, std::size_t bytes) noexcept
{
    // malloc(0) may return null; a block is always handed out, as on Windows.
    const std::size_t size = bytes == 0 ? 1 : bytes;
    return (flags & LMEM_ZEROINIT) != 0 ? std::calloc(1, size) : std::malloc(size);
}

void* LocalFree(void* block) noexcept
{
    std::free(block);
    return nullptr;
}
