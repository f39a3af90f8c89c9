#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "effect_log_support.h"
#include "effects/framework/effect_mesh.h"
#include "effects/spawners/ice_bursts.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class ice_bursts_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    static std::size_t IceBurstGlows()
    {
        const auto particles = LiveParticles(5);
        return static_cast<std::size_t>(std::count_if(particles.begin(), particles.end(), [](const CBillboard* p) {
            return p->StartDesc.colour == 0x406464C8u;
        }));
    }
};

const D3DXVECTOR3 kIceBurstFoot(0.0f, -3.0f, 40.0f);

TEST_F(ice_bursts_test, without_wind_a_burst_raises_nine_glowing_shards_and_no_streaks)
{
    EXPECT_EQ(SpawnIceBurst(kIceBurstFoot, 1.0f, 4.0f, 0.0, 1.0f, 0.0f, 0.0f), 0.8);
    EXPECT_EQ(LiveCount(2), 0u);
    EXPECT_EQ(IceBurstGlows(), 9u);
    const auto shards = TasksOf<CEffectModel>();
    ASSERT_EQ(shards.size(), 9u);
    // Shard i lives 0.8 - 0.01 i seconds: the ninth ends 0.08 s before the first.
    for (std::size_t i = 0; i < shards.size(); ++i) EXPECT_DOUBLE_EQ(shards[i]->Duration, 0.8 - 0.01 * static_cast<double>(i));
}

TEST_F(ice_bursts_test, wind_adds_four_streaks_a_shard_and_everything_waits_the_delay)
{
    SpawnIceBurst(kIceBurstFoot, 1.0f, 4.0f, 0.5, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(LiveCount(2), 36u);
    for (const auto* shard : TasksOf<CEffectModel>()) EXPECT_DOUBLE_EQ(shard->Elapsed, -0.5);
    for (const CBillboard* glow : LiveParticles(5)) EXPECT_LE(glow->Elapsed, 0.0);
}

TEST_F(ice_bursts_test, a_column_stacks_five_bursts_with_its_own_streaks_and_plays_the_deep_cracks)
{
    SpawnIceColumn(kIceBurstFoot, 2.0f, 0.0);
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 45u);
    EXPECT_EQ(LiveCount(2), 20u);
    RunFrames(0.85);  // the deep cracks come with the first burst's, 0.8 s on
    const bool deep = std::any_of(played.begin(), played.end(), [](const played_sound_t& s) {
        return s.path.find(u"ef806") != std::u16string::npos;
    });
    EXPECT_TRUE(deep);
}

}  // namespace
}  // namespace rothmel::test
