/*
 * Checks whether a format is playable PCM, derives the dependent fields of one, turns an
 * attenuation into a linear gain and names result codes, all in functions that keep no state.
 */
#include "platform/audio/wave_format.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::audio {
namespace {

constexpr std::pair<HRESULT, const char*> kResultNames[] = {
    {DSERR_ALLOCATED, "DSERR_ALLOCATED"},     {DSERR_CONTROLUNAVAIL, "DSERR_CONTROLUNAVAIL"},
    {DSERR_INVALIDCALL, "DSERR_INVALIDCALL"}, {DSERR_BADFORMAT, "DSERR_BADFORMAT"},
    {DSERR_NODRIVER, "DSERR_NODRIVER"},       {DSERR_BUFFERLOST, "DSERR_BUFFERLOST"},
};

}  // namespace

const char* DirectSoundResultName(HRESULT code)
{
    for (const auto& [value, name] : kResultNames) {
        if (value == code) {
            return name;
        }
    }
    return nullptr;
}

bool IsPlayablePcm(const wave_format_t& format)
{
    // For 16-bit stereo the block alignment must be 2 * 16 / 8 = 4. avgBytesPerSec takes no part
    // in the test.
    return format.formatTag == WAVE_FORMAT_PCM && (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) && format.samplesPerSec != 0 &&
           format.blockAlign == format.channels * format.bitsPerSample / 8;
}

wave_format_t MakePcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    // The tag keeps its default, WAVE_FORMAT_PCM. The arguments are not checked here;
    // IsPlayablePcm does that.
    wave_format_t format;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.bitsPerSample = bits;
    format.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    format.avgBytesPerSec = rate * format.blockAlign;
    return format;
}

float AttenuationToGain(std::int32_t volume)
{
    const std::int32_t clamped = std::clamp(volume, DSBVOLUME_MIN, DSBVOLUME_MAX);
    // The bottom of the range is true silence; the formula alone would leave a gain of 0.00001.
    if (clamped <= DSBVOLUME_MIN) {
        return 0.0f;
    }
    // A volume of -2000 gives 10^-1 = 0.1, and 0 gives 1.
    return static_cast<float>(std::pow(10.0, clamped / 2000.0));
}

}  // namespace platform::audio
