/*
 * Checks the table of volume channels, in which each channel scales music, effects or both. Tests
 * register channels, set their values and read the combined factors back. Reading the changed mark
 * with take_volume_channels_changed also clears it, so the tests take it once before the step they
 * want to judge.
 */
#include "sound/volume_channels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace rothmel::sound;

// Leaves the table as it found it, whatever the test did.
struct volume_channels_fixture : ::testing::Test {
    void SetUp() override { take_volume_channels_changed(); }
    void TearDown() override
    {
        // Runs after a failed assertion too, so no channel stays behind to scale the next test's
        // factors.
        for (const std::int32_t id : ids)
            unregister_volume_channel(id);
        take_volume_channels_changed();
    }
    std::int32_t add(bool music, bool effect)
    {
        ids.push_back(register_volume_channel(music, effect));
        return ids.back();
    }
    std::vector<std::int32_t> ids;
};

TEST_F(volume_channels_fixture, MusicAndEffectChannelsScaleTheirOwnKindOnly)
{
    const std::int32_t music = add(true, false);
    const std::int32_t effect = add(false, true);
    set_volume_channel(music, 0.5);
    set_volume_channel(effect, 0.0);
    EXPECT_DOUBLE_EQ(music_channel_factor(), 0.5);
    EXPECT_DOUBLE_EQ(effect_channel_factor(), 0.0);
    const std::int32_t both = add(true, true);
    set_volume_channel(both, 0.5);
    // Channels of one kind multiply: 0.5 * 0.5 = 0.25.
    EXPECT_DOUBLE_EQ(music_channel_factor(), 0.25);
}

TEST_F(volume_channels_fixture, ValuesAreClampedAndOnlyChangesMarkTheTable)
{
    const std::int32_t id = add(true, false);
    // The order matters: NaN is ignored, so the last case still reads the 0.25 stored by the one
    // before.
    const std::pair<double, double> cases[] = {{1.5, 1.0}, {-2.0, 0.0}, {0.25, 0.25}, {NAN, 0.25}};
    for (const auto& [value, stored] : cases) {
        set_volume_channel(id, value);
        EXPECT_DOUBLE_EQ(music_channel_factor(), stored) << value;
    }
    take_volume_channels_changed();
    set_volume_channel(id, 0.25);
    EXPECT_FALSE(take_volume_channels_changed());
    set_volume_channel(id, 0.5);
    EXPECT_TRUE(take_volume_channels_changed());
    EXPECT_FALSE(take_volume_channels_changed());
}

TEST_F(volume_channels_fixture, RemovingAChannelRestoresTheFactorAndUnknownIdsAreIgnored)
{
    // Registered without add, because the test removes this channel itself.
    const std::int32_t id = register_volume_channel(true, true);
    set_volume_channel(id, 0.0);
    take_volume_channels_changed();
    unregister_volume_channel(id);
    EXPECT_TRUE(take_volume_channels_changed());
    unregister_volume_channel(id);
    set_volume_channel(id, 0.0);
    EXPECT_FALSE(take_volume_channels_changed());
    EXPECT_DOUBLE_EQ(music_channel_factor(), 1.0);
    EXPECT_DOUBLE_EQ(effect_channel_factor(), 1.0);
    send_music_volume();  // no piece plays: nothing to do, no crash
}

}  // namespace
