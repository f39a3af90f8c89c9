// The companion's status panels: which rows the youkon and youriki panels list and in which
// colours for a change under consideration, how their columns are measured, and where they
// stand on the screen at the moment they are made.
#include "camp/valet_panels.h"

#include <gtest/gtest.h>

#include "app/startup.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/store_rules_fixture.h"

namespace rothmel::test {
namespace {

// The spark and the gale are the fox's two youriki skills. The bite is a master entry of another
// kind, there to be left out of the rank panel.
constexpr std::int32_t kPanelFox = 0x01000010;
constexpr std::int32_t kPanelSpark = 0x03000004;
constexpr std::int32_t kPanelGale = 0x03000005;
constexpr std::int32_t kPanelBite = 0x03000006;

// The bonus text key of a youkon slot's level.
std::int32_t bonus_key(std::int32_t slot, std::int32_t level) { return 0x2c010000 | slot << 8 | level; }

// Gives the fox a master record and an otherwise fresh store record. The tests fill a panel
// directly and read its rows back, mostly without making one on the screen.
class ValetPanels : public store_fixture_t {
protected:
    void SetUp() override
    {
        // The base class prepares the folder and the store first, since the master record is
        // written into that folder.
        store_fixture_t::SetUp();
        auto master = blank<info::masterinf_t>();
        master.id = kPanelFox;
        // The bite comes first on purpose of the check: the rank panel must choose by an entry's
        // fields, as the first entries are not simply ranks 1 and 2.
        master.entries[0] = {kPanelBite, 1, 100, 0.0f};
        master.entries[1] = {kPanelSpark, 0x7fff, 1, 0.0f};
        master.entries[2] = {kPanelGale, 0x7fff, 2, 0.0f};
        folder.write("btMaster", fld1_of(std::vector{master}));
        // The reset follows the new master file and comes before the fox is added, so that the
        // fox's record survives it.
        ResetGameData();
        dvalet_record_t& fox = dvalet_section_for_update()[kPanelFox];
        fox.kind_id = kPanelFox;
        fox.levels.level = 5;
    }

    static std::vector<std::uint32_t> colours(const camp::status_panel_t& panel)
    {
        std::vector<std::uint32_t> out;
        for (const camp::panel_row_t& row : panel.rows) out.push_back(row.colour);
        return out;
    }
    static std::vector<std::u16string> cell(const camp::status_panel_t& panel, std::size_t k)
    {
        std::vector<std::u16string> out;
        // A row too short for the column gives a dash, which keeps a missing cell apart from one
        // whose text is empty.
        for (const camp::panel_row_t& row : panel.rows) out.push_back(k < row.cells.size() ? row.cells[k].text : u"-");
        return out;
    }
    static camp::status_panel_t panel() { return camp::status_panel_t(1.0, false); }
};

// Short names keep the expected colour lists readable: title, reached, not reached, gained and
// lost.
constexpr std::uint32_t kPT = camp::kPanelTitle;
constexpr std::uint32_t kPK = camp::kPanelReached;
constexpr std::uint32_t kPG = camp::kPanelNotReached;
constexpr std::uint32_t kPB = camp::kPanelGained;
constexpr std::uint32_t kPR = camp::kPanelLost;

TEST_F(ValetPanels, OneSlotListsItsLevelsAndMarksTheStepConsidered)
{
    // The title is made from two texts: 156 is the pattern and 295 the name of slot 2, which
    // together give "Guard bonuses". Six levels have a text, but tuning value 187 ends the list at
    // five.
    std::map<battle_texts_t::key_t, std::u16string> texts{{{0, 156, 0}, u"%s bonuses"}, {{0, 295, 0}, u"Guard"}};
    for (std::int32_t level = 1; level <= 6; ++level) texts[{1, bonus_key(2, level), 1}] = u"Guard +" + std::u16string(1, u'0' + level);
    const battle_texts_t shown(texts);
    const tuning_t tuning(std::map<std::uint32_t, double>{{187, 5}});
    dvalet_section_for_update()[kPanelFox].youkon[2] = 3;
    // Slot 2 stands at 3. One point more marks level 4 as gained, one point less marks level 3 as
    // lost, and the remaining levels keep their plain colours.
    const struct {
        std::int32_t pending;
        std::int32_t delta;
        std::vector<std::uint32_t> colours;
    } cases[] = {
        {0, 0, {kPT, kPK, kPK, kPK, kPG, kPG}},
        {1, 1, {kPT, kPK, kPK, kPK, kPB, kPG}},
        {-1, -1, {kPT, kPK, kPK, kPR, kPG, kPG}},
    };
    for (const auto& c : cases) {
        camp::status_panel_t made = panel();
        camp::fill_youkon_panel(made, kPanelFox, 2, {0, 0, c.pending, 0}, c.delta);
        EXPECT_EQ(colours(made), c.colours) << c.pending;
        // The change affects colours only: the title and the numbers 1 to 5 are the same in all
        // three cases.
        EXPECT_EQ(cell(made, 1), (std::vector<std::u16string>{u"Guard bonuses", u"1", u"2", u"3", u"4", u"5"}));
    }
}

TEST_F(ValetPanels, AllSlotsListWhatIsReachedAndWhatThePendingChangeGainsOrLoses)
{
    // The slot names are texts 294 to 296. Slot 2 has none here and needs none, because an empty
    // slot without pending points gets no title.
    std::map<battle_texts_t::key_t, std::u16string> texts{{{0, 156, 0}, u"%s"}, {{0, 294, 0}, u"Damage"}, {{0, 296, 0}, u"Heal"}};
    for (std::int32_t slot = 1; slot <= 3; ++slot)
        for (std::int32_t level = 1; level <= 9; ++level) texts[{1, bonus_key(slot, level), 1}] = u"b";
    const battle_texts_t shown(texts);
    dvalet_record_t& fox = dvalet_section_for_update()[kPanelFox];
    fox.youkon = {0, 4, 0, 1};
    camp::status_panel_t made = panel();
    // Slot 1 at 4 lowered by 2, slot 2 empty, slot 3 at 1 raised by 2.
    camp::fill_youkon_panel(made, kPanelFox, 0, {0, -2, 0, 2}, 0);
    // Slot 1 goes from 4 to 2, so levels 1 and 2 stay and 3 and 4 are lost. Slot 3 goes from 1 to
    // 3, so level 1 stays and 2 and 3 are gained. With the two titles that makes nine rows.
    EXPECT_EQ(colours(made), (std::vector<std::uint32_t>{kPT, kPK, kPK, kPR, kPR, kPT, kPK, kPB, kPB}));
    // Row 5 is the title of slot 3. The gap above it belongs to row 4, whose advance is 24 + 20 x
    // 2 / 5 = 32 instead of 24.
    EXPECT_EQ(cell(made, 1)[5], u"Heal");
    // A slot's title stands a little apart from the rows before it; titles are not measured.
    EXPECT_EQ(made.rows[4].advance, made.line_height + made.font_size * 2 / 5);
    EXPECT_FALSE(made.rows[0].measured);
    EXPECT_TRUE(made.rows[1].measured);
}

TEST_F(ValetPanels, MissingBonusTextsAreSkippedAndAPanelWithoutRowsShowsNothing)
{
    // Only level 2 of slot 1 has a text, under the key 0x2c010102, and there is no text for the
    // title.
    const battle_texts_t shown({{{1, bonus_key(1, 2), 1}, u"only two"}});
    const tuning_t tuning(std::map<std::uint32_t, double>{{187, 50}});
    dvalet_section_for_update()[kPanelFox].youkon = {0, 10, 0, 0};
    camp::status_panel_t made = panel();
    camp::fill_youkon_panel(made, kPanelFox, 0, {}, 0);
    // A skipped level does not shift the numbering: the one row left still says 2.
    EXPECT_EQ(cell(made, 1), (std::vector<std::u16string>{u"", u"2"}));
    camp::status_panel_t empty = panel();
    camp::fill_youkon_panel(empty, kPanelFox, 3, {}, 0);
    ASSERT_EQ(empty.rows.size(), 1u) << "only the title";
    // A saved value far past the levels the bonus keys can name ends the walk at their end.
    dvalet_section_for_update()[kPanelFox].youkon = {0, 2147483647, 0, 0};
    camp::status_panel_t huge = panel();
    camp::fill_youkon_panel(huge, kPanelFox, 0, {0, 2147483647, 0, 0}, 0);
    // The key keeps the level below the slot's bits, so 255 is the last level it can name. The
    // saved and pending points would overflow 32 bits when added, yet the panel is the same title
    // and single level as before.
    EXPECT_EQ(huge.rows.size(), 2u);
    // A slot that would show nothing but its title gets no panel at all, so callers must expect an
    // empty handle.
    EXPECT_FALSE(camp::youkon_panel(kPanelFox, 3));
}

TEST_F(ValetPanels, YourikiPanelListsTheRanksWithTheirPointsAndColoursTheChange)
{
    const battle_texts_t shown({{{0, 61, 0}, u"Youriki"}, {{1, kPanelSpark, 0}, u"Spark"},
                                {{1, kPanelGale, 0}, u"Gale"}, {{1, kPanelBite, 0}, u"Bite"}});
    // Rank 1 needs 5 points and rank 2 none, which tests the empty number cell.
    const tuning_t tuning({{197, 2}, {198, 5}, {200, 0}});
    set_valet_youriki_rank(kPanelFox, 0, 1);
    const std::u16string grey = u"[a0a0a0]";
    const std::u16string blue = u"[3f7fff]";
    // With -1 the fox would fall to rank 0. Spark turns grey through the change, while Gale
    // carries the grey mark twice: once for not being reached and once more through the change.
    const struct {
        std::int32_t gain;
        std::vector<std::u16string> texts;
    } cases[] = {
        // Rank 2 is not reached yet: grey. A rank the change would reach is blue, one it would give
        // up grey.
        {0, {u"", u"Spark", grey + u"Gale"}},
        {1, {u"", u"Spark", blue + u"Gale"}},
        {-1, {u"", grey + u"Spark", grey + grey + u"Gale"}},
    };
    for (const auto& c : cases) {
        camp::status_panel_t made = panel();
        camp::fill_youriki_panel(made, kPanelFox, c.gain);
        EXPECT_EQ(cell(made, 2), c.texts) << c.gain;
        // Rank 2 needs no points: its number stays empty.
        EXPECT_EQ(cell(made, 1), (std::vector<std::u16string>{u"Youriki", u"5", u""}));
        // The change is marked by colour tags inside the skill names, so the colours of the rows
        // themselves stay the same.
        EXPECT_EQ(colours(made), (std::vector<std::uint32_t>{kPT, kPK, kPK}));
    }
    // An id without a master record gives no rows, not even a title, and the function that makes
    // the panel then returns nothing.
    camp::status_panel_t nobody = panel();
    camp::fill_youriki_panel(nobody, 0x01000099, 0);
    EXPECT_TRUE(nobody.rows.empty());
    EXPECT_FALSE(camp::youriki_panel(0));
    EXPECT_FALSE(camp::youriki_panel(0x01000099));
}

TEST_F(ValetPanels, ThePanelsSizesFollowTheRenderScale)
{
    // At scale 1.5 the font goes from 20 to 30 and the line from 24 to 36. The padding does not
    // grow in proportion, as it is 0 at scale 1.
    const camp::status_panel_t plain(1.0, false);
    EXPECT_EQ(plain.font_size, 20);
    EXPECT_EQ(plain.line_height, 24);
    EXPECT_EQ(plain.width, 240);
    EXPECT_EQ(plain.padding, 0);
    const camp::status_panel_t large(1.5, false);
    EXPECT_EQ(large.font_size, 30);
    EXPECT_EQ(large.line_height, 36);
    EXPECT_EQ(large.padding, 4);
    // Bad scales give no sizes to overflow.
    const camp::status_panel_t bad(std::nan(""), false);
    // A scale that is not a number falls back to the font size of scale 1.
    EXPECT_EQ(bad.font_size, 20);
}

TEST_F(ValetPanels, APanelStandsWhereTheScaleAndLetterboxOfItsMomentPutIt)
{
    // Both are globals shared with other tests. They are put back at the end, which is reached
    // even after a failed check because EXPECT does not leave the test.
    const double scale = uiScale;
    const RECT letterbox = letterboxRect;
    uiScale = 1.0;
    letterboxRect = {0, 0, 1280, 720};
    EXPECT_EQ(camp::panel_position(192, 360).x, 192);
    EXPECT_EQ(camp::panel_position(192, 360).y, 360);
    // The window grew and letterboxes: the next panel follows.
    uiScale = 1.5;
    letterboxRect = {40, 10, 1960, 1090};
    // The position is scaled first and then moved by the letterbox's corner: 192 x 1.5 + 40 = 328,
    // and below 432 x 1.5 + 10 = 658.
    EXPECT_EQ(camp::panel_position(192, 360).x, 328);
    EXPECT_EQ(camp::panel_position(192, 432).y, 658);
    // Halves round to even.
    uiScale = 1.25;
    letterboxRect = {0, 0, 1600, 900};
    // 362 x 1.25 is 452.5 and goes down to the even 452; 194 x 1.25 is 242.5 and gives 242.
    // Rounding halves up would give 453 and 243.
    EXPECT_EQ(camp::panel_position(192, 362).y, 452);
    EXPECT_EQ(camp::panel_position(194, 0).x, 242);
    uiScale = scale;
    letterboxRect = letterbox;
}

}  // namespace
}  // namespace rothmel::test
