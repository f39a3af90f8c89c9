/*
 * Follows the bomb from its opening particles to the shattering of its ice shards, and tests
 * single shards on their own. The bomb is a task that passes two marks in time, leaves fires and
 * shards behind as tasks of their own, and then ends. Sounds are compared as ordered lists,
 * starting from the length of the played list noted just before the step under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effect_log_support.h"
#include "effects/classes/sheena_bomb.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class sheena_bomb_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    static std::size_t SheenaParticlesColoured(std::uint32_t colour)
    {
        const auto particles = LiveParticles(5);
        return static_cast<std::size_t>(std::count_if(particles.begin(), particles.end(), [&](const CBillboard* p) {
            return p->StartDesc.colour == colour;
        }));
    }
};

const D3DXVECTOR3 kSheenaCentre(0.0f, -3.0f, 30.0f);

TEST_F(sheena_bomb_test, a_frame_over_both_marks_spawns_ring_fires_ices_then_sounds)
{
    new efEffect::CSheenaBomb(kSheenaCentre, 4.0f, 2.0);
    UpdateEffects(0.0);
    EXPECT_EQ(SheenaParticlesColoured(0x8C141450u), 3u);
    const std::size_t before = played.size();
    // One long frame passes both marks, so the work of each has to be done in this update and in
    // the right order.
    UpdateEffects(0.7);  // over 0.4 and 0.6
    EXPECT_EQ(SheenaParticlesColoured(0x64141450u), 1u);
    EXPECT_TRUE(TasksOf<efEffect::CSheenaBomb>().empty());
    // The fires take their slots before the ices.
    std::int32_t lastFire = -1, firstIce = 1 << 30;
    // New tasks get rising slots here, so comparing slots shows which were made first. The
    // starting values -1 and 1 << 30 would satisfy the comparison even without tasks, which is why
    // the two counts are checked as well.
    for (const auto* fire : TasksOf<efEffect::CSheenaBombFire>()) lastFire = std::max(lastFire, fire->TaskSlot);
    for (const auto* ice : TasksOf<efEffect::CCrushIce>()) firstIce = std::min(firstIce, ice->TaskSlot);
    EXPECT_EQ(TasksOf<efEffect::CSheenaBombFire>().size(), 32u);
    EXPECT_EQ(TasksOf<efEffect::CCrushIce>().size(), 7u);
    EXPECT_LT(lastFire, firstIce);
    EXPECT_EQ(PlayedNames(before), (std::vector<std::u16string>{u"ef063", u"ef064", u"ef077"}));
}

TEST_F(sheena_bomb_test, every_shard_ends_at_the_common_shatter_moment_and_only_the_centre_one_sounds)
{
    new efEffect::CSheenaBomb(kSheenaCentre, 1.0f, 1.0);
    UpdateEffects(0.0);
    // With a third argument of 1.0 the shards exist by 0.31 s; with 2.0, in the test above, their
    // mark is at 0.6 s.
    RunFrames(0.31, 0.01);
    ASSERT_EQ(TasksOf<efEffect::CCrushIce>().size(), 7u);
    RunFrames(0.97, 0.01);  // 1.28: every shard before its shatter at 1.3
    EXPECT_EQ(TasksOf<efEffect::CCrushIce>().size(), 7u);
    for (const auto* ice : TasksOf<efEffect::CCrushIce>()) EXPECT_EQ(ice->Stage(), 1);
    const std::size_t before = played.size();
    // From 1.28 s to 1.32 s the frames cross the shatter at 1.3 s. Seven shards end, but the list
    // holds a single set of sounds, so six of them are silent.
    RunFrames(0.04, 0.01);
    EXPECT_TRUE(TasksOf<efEffect::CCrushIce>().empty());
    EXPECT_EQ(PlayedNames(before), (std::vector<std::u16string>{u"ef095", u"ef376", u"ef806"}));
}

TEST_F(sheena_bomb_test, shard_sounds_follow_its_scale)
{
    struct shard_sound_case_t {
        float scale;
        std::vector<std::u16string> sounds;
    };
    // Sounds are added as the scale grows: ef806 is there at 0.6 but not at 0.5, and ef803 at 0.8
    // but not at 0.6.
    const std::vector<shard_sound_case_t> cases = {
        {0.5f, {u"ef095", u"ef376"}},
        {0.6f, {u"ef095", u"ef376", u"ef806"}},
        {0.8f, {u"ef095", u"ef376", u"ef806", u"ef803"}},
    };
    for (const shard_sound_case_t& c : cases) {
        SCOPED_TRACE(c.scale);
        ::ClearTasks();
        new efEffect::CCrushIce(kSheenaCentre, D3DXVECTOR3(0.0f, 1.0f, 0.0f), c.scale, true, 0.5);
        UpdateEffects(0.0);
        // Stops just short of the shard's 0.5 s, so that the list taken from here holds only the
        // sounds of its end.
        RunFrames(0.45, 0.01);
        const std::size_t before = played.size();
        RunFrames(0.1, 0.01);
        EXPECT_EQ(PlayedNames(before), c.sounds);
        EXPECT_TRUE(TasksOf<efEffect::CCrushIce>().empty());
    }
}

TEST_F(sheena_bomb_test, a_shard_builds_on_its_first_tick_with_its_streaks_and_glows)
{
    auto* ice = new efEffect::CCrushIce(kSheenaCentre, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 1.0f, false, 1.0);
    // An update of no time is not a tick, so the shard stays at stage 0 and has built nothing yet.
    UpdateEffects(0.0);
    EXPECT_EQ(ice->Stage(), 0);
    UpdateEffects(0.02);
    EXPECT_EQ(ice->Stage(), 1);
    EXPECT_EQ(SheenaParticlesColoured(0x406464C8u), 2u);
    EXPECT_EQ(LiveCount(2), 4u);
}

}  // namespace
}  // namespace rothmel::test
