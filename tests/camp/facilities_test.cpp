#include <gtest/gtest.h>

#include "camp/camp_io.h"
#include "camp_fixture.h"
#include "zentlib/store/game_store.h"

using namespace rothmel;
using test::camp_fixture;

namespace {

using row_t = std::pair<std::int32_t, std::uint32_t>;
constexpr std::uint32_t Y = camp::kTradeColour;
constexpr std::uint32_t W = camp::kCommonColour;
constexpr std::uint32_t G = camp::kGreyColour;

// An interface in a battle that answers the camp's three questions as the test says.
class battle_io_t final : public camp::camp_io_t {
public:
    bool restricted = false;
    bool can_save = true;
    bool is_battle() const override { return true; }
    bool get_state_flag() override { return restricted; }
    bool is_state_open() override { return can_save; }
};

}  // namespace

// Each facility's command menu lists its commands in order, trade commands yellow, disabled
// ones grey with their negated number.
TEST_F(camp_fixture, EachFacilityListsItsCommands)
{
    struct case_t {
        const char* name;
        std::function<std::shared_ptr<camp::facilitator_t>()> make;
        std::shared_ptr<camp::io_t> io;
        std::vector<row_t> rows;
    };
    auto restricted = std::make_shared<battle_io_t>();
    restricted->restricted = true;
    restricted->can_save = false;
    const std::vector<case_t> cases = {
        {"shop", [] { return std::make_shared<camp::shop_t>(0, std::vector<std::uint32_t>{}); }, nullptr,
         {{45, Y}, {46, Y}, {35, W}, {43, W}}},
        {"exchange", [] { return std::make_shared<camp::shop_t>(2, std::vector<std::uint32_t>{}); }, nullptr,
         {{53, Y}, {35, W}, {43, W}}},
        {"odd shop mode", [] { return std::make_shared<camp::shop_t>(5, std::vector<std::uint32_t>{}); }, nullptr,
         {{35, W}, {43, W}}},
        {"refinery", [] { return std::make_shared<camp::refinery_t>(); }, nullptr, {{44, Y}, {46, Y}, {35, W}, {43, W}}},
        {"storage", [] { return std::make_shared<camp::storage_t>(); }, nullptr, {{47, Y}, {48, Y}, {35, W}, {43, W}}},
        {"delivery", [] { return std::make_shared<camp::delivery_t>(); }, nullptr, {{49, Y}, {35, W}, {43, W}}},
        {"barn", [] { return std::make_shared<camp::barn_t>(u""); }, nullptr,
         {{54, Y}, {56, Y}, {61, Y}, {75, W}, {43, W}}},
        {"camp, saving and loading off", [] { return camp::make_shared_camp_t(0); }, nullptr,
         {{34, W}, {69, W}, {-41, G}, {-40, G}, {43, W}}},
        {"camp in a battle", [] { return camp::make_shared_camp_t(1); }, std::make_shared<battle_io_t>(),
         {{34, W}, {-36, G}, {37, W}, {38, W}, {60, W}, {69, W}, {42, W}}},
        {"camp in a restricted battle", [] { return camp::make_shared_camp_t(1); }, restricted,
         {{34, W}, {-36, G}, {37, W}, {-38, G}, {-60, G}, {69, W}, {-42, G}}},
    };
    StoreSystemFlag(0, 0);
    StoreSystemFlag(1, 0);
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(c.make(), c.io), nullptr);
        const auto menu = top_menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(rows(*menu), c.rows);
        delete process::CampProcess().body;
    }
}

// A grey command buzzes and explains itself; an enabled one without a list buzzes only; a list
// that opened keeps the menu's place and chimes.
TEST_F(camp_fixture, CommandsRefuseBuzzOrOpen)
{
    ASSERT_NE(open(std::make_shared<camp::storage_t>()), nullptr);
    const auto menu = top_menu();
    core::frame_t frame = input_frame();
    menu->on_decide(any::CAny(std::int32_t{-41}), frame);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se003"});
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_TRUE(frame.input_enabled);

    sounds.clear();
    menu->on_decide(any::CAny(std::int32_t{47}), frame);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se003"}) << "no list yet";
    EXPECT_EQ(notices.size(), 1u);

    sounds.clear();
    int opened = 0;
    camp::ListOpeners()[47] = [&](camp::command_menu_t&) { return ++opened > 0; };
    menu->menu->grid().SetCursor({0, 1}, false);
    menu->on_decide(any::CAny(std::int32_t{47}), frame);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se001"});
    EXPECT_FALSE(frame.input_enabled);
    EXPECT_EQ(menu->store.row, 1);
}

// What the camp reports through "Result" when it closes: a shop its trades, the refinery
// whether it refined, the script's camp what it was asked for; Save in the script's camp
// closes it with 1 instead of opening the save screen.
TEST_F(camp_fixture, FacilitiesReportTheirOutcome)
{
    struct case_t {
        bool bought;
        bool sold;
        std::int32_t result;
    };
    for (const case_t& c : {case_t{true, true, 3}, case_t{false, true, 1}, case_t{true, false, 2}, case_t{false, false, 0}}) {
        SetVar("Result", -1);
        {
            camp::shop_t shop(0, {});
            shop.bought = c.bought;
            shop.sold = c.sold;
        }
        EXPECT_EQ(GetVar("Result"), c.result);
    }
    {
        camp::refinery_t refinery;
        refinery.refined = true;
    }
    EXPECT_EQ(GetVar("Result"), 1);
    SetVar("Result", -1);
    { camp::make_shared_camp_t(1); }
    EXPECT_EQ(GetVar("Result"), -1) << "a battle's camp reports nothing";

    StoreSystemFlag(1, 1);
    ASSERT_NE(open(camp::make_shared_camp_t(0)), nullptr);
    core::frame_t frame = input_frame();
    top_menu()->on_decide(any::CAny(std::int32_t{41}), frame);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se001"});
    EXPECT_FALSE(step_camp());
    EXPECT_EQ(GetVar("Result"), 1);
    StoreSystemFlag(1, 0);
}

// Return to title asks first; only yes shows the notice that leads back to the title.
TEST_F(camp_fixture, ReturnToTitleAsksThenClosesTheCamp)
{
    ASSERT_NE(open(camp::make_shared_camp_t(1), std::make_shared<battle_io_t>()), nullptr);
    core::frame_t frame = input_frame();
    top_menu()->on_decide(any::CAny(std::int32_t{42}), frame);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se001"});
    answers[0](false);
    EXPECT_TRUE(notices.empty());
    answers[0](true);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(notice_closers.size(), 1u);
}
