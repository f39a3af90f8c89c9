/*
 * Puts show orders on fresh timelines with the player's panels present, plays both tracks and
 * reads the panels afterwards. The clock sets the moments, with latest at 0.3 s, and play_until_hp
 * advances the frames and reports when a given HP arrived. The cockpit outlives the cases of a
 * table, so later cases see the panel values left by earlier ones.
 */
#include "battle/act/value_suborders.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "presentation/hud/hp_drawer.h"
#include "presentation/hud/hud_fixture.h"
#include "presentation/hud/value_drawers.h"
#include "presentation/interface/effect_recorder.h"
#include "presentation/interface/unit_effects.h"

namespace rothmel::battle::act {
namespace {

// An action's tracks at rest with the player's standard panels; the tracks start on play().
class ValueSuborders : public Interface::hud_test::HudFixture {
protected:
    static constexpr double kStep = 0.01;
    static constexpr std::int32_t kPlayer = 1;

    void SetUp() override
    {
        HudFixture::SetUp();
        recorder_ = std::make_unique<Interface::interface_test::effect_recorder_t>();
        cockpit().max_dp = 300;
        cockpit().make_drawers(kWalkerRecord, 5, Interface::drawer_values_t{100.0, 3, 50},
                               Interface::drawer_values_t{100.0, 5, 100}, 2);
        add_unit(kPlayer, 2, 2);
        fresh_tracks();
        clock_.anchor_200 = 0.1;
        clock_.latest = 0.3;
    }
    void fresh_tracks()
    {
        // Each case of a table plays its tracks from the beginning and so takes new ones. The free
        // base is kept apart because tests play it and look at its followers.
        free_base_ = driver::make_dummy();
        timelines_ = std::make_unique<timelines_t>(
            timelines_t{timeline_t(*facade_, driver::make_dummy()), timeline_t(*facade_, free_base_)});
    }
    void TearDown() override
    {
        timelines_.reset();
        recorder_.reset();
        HudFixture::TearDown();
    }
    // Plays the tracks; returns the time at which the player's HP panel was first given hp.
    double play_until_hp(double hp)
    {
        play(timelines_->action.base());
        play(free_base_);
        // -1 means the value never came. The loop does not stop at the first match but runs all 80
        // frames, 0.8 s, so that later work on the tracks plays too.
        double seen = -1.0;
        for (int i = 0; i < 80; ++i) {
            frame(kStep);
            if (seen < 0.0 && cockpit().pc_drawer->hp.target == static_cast<std::int32_t>(hp))
                seen = i * kStep;
        }
        return seen;
    }

    std::unique_ptr<Interface::interface_test::effect_recorder_t> recorder_;
    driver::node_ptr free_base_;
    std::unique_ptr<timelines_t> timelines_;
    motion_clock_t clock_;
};

TEST_F(ValueSuborders, TheHpShowsAtTheLatestMomentOrAtTheStart)
{
    for (const bool at_start : {false, true}) {
        SCOPED_TRACE(at_start);
        fresh_tracks();
        show_hp_t order;
        order.panels = kPlayerPanel;
        order.shown_unit = kPlayer;
        // The values differ because the panel keeps the 65 of the first case: asking for 65 again
        // would match in the first frame and prove nothing.
        order.hp = at_start ? 64.0 : 65.0;
        order.max_hp = 100.0;
        order.at_start = at_start;
        order.body(*facade_, *timelines_, clock_);
        EXPECT_NEAR(play_until_hp(order.hp), at_start ? 0.0 : 0.3, 2 * kStep + 1e-9);
    }
}

TEST_F(ValueSuborders, ALevelGainedMovesThePanelAndShowsItsMarkOnlyWhenCounted)
{
    for (const std::int32_t marks : {0, 1}) {
        SCOPED_TRACE(marks);
        recorder_->requests.clear();
        show_levelup_t order;
        order.panels = kPlayerPanel;
        order.unit = kPlayer;
        order.cells = {{2, 2}, {3, 3}};
        order.level = 6 + marks;
        // Level and HP differ per case because the panel persists: 6 and 90 without a mark, 7 and
        // 91 with one.
        order.hp = 90.0 + marks;
        order.max_hp = 120.0;
        order.mark_count = marks;
        fresh_tracks();
        order.body(*facade_, *timelines_, clock_);
        EXPECT_GE(play_until_hp(order.hp), 0.0);
        EXPECT_EQ(cockpit().pc_drawer->level, 6 + marks);
        std::size_t level_marks = 0;
        for (const puppet::effect_request_t& request : recorder_->requests)
            level_marks += request.number == Interface::kLevelUpFigure ? 1 : 0;
        EXPECT_EQ(level_marks, static_cast<std::size_t>(marks));
    }
}

TEST_F(ValueSuborders, ConsumedValuesMoveOnlyTheirPanels)
{
    show_consumed_t order;
    order.unit = kPlayer;
    order.mp = 1;
    order.max_mp = 5;
    order.dp = 41.9f;
    order.body(*facade_, *timelines_, clock_);
    // The player's HP stays at 100 and never matches -1, so this call only runs the 0.8 s of
    // frames.
    play_until_hp(-1.0);
    EXPECT_EQ(cockpit().mp_drawer->current, 1);
    EXPECT_EQ(cockpit().dp_value, 41) << "truncated";
    EXPECT_EQ(cockpit().pc_drawer->hp.target, 100) << "an unset HP leaves the panel alone";
    EXPECT_EQ(cockpit().tp_drawer->tp.target, 50);
}

TEST_F(ValueSuborders, NothingConsumedQueuesNothing)
{
    show_consumed_t order;
    order.dp = std::numeric_limits<float>::quiet_NaN();
    order.body(*facade_, *timelines_, clock_);
    EXPECT_TRUE(free_base_->followers.empty());
    // 1e30 is far above the int32 maximum of 2147483647, and converting such a float directly is
    // undefined in C++, so the value has to be limited before the cast.
    order.dp = 1e30f;
    order.body(*facade_, *timelines_, clock_);
    play_until_hp(-1.0);
    EXPECT_EQ(cockpit().dp_value, std::numeric_limits<std::int32_t>::max()) << "a huge value saturates";
}

}  // namespace
}  // namespace rothmel::battle::act
