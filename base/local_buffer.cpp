/*
 * Allocates LocalAlloc blocks with four zero bytes behind the data.
 */
#include "base/local_buffer.h"

#include <cstring>
#include <limits>

local_bytes_t AllocateLocalBytes(std::size_t dataBytes) noexcept
{
    constexpr std::size_t kTerminator = 4;
    // Without this test the sum could wrap to a tiny block. The data bytes themselves are left
    // uninitialised.
    if (dataBytes > std::numeric_limits<std::size_t>::max() - kTerminator)
        return nullptr;
    auto* block = static_cast<std::uint8_t*>(LocalAlloc(LMEM_FIXED, dataBytes + kTerminator));
    if (block == nullptr)
        return nullptr;
    std::memset(block + dataBytes, 0, kTerminator);
    return local_bytes_t(block);
}
