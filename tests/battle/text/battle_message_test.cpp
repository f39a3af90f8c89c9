// Battle messages: display tags stripped, placeholders filled literally with names in their
// colours, item names counted, key names by the language's word divider.
#include <gtest/gtest.h>

#include "battle/text/battle_message.h"
#include "tests/battle/text/battle_text_fixture.h"

namespace rothmel::battle::test {
namespace {

// Checks how a battle message is built: a text comes from the table without its display tags, then
// calls fill its placeholders, changing the message in place and handing it back so that calls can
// be chained. The message carries a count of items besides its text, and that count decides
// between the item and item2 placeholders, so the order of item calls matters. Some tests start
// from a literal text instead, which leaves the table out of the question.
constexpr std::int32_t kSkill = 0x10000005;
constexpr std::int32_t kSecondSkillKind = 0x12000001;
constexpr std::int32_t kTrap = 0x01000002;
constexpr std::int32_t kItem = 0x03000001;
constexpr std::int32_t kKotodama = 0x08000004;

class BattleMessages : public battle_text_fixture {
protected:
    void SetUp() override
    {
        // Group 1 holds names under their ids in decimal, 268435461 being 0x10000005, and group 2
        // holds messages. Name 12 is made of placeholders and format marks, so putting it in shows
        // whether names get interpreted. Message 7 is a list whose index is the variant.
        write_texts(R"({"1": {"10": "Hero", "11": "Slime", "268435461": "Fire Bolt", "301989889": "Guard",
                              "16777218": "Pit", "50331649": "Herb", "134217732": "Word of Light",
                              "12": "%s {0} $1 $& <unit> <item>"},
                        "2": {"3": "<unit> used <skill>!", "4": "<unit> and <unit>",
                              "5": "<item> then <item2>", "6": "only <item2>",
                              "7": ["<d1>Hello <wWorld>!<s>", "<i2>second"], "8": "<num> <col>x<col>"}})");
    }

    // Goes past the table and the tag stripping; the item count starts at 0.
    static bttext_message_t with_text(std::u16string text) { return {std::move(text), 0}; }
};

TEST(BattleMessageTags, DisplayTagsAreStripped)
{
    // A tag of the letter d or s goes when at most one character stands before its closing
    // bracket, while w leaves the text it encloses. That limit lets the skill placeholder through
    // although it begins with s. Unknown letters, longer tags and unclosed ones stay as written.
    const struct {
        const char16_t* text;
        const char16_t* plain;
    } cases[] = {
        {u"<d5>ready", u"ready"},
        {u"<wword>", u"word"},
        {u"<wa> b", u"a b"},
        {u"<w>gone", u"gone"},
        {u"<s>", u""},
        {u"<x1>stays", u"<x1>stays"},
        {u"<d12>long", u"<d12>long"},
        {u"<i", u"<i"},
        {u"a<w", u"a<w"},
        {u"<w<d>>", u""},
        {u"<wunclosed", u"<wunclosed"},
        {u"<wone><wtwo>", u"onetwo"},
        {u"<d>>", u">"},
        {u"<unit> takes <num>.", u"<unit> takes <num>."},
        {u"a<", u"a<"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::u16string(c.plain), strip_display_tags(c.text)) << "case " << (&c - cases);
}

TEST_F(BattleMessages, NamesTakeTheirColours)
{
    bttext_message_t message = bttext_plain_text(3, 0);
    bttext_put_skill(bttext_put_unit(message, 10), kSkill);
    EXPECT_EQ(u"[80ffff]Hero[] used [ff80ff]Fire Bolt[]!", message.text);

    bttext_message_t foe = bttext_plain_text(3, 0);
    bttext_put_unit(foe, 11);
    EXPECT_EQ(u"[ff8000]Slime[] used <skill>!", foe.text);

    bttext_message_t missing = bttext_plain_text(3, 0);
    // Id 99 has no name, yet the placeholder is used up and the foe's colour marks go in around
    // nothing.
    bttext_put_unit(missing, 99);
    EXPECT_EQ(u"[ff8000][] used <skill>!", missing.text);
}

TEST_F(BattleMessages, EveryOccurrenceIsFilledInOneCall)
{
    bttext_message_t message = bttext_plain_text(4, 0);
    // A null colour puts in the bare name without marks. One call takes both placeholders, so a
    // second call would find none left for another unit.
    bttext_put_unit_coloured(message, 11, nullptr);
    EXPECT_EQ(u"Slime and Slime", message.text);
}

TEST_F(BattleMessages, NamesAndTextsArePutInAsTheyStand)
{
    bttext_message_t message = bttext_plain_text(4, 0);
    bttext_put_unit(message, 12);
    // Filling goes on behind the inserted name. Searching the name as well would meet its own unit
    // placeholder again.
    EXPECT_EQ(u"[ff8000]%s {0} $1 $& <unit> <item>[] and [ff8000]%s {0} $1 $& <unit> <item>[]", message.text);
    EXPECT_EQ(0, message.item_count) << "what a name holds is not filled";

    bttext_message_t colour = with_text(u"<col>");
    bttext_put_col(colour, u"%d%n");
    EXPECT_EQ(u"%d%n", colour.text);

    bttext_message_t any = with_text(u"<str>");
    // The colour is literal too: its percent sign is no format, and the str placeholder inside the
    // value stays.
    bttext_replace_tag(any, bttext_tag_str, u"$0<str>", u"[%s]");
    EXPECT_EQ(u"[%s]$0<str>[]", any.text);
}

TEST_F(BattleMessages, ALongColouredNameIsPutInWhole)
{
    // Long enough to show a cut by any fixed buffer of fewer than 5000 characters.
    const std::u16string name(5000, u'n');
    bttext_message_t message = with_text(u"<unit>!");
    bttext_replace_tag(message, bttext_tag_unit, name, kFoeColour);
    EXPECT_EQ(u"[ff8000]" + name + u"[]!", message.text);
}

TEST_F(BattleMessages, TheFirstItemFillsItemAndLaterOnesItem2)
{
    bttext_message_t both = bttext_plain_text(5, 0);
    // Herb goes to item at count 0 and Stone to item2 at count 1. Key finds no place left but
    // still raises the count to 3.
    for (const char16_t* name : {u"Herb", u"Stone", u"Key"})
        bttext_replace_tag(both, bttext_tag_item, name, nullptr);
    EXPECT_EQ(u"Herb then Stone", both.text);
    EXPECT_EQ(3, both.item_count);

    bttext_message_t second = bttext_plain_text(6, 0);
    bttext_replace_tag(second, bttext_tag_item, u"Herb", nullptr);
    // Herb was due at item, which this text lacks, so the name is lost but counted, and item2
    // waits for the second call.
    EXPECT_EQ(u"only <item2>", second.text);
    bttext_replace_tag(second, bttext_tag_item, u"Stone", nullptr);
    EXPECT_EQ(u"only Stone", second.text);
}

TEST_F(BattleMessages, KindsPastTheLastChangeNothing)
{
    // 8 is the first number past the last kind and -1 lies below the first. The count must stay at
    // 0 as well, or a refused call would shift the items after it.
    for (const std::int32_t kind : {8, 9, -1}) {
        bttext_message_t message = with_text(u"<unit><item><col>");
        bttext_replace_tag(message, kind, u"x", kItemColour);
        EXPECT_EQ(u"<unit><item><col>", message.text) << kind;
        EXPECT_EQ(0, message.item_count) << kind;
    }
}

TEST_F(BattleMessages, NumbersAndColourTags)
{
    bttext_message_t message = bttext_plain_text(8, 0);
    // The number goes in without colour marks, and one colour call fills both of its placeholders.
    bttext_put_num(message, -12);
    bttext_put_col(message, kColourEnd);
    EXPECT_EQ(u"-12 []x[]", message.text);
}

TEST_F(BattleMessages, TypedIdsGoToThePlaceholderOfTheirKind)
{
    const std::u16string all = u"<unit>|<skill>|<item>|<item2>|<trap>";
    // The top byte picks the placeholder: 0x00 unit, 0x01 trap, 0x03 and 0x08 item, 0x10 and 0x12
    // skill. 0x09 and 0x11 leave the text alone, and so does 0xFF000001, which is negative as a
    // signed id.
    const struct {
        std::int32_t id;
        const char16_t* filled;
    } cases[] = {
        {10, u"[80ffff]Hero[]|<skill>|<item>|<item2>|<trap>"},
        {11, u"[ff8000]Slime[]|<skill>|<item>|<item2>|<trap>"},
        {kTrap, u"<unit>|<skill>|<item>|<item2>|[40ff40]Pit[]"},
        {kSkill, u"<unit>|[ff80ff]Fire Bolt[]|<item>|<item2>|<trap>"},
        {kSecondSkillKind, u"<unit>|[ff80ff]Guard[]|<item>|<item2>|<trap>"},
        {kItem, u"<unit>|<skill>|[ffff40]Herb[]|<item2>|<trap>"},
        {kKotodama, u"<unit>|<skill>|[ffff40]Word of Light[]|<item2>|<trap>"},
        {0x09000001, u"<unit>|<skill>|<item>|<item2>|<trap>"},
        {0x11000001, u"<unit>|<skill>|<item>|<item2>|<trap>"},
        {static_cast<std::int32_t>(0xFF000001u), u"<unit>|<skill>|<item>|<item2>|<trap>"},
    };
    for (const auto& c : cases) {
        bttext_message_t message = with_text(all);
        AppendColouredIdName(message, c.id);
        EXPECT_EQ(std::u16string(c.filled), message.text) << std::hex << c.id;
    }
    bttext_message_t two_items = with_text(all);
    // Both ids are of item kinds and share one count, so the second name goes to item2.
    AppendColouredIdName(AppendColouredIdName(two_items, kItem), kKotodama);
    EXPECT_EQ(u"<unit>|<skill>|[ffff40]Herb[]|[ffff40]Word of Light[]|<trap>", two_items.text);
}

TEST_F(BattleMessages, PlainTextsComeFromGroupTwoByVariant)
{
    EXPECT_EQ(u"Hello World!", bttext_plain_text(7, 0).text);
    EXPECT_EQ(u"second", bttext_plain_text(7, 1).text);
    // A variant past the end of the list and an id without a text both give an empty message.
    EXPECT_EQ(u"", bttext_plain_text(7, 2).text);
    EXPECT_EQ(u"", bttext_plain_text(404, 0).text);
    EXPECT_EQ(0, bttext_plain_text(3, 0).item_count);
}

TEST(BattleKeyTexts, WhiteSpaceGoesWithoutAWordDivider)
{
    EXPECT_EQ(u"Page Up", key_text_for_language(u"Page Up", true));
    EXPECT_EQ(u"PageUp", key_text_for_language(u"Page Up", false));
    // The ideographic space and the tab go like the plain space, at the end as well as between
    // words.
    EXPECT_EQ(u"左Shift", key_text_for_language(u"左\u3000Shift\t", false));
}

}  // namespace
}  // namespace rothmel::battle::test
