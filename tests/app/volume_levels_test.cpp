// The four sound levels from volumes, mutes and a caller's percent.
#include "app/volume_levels.h"

#include <gtest/gtest.h>

#include "app/settings_values.h"
#include "sound/sound_levels.h"
#include "sound/volume_law.h"

namespace {

// The tests write to the global mainSettings, so it goes back to defaults before and after each
// one, and the expected numbers may rely on default channel volumes.
class VolumeLevels : public ::testing::Test {
protected:
    void SetUp() override { mainSettings = MainSettings(); }
    void TearDown() override { mainSettings = MainSettings(); }
};

TEST_F(VolumeLevels, MasterTimesChannelTimesPercent)
{
    mainSettings.MasterVolume = 50;
    // 0.50 × 0.35 × 1.00 = 0.175, which is 1750 on a scale of 10000. The music level is linear,
    // while the other channels go through VolumeToAttenuation.
    EXPECT_EQ(ComputeMusicLevel(100), 1750) << "master 50 and music 35";
    EXPECT_EQ(ComputeMusicLevel(50), 875);
    mainSettings.SoundVolume = 100;
    EXPECT_EQ(ComputeSoundAttenuation(100), VolumeToAttenuation(0.5));
    EXPECT_EQ(ComputeSoundAttenuation(50), VolumeToAttenuation(0.25)) << "a passage played softer";
    // The percent may exceed 100: with the master at 50, doubling brings the voice back to 1.0.
    EXPECT_EQ(ComputeVoiceAttenuation(200), VolumeToAttenuation(1.0)) << "never above full volume";
}

TEST_F(VolumeLevels, MasterMuteSilencesAllFourAndChannelMutesOnlyTheirOwn)
{
    mainSettings.MasterMute = 1;
    EXPECT_EQ(ComputeMusicLevel(100), 0);
    EXPECT_EQ(ComputeSoundAttenuation(100), 0);
    EXPECT_EQ(ComputeVoiceAttenuation(100), 0);
    EXPECT_EQ(ComputeBackVoiceAttenuation(100), 0);
    mainSettings.MasterMute = 0;
    mainSettings.BackMute = 1;
    EXPECT_EQ(ComputeBackVoiceAttenuation(100), 0);
    EXPECT_EQ(ComputeVoiceAttenuation(100), 10000);
}

TEST_F(VolumeLevels, AnEffectSoundOverrideReturnsTheLevelItReplaced)
{
    mainSettings.MasterVolume = 100;
    mainSettings.SoundVolume = 80;
    // The fixture resets only mainSettings, so this global has to be put back by hand.
    const std::int32_t saved = soundEffectLevel;
    soundEffectLevel = 1234;
    struct case_t {
        float strength;
        std::int32_t level;
    };
    // Between 0 and 1 the level comes from the settings, not from 1234: 1.0 × 0.8 × 0.5 = 0.4.
    // From 1 upwards the current level stays untouched.
    for (const case_t& c : {case_t{0.0f, 0}, case_t{-1.0f, 0}, case_t{0.5f, VolumeToAttenuation(0.4)},
                            case_t{1.0f, 1234}, case_t{2.0f, 1234}}) {
        EXPECT_EQ(override_effect_se_volume(c.strength), 1234);
        EXPECT_EQ(soundEffectLevel, c.level) << "strength " << c.strength;
        soundEffectLevel = 1234;
    }
    mainSettings.SoundMute = 1;
    override_effect_se_volume(0.5f);
    EXPECT_EQ(soundEffectLevel, 0) << "a muted channel stays silent at half strength";
    soundEffectLevel = saved;
}

}  // namespace
