// Ogg Vorbis streams from untrusted bytes: opening, the format, and decoding to the end.
#include <vector>

#include "platform/audio/decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> file(data, data + size);
    platform::audio::ogg_decoder_t decoder;
    if (decoder.Open(file) != 0)
        return 0;
    decoder.Format();
    std::vector<std::uint8_t> pcm(4096);
    // Bounded, so that a stream claiming hours of sound still ends the run.
    for (int block = 0; block < 256 && decoder.Read(pcm.data(), pcm.size()) > 0; ++block) {
    }
    return 0;
}
