/*
 * Exercises two fire effects: a breath, split into delayed sweeps in five jets that drop puffs,
 * and a burst, whose head flies to the ground and breaks into eight fragments. The tests spawn an
 * effect, advance time with UpdateEffects or RunFrames, and read the results from the task table,
 * the live particles and the list of played sounds. These are shared state, so loops over cases
 * call ClearTasks before spawning again. Bursts pass through OwnedByTest and are deleted by the
 * test, which lets it inspect them after their task has ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/classes/fire_breath.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using fire_breath_test = element_effect_test;

const D3DXVECTOR3 kBreathMouth(0.0f, 5.0f, 40.0f);

// The dive is a fraction of a half turn: 0.5 points straight down and 0.25 points 45 degrees down.
// The sign of the facing picks the side the burst is thrown to.
EffectRequest BurstRequest(float height, float dive, float facing)
{
    EffectRequest request;
    request.position = D3DXVECTOR3(0.0f, height, 40.0f);
    request.angle = facing;
    request.scale = 2.0f;
    request.param1 = dive;
    return request;
}

TEST_F(fire_breath_test, a_breath_makes_one_task_per_fifth_of_a_second_in_each_of_five_jets)
{
    // A duration of 1.0 gives five steps of 0.2 s in each jet, so 25 tasks, the last delayed by 4
    // * 0.2 = 0.8. Zero, negative and NaN durations still give one step. A huge one is capped at
    // 64 steps, whose last delay is 63 * 0.2 = 12.6.
    const struct {
        double duration;
        std::size_t tasks;
        double lastDelay;
    } rows[] = {{0.0, 5, 0.0}, {0.1, 5, 0.0}, {1.0, 25, 0.8}, {NAN, 5, 0.0}, {-3.0, 5, 0.0}, {1e30, 5 * 64, 12.6}};
    for (const auto& row : rows) {
        ::ClearTasks();
        SpawnFireBreath(kBreathMouth, kBreathMouth + D3DXVECTOR3(50.0f, 0.0f, 0.0f), 1.0f, 1, row.duration);
        const auto tasks = TasksOf<efEffect::CFireBreath>();
        ASSERT_EQ(tasks.size(), row.tasks) << row.duration;
        double latest = 0.0;
        // A waiting task has a negative Elapsed, so its negation is the delay still to run.
        for (const auto* task : tasks) latest = std::max(latest, -task->Elapsed);
        EXPECT_NEAR(latest, row.lastDelay, 1e-9) << row.duration;
    }
}

TEST_F(fire_breath_test, the_jets_fan_out_eighteen_degrees_apart)
{
    SpawnFireBreath(kBreathMouth, kBreathMouth + D3DXVECTOR3(0.0f, 0.0f, 50.0f), 1.0f, 1, 0.0);
    std::vector<float> angles;
    for (const auto* task : TasksOf<efEffect::CFireBreath>()) {
        const D3DXVECTOR3 v = task->Target - task->Start;
        // The breath is aimed along +z, so x goes first in atan2 and the middle jet measures zero
        // degrees.
        angles.push_back(std::atan2(v.x, v.z) * 180.0f / 3.14159265f);
        EXPECT_NEAR(task->FlightTime, 0.5, 1e-6);
    }
    std::sort(angles.begin(), angles.end());
    const float expected[] = {-36.0f, -18.0f, 0.0f, 18.0f, 36.0f};
    ASSERT_EQ(angles.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(angles[i], expected[i], 1e-3f);
    EXPECT_EQ(played.size(), 2u);
    EXPECT_TRUE(RecentlyPlayed(u"ef064"));
    EXPECT_TRUE(RecentlyPlayed(u"ef063"));
}

TEST_F(fire_breath_test, a_sweep_of_fifty_units_drops_about_fifty_puffs_growing_toward_the_target)
{
    new efEffect::CFireBreath(kBreathMouth, kBreathMouth + D3DXVECTOR3(50.0f, 0.0f, 0.0f), 2.0f,
                                             0xC8C85032u, 0.0);
    UpdateEffects(0.0);
    UpdateEffects(0.5);
    EXPECT_TRUE(TasksOf<efEffect::CFireBreath>().empty()) << "the sweep ends at 0.5 s";
    auto puffs = LiveParticles(3);
    EXPECT_NEAR(static_cast<double>(puffs.size()), 50.0, 1.0);
    std::sort(puffs.begin(), puffs.end(),
              [](const CBillboard* a, const CBillboard* b) { return a->StartDesc.position.x < b->StartDesc.position.x; });
    ASSERT_GE(puffs.size(), 10u);
    EXPECT_NEAR(puffs.front()->StartDesc.position.x, 0.0f, 1e-4f);
    // The bound is strict: puffs fall along the way, and none on the target itself.
    EXPECT_LT(puffs.back()->StartDesc.position.x, 50.0f);
    float mouth = 0.0f, far = 0.0f;
    // Five widths from each end are summed, so no single puff decides the comparison. The
    // assertion of ten puffs above keeps the two groups from overlapping.
    for (int i = 0; i < 5; ++i) {
        mouth += puffs[i]->StartDesc.width;
        far += puffs[puffs.size() - 1 - i]->StartDesc.width;
    }
    EXPECT_GT(far, 2.5f * mouth);
}

TEST_F(fire_breath_test, a_sweep_without_length_ends_at_once_and_drops_nothing)
{
    // A target equal to the start gives zero length, and the others give a length that is NaN or
    // infinite. Each must end the task instead of producing an endless or undefined run of puffs.
    const D3DXVECTOR3 targets[] = {kBreathMouth, D3DXVECTOR3(NAN, 0.0f, 0.0f), D3DXVECTOR3(INFINITY, 0.0f, 0.0f)};
    for (const D3DXVECTOR3& target : targets) {
        ::ClearTasks();
        new efEffect::CFireBreath(kBreathMouth, target, 2.0f, 0xC8C85032u, 0.0);
        UpdateEffects(0.0);
        UpdateEffects(0.5);
        EXPECT_TRUE(TasksOf<efEffect::CFireBreath>().empty());
        EXPECT_EQ(LiveCount(3), 0u);
    }
}

TEST_F(fire_breath_test, breath_colours_follow_the_element_with_red_for_any_other)
{
    // Elements 1 to 6 have their own rows. Zero, seven and the smallest 32-bit integer lie outside
    // that range and fall back to the colour of element 1.
    const struct {
        std::int32_t element;
        std::uint32_t colour;
    } rows[] = {{1, 0xC8C85032u}, {2, 0xC86464C8u}, {3, 0xA064FA14u}, {4, 0xC8969632u}, {5, 0xC8643296u},
                {6, 0xC8C86432u}, {0, 0xC8C85032u}, {7, 0xC8C85032u}, {-2147483647 - 1, 0xC8C85032u}};
    for (const auto& row : rows) EXPECT_EQ(FireBreathColour(row.element), row.colour) << row.element;
}

TEST_F(fire_breath_test, a_straight_down_burst_from_nine_up_lands_in_half_a_second_and_bursts_into_eight)
{
    efEffect::CFireBurst* burst = OwnedByTest(LaunchFireBurst(BurstRequest(9.0f, 0.5f, 1.0f), 0xC8C85032u));
    ASSERT_NE(burst->Head, nullptr);
    EXPECT_DOUBLE_EQ(burst->Head->Lifetime, 0.5);
    const auto& end = burst->Head->Channels[kChannelPosition].a;
    EXPECT_NEAR(end[1], 0.0f, 1e-4f);
    EXPECT_NEAR(end[0], 0.0f, 1e-4f);
    UpdateEffects(0.0);
    RunFrames(0.45, 0.05);
    EXPECT_NE(burst->Head, nullptr);
    EXPECT_EQ(played.size(), 2u) << "the launch sounds only";
    // Ten steps of 0.05 may sum to just under 0.5, so the landing gets up to two frames. The loop
    // stops as soon as the head is gone, which keeps the fragment timing below close to the
    // landing.
    for (int frame = 0; frame < 2 && burst->Head != nullptr; ++frame) UpdateEffects(0.05);
    EXPECT_EQ(burst->Head, nullptr);
    ASSERT_EQ(burst->Fragments.size(), 8u);
    EXPECT_EQ(played.size(), 6u) << "the burst's four sounds";
    EXPECT_FALSE(TasksOf<CEffectModel>().empty()) << "the flash ring";
    // The landing happened at 0.5 or one frame later, so this stops short of the 1.5 s fragment
    // flight, and the next 0.2 s carries it past the end.
    RunFrames(1.35, 0.05);
    EXPECT_TRUE(burst->Registered());
    RunFrames(0.2, 0.05);
    EXPECT_FALSE(burst->Registered()) << "the task ends when the last fragment has flown 1.5 s";
    delete burst;
}

TEST_F(fire_breath_test, a_forty_five_degree_burst_travels_eleven_units_in_the_same_half_second)
{
    efEffect::CFireBurst* burst = OwnedByTest(LaunchFireBurst(BurstRequest(9.0f, 0.25f, 1.0f), 0xC8C85032u));
    ASSERT_NE(burst->Head, nullptr);
    const auto& end = burst->Head->Channels[kChannelPosition].a;
    const D3DXVECTOR3 travel = D3DXVECTOR3(end[0], end[1], end[2]) - burst->Start;
    // The drop contributes 9 * 9 = 81 and the sideways part (9 * cos 45°)² = 40.5, so the length
    // is sqrt(121.5), about 11.02.
    EXPECT_NEAR(D3DXVec3Length(&travel), std::sqrt(81.0f + 40.5f), 1e-3f);
    EXPECT_GT(travel.x, 0.0f);
    EXPECT_DOUBLE_EQ(burst->Head->Lifetime, 0.5);
    efEffect::CFireBurst* left = OwnedByTest(LaunchFireBurst(BurstRequest(9.0f, 0.25f, -1.0f), 0xC8C85032u));
    EXPECT_LT(left->Head->Channels[kChannelPosition].a[0], 0.0f) << "a left facing mirrors the throw";
    delete burst;
    delete left;
}

TEST_F(fire_breath_test, the_fragment_star_is_either_square_to_the_axes_or_turned_by_22_5_degrees)
{
    // Either orientation is accepted for a given burst, so several bursts are launched and each is
    // checked on its own.
    for (int run = 0; run < 6; ++run) {
        ::ClearTasks();
        efEffect::CFireBurst* burst = OwnedByTest(LaunchFireBurst(BurstRequest(9.0f, 0.5f, 1.0f), 0xC8C85032u));
        UpdateEffects(0.0);
        // One frame of 0.6 s carries the head past its 0.5 s flight, so the fragments exist right
        // after it.
        UpdateEffects(0.6);
        ASSERT_EQ(burst->Fragments.size(), 8u);
        const D3DXVECTOR3 q = burst->Fragments[0]->StartDesc.position;
        const auto& first = burst->Fragments[0]->Channels[kChannelPosition].a;
        // The first fragment's end point, seen from the burst point, gives the turn of the whole
        // star in the x-y plane.
        const float offset = std::atan2(first[1] - q.y, first[0] - q.x) * 180.0f / 3.14159265f;
        EXPECT_TRUE(std::fabs(offset) < 1e-3f || std::fabs(offset - 22.5f) < 1e-3f) << offset;
        for (const auto& fragment : burst->Fragments) {
            const auto& a = fragment->Channels[kChannelPosition].a;
            EXPECT_NEAR(std::hypot(a[0] - q.x, a[1] - q.y), 30.0f, 1e-3f);
        }
        delete burst;
    }
}

TEST_F(fire_breath_test, a_throw_without_finite_distance_or_time_ends_at_once_without_particles)
{
    const struct {
        // The rows cover a level throw, which would not reach the ground, a start already on the
        // ground, and NaN or infinite inputs. All must leave the head null, so code using Head has
        // to allow for that.
        float height, dive;
    } rows[] = {{9.0f, 0.0f}, {0.0f, 0.5f}, {9.0f, NAN}, {NAN, 0.5f}, {INFINITY, 0.5f}};
    for (const auto& row : rows) {
        ::ClearTasks();
        played.clear();
        efEffect::CFireBurst* burst = OwnedByTest(LaunchFireBurst(BurstRequest(row.height, row.dive, 1.0f), 0xC8C85032u));
        EXPECT_EQ(burst->Head, nullptr) << row.height << " " << row.dive;
        UpdateEffects(0.0);
        EXPECT_FALSE(burst->Registered());
        EXPECT_EQ(LiveCount(5), 0u);
        EXPECT_TRUE(played.empty());
        delete burst;
    }
}

TEST_F(fire_breath_test, the_actor_flag_is_clear_after_a_launch_and_after_every_update)
{
    EffectRequest request = BurstRequest(9.0f, 0.5f, 1.0f);
    request.param2 = 1.0f;
    ActorEffectFlag = true;
    efEffect::CFireBurst* actor = OwnedByTest(LaunchFireBurst(request, 0xC8C85032u));
    EXPECT_FALSE(ActorEffectFlag);
    EXPECT_EQ(actor->UpdateMask, kUpdateActor);
    // The flag is raised again before a request that leaves param2 alone. The burst still gets the
    // ordinary mask, so the request decides the mask and not a flag left over from earlier.
    ActorEffectFlag = true;
    efEffect::CFireBurst* plain = OwnedByTest(LaunchFireBurst(BurstRequest(9.0f, 0.5f, 1.0f), 0xC8C85032u));
    EXPECT_FALSE(ActorEffectFlag);
    EXPECT_EQ(plain->UpdateMask, kUpdateOrdinary);
    // Ten updates of 0.1 s cover the flight, the landing at 0.5 s and part of the fragment phase,
    // so the flag is checked in each of them.
    for (int frame = 0; frame < 10; ++frame) {
        ActorEffectFlag = true;
        actor->Update(0.1);
        EXPECT_FALSE(ActorEffectFlag);
    }
    delete actor;
    delete plain;
}

TEST_F(fire_breath_test, an_owner_dropping_a_burst_in_flight_or_among_its_fragments_frees_it)
{
    // At 0.2 s the head is still flying and gives one bounds rectangle; at 0.8 s the eight
    // fragments give one each. Deleting the burst must take it out of the task table in both
    // phases.
    for (const double seconds : {0.2, 0.8}) {
        efEffect::CFireBurst* burst = OwnedByTest(LaunchFireBurst(BurstRequest(9.0f, 0.5f, 1.0f), 0xC8C85032u));
        UpdateEffects(0.0);
        RunFrames(seconds, 0.05);
        EXPECT_TRUE(burst->Registered());
        std::vector<BoundsRect> bounds;
        burst->CollectBounds(&bounds);
        EXPECT_EQ(bounds.size(), seconds < 0.5 ? 1u : 8u);
        delete burst;
        EXPECT_TRUE(std::none_of(TaskTable().begin(), TaskTable().end(), [&](CEffect* t) { return t == burst; }));
    }
}

}  // namespace
}  // namespace rothmel::test
