/*
 * Computes the record checksum with zlib's crc32, starting from zero.
 */
#include "base/checksum.h"

#include <zlib.h>

std::uint32_t Crc32Block128(const void* record)
{
    return static_cast<std::uint32_t>(crc32(0, static_cast<const Bytef*>(record), 128));
}
