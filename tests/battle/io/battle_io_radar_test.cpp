// The battle's menus over a real HUD: two menus share one radar token, a wide radar shows in the
// corner while either holds it and comes back when both let go, and a token that outlives its
// HUD does nothing; the menus' texts stack on the caption band, a closed menu's text giving way
// to the one below.
#include <gtest/gtest.h>

#include <memory>

#include "battle/io/battle_io.h"
#include "battle/support/battle_main.h"
#include "battle/unit_fixture.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "framework/layer3d.h"
#include "presentation/hud/caption_drawer.h"
#include "presentation/hud/radar.h"
#include "presentation/interface/cockpit.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"

namespace rothmel::battle::test {
namespace {

class BattleIoRadar : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        lay_two_rooms();
        make_player({2, 2});
        core_ = make_pre_shared<core::core_t>(&layer_);
        implement_ = Interface::make_implement(*core_, &layer_, Interface::floor_extent_t{12, 5});
        facade_ = std::make_unique<Interface::interface_t>(implement_);
        driver_ = make_battle_main(system_, core_.get(), facade_.get());
        io_ = make_io(driver_);
        implement_->cockpit->make_drawers(0, 1, {}, {}, 1);
    }
    void TearDown() override
    {
        io_.reset();
        driver_.reset();
        facade_.reset();
        implement_.reset();
        core_.reset();
        unit_fixture::TearDown();
    }
    // Plays what the interface queued and gives the wide band a frame to show its newest live text.
    std::u16string shown_help()
    {
        core::frame_t record;
        record.running = true;
        record.advancing = true;
        record.delta = 1.0 / 30.0;
        for (int pass = 0; pass < 4; ++pass)
            core_->advancers.advance_all(record);
        const Interface::caption_drawer_t& band = *implement_->cockpit->captions[1];
        return band.lines[1] && band.state != Interface::caption_drawer_t::kIdle ? band.lines[1]->text() : u"";
    }
    std::int32_t requests_showing(std::u16string_view text) const
    {
        std::int32_t count = 0;
        for (const Interface::caption_request_t& request : implement_->cockpit->captions[1]->requests)
            count += request.second.view() == text ? 1 : 0;
        return count;
    }
    std::int32_t radar_mode() const { return implement_->cockpit->radar ? implement_->cockpit->radar->mode : 1; }

    core::has_3d_t layer_;
    std::shared_ptr<core::core_t> core_;
    std::shared_ptr<Interface::implement_t> implement_;
    std::unique_ptr<Interface::interface_t> facade_;
    std::shared_ptr<main_t> driver_;
    std::shared_ptr<io_t> io_;
};

TEST_F(BattleIoRadar, TwoMenusShareOneTokenAndTheWideRadarComesBackWhenBothClose)
{
    implement_->cockpit->set_radar_mode(2);
    std::shared_ptr<const void> first = io_->squeeze_youkai();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(radar_mode(), 1) << "in the corner while a menu is open";
    std::shared_ptr<const void> second = io_->squeeze_youkai();
    EXPECT_EQ(second, first) << "one token for both menus";
    first.reset();
    EXPECT_EQ(radar_mode(), 1) << "the other menu still holds it";
    second.reset();
    EXPECT_EQ(radar_mode(), 2);

    // A radar not in its wide mode is left as it is.
    implement_->cockpit->set_radar_mode(3);
    std::shared_ptr<const void> third = io_->squeeze_youkai();
    EXPECT_EQ(radar_mode(), 3);
    third.reset();
    EXPECT_EQ(radar_mode(), 3);
}

TEST_F(BattleIoRadar, ATokenOutlivingItsHudDoesNothingAndNoDriverGivesNone)
{
    implement_->cockpit->set_radar_mode(2);
    std::shared_ptr<const void> held = io_->squeeze_youkai();
    ASSERT_NE(held, nullptr);
    driver_.reset();
    facade_.reset();
    implement_.reset();
    held.reset();  // the cockpit is gone: nothing to bring back, and no crash
    EXPECT_EQ(io_->squeeze_youkai(), nullptr);
}

TEST_F(BattleIoRadar, AClosedMenusTextGivesWayToTheOneBelowAndAnEmptyTextShowsItAgain)
{
    auto belongings = std::make_shared<int>(1);
    auto sub_menu = std::make_shared<int>(2);
    EXPECT_TRUE(io_->show_caption(u"Gold 10", belongings, false));
    EXPECT_EQ(shown_help(), u"Gold 10");
    EXPECT_TRUE(io_->show_caption(u"Gold 7", sub_menu, false));
    EXPECT_EQ(shown_help(), u"Gold 7");

    sub_menu.reset();
    EXPECT_TRUE(io_->show_caption(u"", belongings, false));
    EXPECT_EQ(shown_help(), u"Gold 10");
    EXPECT_EQ(requests_showing(u"Gold 10"), 2) << "the closed menu's text left the stack: the one below is shown again";
}

TEST_F(BattleIoRadar, ReplacingEmptiesTheStackAndNoOwnerShowsNothing)
{
    auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    EXPECT_TRUE(io_->show_caption(u"Gold 10", first, false));
    EXPECT_TRUE(io_->show_caption(u"Gold 3", second, true));
    EXPECT_EQ(shown_help(), u"Gold 3");
    second.reset();
    auto third = std::make_shared<int>(3);
    EXPECT_TRUE(io_->show_caption(u"", third, false));
    shown_help();
    EXPECT_EQ(requests_showing(u"Gold 10"), 1) << "the first text went with the replace: it is not shown again";

    EXPECT_FALSE(io_->show_caption(u"Gold 1", nullptr, false));
    EXPECT_FALSE(io_->show_caption(u"Gold 1", nullptr, true));
    driver_.reset();
    EXPECT_FALSE(io_->show_caption(u"Gold 1", first, false)) << "the battle is gone";
}

}  // namespace
}  // namespace rothmel::battle::test
