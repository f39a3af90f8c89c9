// The mouth level of a voice at a moment of its playback.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "sound/voice_level.h"

namespace {

namespace sound = rothmel::sound;

// At this rate the 400 Hz sine below has a period of 20 samples, so its half second of 4000
// samples holds 200 whole periods.
constexpr std::uint32_t kRate = 8000;

// One second of 16-bit PCM: the first half a sine of the amplitude (fraction of full scale) on
// every channel but the silent ones, the second half silent.
sound::buffer_t Voice16(double amplitude, std::uint16_t channels = 1, bool rightSilent = false)
{
    sound::buffer_t voice;
    voice.format = {platform::audio::WAVE_FORMAT_PCM, channels, kRate, kRate * 2u * channels,
                    static_cast<std::uint16_t>(2 * channels), 16};
    for (std::uint32_t i = 0; i < kRate; ++i) {
        const double s = i < kRate / 2 ? amplitude * std::sin(2.0 * M_PI * 400.0 * i / kRate) : 0.0;
        for (std::uint16_t c = 0; c < channels; ++c) {
            // Channel 1 is the right one of a stereo pair. Scaling by 32767 keeps an amplitude of
            // up to 1 within 16 bits.
            const auto value = static_cast<std::int16_t>(c == 1 && rightSilent ? 0 : std::lround(s * 32767.0));
            std::uint8_t bytes[2];
            std::memcpy(bytes, &value, 2);
            voice.pcm.insert(voice.pcm.end(), bytes, bytes + 2);
        }
    }
    // The size is stored apart from the bytes, which lets Shortened make the two disagree.
    voice.size = static_cast<std::int32_t>(voice.pcm.size());
    return voice;
}

// One second of 8-bit mono with a constant sample. Such samples are unsigned around 128, so 128 is
// silence and 0 the full negative swing.
sound::buffer_t Voice8(std::uint8_t value)
{
    sound::buffer_t voice;
    voice.format = {platform::audio::WAVE_FORMAT_PCM, 1, kRate, kRate, 1, 8};
    voice.pcm.assign(kRate, value);
    voice.size = static_cast<std::int32_t>(voice.pcm.size());
    return voice;
}

struct LevelCase {
    const char* name;
    sound::buffer_t voice;
    double seconds;
    float level;
};

// GoogleTest finds this by its name and prints the case's name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const LevelCase& c, std::ostream* out)
{
    *out << c.name;
}

class VoiceLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(VoiceLevel, FollowsTheLoudnessAtThatMoment)
{
    EXPECT_NEAR(sound::VoiceLevelAt(GetParam().voice, GetParam().seconds), GetParam().level, 0.01f);
}

// Changes the three header fields and leaves the samples loud, so a level of 0 must come from the
// format being turned down.
sound::buffer_t WithFormat(sound::buffer_t voice, std::uint16_t bits, std::uint16_t channels, std::uint16_t tag)
{
    voice.format.bitsPerSample = bits;
    voice.format.channels = channels;
    voice.format.formatTag = tag;
    return voice;
}

sound::buffer_t Shortened(sound::buffer_t voice)
{
    // The size still says 16000 bytes. The case's 0.5 s is byte 8000, which lies within that size
    // but past the 100 bytes there are.
    voice.pcm.resize(100);
    return voice;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Levels are three times the root mean square, capped at 1: amplitude 0.9 would give about 1.9 and
// comes out as 1. In the stereo case the mean square 0.02 of the left channel is halved by the
// silent right one, so the root is 0.1 and the level 0.3.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceLevel,
    ::testing::Values(
        // A sine's mean square root is its amplitude over the square root of 2, times three.
        LevelCase{"QuietSpeech", Voice16(0.1), 0.1, static_cast<float>(0.3 / std::sqrt(2.0))},
        LevelCase{"LoudSpeechOpensFully", Voice16(0.9), 0.1, 1.0f},
        LevelCase{"PauseClosesTheMouth", Voice16(0.9), 0.7, 0.0f},
        LevelCase{"StereoAveragesBothChannels", Voice16(0.2, 2, true), 0.1, 0.3f},
        LevelCase{"EightBitSilenceIsTheMiddleValue", Voice8(128), 0.1, 0.0f},
        LevelCase{"EightBitFullScale", Voice8(0), 0.1, 1.0f},
        LevelCase{"BeforeTheStart", Voice16(0.9), -0.1, 0.0f},
        LevelCase{"AfterTheEnd", Voice16(0.9), 1.5, 0.0f},
        LevelCase{"NotANumber", Voice16(0.9), kNaN, 0.0f},
        LevelCase{"DataShorterThanItsSize", Shortened(Voice16(0.9)), 0.5, 0.0f},
        LevelCase{"TwentyFourBitIsNotRead", WithFormat(Voice16(0.9), 24, 1, 1), 0.1, 0.0f},
        LevelCase{"NoChannels", WithFormat(Voice16(0.9), 16, 0, 1), 0.1, 0.0f},
        LevelCase{"NotPcm", WithFormat(Voice16(0.9), 16, 1, 3), 0.1, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
