// A playing sound found by its name, and a plane's alpha.
#include <gtest/gtest.h>

#include "graphics/device/plane.h"
#include "script/scene/scene_sound.h"
#include "sound/audio_test_support.h"

namespace {

using SceneSound = audio_test::SoundTest;

// Makes a silent mono sound of a tenth of a second: 22050 samples of 2 bytes are 44100 bytes a
// second, and the buffer holds 4410. The caller gets a plain pointer, and the sound can be found
// through directSound->sounds.
DSSound* MakeSound(const char16_t* name)
{
    wave_format_t format;
    format.channels = 1;
    format.samplesPerSec = 22050;
    format.bitsPerSample = 16;
    format.blockAlign = 2;
    format.avgBytesPerSec = 44100;
    const std::vector<std::uint8_t> silence(4410, 0);
    DSSound* sound = nullptr;
    EXPECT_EQ(directSound->CreateBuffer(0, format, silence.data(), static_cast<std::uint32_t>(silence.size()), sound),
              S_OK);
    sound->SetName(name);
    return sound;
}

TEST_F(SceneSound, FindsTheFirstSoundOfExactlyThatName)
{
    DSSound* first = MakeSound(u"bell");
    DSSound* second = MakeSound(u"bell");
    MakeSound(u"Bell2");
    DSSound* front = nullptr;
    // Takes the expected sound from the list itself, so the test does not depend on the end at
    // which new sounds are added.
    for (DSSound* sound : directSound->sounds) {
        if (sound == first || sound == second) {
            front = sound;
            break;
        }
    }
    EXPECT_EQ(FindSoundByName(u"bell"), front);
    // Names must match in case as well.
    EXPECT_EQ(FindSoundByName(u"BELL"), nullptr);
    EXPECT_EQ(FindSoundByName(u"nothing"), nullptr);
}

TEST(SceneSoundWithoutDevice, FindsNothing) { EXPECT_EQ(FindSoundByName(u"bell"), nullptr); }

// Its public destructor lets a test keep a plane as a local variable.
class PlaneForTest : public D3DPlane {
public:
    ~PlaneForTest() override = default;
};

TEST(ScenePlane, AlphaReplacesOnlyTheTopByteAndMarksThePlane)
{
    PlaneForTest plane;
    plane.colour = 0x80123456;
    // Only 0x80 turns into 0x20; the colour bytes 0x123456 stay.
    SetPlaneAlpha(&plane, 0x20);
    EXPECT_EQ(plane.colour, 0x20123456u);
    EXPECT_NE(plane.flags & kPlaneRefaded, 0u);
}

} // namespace
