// One unit strikes another through the whole playback: the action's record from the motion
// table, the acting unit's timing from its actor, the damage and sound parts, the struck unit's
// reaction and its number, and the holds that keep the next order back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/motion_table.h"
#include "battle/act/part_factory.h"
#include "presentation/interface/effect_recorder.h"
#include "presentation/interface/unit_effects.h"
#include "tests/battle/act/motion_fixture.h"
#include "tests/battle/act/once_figure.h"
#include "tests/battle/act/recording_facade.h"
#include "tests/battle/act/side_by_side_action.h"
#include "zentlib/data/table_records.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::battle::act::hit_test {
namespace {

constexpr std::int32_t kStriker = 1;
constexpr std::int32_t kStruck = 2;
constexpr std::int32_t kNextUnit = 3;
constexpr std::uint32_t kBite = 0x22000041;

// The acting unit's "BITE": its hit range opens at 0.5 s (0.25 after a lead of 0.25) and closes
// at 0.75 s, and the motion lasts 1 s. "DAMAGE" is what a struck unit's reaction plays.
rothmel::test::bytes_t biting_figure_document()
{
    return act_test::once_figure_document({"STAND", "DAMAGE"}, [](tagged_writer_t& unit) {
        unit.put_string("BITE");
        auto bite = unit.begin_object();
        bite.put_string(".A");
        {
            auto steps = bite.begin_array();
            auto step = steps.begin_array();
            step.put_int(8 | 1);  // the animation for a set time
            step.put_double(1.0);
            step.put_string("stand");
        }
        bite.put_string(".L");
        bite.put_double(0.25);
        bite.put_string(".H");
        bite.put_double(0.25);
        bite.put_string(".D");
        bite.put_double(0.5);
    });
}

// The bite's record: the damage at the hit anchor, the sound 0.1 s after the start.
motion_table_t bite_table()
{
    const motion_test::motion_document_t document("{\"" + std::to_string(kBite) +
                                                  R"(": {"0": ["bite", [1024, 0], [2], [256, 0.1], [3, "sb022"]]}})");
    return build_motion_table(document.root, part_kinds());
}

class ActionHit : public act_test::RecordingFacade {
protected:
    void SetUp() override
    {
        RecordingFacade::SetUp();
        folder_.write("btPuppet", biting_figure_document());
        install_motion_table(bite_table());
        recorder_ = std::make_unique<Interface::interface_test::effect_recorder_t>();
    }
    void TearDown() override
    {
        recorder_.reset();
        unload_motion_table();
        RecordingFacade::TearDown();
    }

    // The striker bites the unit beside it; result 2 and more strike hard.
    static std::shared_ptr<action_t> bite(std::int32_t result)
    {
        auto action = act_test::side_by_side_action(kBite, kStriker, kStruck);
        action->targets[0].result = result;
        return action;
    }

    // The frame the action's tracks started in: the striker's turn to its facing.
    int base_frame() const
    {
        const auto turns = find("actor_callback_t", kStriker);
        return turns.empty() ? -1 : turns.front()->started;
    }

    // The figure and the number of every pop-up number started so far.
    std::vector<std::pair<std::int32_t, std::int32_t>> popped_numbers() const
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> numbers;
        for (const puppet::effect_request_t& request : recorder_->requests)
            if (request.number == Interface::kLossFigure || request.number == Interface::kGainFigure)
                numbers.emplace_back(request.number, request.params[1]);
        return numbers;
    }

    std::unique_ptr<Interface::interface_test::effect_recorder_t> recorder_;
};

TEST_F(ActionHit, TheStruckUnitReactsAtTheStrikersHitAnchorAndPopsItsLoss)
{
    add_unit(kStriker, 2, 2);
    const auto struck = add_unit(kStruck, 3, 2);
    const double anchor_400 = facade_->find_actor_motion(kStriker, "BITE")->range_begin;
    ASSERT_EQ(anchor_400, 0.5) << "the lead and the range's start";
    const double anchor_800 = facade_->find_actor_motion(kStriker, "BITE")->range_end;
    ASSERT_EQ(anchor_800, 0.75);

    auto action = bite(2);
    action->targets[0].hp_change = std::make_shared<hp_ex>(100.0, 88.0, 100.0, -12.0);
    play({action});
    std::vector<std::string> followers_at_start;  // what waits behind the waits of 0.1 s, track by track
    for (const auto* wait : find("wait_time_t")) {
        const driver::node_ptr node = wait->node.lock();
        if (wait->argument != 0.1 || !node)
            continue;
        std::string kinds;
        for (const driver::node_ptr& follower : node->followers)
            if (follower)
                kinds += act_test::recording_kind_of(*follower);
        followers_at_start.push_back(kinds);
    }
    int reacted = -1;
    int popped = -1;
    for (int i = 0; i < 16; ++i) {
        step();
        if (reacted < 0 && part(struck).animation == "damage")
            reacted = frame_index_;
        if (popped < 0 && !popped_numbers().empty())
            popped = frame_index_;
    }
    const int base = base_frame();
    ASSERT_GE(base, 0);
    ASSERT_EQ(action->hard_struck.size(), 1u);
    EXPECT_EQ(reacted - base, static_cast<int>(anchor_400 / kFrame)) << "state 11 at anchor_400";
    EXPECT_EQ(popped - base, static_cast<int>(anchor_800 / kFrame)) << "the number once the hit has landed";
    EXPECT_EQ(popped_numbers(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{Interface::kLossFigure, 12}}));
    EXPECT_EQ(action->targets[0].reacted, 1);

    // The sound part's moment on each track ended in the first frame; the sound went on the free track.
    std::vector<int> sound_moments;
    for (const auto* wait : find("wait_time_t"))
        if (wait->argument == 0.1)
            sound_moments.push_back(wait->ended - base);
    EXPECT_EQ(sound_moments, (std::vector<int>{1, 1}));
    EXPECT_EQ(followers_at_start, (std::vector<std::string>{"", "callback_t"}));
}

TEST_F(ActionHit, HardStruckUnitsAreHeldUntilAnchor1000OnlyWhenItLiesBeyondLatest)
{
    constexpr std::int32_t kNoRow = 0;
    constexpr std::int32_t kOwnShape = 0x21FFFFFF;  // the row's shape is the unit's sub-id
    struct hold_case_t {
        const char* name;
        bool striker_actor;  // without one the timing comes from the row's shape, else it is all zero
        std::int32_t striker_shape;
        bool struck_actor;
        std::int32_t result;
        std::size_t struck_waits;  // the closing's wait, and the hard-struck hold's
    };
    for (const hold_case_t& c : {
             hold_case_t{"no actors, struck hard", false, kNoRow, false, 2, 2},
             hold_case_t{"only the struck unit has an actor", false, kNoRow, true, 2, 2},
             hold_case_t{"struck lightly", false, kNoRow, false, 1, 1},
             hold_case_t{"the striker's motion ends after its hit range", true, kNoRow, true, 2, 1},
             hold_case_t{"the timing of the row's shape", false, kWalkerRecord, false, 2, 1},
             hold_case_t{"the row's shape by the sub-id", false, kOwnShape, false, 2, 1},
             hold_case_t{"a row whose shape has no record", false, 999, false, 2, 2},
         }) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        clear_log();
        if (c.striker_actor)
            add_unit(kStriker, 2, 2);
        if (c.struck_actor)
            add_unit(kStruck, 3, 2);
        auto action = bite(c.result);
        info::unitinf_t row{};
        row.race_id = c.striker_shape;
        action->user.sub_id = kWalkerRecord;
        if (c.striker_shape != kNoRow)
            action->user.row = &row;
        int next = -1;
        {
            play_context_t context(facade_.get());
            action->play(context);
            context.begin_action_step(kNextUnit, std::vector<std::int32_t>{kStruck}, 0, false)->push(marker(next));
        }
        record();
        step(16);
        EXPECT_EQ(action->hard_struck.size(), c.result >= 2 ? 1u : 0u);
        EXPECT_EQ(find("unit_wait_t", kStruck).size(), c.struck_waits);
        EXPECT_GE(next, 0) << "the next order starts once the holds are gone";
    }
}

}  // namespace
}  // namespace rothmel::battle::act::hit_test
