/*
 * Turns MPEG audio held in memory into 16-bit PCM through mpg123, and reads the facts of a single
 * frame header without the library. DecodeMpegAudio makes sure the library is ready, feeds it the
 * entire input at once and collects blocks until it runs out. On failure pcm is left empty and the
 * caller's format untouched.
 */
#include "platform/audio/decoders.h"

#include <mpg123.h>

#include <mutex>

namespace platform::audio {
namespace {

constexpr int kAcmUnspecified = 1;
constexpr int kAcmNoMemory = 7;

bool InitLibrary()
{
    // The outcome is kept for the whole process: a failed mpg123_init is not tried again.
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
#if MPG123_API_VERSION < 46
        ready = mpg123_init() == MPG123_OK;
#else
        ready = true;
#endif
    });
    return ready;
}

struct handle_closer_t {
    void operator()(mpg123_handle* handle) const
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

// Bit rates (kbit/s) of layer 3 by version row and index; MPEG-2.5 uses the MPEG-2 row.
constexpr int kLayer3Rates[2][16] = {
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
};
constexpr int kSampleRates[3][3] = {
    {44100, 48000, 32000},  // MPEG-1
    {22050, 24000, 16000},  // MPEG-2
    {11025, 12000, 8000},   // MPEG-2.5
};

}  // namespace

// Needs the frame to start at the first byte; it does not search for one. FF FB 90 00 reads as
// version bits 3 (MPEG-1), layer bits 1 (layer 3), rate index 9 (128 kbit/s), sample index 0
// (44100 Hz) and channel mode 0 (2 channels).
bool ParseMpegFrameHeader(std::span<const std::uint8_t> bytes, mpeg_frame_info_t& info)
{
    if (bytes.size() < 4 || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) {
        return false;
    }
    const int versionBits = (bytes[1] >> 3) & 3;
    const int layerBits = (bytes[1] >> 1) & 3;
    const int rateIndex = (bytes[2] >> 4) & 0xF;
    const int sampleIndex = (bytes[2] >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || sampleIndex == 3) {
        return false;
    }
    info.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    info.layer = 4 - layerBits;
    const int row = info.version == 1 ? 0 : 1;
    // Rate indexes 0 and 15 are let through and give a bitRate of 0, so callers must not divide by
    // it unchecked.
    info.bitRate = kLayer3Rates[row][rateIndex];
    info.sampleRate = kSampleRates[info.version == 1 ? 0 : info.version == 2 ? 1 : 2][sampleIndex];
    info.channels = ((bytes[3] >> 6) & 3) == 3 ? 1 : 2;
    return true;
}

int DecodeMpegAudio(std::span<const std::uint8_t> bytes, wave_format_t& format, std::vector<std::uint8_t>& pcm)
{
    pcm.clear();
    if (!InitLibrary()) {
        return kAcmUnspecified;
    }
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, handle_closer_t> handle(mpg123_new(nullptr, &error));
    if (!handle) {
        return error == MPG123_OUT_OF_MEM ? kAcmNoMemory : kAcmUnspecified;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Empties the list of output formats so that only the 16-bit ones added below remain, which
    // the 16-bit format built at the end relies on.
    mpg123_format_none(handle.get());
    for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L}) {
        mpg123_format(handle.get(), rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open_feed(handle.get()) != MPG123_OK ||
        mpg123_feed(handle.get(), bytes.data(), bytes.size()) != MPG123_OK) {
        return kAcmUnspecified;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    std::uint8_t block[16384];
    for (;;) {
        std::size_t done = 0;
        const int result = mpg123_read(handle.get(), block, sizeof block, &done);
        // Stored before the result is examined, since the last bytes can arrive together with an
        // end code.
        pcm.insert(pcm.end(), block, block + done);
        if (result == MPG123_NEW_FORMAT) {
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            continue;
        }
        if (result == MPG123_OK) {
            continue;
        }
        // All input was fed up front, so a request for more means the end.
        if (result == MPG123_NEED_MORE || result == MPG123_DONE) {
            break;
        }
        pcm.clear();
        return kAcmUnspecified;
    }
    if (rate <= 0 || channels <= 0 || pcm.empty()) {
        pcm.clear();
        return kAcmUnspecified;
    }
    format = MakePcmFormat(static_cast<std::uint16_t>(channels), static_cast<std::uint32_t>(rate), 16);
    // Drops a partial last frame: with a blockAlign of 4, 4610 bytes become 4608.
    pcm.resize(pcm.size() - pcm.size() % format.blockAlign);
    return 0;
}

}  // namespace platform::audio
