/*
 * Plays the warp, rise and fall parts over a prepared action and checks both the chains they queue
 * and where the units stand as the steps run. A typical case places units, fills action_ with old
 * and new cells, plays a part built from its parameter text, then reads the two queues back as
 * strings through shape_a and shape_b. In those strings " > " joins steps that follow one another
 * and " | " joins branches that run side by side. Warp is expected in the first queue, rise and
 * fall in the second. The cells have to be in action_ before play_body is called.
 */
#include "battle/act/parts/warp_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "presentation/interface/geometry.h"
#include "tests/battle/act/part_body_fixture.h"
#include "zentlib/data/data_fixture.h"

namespace rothmel::battle::act::act_test {
namespace {

using WarpParts = PartBody;

TEST_F(WarpParts, FromTheStartEveryHardStruckTargetStandsOnItsOldCellAndRisesAway)
{
    // The units are placed on their new cells, so finding them at (1, 1), (4, 1) and (2, 3) later
    // shows that the part itself moved them back to the old ones.
    const auto first = add_unit(5, 6, 6);
    const auto second = add_unit(6, 7, 7);
    const auto companion = add_unit(7, 8, 8);
    make_targets(3);
    set_target(0, 5, cell_area(1, 1), cell_area(6, 6)).companions[7] = {cell_area(2, 3), cell_area(8, 8)};
    set_target(1, 6, cell_area(4, 1), cell_area(7, 7));
    set_target(2, 9, cell_area(0, 0), cell_area(0, 0));  // not struck hard: left alone
    action_.hard_struck = {&action_.targets[0], &action_.targets[1]};

    play_body(*part_from<warp_t>("[1]"));
    EXPECT_EQ(shape_a(), "(actor_callback_t:7 | actor_callback_t:5 > callback_t > launch_t:5 | "
                         "actor_callback_t:6 > callback_t > launch_t:6)");
    EXPECT_EQ(shape_b(), "");
    step();
    EXPECT_EQ(started("launch_t", 5), started("launch_t", 6)) << "the chains run side by side";
    EXPECT_EQ(companion->base_position(), world(2, 3));
    // The x and z of the old cell must hold while the height grows.
    step(4);
    EXPECT_FLOAT_EQ(first->base_position().x, world(1, 1).x);
    EXPECT_FLOAT_EQ(second->base_position().z, world(4, 1).z);
    EXPECT_GT(first->base_position().y, 0.0f) << "launched";
}

TEST_F(WarpParts, AtTheEndAMarkedTargetHasTheCameraMovedFirstAndItsCompanionsPlacedAfter)
{
    add_unit(5, 0, 0);
    add_unit(7, 0, 1);
    make_targets(1);
    subject_t& marked = set_target(0, 5, cell_area(1, 1), cell_area(3, 4));
    marked.companions[7] = {cell_area(1, 2), cell_area(4, 4)};
    action_.hard_struck = {&marked};
    // The 0.05 pause separates the landing from the two closing callbacks. Companion 7 is placed
    // in a branch beside this chain, so it has no subside step of its own.
    const std::string landing = "actor_callback_t:5 > subside_t:5 > wait_time_t=0.05 > callback_t > callback_t";

    play_body(*part_from<warp_t>("[2]"));
    EXPECT_EQ(shape_a(), "(actor_callback_t:7 | " + landing + ")") << "unmarked: no camera";

    clear_log();
    // With flags at 1, two callbacks come ahead of the whole group, not inside it, so no unit is
    // placed until both are done. The rest of the shape is the same as in the unmarked run.
    marked.flags = 1;
    play_body(*part_from<warp_t>("[2]"));
    EXPECT_EQ(shape_a(), "callback_t > callback_t > (actor_callback_t:7 | " + landing + ")");
}

TEST_F(WarpParts, AtTheEndTheTargetDropsOntoItsNewCellAndTheEffectsFollowTheLanding)
{
    const auto actor = add_unit(5, 0, 0);
    make_targets(1);
    action_.hard_struck = {&set_target(0, 5, cell_area(1, 1), cell_area(3, 4))};
    // The mode is written as text here and still gives the landing, so a quoted number is read as
    // a mode.
    play_body(*part_from<warp_t>("[\"2\"]"));
    step(40);
    EXPECT_EQ(actor->base_position(), world(3, 4));
    const auto effects = find("callback_t");
    const auto pause = find("wait_time_t");
    ASSERT_EQ(pause.size(), 1u);
    EXPECT_GT(pause.front()->started, started("subside_t", 5));
    ASSERT_FALSE(effects.empty());
    // Two callbacks follow the pause. The last one in the log must not begin before the pause has
    // ended.
    EXPECT_GE(effects.back()->started, pause.front()->ended);
}

TEST_F(WarpParts, OtherModesNoTargetsAndNoActionQueueNothing)
{
    action_.hard_struck = {};
    play_body(*part_from<warp_t>("[1]"));
    EXPECT_EQ(shape_a(), "") << "no hard-struck target";

    make_targets(1);
    // A real target is present, so an empty queue below comes from the mode and not from a lack of
    // targets.
    action_.hard_struck = {&set_target(0, 5, cell_area(1, 1), cell_area(3, 4)), nullptr};
    for (const char* parameters : {"[0]", "[3]", "[]", "[\"warp\"]", "[[1]]"}) {
        // A fresh capture for each parameter text ties the single expected warning to that text.
        rothmel::test::log_capture_t logged;
        const auto part = part_from<warp_t>(parameters);
        play_body(*part);
        EXPECT_EQ(shape_a(), "") << parameters;
        ASSERT_EQ(logged.lines().size(), 1u) << parameters;
        EXPECT_NE(logged.lines()[0].find("warp part of mode"), std::string::npos) << logged.lines()[0];
    }
    // A playable mode with no action at all must leave the queue empty too.
    play_body(*part_from<warp_t>("[2]"), nullptr);
    EXPECT_EQ(shape_a(), "");
}

TEST_F(WarpParts, RiseBurstsAtTheUsersStartAreaAndLaunchesItForItsSeconds)
{
    struct case_t {
        const char* parameters;
        bool risen;  // the launch is over after 0.4 s
    };
    std::int32_t user = 20;
    // A larger parameter ends the launch sooner: 1.0 is over by 0.4 s and 0.25 is not. A missing
    // or null parameter passes the same check as 1.0.
    for (const case_t& c : {case_t{"[]", true}, case_t{"[1.0]", true}, case_t{"[0.25]", false}, case_t{"[null]", true}}) {
        // Users 21 to 24 and companions 31 to 34 never overlap, so the search for a user's launch
        // finds just the one from this pass.
        ++user;
        add_unit(user, 2, 2);
        add_unit(user + 10, 5, 5);
        action_.user.unit = user;
        action_.user.cells = cell_area(2, 2);
        action_.user.companions = {{user + 10, {cell_area(3, 2), cell_area(5, 5)}}};
        play_body(*part_from<rise_t>(c.parameters));
        EXPECT_EQ(shape_a(), "") << c.parameters;
        EXPECT_EQ(shape_b(), "(actor_callback_t:" + std::to_string(user + 10) + " | callback_t > launch_t:" +
                                 std::to_string(user) + ")")
            << c.parameters;
        frames(4, 0.1);
        record();
        ASSERT_EQ(find("launch_t", user).size(), 1u);
        // The ended mark is negative while the launch still runs.
        EXPECT_EQ(find("launch_t", user).front()->ended >= 0, c.risen) << c.parameters;
    }
}

TEST_F(WarpParts, FallIsOneChainFromAloftOverTheHomeCellsBackToTheUsersEndArea)
{
    add_unit(7, 9, 9);
    action_.user.companions = {{7, {cell_area(5, 5), cell_area(9, 9)}}};
    // The second parameter shows up in the chain as the 0.25 wait before the stepback. The 0.05
    // wait is none of the four parameters.
    play_body(*part_from<fall_t>("[0.5, 0.25, 0.5, 2.0]"));
    EXPECT_EQ(shape_b(), "(actor_callback_t:7 | actor_callback_t:1 > subside_t:1 > wait_time_t=0.05 > callback_t > "
                         "callback_t > wait_time_t=0.25 > stepback_t:1 > callback_t)");
    EXPECT_EQ(shape_a(), "");
}

TEST_F(WarpParts, FallPositionsAreTheAreasMiddlesMovedByHalfTheUnitsSize)
{
    struct case_t {
        std::int32_t size;  // 0: no btUnit row
        double offset;
    };
    std::int32_t user = 20;
    // A unit is shifted by minus half its size on both axes, so size 3 gives -1.5. Without a row
    // there is no shift.
    for (const case_t& c : {case_t{0, 0.0}, case_t{2, -1.0}, case_t{3, -1.5}}) {
        const auto actor = add_unit(++user, 0, 0);
        info::unitinf_t row{};
        row.size = c.size;
        action_.user.unit = user;
        action_.user.row = c.size != 0 ? &row : nullptr;
        // The area starts at (6, 3) and is 2 wide, so its middle is (7, 4). A unit of size 3
        // therefore ends at (5.5, 2.5).
        action_.user.cells2 = cell_area(6, 3, 2);
        action_.user.facing = 2;
        // The values are two corners, (1, 2) and (3, 4), whose middle is (2, 3).
        action_.home_cells = {1, 2, 3, 4};
        play_body(*part_from<fall_t>("[]"));
        step();
        const D3DXVECTOR3 aloft = world_point(2.0 + c.offset, 3.0 + c.offset);
        EXPECT_FLOAT_EQ(actor->base_position().x, aloft.x) << c.size;
        EXPECT_FLOAT_EQ(actor->base_position().z, aloft.z) << c.size;
        EXPECT_GT(actor->base_position().y, 50.0f) << "starts high up";
        step(120);
        const D3DXVECTOR3 back = world_point(7.0 + c.offset, 4.0 + c.offset);
        EXPECT_FLOAT_EQ(actor->base_position().x, back.x) << c.size;
        EXPECT_FLOAT_EQ(actor->base_position().z, back.z) << c.size;
        EXPECT_FLOAT_EQ(actor->facing, Interface::direction_angle(2)) << c.size;
        ASSERT_EQ(find("stepback_t", user).size(), 1u);
        EXPECT_GE(find("stepback_t", user).front()->ended, 0) << c.size;
    }
}

TEST_F(WarpParts, FallWithMissingCellsStillPlaysItsChainToTheEnd)
{
    add_unit(1, 2, 2);
    // Neither the home cells nor the end area gives a full position. The chain must still run out,
    // because a stepback that never ended would hold up whatever waits for it.
    action_.user.cells2 = {{stratum::kMissing, 3}, {stratum::kMissing, 4}};
    action_.home_cells = {stratum::kMissing, stratum::kMissing, stratum::kMissing, stratum::kMissing};
    play_body(*part_from<fall_t>("[0.1, 0, 0.1, 0]"));
    step(120);
    ASSERT_EQ(find("stepback_t", 1).size(), 1u);
    EXPECT_GE(find("stepback_t", 1).front()->ended, 0);
    play_body(*part_from<fall_t>("[]"), nullptr);
    EXPECT_EQ(shape_b(), "");
}

TEST_F(WarpParts, TheGameRegistersTheThreeKinds)
{
    const motion_test::motion_document_t document("[2]");
    for (const std::uint32_t kind : {12u, 28u, 29u}) {
        const part_maker_t* maker = part_kinds().find(kind);
        ASSERT_NE(maker, nullptr) << kind;
        part_params_t params(*document.root.as_array(), 0);
        const std::shared_ptr<const part_t> part = (*maker)(params);
        ASSERT_NE(part, nullptr) << kind;
        EXPECT_FALSE(part->needs_prepare() || part->marks_damage() || part->marks_exclusive()) << kind;
    }
    part_params_t params(*document.root.as_array(), 0);
    // Kind 12 is tied to its class, while 28 and 29 are checked only for making a part. The new
    // part is a temporary that lives to the end of this statement, so the cast sees a live object.
    EXPECT_NE(dynamic_cast<const warp_t*>((*part_kinds().find(12))(params).get()), nullptr);
}

}  // namespace
}  // namespace rothmel::battle::act::act_test
