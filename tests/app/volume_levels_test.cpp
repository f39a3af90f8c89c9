// The four sound levels from volumes, mutes and a caller's percent.
#include "app/volume_levels.h"

#include <gtest/gtest.h>

#include "app/settings_values.h"
#include "sound/volume_law.h"

namespace {

class VolumeLevels : public ::testing::Test {
protected:
    void SetUp() override { mainSettings = MainSettings(); }
    void TearDown() override { mainSettings = MainSettings(); }
};

TEST_F(VolumeLevels, MasterTimesChannelTimesPercent)
{
    mainSettings.MasterVolume = 50;
    EXPECT_EQ(ComputeMusicLevel(100), 1750) << "master 50 and music 35";
    EXPECT_EQ(ComputeMusicLevel(50), 875);
    mainSettings.SoundVolume = 100;
    EXPECT_EQ(ComputeSoundAttenuation(100), VolumeToAttenuation(0.5));
    EXPECT_EQ(ComputeSoundAttenuation(50), VolumeToAttenuation(0.25)) << "a passage played softer";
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

}  // namespace
