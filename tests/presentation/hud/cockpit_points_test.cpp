/*
 * Covers the places where the cockpit meets the rest of the presentation: the loss and alert
 * overlays, the radar's display mode and the drawers that follow actors. Commands are played
 * through the second container, or units are added and erased, then frames are stepped and the
 * cockpit's state is read. Effects that fade, and nodes that are removed, show only after those
 * frames, so the order of step and check matters. The fixture fills the cockpit and builds its
 * panels before each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "presentation/hud/actor_widgets.h"
#include "presentation/hud/cockpit_setup.h"
#include "presentation/hud/hp_drawer.h"
#include "presentation/hud/hud_fixture.h"
#include "presentation/hud/overlay_commands.h"
#include "presentation/hud/radar.h"
#include "presentation/hud/value_drawers.h"
#include "presentation/interface/actor.h"
#include "presentation/puppet/puppet.h"

namespace rothmel::Interface::hud_test {
namespace {

class CockpitPoints : public HudFixture {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        fill_cockpit_points(cockpit());
        // Level 1, HP 50/100, MP 2/4, TP 10/100, floor 1.
        cockpit().make_drawers(kWalkerRecord, 1, drawer_values_t{50.0, 2, 10}, drawer_values_t{100.0, 4, 100}, 1);
    }
};

TEST_F(CockpitPoints, TheLossOverlayDimsTheGaugePanels)
{
    play(make_show_loss_callback(*facade_, true, false));
    frames(10, 1.0 / 30.0);
    const double loss = cockpit().loss_value();
    // The loss must have left 1.0 by now, a third of a second in; otherwise the comparisons below
    // could pass on panels that were not dimmed at all.
    ASSERT_LT(loss, 1.0);
    EXPECT_EQ(cockpit().pc_drawer->loss, loss);
    EXPECT_EQ(cockpit().pc_drawer->bar->alpha, loss);
    EXPECT_EQ(cockpit().mp_drawer->number->alpha, loss);
    EXPECT_EQ(cockpit().tp_drawer->number->alpha, loss);
    EXPECT_EQ(cockpit().pc_drawer->frame_image->alpha, 1.0) << "the frames keep their opacity";
}

TEST_F(CockpitPoints, TheDisplayModeIsTheRadars)
{
    EXPECT_EQ(cockpit().display_mode(), 1);
    cockpit().set_display_mode(2);
    EXPECT_FALSE(cockpit().radar) << "switching the mode makes no radar";
    // This call does make the radar. From here on `set_display_mode` reaches the radar's own mode,
    // as the last check shows.
    cockpit().set_radar_mode(2);
    EXPECT_EQ(cockpit().display_mode(), 2);
    cockpit().set_display_mode(1);
    EXPECT_EQ(cockpit().radar->mode, 1);
}

}  // namespace
}  // namespace rothmel::Interface::hud_test

namespace rothmel::Interface::hud_test {
namespace {

TEST_F(CockpitPoints, TheAlertCommandsShowAndHideTheirOverlay)
{
    play(make_show_alert_callback(*facade_, true));
    play(make_show_anacoustic_callback(*facade_, true));
    frame(1.0 / 30.0);
    EXPECT_FALSE(cockpit().alert.expired());
    EXPECT_FALSE(cockpit().anacoustic.expired());
    play(make_show_alert_callback(*facade_, false));
    // Three seconds leave room for the fade. The anacoustic overlay, not hidden, is the control:
    // it must outlast the same frames.
    frames(90, 1.0 / 30.0);
    EXPECT_TRUE(cockpit().alert.expired()) << "hidden, it fades out and goes";
    EXPECT_FALSE(cockpit().anacoustic.expired());
}

}  // namespace
}  // namespace rothmel::Interface::hud_test

namespace rothmel::Interface::hud_test {
namespace {

// The puppet only watches its sources, so an entry whose owner has gone stays in the list as
// expired. Counting the live ones tells how many drawers still hold the actor.
std::size_t cockpit_points_live_inversions(const actor_t& actor)
{
    std::size_t live = 0;
    for (const auto& source : actor.puppet->invert_sources)
        live += source.expired() ? 0 : 1;
    return live;
}

// An actor with the widget flag gets the HUD's drawer at the caption order, which keeps its
// unit's size in cells as the unit's record and is taken along by the actor while it lives.
TEST_F(CockpitPoints, ANewActorWithTheWidgetFlagGetsItsDrawerAndRecord)
{
    const std::shared_ptr<actor_t> actor = add_unit(7, 2, 2, kWalkerRecord, 2);
    ASSERT_TRUE(actor && actor->widgets);
    EXPECT_EQ(cockpit().unit_size(7), std::optional<float>(2.0f));
    EXPECT_FALSE(cockpit().unit_size(8).has_value()) << "no actor, no record";

    // This list is separate from the cockpit's own, so the actor gets a second drawer. That is why
    // two live sources are expected below and one remains after this list lets its drawer go.
    actor_widgets_list_t list;
    list.add(*core_, actor);
    std::shared_ptr<actor_widgets_t> drawer = list.find(7);
    ASSERT_TRUE(drawer);
    EXPECT_EQ(drawer->order, 0x7fff800a);
    EXPECT_TRUE(drawn(drawer.get()));
    ASSERT_TRUE(actor->puppet);
    EXPECT_EQ(cockpit_points_live_inversions(*actor), 2u) << "taken along by both drawers, not inverted";
    // The local pointer must go first, since it would keep the drawer and its token alive beyond
    // the removal.
    drawer.reset();
    list.remove(7);
    EXPECT_EQ(list.record(7), nullptr);
    frame(1.0 / 30.0);  // the core lets removed nodes go at the frame's end
    EXPECT_EQ(cockpit_points_live_inversions(*actor), 1u) << "the token goes with the drawer";
}

TEST_F(CockpitPoints, ActorsWithoutTheWidgetFlagGetNoDrawerAndErasedOnesLoseTheirs)
{
    presentation::unit_view_t plain;
    plain.id = 9;
    plain.actor_id = kWalkerRecord;
    // Clears the widget flag; the actor itself is still made, only without a drawer or size
    // record.
    plain.flags[1] = 0;
    ASSERT_TRUE(implement_->add_unit_actor(plain));
    EXPECT_FALSE(cockpit().unit_size(9).has_value());

    add_unit(10, 1, 1);
    ASSERT_TRUE(cockpit().unit_size(10).has_value());
    implement_->erase_actor(10);
    frame(1.0 / 30.0);
    EXPECT_FALSE(cockpit().unit_size(10).has_value()) << "the unit's removal takes its drawer";

    actor_widgets_list_t list;
    list.add(*core_, add_unit(11, 3, 3));
    // Held weakly, so that the test does not itself keep the drawer alive.
    const std::weak_ptr<actor_widgets_t> drawer = list.find(11);
    // The actor is taken straight out of the map and the local list is not told. The drawer has to
    // notice the loss by itself during the next frame.
    implement_->actors.erase(11);
    frame(1.0 / 30.0);
    EXPECT_TRUE(drawer.expired()) << "a drawer goes once its actor has gone";
}

}  // namespace
}  // namespace rothmel::Interface::hud_test
