// The valet's sheet: how its resistances are graded and gathered, the resistance line with the
// grade a considered change leads to, and the trait words of the youriki skill list.
#include "camp/valet_sheet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "battle/text/battle_text_links.h"
#include "battle/text/battle_texts.h"
#include "camp/balloon_fixture.h"
#include "camp/valet_resistances.h"
#include "framework/recording_device.h"
#include "graphics/text/d3d_font.h"
#include "graphics/text/font_services.h"
#include "ui/text_widgets.h"
#include "script/host/script_variables.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/game_store.h"

namespace rothmel::camp {
namespace {

using rothmel::test::blank;
using rothmel::test::fld1_of;
using rothmel::test::passive_row;
using texts_t = rothmel::test::battle_texts_t;

// Each test writes small data tables into the fixture's folder, sets up one valet in the game
// store, builds a sheet and compares the drawn texts by exact wording, colour tag and position.
// SetUp supplies the unit, its skill entries and a level 5 record, and a test adds only the tables
// and texts its case needs before it builds a page. The page builders take a considered change as
// arguments, so several tests also check that the stored record stays as it was. The last tests
// load the built demo tables instead and measure real words against the sheet's columns.
constexpr std::int32_t kSheetFox = 0x01000010;
constexpr std::int32_t kSheetSpark = 0x03000004;  // learnt at youriki rank 1
constexpr std::int32_t kSheetThorn = 0x03000005;  // a trait skill the fox starts with
constexpr std::int32_t kSheetGust = 0x03000006;   // a skill the fox starts with
constexpr std::int32_t kSheetLate = 0x03000007;   // a skill the fox learns at level 20
constexpr std::int32_t kSheetMark = 0x03000008;   // a skill the fox never learns
constexpr std::int32_t kSheetPoison = 0x24000001;
constexpr std::int32_t kSheetSleep = 0x24000002;
constexpr std::int32_t kSheetStun = 0x24000003;
constexpr std::int32_t kSheetHidden = 0x24000004;

// Only the id and flags matter to these tests. In the resistance line test a condition with flags
// 1 gets a column and one with flags 0 gets none.
info::conditioninf_t condition(std::int32_t id, std::uint8_t flags)
{
    auto record = blank<info::conditioninf_t>();
    record.id = id;
    record.flags = flags;
    return record;
}

class ValetSheet : public test::balloon_fixture_t {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the lines below already write into its folder.
        balloon_fixture_t::SetUp();
        auto unit = blank<info::unitinf_t>();
        unit.id = kSheetFox;
        unit.type = 1;
        unit.valet_min_level = 1;
        folder.write("btUnit", fld1_of(std::vector{unit}));
        auto master = blank<info::masterinf_t>();
        master.id = kSheetFox;
        // In this entry and the next the second number is the level at which the skill is learnt:
        // 1, so a level 5 fox has both.
        master.entries[0] = {kSheetThorn, 1, 100, 0.0f};
        master.entries[1] = {kSheetGust, 1, 100, 0.0f};
        // A second number of 0x7fff marks a skill learnt by youriki rank instead of by level, and
        // the third number is then the rank, here 1.
        master.entries[2] = {kSheetSpark, 0x7fff, 1, 0.0f};
        // Level 20 is far above the fox's level 5, so this skill is listed but not reached.
        master.entries[3] = {kSheetLate, 20, 100, 0.0f};
        folder.write("btMaster", fld1_of(std::vector{master}));
        auto thorn = blank<info::skillinf_t>();
        thorn.id = kSheetThorn;
        // Flag 0x80 makes the thorn a trait skill, whose row names the valet's passives in
        // brackets. The other skills get no record in this table.
        thorn.flags = 0x80;
        folder.write("btSkill", fld1_of(std::vector{thorn}));
        // The reset comes after the tables are written and before the valet is entered. A test
        // that resets again fills the record again afterwards.
        ResetGameData();
        // Indexing the section creates the record when it is absent, so the kind id has to be
        // filled in by hand.
        dvalet_record_t& fox = dvalet_section_for_update()[kSheetFox];
        fox.kind_id = kSheetFox;
        fox.levels.level = 5;
    }

    // The built demo's tables and the texts of one language; false when the demo is not built.
    bool load_demo(const std::string& language)
    {
        const std::filesystem::path stage = std::filesystem::path(ROTHMEL_BINARY_DIR) / "demo/stage";
        // Only the unit table is probed, as a sign that the whole demo was built. The failure is
        // recorded here, and the caller's ASSERT_TRUE on the result then ends the test.
        if (!std::filesystem::exists(stage / "data/btUnit.dat")) {
            ADD_FAILURE() << "the demo data is not built (demo_data)";
            return false;
        }
        // Binary mode keeps the table bytes unchanged. A file that cannot be opened yields an
        // empty byte vector, not an error.
        const auto bytes = [](const std::filesystem::path& path) {
            std::ifstream in(path, std::ios::binary);
            return rothmel::test::bytes_t(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        for (const std::string table : {"btUnit", "btMaster", "btSkill", "btPassive", "btCondition", "btImage", "btConfig"})
            folder.write(table, bytes(stage / "data" / (table + ".dat")));
        // Only the texts depend on the language; the tables above are the same for both.
        folder.write("btText", bytes(stage / language / "data/btText.dat"));
        // Texts are reset before the readers go in, because one test loads two languages in turn.
        // Callers undo this with a null reader and another reset.
        battle::bttext_reset();
        battle::install_battle_text_readers();
        return true;
    }

    // The shown text that reads `whole`, or null.
    const test::shown_text_t* find(const std::vector<test::shown_text_t>& texts, const std::u16string& whole)
    {
        // The match is on the complete text, tags included: "[3f7fff]3" does not match a plain
        // "3". That is how the tests tell a coloured figure from an uncoloured one.
        const auto found = std::find_if(texts.begin(), texts.end(), [&](const test::shown_text_t& t) { return t.text == whole; });
        // The pointer leads into the caller's vector, so that vector must outlive it. Passing
        // shown() directly works only where the result is compared with null in the same
        // expression.
        return found != texts.end() ? &*found : nullptr;
    }
};

TEST_F(ValetSheet, GradesFollowThePercentsAndAResistanceWinsOverAWeakness)
{
    // The six grade words sit at 259 to 264 in the order 3, 2, 1, -1, -2, 0, so the word for "no
    // grade" comes last and not in the middle.
    const texts_t texts({{{0, 259, 0}, u"Immune"}, {{0, 260, 0}, u"Strong"}, {{0, 261, 0}, u"Resists"},
                         {{0, 262, 0}, u"Weak"}, {{0, 263, 0}, u"Very weak"}, {{0, 264, 0}, u"-"}});
    struct case_t {
        resist_pair_t pair;
        std::int32_t grade;
        std::uint32_t colour;
        std::u16string text;
    };
    // The cases sit at the edges of the grades. A pair of 0.8 and -0.9 gives 2, since a resistance
    // counts even beside a larger weakness. Half a percent, 0.005, already gives 1 while 0.004
    // gives 0, and 1.0 is the immune grade.
    for (const case_t& c : {case_t{{0.8f, -0.9f}, 2, 0xff0000f0, u"Strong"}, case_t{{0.005f, 0.0f}, 1, 0xff0090f0, u"Resists"},
                            case_t{{0.004f, 0.0f}, 0, 0xffa0a0a0, u"-"}, case_t{{1.0f, 0.0f}, 3, 0xff000000, u"Immune"},
                            case_t{{0.0f, -0.8f}, -2, 0xfff09000, u"Very weak"}, case_t{{0.0f, -0.01f}, -1, 0xfff00000, u"Weak"},
                            case_t{{0.0f, -0.004f}, 0, 0xffa0a0a0, u"-"}}) {
        const resist_grade_t grade = resist_grade(c.pair);
        // The pair is printed with each failure, since all cases run through the same three lines.
        EXPECT_EQ(grade.grade, c.grade) << c.pair.first << " " << c.pair.second;
        EXPECT_EQ(grade.colour, c.colour) << c.pair.first << " " << c.pair.second;
        EXPECT_EQ(grade.text, c.text) << c.pair.first << " " << c.pair.second;
    }
}

TEST_F(ValetSheet, ResistancesKeepTheStrongestOfEachSideAndOnlyTheirTwoKinds)
{
    // The four kind 3 rows share one condition: 0.5 beats 0.3 on the resisting side, -0.2 stands
    // alone on the weak side, and 0 changes neither. Kind 5 is gathered by element, and the kind 2
    // row must be ignored despite its large factor.
    const std::vector<info::passiveinf_t> rows{
        passive_row({.source = kSheetFox, .kind = 3, .p1 = kSheetPoison, .factor = 0.3f}),
        passive_row({.source = kSheetFox, .kind = 3, .p1 = kSheetPoison, .factor = 0.5f}),
        passive_row({.source = kSheetFox, .kind = 3, .p1 = kSheetPoison, .factor = -0.2f}),
        passive_row({.source = kSheetFox, .kind = 3, .p1 = kSheetPoison, .factor = 0.0f}),
        passive_row({.source = kSheetFox, .kind = 5, .p1 = 1, .factor = -0.4f}),
        passive_row({.source = kSheetFox, .kind = 2, .p1 = kSheetSleep, .factor = 0.9f})};
    // The records are pointers into rows, so rows must stay alive and unchanged while they are
    // used.
    passive_records_t records;
    for (const info::passiveinf_t& row : rows) records.push_back(&row);
    // A null record in the list has to be passed over without harm.
    records.push_back(nullptr);
    resist_map_t conditions;
    resist_map_t elements;
    collect_resistances(conditions, elements, records);
    // Comparing the whole map also proves that the kind 2 row left no entry for the sleep.
    EXPECT_EQ(conditions, (resist_map_t{{kSheetPoison, {0.5f, -0.2f}}}));
    // With only a weakness present, the resisting half of the pair stays 0.
    EXPECT_EQ(elements, (resist_map_t{{1, {0.0f, -0.4f}}}));
}

TEST_F(ValetSheet, TheResistanceLineShowsTheGradeAChangeLeadsToAndBrightensARise)
{
    // The keys ending in 2 are the conditions' icon texts, and those starting with 3 the
    // elements'. The sleep and element 1 are left out on purpose, to show that a missing icon
    // still keeps its column.
    const texts_t texts({{{0, 208, 0}, u"Resist"}, {{0, 261, 0}, u"Resists"}, {{0, 264, 0}, u"-"},
                         {{1, kSheetPoison, 2}, u"P"}, {{1, kSheetStun, 2}, u"S"}, {{1, kSheetHidden, 2}, u"H"},
                         {{3, 0, 0}, u"Fire"}, {{3, 2, 0}, u"Wind"}, {{0, 77, 0}, u"Nimble"}});
    folder.write("btCondition", fld1_of(std::vector{condition(kSheetPoison, 1), condition(kSheetSleep, 1),
                                                    condition(kSheetStun, 1), condition(kSheetHidden, 0)}));
    // Poison resisted once youriki rank 1 teaches the spark; the stun always; fire not at all.
    folder.write("btPassive", fld1_of(std::vector{
                                  passive_row({.source = kSheetFox, .kind = 3, .p1 = kSheetPoison, .factor = 0.5f, .skill = kSheetSpark}),
                                  passive_row({.source = kSheetFox, .kind = 3, .p1 = kSheetStun, .factor = 0.5f}),
                                  passive_row({.source = kSheetFox, .kind = 138, .p1 = 77})}));
    // The fox has no rank yet, so considering rank 1 is what brings in the spark and its poison
    // row. The poison goes from "-" to "Resists", while the stun has the same grade before and
    // after.
    const page_token_t page = show_valet_page_with_youriki(*viewer, kSheetFox, 1, valet_line_t::youriki);
    const std::vector<test::shown_text_t> shown_texts = shown();
    // Columns are ten pixels, placed on whole pixels.
    const test::shown_text_t* label = find(shown_texts, u"[3f7f3f]Resist");
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->x, 180.0f);
    const test::shown_text_t* poison = find(shown_texts, u"[3f7f3f]P");
    ASSERT_NE(poison, nullptr);
    // Placing on whole pixels can move a text by up to half a pixel, which the tolerance of 0.51
    // allows for.
    EXPECT_NEAR(poison->x, 235.0f, 0.51);
    const test::shown_text_t* rising = find(shown_texts, u"[6ab5ff]Resists");
    ASSERT_NE(rising, nullptr);
    // The grade stands 20.5 pixels after its icon: 235 + 20.5 = 255.5.
    EXPECT_NEAR(rising->x, 255.5f, 0.51);
    // The sleep has no icon text yet still takes its place; the hidden condition takes none.
    const test::shown_text_t* stun = find(shown_texts, u"[3f7f3f]S");
    ASSERT_NE(stun, nullptr);
    // Each condition takes 52.5 pixels, so the third one, after the poison and the sleep, stands
    // at 235 + 2 * 52.5 = 340.
    EXPECT_NEAR(stun->x, 340.0f, 0.51);
    EXPECT_NE(find(shown_texts, u"[0090f0]Resists"), nullptr) << "a grade that stays keeps its own colour";
    EXPECT_EQ(find(shown_texts, u"[3f7f3f]H"), nullptr);
    // The elements follow after a small gap; one without an icon text still takes its place.
    const test::shown_text_t* fire = find(shown_texts, u"[3f7f3f]Fire");
    const test::shown_text_t* wind = find(shown_texts, u"[3f7f3f]Wind");
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(wind, nullptr);
    // Three conditions end at 235 + 3 * 52.5 = 392.5, and the gap adds 10.5. If the hidden
    // condition took a column, the elements would start 52.5 further on.
    EXPECT_NEAR(fire->x, 403.0f, 0.51);
    // The wind is two columns after the fire, 403 + 105 = 508, because the element between them
    // keeps its place.
    EXPECT_NEAR(wind->x, 508.0f, 0.51);
    EXPECT_NE(find(shown_texts, u"[a0a0a0]-"), nullptr);
    const test::shown_text_t* words = find(shown_texts, u" Nimble");
    ASSERT_NE(words, nullptr);
    // Alignment 1 makes x the right edge, so the trait words end at 890 and grow leftwards.
    EXPECT_EQ(words->align, 1);
    EXPECT_FLOAT_EQ(words->x, 890.0f);
}

TEST_F(ValetSheet, ValuesCountTheBonusesTheConsideredYoukonAndRankBring)
{
    const texts_t texts({{{0, 4, 0}, u"->"}});
    // Slot 1's first youkon level raises the second value; the rank-1 spark raises the third.
    folder.write("btPassive", fld1_of(std::vector{
                                  passive_row({.source = kSheetFox, .kind = 1, .p1 = 2, .addend = 4.0f, .skill = kSheetSpark}),
                                  passive_row({.source = 0x2c010101, .kind = 1, .p1 = 1, .addend = 3.0f})}));
    // The fox holds no youkon, so these 5 points alone bring slot 1 to its first level.
    const std::array<std::int32_t, 4> added{0, 5, 0, 0};
    valet_description_t description = valet_description_t::of(kSheetFox, false, valet_line_t::youkon);
    // The description keeps a pointer to the array, so added has to live until the page is built.
    // The 4 lies past the slots 0 to 3 and goes with a step of 0: no single slot is being stepped.
    description.youkon = {&added, 4, 0, false};
    // Rank 1 is considered at a cost of 0 points, enough to bring in the spark's bonus.
    description.youriki = {1, 0, true};
    const page_token_t page = build_valet_description(*viewer, -2, description);
    const std::vector<test::shown_text_t> shown_texts = shown();
    // The bonus of 3 is added to a value of 0, and the blue tag marks a rise. The third value
    // becomes 4 in the same way.
    const test::shown_text_t* second = find(shown_texts, u"[3f7fff]3");
    const test::shown_text_t* third = find(shown_texts, u"[3f7fff]4");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_FLOAT_EQ(second->x, 340.0f);
    EXPECT_LT(second->y, third->y);
    // The considered points may only reach the drawing, never the stored valet.
    EXPECT_EQ(find_companion(kSheetFox).youkon, (std::array<std::int32_t, 4>{}))
        << "the record keeps its own youkon";
    // Without a change the values stand alone.
    const page_token_t plain = show_valet_page(*viewer, kSheetFox, valet_line_t::youkon);
    const std::vector<test::shown_text_t> plain_texts = shown();
    EXPECT_EQ(find(plain_texts, u"[3f7fff]3"), nullptr);
    // The arrow belongs to a considered change, so a page without one must not draw it at all.
    EXPECT_EQ(std::count_if(plain_texts.begin(), plain_texts.end(), [](const test::shown_text_t& t) { return t.text == u"->"; }), 0);
}

TEST_F(ValetSheet, AfterAYoukonStepTheColoursTellWhatTheStepDid)
{
    const texts_t texts({{{0, 4, 0}, u"->"}});
    folder.write("btPassive", fld1_of(std::vector{passive_row({.source = 0x2c010101, .kind = 1, .p1 = 1, .addend = 3.0f})}));
    struct case_t {
        std::int32_t step;
        std::u16string value;
        std::u16string total;
    };
    // +5 from nothing reaches slot 1's first level; -5 from 10 leaves it reached.
    for (const case_t& c : {case_t{5, u"[3f7fff]3", u"[3f7fff]5[] / 50"}, case_t{-5, u"3", u"[ff3f3f]5[] / 50"},
                            case_t{0, u"[3f7fff]3", u"[3f7fff]5[] / 50"}}) {
        const page_token_t page = show_valet_page_with_youkon_step(*viewer, kSheetFox, {0, 5, 0, 0}, c.step != 0 ? 1 : 4, c.step);
        const std::vector<test::shown_text_t> shown_texts = shown();
        const test::shown_text_t* value = find(shown_texts, c.value);
        ASSERT_NE(value, nullptr) << c.step;
        EXPECT_FLOAT_EQ(value->x, 340.0f) << c.step;
        EXPECT_NE(find(shown_texts, c.total), nullptr) << c.step;
    }
}

TEST_F(ValetSheet, TheExperienceToTheNextLevelIsNoneOnADifficultyWithoutExperience)
{
    std::vector<info::levelinf_t> levels;
    for (int n = 0; n < 20; ++n) {
        auto record = blank<info::levelinf_t>();
        // Entry n holds the total experience for level n: 0 for level 1, 400 for level 5, 500 for
        // level 6. A level 5 valet with no experience therefore needs 500.
        record.exp = n <= 1 ? 0 : 100 * (n - 1);
        levels.push_back(record);
    }
    folder.write("btLevel", fld1_of(levels));
    auto plain = blank<info::difficultyinf_t>();
    plain.id = 1;
    auto no_experience = blank<info::difficultyinf_t>();
    no_experience.id = 2;
    // Flag 0x40 is the only difference between the two difficulties, apart from their ids.
    no_experience.flags = 0x40;
    folder.write("btDifficulty", fld1_of(std::vector{plain, no_experience}));
    for (const auto& [difficulty, expected] : {std::pair{1, u"500"}, std::pair{2, u"0"}}) {
        SetVar("Difficulty", difficulty);
        const page_token_t page = show_valet_page(*viewer, kSheetFox, valet_line_t::none);
        const std::vector<test::shown_text_t> shown_texts = shown();
        const auto next = std::find_if(shown_texts.begin(), shown_texts.end(), [](const test::shown_text_t& t) {
            // The figure is found by its place, right-aligned at 150 in the lower part of the
            // sheet, because its wording is what the test checks.
            return t.align == 1 && t.x == 150.0f && t.y > 100.0f;
        });
        ASSERT_NE(next, shown_texts.end()) << difficulty;
        EXPECT_EQ(next->text, expected) << difficulty;
    }
    // No test difficulty is left set for whatever runs next.
    SetVar("Difficulty", 0);
}

TEST_F(ValetSheet, InTheBuildupListTheSheetTellsTheBestExperienceAndLeavesTheRecordAsItWas)
{
    std::vector<info::levelinf_t> levels;
    for (int n = 0; n < 30; ++n) {
        auto record = blank<info::levelinf_t>();
        record.exp = n <= 1 ? 0 : 100 * (n - 1);
        levels.push_back(record);
    }
    folder.write("btLevel", fld1_of(levels));
    ResetGameData();
    struct case_t {
        const char* what;
        bool list_open;
        std::int32_t best;
        std::u16string next;
    };
    // Level 5 with 420 experience needs 80 more; the best experience 950 (level 10) needs 50.
    for (const case_t& c : {case_t{"the best experience", true, 950, u"50"}, case_t{"no best recorded", true, 0, u"80"},
                            case_t{"the list closed", false, 950, u"80"}}) {
        dvalet_record_t& fox = dvalet_section_for_update()[kSheetFox];
        fox.kind_id = kSheetFox;
        fox.levels.level = 5;
        fox.levels.exp = 420;
        auto& best = store_sections().bexp.for_update();
        // The old entry is erased first, so a best of 0 means that there is no entry, not an entry
        // holding 0.
        best.erase(kSheetFox);
        if (c.best != 0) best[kSheetFox] = c.best;
        // The bool tells whether the buildup list is open. The local pointer keeps the flag alive
        // while the page is built and read.
        const auto flag = std::make_shared<bool>(c.list_open);
        buildup_flags().push_back(flag);
        const page_token_t page = show_valet_page(*viewer, kSheetFox, valet_line_t::buildup);
        const std::vector<test::shown_text_t> shown_texts = shown();
        const auto next = std::find_if(shown_texts.begin(), shown_texts.end(), [](const test::shown_text_t& t) {
            return t.align == 1 && t.x == 150.0f && t.y > 100.0f;
        });
        ASSERT_NE(next, shown_texts.end()) << c.what;
        EXPECT_EQ(next->text, c.next) << c.what;
        // The level line keeps the level the valet has now.
        EXPECT_NE(find(shown_texts, u"5"), nullptr) << c.what;
        // The best experience may be used for the figure but must not be written into the record,
        // which later code would take for real progress.
        EXPECT_EQ(find_companion(kSheetFox).levels.exp, 420) << c.what;
        EXPECT_EQ(find_companion(kSheetFox).levels.level, 5) << c.what;
    }
}

TEST_F(ValetSheet, TheYourikiAndYoukonLinesShowWhatTheChangeConsidered)
{
    // The valet has 10 youriki points to spend and 20 youkon points in slot 1, which the blocks
    // below start from.
    store_sections().vyriki.for_update()[kSheetFox] = 10;
    dvalet_section_for_update()[kSheetFox].youkon = {0, 20, 0, 0};
    {
        valet_description_t description = valet_description_t::of(kSheetFox, false, valet_line_t::none);
        // Rank 1 at a cost of 3 points leaves 10 - 3 = 7, drawn in red.
        description.youriki = {1, 3, true};
        const page_token_t page = build_valet_description(*viewer, -2, description);
        EXPECT_NE(find(shown(), u"[ff3f3f]7[] /"), nullptr) << "points a rank spends fall";
    }
    {
        const page_token_t page = show_valet_page(*viewer, kSheetFox, valet_line_t::youriki);
        const std::vector<test::shown_text_t> shown_texts = shown();
        // Without a considered change the figures carry no opening colour tag, only the closing
        // "[]".
        EXPECT_NE(find(shown_texts, u"10[] /"), nullptr);
        EXPECT_NE(find(shown_texts, u"20[] / 50"), nullptr);
    }
    {
        // Whole values stand for the youkon, uncoloured, whatever the valet holds.
        const page_token_t page = show_valet_page_with_youkon(*viewer, kSheetFox, {0, 2, 3, 0}, valet_line_t::youkon);
        // The given values replace the held ones: 2 + 3 = 5, and the stored 20 is not counted.
        EXPECT_NE(find(shown(), u"5[] / 50"), nullptr);
    }
    {
        // Slots summing to 20 with 15 pending: the total against the limit, rising.
        dvalet_section_for_update()[kSheetFox].youkon = {0, 10, 10, 0};
        const page_token_t page = show_valet_page_with_youkon_step(*viewer, kSheetFox, {0, 5, 5, 5}, 4, 0);
        EXPECT_NE(find(shown(), u"[3f7fff]35[] / 50"), nullptr);
        // The next block takes back 20 points from slot 1, so the slot has to hold 20 again.
        dvalet_section_for_update()[kSheetFox].youkon = {0, 20, 0, 0};
    }
    {
        // A reset's preview: what it takes back, in red.
        const page_token_t page = show_valet_page_with_youkon_step(*viewer, kSheetFox, {0, -20, 0, 0}, 4, 0);
        EXPECT_NE(find(shown(), u"[ff3f3f]0[] / 50"), nullptr);
    }
}

TEST_F(ValetSheet, RankSkillsStandBesideTheirRankAndTheOthersInTwoColumns)
{
    const texts_t texts({{{1, kSheetThorn, 0}, u"Thorn"}, {{1, kSheetGust, 0}, u"Gust"}, {{0, 105, 0}, u"???"}});
    // Three youriki ranks: the spark's rank 1 is within the fox's reach.
    const rothmel::test::tuning_t tuning(std::map<std::uint32_t, double>{{197, 3.0}});
    std::vector<info::levelinf_t> levels;
    for (int n = 0; n < 30; ++n) {
        auto record = blank<info::levelinf_t>();
        record.exp = n <= 1 ? 0 : 100 * (n - 1);
        levels.push_back(record);
    }
    folder.write("btLevel", fld1_of(levels));
    ResetGameData();
    dvalet_record_t& fox = dvalet_section_for_update()[kSheetFox];
    fox.kind_id = kSheetFox;
    fox.levels.level = 5;
    // 400 is exactly the table's entry for level 5, so level and experience agree.
    fox.levels.exp = 400;
    const page_token_t page = show_valet_page(*viewer, kSheetFox, valet_line_t::none);
    const std::vector<test::shown_text_t> shown_texts = shown();
    const test::shown_text_t* thorn = find(shown_texts, u"Thorn");
    const test::shown_text_t* gust = find(shown_texts, u"Gust");
    ASSERT_NE(thorn, nullptr);
    ASSERT_NE(gust, nullptr);
    // The ordinary skills use two columns, at 355 and 525, and the rank skills a third one at 695.
    EXPECT_FLOAT_EQ(thorn->x, 355.0f);
    EXPECT_FLOAT_EQ(gust->x, 355.0f);
    EXPECT_GT(gust->y, thorn->y);
    // The rank-1 skill beside the first line, the level-20 one beside the gust: both not reached.
    std::vector<test::shown_text_t> unknown;
    // Both unknown skills read the same, so they are gathered here and told apart by their column.
    std::copy_if(shown_texts.begin(), shown_texts.end(), std::back_inserter(unknown),
                 [](const test::shown_text_t& t) { return t.text == u"???"; });
    ASSERT_EQ(unknown.size(), 2u) << ::testing::PrintToString(shown_texts);
    const auto at = [&](float x) {
        return std::find_if(unknown.begin(), unknown.end(), [&](const test::shown_text_t& t) { return std::abs(t.x - x) < 0.51f; });
    };
    ASSERT_NE(at(695.0f), unknown.end());
    ASSERT_NE(at(525.0f), unknown.end());
    // The rank 1 skill belongs to the first line, which is also the thorn's.
    EXPECT_FLOAT_EQ(at(695.0f)->y, thorn->y);
    EXPECT_FLOAT_EQ(at(525.0f)->y, gust->y);
}

TEST_F(ValetSheet, TheShortcutNoteStandsOnTheFirstLine)
{
    const texts_t texts({{{1, kSheetFox, 0}, u"Fox"}, {{0, 138, 0}, u"Key %s"}});
    // The main character holds the item in slot 1.
    set_ivalue(0, 10);
    store_sections().shortcut.for_update()[0] = 0x101;
    const page_token_t plain = show_valet_page_plain(*viewer, kSheetFox);
    // The shortcut is already stored at this point, so its absence shows that the plain page does
    // not add the note by itself.
    EXPECT_EQ(find(shown(), u"Key 1"), nullptr);
    const page_token_t page = show_valet_page_with_shortcut(*viewer, kSheetFox, {0x101, 0});
    const std::vector<test::shown_text_t> shown_texts = shown();
    const test::shown_text_t* name = find(shown_texts, u"Fox");
    const test::shown_text_t* note = find(shown_texts, u"Key 1");
    ASSERT_NE(name, nullptr);
    // Slot index 0 is written as 1 in the note.
    ASSERT_NE(note, nullptr);
    EXPECT_FLOAT_EQ(note->y, name->y);
    EXPECT_NEAR(note->x, 300.0f, 0.51);
}

TEST_F(ValetSheet, ATraitSkillNamesTheValetsOwnPassivesOnceEach)
{
    // Keys ending in 3 are the words a skill lends to the trait list, unlike its name under 0.
    // "Keen" is the fixed word for the kind 19 passive, and the text at 16 is the separator.
    const texts_t texts({{{1, kSheetThorn, 0}, u"Thorn"}, {{1, kSheetGust, 0}, u"Gust"}, {{1, kSheetSpark, 0}, u"Spark"},
                         {{1, kSheetPoison, 0}, u"Poison"}, {{1, kSheetGust, 3}, u"Gusty"}, {{1, kSheetMark, 3}, u"@Marked"},
                         {{1, kSheetSpark, 3}, u"Sparky"}, {{1, kSheetLate, 3}, u"Later"}, {{0, 331, 0}, u"Keen"},
                         {{0, 16, 1}, u", "}, {{0, 105, 0}, u"???"}});
    // The poison and the gust each appear in two rows but may be named only once.
    folder.write("btPassive", fld1_of(std::vector{
                                  passive_row({.source = kSheetFox, .kind = 2, .p1 = kSheetPoison}),
                                  passive_row({.source = kSheetFox, .kind = 2, .p1 = kSheetPoison}),
                                  passive_row({.source = kSheetFox, .kind = 19}),
                                  passive_row({.source = kSheetFox, .kind = 40, .skill = kSheetGust}),
                                  passive_row({.source = kSheetFox, .kind = 41, .skill = kSheetGust}),
                                  // Not tied to a skill the fox learns: shown; tied to a rank skill
                                  // or a later level: hidden.
                                  passive_row({.source = kSheetFox, .kind = 42, .skill = kSheetMark, .flags = 0x04}),
                                  passive_row({.source = kSheetFox, .kind = 43, .skill = kSheetSpark}),
                                  passive_row({.source = kSheetFox, .kind = 44, .skill = kSheetLate})}));
    std::vector<std::u16string> names;
    // The list is asked for at level 5 and rank 0, so neither the spark nor the level 20 skill is
    // reached, and their passives stay out of the brackets.
    for (const valet_skill_t& skill : valet_skill_list(kSheetFox, 5, 0, u"[new]")) names.push_back(skill.text);
    // Reading the front of an empty list would be undefined, so the test ends here if there is
    // none.
    ASSERT_FALSE(names.empty());
    // The words do not follow the rows: the row for "Keen" comes before the gust's, yet "Gusty"
    // stands first. The leading "@" of "@Marked" is not shown.
    EXPECT_EQ(names.front(), u"Thorn(Poison, Gusty, Keen, Marked)");
    // The gust is named by the trait, so its own row is left out; the rest is not reached yet.
    EXPECT_EQ(std::count(names.begin(), names.end(), u"Gust"), 0);
    // One row is the thorn's, so all the others together make size - 1.
    EXPECT_EQ(std::count(names.begin(), names.end(), u"???"), static_cast<std::ptrdiff_t>(names.size() - 1));
    EXPECT_GE(names.size(), 2u) << "the level-20 skill is listed, not reached";
}

// The demo's companion as the barn shows it, from the built demo tables and texts: it stands
// strong against the first marked condition, weak to the second element, and the youriki rank
// that teaches its howl raises its resistance to the second condition.
TEST_F(ValetSheet, TheDemoCompanionsSheetGradesItsResistances)
{
    ASSERT_TRUE(load_demo("en-US"));
    dvalet_record_t& companion = dvalet_section_for_update()[kSheetFox];
    companion.kind_id = kSheetFox;
    companion.levels.level = 1;

    const page_token_t page = show_valet_page_with_youriki(*viewer, kSheetFox, 1, valet_line_t::youriki);
    const std::vector<test::shown_text_t> shown_texts = shown();
    // The shown texts are already copied, so the readers can go before the checks. Removing them
    // here also covers the case where a check fails.
    install_battle_text_reader(nullptr);
    battle::bttext_reset();
    // Numbers in braces are icon tags. The tags before the grades tell the story: 0000f0 is
    // strong, 6ab5ff a resistance that rises with the rank, f00000 weak.
    for (const std::u16string& expected : {std::u16string(u"[3f7f3f]Res."), std::u16string(u"[3f7f3f]{15}"),
                                           std::u16string(u"[0000f0]Str"), std::u16string(u"[3f7f3f]{16}"),
                                           std::u16string(u"[6ab5ff]Rs"), std::u16string(u"[3f7f3f]{19}"),
                                           std::u16string(u"[f00000]Wk"), std::u16string(u" Sure-footed")})
        EXPECT_NE(find(shown_texts, expected), nullptr) << std::string(expected.begin(), expected.end());
}

// Where a drawn text stands on its line, in logical units.
struct text_extent_t {
    float y = 0;
    float left = 0;
    float right = 0;
    std::u16string text;
};

// The balloon's 20-unit font, as the sheet's texts are drawn in it.
class sheet_font_t {
public:
    sheet_font_t()
    {
        // Text services have to run before a font can be created; the destructor undoes the steps
        // in reverse order.
        GDIPLUS::Initialize();
        FontDescription d{};
        d.logfont.lfHeight = 20;
        d.logfont.lfWeight = FW_NORMAL;
        d.logfont.lfCharSet = SHIFTJIS_CHARSET;
        const std::u16string_view face = u"DejaVu Sans";
        // The copy writes no terminator; the zeroed description supplies it.
        std::copy(face.begin(), face.end(), d.logfont.lfFaceName);
        // A constructor cannot use a fatal assertion. If the font is not created, the pointer
        // stays null and width gives 0.
        EXPECT_EQ(D3D_CreateFont(&font_, d, 0), S_OK);
    }
    ~sheet_font_t()
    {
        if (font_ != nullptr) font_->Release();
        ReleaseAllFonts();
        GDIPLUS::Shutdown();
    }
    // A copy would release the same font a second time.
    sheet_font_t(const sheet_font_t&) = delete;
    sheet_font_t& operator=(const sheet_font_t&) = delete;

    // Colour tags take no room; an icon tag is a part of its own, placed by its column.
    float width(const std::u16string& text) const
    {
        if (font_ == nullptr || text.empty()) return 0.0f;
        TextSize size;
        font_->shared->MeasureText(size, text.data(), text.data() + text.size(), 0x10C00, nullptr, nullptr);
        return static_cast<float>(size.width);
    }

private:
    D3DFont* font_ = nullptr;
};

std::ostream& operator<<(std::ostream& out, const text_extent_t& e)
{
    return out << "\"" << std::string(e.text.begin(), e.text.end()) << "\" from " << e.left << " to " << e.right << " on " << e.y;
}

// The demo's words in both languages stay inside the sheet's columns: no text runs into the next
// one on its line, whatever the companion's youkon and grades, and every grade word fits the
// room between its icon and the next.
TEST_F(ValetSheet, TheDemoWordsOfBothLanguagesStayInsideTheSheetsColumns)
{
    // The device is declared before the font so that it is destroyed after it.
    const rothmel::test::recording_device_t device;
    const sheet_font_t font;
    for (const std::string language : {"en-US", "ja-JP"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(load_demo(language));
        ResetGameData();
        dvalet_record_t& companion = dvalet_section_for_update()[kSheetFox];
        companion.kind_id = kSheetFox;
        companion.levels.level = 1;
        companion.youkon = {0, 10, 0, 0};
        // With the 10 points held, the total is 10 + 35 + 5 = 50, the limit, which gives the total
        // its widest wording.
        const std::array<std::int32_t, 4> additions{0, 35, 5, 0};
        const page_token_t page = show_valet_page_with_youkon_step(*viewer, kSheetFox, additions, 1, 5);
        step();
        step();
        std::vector<text_extent_t> extents;
        for (const auto& node : viewer->widgets())
            if (const auto* t = dynamic_cast<const widget::font_text_t*>(node.get()); t != nullptr && !t->text().empty()) {
                const float width = font.width(t->text());
                // A right-aligned text has its position at the right edge, so its width is taken
                // off to find where it starts.
                const float left = t->horizontal == 1 ? t->position.x - width : t->position.x;
                extents.push_back({t->position.y, left, left + width, t->text()});
            }
        // Without this floor an empty sheet would pass, since the loop below would have nothing to
        // compare.
        ASSERT_GT(extents.size(), 20u);
        // Sorting by line and then from left to right puts neighbours side by side, so comparing
        // each text with the one before it is enough.
        std::sort(extents.begin(), extents.end(), [](const text_extent_t& a, const text_extent_t& b) {
            return a.y != b.y ? a.y < b.y : a.left < b.left;
        });
        for (std::size_t i = 1; i < extents.size(); ++i) {
            if (extents[i].y == extents[i - 1].y) {
                // Texts may touch but not overlap.
                EXPECT_LE(extents[i - 1].right, extents[i].left) << extents[i - 1] << " runs into " << extents[i];
            }
        }

        // The labels before the widest figures they stand beside.
        struct label_room_t {
            std::int32_t label;
            float column;
            float figure_end;
            std::u16string widest;
        };
        // A label starts at its column and the figure ends at its own, both in tens of units. The
        // first label starts at 180 and its figure ends at 270, so label and "9999" share 90
        // units. The resistance label has no figure, only the first icon at 235 to stay clear of.
        for (const label_room_t& r : {label_room_t{204, 18.0f, 27.0f, u"9999"}, label_room_t{205, 18.0f, 27.0f, u"9999"},
                                      label_room_t{206, 18.0f, 27.0f, u"9999"}, label_room_t{207, 18.0f, 27.0f, u"9999"},
                                      label_room_t{163, 57.0f, 66.9f, u"999[] /"}, label_room_t{149, 77.0f, 89.0f, u"50[] / 50"},
                                      label_room_t{208, 18.0f, 23.5f, u""}, label_room_t{202, 4.0f, 15.0f, u"99"}})
            EXPECT_LE(r.column * 10.0f + font.width(text(0, r.label)), r.figure_end * 10.0f - font.width(r.widest)) << "label " << r.label;
        // The grades the companion does not show: each between its icon's end and the next icon.
        const float room = (5.25f - 2.05f) * 10.0f;
        for (std::int32_t grade = 259; grade <= 264; ++grade) {
            EXPECT_LE(font.width(text(0, grade)), room) << "grade " << grade;
        }
        // The next pass must not read this language's texts.
        install_battle_text_reader(nullptr);
        battle::bttext_reset();
    }
}

TEST_F(ValetSheet, ARecordlessValetHasNoSheetAndNoSkills)
{
    // This id is in neither the tables nor the store, so the builder returns null and draws no
    // empty sheet.
    EXPECT_EQ(show_valet_page(*viewer, 0x01000099, valet_line_t::none), nullptr);
    EXPECT_TRUE(valet_skill_list(0x01000099, 5, 0, u"").empty());
}

}  // namespace
}  // namespace rothmel::camp
