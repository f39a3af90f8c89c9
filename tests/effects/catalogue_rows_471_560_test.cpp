/*
 * Plays catalogue numbers between 471 and 559 and compares the fields of the resulting tasks with
 * the values expected at scale 2. LateRowRequest builds the request, and tests set angle or param1
 * where the row reads them. Tasks are found through TasksOf after the call, usually with an
 * assertion that there is exactly one before the first is read. Tests that need totals from a
 * finished task take hold of it first and then step the effects until it leaves the table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "effect_log_support.h"
#include "effects/catalogue/play_effect.h"
#include "effects/classes/cutin.h"
#include "effects/classes/healing.h"
#include "effects/classes/ice_wall.h"
#include "effects/classes/impact_wave.h"
#include "effects/classes/molotov.h"
#include "effects/classes/slash.h"
#include "effects/classes/trap.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class catalogue_rows_late_test : public element_effect_test {
protected:
    // The log starts afresh for each test, which the counts of log lines in the cut-in test rely
    // on.
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    // Returns the whole played list, so a test that goes through several rows has to clear that
    // list before each of them.
    std::vector<std::string> LateRowSounds() const
    {
        std::vector<std::string> names;
        for (const std::u16string& name : PlayedNames()) names.emplace_back(name.begin(), name.end());
        return names;
    }
};

EffectRequest LateRowRequest(std::int32_t number)
{
    EffectRequest request;
    request.number = number;
    request.position = D3DXVECTOR3(0.0f, 0.0f, 30.0f);
    request.target = D3DXVECTOR3(10.0f, 0.0f, 50.0f);
    request.scale = 2.0f;
    return request;
}

TEST_F(catalogue_rows_late_test, trap_rows_return_their_registered_trap_with_colour_and_flags)
{
    const struct {
        std::int32_t number;
        std::uint32_t colour;
        bool sparkles;
        bool arcs;
    } cases[] = {{471, 0x64ffff00u, false, false}, {473, 0xf02828ffu, true, false},
                 {479, 0x64ffffffu, false, true}, {480, 0xaa3cc8f0u, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // The caller owns the trap although it is registered. Held inside the loop, it is
        // destroyed at the end of each pass, also when an assertion leaves early.
        std::unique_ptr<CEffect> kept(PlayEffect(LateRowRequest(c.number)));
        auto* trap = dynamic_cast<efEffect::CTrap*>(kept.get());
        ASSERT_NE(trap, nullptr);
        EXPECT_TRUE(trap->Registered());
        EXPECT_EQ(trap->Look.colour, c.colour);
        EXPECT_FLOAT_EQ(trap->Look.size, 2.0f);
        EXPECT_EQ(trap->Look.sparkles, c.sparkles);
        EXPECT_EQ(trap->Look.arcs, c.arcs);
        // Still running after a while: only its owner ends it.
        RunFrames(2.0);
        EXPECT_TRUE(trap->Registered());
    }
}

TEST_F(catalogue_rows_late_test, molotov_rows_pass_drops_and_sizes_by_role_and_make_three_flames)
{
    // Larger rows throw more drops at shorter intervals: 12 at 0.04, 15 at 0.035 and 18 at 0.03.
    // Size, count and interval all differ between rows, so values passed in the wrong places show
    // up.
    const struct {
        std::int32_t number;
        float dropSize;
        std::int32_t drops;
        float smokeSize;
        float flameSize;
        double interval;
    } cases[] = {{532, 0.4f, 12, 2.0f, 1.8f, 0.04}, {533, 0.45f, 15, 3.0f, 3.0f, 0.035}, {534, 0.5f, 18, 4.0f, 4.0f, 0.03}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(PlayEffect(LateRowRequest(c.number)), nullptr);
        const auto fires = TasksOf<efEffect::CMolotov>();
        ASSERT_EQ(fires.size(), 1u);
        // FlamesMade is read after the fire has left the table, so the test must hold the object
        // until then.
        std::unique_ptr<efEffect::CMolotov> fire(OwnedByTest(fires[0]));
        EXPECT_FLOAT_EQ(fire->Drops.size, c.dropSize);
        EXPECT_EQ(fire->Drops.count, c.drops);
        EXPECT_DOUBLE_EQ(fire->Drops.interval, c.interval);
        EXPECT_FLOAT_EQ(fire->SmokeSize, c.smokeSize);
        EXPECT_FLOAT_EQ(fire->FlameSize, c.flameSize);
        EXPECT_EQ(fire->FireColour, 0x786464c8u);
        EXPECT_EQ(fire->DropColour, 0xc83232c8u);
        // At most 720 steps of 1/60 second, which is 12 seconds. The loop stops as soon as the
        // fire ends; one that never ends fails the next check instead of hanging the test.
        for (int frame = 0; frame < 60 * 12 && fire->Registered(); ++frame) UpdateEffects(1.0 / 60.0);
        EXPECT_FALSE(fire->Registered());
        EXPECT_EQ(fire->FlamesMade, 3);
        RunFrames(3.0);
    }
}

TEST_F(catalogue_rows_late_test, healing_rows_pass_ticks_by_their_roles)
{
    // Row 515 expects no ticks at all, yet its healing must still end by itself within the same 12
    // seconds.
    const struct {
        std::int32_t number;
        std::int32_t ticks;
    } cases[] = {{515, 0}, {519, 4}, {526, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        PlayEffect(LateRowRequest(c.number));
        const auto healings = TasksOf<efEffect::CHealing>();
        ASSERT_EQ(healings.size(), 1u);
        std::unique_ptr<efEffect::CHealing> healing(OwnedByTest(healings[0]));
        for (int frame = 0; frame < 60 * 12 && healing->Registered(); ++frame) UpdateEffects(1.0 / 60.0);
        EXPECT_FALSE(healing->Registered());
        EXPECT_EQ(healing->TicksDone(), c.ticks);
        RunFrames(3.0);
    }
}

TEST_F(catalogue_rows_late_test, rows_play_their_sounds_in_order)
{
    const struct {
        std::int32_t number;
        std::vector<std::string> sounds;
    } cases[] = {{509, {"sb023", "sb024"}},
                 {534, {"ef063", "ef064", "ef704", "ef703"}},
                 {540, {"ef153", "ef931", "ef930", "ef803"}},
                 {546, {"ef060", "ef061", "ef073", "ef810"}},
                 {506, {"sb005"}},
                 {483, {"ef060", "ef061", "ef073", "ef803"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        played.clear();
        EXPECT_EQ(PlayEffect(LateRowRequest(c.number)), nullptr);
        // The lists must be equal, so an extra sound fails as well as a missing one, and only
        // sounds played within the call count.
        EXPECT_EQ(LateRowSounds(), c.sounds);
        RunFrames(2.0);
        ClearTasks();
    }
}

TEST_F(catalogue_rows_late_test, the_slash_rows_turn_their_slash_and_pick_their_colour_by_role)
{
    // 541 and 542 share a colour but differ in rotation, while 541 and 543 share a rotation but
    // differ in colour. Together they show that each value is chosen separately.
    const struct {
        std::int32_t number;
        float rotation;
        std::uint32_t colour;
    } cases[] = {{541, -0.1f, 0x786464c8u}, {542, 1.4f, 0x786464c8u}, {543, -0.1f, 0x78c85032u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(PlayEffect(LateRowRequest(c.number)), nullptr);
        const auto slashes = TasksOf<efEffect::CIbukiSkill1>();
        ASSERT_EQ(slashes.size(), 1u);
        EXPECT_FLOAT_EQ(slashes[0]->Rotation, c.rotation);
        EXPECT_EQ(slashes[0]->Colour, c.colour);
        // The next row expects exactly one slash, so this one has to be gone first.
        RunFrames(2.0);
        ClearTasks();
    }
}

// The sounds come from the routines the rows call: each routine's set shows the row reached it.
TEST_F(catalogue_rows_late_test, the_routine_rows_play_the_sounds_of_their_routines)
{
    const struct {
        std::int32_t number;
        std::vector<std::string> sounds;
    } cases[] = {{554, {"ef073", "ef810", "ef703", "ef044"}}, {555, {"ef061", "sb006", "sb023"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        played.clear();
        EXPECT_EQ(PlayEffect(LateRowRequest(c.number)), nullptr);
        RunFrames(1.0);
        // Only presence is checked, not order, and further sounds are allowed. Frames ran first so
        // that delayed sounds are included.
        const std::vector<std::string> sounds = LateRowSounds();
        for (const std::string& name : c.sounds)
            EXPECT_NE(std::find(sounds.begin(), sounds.end(), name), sounds.end()) << name;
        RunFrames(2.0);
        ClearTasks();
    }
}

TEST_F(catalogue_rows_late_test, the_moving_fire_runs_from_position_to_target_for_the_first_parameter)
{
    EffectRequest request = LateRowRequest(528);
    request.param1 = 0.75f;
    PlayEffect(request);
    const auto fires = TasksOf<efEffect::CMoveFire>();
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_EQ(fires[0]->Start, request.position);
    EXPECT_EQ(fires[0]->End, request.target);
    // 0.75 is exact in binary, so the float parameter equals the double without a tolerance.
    EXPECT_DOUBLE_EQ(fires[0]->Duration, 0.75);
    EXPECT_FLOAT_EQ(fires[0]->Size, 2.0f);
    EXPECT_EQ(fires[0]->Colour, 0x786464c8u);
}

TEST_F(catalogue_rows_late_test, the_directed_impact_faces_the_request_angle)
{
    EffectRequest request = LateRowRequest(553);
    request.angle = 0.5f;
    PlayEffect(request);
    const auto impacts = TasksOf<efEffect::CDirImpact>();
    ASSERT_EQ(impacts.size(), 1u);
    // The direction is (sin, 0, cos) of the angle: 0 would point along positive z, and 0.5 gives
    // about (0.479, 0, 0.878).
    EXPECT_NEAR(impacts[0]->Direction.x, std::sin(0.5f), 1e-6);
    EXPECT_FLOAT_EQ(impacts[0]->Direction.y, 0.0f);
    EXPECT_NEAR(impacts[0]->Direction.z, std::cos(0.5f), 1e-6);
    EXPECT_FLOAT_EQ(impacts[0]->Size, 15.0f);
}

TEST_F(catalogue_rows_late_test, the_ice_wall_rows_run_along_the_facing_with_their_size_and_spacing)
{
    EffectRequest request = LateRowRequest(536);
    request.angle = 0.5f;
    PlayEffect(request);
    const auto walls = TasksOf<efEffect::CIce>();
    ASSERT_EQ(walls.size(), 1u);
    // The wall takes its direction from the angle in the same way as the directed impact above.
    EXPECT_NEAR(walls[0]->Direction.x, std::sin(0.5f), 1e-6);
    EXPECT_NEAR(walls[0]->Direction.z, std::cos(0.5f), 1e-6);
    EXPECT_FLOAT_EQ(walls[0]->Size, 0.6f);
    EXPECT_FLOAT_EQ(walls[0]->Spacing, 5.5f);
}

TEST_F(catalogue_rows_late_test, the_wave_impact_starts_one_ring_and_plays_its_sound_first)
{
    PlayEffect(LateRowRequest(552));
    const auto waves = TasksOf<efEffect::CWaveImpact>();
    ASSERT_EQ(waves.size(), 1u);
    // No frame has run yet, so these are the values the wave holds straight after the call.
    EXPECT_EQ(waves[0]->Count, 2);
    EXPECT_EQ(waves[0]->Maximum, 3);
    EXPECT_FLOAT_EQ(waves[0]->Size, 2.0f);
    EXPECT_EQ(LateRowSounds(), std::vector<std::string>{"ef073"});
}

TEST_F(catalogue_rows_late_test, the_cut_in_picture_read_from_the_request_is_never_negative)
{
    // The large values lie far outside the range of a 32-bit integer and NaN has no integer value,
    // so the row must deal with them before converting.
    for (const float picture : {-3.0f, -1e30f, std::numeric_limits<float>::quiet_NaN(), 1e30f}) {
        SCOPED_TRACE(picture);
        EffectRequest request = LateRowRequest(559);
        request.param1 = picture;
        const std::size_t before = TasksOf<efEffect::CCutIn>().size();
        EXPECT_EQ(PlayEffect(request), nullptr);
        // Cut-ins from earlier passes may still be running, so the check is for one more than
        // before. A refused picture still adds its cut-in.
        EXPECT_EQ(TasksOf<efEffect::CCutIn>().size(), before + 1);
        RunFrames(0.5);
    }
    // The negative numbers were refused by name, not loaded.
    EXPECT_EQ(CountInLog("cut-in picture -3 "), 1u);
    // None of the four pictures may stop a cut-in from starting, including the two that are out of
    // range.
    EXPECT_EQ(CountInLog("could not be started"), 0u);
}

}  // namespace
}  // namespace rothmel::test
