// Wave files from untrusted bytes: the header walk, and a data area that lies inside the file.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> file(data, data + size);
    platform::audio::wave_layout_t layout;
    std::string error;
    if (!platform::audio::ParseWaveHeader(file, file.size(), layout, error))
        return 0;
    if (static_cast<std::uint64_t>(layout.dataOffset) + layout.dataSize > file.size())
        std::abort();
    volatile std::uint8_t sink = 0;
    for (std::uint32_t i = 0; i < layout.dataSize; ++i)
        sink = sink ^ file[layout.dataOffset + i];
    return 0;
}
