/*
 * Loads a few camp texts, records and shortcut slots through the fixture, calls the text
 * functions, and compares the strings they return or the lines the viewer drew. Texts are keyed by
 * three numbers; for a command the second is its number and the last picks the label (0) or the
 * help (1). The page token is held while the shown texts are read back, and the flatten tests drop
 * the kept pattern whenever text 168 has changed.
 */
#include "camp/text/description_texts.h"

#include "camp/balloon_fixture.h"

namespace rothmel::camp {
namespace {

using texts_t = rothmel::test::battle_texts_t;

class DescriptionTexts : public test::balloon_fixture_t {};

TEST_F(DescriptionTexts, CommandHelpShowsLabelAndHelp)
{
    const texts_t texts({{{0, 40, 0}, u"Save"}, {{0, 40, 1}, u"Write the game/to a slot"}});
    // The slash in the help text breaks the line, so two texts give three shown lines.
    const page_token_t page = show_command_help(*viewer, 40);
    EXPECT_EQ(shown_texts(), (std::vector<std::u16string>{u"Save", u"Write the game", u"to a slot"}));
}

TEST_F(DescriptionTexts, AMissingCommandShowsEmptyLines)
{
    const page_token_t page = show_command_help(*viewer, 41);
    EXPECT_EQ(shown_texts(), (std::vector<std::u16string>{u"", u""}));
}

TEST_F(DescriptionTexts, ShortcutNoteListsTheKeysOfTheSlotsHoldingTheItem)
{
    const texts_t texts({{{0, 138, 0}, u" (keys %s)"}});
    const std::int64_t key = 0x401;
    auto& slots = store_sections().shortcut.for_update();
    // Slot index n is listed as key n + 1 and index 9 as key 0, so slots 1 and 9 read "2, 0".
    slots[1] = key;
    slots[9] = key;
    // The upper 32 bits hold 3 and must equal the second argument, so slot 4 is listed only when 3
    // is asked for.
    slots[4] = key | (std::int64_t{3} << 32);
    set_ivalue(0, 10);
    EXPECT_EQ(shortcut_note(0x401, 0), u" (keys 2, 0)");
    EXPECT_EQ(shortcut_note(0x401, 3), u" (keys 5)");
    EXPECT_EQ(shortcut_note(0x402, 0), u"");
    EXPECT_EQ(shortcut_note(0, 0), u"");
    // The slots are unchanged; 11 in place of 10 is enough to leave the note empty.
    set_ivalue(0, 11);
    EXPECT_EQ(shortcut_note(0x401, 0), u"");
}

TEST_F(DescriptionTexts, ADataNoteThatWantsANumberShowsAsItStands)
{
    const texts_t texts({{{0, 138, 0}, u" (key %d)"}});
    store_sections().shortcut.for_update()[0] = 0x401;
    set_ivalue(0, 10);
    // The key list is passed as a text, which %d cannot take, so the whole note stays unfilled.
    EXPECT_EQ(shortcut_note(0x401, 0), u" (key %d)");
}

TEST_F(DescriptionTexts, FlattenReplacesEveryMatchOfTheDataPattern)
{
    const texts_t texts({{{0, 168, 0}, u"\\t+|\\r?\\n"}});
    forget_flatten_pattern();
    // One match gives one space: the two tabs fall together under \t+, and \r\n is matched as a
    // pair.
    EXPECT_EQ(flatten(u"name\t\tuse\r\nmore\nend"), u"name use more end");
}

TEST_F(DescriptionTexts, APatternThatDoesNotCompileMatchesNothing)
{
    for (const std::u16string pattern : {u"(unclosed", u"[z-a]", u""}) {
        const texts_t texts(std::map<texts_t::key_t, std::u16string>{{{0, 168, 0}, pattern}});
        forget_flatten_pattern();
        EXPECT_EQ(flatten(u"a\tb"), u"a\tb");
    }
}

TEST_F(DescriptionTexts, TextsPastTheLimitAreNotMatched)
{
    const texts_t texts({{{0, 168, 0}, u"a"}});
    forget_flatten_pattern();
    // The 2048 letters are 2048 separate matches, so the length stays the same; 100000 letters
    // come back untouched.
    EXPECT_EQ(flatten(std::u16string(2048, u'a')), std::u16string(2048, u' '));
    const std::u16string long_text(100000, u'a');
    EXPECT_EQ(flatten(long_text), long_text);
}

TEST_F(DescriptionTexts, LineListsCountEqualTexts)
{
    line_list_t list;
    list.add(u"guard");
    list.add(u"");
    list.add(u"swift");
    list.add(u"guard");
    // The empty text is dropped, and the second "guard" raises the count of the first instead of
    // adding an entry.
    EXPECT_EQ(list.entries(), (std::vector<std::pair<std::u16string, std::int32_t>>{{u"guard", 2}, {u"swift", 1}}));
}

TEST_F(DescriptionTexts, ItemsAreKnownByTheirMarksOrTheirRecord)
{
    folder.write("btUnit", rothmel::test::fld1_of(std::vector{rothmel::test::item_record(0x401, 6, 0x01),
                                                              rothmel::test::item_record(0x402, 6, 0x00)}));
    struct known_case_t {
        std::int32_t id;
        std::uint32_t marks;
        bool known;
    };
    // Mark 0x10 makes an item known whatever its record says, and wins over 0x08; 0x08 alone hides
    // an item whose record is known; id 0 stays unknown even with 0x10.
    for (const known_case_t c : {known_case_t{0x401, 0x00, true}, {0x402, 0x00, false}, {0x402, 0x10, true},
                                 {0x402, 0x18, true}, {0x401, 0x08, false}, {0, 0x10, false}}) {
        item_t item = make_item_ref(c.id, 0);
        // Both marks are cleared first, so that only those of the case count.
        item.flags = (item.flags & ~0x18u) | c.marks;
        EXPECT_EQ(item_known(item), c.known) << c.id << " " << c.marks;
    }
}

TEST_F(DescriptionTexts, UnitCommandHelpAddsALineOnlyForItemCommands)
{
    const texts_t texts({{{0, 85, 0}, u"Use"}, {{0, 85, 1}, u"Use it"}, {{0, 86, 0}, u"Equip"},
                         {{0, 86, 1}, u"Wear it"}, {{0, 99, 0}, u"An ornament"}});
    folder.write("btUnit", rothmel::test::fld1_of(std::vector{rothmel::test::item_record(0x401, 11, 0x01),
                                                              rothmel::test::item_record(0x29000001, 9, 0x01)}));
    const item_t ornament = make(0x29000001, 0);
    {
        const page_token_t page = show_unit_command_help(*viewer, io, 85, &ornament);
        EXPECT_EQ(shown_texts(), (std::vector<std::u16string>{u"Use", u"Use it"}));
    }
    {
        const page_token_t page = show_unit_command_help(*viewer, io, 86, &ornament);
        // The third line needs both command 86 and the ornament: command 85 above and the other
        // item below go without it.
        EXPECT_EQ(shown_texts(), (std::vector<std::u16string>{u"Equip", u"Wear it", u"An ornament"}));
    }
    {
        const item_t other = make(0x401, 1);
        const page_token_t page = show_unit_command_help(*viewer, io, 86, &other);
        EXPECT_EQ(shown_texts(), (std::vector<std::u16string>{u"Equip", u"Wear it"}));
    }
}

}  // namespace
}  // namespace rothmel::camp
