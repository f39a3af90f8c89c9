// Binary .x files ("xof 0303bin 0032" or "0064") from untrusted bytes through the reader, and
// what it takes through the writer and back.
#include <cstring>

#include "xfile_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size >= 16 && std::memcmp(data + 8, "bin ", 4) == 0) {
        XfileRoundTrip(data, size);
    }
    return 0;
}
