/*
 * Checks the column of valet panels and the DP panel above it. Commands or direct cockpit calls
 * add, change and remove panels, and a relocater then lays the column out once in a later frame. A
 * panel's position is the place it belongs, while its bone holds where it is at the moment, so a
 * slide shows as a difference between the two. Lookups go by unit and by actor.
 */
#include <gtest/gtest.h>

#include <memory>

#include "presentation/hud/cockpit_setup.h"
#include "presentation/hud/dp_drawer.h"
#include "presentation/hud/hp_drawer.h"
#include "presentation/hud/hud_fixture.h"
#include "presentation/hud/panel_commands.h"

namespace rothmel::Interface::hud_test {
namespace {

constexpr double kValetFrame = 1.0 / 30.0;

class ValetPanels : public HudFixture {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        cockpit().max_dp = 300;
    }
    // Runs the joins as one command chain in one frame.
    void join(std::initializer_list<std::tuple<std::int32_t, std::int32_t, std::int32_t>> valets, bool immediate = false)
    {
        driver::node_ptr first;
        driver::node_ptr last;
        for (const auto& [unit, actor, order] : valets) {
            // Each valet joins at level 3 with 50 of 80 HP, the values that later updates are
            // measured against.
            driver::node_ptr command =
                make_add_valet_callback(*facade_, unit, actor, 3, 50.0, 80.0, valet_order_t{order, false}, immediate);
            // Each command is hung behind the one before and only the first is played. The rest
            // run as its followers, which puts all joins ahead of the relayout.
            if (last)
                last->push(command);
            else
                first = command;
            last = command;
        }
        play(first);
    }
    std::shared_ptr<vl_drawer_t> by_actor(std::int32_t actor) { return cockpit().find_valet_drawer_by_actor(actor); }
    // Four seconds of frames, long enough for the slides and the hide delay in these tests to
    // finish.
    void settle()
    {
        for (int i = 0; i < 120; ++i)
            frame(kValetFrame);
    }
};

TEST_F(ValetPanels, TwoJoiningInOneFrameRelayOutOnce)
{
    // The value arrives while there is no DP panel. The cockpit has to keep it and hand it to the
    // panel made by the first join.
    cockpit().dp_value = 120;
    join({{101, kWalkerRecord, 2}, {102, kWideRecord, 0}});
    frame(kValetFrame);
    EXPECT_TRUE(cockpit().relocater.expired()) << "the one relayout has run";
    const auto dp = cockpit().dp_drawer.lock();
    ASSERT_TRUE(dp);
    EXPECT_EQ(dp->position, dp_drawer_t::kShownAt);
    // The valet with order 2 joined first, so the rows follow the order numbers and not the order
    // of joining. Rows are 26 apart: 78, then 104.
    EXPECT_EQ(by_actor(kWideRecord)->position, D3DXVECTOR2(0.0f, 78.0f)) << "order 0 first";
    EXPECT_EQ(by_actor(kWalkerRecord)->position, D3DXVECTOR2(0.0f, 104.0f));
    // The row is right from the start and only the sideways place is animated, so panels do not
    // cross each other's rows while they come in.
    EXPECT_LT(by_actor(kWideRecord)->bone->_41, -200.0f) << "it comes in from the left in its own row";
    EXPECT_EQ(by_actor(kWideRecord)->bone->_42, 78.0f);
    settle();
    EXPECT_EQ(by_actor(kWideRecord)->bone->_41, 0.0f);
    EXPECT_EQ(dp->bone->_42, 50.0f);
    EXPECT_EQ(dp->dp.shown, 120.0) << "the DP value received before the panel existed";
}

TEST_F(ValetPanels, UnlinkedValetsSortAfterLinkedOnes)
{
    // An order of -1 means not linked. Sorted as a plain number it would come first; it has to
    // come last, after 1 and 5.
    join({{101, kWalkerRecord, -1}, {102, kWideRecord, 5}, {103, kRandomRecord, 1}}, true);
    frame(kValetFrame);
    EXPECT_EQ(by_actor(kRandomRecord)->position.y, 78.0f);
    EXPECT_EQ(by_actor(kWideRecord)->position.y, 104.0f);
    EXPECT_EQ(by_actor(kWalkerRecord)->position.y, 130.0f);
    EXPECT_EQ(by_actor(kWalkerRecord)->bone->_41, 0.0f) << "immediate: no slide";
}

TEST_F(ValetPanels, AJoinForALivePanelOnlyUpdatesIt)
{
    join({{101, kWalkerRecord, 0}});
    frame(kValetFrame);
    const std::shared_ptr<vl_drawer_t> panel = by_actor(kWalkerRecord);
    play(make_add_valet_callback(*facade_, 101, kWalkerRecord, 9, 20.0, 80.0, valet_order_t{0, false}, true));
    // Tested before the next frame, as a relayout that had been asked for would already have run
    // and gone by then.
    EXPECT_TRUE(cockpit().relocater.expired()) << "no relayout";
    frame(kValetFrame);
    // The same object is still in place, so the update did not replace the panel.
    EXPECT_EQ(by_actor(kWalkerRecord), panel);
    EXPECT_EQ(panel->level, 9);
    EXPECT_EQ(panel->hp.shown, 20.0);
}

TEST_F(ValetPanels, HpAndLevelCommandsFindTheirPanelByUnitOrActor)
{
    join({{101, kWalkerRecord, 0}});
    frame(kValetFrame);
    const std::shared_ptr<vl_drawer_t> panel = by_actor(kWalkerRecord);
    // The unit number finds the panel here, and the actor's record number does so below. Both lead
    // to the same panel.
    play(make_valet_hp_callback(*facade_, 101, 70.0, 80.0, true));
    frame(kValetFrame);
    EXPECT_EQ(panel->hp.shown, 70.0);
    play(make_valet_hp_by_actor_callback(*facade_, kWalkerRecord, 10.0, 40.0, true));
    play(make_level_up_callback(*facade_, 101, 4));
    frame(kValetFrame);
    EXPECT_EQ(panel->hp.shown, 10.0);
    // The maximum comes with the HP command, so it changes from 80 to 40 without a command of its
    // own.
    EXPECT_EQ(panel->maximum, 40);
    EXPECT_EQ(panel->level, 4);
    play(make_valet_hp_callback(*facade_, 999, 1.0, 1.0, true));
    frame(kValetFrame);
    EXPECT_EQ(panel->hp.shown, 10.0) << "an unknown unit changes nothing";
}

TEST_F(ValetPanels, TheLastValetLeavingTakesTheDpPanelWithIt)
{
    join({{101, kWalkerRecord, 0}});
    settle();
    // Weak pointers are needed here, since a shared one would keep the panels alive and the expiry
    // checks would fail.
    std::weak_ptr<vl_drawer_t> panel = by_actor(kWalkerRecord);
    std::weak_ptr<dp_drawer_t> dp = cockpit().dp_drawer;
    cockpit().remove_valet_drawer(101, false);
    // The lookups forget the valet at once while its panel is still sliding out, so a late command
    // cannot find it.
    EXPECT_FALSE(cockpit().find_valet_drawer_by_unit(101));
    EXPECT_FALSE(by_actor(kWalkerRecord));
    frame(kValetFrame);
    ASSERT_FALSE(dp.expired());
    // The relayout finds no valet left and gives the DP panel a short delay before it hides.
    EXPECT_NEAR(dp.lock()->hide_timer, 0.1, 1e-9);
    settle();
    EXPECT_TRUE(panel.expired()) << "slid out and removed";
    EXPECT_TRUE(dp.expired()) << "hidden after 0.1 s, slid out and removed";
}

TEST_F(ValetPanels, AnImmediateRelayoutHidesTheDpPanelAtOnce)
{
    join({{101, kWalkerRecord, 0}}, true);
    frame(kValetFrame);
    std::weak_ptr<dp_drawer_t> dp = cockpit().dp_drawer;
    // The immediate flag is passed on through the relayout: two frames are enough, with neither
    // the delay nor the slide.
    cockpit().remove_valet_drawer(101, true);
    frame(kValetFrame);
    frame(kValetFrame);
    EXPECT_TRUE(dp.expired());
}

TEST_F(ValetPanels, EndingTheRelocationRelaysOutNow)
{
    join({{101, kWalkerRecord, 0}});
    play(make_valet_relocation_callback(*facade_, true, true));
    // The frame takes no time, so a slide could not have moved the panel. Its place must come from
    // the relayout itself.
    frame(0.0);
    EXPECT_EQ(by_actor(kWalkerRecord)->bone->_42, 78.0f);
    EXPECT_EQ(by_actor(kWalkerRecord)->bone->_41, 0.0f) << "the end asked for an immediate relayout";
}

TEST_F(ValetPanels, ZeroIdsAndUnknownUnitsAreIgnored)
{
    // Zero is not a valid number for a unit, so neither adding nor linking may leave an entry or
    // ask for a relayout. Removing unit 55, which has no panel, must not ask for one either.
    cockpit().add_valet_drawer(0, 1, true, 1.0, 1.0);
    std::int32_t actor = kWalkerRecord;
    cockpit().link_valet_drawer(0, valet_order_t{}, actor, true);
    cockpit().remove_valet_drawer(55, true);
    EXPECT_TRUE(cockpit().valet_drawers_by_actor.empty());
    EXPECT_TRUE(cockpit().relocater.expired());
    EXPECT_FALSE(cockpit().find_valet_drawer_by_actor(0));
}

}  // namespace
}  // namespace rothmel::Interface::hud_test

namespace rothmel::Interface::hud_test {
namespace {

TEST_F(ValetPanels, ErasingAUnitsActorTakesItsValetPanelAway)
{
    fill_cockpit_points(cockpit());
    add_unit(101, 1, 1);
    join({{101, kWalkerRecord, 0}}, true);
    frame(kValetFrame);
    std::weak_ptr<vl_drawer_t> panel = by_actor(kWalkerRecord);
    ASSERT_FALSE(panel.expired());
    // Erasing goes through the interface and not the cockpit, so this covers the link between the
    // two.
    implement_->erase_actor(101);
    settle();
    EXPECT_TRUE(panel.expired());
    // The table by unit must be emptied as well, or it would keep an entry for a unit that no
    // longer exists.
    EXPECT_TRUE(cockpit().valet_drawers_by_unit.empty());
}

}  // namespace
}  // namespace rothmel::Interface::hud_test
