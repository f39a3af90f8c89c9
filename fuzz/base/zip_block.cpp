// Compressed blocks from untrusted bytes, and the round trip of arbitrary content.
#include <cstdlib>
#include <cstring>

#include "base/debug_log.h"
#include "base/zip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    const auto length = static_cast<std::uint32_t>(size);
    std::uint32_t plainSize = 0;
    // The result is ignored, as arbitrary bytes may well be refused; this call only exercises the
    // decoder.
    ZipToByte(data, length, &plainSize);

    std::uint32_t total = 0;
    const local_bytes_t block = ByteToZip(Z_DEFAULT_COMPRESSION, data, length, &total);
    if (!block)
        std::abort();
    const local_bytes_t back = ZipToByte(block.get(), total, &plainSize);
    // The length test comes first because data may be null for an empty input, which must still
    // round-trip to size 0.
    if (!back || plainSize != length || (length > 0 && std::memcmp(back.get(), data, length) != 0))
        std::abort();
    return 0;
}
