#include <gtest/gtest.h>

#include <memory>

#include "presentation/hud/cockpit_setup.h"
#include "presentation/hud/hp_drawer.h"
#include "presentation/hud/hud_fixture.h"
#include "presentation/hud/overlay_commands.h"
#include "presentation/hud/radar.h"
#include "presentation/hud/value_drawers.h"

namespace rothmel::Interface::hud_test {
namespace {

class CockpitPoints : public HudFixture {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        fill_cockpit_points(cockpit());
        cockpit().make_drawers(kWalkerRecord, 1, drawer_values_t{50.0, 2, 10}, drawer_values_t{100.0, 4, 100}, 1);
    }
};

TEST_F(CockpitPoints, TheLossOverlayDimsTheGaugePanels)
{
    play(make_show_loss_callback(*facade_, true, false));
    frames(10, 1.0 / 30.0);
    const double loss = cockpit().loss_value();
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
    frames(90, 1.0 / 30.0);
    EXPECT_TRUE(cockpit().alert.expired()) << "hidden, it fades out and goes";
    EXPECT_FALSE(cockpit().anacoustic.expired());
}

}  // namespace
}  // namespace rothmel::Interface::hud_test
