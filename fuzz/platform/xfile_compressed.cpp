// Compressed .x files ("bzip", "tzip") from untrusted bytes through the reader's inflation of
// MSZIP blocks, and what it takes through the writer and back.
#include <cstring>

#include "xfile_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size >= 16 && (std::memcmp(data + 8, "bzip", 4) == 0 || std::memcmp(data + 8, "tzip", 4) == 0)) {
        XfileRoundTrip(data, size);
    }
    return 0;
}
