/*
 * Exercises the two parts that carry a unit to its goal: a walk with a prepare step and a body,
 * and a lunge that goes out and comes back. The walk's prepare shifts the shared clock_ by the
 * travel time between the user's cells and cells2, and its body takes its duration from the
 * anchors of that clock. Parts are built from bracketed parameter lists, their bodies queue nodes
 * on the tracks of drivers_, and the tests compare those chains as text. Where movement matters,
 * the tracks are then started and stepped so that actor positions can be read.
 */
#include "battle/act/parts/approach_parts.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/battle/act/stage_part_fixture.h"
#include "zentlib/data/data_fixture.h"

namespace rothmel::battle::act::act_test {
namespace {

// A value for action_.user.flags, not a unit number, although the acting unit here is also 1. With
// it set the walk's body queues camera callbacks; without it there is just the move.
constexpr std::uint32_t kMarkedUnit = 1;

class ApproachParts : public StagePartFixture {
protected:
    // The result of find_actor is dereferenced unchecked, so the unit must have been added and not
    // yet erased.
    D3DXVECTOR3 position(std::int32_t unit) const { return implement_->find_actor(unit)->base_position(); }
    // Compares the ground plane alone; the height y is not checked.
    static void expect_at(const D3DXVECTOR3& at, float x, float z, const char* what)
    {
        EXPECT_FLOAT_EQ(at.x, x) << what;
        EXPECT_FLOAT_EQ(at.z, z) << what;
    }
};

TEST(TravelTime, IsATenthOfASecondPerCellBetweenTheCentres)
{
    // An area without a usable place; a travel time from or to it must come out as zero, not as a
    // huge distance.
    const stratum::both_edge_t missing{{stratum::kMissing, stratum::kMissing}, {stratum::kMissingHigh, stratum::kMissingHigh}};
    struct travel_case_t {
        stratum::both_edge_t from;
        stratum::both_edge_t to;
        double seconds;
    };
    // Distance is the straight line between area centres. From (2,2) to (5,6) it is 3 cells by 4,
    // so 5 cells and 0.5 s. The two-cell areas have their centres at (1,1) and (4,5), again 3 by
    // 4.
    for (const travel_case_t& c : {
             travel_case_t{cell_area(2, 2), cell_area(5, 6), 0.5},
             travel_case_t{cell_area(0, 0), cell_area(1, 0), 0.1},
             travel_case_t{{{0, 0}, {2, 2}}, {{3, 4}, {5, 6}}, 0.5},  // two-cell units from centre to centre
             travel_case_t{cell_area(4, 4), cell_area(4, 4), 0.0},
             travel_case_t{missing, cell_area(4, 4), 0.0},
             travel_case_t{cell_area(4, 4), missing, 0.0},
         }) {
        EXPECT_DOUBLE_EQ(travel_time(c.from, c.to), c.seconds) << c.from.lo.x << "," << c.from.lo.z;
    }
}

// The walk takes 0.5 s, so anchor_200 goes from 0.2 to 0.7, anchor_400 from 0.4 to 0.9 and latest
// from 1.5 to 2.0. anchor_800 and anchor_400_extra must not move with them.
TEST_F(ApproachParts, PrepareOfAFiveCellWalkMovesTheAnchorsByHalfASecondAndHandsReady)
{
    const auto walk = make_as<user_move_t>("[]");
    ASSERT_NE(walk, nullptr);
    EXPECT_TRUE(motion_.has_prepare);
    action_.user.cells = cell_area(2, 2);
    action_.user.cells2 = cell_area(5, 6);
    clock_.anchor_400_extra = 0.05;
    // Set to something other than 0.2, so that the later check proves prepare overwrote it with
    // the anchor_200 from before the shift.
    clock_.motion_base = 0.3;
    walk->prepare(*context_, &action_, 0.0, clock_);

    EXPECT_DOUBLE_EQ(clock_.anchor_200, 0.7);
    EXPECT_DOUBLE_EQ(clock_.anchor_400, 0.9);
    EXPECT_DOUBLE_EQ(clock_.anchor_1000, 1.5);
    EXPECT_DOUBLE_EQ(clock_.anchor_end, 1.7);
    EXPECT_DOUBLE_EQ(clock_.latest, 2.0);
    EXPECT_DOUBLE_EQ(clock_.anchor_800, 0.8) << "stays";
    EXPECT_DOUBLE_EQ(clock_.anchor_400_extra, 0.05) << "stays";
    EXPECT_DOUBLE_EQ(clock_.motion_base, 0.2) << "the old anchor_200";
    EXPECT_DOUBLE_EQ(clock_.merge_lead, 0.5);
    // 0.9 for the shifted anchor plus the part's own 0.1; a part placed by this mode needs no
    // correction of its own after a walk.
    EXPECT_DOUBLE_EQ(resolve_part_time(clock_, kMode400, 0.1), 1.0) << "later parts move with their anchor";
    ASSERT_NE(clock_.pre_motion, nullptr);
    EXPECT_DOUBLE_EQ(clock_.pre_motion->start, 0.5);
    EXPECT_DOUBLE_EQ(clock_.pre_motion->length, 1.5) << "the old latest";
    EXPECT_EQ(std::string(clock_.pre_motion->name.view()), "READY");
    EXPECT_EQ(clock_.pre_motion->mode, 3);

    // A second walk replaces the record.
    const auto first = clock_.pre_motion;
    // From (5,5) to the unchanged cells2 at (5,6) is one cell, so the new record starts at 0.1,
    // not at 0.5 or at the sum of both walks.
    action_.user.cells = cell_area(5, 5);
    walk->prepare(*context_, &action_, 0.0, clock_);
    EXPECT_NE(clock_.pre_motion, first);
    EXPECT_DOUBLE_EQ(clock_.pre_motion->start, 0.1);
}

TEST_F(ApproachParts, PrepareWithoutAWalkLeavesTheClock)
{
    const auto walk = make_as<user_move_t>("[]");
    // Only x is missing here while z is valid: one missing coordinate is enough to make the area
    // unusable.
    const stratum::both_edge_t missing{{stratum::kMissing, 3}, {stratum::kMissingHigh, 4}};
    for (const auto& [from, to] : std::vector<std::pair<stratum::both_edge_t, stratum::both_edge_t>>{
             {cell_area(3, 3), cell_area(3, 3)}, {missing, cell_area(3, 3)}, {cell_area(3, 3), missing}}) {
        action_.user.cells = from;
        action_.user.cells2 = to;
        walk->prepare(*context_, &action_, 0.0, clock_);
        EXPECT_DOUBLE_EQ(clock_.anchor_200, 0.2);
        EXPECT_DOUBLE_EQ(clock_.latest, 1.5);
        EXPECT_EQ(clock_.pre_motion, nullptr);
    }
    walk->prepare(*context_, nullptr, 0.0, clock_);
    EXPECT_DOUBLE_EQ(clock_.anchor_end, 1.2) << "no action: nothing";
}

// walk_seconds is a length, not a moment: the smaller of anchor plus offset and latest, less the
// part's start time, and never below zero.
TEST_F(ApproachParts, WalkEndsAtTheModesAnchorPlusTheOffsetCappedByLatest)
{
    clock_.anchor_200 = 0.5;
    struct seconds_case_t {
        const char* entry;
        double time;
        double seconds;
    };
    // Mode 2 at time 0.1 gives 0.4 + 0.3 - 0.1 = 0.6. Mode 4 with 0.6 would end at 1.6, so latest
    // cuts it to 1.5. In the last row the end of 0.8 lies before the start of 1.0, which gives 0
    // and not -0.2.
    for (const seconds_case_t& c : {
             seconds_case_t{"[1, 0.3]", 0.0, 0.8},
             seconds_case_t{"[0, 0.3]", 0.0, 0.3},
             seconds_case_t{"[2, 0.3]", 0.1, 0.6},
             seconds_case_t{"[3, 0.3]", 0.0, 1.1},
             seconds_case_t{"[4, 0.3]", 0.0, 1.3},
             seconds_case_t{"[4, 0.6]", 0.0, 1.5},   // past latest
             seconds_case_t{"[7]", 0.5, 1.0},        // any other mode ends at latest
             seconds_case_t{"[]", 0.0, 0.5},         // mode 1, no offset
             seconds_case_t{"[1, 0.3]", 1.0, 0.0},   // an end before the part's time
         }) {
        SCOPED_TRACE(c.entry);
        const auto walk = make_as<user_move_t>(c.entry);
        EXPECT_DOUBLE_EQ(walk->walk_seconds(clock_, c.time), c.seconds);
    }
}

TEST_F(ApproachParts, BodyMovesTheUnitAndItsCompanionsTogetherWhileTheCameraFollows)
{
    clock_.anchor_200 = 0.5;
    const auto walk = make_as<user_move_t>("[1, 0.3]");
    action_.user.flags = kMarkedUnit;
    action_.user.cells = cell_area(2, 2);
    action_.user.cells2 = cell_area(5, 6);
    pre_unit_t companion;
    companion.unit = 5;
    companion.cells2 = cell_area(4, 6);
    // The stash is keyed by unit number, and the body reads the companion's goal from its cells2.
    // The local companion is moved from and must not be used afterwards.
    action_.stash.emplace(5, std::move(companion));
    add_unit(1, 2, 2);
    // The companion has one cell to go and the user five, yet both must arrive together: the
    // duration comes from the clock, not from each unit's distance.
    add_unit(5, 3, 6);

    play_body(*walk);
    // Each string is one chain on track_a, with > between a node and its follower. The two
    // callbacks behind the user's move wait for it to finish, while the companion's move has
    // nothing behind it.
    EXPECT_EQ(chains(drivers_.track_a), (std::vector<std::string>{"callback_t", "move2_t u5",
                                                                   "move2_t u1 > callback_t > callback_t"}));
    EXPECT_TRUE(drivers_.track_b->followers.empty());
    start_tracks();
    step();
    EXPECT_TRUE(implement_->is_following());
    // A step is 0.125 s. After six steps 0.75 s have passed and the 0.8 s moves still run; the
    // seventh reaches 0.875 s, hence ended is 7.
    step(6);  // 0.875 s: the 0.8 s moves are over
    EXPECT_EQ(started("move2_t", 1), 0);
    EXPECT_EQ(find("move2_t", 1).front()->ended, 7);
    EXPECT_EQ(find("move2_t", 5).front()->ended, 7);
    const D3DXVECTOR3 user_goal = implement_->floor.cell_centre(5, 6);
    const D3DXVECTOR3 companion_goal = implement_->floor.cell_centre(4, 6);
    expect_at(position(1), user_goal.x, user_goal.z, "the unit");
    expect_at(position(5), companion_goal.x, companion_goal.z, "its companion");
    // One more step lets the callbacks chained behind the move run before the camera is read.
    step();
    EXPECT_FALSE(implement_->is_following()) << "the camera lets go once the unit arrived";
    core::camera_block_t* camera = implement_->camera();
    EXPECT_FLOAT_EQ(camera->target_camera->x, user_goal.x) << "and turns to where it arrived";
    EXPECT_FLOAT_EQ(camera->target_camera->z, user_goal.z);
}

TEST_F(ApproachParts, BodyOfAnUnmarkedUnitLeavesTheCamera)
{
    const auto walk = make_as<user_move_t>("[]");
    action_.user.cells2 = cell_area(5, 6);
    play_body(*walk);
    EXPECT_EQ(chains(drivers_.track_a), (std::vector<std::string>{"move2_t u1"}));
}

TEST_F(ApproachParts, LungeGoesOutToItsPointAndBackToTheEndCell)
{
    action_.user.cells2 = cell_area(3, 4);
    // The high corner is exclusive: the area covers cells 6 and 7 on both axes, so its centre is
    // 6.5 in cell coordinates.
    action_.home_cells = {6, 6, 8, 8};
    const auto& floor = implement_->floor;
    struct lunge_case_t {
        const char* entry;
        float x;  // the point, in cells
        float z;
    };
    // The first number picks the base point and the last two are the x and z offsets. Mode 1
    // starts from the home centre (6.5, 6.5), and -1.0 in z gives (6.5, 5.5). An omitted offset
    // leaves that axis alone.
    for (const lunge_case_t& c : {
             lunge_case_t{"[2, 0.25, 0.25, 0.25, 1.0]", 4.0f, 4.0f},        // one cell beyond the own cell along x
             lunge_case_t{"[1, 0.25, 0.25, 0.25, 0, -1.0]", 6.5f, 5.5f},  // the home cells' centre
             lunge_case_t{"[0, 0.25, 0.25, 0.25]", 3.0f, 4.0f},
         }) {
        SCOPED_TRACE(c.entry);
        // The actor is added anew for each entry and erased at the end of the loop, so no case
        // inherits a position from the one before.
        add_unit(1, 3, 4);
        const auto lunge = make_as<recipro_t>(c.entry);
        play_body(*lunge);
        EXPECT_EQ(chains(drivers_.track_a), (std::vector<std::string>{"recipro_t u1"}));
        start_tracks();
        step(3);  // 0.375 s: out there
        expect_at(position(1), floor.cell_to_world_x(static_cast<double>(c.x)),
                  floor.cell_to_world_z(static_cast<double>(c.z)), "at the point");
        // The three spans of 0.25 s add up to 0.75 s, so after seven steps the lunge is over.
        step(4);  // 0.875 s: back
        const D3DXVECTOR3 home = floor.cell_centre(3, 4);
        expect_at(position(1), home.x, home.z, "back");
        implement_->erase_actor(1);
    }
}

TEST_F(ApproachParts, BodiesDoNothingInTheSecondMotionOrWithoutAnAction)
{
    action_.user.flags = kMarkedUnit;
    // The second motion and a missing action are tried separately, since either alone must keep
    // the body from queuing anything.
    for (const auto& part : {make(user_move_t::kind, "[]"), make(recipro_t::kind, "[1, 0, 0.5, 0.5]")}) {
        play_body(*part, 0.0, true);
        EXPECT_TRUE(queued_nothing());
        play_body(*part, 0.0, false, false);
        EXPECT_TRUE(queued_nothing());
    }
}

TEST_F(ApproachParts, BadParametersFallBackAndNonFiniteOnesAreLogged)
{
    rothmel::test::log_capture_t log;
    const auto walk = make_as<user_move_t>(R"(["x", "nan", "inf", "yes"])");
    EXPECT_EQ(walk->mode, 1);
    EXPECT_EQ(walk->offset, 0.0);
    EXPECT_EQ(walk->move_value, 0.0f);
    EXPECT_TRUE(walk->move_flag);
    // A wrong type, such as a list for the mode or null for a time, falls back silently; infinity
    // and NaN fall back too, but are logged.
    const auto lunge = make_as<recipro_t>(R"([[1], "inf", "nan", null, "inf", "nan"])");
    EXPECT_EQ(lunge->mode, 0u);
    EXPECT_EQ(lunge->delay, 0.0);
    EXPECT_EQ(lunge->out_time, 0.0);
    EXPECT_EQ(lunge->back_time, 0.0);
    EXPECT_EQ(lunge->offset_x, 0.0f);
    EXPECT_TRUE(std::isnan(lunge->offset_z)) << "NaN means no offset";
    const std::vector<std::string> lines = log.lines();
    // Two lines come from the walk (offset, move_value) and three from the lunge (two times, x
    // offset). The NaN z offset is a legal value and adds none. The assert also guards the
    // indexing below.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("user_move: offset is not a finite number"), std::string::npos) << lines[0];
    EXPECT_NE(lines[4].find("recipro: x offset"), std::string::npos) << lines[4];

    const auto defaults = make_as<recipro_t>("[]");
    EXPECT_EQ(defaults->mode, 0u);
    EXPECT_EQ(defaults->offset_x, 0.0f);
}

}  // namespace
}  // namespace rothmel::battle::act::act_test
