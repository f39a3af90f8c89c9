/*
 * Feeds JSON texts to parse_battle_script and plays the parsed scripts through the facade, frame
 * by frame. Parsing either refuses a text as a whole or drops single units and steps it does not
 * understand, and the tests read its log lines from captured stderr. play_battle_script returns
 * the last node of the chain, whose finished flag tells when the script is over, and it reports
 * progress through the hooks. The playing tests add their actors themselves before they start it.
 */
#include <gtest/gtest.h>


#include "interface_fixture.h"
#include "presentation/interface/battle_script.h"

namespace rothmel::Interface::interface_test {
namespace {

bool script_logged(const std::string& log, const std::string& text)
{
    return log.find(text) != std::string::npos;
}

TEST(BattleScript, UnknownOperationsAndBadFieldsAreLoggedAndSkipped)
{
    ::testing::internal::CaptureStderr();
    battle_script_t script;
    // The unit with id 2 has no record and a cell outside the 4 by 3 floor, and 7 is no object at
    // all. Among the steps, "explode" is no known operation, the wait has a negative time and the
    // flight has a cell with one coordinate. That leaves one unit and two steps.
    const bool parsed = (parse_battle_script("list.json", R"({"width": 4, "height": 3, "follow": 1,
        "units": [{"id": 1, "record": 10, "cell": [1, 2], "facing": 2}, {"id": 2, "cell": [9, 9]}, 7],
        "steps": [{"op": "run", "unit": 1, "cells": [[2, 2], [3, 2]], "time": 0.25},
                  {"op": "explode", "unit": 1},
                  {"op": "wait", "time": -1},
                  {"op": "fly", "unit": 1, "cells": [[1]]},
                  {"op": "turn", "unit": 1, "number": 3}]})",
                                    script));
    const std::string lines = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(parsed);
    ASSERT_EQ(script.units.size(), 1u);
    EXPECT_EQ(script.units[0].cell_z, 2);
    EXPECT_EQ(script.units[0].facing, 2);
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_EQ(script.steps[0].cells.size(), 2u);
    // The kept steps close up, so "turn" moves from place 4 to place 1.
    EXPECT_EQ(script.steps[1].op, "turn");
    // The logged number is the place in the text counted from 0, not the unit's id or its place
    // among those kept.
    EXPECT_TRUE(script_logged(lines, "list.json: units 1 is not understood; skipped"));
    EXPECT_TRUE(script_logged(lines, "list.json: steps 1 is not understood; skipped"));
    EXPECT_TRUE(script_logged(lines, "list.json: steps 3 is not understood; skipped"));
}

TEST(BattleScript, TextThatIsNoObjectIsRefusedWithALine)
{
    // Each of these fails as a whole: no text, a list in place of an object, a text cut off
    // halfway, and a floor far too wide.
    for (const char* text : {"", "[1, 2]", "{\"width\": 4, \"steps\": [", "{\"width\": 100000}"}) {
        ::testing::internal::CaptureStderr();
        battle_script_t script;
        const bool parsed = parse_battle_script("list.json", text, script);
        const std::string lines = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(parsed) << text;
        EXPECT_TRUE(script_logged(lines, "list.json")) << text;
    }
}

using BattleScriptPlay = InterfaceFixture;

TEST_F(BattleScriptPlay, StepsPlayOneAfterAnotherAndArrivalsAreReported)
{
    battle_script_t script;
    ASSERT_TRUE(parse_battle_script("list.json", R"({"units": [{"id": 1, "record": 10, "cell": [0, 0]}],
        "steps": [{"op": "run", "unit": 1, "cells": [[1, 0], [2, 0]], "time": 0.1},
                  {"op": "turn", "unit": 1, "number": 4}]})",
                                    script));
    add_unit(1, 0, 0);
    std::vector<std::pair<std::int32_t, std::int32_t>> arrivals;
    std::vector<std::string> started;
    script_hooks_t hooks;
    // The hooks write to local vectors by reference, so the vectors must live until the last frame
    // has run.
    hooks.arrived = [&](std::int32_t, std::int32_t x, std::int32_t z) { arrivals.emplace_back(x, z); };
    hooks.started = [&](const script_step_t& step) { started.push_back(step.op); };
    const driver::node_ptr tail = play_battle_script(*facade_, script, hooks);
    // 0.6 s in all, well beyond the two cells at 0.1 s and the turn after them.
    frames(30, 0.02);
    EXPECT_TRUE(tail->finished);
    // Every cell of the path is reported in order, but not the one the unit starts on.
    EXPECT_EQ(arrivals, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 0}, {2, 0}}));
    EXPECT_EQ(started, (std::vector<std::string>{"run", "turn"}));
    // Direction 4 is half a turn, as each direction is an eighth: 4 * 45 degrees is pi.
    EXPECT_FLOAT_EQ(implement_->find_actor(1)->facing, 3.1415927f);
}

TEST_F(BattleScriptPlay, AHoldStopsTheUnitForItsTimeWhileAfterimagesRunBesideTheChain)
{
    battle_script_t script;
    ASSERT_TRUE(parse_battle_script("list.json", R"({"units": [{"id": 1, "record": 10, "cell": [0, 0]}],
        "steps": [{"op": "blur", "unit": 1, "time": 0.2},
                  {"op": "hold", "unit": 1, "time": 0.3}]})",
                                    script));
    const auto actor = add_unit(1, 0, 0);
    auto copies = std::make_shared<int>(0);
    part(actor).copies = copies;
    // Each report of the hook with whether the actor was stopped then.
    std::vector<std::pair<bool, bool>> reports;
    script_hooks_t hooks;
    hooks.held = [&](std::int32_t unit, bool held) {
        EXPECT_EQ(unit, 1);
        // Reading the state inside the hook pins down the order: the actor is already stopped when
        // the hold is reported, and already free when its end is.
        reports.emplace_back(held, actor->is_stopped());
    };
    const driver::node_ptr tail = play_battle_script(*facade_, script, hooks);
    frames(5, 0.02);
    // This test and the body hold the counter twice, so a third owner must be an afterimage.
    EXPECT_GT(copies.use_count(), 2) << "afterimages while the chain waits";
    // Now at 0.3 s, inside the hold that runs from about 0.2 to 0.5 s. The 20 frames further down
    // reach 0.7 s and pass its end.
    frames(10, 0.02);  // the hold follows the 0.2 s of afterimages
    EXPECT_TRUE(actor->is_stopped());
    EXPECT_TRUE(actor->puppet->check_invert());
    EXPECT_EQ(reports, (std::vector<std::pair<bool, bool>>{{true, true}}));
    frames(20, 0.02);
    EXPECT_TRUE(tail->finished);
    EXPECT_FALSE(actor->is_stopped());
    EXPECT_FALSE(actor->puppet->check_invert());
    EXPECT_EQ(reports, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
}

TEST_F(BattleScriptPlay, DecorationStepsDressTheUnitsAndReportTheirMarkers)
{
    ::testing::internal::CaptureStderr();
    battle_script_t script;
    // The last step gives "all" where a list of numbers is expected, so it alone is dropped and
    // six steps remain.
    ASSERT_TRUE(parse_battle_script("list.json", R"({"units": [{"id": 1, "record": 10, "cell": [0, 0], "kind": 6,
                                                                "marker": 2},
                                                               {"id": 2, "record": 10, "cell": [3, 0], "marker": 8}],
        "steps": [{"op": "footer", "unit": 1, "value": 37.6, "maximum": 200},
                  {"op": "conditions", "unit": 2, "list": [7, 3, 12], "number": 1, "value": 0.5},
                  {"op": "item", "unit": 1, "list": [2], "time": 0.5, "value": 2, "scale": 4},
                  {"op": "effect", "unit": 1, "number": 5, "list": [2]},
                  {"op": "mark", "list": [1, 2]},
                  {"op": "keep-markers"},
                  {"op": "mark", "list": "all"}]})",
                                    script));
    const std::string lines = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(script_logged(lines, "list.json: steps 6 is not understood; skipped"));
    ASSERT_EQ(script.steps.size(), 6u);
    // Made from the parsed views and not with add_unit, so that each actor gets the kind and
    // marker written in the script.
    for (const presentation::unit_view_t& unit : script.units)
        implement_->add_unit_actor(unit);
    std::vector<std::pair<std::int32_t, bool>> markers;
    script_hooks_t hooks;
    hooks.marker = [&](std::int32_t unit, bool visible) { markers.emplace_back(unit, visible); };
    const driver::node_ptr tail = play_battle_script(*facade_, script, hooks);
    // No time passes in this frame, so none of these steps may hold up the chain, not even the
    // item with its time of 0.5.
    frame(0.0);
    EXPECT_TRUE(tail->finished);
    const std::shared_ptr<actor_t> one = implement_->find_actor(1), two = implement_->find_actor(2);
    ASSERT_TRUE(one->footer_node);
    EXPECT_TRUE(two->conditions);
    // The number of the conditions step is an aura kind, here 1, worn beside the icons from its
    // list.
    EXPECT_TRUE(two->auras[1]);
    // Marked: both shown; saved and all hidden; restored: only the kept kind comes back.
    EXPECT_EQ(markers, (std::vector<std::pair<std::int32_t, bool>>{
                           {1, true}, {2, true}, {1, false}, {2, false}, {1, true}, {2, false}}));
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
