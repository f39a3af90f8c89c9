// The camp's status panel and purse viewers over a fake story scene: what they show is read back
// from their widgets and from the captions, with previews and remarks held and released as the
// menus would hold them.
#include "camp/viewers/status_viewer.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "battle/text/battle_text_fixture.h"
#include "camp/camp_io.h"
#include "camp/lists/list_menu.h"
#include "camp/menus/belongings_menu.h"
#include "camp/menus/refine_menu.h"
#include "camp/menus/trade_menus.h"
#include "camp/viewers/captions.h"
#include "camp/viewers/money_viewer.h"
#include "tests/camp/camp_fixture.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/store_rules_fixture.h"

namespace rothmel::test {
namespace {

constexpr std::int32_t kSword = 0x26000101;

// The camp's interface with fixed status values: (10, 20, 30, 40) plain; with a candidate the
// candidate's plus spreads into the changes (+plus, 0, -2, 0).
class fixed_io_t final : public camp::camp_io_t {
public:
    // Tests change level and best_level before they open the camp. The 25 in missing comes back on
    // the panel as "next 25".
    void get_player_summary(player_summary_t& out) override
    {
        out = {};
        out.character = 1;
        out.level = level;
        out.best_level = best_level;
        out.missing = 25;
    }
    // The candidate is recorded only when there is one, so later calls without a candidate don't
    // wipe what a test wants to read. For a sword +3 the differences are (3, 0, -2, 0), which
    // turns 10 into 13 and 30 into 28.
    void get_equip_preview(equip_preview_t& out, std::int32_t, const item_t* candidate, bool compare, std::uint32_t) override
    {
        if (candidate != nullptr) {
            last_candidate = *candidate;
            last_compare = compare;
        }
        out = {};
        out.values = {10, 20, 30, 40};
        if (candidate != nullptr) out.differences = {candidate->plus(), 0, -2, 0};
        // The two empty names are empty slots, which the panel fills with the text "{00}-".
        out.worn_names = {u"", u"Shield", u""};
    }
    // When this answers false, the panel shows "?" in place of the values and leaves out any
    // preview.
    bool is_ready() override { return values_visible; }

    std::int32_t level = 5;
    std::int32_t best_level = 5;
    bool values_visible = true;
    // The newest candidate asked about, and whether it was compared with what is worn.
    std::optional<item_t> last_candidate;
    bool last_compare = false;
};

// The plus is kept in words[1]; words[0] holds the owner, which the raising-tool test sets itself.
item_t sword(std::int32_t plus)
{
    item_t item = make_item_ref(kSword, 2);
    item.words[1] = plus;
    return item;
}

// Gives every test one member, a sword, two difficulties and a small text table, and opens
// facilities over the fixed interface. The members `system` and `io` connect the helpers:
// open_storage sets the first, and tests steer the second.
class CampViewers : public camp_fixture {
protected:
    CampViewers()
    {
        auto blade = item_record(kSword, 7);
        blade.stack_limit = 1;
        blade.word_20 = 30;
        auto hero = item_record(1, 1);
        hero.stack_limit = 1;
        folder.write("btUnit", fld1_of(std::vector{hero, blade, item_record(camp::kCurrencyItem, 6)}));
        auto gentle = blank<info::difficultyinf_t>();
        gentle.id = 1;
        // The two difficulties differ in flag 0x08. With it, the best level shows only when it is
        // above the present level: at level 5 a best of 7 shows, but 5 and 0 don't.
        auto strict = blank<info::difficultyinf_t>();
        strict.id = 2;
        strict.flags = 0x08;
        folder.write("btDifficulty", fld1_of(std::vector{gentle, strict}));
        // Table 0 holds the panel's and the purse's words. Table 10 holds difficulty names by id
        // and has none for 2, so that difficulty shows no name.
        folder.write("btText", battle::test::text_document(R"({"0": {"4": "->", "17": "?", "108": "{%02x}-",
            "109": "Money", "110": "Change", "111": "After", "151": "Youkon", "288": "Lv", "289": "best %d",
            "290": "next %d"}, "10": {"1": "Gentle"}})"));
        ResetGameData();
        // Value 0 is the member whose status is shown, 3 the money and 4 the Youkon pool. They are
        // set after the reset, as the purse tests expect to read back 500 and 10.
        set_ivalue(0, 1);
        set_ivalue(3, 500);
        set_ivalue(4, 10);
    }
    // This body runs before the members are destroyed, so the reset happens while the data folder
    // still exists.
    ~CampViewers() override { ResetGameData(); }

    // Also sets `system`, which advance() needs. The panel is reached through that camp, so a test
    // that closes the camp must open again and take the new reference.
    camp::status_viewer_t& open_storage()
    {
        system = open(std::make_shared<camp::storage_t>(), io);
        return *system->status_viewer;
    }
    // One frame of the camp in which the viewers advance.
    void advance()
    {
        core::frame_t frame;
        frame.advancing = true;
        system->status_viewer->advance(frame);
        if (auto* money = dynamic_cast<camp::dynamic_money_viewer_t*>(system->money_viewer.get())) money->advance(frame);
    }
    // The texts of the panel's row at y.
    static std::vector<std::u16string> row(const camp::status_viewer_t& viewer, float y)
    {
        std::vector<std::u16string> texts;
        for (const auto& shown : viewer.shown_texts())
            if (shown.y == y) texts.push_back(shown.text);
        return texts;
    }
    // Compares whole texts, so "500" isn't found in "Money 500". Without captions nothing counts
    // as shown.
    static bool caption_shown(const std::u16string& text)
    {
        const auto captions = camp::get_captions();
        if (!captions) return false;
        const auto texts = captions->shown_texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    data_folder_t folder;
    battle::test::battle_text_scope_t texts;
    // Shared with the opened camp, so a test can change the answers and read what the camp last
    // asked for.
    std::shared_ptr<fixed_io_t> io = std::make_shared<fixed_io_t>();
    camp::system_t* system = nullptr;
};

TEST_F(CampViewers, ThePanelShowsLevelNextLevelValuesAndWornItems)
{
    camp::status_viewer_t& viewer = open_storage();
    EXPECT_EQ(row(viewer, 32), (std::vector<std::u16string>{u"Lv", u"5", u"best 5"})) << "opened outside a battle";
    EXPECT_EQ(row(viewer, 56), (std::vector<std::u16string>{u"next 25"}));
    const float value_rows[] = {92, 116, 140, 164};
    const char16_t* values[] = {u"10", u"20", u"30", u"40"};
    // A value row begins with an empty text in this setup, so the value itself is the last one.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(row(viewer, value_rows[i]).back(), values[i]) << "row " << i;
    // Text 108 is the format "{%02x}-", and an empty slot prints 0 through it, which gives
    // "{00}-".
    EXPECT_EQ(row(viewer, 194), (std::vector<std::u16string>{u"{00}-"})) << "an empty slot";
    EXPECT_EQ(row(viewer, 218), (std::vector<std::u16string>{u"Shield"}));
    EXPECT_EQ(row(viewer, 242), (std::vector<std::u16string>{u"{00}-"}));
    EXPECT_EQ(camp::status_viewer_t::panel_height(), 252.0f);
}

TEST_F(CampViewers, TheBestLevelShowsByTheDifficultysRule)
{
    struct case_t {
        std::int32_t difficulty;
        std::int32_t best_level;
        bool shown;
    } cases[] = {{1, 5, true}, {2, 5, false}, {2, 0, false}, {2, 7, true}};
    // The camp is opened anew for each case, after the variable and the best level are set. The
    // best level is the third text of its row, so the count of texts tells whether it shows.
    for (const case_t& c : cases) {
        SetVar("Difficulty", c.difficulty);
        io->best_level = c.best_level;
        camp::status_viewer_t& viewer = open_storage();
        EXPECT_EQ(row(viewer, 32).size(), c.shown ? 3u : 2u) << "difficulty " << c.difficulty << ", best " << c.best_level;
        top_menu()->close_all();
        // step_camp answers false once the camp has ended. The bound of 60 frames keeps a camp
        // that fails to end from hanging the test.
        for (int frame = 0; frame < 60 && step_camp(); ++frame) {}
    }
}

TEST_F(CampViewers, TheDifficultysNameShowsAtTheRightOfTheNameRow)
{
    struct case_t {
        std::int32_t difficulty;
        std::vector<std::u16string> right;
    } cases[] = {{1, {u"Gentle"}}, {2, {}}, {0, {}}};
    for (const case_t& c : cases) {
        SetVar("Difficulty", c.difficulty);
        camp::status_viewer_t& viewer = open_storage();
        std::vector<std::u16string> right;
        // The difficulty's name is recognised by its place, the panel's right edge on the row at y
        // 8, so that other texts on that row don't count.
        for (const auto& shown : viewer.shown_texts())
            if (shown.y == 8.0f && shown.x == camp::status_viewer_t::kWidth) right.push_back(shown.text);
        EXPECT_EQ(right, c.right) << "difficulty " << c.difficulty << " (2 has no name, 0 shows none)";
        top_menu()->close_all();
        for (int frame = 0; frame < 60 && step_camp(); ++frame) {}
    }
    SetVar("Difficulty", 0);
}

TEST_F(CampViewers, APreviewMarksTheChangedRowsAndTheNewerOneWins)
{
    camp::status_viewer_t& viewer = open_storage();
    // The preview lasts as long as the returned holder is kept; dropping the result would release
    // it straight away.
    auto older = viewer.preview_equipment(sword(3), true, 1);
    // A changed row holds four texts: the first one, the marker, the new value and the old value.
    // Here 10 + 3 gives 13 in the colour of a gain, and at y 140 the loss 30 - 2 gives 28 in the
    // other colour. An unchanged row keeps two texts.
    EXPECT_EQ(row(viewer, 92), (std::vector<std::u16string>{u"", u"[ff6ab5ff]->", u"[ff6ab5ff]13", u"10"}));
    EXPECT_EQ(row(viewer, 116).size(), 2u) << "no change, no marker";
    EXPECT_EQ(row(viewer, 140), (std::vector<std::u16string>{u"", u"[ffff796a]->", u"[ffff796a]28", u"30"}));
    EXPECT_EQ(row(viewer, 164).size(), 2u);

    // Both previews are now held and the newer one decides the row: 10 + 5 = 15. The older one
    // isn't lost, and its 13 comes back once the newer is released and a frame has passed.
    auto newer = viewer.preview_equipment(sword(5), true, 1);
    EXPECT_EQ(row(viewer, 92)[2], u"[ff6ab5ff]15");
    newer.reset();
    EXPECT_EQ(row(viewer, 92)[2], u"[ff6ab5ff]15") << "a released preview goes on the next frame";
    advance();
    EXPECT_EQ(row(viewer, 92)[2], u"[ff6ab5ff]13") << "the older one again";
    older.reset();
    advance();
    EXPECT_EQ(row(viewer, 92).size(), 2u);
}

TEST_F(CampViewers, ARemarkUnderlinesItsRowUntilReleased)
{
    camp::status_viewer_t& viewer = open_storage();
    // Lines count from 0, so 1 is the second value. Unlike a preview, a remark needs no frame to
    // go after its holder is reset.
    auto remark = viewer.remark(1);
    EXPECT_EQ(viewer.remark_line(), 1);
    remark.reset();
    EXPECT_EQ(viewer.remark_line(), camp::status_viewer_t::kNoRemark) << "at once";
}

TEST_F(CampViewers, HiddenValuesShowTheirMarkAndNoChange)
{
    io->values_visible = false;
    camp::status_viewer_t& viewer = open_storage();
    // The sword would change two rows, yet the row keeps two texts: while values are hidden,
    // neither a marker nor a new value may give them away.
    auto preview = viewer.preview_equipment(sword(3), true, 1);
    EXPECT_EQ(row(viewer, 92), (std::vector<std::u16string>{u"", u"?"}));
}

TEST_F(CampViewers, ANamedCompanionMakesThePanelTallerWithItsRow)
{
    // Values 5 to 16 are cleared first, so that 15 and 16 are the only ones in that range to
    // decide the companion's row.
    for (std::uint32_t index = 5; index < 17; ++index) set_ivalue(index, 0);
    set_ivalue(15, 7);
    set_ivalue(16, 1);
    camp::status_viewer_t& viewer = open_storage();
    // The height is a static function that follows the stored values: 252 without the companion
    // and 288 with it, 36 more. Layout code can't treat it as a constant.
    EXPECT_EQ(camp::status_viewer_t::panel_height(), 288.0f);
    EXPECT_EQ(row(viewer, 286).size(), 2u);
}

TEST_F(CampViewers, TheShortcutListHasNoPanel)
{
    // Asks shortcut_t directly, with a storage's system as its argument. Code that uses a system's
    // panel must therefore allow for there being none.
    EXPECT_EQ(camp::shortcut_t(0).make_status_viewer(*open(std::make_shared<camp::storage_t>(), io)), nullptr);
}

TEST_F(CampViewers, TheShopsSwordIsPreviewedOnThePanelAndItsPriceInTheCaptions)
{
    // Must come before command 45 is decided, because a command without an installed opener only
    // buzzes and opens no list.
    camp::InstallTradeMenus();
    system = open(std::make_shared<camp::shop_t>(0, std::vector<std::uint32_t>{kSword}), io);
    core::frame_t frame = input_frame();
    top_menu()->on_decide(any::CAny(45), frame);
    auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(top_menu());
    ASSERT_TRUE(list);
    // Rows such as headings carry no data row and are skipped; value_at answers null past the last
    // row, which ends the walk. The shop stocks one item, so the row found is the sword's.
    const any::CAny* sword_row = nullptr;
    for (std::int32_t at = 0; const any::CAny* value = list->menu->value_at(at); ++at)
        if (camp::data_row_of(*value) != nullptr) sword_row = value;
    ASSERT_NE(sword_row, nullptr);
    // Stands in for the cursor reaching the row. The preview and the price are kept by
    // cursor_holders, so they last until that is cleared.
    list->on_cursor(sword_row, list->cursor_holders);
    // The row at y 140 is checked because the fixed interface takes 2 from the third value for any
    // candidate, whatever its plus.
    EXPECT_EQ(row(*system->status_viewer, 140), (std::vector<std::u16string>{u"", u"[ffff796a]->", u"[ffff796a]28", u"30"}));
    // The price is 300, and 500 - 300 leaves the 200 in the second caption.
    EXPECT_TRUE(caption_shown(u"[ffff796a]300"));
    EXPECT_TRUE(caption_shown(u"[ffffc060]200"));
    list->cursor_holders.clear();
    advance();
    EXPECT_EQ(row(*system->status_viewer, 140).size(), 2u) << "the cursor left the row";
}

// The same purse is written in three ways: storage labels the money, the camp adds the pool, and
// the shop shows the bare number. No preview is made first, so the captions must be filled by the
// opening itself.
TEST_F(CampViewers, ThePurseShowsAsTheFacilityOpens)
{
    struct case_t {
        std::shared_ptr<camp::facilitator_t> facility;
        const char16_t* shown;
    } cases[] = {
        {std::make_shared<camp::storage_t>(), u"Money 500"},
        {camp::make_shared_camp_t(0), u"Money 500  Youkon 10"},
        {std::make_shared<camp::shop_t>(0, std::vector<std::uint32_t>{}), u"500"},
    };
    for (const case_t& c : cases) {
        open(c.facility, std::make_shared<camp::camp_io_t>());
        EXPECT_TRUE(caption_shown(c.shown)) << "before any preview: " << camp::CampLogText(c.shown);
        top_menu()->close_all();
        for (int frame = 0; frame < 60 && step_camp(); ++frame) {}
    }
}

TEST_F(CampViewers, TheYoukonColumnShowsWhileWatchedWithItsPreview)
{
    open(std::make_shared<camp::barn_t>(u""), io);
    auto* viewer = dynamic_cast<camp::dynamic_youkon_viewer_t*>(camp::running_camp()->money_viewer.get());
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(caption_shown(u"500"));
    EXPECT_FALSE(caption_shown(u"Youkon")) << "no companion menu watches the pool";

    // The pool column exists while this holder is kept. Before it, the barn's purse shows the
    // money alone.
    auto pool = viewer->watch(std::make_shared<std::int32_t>(camp::dynamic_youkon_viewer_t::kPool), true);
    EXPECT_TRUE(caption_shown(u"Youkon"));
    EXPECT_TRUE(caption_shown(u"10"));
    // The change and the result are separate captions: 3 and 10 + 3 = 13. For the money, -120
    // shows as 120 without its sign, the colour telling that it is a loss, and 500 - 120 leaves
    // 380.
    auto change = viewer->preview_pool(3);
    EXPECT_TRUE(caption_shown(u"[ff6ab5ff]3"));
    EXPECT_TRUE(caption_shown(u"[ffffc060]13"));
    auto money = viewer->preview(-120);
    EXPECT_TRUE(caption_shown(u"[ffff796a]120"));
    EXPECT_TRUE(caption_shown(u"[ffffc060]380"));
    EXPECT_TRUE(caption_shown(u"[ff6ab5ff]3")) << "both columns at once";

    // Released previews stay in the captions until the viewer's next frame. The watch is still
    // held, so the column itself must survive that frame and go only after pool is reset too.
    change.reset();
    money.reset();
    system = camp::running_camp();
    core::frame_t frame;
    frame.advancing = true;
    viewer->advance(frame);
    EXPECT_FALSE(caption_shown(u"[ffffc060]13"));
    EXPECT_FALSE(caption_shown(u"[ffffc060]380"));
    EXPECT_TRUE(caption_shown(u"Youkon")) << "the pool is still watched";
    pool.reset();
    viewer->advance(frame);
    EXPECT_FALSE(caption_shown(u"Youkon"));
}

// A stack whose use raises the plus of a worn piece: the panel previews the worn piece raised,
// compared with what is worn and taken off its wearer, within the plus limit (99).
TEST_F(CampViewers, ARaisingToolPreviewsTheWornPieceRaised)
{
    constexpr std::int32_t kWhetstone = 0x6200010;
    struct case_t {
        const char* what;
        std::int32_t worn_plus;
        std::int32_t raise_kind;
        std::int32_t piece_kind;
        bool worn;
        // Empty when no candidate may be asked about at all. Otherwise it is the raised plus held
        // within the limit on both sides: 98 + 3 = 101 becomes 99, and -200 + 3 = -197 becomes
        // -99. A limit of -5 counts as 0, so 2 + 3 becomes 0.
        std::optional<std::int32_t> previewed_plus;
        std::int32_t limit = 99;
    } cases[] = {
        {"a worn sword +2 raised by 3", 2, 14, 7, true, 5},
        {"near the limit", 98, 14, 7, true, 99},
        {"at the limit: no change", 99, 14, 7, true, std::nullopt},
        {"far below the limit", -200, 14, 7, true, -99},
        {"a tool for another kind of piece", 2, 14, 9, true, std::nullopt},
        {"nothing of the kind worn", 2, 14, 7, false, std::nullopt},
        {"a tool of another effect", 2, 15, 7, true, std::nullopt},
        {"a limit below zero from the data allows no plus", 2, 14, 7, true, 0, -5},
    };
    // Static, so that the reader's lambdas can use it without a capture and see each case's limit.
    // The reader is installed by address and so must stay alive while it is in use; it answers id
    // 10 and leaves other ids at their fallback.
    static std::int32_t plus_limit = 99;
    static const config::tuning_reader_t reader{[](std::uint32_t id, std::int32_t fallback) { return id == 10 ? plus_limit : fallback; },
                                                [](std::uint32_t, float fallback) { return fallback; }};
    config::install_tuning_reader(&reader);
    for (const case_t& c : cases) {
        plus_limit = c.limit;
        auto blade = item_record(kSword, 7);
        blade.stack_limit = 1;
        auto hero = item_record(1, 1);
        hero.stack_limit = 1;
        folder.write("btUnit", fld1_of(std::vector{hero, blade, item_record(kWhetstone, 10)}));
        auto raise = blank<info::skillinf_t>();
        raise.id = kWhetstone;
        raise.kind = c.raise_kind;
        // The first parameter is the amount of the raise and the second the kind of piece it works
        // on. The sword's record is of kind 7, so a tool for kind 9 finds nothing to raise.
        raise.params[0] = 3;
        raise.params[1] = c.piece_kind;
        folder.write("btSkill", fld1_of(std::vector{raise}));
        ResetGameData();
        set_ivalue(0, 1);
        item_t worn = sword(c.worn_plus);
        // Owner 1 is the member set above; owner 0 means that nobody wears the sword.
        worn.words[0] = c.worn ? 1 : 0;
        item_t stone = make_item_ref(kWhetstone, 2);
        stone.stack.count = 2;
        // The order matters: the stone must be record 1, since the row below is built from that
        // index.
        items_container().view_for_update().records = {worn, stone};
        // Forgets the previous case's candidate, so that has_value() below speaks for this case
        // alone.
        io->last_candidate.reset();
        camp::status_viewer_t& viewer = open_storage();
        camp::belongings_menu_t::data_t stone_row(*system, items_container().view().records[1], 1);
        camp::holders_t holders;
        stone_row.show_description(holders);
        if (c.previewed_plus) {
            ASSERT_TRUE(io->last_candidate.has_value()) << c.what;
            EXPECT_EQ(io->last_candidate->id, kSword) << c.what;
            EXPECT_EQ(io->last_candidate->plus(), *c.previewed_plus) << c.what;
            EXPECT_EQ(io->last_candidate->owner(), 0) << c.what << ": taken off its wearer";
            EXPECT_TRUE(io->last_compare) << c.what;
            // The third value drops by 2 for any candidate, so this row has four texts even when
            // the raised plus is 0 and the first row wouldn't change.
            EXPECT_EQ(row(viewer, 140).size(), 4u) << c.what << ": the panel shows the preview";
        } else {
            EXPECT_FALSE(io->last_candidate.has_value()) << c.what;
            EXPECT_EQ(row(viewer, 140).size(), 2u) << c.what;
        }
        // The preview is released while the camp and its panel are still there, before the menus
        // close.
        holders.clear();
        top_menu()->close_all();
        for (int frame = 0; frame < 60 && step_camp(); ++frame) {}
    }
    config::install_tuning_reader(nullptr);
}

// The refine list underlines the value a refine raises: the fourth for a member whose unit
// record carries the flag (byte 72, bit 0x40), else the second; none without a record.
TEST_F(CampViewers, TheRefineListUnderlinesTheValueARefineRaises)
{
    struct case_t {
        std::int32_t member;
        std::uint8_t flags_72;
        std::int32_t line;
    } cases[] = {{1, 0x40, 3}, {1, 0x00, 1}, {1, 0xbf, 1}, {0x77, 0x40, camp::status_viewer_t::kNoRemark}};
    // 0xbf is every bit but 0x40, which shows that no other bit of the byte moves the line. Member
    // 0x77 has no record in the table written below. Lines count from 0, so 3 is the fourth value.
    for (const case_t& c : cases) {
        auto hero = item_record(1, 1);
        hero.stack_limit = 1;
        // The array starts at byte 69, so its element 3 is byte 72.
        hero.reserved_69[3] = c.flags_72;
        folder.write("btUnit", fld1_of(std::vector{hero}));
        ResetGameData();
        set_ivalue(0, c.member);
        camp::InstallRefineMenu();
        system = open(std::make_shared<camp::refinery_t>(), io);
        core::frame_t frame = input_frame();
        top_menu()->on_decide(any::CAny(44), frame);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(top_menu())) << "the refine list";
        EXPECT_EQ(system->status_viewer->remark_line(), c.line) << "member " << c.member << ", flags " << int{c.flags_72};
        // Closes the list but leaves the command menu and the camp open, so a remark that goes now
        // was held by the list and not by the camp.
        top_menu()->close_to_command_menu();
        for (int step = 0; step < 5; ++step) step_camp();
        ASSERT_EQ(camp::running_camp(), system) << "the command menu stays";
        EXPECT_EQ(system->status_viewer->remark_line(), camp::status_viewer_t::kNoRemark) << "released with the list";
        top_menu()->close_all();
        for (int step = 0; step < 60 && step_camp(); ++step) {}
    }
}

}  // namespace
}  // namespace rothmel::test
