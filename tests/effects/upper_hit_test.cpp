/*
 * Checks bombs, chains of bombs and the play functions that build larger hits from them. A chain
 * makes bombs along its path as time passes, and each bomb then emits its own particles, so some
 * tests count bombs in the task table and others count particles. The play functions take their
 * settings from a request and are checked right after the call, with no update in between. Delays
 * show up as a negative Elapsed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/classes/lightning_volt.h"
#include "effects/classes/upper_hit.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/lightning.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using upper_hit_test = element_effect_test;

const D3DXVECTOR3 kUpperHitAt(2.0f, 0.0f, 30.0f);

// The play functions read the two general fields of the request as length and delay, so the helper
// gives them names at the call.
EffectRequest UpperHitRequest(float scale, float angle, float length, float delay)
{
    EffectRequest request;
    request.position = kUpperHitAt;
    request.scale = scale;
    request.angle = angle;
    request.param1 = length;
    request.param2 = delay;
    return request;
}

// The moments are fractions of the 0.4 s duration: glints at 0.6 (0.24 s) and 0.75 (0.30 s), the
// end at 0.9 (0.36 s). The counts add up, 2 + 20 + 20, because the earlier particles are still
// alive when the later ones appear.
TEST_F(upper_hit_test, a_twinkle_bomb_puffs_at_once_glints_twice_and_ends_at_nine_tenths)
{
    new efEffect::CTwinkleBom(kUpperHitAt, 0x80C84146u, 2.0f, 0.4, 3.0f);
    UpdateEffects(0.0);
    EXPECT_EQ(LiveCount(5), 2u);
    RunFrames(0.25, 0.01);  // passes 0.24
    EXPECT_EQ(LiveCount(5), 22u);
    RunFrames(0.06, 0.01);  // passes 0.30
    EXPECT_EQ(LiveCount(5), 42u);
    EXPECT_EQ(TasksOf<efEffect::CTwinkleBom>().size(), 1u);
    // This takes the time from 0.31 s to 0.37 s, just over the end.
    UpdateEffects(0.06);  // 0.37
    EXPECT_TRUE(TasksOf<efEffect::CTwinkleBom>().empty());
}

// With a duration of zero the first update is also the last: the two puffs are made and the task
// goes, without reaching the glints.
TEST_F(upper_hit_test, a_twinkle_bomb_without_time_puffs_and_ends_without_glints)
{
    new efEffect::CTwinkleBom(kUpperHitAt, 0x80C84146u, 2.0f, 0.0, 3.0f);
    UpdateEffects(0.0);
    EXPECT_TRUE(TasksOf<efEffect::CTwinkleBom>().empty());
    EXPECT_EQ(LiveCount(5), 2u);
}

TEST_F(upper_hit_test, the_chain_climbs_to_its_top_bomb_and_ends_at_about_three_tenths)
{
    new efEffect::CUpperHitEx(kUpperHitAt, 0, true, true, 0.0f, 4.0f);
    UpdateEffects(0.0);
    int frames = 0;
    // The limit of 60 frames keeps the test from hanging if the chain were never to end.
    while (!TasksOf<efEffect::CUpperHitEx>().empty() && frames < 60) {
        UpdateEffects(1.0 / 60.0);
        ++frames;
    }
    // 0.3 s is 18 frames of a sixtieth; one frame either way allows for rounding of the summed
    // times.
    EXPECT_GE(frames, 17);
    EXPECT_LE(frames, 19);
    const auto bombs = TasksOf<efEffect::CTwinkleBom>();
    // Five or six bombs, as the 0.05 s steps fall among the frames; the last one at the top.
    EXPECT_GE(bombs.size(), 5u);
    EXPECT_LE(bombs.size(), 6u);
    float top = 0.0f;
    for (const auto* bomb : bombs) top = std::max(top, bomb->Position.y);
    // The path is 1.5 times the size high, here 6 units.
    EXPECT_GE(top, kUpperHitAt.y + 1.5f * 4.0f);
    for (const auto* bomb : bombs) {
        EXPECT_FLOAT_EQ(bomb->Position.x, kUpperHitAt.x);  // no sideways factor: on the vertical
        EXPECT_GE(bomb->Position.y, kUpperHitAt.y);
    }
}

// The frame is longer than the chain needs, so the loop inside one update has to stop by itself:
// eleven bombs, from progress 0 to 1.0 in tenths, and none beyond.
TEST_F(upper_hit_test, one_long_frame_makes_every_due_bomb_and_the_first_past_the_top_ends_the_hit)
{
    new efEffect::CUpperHitEx(kUpperHitAt, 0, false, false, 1.0f, 4.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.6);  // progress 0, 0.1 .. 1.0
    EXPECT_TRUE(TasksOf<efEffect::CUpperHitEx>().empty());
    const auto bombs = TasksOf<efEffect::CTwinkleBom>();
    ASSERT_EQ(bombs.size(), 11u);
    const auto lowest = std::min_element(bombs.begin(), bombs.end(),
                                         [](const auto* a, const auto* b) { return a->Position.y < b->Position.y; });
    EXPECT_FLOAT_EQ((*lowest)->Position.y, kUpperHitAt.y - 1.5f * 4.0f);  // the sinking chain's last bomb
    // With a sideways factor of 1.0 the shift equals the height covered, 6 units, which puts the
    // last bomb at x = 8.
    EXPECT_FLOAT_EQ((*lowest)->Position.x, kUpperHitAt.x + 4.0f * 1.5f);
}

TEST_F(upper_hit_test, the_vertical_hit_rises_straight_up_and_streaks_only_for_a_quarter_second)
{
    new efEffect::CUpperHitEx2(kUpperHitAt, 0, true, 2.0f);
    UpdateEffects(0.0);
    const std::size_t before = LiveCount(5);
    UpdateEffects(0.1);
    // Only a lower limit can be given, since the puffs of the bombs land in the same list as the
    // streaks.
    EXPECT_GE(LiveCount(5), before + 10u);
    for (const auto* bomb : TasksOf<efEffect::CTwinkleBom>()) EXPECT_FLOAT_EQ(bomb->Position.x, kUpperHitAt.x);
    EXPECT_EQ(played.size(), 6u);
}

// The number of bursts is the length divided by three, rounded down and held to 64. A length of
// 1e30 is far beyond what an integer can hold, so the limit has to work for such values too.
TEST_F(upper_hit_test, a_twinkle_row_needs_three_units_of_length_per_burst_and_stays_bounded)
{
    struct row_case_t {
        float length;
        std::size_t bursts;
    };
    for (const row_case_t c : {row_case_t{2.9f, 0u}, row_case_t{9.0f, 3u}, row_case_t{1e30f, 64u}}) {
        // Bombs of the earlier rows stay in the table, as no update runs in this loop. The
        // snapshot lets the new ones be picked out by pointer.
        const auto before = TasksOf<efEffect::CTwinkleBom>();
        PlayUpperSmokeTwinkle(UpperHitRequest(2.0f, 0.5f, c.length, 0.0f));
        std::vector<float> xs;
        for (const auto* bomb : TasksOf<efEffect::CTwinkleBom>())
            if (std::find(before.begin(), before.end(), bomb) == before.end()) xs.push_back(bomb->Position.x - kUpperHitAt.x);
        EXPECT_EQ(xs.size(), c.bursts) << c.length;
        if (c.bursts != 3u) continue;
        std::sort(xs.begin(), xs.end());
        EXPECT_FLOAT_EQ(xs[0], 0.0f);
        // The angle acts as a plain factor on the distance and not as radians: 3 * 0.5 is 1.5,
        // where a sine would give about 1.44.
        EXPECT_FLOAT_EQ(xs[1], 3.0f * 0.5f);
        EXPECT_FLOAT_EQ(xs[2], 6.0f * 0.5f);
    }
}

TEST_F(upper_hit_test, a_smoke_column_of_a_small_scale_keeps_its_streaks_on_the_position)
{
    PlayUpperSmokeColumn(UpperHitRequest(4.0f, 1.0f, 5.0f, 0.0f));
    // The request carries an angle of 1.0, yet at this scale no streak may start sideways of the
    // position.
    for (const CBillboard* p : LiveParticles(5)) EXPECT_FLOAT_EQ(p->StartDesc.position.x, kUpperHitAt.x);
}

TEST_F(upper_hit_test, a_thunder_slash_delays_its_lightning_but_not_its_sounds_or_slash)
{
    PlayThunderUpperSlash(UpperHitRequest(4.0f, 1.0f, 10.0f, 0.5f));
    std::size_t runs = 0;
    for (CEffect* task : TaskTable()) {
        if (auto* run = dynamic_cast<CLightningRun*>(task)) {
            // The delay is stored as negative elapsed time, so each run is already in the table
            // but waits half a second.
            EXPECT_DOUBLE_EQ(run->Elapsed, -0.5);
            ++runs;
        }
    }
    EXPECT_EQ(runs, 8u + 3u);
    // No update has run, so these four sounds were started by the call itself despite the delay.
    EXPECT_EQ(played.size(), 4u);  // the thunder's two and the slash's two
}

}  // namespace
}  // namespace rothmel::test
