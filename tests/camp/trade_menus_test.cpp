// Trading through the camp's list menus: a shop over a fake story scene, the player's choices
// sent to the menus as the widgets would send them, the purse, the bag and the captions read
// back.
#include "camp/menus/trade_menus.h"

#include <algorithm>
#include <cstring>

#include "camp/camp_io.h"
#include "camp/viewers/captions.h"
#include "camp/viewers/money_viewer.h"
#include "tests/camp/camp_fixture.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/store/store_rules_fixture.h"

namespace rothmel::test {
namespace {

constexpr std::int32_t kHerb = 0x101;
// Both ids end in 0x101 and differ only in their high bits, so code that dropped those bits would
// mix up the herb and the sword.
constexpr std::int32_t kSword = 0x26000101;

// Every test starts from the same shop: herbs at 100, a sword at 300, a purse of 1000 and 40
// places in the bag. Expected amounts below are worked out from these numbers, so a change here
// shifts most of them.
class TradeMenus : public camp_fixture {
protected:
    // The data files are written before the reset, and the purse and the bag limit are set after
    // it, so the reset cannot undo them.
    TradeMenus()
    {
        auto herb = item_record(kHerb, 6);
        // The price is ten times this word, for buying and for selling alike: 10 gives 100 for a
        // herb, and the sword's 30 gives 300.
        herb.word_20 = 10;  // 100
        auto coin = item_record(camp::kCurrencyItem, 6);
        auto sword = item_record(kSword, 7);
        sword.word_20 = 30;
        sword.stack_limit = 1;
        folder.write("btUnit", fld1_of(std::vector{herb, coin, sword}));
        auto goods = blank<info::shopinf_t>();
        goods.id = 1;
        // The order fixes the rows of the buying list: herbs are row 0 and the sword row 1, which
        // the tests pass to choose(). The zeros after them add no goods.
        const std::int32_t units[4] = {kHerb, kSword, 0, 0};
        std::memcpy(goods.reserved_4, units, sizeof units);
        folder.write("btShop", fld1_of(std::vector{goods}));
        ResetGameData();
        // Value 3 is the purse; the tests read their money back from it.
        set_ivalue(3, 1000);
        bag().limit = 40;
        camp::InstallTradeMenus();
    }
    // The folder is a member, so it still exists while this body resets the game data.
    ~TradeMenus() override { ResetGameData(); }

    // Gives the live bag, so a test sees what a menu has just changed without fetching a copy.
    static item_container_t& bag() { return list_container(list_t::items).view_for_update(); }
    // The count applies to stackable items only; for an individual item such as the sword it is
    // ignored.
    static item_t piece(std::int32_t id, std::int32_t count = 1)
    {
        item_t item = make_item_ref(id, 2);
        if (!item.individual()) item.stack.count = count;
        return item;
    }

    // The 1 in the list is the id of the goods record the constructor wrote.
    camp::system_t* open_shop()
    {
        return open(std::make_shared<camp::shop_t>(0, std::vector<std::uint32_t>{1}), std::make_shared<camp::camp_io_t>());
    }
    // Decides the command in the command menu and answers the list it opened.
    std::shared_ptr<camp::itemlike_menu_t> open_list(std::int32_t command)
    {
        core::frame_t frame = input_frame();
        // Command 45 opens the list of goods to buy and 46 the list of the bag's items to sell.
        // The cast gives null if something else ended up on top, so callers check the result.
        top_menu()->on_decide(any::CAny(command), frame);
        return std::dynamic_pointer_cast<camp::itemlike_menu_t>(top_menu());
    }
    // Decides the list's n-th item row and answers the quantity menu it opened.
    template <class Menu>
    static std::shared_ptr<Menu> choose(camp::itemlike_menu_t& list, std::int32_t n)
    {
        core::frame_t frame = input_frame();
        const any::CAny* value = nullptr;
        // Rows that carry no item are passed over without being counted, because n only drops once
        // the left side of the && holds. With n = 1 the first item row lowers it to 0 and the
        // second one matches. A null from value_at ends the search.
        for (std::int32_t row = 0; const any::CAny* at = list.menu->value_at(row); ++row)
            if (camp::data_row_of(*at) != nullptr && n-- == 0) {
                value = at;
                break;
            }
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the next line keeps the null from being dereferenced.
        EXPECT_NE(value, nullptr);
        if (value != nullptr) list.on_decide(*value, frame);
        return std::dynamic_pointer_cast<Menu>(top_menu());
    }
    // Closes every menu; the scene ends once no node is held (the test drops its own first).
    static void close_camp()
    {
        top_menu()->close_all();
        // The scene needs several frames to wind down. The limit of 600 turns a node that is still
        // held into a failed check below instead of an endless loop.
        for (int frame = 0; frame < 600 && step_camp(); ++frame) {}
        EXPECT_EQ(camp::running_camp(), nullptr);
    }
    // Reads the rows from top to bottom and drops their colours. The back row reads as 0, so it
    // appears at the end of a list of quantities.
    static std::vector<std::int32_t> quantities(camp::menu_node_t& menu)
    {
        std::vector<std::int32_t> out;
        for (const auto& [value, colour] : rows(menu)) out.push_back(value);
        return out;
    }
    // Compares whole captions, colour tag included, so "300" does not match "[ffff796a]300".
    // Without any captions the answer is false.
    static bool shown(const std::u16string& text)
    {
        const auto captions = camp::get_captions();
        if (!captions) return false;
        const auto texts = captions->shown_texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    data_folder_t folder;
};

TEST_F(TradeMenus, BuyingThreeHerbsPaysThreeHundredAndPreviewsIt)
{
    open_shop();
    auto list = open_list(45);
    ASSERT_TRUE(list);
    EXPECT_EQ(sounds.back(), u"se001");
    // The menu classes are named from the shop's side: the player buys through sell_menu_t and
    // sells through buy_menu_t.
    auto menu = choose<camp::sell_menu_t>(*list, 0);
    ASSERT_TRUE(menu);
    // A purse of 1000 at 100 each allows ten herbs, fewer than the bag could take, so money sets
    // the top row.
    EXPECT_EQ(quantities(*menu), (std::vector<std::int32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0})) << "ten, then the back row";
    // The cursor on quantity 3: the captions show the change and what is left.
    menu->on_cursor(menu->menu->value_at(7), menu->cursor_holders);
    // Row 7 of a list that starts at 10 is quantity 3, which costs 300 and leaves 700. The purse,
    // the change and the remainder are three separate captions, the last two with their own
    // colours.
    EXPECT_TRUE(shown(u"1000"));
    EXPECT_TRUE(shown(u"[ffff796a]300"));
    EXPECT_TRUE(shown(u"[ffffc060]700"));

    core::frame_t frame = input_frame();
    // Deciding takes the quantity itself, not a row number, and does not depend on where the
    // cursor stands.
    menu->on_decide(any::CAny(3), frame);
    EXPECT_EQ(get_ivalue(3), 700);
    ASSERT_EQ(bag().records.size(), 1u);
    EXPECT_EQ(bag().records[0].id, kHerb);
    EXPECT_EQ(bag().records[0].stack.count, 3);
    EXPECT_EQ(sounds.back(), u"se087");

    // The list takes the keys again once the quantity menu is gone.
    menu.reset();
    for (int frame = 0; frame < 3; ++frame) step_camp();
    EXPECT_TRUE(list->menu->grid().IsFront());
    // The cancel is only queued here; the frames stepped next let the list act on it and play its
    // sound.
    list->menu->inject_cancel();
    for (int frame = 0; frame < 3; ++frame) step_camp();
    EXPECT_EQ(sounds.back(), u"se002");
    list.reset();
    close_camp();
    // The script variable tells the story what happened in the shop: 1 after this purchase, 2
    // after the sales in the test further down.
    EXPECT_EQ(GetVar("Result"), 1);
}

// Whatever the goods, the quantity menu opens on 1 once it is laid out, whether all its rows show
// (the sword: 3, 2, 1) or it scrolls (the herbs: 10 to 1), and Return there buys one.
TEST_F(TradeMenus, TheQuantityMenuOpensOnOneAndReturnBuysOne)
{
    struct case_t {
        const char* name;
        std::int32_t row;
        std::int32_t id;
        std::int32_t most;
        std::int32_t money_after;
    };
    const case_t cases[] = {
        {"herbs, ten affordable", 0, kHerb, 10, 900},
        {"the sword, three affordable", 1, kSword, 3, 700},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, and the herb case leaves 900 in the purse and a herb in the
        // bag, so both are restored before each round.
        set_ivalue(3, 1000);
        bag().records.clear();
        open_shop();
        auto list = open_list(45);
        ASSERT_TRUE(list);
        for (int frame = 0; frame < 3; ++frame) step_camp();
        auto menu = choose<camp::sell_menu_t>(*list, c.row);
        ASSERT_TRUE(menu);
        EXPECT_EQ(quantities(*menu).front(), c.most);
        for (int frame = 0; frame < 3; ++frame) step_camp();
        // The row is taken from the grid's own cursor rather than assumed, since quantity 1 sits
        // at row 9 for the herbs and at row 2 for the sword.
        const any::CAny* under = menu->menu->value_at(menu->menu->grid().GetCursor().row);
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(under->ReadInt(), 1);
        core::frame_t frame = input_frame();
        menu->on_decide(*under, frame);
        EXPECT_EQ(get_ivalue(3), c.money_after);
        ASSERT_EQ(bag().records.size(), 1u);
        EXPECT_EQ(bag().records[0].id, c.id);
        if (!bag().records[0].individual()) {
            EXPECT_EQ(bag().records[0].stack.count, 1);
        }
        // Both pointers hold menu nodes, so they must go before close_camp(), which waits for the
        // scene to end.
        menu.reset();
        list.reset();
        close_camp();
    }
}

TEST_F(TradeMenus, WhatCannotBeBoughtShowsWhy)
{
    struct case_t {
        const char* name;
        std::int32_t money;
        std::uint32_t limit;
        std::vector<std::int32_t> rows;
        const char* sound;
    };
    // The first two cases sit on either side of the price of 100. The third has plenty of money
    // but a limit of 0, so only the bag stands in the way.
    const case_t cases[] = {
        {"money for exactly one", 100, 40, {1, 0}, "se001"},
        {"one less: the shortage message alone", 99, 40, {}, "se003"},
        {"a full bag: the no-room message alone", 1000, 0, {}, "se003"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        set_ivalue(3, c.money);
        bag().limit = c.limit;
        open_shop();
        auto menu = choose<camp::sell_menu_t>(*open_list(45), 0);
        ASSERT_TRUE(menu);
        // The menu opens even when nothing can be bought; the flag tells a list of quantities from
        // a lone message.
        EXPECT_EQ(menu->quantities_listed, !c.rows.empty());
        if (!c.rows.empty()) {
            EXPECT_EQ(quantities(*menu), c.rows);
        }
        // The sound names are plain ASCII, so widening them char by char gives the UTF-16 text
        // that the sound log holds.
        const std::u16string sound(c.sound, c.sound + std::char_traits<char>::length(c.sound));
        EXPECT_EQ(sounds.back(), sound);
        menu.reset();
        close_camp();
    }
}

TEST_F(TradeMenus, ASaleSpansEntriesOfOneItemAndAnItemSellsAlone)
{
    // The herbs are split by the sword on purpose: the sale has to find the second stack beyond an
    // entry of another item.
    bag().push_copy(piece(kHerb, 3));
    bag().push_copy(piece(kSword));
    bag().push_copy(piece(kHerb, 4));
    open_shop();
    auto list = open_list(46);
    ASSERT_TRUE(list);
    auto menu = choose<camp::buy_menu_t>(*list, 0);
    ASSERT_TRUE(menu);
    EXPECT_EQ(quantities(*menu).front(), 7) << "both stacks of herbs";
    core::frame_t frame = input_frame();
    // Selling 5 uses up the stack of 3 and takes 2 from the stack of 4. The emptied entry is
    // removed, so the sword moves to index 0 and the 2 herbs left follow at index 1.
    menu->on_decide(any::CAny(5), frame);
    EXPECT_EQ(get_ivalue(3), 1500);
    ASSERT_EQ(bag().records.size(), 2u);
    EXPECT_EQ(bag().records[0].id, kSword);
    EXPECT_EQ(bag().records[1].stack.count, 2);
    EXPECT_EQ(sounds.back(), u"se087");

    // The list is built again when it regains the focus: the sword is its first row now.
    list->reopen();
    menu = choose<camp::buy_menu_t>(*list, 0);
    ASSERT_TRUE(menu);
    EXPECT_EQ(quantities(*menu), (std::vector<std::int32_t>{1, 0})) << "the single row, then the back row";
    frame = input_frame();
    menu->on_decide(any::CAny(1), frame);
    EXPECT_EQ(get_ivalue(3), 1800);
    EXPECT_EQ(bag().records.size(), 1u);
    menu.reset();
    list.reset();
    close_camp();
    EXPECT_EQ(GetVar("Result"), 2);
}

TEST_F(TradeMenus, ASaleStopsAtTheMoneyCap)
{
    // Tuning value 9 is the money cap. At 1100 the purse of 1000 has room for exactly one herb at
    // 100.
    tuning_t cap(std::map<std::uint32_t, double>{{9, 1100.0}});
    bag().push_copy(piece(kHerb, 3));
    open_shop();
    auto menu = choose<camp::buy_menu_t>(*open_list(46), 0);
    ASSERT_TRUE(menu);
    EXPECT_EQ(quantities(*menu), (std::vector<std::int32_t>{1, 0})) << "room for 100 more";
    core::frame_t frame = input_frame();
    // Asks for 3 although the menu offered 1, to show that the limit is applied again when the
    // sale is made.
    menu->on_decide(any::CAny(3), frame);
    EXPECT_EQ(get_ivalue(3), 1100) << "a wrong quantity still sells no more than the cap allows";
    EXPECT_EQ(bag().records[0].stack.count, 2);
    menu.reset();
    close_camp();
}

TEST_F(TradeMenus, CurrenciesReadAndWriteTheirOwnStore)
{
    // Currency 1 is counted as an item in the bag, so it can be spent down but not raised: 9
    // leaves the 5 alone, and -3 ends at 0.
    bag().push_copy(piece(camp::kCurrencyItem, 5));
    EXPECT_EQ(camp::currency_amount(1), 5);
    camp::set_currency_amount(1, 9);
    EXPECT_EQ(camp::currency_amount(1), 5) << "a larger value adds nothing";
    camp::set_currency_amount(1, 1);
    EXPECT_EQ(camp::currency_amount(1), 1);
    camp::set_currency_amount(1, -3);
    EXPECT_EQ(camp::currency_amount(1), 0);
    camp::set_currency_amount(2, 42);
    EXPECT_EQ(camp::currency_amount(2), 42);
    // An unknown currency ignores the write and reads as 0. The last check shows that none of
    // these writes reached the purse.
    camp::set_currency_amount(7, 42);
    EXPECT_EQ(camp::currency_amount(7), 0);
    EXPECT_EQ(get_ivalue(3), 1000);
}

TEST_F(TradeMenus, TheNewestLivePreviewShows)
{
    open_shop();
    camp::system_t* shop = camp::running_camp();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->money_viewer);
    // A preview lasts as long as its returned handle is held. While both live, the newer one
    // decides the captions: 1000 + 30 gives 1030.
    auto older = shop->money_viewer->preview(-120);
    auto newer = shop->money_viewer->preview(30);
    EXPECT_TRUE(shown(u"[ff6ab5ff]30"));
    EXPECT_TRUE(shown(u"[ffffc060]1030"));
    newer.reset();
    // Dropping a handle shows in the captions after a frame; then the older preview returns, with
    // 1000 - 120 = 880.
    step_camp();
    EXPECT_TRUE(shown(u"[ffff796a]120"));
    EXPECT_TRUE(shown(u"[ffffc060]880"));
    older.reset();
    step_camp();
    EXPECT_FALSE(shown(u"[ffff796a]120"));
    EXPECT_TRUE(shown(u"1000"));
    close_camp();
}

TEST_F(TradeMenus, ASaleListOfTwoPagesTurnsByItsPageButtons)
{
    // Fifteen swords need fifteen rows, since each takes its own entry; at ten rows a page that
    // makes two pages.
    for (int i = 0; i < 15; ++i) bag().records.push_back(piece(kSword));
    open_shop();
    auto list = open_list(46);
    ASSERT_TRUE(list);
    ASSERT_NE(list->menu->button(widget::menu::menu_t::kLeft), nullptr);
    ASSERT_NE(list->menu->button(widget::menu::menu_t::kRight), nullptr);
    core::frame_t frame = input_frame();
    // The value is the direction to turn, and the last argument says whether the button is being
    // held down.
    EXPECT_TRUE(list->menu->on_aux_button(frame, any::CAny(1), false));
    EXPECT_EQ(list->plugin->page(), 1);
    ASSERT_NE(list->menu->button(widget::menu::menu_t::kRight), nullptr) << "the rebuilt list keeps its buttons";
    EXPECT_TRUE(list->menu->on_aux_button(frame, any::CAny(1), true));
    EXPECT_EQ(list->plugin->page(), 1) << "a held button stops at the last page";
    EXPECT_TRUE(list->menu->on_aux_button(frame, any::CAny(1), false));
    EXPECT_EQ(list->plugin->page(), 0) << "a single press wraps";

    bag().records.resize(5);
    list->reopen();
    EXPECT_EQ(list->menu->button(widget::menu::menu_t::kLeft), nullptr) << "one page has no buttons";
    EXPECT_EQ(list->menu->button(widget::menu::menu_t::kRight), nullptr);
}

TEST(ListPaging, TenRowsAPageWrappingOnlyOnSinglePresses)
{
    camp::paged_item_plugin_t paging;
    struct case_t {
        std::size_t rows;
        std::int32_t pages;
    };
    // An empty list still counts as one page. The order matters: the last case leaves three pages,
    // which the turns below rely on.
    for (const case_t c : {case_t{0, 1}, case_t{10, 1}, case_t{11, 2}, case_t{25, 3}}) {
        SCOPED_TRACE(c.rows);
        paging.page_range(c.rows);
        EXPECT_EQ(paging.page_count, c.pages);
    }
    EXPECT_EQ(paging.page, 0);
    // True means that the key was handled, not that the page changed; only a step of 0 gives
    // false.
    EXPECT_TRUE(paging.turn(-1, true));
    EXPECT_EQ(paging.page, 0) << "a held key stops at the first page";
    EXPECT_TRUE(paging.turn(-1, false));
    EXPECT_EQ(paging.page, 2) << "a single press wraps";
    EXPECT_TRUE(paging.turn(1, true));
    EXPECT_EQ(paging.page, 2);
    EXPECT_TRUE(paging.turn(1, false));
    EXPECT_EQ(paging.page, 0);
    EXPECT_FALSE(paging.turn(0, false));

    paging.page = 2;
    // The range is half open: page 2 of 21 rows holds row 20 alone. With 9 rows only page 0
    // remains, so the page is moved back before the range is worked out.
    EXPECT_EQ(paging.page_range(21), (std::pair<std::size_t, std::size_t>{20, 21}));
    EXPECT_EQ(paging.page_range(9), (std::pair<std::size_t, std::size_t>{0, 9})) << "a shrunk list clamps its page";
    EXPECT_EQ(paging.page, 0);
}

TEST(SubmenuAnchor, BesideTheCursorsVisibleRow)
{
    const camp::list_geometry_t list{422.0f, 150.0f, 337.0f, 30};
    // The height is the list's top plus the row times the row height: 150 + 2 * 30 = 210. The -40
    // shifts the point sideways, from 752 to 712, and the final 1 in the next check moves it down
    // one row, to 240.
    EXPECT_EQ(camp::anchor_point(list, 2, -40, 0), D3DXVECTOR2(712.0f, 210.0f));
    EXPECT_EQ(camp::anchor_point(list, 2, 0, 1), D3DXVECTOR2(752.0f, 240.0f));
}

}  // namespace
}  // namespace rothmel::test
