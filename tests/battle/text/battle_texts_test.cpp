// The battle text table as the game reads it from data\btText.dat: entries and variants, bad
// documents logged with nothing stored, keys that saturate, one load per reset.
#include <gtest/gtest.h>

#include <climits>

#include "tests/battle/text/battle_text_fixture.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::battle::test {
namespace {

using BattleTexts = battle_text_fixture;

// The text before "): warning: " is not compared, so a match does not depend on where the line was
// logged from. The message must end the line, so anything appended to it fails the match.
bool logged(const std::vector<std::string>& lines, const std::string& ending)
{
    for (const std::string& line : lines)
        if (line.find("): warning: ") != std::string::npos && line.ends_with(ending))
            return true;
    return false;
}

TEST(BattleTextKeys, ReadAsSignedDecimalsThatSaturate)
{
    // Blanks and a sign may lead, and reading stops at the first character that is no digit, so
    // "42abc" gives 42 and a key without digits gives 0. Leading zeros do not mean octal. The last
    // row has more digits than any 32-bit number but the value 1, so saturation has to follow the
    // value and not the length.
    const struct {
        const char* key;
        std::int32_t id;
    } cases[] = {
        {"7", 7},
        {"007", 7},
        {" \t+12", 12},
        {"-3", -3},
        {"42abc", 42},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
        {"00000000000000000000000000001", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.id, read_text_key(c.key)) << '"' << c.key << '"';
}

TEST_F(BattleTexts, EntriesAndVariantsByIndex)
{
    write_texts(R"({"0": {"1": "Yes", "5": ["first", "second", "third"], "6": ["alone"], "7": [],
                          "8": [5, null, true, 2.5, ["nested"]]},
                    "2": {"3": "<unit> rose"}})");
    // Elements of a list that are not strings still hold their index: in entry 8 the number reads
    // as "5" and true as "true", while null and the nested list give entries with empty text. An
    // index below zero or past the end gives no entry.
    const struct {
        std::int32_t group, id, index;
        const char16_t* text;  // null: absent
    } cases[] = {
        {0, 1, 0, u"Yes"},      {0, 1, 1, nullptr},      {0, 5, 0, u"first"},  {0, 5, 1, u"second"},
        {0, 5, 2, u"third"},    {0, 5, 3, nullptr},      {0, 5, -1, nullptr},  {0, 6, 0, u"alone"},
        {0, 6, 1, nullptr},     {0, 7, 0, nullptr},      {0, 8, 0, u"5"},      {0, 8, 1, u""},
        {0, 8, 2, u"true"},     {0, 8, 4, u""},          {2, 3, 0, u"<unit> rose"}, {1, 3, 0, nullptr},
        {0, 2, 0, nullptr},
    };
    for (const auto& c : cases) {
        const bttext_entry_t* entry = bttext_get_indexed(c.group, c.id, c.index);
        const std::string where = std::to_string(c.group) + "/" + std::to_string(c.id) + "/" + std::to_string(c.index);
        if (c.text == nullptr) {
            EXPECT_EQ(nullptr, entry) << where;
            continue;
        }
        // The null check comes apart from the text because a null entry also reads as empty text.
        // Without it an absent 0/8/1 would pass for the empty variant expected there.
        ASSERT_NE(nullptr, entry) << where;
        EXPECT_EQ(std::u16string(c.text), std::u16string(bttext_wide_text(entry).view())) << where;
    }
    EXPECT_EQ(bttext_get(0, 5), bttext_get_indexed(0, 5, 0));
    EXPECT_FALSE(bttext_needs_load());
    EXPECT_TRUE(log_.lines().empty()) << "an empty list is left out without a word";
}

TEST_F(BattleTexts, AListsFirstElementReadsAsItsVariantZero)
{
    write_texts(R"({"1": {"4": [null, "later"]}})");
    EXPECT_EQ(u"", wide_text(1, 4, 0));
    EXPECT_EQ(u"later", wide_text(1, 4, 1));
    // bttext_find_group does not load the file itself, so the wide_text lookups above have to come
    // first.
    const bttext_group_t* group = bttext_find_group(1);
    ASSERT_NE(nullptr, group);
    ASSERT_EQ(2u, group->variants.at(4).size());
    EXPECT_TRUE(group->variants.at(4)[0].text.empty());
}

TEST_F(BattleTexts, KeysThatReadAsOneNumberAddressOneEntry)
{
    // "x" has no digits and lands on id 0, and the oversized key saturates to INT_MAX. "01" is
    // group 1 again, and its entry 8 joins the entries already there instead of replacing them.
    write_texts(R"({"1": {"07": "with zeros", "x": "no digits", "99999999999": "too large"},
                    "01": {"8": "merged group"}})");
    EXPECT_EQ(u"with zeros", wide_text(1, 7));
    EXPECT_EQ(u"no digits", wide_text(1, 0));
    EXPECT_EQ(u"too large", wide_text(1, INT_MAX));
    EXPECT_EQ(u"merged group", wide_text(1, 8));
}

TEST_F(BattleTexts, TheLaterOfTwoEqualKeysGivesTheText)
{
    // The JSON reader sorts members, so "05" comes first in the document.
    write_texts(R"({"2": {"05": ["a", "b"], "5": "c"}})");
    // The later "5" replaces only the text at index 0. Variant 1 still comes from the list under
    // "05", so the two keys end up mixed in one entry.
    EXPECT_EQ(u"c", wide_text(2, 5));
    EXPECT_EQ(u"b", wide_text(2, 5, 1));
}

TEST_F(BattleTexts, ManyTextsEachReadTheirOwnThoughEqualOnesAreShared)
{
    // A load shares the blocks of equal texts: with hundreds of texts, many of them equal, each
    // entry and variant must still give its own.
    constexpr int kEntries = 400;
    const auto text_of = [](int i) { return "line " + std::to_string(i % 150) + " \u3042"; };
    std::string json = R"({"2": {)";
    for (int i = 0; i < kEntries; ++i)
        json += '"' + std::to_string(i) + R"(": [")" + text_of(i) + R"(", ")" + text_of(i + 7) + R"("], )";
    // Each entry in the loop leaves a comma behind, so this last member is needed to keep the JSON
    // valid. It also adds a negative id with an empty text.
    json += R"("-1": ""}})";
    write_texts(json);
    const auto wide_of = [](int i) {
        const std::string number = std::to_string(i % 150);
        return u"line " + std::u16string(number.begin(), number.end()) + u" \u3042";
    };
    for (int i = 0; i < kEntries; ++i) {
        EXPECT_EQ(wide_of(i), wide_text(2, i, 0)) << i;
        EXPECT_EQ(wide_of(i + 7), wide_text(2, i, 1)) << i;
        EXPECT_EQ(nullptr, bttext_get_indexed(2, i, 2)) << i;
    }
    // An empty text still makes an entry. The text alone would look the same for an absent one,
    // hence the pointer check that follows.
    EXPECT_EQ(u"", wide_text(2, -1));
    EXPECT_NE(nullptr, bttext_get(2, -1));
}

TEST_F(BattleTexts, BadGroupsAndValuesAreLoggedAndLeftOut)
{
    // A bare number, null or false is refused as an entry's value, although the same values inside
    // a list are accepted as variants.
    write_texts(R"({"0": "not a group", "1": {"3": 5, "4": null, "5": {"x": "y"}, "6": false, "7": "kept"},
                    "2": [1, 2]})");
    EXPECT_EQ(u"kept", wide_text(1, 7));
    for (const std::int32_t id : {3, 4, 5, 6})
        EXPECT_EQ(nullptr, bttext_get(1, id)) << id;
    EXPECT_EQ(nullptr, bttext_find_group(0));
    EXPECT_EQ(nullptr, bttext_find_group(2));
    const std::vector<std::string> lines = log_.lines();
    // Two lines come from groups 0 and 2, and four from the values 3 to 6 of group 1.
    EXPECT_EQ(6u, lines.size());
    EXPECT_TRUE(logged(lines, "btText unknown group type."));
    for (const char* key : {"3", "4", "5", "6"})
        EXPECT_TRUE(logged(lines, std::string("btText unknown value type. ") + key)) << key;
}

TEST_F(BattleTexts, AGroupWithoutTextsStaysAbsent)
{
    write_texts(R"({"3": {"1": []}, "4": {"1": 5}, "5": {"1": "kept"}})");
    EXPECT_EQ(nullptr, bttext_find_group(3));
    EXPECT_EQ(nullptr, bttext_find_group(4));
    EXPECT_EQ(u"kept", wide_text(5, 1));
}

TEST_F(BattleTexts, ARootThatIsNoObjectStoresNothing)
{
    write_texts(R"([{"1": {"1": "inside a list"}}])");
    EXPECT_EQ(nullptr, bttext_get(1, 1));
    EXPECT_EQ(nullptr, bttext_find_group(1));
    EXPECT_TRUE(logged(log_.lines(), "btText unknown root type."));
}

TEST_F(BattleTexts, AMissingFileIsLoggedOnceAndReadAgainOnlyAfterAReset)
{
    EXPECT_EQ(nullptr, bttext_get(0, 1));
    EXPECT_EQ(u"", std::u16string(bttext_wide_text(bttext_get(0, 1)).view()));
    EXPECT_EQ(nullptr, battle_text(0, 1, 0));
    EXPECT_EQ(u"", Interface::hud_battle_text(0, 1));
    write_texts(R"({"0": {"1": "Yes"}})");
    EXPECT_EQ(nullptr, bttext_get(0, 1)) << "not read again before a reset";
    const std::vector<std::string> lines = log_.lines();
    // Five lookups came before this, one of them after the file was written, and together they log
    // one line: a failed load counts as done until the reset.
    ASSERT_EQ(1u, lines.size());
    EXPECT_TRUE(logged(lines, "btText load error."));

    bttext_reset();
    // The reset only marks the table for loading. The file is read by the next lookup.
    EXPECT_TRUE(bttext_needs_load());
    EXPECT_EQ(u"Yes", wide_text(0, 1));
}

TEST_F(BattleTexts, AResetReadsTheFileAgainWithFreshTexts)
{
    write_texts(R"({"1": {"10": "Hero"}})");
    // Kept as a reference so that the addresses can be compared: a second call must return the
    // same string object. It is used only before the reset empties the table.
    const basic_string_t<char16_t>& before = bttext_wide_text(bttext_get(1, 10));
    EXPECT_EQ(&before, &bttext_wide_text(bttext_get(1, 10))) << "the wide form is made once";
    EXPECT_EQ(u"Hero", std::u16string(before.view()));
    write_texts(R"({"1": {"10": "Heroine"}})");
    EXPECT_EQ(u"Hero", wide_text(1, 10));

    bttext_reset();
    EXPECT_EQ(nullptr, bttext_find_group(1)) << "a reset empties the table";
    EXPECT_EQ(u"Heroine", wide_text(1, 10));
    EXPECT_EQ(u"Heroine", Interface::hud_battle_text(1, 10));
}

TEST_F(BattleTexts, TheReadersBelowTheBattleSeeTheTable)
{
    write_texts(R"({"0": {"315": ["Action", "Mouse"]}, "1": {"10": "Hero"}})");
    EXPECT_EQ(u"Mouse", Interface::hud_battle_text_indexed(0, 315, 1));
    // For an absent variant the hud readers give an empty string, while battle_text gives null.
    // That is why its result is checked before a string is built from it.
    EXPECT_EQ(u"", Interface::hud_battle_text_indexed(0, 315, 2));
    ASSERT_NE(nullptr, battle_text(1, 10, 0));
    EXPECT_EQ(u"Hero", std::u16string(battle_text(1, 10, 0)));
    EXPECT_EQ(nullptr, battle_text(1, 10, 1));
    EXPECT_EQ(u"Hero", id_name_text(10));
}

TEST_F(BattleTexts, BadUtf8IsConvertedWithReplacement)
{
    tagged_writer_t root = tagged_writer_t::begin_root_object();
    root.put_string("1");
    {
        tagged_writer_t group = root.begin_object();
        group.put_string("3");
        // The literal is split because B is a hexadecimal digit and would otherwise be taken into
        // the \xff escape. The byte ff never occurs in UTF-8, and e3 81 is a three-byte sequence
        // missing its last byte, which the next text has in full.
        group.put_string(std::string_view("A\xff" "B\xe3\x81", 5));
        group.put_string("4");
        group.put_string(std::string_view("\xe3\x81\x82", 3));
        group.put_string("5");
        group.put_string("plain");
    }
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    folder_.write("btText", bytes);

    const std::u16string wide = wide_text(1, 3);
    // Only a lower bound: A, B and at least one replacement character. How many replacements the
    // cut-off sequence yields is left open.
    ASSERT_GE(wide.size(), 3u);
    EXPECT_EQ(u'A', wide.front());
    EXPECT_NE(std::u16string::npos, wide.find(u'B'));
    EXPECT_NE(std::u16string::npos, wide.find(u'\ufffd'));
    EXPECT_EQ(u"\u3042", wide_text(1, 4));
    EXPECT_EQ("plain", std::string(bttext_narrow_text(bttext_get(1, 5)).view()));
    EXPECT_TRUE(bttext_narrow_text(nullptr).empty());
}

}  // namespace
}  // namespace rothmel::battle::test
