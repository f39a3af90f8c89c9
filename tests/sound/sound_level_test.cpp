// The output level of a sound: the peak of its decoded samples at the play cursor.
#include "audio_test_support.h"

namespace {

using namespace audio_test;

class SoundLevel : public SoundTest {
protected:
    DSSound* Load(const char16_t* name, const std::vector<std::int16_t>& samples)
    {
        WriteFile(root_ / "sound" / (rothmel::platform::ToHostPath(name) + ".wav"), MakeWave(samples, 1, 22050));
        DSSound* sound = nullptr;
        EXPECT_EQ(directSound->CreateWaveBuffer(CreateFileName(8, name), 0, 0, 1.0, sound), S_OK);
        return sound;
    }
};

TEST_F(SoundLevel, APlayingBufferReportsItsPeakAndAStoppedOneNothing)
{
    DSSound* loud = Load(u"loud", std::vector<std::int16_t>(22050, -20000));
    DSSound* quiet = Load(u"quiet", std::vector<std::int16_t>(22050, 0));
    ASSERT_NE(loud, nullptr);
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(loud->GetLevel(), 0);
    ASSERT_EQ(loud->Play(platform::audio::DSBPLAY_LOOPING), S_OK);
    ASSERT_EQ(quiet->Play(platform::audio::DSBPLAY_LOOPING), S_OK);
    EXPECT_EQ(loud->GetLevel(), 20000);
    EXPECT_EQ(quiet->GetLevel(), 0);
    loud->Stop();
    EXPECT_EQ(loud->GetLevel(), 0);
    loud->Release();
    quiet->Release();
}

struct PeakCase {
    std::uint16_t bits;
    std::vector<std::uint8_t> data;
    std::uint32_t offset;
    std::uint32_t bytes;
    std::int32_t peak;
};

TEST(PcmPeak, PeaksOfTheWindowWrapAtTheEnd)
{
    const PeakCase cases[] = {
        {16, {0x00, 0x80, 0x10, 0x00}, 0, 4, 32767},        // -32768 counts as full scale
        {16, {0x00, 0x80, 0x10, 0x00}, 2, 2, 16},            // the window starts at the cursor
        {16, {0x00, 0x80, 0x10, 0x00, 0x00, 0x00}, 4, 4, 32767},  // and wraps to the start
        {16, {0x00, 0x80, 0x10, 0x00}, 3, 2, 16},            // a cursor inside a sample: its start
        {8, {128, 0, 255, 128}, 2, 2, 127 * 256},
        {8, {128, 0}, 0, 2, 32767},
        {16, {0x10, 0x00}, 0, 100, 16},                      // a window longer than the buffer
        {24, {1, 2, 3}, 0, 3, 0},                            // not a format with such samples
        {16, {0x10}, 0, 1, 0},                               // shorter than one sample
    };
    for (const PeakCase& c : cases) {
        const wave_format_t format = platform::audio::MakePcmFormat(1, 22050, c.bits);
        EXPECT_EQ(PcmPeak(format, c.data.data(), static_cast<std::uint32_t>(c.data.size()), c.offset, c.bytes), c.peak)
            << c.bits << " bits, offset " << c.offset;
    }
}

}  // namespace
