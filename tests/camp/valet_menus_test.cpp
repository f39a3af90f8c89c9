// The barn's companion lists: buildup, youkon reset and youriki ranks over a fake story scene,
// the player's choices sent to the menus as the widgets would send them, the store, the purse,
// the sounds, notices and questions read back.
#include "camp/menus/valet_menus.h"

#include "camp/menus/distribute_menu.h"
#include "camp/unit_figure.h"
#include "camp/valet_sheet.h"

#include "app/frame_step.h"

#include <algorithm>
#include <map>

#include "battle/text/battle_text_fixture.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_io.h"
#include "ui/text_widgets.h"
#include "camp_fixture.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/store_rules_fixture.h"

namespace rothmel::test {
namespace {

// The names in the btText document are keyed by these ids in decimal: 16777232 is 0x01000010, the
// fox, and 50331652 is 0x03000004, the spark. The owl and the hare have no name there, so expected
// texts speak of the fox alone.
constexpr std::int32_t kBarnFox = 0x01000010;
constexpr std::int32_t kBarnOwl = 0x01000011;
constexpr std::int32_t kBarnHare = 0x01000012;
constexpr std::int32_t kBarnSpark = 0x03000004;
constexpr std::int32_t kBarnGale = 0x03000005;

// Starts from a blank record, so a test depends on no unit field but the ones set here.
info::unitinf_t barn_valet_unit(std::int32_t id)
{
    auto unit = blank<info::unitinf_t>();
    unit.id = id;
    unit.type = 1;
    unit.valet_min_level = 1;
    unit.stats[0] = 50.0f;
    return unit;
}

// Builds a small game on disk and in the store, then drives the real menus over it. A typical test
// sets the store, opens a list with open_list, enters a companion's menu with choose_first and
// acts through decide or press. What the menus did is read from the store and from sounds,
// notices, questions and answers.
class ValetMenus : public camp_fixture {
protected:
    ValetMenus()
    {
        // Records 0 and 1 need no experience and each later one 100 more than the one before:
        // record 2 has 100, record 119 has 11800.
        std::vector<info::levelinf_t> levels;
        for (int n = 0; n < 120; ++n) {
            auto record = blank<info::levelinf_t>();
            record.exp = n <= 1 ? 0 : 100 * (n - 1);
            levels.push_back(record);
        }
        folder.write("btLevel", fld1_of(levels));
        // The owl's record comes first in the file, so it sorts before the fox; the hare has no
        // unit record and comes last.
        folder.write("btUnit", fld1_of(std::vector{barn_valet_unit(kBarnOwl), barn_valet_unit(kBarnFox)}));
        // The third field ties a skill to its youriki rank: Spark to 1 and Gale to 2. The rank
        // tests count on it when steps[1] must carry Gale and when raising to rank 2 reports both
        // skills.
        auto master = blank<info::masterinf_t>();
        master.id = kBarnFox;
        master.entries[0] = {kBarnSpark, 0x7fff, 1, 0.0f};
        master.entries[1] = {kBarnGale, 0x7fff, 2, 0.0f};
        folder.write("btMaster", fld1_of(std::vector{master}));
        // The expected notices and questions are built from these texts, with %s and %d filled in.
        // The arrow under 4 and the question mark under 17 are what the hidden values test counts
        // on the sheet.
        folder.write("btText", battle::test::text_document(R"({
            "0": {"4": "->", "17": "?", "43": "Back", "57": "Confirm", "59": "Share", "152": "Share %s?", "158": "Pool short",
                  "159": "Full", "160": "Not raised", "161": "Empty", "162": "Nothing pending", "58": "Reset", "62": "Reset", "114": "No money", "121": "+%d", "153": "Reset %s?",
                  "154": "%s gained", "155": "%s cleared", "157": "Nothing", "164": "Reached", "165": "No points",
                  "166": "Top", "171": "%s grew", "172": "%s ranked", "173": "Lv %d", "175": "Learned %s",
                  "186": "Give up %s?", "187": "%s gave up", "188": "No rank", "189": "Rank %s", "190": "Shut %s",
                  "191": "Held %s"},
            "1": {"16777232": "Fox", "50331652": "Spark", "50331653": "Gale"}})"));
        // The tables are on disk before the store is reset and the rule caches dropped, so nothing
        // worked out for an earlier test carries over. The purse and the fox come after the reset,
        // which would otherwise undo them.
        ResetGameData();
        reset_rule_caches();
        // Value 3 is the purse and value 4 the pool of unassigned youkon points. Tests that don't
        // set the purse themselves start with these 1000.
        set_ivalue(3, 1000);
        add_companion(kBarnFox, 0);
        camp::InstallValetMenus();
    }
    ~ValetMenus() override
    {
        // A test may end with its menus still open. The body left in the camp process is deleted
        // before the store is reset, so no menu outlives the data it shows.
        if (auto* body = process::CampProcess().body) delete body;
        ResetGameData();
    }

    std::shared_ptr<camp::itemlike_menu_t> open_list(std::int32_t command)
    {
        // Null here means that the barn did not open. The cast at the end also gives null when the
        // command led to something other than a list, so callers assert the result before using
        // it. The commands used are 54 for buildup, 56 for youkon and 61 for youriki.
        if (open(std::make_shared<camp::barn_t>(u""), std::make_shared<camp::camp_io_t>()) == nullptr) return nullptr;
        core::frame_t frame = input_frame();
        top_menu()->on_decide(any::CAny(command), frame);
        return std::dynamic_pointer_cast<camp::itemlike_menu_t>(top_menu());
    }
    // Decides the list's first valet row and answers the menu it opened.
    template <class Menu>
    static std::shared_ptr<Menu> choose_first(camp::itemlike_menu_t& list)
    {
        core::frame_t frame = input_frame();
        // Rows without a data row are passed over, and value_at ends the loop with null after the
        // last row. If no companion is listed, nothing is decided and the cast below is made on
        // whatever menu is already on top.
        for (std::int32_t row = 0; const any::CAny* at = list.menu->value_at(row); ++row)
            if (camp::data_row_of(*at) != nullptr) {
                list.on_decide(*at, frame);
                // The decision can put another menu on top, so the walk stops here and the row's
                // pointer is not used again.
                break;
            }
        return std::dynamic_pointer_cast<Menu>(top_menu());
    }
    // Keeps the rows whose value is a plain number, in screen order. For a buildup menu these are
    // the level counts on offer, for a submenu its command numbers.
    static std::vector<std::int32_t> int_rows(camp::menu_node_t& menu)
    {
        std::vector<std::int32_t> out;
        for (std::int32_t row = 0; const any::CAny* value = menu.menu->value_at(row); ++row)
            if (value->kind() == any::CAny::kInt32) out.push_back(value->ReadInt());
        return out;
    }
    // Needs the fox in the store, which the constructor sees to. The reference leads into the
    // store itself, so writing through it changes the saved record.
    static dvalet_record_t& fox() { return *find_companion_for_update(kBarnFox); }
    // A key or wheel press on the grid, applied in the next input pass.
    static void press(camp::distribute_menu_t& menu, menu2::Input_ID id, bool repeat = false)
    {
        menu2::input_event_t event;
        event.id = id;
        event.word = repeat ? menu2::kEventRepeat : menu2::kEventPressed;
        // A failed assertion leaves only this helper, not the calling test.
        ASSERT_TRUE(menu.menu);
        // This handle keeps the widget alive until input() returns, even when the press closes the
        // menu, as Cancel does.
        const std::shared_ptr<widget::menu::menu_t> widget = menu.menu;
        widget->grid().Input(event, 0);
        core::frame_t frame = input_frame();
        widget->input(frame);
    }
    // Goes straight to the menu's decision handler and leaves out the grid, so neither the cursor
    // nor the key handling takes part. Tests about those use press instead.
    static void decide(camp::menu_node_t& menu, const any::CAny& value)
    {
        core::frame_t frame = input_frame();
        menu.on_decide(value, frame);
    }

    // Members are destroyed after the destructor's body has run, so the folder and the texts still
    // exist while the body and the store are torn down.
    data_folder_t folder;
    battle::test::battle_text_scope_t texts;
};

// Tuning values for one scope. The rule caches are dropped once the values are in place, since a
// cost table worked out earlier would still hold the old prices. An instance inside a loop body
// gives each case its own values.
struct barn_tuning_t {
    tuning_t tuning;
    explicit barn_tuning_t(std::map<std::uint32_t, double> values) : tuning(std::move(values)) { reset_rule_caches(); }
};

TEST_F(ValetMenus, ValetsAreListedBySortKeyThenIdAndUnlistedOnesAreLeftOut)
{
    add_companion(kBarnOwl, 0);
    // The hare is written straight into the section, with kind_id set by hand. The next record
    // gets only leaves_on_reset and must not appear in the list.
    dvalet_section_for_update()[kBarnHare].kind_id = kBarnHare;
    dvalet_section_for_update()[0x01000013].leaves_on_reset = true;
    // The owl comes before the fox although its id is the larger one, so the file's order counts
    // before the id.
    EXPECT_EQ(camp::listed_valets(), (std::vector<std::int32_t>{kBarnOwl, kBarnFox, kBarnHare}));
}

TEST_F(ValetMenus, BuildupOffersTheAffordableLevelsAndChargesTheirSum)
{
    // Ten levels; the top costs 5000, each one below trunc((above x 0.5 + 100) / 10) x 10.
    barn_tuning_t tuned({{10, 10}, {11, 5000}, {12, 0.5}, {13, 100}});
    // The index is the level. Level 10 costs 5000, so level 9 costs 5000 x 0.5 + 100 = 2600 and
    // level 8 costs 2600 x 0.5 + 100 = 1400. Rounding down shows further on: level 4 comes to 275
    // and is cut to 270.
    EXPECT_EQ(build_up_cost_table()[9], 2600);
    EXPECT_EQ(build_up_cost_table()[8], 1400);
    // From level 1, levels 2, 3 and 4 cost 210, 230 and 270: 1000 pays for three (710).
    set_companion_level(fox(), 1);
    auto list = open_list(54);
    ASSERT_TRUE(list);
    auto menu = choose_first<camp::buildup_menu_t>(*list);
    ASSERT_TRUE(menu);
    EXPECT_EQ(sounds.back(), u"se001");
    // The rows hold how many levels to gain, largest first. Level 5 would cost 350 more, and 710 +
    // 350 = 1060 is above the purse of 1000, so there is no row for four.
    EXPECT_EQ(int_rows(*menu), (std::vector<std::int32_t>{3, 2, 1}));

    // The value means two levels more, not level 2: from level 1 the fox pays 210 + 230 = 440,
    // keeps 560 and stands at level 3.
    decide(*menu, any::CAny(2));
    EXPECT_EQ(get_ivalue(3), 560);
    EXPECT_EQ(camp::valet_buildup_level(kBarnFox), 3);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.back(), u"Fox grew\n\nLv 3\n");
}

TEST_F(ValetMenus, BuildupWithoutMoneyOrRoomOffersAMessageAndBuzzes)
{
    struct case_t {
        std::int32_t money;
        std::int32_t top;
        const char16_t* message;
    };
    // With ten levels, level 2 already costs 210, which 100 can't pay. In the second case money is
    // plentiful but the top level is 1, so there is nothing left to buy.
    const case_t cases[] = {{100, 10, u"No money"}, {100000, 1, u"Top"}};
    for (const case_t& c : cases) {
        barn_tuning_t tuned({{10, c.top}, {11, 5000}, {12, 0.5}, {13, 100}});
        set_ivalue(3, c.money);
        auto list = open_list(54);
        ASSERT_TRUE(list);
        auto menu = choose_first<camp::buildup_menu_t>(*list);
        ASSERT_TRUE(menu);
        // The menu still opens when nothing can be bought. It then carries the reason in its first
        // cell in place of levels, and the buzzer se003 sounds where a usable menu gives se001.
        EXPECT_FALSE(menu->offered);
        EXPECT_EQ(sounds.back(), u"se003");
        EXPECT_NE(menu->menu->grid().GetItem({0, 0})->text.find(c.message), std::u16string::npos) << c.money;
        // The camp has to end before the next case opens another. The local handles are released
        // so that they keep no closed menu alive, and the limit of 600 frames stops a camp that
        // never finishes from hanging the test.
        top_menu()->close_all();
        menu.reset();
        list.reset();
        for (int frame = 0; frame < 600 && step_camp(); ++frame) {}
    }
}

TEST_F(ValetMenus, YoukonResetReturnsEverythingTheRoomAllows)
{
    struct case_t {
        std::array<std::int32_t, 4> slots;
        std::int32_t pool;
        std::int32_t pool_after;
        std::array<std::int32_t, 4> slots_after;
    };
    // The pool holds 40 at most: what does not fit stays in the slots, nothing is lost.
    const case_t cases[] = {
        {{0, 5, 10, 0}, 20, 35, {0, 0, 0, 0}},
        {{0, 5, 10, 0}, 30, 40, {0, 5, 0, 0}},
        {{0, 5, 10, 3}, 40, 40, {0, 5, 10, 3}},
    };
    // Tuning value 186 sets the most the pool can hold.
    barn_tuning_t tuned(std::map<std::uint32_t, double>{{186, 40}});
    for (const case_t& c : cases) {
        fox().youkon = c.slots;
        set_ivalue(4, c.pool);
        // Called without a menu, so only the arithmetic is tested. In the second case the pool has
        // room for 10: slot 2 gives its 10 back first, the pool stands at 40 and slot 1 keeps its
        // 5. In the third case the pool is already full and no slot changes.
        camp::reset_valet_youkon(kBarnFox);
        EXPECT_EQ(get_ivalue(4), c.pool_after);
        EXPECT_EQ(fox().youkon, c.slots_after);
    }
}

TEST_F(ValetMenus, YoukonResetAsksThenReportsAndNothingAssignedIsRefused)
{
    fox().youkon = {0, 5, 10, 0};
    set_ivalue(4, 20);
    auto list = open_list(56);
    ASSERT_TRUE(list);
    auto menu = choose_first<camp::youkon_sub_menu_t>(*list);
    ASSERT_TRUE(menu);
    // The numbers are also the text keys of the rows: 59 is Share, 58 Reset and 43 Back.
    EXPECT_EQ(int_rows(*menu), (std::vector<std::int32_t>{59, 58, 43}));

    decide(*menu, any::CAny(58));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.back(), u"Reset Fox?");
    // The reset runs from the answer's callback, not from the decision. The 5 and 10 assigned
    // points then join the 20 in the pool, which makes 35.
    answers.back()(true);
    EXPECT_EQ(get_ivalue(4), 35);
    // Asking for slot 4 gives the total over all slots, so 0 means that every slot is empty.
    EXPECT_EQ(get_valet_youkon(kBarnFox, 4), 0);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.back(), u"Fox cleared\n");
    EXPECT_EQ(get_ivalue(3), 1000) << "a reset costs nothing";

    // Nothing left: the notice of the refusal and the buzzer, no question.
    decide(*menu, any::CAny(58));
    // The count is still the one question from before, so the second reset was turned down without
    // asking.
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(notices.back(), u"Nothing");
    EXPECT_EQ(sounds.back(), u"se003");
}

TEST_F(ValetMenus, YourikiRanksTellTheirStateAndRaisingChargesTheSum)
{
    // Two ranks: rank 1 needs 5 points and costs 300, rank 2 needs 10 and costs 500.
    barn_tuning_t tuned({{197, 2}, {198, 5}, {199, 300}, {200, 10}, {201, 500}});
    // The cost covers each rank above the first argument up to the second: from 0 to 2 that is 300
    // + 500 = 800.
    EXPECT_EQ(youriki_rank_plan(kBarnFox, 0, 2).cost, 800);
    struct case_t {
        std::int32_t points;
        std::int32_t money;
        std::int32_t rank;
        std::vector<std::int32_t> states;
    };
    using s = camp::youriki_menu_t::skill_t;
    // A step's state is judged on the whole way up to it. With 700, rank 1 at 300 is open, but
    // rank 2 needs 800 in all and is short. Once rank 1 is held, rank 2 costs just its own 500 and
    // 1000 is enough.
    const case_t cases[] = {
        {10, 1000, 0, {s::open, s::open}},
        {5, 1000, 0, {s::open, s::short_of_points}},
        {10, 700, 0, {s::open, s::short_of_money}},
        {10, 1000, 1, {s::reached, s::open}},
    };
    for (const case_t& c : cases) {
        // The store keeps the points in vyriki and the rank in ryriki, both by companion id. The
        // steps are worked out anew from them and the purse, with no menu open.
        store_sections().vyriki.for_update()[kBarnFox] = c.points;
        store_sections().ryriki.for_update()[kBarnFox] = c.rank;
        set_ivalue(3, c.money);
        std::vector<std::int32_t> states;
        for (const auto& step : camp::youriki_steps(kBarnFox)) states.push_back(step.state);
        EXPECT_EQ(states, c.states) << c.points << " points, " << c.money << " money, rank " << c.rank;
    }

    // The last case left the fox at rank 1 with 10 points. Erasing the rank starts it at 0 again,
    // while the points stay and are just enough for rank 2.
    store_sections().ryriki.for_update().erase(kBarnFox);
    set_ivalue(3, 1000);
    auto list = open_list(61);
    ASSERT_TRUE(list);
    auto menu = choose_first<camp::youriki_menu_t>(*list);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->steps.size(), 2u);
    EXPECT_EQ(menu->steps[1].skill, kBarnGale);
    // Choosing the second step from rank 0 raises through both ranks at once, so 1000 - 800 leaves
    // 200 and the notice names both skills.
    decide(*menu, any::CAny::Record(menu->steps[1]));
    EXPECT_EQ(valet_youriki_rank(kBarnFox), 2);
    EXPECT_EQ(get_ivalue(3), 200) << "both ranks are paid";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.back(), u"Fox ranked\n\nLearned Spark\nLearned Gale\n");
}

TEST_F(ValetMenus, YourikiRefusalsNameTheirReason)
{
    barn_tuning_t tuned({{197, 2}, {198, 5}, {199, 300}, {200, 10}, {201, 500}});
    // With 5 points and rank 1 held, the first step is already reached and the second lacks
    // points, since it needs 10. This gives the two refusals below in that order.
    store_sections().vyriki.for_update()[kBarnFox] = 5;
    store_sections().ryriki.for_update()[kBarnFox] = 1;
    auto list = open_list(61);
    ASSERT_TRUE(list);
    auto menu = choose_first<camp::youriki_menu_t>(*list);
    ASSERT_TRUE(menu);
    decide(*menu, any::CAny::Record(menu->steps[0]));
    decide(*menu, any::CAny::Record(menu->steps[1]));
    EXPECT_EQ(notices, (std::vector<std::u16string>{u"Reached", u"No points"}));
    EXPECT_EQ(sounds.back(), u"se003");

    // The reset keeps the points and gives no money back.
    decide(*menu, any::CAny(62));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.back(), u"Give up Fox?");
    // The rank goes only with this answer. Afterwards the rank is 0, the 5 points are still there
    // and the purse is unchanged at 1000.
    answers.back()(true);
    EXPECT_EQ(valet_youriki_rank(kBarnFox), 0);
    EXPECT_EQ(valet_youriki(kBarnFox), 5);
    EXPECT_EQ(get_ivalue(3), 1000);
    EXPECT_EQ(notices.back(), u"Fox gave up");
}

TEST_F(ValetMenus, YourikiPricesBeyondTheIntegerRangeAreRefused)
{
    // Two ranks at the largest price each: their sum is refused, not wrapped.
    barn_tuning_t tuned({{197, 2}, {199, 2147483647}, {201, 2147483647}});
    // The sum is kept in 64 bits. Cut to 32 bits it would turn into -2, a price that any purse
    // could pay.
    EXPECT_EQ(youriki_rank_plan(kBarnFox, 0, 2).cost, 4294967294LL);
    // The largest possible purse pays exactly one rank, so the first step is open and the second
    // is short of money.
    set_ivalue(3, 2147483647);
    const auto steps = camp::youriki_steps(kBarnFox);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].state, camp::youriki_menu_t::skill_t::open);
    EXPECT_EQ(steps[1].state, camp::youriki_menu_t::skill_t::short_of_money);
}

TEST_F(ValetMenus, GrowthReportListsWhatChangedAndNothingForNoChange)
{
    // The report holds the companion, the state before the change and a callback, here empty.
    // Comparing it with a second snapshot taken at once finds no difference, and the text stays
    // empty.
    camp::growth_report_t report{kBarnFox, camp::valet_snapshot_t::take(kBarnFox), {}};
    EXPECT_EQ(camp::growth_report_text(report, camp::valet_snapshot_t::take(kBarnFox)), u"");
    bool closed = false;
    auto list = open_list(54);
    ASSERT_TRUE(list);
    // False means that no box was shown. The callback has still run by then, so a caller that
    // waits for it goes on either way.
    EXPECT_FALSE(camp::show_growth_report(*list->system, report, [&] { closed = true; }));
    EXPECT_TRUE(closed) << "no change: no box, the callback at once";
    EXPECT_TRUE(notices.empty());

    // Only slot 2 differs from the earlier state. A change in one slot is enough for the line,
    // which names the fox and not the amount.
    camp::valet_snapshot_t after = report.before;
    after.youkon = {0, 0, 3, 0};
    EXPECT_EQ(camp::growth_report_text(report, after), u"Fox gained\n");
}


TEST_F(ValetMenus, SharingFiveIntoTheFirstSlotPaysAndReports)
{
    // Tuning value 188 is the price of a point: a step of 5 points costs 5 x 10 = 50.
    barn_tuning_t tuned(std::map<std::uint32_t, double>{{188, 10}});
    set_ivalue(4, 20);
    auto list = open_list(56);
    ASSERT_TRUE(list);
    auto sub = choose_first<camp::youkon_sub_menu_t>(*list);
    ASSERT_TRUE(sub);
    EXPECT_EQ(int_rows(*sub), (std::vector<std::int32_t>{59, 58, 43}));
    decide(*sub, any::CAny(59));
    auto menu = std::dynamic_pointer_cast<camp::distribute_menu_t>(top_menu());
    ASSERT_TRUE(menu);

    // Grid positions are column first, then row. Column 4 starts the raise block, column 7 the
    // lower block, and column 6 shows the pending points. Rows 0 to 2 are slots 1 to 3, row 3 is
    // Confirm and row 4 is Back.
    menu2::CMenu2& grid = menu->menu->grid();
    EXPECT_EQ(grid.GetCursor(), (menu2::GridT{4, 0})) << "on the first slot's raise step";
    EXPECT_EQ(grid.GetHeaderItem(6)->text, u"0 / 50");
    // Right stands on the lower block first, Left back on the raise block, and Left there raises.
    press(*menu, menu2::Right);
    EXPECT_EQ(grid.GetCursor(), (menu2::GridT{7, 0}));
    press(*menu, menu2::Left);
    EXPECT_EQ(grid.GetCursor(), (menu2::GridT{4, 0}));
    // Coming back to the raise block only moved the cursor. A Left pressed while already standing
    // there is what raises.
    EXPECT_EQ(menu->plan.pending[1], 0);
    press(*menu, menu2::Left);
    EXPECT_EQ(menu->plan.pending[1], 5);
    EXPECT_EQ(menu->plan.cost(), 50);
    EXPECT_EQ(sounds.back(), u"se004");
    EXPECT_EQ(grid.GetItem({6, 0})->text, u"5  ");
    EXPECT_EQ(grid.GetHeaderItem(6)->text, u"5 / 50");
    // Down to Confirm, the whole row the cursor.
    for (int i = 0; i < 3; ++i) press(*menu, menu2::Down);
    EXPECT_EQ(grid.GetCursor().row, 3);
    EXPECT_TRUE(grid.cursor_appearance()->row_span);
    // Confirming only asks. The slots, the pool and the purse change when the answer arrives.
    press(*menu, menu2::Decide);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.back(), u"Share Fox?");
    // Counted just before the answer, so the one drawer added can only come from confirming.
    const std::size_t drawers = ToplevelDrawCount();
    answers.back()(true);
    EXPECT_EQ(ToplevelDrawCount(), drawers + 1) << "the development effect's flash";
    EXPECT_EQ(fox().youkon, (std::array<std::int32_t, 4>{0, 5, 0, 0}));
    // The 5 points leave the pool of 20, and their price of 50 leaves the purse of 1000.
    EXPECT_EQ(get_ivalue(4), 15);
    EXPECT_EQ(get_ivalue(3), 950);
    EXPECT_EQ(notices, (std::vector<std::u16string>{u"Fox gained\n"}));
}

TEST_F(ValetMenus, SharingRefusalsGiveTheirReasons)
{
    struct case_t {
        const char* name;
        std::array<std::int32_t, 4> slots;
        std::int32_t pool;
        std::int32_t slot;
        bool raise;
        std::int32_t reason;
    };
    using plan_t = camp::youkon_plan_t;
    // A step moves 5 points, so a pool of 4 can't pay for one. In the second case 20 + 20 + 10 is
    // already the limit of 50. Lowering takes back pending points only: a slot with 5 saved points
    // and none pending is refused, with a different reason than an empty slot.
    const case_t cases[] = {
        {"a pool of 4", {0, 0, 0, 0}, 4, 1, true, plan_t::pool_short},
        {"the limit of 50 reached", {0, 20, 20, 10}, 100, 2, true, plan_t::limit_reached},
        {"nothing pending to lower", {0, 5, 0, 0}, 100, 1, false, plan_t::nothing_pending},
        {"an empty slot", {0, 0, 0, 0}, 100, 3, false, plan_t::slot_empty},
    };
    for (const case_t& c : cases) {
        fox().youkon = c.slots;
        set_ivalue(4, c.pool);
        // A new plan for each case starts with nothing pending, so the check below proves that a
        // refused step left the plan as it was.
        camp::youkon_plan_t plan(kBarnFox);
        EXPECT_EQ(plan.step(c.slot, c.raise), c.reason) << c.name;
        EXPECT_EQ(plan.pending, (std::array<std::int32_t, 4>{})) << c.name;
    }
    EXPECT_EQ(camp::youkon_plan_t(kBarnFox).confirm_reason(), plan_t::nothing_to_confirm);

    // In the menu a refusal buzzes and names its reason.
    fox().youkon = {};
    set_ivalue(4, 4);
    auto list = open_list(56);
    ASSERT_TRUE(list);
    auto sub = choose_first<camp::youkon_sub_menu_t>(*list);
    ASSERT_TRUE(sub);
    decide(*sub, any::CAny(59));
    auto menu = std::dynamic_pointer_cast<camp::distribute_menu_t>(top_menu());
    ASSERT_TRUE(menu);
    menu2::CMenu2& grid = menu->menu->grid();
    EXPECT_EQ(grid.GetCursor(), (menu2::GridT{8, 4})) << "nothing can move: on Back";
    EXPECT_EQ(grid.GetItem({4, 0})->first_colour, 0xff808080u) << "a refused raise is grey";
    // The cursor opened on Back because no step is possible, so it is set on the grey raise step
    // by hand to provoke the refusal.
    grid.SetCursor({4, 0}, false);
    press(*menu, menu2::Decide);
    // The first Right moves to the lower block, the second tries to lower there and is refused
    // because the slot is empty.
    press(*menu, menu2::Right);
    press(*menu, menu2::Right);
    // A held key repeating on a refused step stays quiet.
    press(*menu, menu2::Right, true);
    for (int i = 0; i < 3; ++i) press(*menu, menu2::Down);
    press(*menu, menu2::Decide);
    // Three refusals give three notices: the raise, the lowering and Confirm. The repeated key
    // added none.
    EXPECT_EQ(notices, (std::vector<std::u16string>{u"Pool short", u"Empty", u"Nothing pending"}));
    EXPECT_EQ(sounds.back(), u"se003");
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(menu->plan.pending, (std::array<std::int32_t, 4>{}));
    // Escape leaves with the pending steps dropped.
    press(*menu, menu2::Cancel);
    EXPECT_EQ(sounds.back(), u"se002");
    // After the local handle is dropped, an expired pointer shows that nothing else kept the menu.
    // The grid reference above leads into that menu and is not used from here on.
    const std::weak_ptr<camp::distribute_menu_t> left = menu;
    menu.reset();
    EXPECT_TRUE(left.expired()) << "the menu is gone";
}

TEST_F(ValetMenus, ConfirmingMoreThanThePurseHoldsBuzzesAndWritesNothing)
{
    barn_tuning_t tuned(std::map<std::uint32_t, double>{{188, 10}});
    // The pool would allow four steps, but one step already costs 50 and the purse holds 40.
    // Raising is still allowed, as the purse is checked at Confirm.
    set_ivalue(4, 20);
    set_ivalue(3, 40);
    auto list = open_list(56);
    ASSERT_TRUE(list);
    auto sub = choose_first<camp::youkon_sub_menu_t>(*list);
    ASSERT_TRUE(sub);
    decide(*sub, any::CAny(59));
    auto menu = std::dynamic_pointer_cast<camp::distribute_menu_t>(top_menu());
    ASSERT_TRUE(menu);
    press(*menu, menu2::Left);
    ASSERT_EQ(menu->plan.pending[1], 5);
    for (int i = 0; i < 3; ++i) press(*menu, menu2::Down);
    press(*menu, menu2::Decide);
    // The purse is checked before the question, so the player is never asked about a price that
    // can't be paid.
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(notices, (std::vector<std::u16string>{u"No money"}));
    EXPECT_EQ(sounds.back(), u"se003");
    EXPECT_EQ(fox().youkon, (std::array<std::int32_t, 4>{}));
    EXPECT_EQ(get_ivalue(4), 20);
    EXPECT_EQ(get_ivalue(3), 40);
    EXPECT_EQ(menu->plan.pending[1], 5) << "the steps stay pending";
}

TEST_F(ValetMenus, RaisingToTheTopStopsWhereTheNextStepWouldPassThePoolOrTheLimit)
{
    struct case_t {
        const char* name;
        std::array<std::int32_t, 4> slots;
        std::int32_t pool;
        std::int32_t raised;
    };
    // With a pool of 12 two steps fit and a third would need 15. With 40 points assigned, two
    // steps reach the limit of 50 although the pool still has plenty.
    const case_t cases[] = {
        {"a pool of 12", {0, 0, 0, 0}, 12, 10},
        {"the limit of 50 at 40", {0, 0, 20, 20}, 100, 10},
    };
    for (const case_t& c : cases) {
        fox().youkon = c.slots;
        set_ivalue(4, c.pool);
        auto list = open_list(56);
        ASSERT_TRUE(list);
        auto sub = choose_first<camp::youkon_sub_menu_t>(*list);
        ASSERT_TRUE(sub);
        decide(*sub, any::CAny(59));
        auto menu = std::dynamic_pointer_cast<camp::distribute_menu_t>(top_menu());
        ASSERT_TRUE(menu) << c.name;
        menu2::CMenu2& grid = menu->menu->grid();
        // This key repeats the raise until the next step would be refused. The cursor stays on the
        // raise step, now grey.
        press(*menu, menu2::First);
        EXPECT_EQ(menu->plan.pending[1], c.raised) << c.name;
        EXPECT_EQ(grid.GetCursor(), (menu2::GridT{4, 0})) << c.name;
        EXPECT_EQ(grid.GetItem({4, 0})->first_colour, 0xff808080u) << c.name << ": no further raise";
        // The wheel takes one step back, the lowering key all the rest.
        press(*menu, menu2::WheelDown);
        EXPECT_EQ(menu->plan.pending[1], c.raised - 5) << c.name;
        press(*menu, menu2::Last);
        EXPECT_EQ(menu->plan.pending[1], 0) << c.name;
        // Lowering everything also takes the cursor to the lower block, so Page Up below has to
        // stay in column 7 rather than return to the raise block.
        EXPECT_EQ(grid.GetCursor(), (menu2::GridT{7, 0})) << c.name;
        EXPECT_EQ(sounds.back(), u"se004") << c.name;
        // Page Up goes to the first row on the same side's step.
        press(*menu, menu2::Down);
        press(*menu, menu2::PageUp);
        EXPECT_EQ(grid.GetCursor(), (menu2::GridT{7, 0})) << c.name;
        press(*menu, menu2::Cancel);
        list->close_all();
    }
}

// A game interface that may hide the values.
class values_io_t final : public camp::camp_io_t {
public:
    // The sheet asks this to decide whether to show the real values or their mark.
    bool is_ready() override { return values_visible; }
    bool values_visible = true;
};

TEST_F(ValetMenus, HiddenValuesShowTheirMarkOnTheSheetAndNoComparison)
{
    // The test keeps its own handle to the interface that the camp uses, so it can change the flag
    // while the camp is open.
    const auto io = std::make_shared<values_io_t>();
    camp::system_t* system = open(std::make_shared<camp::barn_t>(u""), io);
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(system->balloon_viewer);
    camp::balloon_viewer_t& viewer = *system->balloon_viewer;
    // The newest page's texts that end in `end`.
    const auto count = [&](const std::u16string& end) {
        core::frame_t frame;
        frame.advancing = true;
        viewer.advance(frame);
        viewer.advance(frame);
        // Widgets that are not texts fail the cast and are not counted. Comparing only the end of
        // a text allows for something standing in front of the mark.
        return std::count_if(viewer.widgets().begin(), viewer.widgets().end(), [&](const auto& node) {
            const auto* t = dynamic_cast<const widget::font_text_t*>(node.get());
            return t != nullptr && t->text().ends_with(end);
        });
    };
    struct case_t {
        bool visible;
        std::ptrdiff_t marks;
        std::ptrdiff_t arrows;  // the level's arrow, and one per value compared
    };
    // Visible, the sheet has five arrows: the level's and one for each of four values. Hidden, the
    // four values become question marks and lose their arrows, while the level keeps its own.
    for (const case_t& c : {case_t{true, 0, 5}, case_t{false, 4, 1}}) {
        // Set before the page is made, so that the page is built with the case's setting.
        io->values_visible = c.visible;
        const auto page = camp::show_valet_page_with_levels(viewer, kBarnFox, 3, camp::valet_line_t::buildup);
        ASSERT_TRUE(page);
        EXPECT_EQ(count(u"?"), c.marks) << c.visible;
        EXPECT_EQ(count(u"->"), c.arrows) << c.visible;
    }
}

TEST_F(ValetMenus, SharingShowsTheSumAgainstTheLimitAndPricesNeverWrap)
{
    barn_tuning_t tuned(std::map<std::uint32_t, double>{{188, 2147483647}});
    fox().youkon = {0, 10, 10, 0};
    set_ivalue(4, 100);
    camp::youkon_plan_t plan(kBarnFox);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(plan.step(i + 1, true), camp::youkon_plan_t::allowed);
    // The three steps add 15 pending points to the 20 already assigned, and slot 4 asks for the
    // total of the assigned ones.
    EXPECT_EQ(plan.pending_total() + get_valet_youkon(kBarnFox, 4), 35);
    // Three slots at the largest price a step: summed in 64 bits, above any purse.
    EXPECT_EQ(plan.cost(), 3LL * 2147483647);
    set_ivalue(3, 2147483647);
    // The price is three times what the purse holds. The purse stops at 0 instead of going
    // negative or wrapping round to a large sum.
    plan.apply(plan.cost(), get_ivalue(3));
    EXPECT_EQ(get_ivalue(3), 0) << "the purse never goes below 0";
}

TEST_F(ValetMenus, FiguresAreSharedByRaceWhileHeldAndNoneForRaceZero)
{
    auto list = open_list(54);
    ASSERT_TRUE(list);
    camp::system_t& system = *list->system;
    EXPECT_EQ(camp::show_figure(system, 0), nullptr);
    // The list describes the fox under its cursor, figure included.
    const std::weak_ptr<void> fox_figure = camp::show_figure(system, kBarnFox);
    EXPECT_FALSE(fox_figure.expired()) << "the sheet under the cursor holds the fox's figure";

    auto first = camp::show_figure(system, kBarnOwl);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(camp::show_figure(system, kBarnOwl), first) << "one figure per race";
    EXPECT_NE(first, fox_figure.lock());
    // Nothing but the handles keeps a figure: dropped, it is gone, and the next request makes
    // a fresh one.
    const std::weak_ptr<void> dropped = first;
    first.reset();
    EXPECT_TRUE(dropped.expired());
    EXPECT_NE(camp::show_figure(system, kBarnOwl), nullptr);
    // The small tolerance allows for rounding in the floating point sum.
    EXPECT_GT(camp::figure_delay(), 0.1 - 1e-9) << "at least the extra tenth of a second";
}

// The camp over a battle: the battle's field holds the screen.
class battle_camp_io_t final : public camp::camp_io_t {
public:
    // Overriding this one answer is enough to make the camp behave as if it lay over a battle.
    bool is_battle() const override { return true; }
};

TEST_F(ValetMenus, TheDevelopmentEffectFlashesAndOverABattleOnlySounds)
{
    struct case_t {
        bool battle;
        std::vector<std::u16string> sounds;
    };
    const case_t cases[] = {{false, {}}, {true, {u"ef064", u"ef109", u"ef802"}}};
    for (const case_t& c : cases) {
        std::shared_ptr<camp::io_t> io = c.battle ? std::make_shared<battle_camp_io_t>() : std::make_shared<camp::camp_io_t>();
        camp::system_t* system = open(std::make_shared<camp::barn_t>(u""), io);
        ASSERT_NE(system, nullptr);
        struct effect_t final : camp::buildup_effect_t {};
        const std::size_t drawers = ToplevelDrawCount();
        // Opening the camp may have made sounds of its own, so the list is emptied just before the
        // effect plays.
        sounds.clear();
        effect_t{}.play(*system);
        // One drawer is added in both cases. What sets the battle apart is the three sounds, in
        // this order.
        EXPECT_EQ(ToplevelDrawCount(), drawers + 1) << c.battle;
        EXPECT_EQ(sounds, c.sounds);
        top_menu()->close_all();
        for (int frame = 0; frame < 600 && step_camp(); ++frame) {}
    }
}

}  // namespace
}  // namespace rothmel::test
