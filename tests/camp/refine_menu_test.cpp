// The refinery: the price table from the tuning values, the levels a purse pays for, and the
// refine list with its level menu, driven as the widgets would drive it; the weapon's plus, the
// purse, the sounds and the white flash are read back.
#include "camp/menus/refine_menu.h"

#include <limits>

#include "app/frame_step.h"
#include "battle/text/battle_text_fixture.h"
#include "camp/camp_io.h"
#include "camp/solid_flash.h"
#include "tests/camp/camp_fixture.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/store/store_rules_fixture.h"

namespace rothmel::test {
namespace {

// Checks how a weapon's levels are priced, offered and bought, from the price arithmetic up to the
// menus. The first fixture calls the level computation directly, mostly with hand-made price
// lists; the second opens a refinery camp over a single bag record, chooses that row in the list
// and decides on a row of the level menu. Money sits in value 3 and the weapon in the bag, so
// results are read back from there and from the recorded sounds. The camp is stepped to its end
// before the script variable "Result" is read.
constexpr std::int32_t kRefineHerb = 0x101;
constexpr std::int32_t kRefineSword = 0x26000101;

item_t refinable_sword(std::int32_t plus)
{
    item_t sword = make_item_ref(kRefineSword, 2);
    // The plus lives in words[1]; plus() reads it back, and the tests change it there directly.
    sword.words[1] = plus;
    return sword;
}

class RefineLevels : public ::testing::Test {
protected:
    RefineLevels()
    {
        folder.write("btUnit", fld1_of(std::vector{item_record(kRefineSword, 7)}));
        ResetGameData();
    }
    ~RefineLevels() override { ResetGameData(); }

    data_folder_t folder;
    // Output of refine_levels, reused between calls: each call replaces the old content, so an
    // empty result really means that nothing was listed.
    camp::refine_levels_t levels;
};

TEST_F(RefineLevels, ALevelBelowTheLastListsOneStep)
{
    const auto& prices = build_up_cost_table();
    // With the last argument true the purse is ignored: money is 0 here, yet the step costing
    // 999999 is listed. Each entry pairs a number of steps with the money change, hence the minus
    // sign.
    EXPECT_TRUE(camp::refine_levels(levels, prices, refinable_sword(98), 0, true));
    EXPECT_EQ(levels, (camp::refine_levels_t{{1, -999999}}));
    EXPECT_FALSE(camp::refine_levels(levels, prices, refinable_sword(99), 0, true)) << "no level above the last";
    EXPECT_TRUE(levels.empty());
}

TEST_F(RefineLevels, MoneyForExactlyThreeStepsListsThree)
{
    const std::vector<std::int32_t> prices{0, 100, 200, 300, 400};
    // Costs add up: 100, then 100 + 200 = 300, then 600, which uses up the purse exactly. The
    // fourth step would need 1000 and is left out.
    EXPECT_TRUE(camp::refine_levels(levels, prices, refinable_sword(0), 600, false));
    EXPECT_EQ(levels, (camp::refine_levels_t{{1, -100}, {2, -300}, {3, -600}}));
    // True with an empty list means there are levels left but the purse pays for none; false means
    // there is no level to offer at all.
    EXPECT_TRUE(camp::refine_levels(levels, prices, refinable_sword(0), 99, false));
    EXPECT_TRUE(levels.empty()) << "not even one";
}

TEST_F(RefineLevels, NegativeLevelsCostTheFirstPriceThatIsNotZero)
{
    const std::vector<std::int32_t> prices{0, 100, 200, 300};
    EXPECT_TRUE(camp::refine_levels(levels, prices, refinable_sword(-2), 0, true));
    // From -2 the steps to -1 and to 0 have no price of their own and cost 100 each, and the step
    // to 1 costs its own 100. Levels 2 and 3 then add 200 and 300, giving 500 and 800.
    EXPECT_EQ(levels, (camp::refine_levels_t{{1, -100}, {2, -200}, {3, -300}, {4, -500}, {5, -800}}));
    // A price below zero from a file pays nothing back.
    EXPECT_TRUE(camp::refine_levels(levels, {0, -100, 200}, refinable_sword(0), 0, true));
    // The price of -100 counts as 0, so the first step is free and the second costs the plain 200.
    EXPECT_EQ(levels, (camp::refine_levels_t{{1, 0}, {2, -200}}));
    // A plus far below zero lists only as many negative steps as the table has levels.
    EXPECT_TRUE(camp::refine_levels(levels, prices, refinable_sword(std::numeric_limits<std::int32_t>::min()), 0, true));
    // Three negative steps plus the three priced levels 1 to 3. Without the cap the smallest int
    // would ask for over two billion entries, and negating it would overflow.
    EXPECT_EQ(levels.size(), 3u + 3u);
    // No record: nothing.
    item_t unknown = refinable_sword(0);
    unknown.info = nullptr;
    EXPECT_FALSE(camp::refine_levels(levels, prices, unknown, 1000, true));
}

TEST(SolidFlash, StartsOpaqueHalvesAtAQuarterSecondAndIsGoneAtHalf)
{
    camp::solid_flash_t flash;
    // Counted while the flash exists, so its own drawer is among those expected below.
    const std::size_t drawers = ToplevelDrawCount();
    EXPECT_EQ(flash.current_alpha(), 255u);
    core::frame_t frame;
    // Two steps of 0.25 add up to exactly 0.5 in binary, so the final comparisons need no
    // tolerance. Halfway, 255 / 2 = 127.5 is cut down to 127.
    frame.delta = 0.25;
    flash.advance(frame);
    EXPECT_EQ(flash.current_alpha(), 127u);
    flash.advance(frame);
    EXPECT_EQ(flash.current_alpha(), 0u);
    EXPECT_GE(flash.elapsed, flash.duration);
    EXPECT_GE(drawers, 1u) << "drawn through the top-level list";
}

class RefineMenu : public camp_fixture {
protected:
    RefineMenu()
    {
        auto herb = item_record(kRefineHerb, 6);
        auto sword = item_record(kRefineSword, 7);
        sword.stack_limit = 1;
        folder.write("btUnit", fld1_of(std::vector{herb, sword}));
        folder.write("btText", battle::test::text_document(R"({"0": {"114": "not enough money", "118": "no further level",
                                                                     "121": "+%d", "167": "not a weapon"}})"));
        ResetGameData();
        bag().limit = 40;
        camp::InstallRefineMenu();
    }
    ~RefineMenu() override { ResetGameData(); }

    static item_container_t& bag() { return list_container(list_t::items).view_for_update(); }
    // Entry n of the table is the price of reaching level n, so going from 0 to 3 takes entries 1
    // to 3. Reading the live table keeps the menu tests independent of the actual prices.
    static std::int32_t three_steps()
    {
        const auto& prices = build_up_cost_table();
        return prices[1] + prices[2] + prices[3];
    }

    // The refinery's list and the level menu of its n-th row.
    std::shared_ptr<camp::refine_menu_t> open_levels(std::int32_t n)
    {
        open(std::make_shared<camp::refinery_t>(), std::make_shared<camp::camp_io_t>());
        core::frame_t frame = input_frame();
        top_menu()->on_decide(any::CAny(44), frame);
        list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(top_menu());
        if (!list) return nullptr;
        // Rows without data, such as a heading, do not use up n, because n-- is evaluated only
        // after the data check succeeds. The walk ends when value_at returns null.
        for (std::int32_t row = 0; const any::CAny* at = list->menu->value_at(row); ++row)
            if (camp::data_row_of(*at) != nullptr && n-- == 0) {
                core::frame_t decide = input_frame();
                list->on_decide(*at, decide);
                break;
            }
        // Null if the top menu is of another type, which the callers catch with ASSERT_TRUE.
        return std::dynamic_pointer_cast<camp::refine_menu_t>(top_menu());
    }
    // Ends the camp from whichever menu is on top. Callers drop their own menu pointer first and
    // this drops the list, so the test keeps no menu alive; the limit of 600 steps turns a camp
    // that never ends into a failed check instead of a hang.
    void close_camp()
    {
        list.reset();
        top_menu()->close_all();
        for (int frame = 0; frame < 600 && step_camp(); ++frame) {}
        EXPECT_EQ(camp::running_camp(), nullptr);
    }

    // The widget pads a row's text with its separator on both sides.
    static std::u16string row_text(camp::menu_node_t& menu, std::int32_t row)
    {
        const std::u16string& text = menu.menu->grid().GetItem({0, row})->text;
        const std::size_t first = text.find_first_not_of(u' ');
        const std::size_t last = text.find_last_not_of(u' ');
        // Text made of nothing but spaces has no first character to cut from, so it becomes an
        // empty string.
        return first == std::u16string::npos ? std::u16string() : text.substr(first, last - first + 1);
    }

    data_folder_t folder;
    battle::test::battle_text_scope_t texts;
    std::shared_ptr<camp::itemlike_menu_t> list;
};

TEST_F(RefineMenu, ARefinePaysRaisesFlashesAndPlaysBothSounds)
{
    bag().records.push_back(refinable_sword(0));
    // Exactly the price of three steps: the menu must stop at +3, and the purse must end at 0.
    set_ivalue(3, three_steps());
    auto menu = open_levels(0);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->levels_listed);
    EXPECT_EQ(sounds.back(), u"se001");
    EXPECT_EQ(rows(*menu).size(), 4u) << "three levels and the back row";
    EXPECT_EQ(row_text(*menu, 2), u"+3");
    step_camp();
    EXPECT_EQ(menu->menu->grid().GetCursor().row, 2) << "on the most the purse pays for";

    const std::size_t drawers = ToplevelDrawCount();
    core::frame_t frame = input_frame();
    menu->on_decide(any::CAny(3), frame);
    EXPECT_EQ(bag().records[0].plus(), 3);
    EXPECT_EQ(get_ivalue(3), 0);
    EXPECT_EQ(ToplevelDrawCount(), drawers + 1) << "the flash";
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[sounds.size() - 2], u"ef014");
    EXPECT_EQ(sounds.back(), u"ef228");
    // Kept for comparing addresses and not dereferenced, since the menu may be destroyed once the
    // test's own pointer is reset.
    const camp::refine_menu_t* const raw = menu.get();
    menu.reset();
    EXPECT_NE(top_menu().get(), raw) << "the level menu closed";
    close_camp();
    EXPECT_EQ(GetVar("Result"), 1) << "the refinery reports a refine";
}

TEST_F(RefineMenu, NothingRaisedIsARefusalThatChargesNothing)
{
    bag().records.push_back(refinable_sword(0));
    set_ivalue(3, three_steps());
    auto menu = open_levels(0);
    ASSERT_TRUE(menu);
    // The weapon reached the limit while the menu was open.
    bag().records[0].words[1] = 99;
    const std::size_t drawers = ToplevelDrawCount();
    core::frame_t frame = input_frame();
    menu->on_decide(any::CAny(1), frame);
    EXPECT_EQ(get_ivalue(3), three_steps());
    EXPECT_EQ(bag().records[0].plus(), 99);
    EXPECT_EQ(sounds.back(), u"se003");
    EXPECT_EQ(ToplevelDrawCount(), drawers) << "no flash";
    const camp::refine_menu_t* const raw = menu.get();
    menu.reset();
    EXPECT_EQ(top_menu().get(), raw) << "the level menu stays";
    close_camp();
    EXPECT_EQ(GetVar("Result"), 0);
}

TEST_F(RefineMenu, WhatCannotBeRefinedSaysWhy)
{
    struct refusal_case_t {
        item_t entry;
        std::int32_t money;
        const char16_t* message;
    };
    item_t herbs = make_item_ref(kRefineHerb, 2);
    herbs.stack.count = 2;
    // The first two cases have plenty of money, so the refusal can only come from the item; the
    // third has levels left and lacks just the money.
    const refusal_case_t cases[] = {
        {herbs, 100000000, u"not a weapon"},
        {refinable_sword(99), 100000000, u"no further level"},
        {refinable_sword(0), 0, u"not enough money"},
    };
    for (const refusal_case_t& c : cases) {
        // Replaces the bag's content, so row 0 of the list is this case's item and nothing remains
        // from the case before.
        bag().records.assign(1, c.entry);
        set_ivalue(3, c.money);
        auto menu = open_levels(0);
        ASSERT_TRUE(menu);
        EXPECT_FALSE(menu->levels_listed);
        EXPECT_EQ(sounds.back(), u"se003");
        EXPECT_EQ(rows(*menu).size(), 1u);
        EXPECT_EQ(row_text(*menu, 0), c.message);
        menu.reset();
        close_camp();
    }
}

}  // namespace
}  // namespace rothmel::test
