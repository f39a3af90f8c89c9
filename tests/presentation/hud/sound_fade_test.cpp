/*
 * Checks against a real sound device that a released looping sound is faded by a timer and then
 * let go. Waiting is done by pumping messages until a condition holds or a time limit passes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "app/main_window.h"
#include "presentation/hud/sound_fade.h"
#include "sound/audio_test_support.h"

namespace rothmel::Interface {
namespace {

class HudSoundFadeDevice : public audio_test::SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // The global window is set for the length of a test and cleared before the base fixture
        // tears down, so it does not point to a window that has gone.
        mainWindow = window_;
    }
    void TearDown() override
    {
        mainWindow = nullptr;
        SoundTest::TearDown();
    }
};

TEST_F(HudSoundFadeDevice, AReleasedLoopingSoundFadesOutOnTheTimerAndIsLetGo)
{
    audio_test::WriteFile(root_ / "sound/loop.wav", audio_test::MakeWave(audio_test::Sine(440, 1.0, 22050), 1, 22050));
    DSSound* sound = nullptr;
    ASSERT_EQ(directSound->CreateWaveBuffer(CreateFileName(8, u"loop"), 0, 0, 1.0, sound), S_OK);
    // A looping sound does not end by itself, so its disappearance can only come from the fade.
    ASSERT_EQ(sound->Play(::platform::audio::DSBPLAY_LOOPING), S_OK);
    fade_out_sounds({sound});
    // Contains has to come first: once the sound is released, reading its volume would touch a
    // dead object.
    EXPECT_TRUE(audio_test::PumpUntil([&] { return directSound->Contains(sound) && sound->volume < -1000; },
                                      std::chrono::seconds(2)))
        << "quieter step by step";
    // From here the pointer is only compared and no longer followed.
    EXPECT_TRUE(audio_test::PumpUntil([&] { return !directSound->Contains(sound); }, std::chrono::seconds(3)))
        << "stopped and released within about a second";
}

}  // namespace
}  // namespace rothmel::Interface
