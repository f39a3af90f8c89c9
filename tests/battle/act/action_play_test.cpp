#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/action_steps.h"
#include "battle/act/motion_table.h"
#include "recording_facade.h"
#include "side_by_side_action.h"
#include "skill_row_fixture.h"

namespace rothmel::battle::act {
namespace {

constexpr std::int32_t kUser = 1;
constexpr std::int32_t kTarget = 2;
constexpr std::uint32_t kSlash = 0x22000040;

double after(double t) { return std::nextafter(t, std::numeric_limits<double>::infinity()); }

TEST(ActionClock, AnchorsFromTimingThrowAndVoiceFlags)
{
    struct clock_case_t {
        const char* name;
        puppet::motion_timing_t timing;
        bool thrown;
        std::uint8_t voice_flags;
        double anchor_200, anchor_400, anchor_1000, anchor_800, anchor_end, latest, motion_base, hit_mark;
    };
    const double lead = 0.17;
    for (const clock_case_t& c : {
             clock_case_t{"all zero", {}, false, 0, 0, 0, after(0), after(0), 0, 0, 0, after(0)},
             clock_case_t{"plain", {0.1, 0.3, 0.6, 0.9, true}, false, 0, 0.1, 0.3, 0.6, 0.6, 0.9, 0.9, 0, 0.6},
             clock_case_t{"clipped to the end, then raised past the hit", {0.1, 0.8, 1.2, 0.5, true}, false, 0, 0.1, 0.8,
                          after(0.8), after(0.8), 0.5, 0.5, 0, after(0.8)},
             clock_case_t{"capture voices at the end keep it", {0.1, 0.8, 1.2, 0.5, true}, false, 2, 0.1, 0.8, 1.2, 1.2,
                          0.5, 0.5, 0, 1.2},
             clock_case_t{"a throw of one unit", {}, true, 0, lead, lead, after(lead), after(lead),
                          lead + 2.220446049250313e-16, lead + 2.220446049250313e-16, 0, after(lead) - lead},
             clock_case_t{"a throw led from anchor_200", {0.25, 0.5, 0.75, 1.0, true}, true, 0, 0.25 + lead,
                          0.25 + lead, after(0.25 + lead), after(0.25 + lead), 1.0, 1.0, 0.25,
                          after(0.25 + lead) - (0.25 + lead) + 0.25},
         }) {
        SCOPED_TRACE(c.name);
        thrown_t thrown;
        thrown.count = 1.0f;
        thrown.pace = 1.0f;
        motion_clock_t clock = action_clock(c.timing, c.thrown ? &thrown : nullptr, c.voice_flags);
        settle_anchors(clock, c.thrown);
        EXPECT_EQ(clock.anchor_200, c.anchor_200);
        EXPECT_EQ(clock.anchor_400, c.anchor_400);
        EXPECT_EQ(clock.anchor_1000, c.anchor_1000);
        EXPECT_GT(clock.anchor_1000, clock.anchor_400);
        EXPECT_EQ(clock.anchor_800, c.anchor_800);
        EXPECT_EQ(clock.anchor_end, c.anchor_end);
        EXPECT_EQ(clock.latest, c.latest);
        EXPECT_EQ(clock.motion_base, c.motion_base);
        EXPECT_EQ(clock.hit_mark, c.hit_mark);
    }
}

TEST(ActionClock, FlightLeadGrowsWithTheCount)
{
    thrown_t thrown;
    thrown.count = 9.0f;
    thrown.pace = 0.25f;
    motion_clock_t clock = clock_of_timing({0.5, 0.5, 0.5, 0.5, false});
    lead_throw(clock, thrown);
    EXPECT_DOUBLE_EQ(clock.merge_lead, 4.0 * 0.25 + 0.17) << "(9 - 1) to the power 2/3 is 4";
    EXPECT_DOUBLE_EQ(clock.anchor_400, 0.5 + 1.17);
    EXPECT_EQ(clock.motion_base, 0.5);
}

TEST(ActionSerials, TheActionSerialSkipsZero)
{
    action_serial_counter = 0xFFFFFFFEu;
    EXPECT_EQ(next_action_serial(), static_cast<std::int32_t>(0xFFFFFFFFu));
    EXPECT_EQ(next_action_serial(), 1);
    EXPECT_EQ(action_serial_counter, 1u);
    EXPECT_EQ(next_action_serial(), 2);
}

TEST(ActionSerials, WarpsInARowCountUpAndAnyOtherActionResets)
{
    warp_serial_counter = 0;
    std::vector<std::int32_t> stamped;
    for (const bool warps : {true, true, false, true}) {
        action_t action;
        if (warps)
            action.warp = std::make_shared<Interface::warp_t>(kUser, nullptr);
        stamp_warp_serial(action);
        stamped.push_back(action.warp ? action.warp->serial : -1);
    }
    EXPECT_EQ(stamped, (std::vector<std::int32_t>{0, 1, -1, 0}));
}

// A batch of one action between two units that stand side by side, with the motion table of
// the test.
class ActionPlay : public act_test::RecordingFacade {
protected:
    void SetUp() override
    {
        RecordingFacade::SetUp();
        install_motion_table({});
        action_serial_counter = 0;
        warp_serial_counter = 0;
        add_unit(kUser, 2, 2);
        add_unit(kTarget, 3, 2);
    }
    void TearDown() override
    {
        unload_motion_table();
        RecordingFacade::TearDown();
    }

    static std::shared_ptr<action_t> hit() { return act_test::side_by_side_action(kSlash, kUser, kTarget); }

    // A record for kSlash that ends its motion at the time.
    static void install_slash(double end)
    {
        motion_table_t table;
        motion_t& slash = table[{kSlash, 0}];
        slash.name = basic_string_t<char>("SLASH");
        slash.end_mode = kModeStart;
        slash.end_time = end;
        install_motion_table(std::move(table));
    }

    // The frame the action's tracks started in: the first of the acting unit's commands.
    int base_frame() const
    {
        int first = -1;
        for (const auto* command : find("actor_callback_t", kUser))
            if (command->started >= 0 && (first < 0 || command->started < first))
                first = command->started;
        return first;
    }

    // Whether a wait of that many seconds ended in the frame.
    bool wait_ended(double seconds, int frame) const
    {
        for (const auto* command : find("wait_time_t"))
            if (command->argument == seconds && command->ended == frame)
                return true;
        return false;
    }

    std::unique_ptr<action_play_t> begin(action_t& action)
    {
        context_ = std::make_unique<play_context_t>(facade_.get());
        return std::make_unique<action_play_t>(
            action, *context_, *facade_,
            timelines_t{timeline_t(*facade_, driver::make_dummy()), timeline_t(*facade_, driver::make_dummy())});
    }

    std::unique_ptr<play_context_t> context_;
};

TEST_F(ActionPlay, WithoutAMotionRecordTheUnitPlaysAttack0WithoutSerial)
{
    for (const std::uint8_t byte84 : {0x00, 0x10}) {
        auto action = hit();
        action->skill = act_test::skill_row_with({{84, byte84}});
        auto play = begin(*action);
        time_action(*play);
        EXPECT_EQ(play->name.view(), "ATTACK0");
        EXPECT_EQ(play->mode, byte84 ? 4 : 3);
        EXPECT_FALSE(play->parts_played);
        EXPECT_EQ(action->serial, 0);
    }
    EXPECT_EQ(action_serial_counter, 0u);

    install_slash(1.0);
    auto action = hit();
    auto play = begin(*action);
    play->motion = find_motion(kSlash, 0);
    time_action(*play);
    EXPECT_EQ(play->name.view(), "SLASH");
    EXPECT_TRUE(play->parts_played);
    EXPECT_EQ(action->serial, 1);
    EXPECT_EQ(play->clock.latest, 1.0) << "the record's end marker was prepared";
}

TEST_F(ActionPlay, PoppedItemsFollowHalfASecondApart)
{
    for (const std::uint8_t byte85 : {0x00, 0x08}) {
        SCOPED_TRACE(int(byte85));
        clear_log();
        auto action = hit();
        action->skill = act_test::skill_row_with({{85, byte85}});
        action->popped_items = std::make_unique<std::vector<std::int32_t>>(std::vector<std::int32_t>{7, 8, 9});
        play({action});
        step(16);
        const int base = base_frame();
        ASSERT_GE(base, 0);
        // 0.2 s ends in the second 0.125 s frame, 0.35 s in the third; then every four frames.
        const int first = byte85 ? 3 : 2;
        EXPECT_TRUE(wait_ended(byte85 ? 0.35 : 0.2, base + first));
        EXPECT_TRUE(wait_ended(0.5, base + first + 4));
        EXPECT_TRUE(wait_ended(1.0, base + first + 8));
    }
}

TEST_F(ActionPlay, HoldTimeKeepsTheActionTrackPastLatest)
{
    install_slash(2.0);
    auto action = hit();
    action->hold_time = 1.5;
    play({action});
    step(40);
    const int base = base_frame();
    ASSERT_GE(base, 0);
    // latest + hold_time = 3.5 s is frame 28 after the base; the watch sees it then or a frame
    // later. Nothing else of the action waits that long.
    int held_until = -1;
    for (const auto* command : find("wait_watch_t"))
        held_until = std::max(held_until, command->ended);
    EXPECT_GE(held_until - base, 28);
    EXPECT_LE(held_until - base, 29);
}

TEST_F(ActionPlay, AWarpIsHeldInTheUnitContainerUntilAfterTheHit)
{
    install_slash(2.0);
    auto action = hit();
    action->warp = std::make_shared<Interface::warp_t>(kUser, nullptr);
    play({action});
    step(30);
    const int base = base_frame();
    int held_until = -1;
    for (const auto& command : log)
        if (command.kind == "wait_watch_t" && command.in_unit_container && command.made == 0)
            held_until = std::max(held_until, command.ended);
    // max(anchor_1000 + 0.1, latest - 0.5) = 2.1 s: within the 17th frame, seen then or soon
    // after (anchor_1000 alone would be frame 16, latest - 0.5 frame 12).
    EXPECT_GE(held_until - base, 17);
    EXPECT_LE(held_until - base, 19);
    EXPECT_EQ(action->warp->serial, 0);
}

TEST_F(ActionPlay, AnEmptyActionAndBrokenRecordsPlayWithoutHarm)
{
    auto empty = std::make_shared<action_t>();
    auto looped = hit();
    auto pileup = std::make_shared<pileup_t>();
    pileup->pileups = pileup;  // a chain that links back into itself
    looped->targets[0].pileups = pileup;
    looped->targets[0].down_mark = 1;
    looped->suborders.push_back(nullptr);
    play({empty, looped});
    step(40);
    EXPECT_EQ(looped->downs.size(), 1u);
    pileup->pileups.reset();
}

}  // namespace
}  // namespace rothmel::battle::act
