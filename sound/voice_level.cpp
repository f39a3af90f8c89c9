/*
 * Measures loudness as a root mean square over a short stretch of samples, keeping nothing between
 * calls. VoiceLevelAt bounds a voice's byte count and hands over to PcmLevelAt, which turns the
 * time into a frame range and sums the squares of what Sample returns.
 */
#include "sound/voice_level.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rothmel::sound {

namespace {

constexpr double kWindowSeconds = 1.0 / 30.0;
// Speech sits well below full scale; three times its mean square root opens the mouth fully.
constexpr double kGain = 3.0;

// A sample as a fraction of full scale: 8-bit PCM is unsigned, 16-bit signed little-endian.
double Sample(const std::uint8_t* at, std::uint16_t bits)
{
    if (bits == 8)
        return (static_cast<int>(*at) - 128) / 128.0;
    std::int16_t value = 0;
    // Copied bytewise because the byte pointer need not be aligned for a 16-bit read.
    std::memcpy(&value, at, sizeof value);
    return value / 32768.0;
}

}  // namespace

float VoiceLevelAt(const buffer_t& voice, double seconds)
{
    // A negative size counts as 0 and one beyond the vector is cut to it.
    const std::size_t available = std::min(voice.pcm.size(), static_cast<std::size_t>(std::max(voice.size, 0)));
    return PcmLevelAt(voice.format, voice.pcm.data(), available, seconds);
}

float PcmLevelAt(const wave_format_t& f, const std::uint8_t* pcm, std::size_t bytes, double seconds)
{
    // The negated comparison turns away a NaN time as well as a negative one.
    if (pcm == nullptr || f.formatTag != ::platform::audio::WAVE_FORMAT_PCM || (f.bitsPerSample != 8 && f.bitsPerSample != 16) ||
        f.channels == 0 || f.samplesPerSec == 0 || !(seconds >= 0.0))
        return 0.0f;
    const std::size_t bytesPerSample = f.bitsPerSample / 8u;
    const std::size_t frameBytes = bytesPerSample * f.channels;
    const std::size_t frames = bytes / frameBytes;
    const double first = std::floor(seconds * f.samplesPerSec);
    if (first >= static_cast<double>(frames))
        return 0.0f;
    const std::size_t from = static_cast<std::size_t>(first);
    // At 8000 Hz the window is 266 frames. The minimum of one frame keeps the divisor below from
    // being zero at very low rates.
    const std::size_t to = std::min(frames, from + std::max<std::size_t>(1, static_cast<std::size_t>(kWindowSeconds * f.samplesPerSec)));
    double sum = 0.0;
    for (std::size_t i = from * f.channels; i < to * f.channels; ++i) {
        const double s = Sample(&pcm[i * bytesPerSample], f.bitsPerSample);
        sum += s * s;
    }
    const double rms = std::sqrt(sum / static_cast<double>((to - from) * f.channels));
    return static_cast<float>(std::min(1.0, rms * kGain));
}

}  // namespace rothmel::sound
