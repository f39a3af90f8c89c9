// MPEG audio from untrusted bytes: the frame-header facts and the whole decode, whose output
// must be whole sample frames of the format it reports.
#include <cstdlib>
#include <vector>

#include "platform/audio/decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> file(data, data + size);
    platform::audio::mpeg_frame_info_t info;
    platform::audio::ParseMpegFrameHeader(file, info);
    platform::audio::wave_format_t format;
    std::vector<std::uint8_t> pcm;
    if (platform::audio::DecodeMpegAudio(file, format, pcm) != 0)
        return 0;
    if (format.blockAlign == 0 || pcm.size() % format.blockAlign != 0)
        std::abort();
    return 0;
}
