/*
 * Plays generated tones and checks both the returned codes and the samples that OpenAL Soft writes
 * to a wave file in place of a sound card. OpenDevice selects that output before it opens the
 * device, MakeTone fills a buffer through Lock and Unlock, and the tests poll playback with Status
 * and WaitStopped. Tests that examine the samples first release the buffer and the device, since
 * the recording is complete once the device has closed. The gain and version tests need no device.
 */
#include "audio_wave_capture.h"

#include "platform/audio/audio_device.h"
#include "platform/audio/sound_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using namespace platform::audio;

std::shared_ptr<audio_device_t> OpenDevice()
{
    // Must come before the open, because OpenAL Soft takes its driver from this environment;
    // repeated calls change nothing.
    audio_test::UseWaveCapture();
    // Starts as a failure, so an Open that leaves the result unset cannot pass the check below.
    HRESULT result = E_FAIL;
    auto device = audio_device_t::Open(result);
    EXPECT_EQ(result, DS_OK);
    return device;
}

// A mono 16-bit 1 kHz tone at half scale.
std::shared_ptr<sound_buffer_t> MakeTone(const std::shared_ptr<audio_device_t>& device, double seconds,
                                         std::uint32_t flags = DSBCAPS_CTRLVOLUME)
{
    const wave_format_t format = MakePcmFormat(1, 44100, 16);
    // A quarter of a second gives 11025 frames; at two bytes a frame the buffer has 22050 bytes.
    const auto frames = static_cast<std::uint32_t>(seconds * 44100);
    std::shared_ptr<sound_buffer_t> buffer;
    EXPECT_EQ(sound_buffer_t::Create(device, flags, format, frames * 2, buffer), DS_OK);
    void* first = nullptr;
    std::uint32_t firstBytes = 0;
    // A lock of the whole buffer from offset 0 cannot wrap, so no second region is asked for.
    EXPECT_EQ(buffer->Lock(0, frames * 2, &first, &firstBytes, nullptr, nullptr), DS_OK);
    auto* samples = static_cast<std::int16_t*>(first);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // One period takes 44.1 samples; near i = 11 the sine is almost 1 and the sample about
        // 16383, well above the 12000 the tests look for.
        samples[i] = static_cast<std::int16_t>(16384 * std::sin(2 * M_PI * 1000 * i / 44100.0));
    }
    buffer->Unlock(first, firstBytes, nullptr, 0);
    return buffer;
}

std::uint32_t Status(sound_buffer_t& buffer)
{
    std::uint32_t status = 0;
    EXPECT_EQ(buffer.GetStatus(status), DS_OK);
    return status;
}

// Polls every 5 ms until neither the playing nor the looping flag is set. A sound that never ends
// gives false at the limit instead of hanging the test.
bool WaitStopped(sound_buffer_t& buffer, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (Status(buffer) == 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(AudioGain, AttenuationFollowsTheDecibelLaw)
{
    // Volumes are hundredths of a decibel, so the gain is 10^(volume / 2000): -600 gives 10^-0.3 =
    // 0.50119. Volumes above 0 do not amplify, and those below -10000 stay silent.
    const std::pair<std::int32_t, float> cases[] = {{0, 1.0f}, {-2000, 0.1f}, {-600, 0.50119f}, {-10000, 0.0f},
                                                     {-20000, 0.0f}, {500, 1.0f}};
    for (const auto& [volume, gain] : cases) {
        EXPECT_NEAR(AttenuationToGain(volume), gain, 1e-4f) << volume;
    }
}

TEST(AudioDevice, LibraryVersionsFromVersionTexts)
{
    struct case_t {
        const char* text;
        bool known;
        std::uint16_t parts[4];
    };
    // The version follows the word ALSOFT and needs at least two numbers, each within 16 bits;
    // parts not given become 0.
    const case_t cases[] = {
        {"1.1 ALSOFT 1.22.2", true, {1, 22, 2, 0}},
        {"1.1 ALSOFT 1.23.1.7 extra", true, {1, 23, 1, 7}},
        {"1.1 ALSOFT 1.21", true, {1, 21, 0, 0}},
        {"1.1 ALSOFT 1", false, {}},
        {"1.1 ALSOFT x.2", false, {}},
        {"1.1 ALSOFT 99999.1", false, {}},
        {"1.1", false, {}},
        {"", false, {}},
    };
    for (const case_t& c : cases) {
        // The nines show that the parser itself writes the zeros for absent parts.
        std::uint16_t parts[4] = {9, 9, 9, 9};
        EXPECT_EQ(ParseLibraryVersion(c.text, parts), c.known) << c.text;
        if (c.known) {
            EXPECT_TRUE(std::equal(std::begin(parts), std::end(parts), std::begin(c.parts))) << c.text;
        }
    }
}

TEST(AudioBuffer, CreationChecksFormatAndSize)
{
    auto device = OpenDevice();
    ASSERT_NE(device, nullptr);
    std::shared_ptr<sound_buffer_t> buffer;
    wave_format_t bad = MakePcmFormat(3, 44100, 16);
    EXPECT_EQ(sound_buffer_t::Create(device, 0, bad, 600, buffer), DSERR_BADFORMAT);
    // A 16-bit stereo frame takes 4 bytes, so 6 bytes would end in the middle of a frame.
    EXPECT_EQ(sound_buffer_t::Create(device, 0, MakePcmFormat(2, 44100, 16), 6, buffer), DSERR_INVALIDPARAM);
    EXPECT_EQ(sound_buffer_t::Create(nullptr, 0, MakePcmFormat(1, 8000, 8), 8, buffer), DSERR_INVALIDCALL);
    ASSERT_EQ(sound_buffer_t::Create(device, 0, MakePcmFormat(1, 8000, 8), 100, buffer), DS_OK);
    EXPECT_EQ(buffer->SetPan(-5000), DSERR_CONTROLUNAVAIL);
    // The buffer has no volume control either, yet the range error is expected: the value is
    // checked before the capability.
    EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
}

TEST(AudioBuffer, LockWrapsAtTheEnd)
{
    auto device = OpenDevice();
    std::shared_ptr<sound_buffer_t> buffer;
    ASSERT_EQ(sound_buffer_t::Create(device, 0, MakePcmFormat(2, 44100, 16), 1000, buffer), DS_OK);
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    // 800 + 400 passes the end at 1000, so the lock splits into 200 bytes from offset 800 and 200
    // from offset 0.
    ASSERT_EQ(buffer->Lock(800, 400, &first, &firstBytes, &second, &secondBytes), DS_OK);
    EXPECT_EQ(firstBytes, 200u);
    EXPECT_EQ(secondBytes, 200u);
    EXPECT_EQ(static_cast<std::uint8_t*>(first) - static_cast<std::uint8_t*>(second), 800);
    // An offset equal to the size is refused, not wrapped to 0.
    EXPECT_EQ(buffer->Lock(1000, 4, &first, &firstBytes, &second, &secondBytes), DSERR_INVALIDPARAM);
}

TEST(AudioBuffer, PlayOnceIsHeardAndStopsByItself)
{
    auto device = OpenDevice();
    auto tone = MakeTone(device, 0.25);
    ASSERT_EQ(tone->Play(0), DS_OK);
    EXPECT_EQ(Status(*tone), DSBSTATUS_PLAYING);
    EXPECT_TRUE(WaitStopped(*tone, std::chrono::seconds(3)));
    // Starts at 1 so that the 0 expected after the end must have been written by the call.
    std::uint32_t position = 1;
    tone->GetCurrentPosition(&position, nullptr);
    EXPECT_EQ(position, 0u);
    tone.reset();
    device.reset();  // closing the device finishes the file

    const auto samples = audio_test::CapturedSamples();
    EXPECT_GT(audio_test::Peak(samples, 0), 12000);
    EXPECT_GT(audio_test::Peak(samples, 1), 12000);
}

TEST(AudioBuffer, StopKeepsThePositionAndLoopingRunsOn)
{
    auto device = OpenDevice();
    auto tone = MakeTone(device, 0.2);
    ASSERT_EQ(tone->Play(DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Status(*tone), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // past the end once
    EXPECT_EQ(Status(*tone), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    ASSERT_EQ(tone->Stop(), DS_OK);
    EXPECT_EQ(Status(*tone), 0u);
    std::uint32_t stopped = 0;
    tone->GetCurrentPosition(&stopped, nullptr);
    EXPECT_LT(stopped, tone->Size());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::uint32_t later = 0;
    tone->GetCurrentPosition(&later, nullptr);
    EXPECT_EQ(later, stopped);
    // Play without the looping flag continues from the kept position and lets the sound end, which
    // the wait below relies on.
    ASSERT_EQ(tone->Play(0), DS_OK);
    std::uint32_t resumed = 0;
    tone->GetCurrentPosition(&resumed, nullptr);
    EXPECT_GE(resumed, stopped);
    EXPECT_TRUE(WaitStopped(*tone, std::chrono::seconds(2)));
}

TEST(AudioBuffer, PanSilencesTheOtherSide)
{
    auto device = OpenDevice();
    auto tone = MakeTone(device, 0.2, DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN);
    ASSERT_EQ(tone->SetPan(DSBPAN_LEFT), DS_OK);
    ASSERT_EQ(tone->Play(0), DS_OK);
    EXPECT_TRUE(WaitStopped(*tone, std::chrono::seconds(3)));
    tone.reset();
    device.reset();
    const auto samples = audio_test::CapturedSamples();
    EXPECT_GT(audio_test::Peak(samples, 0), 12000);
    // The limit allows a small residue on the muted side instead of demanding exact zeros.
    EXPECT_LT(audio_test::Peak(samples, 1), 64);
}

}  // namespace
