/*
 * Writes item and passive records into the fixture's folder, opens an item's description, and
 * searches the drawn lines for the expected text, in two places together with its position. The
 * passive tests skip the page and read the line list directly. Each test supplies just the texts
 * it needs, so an expected string shows which text was chosen and how it was filled. Items must be
 * written before a description is asked for, and the page token is held while the lines are read.
 */
#include "camp/text/item_description.h"

#include <algorithm>
#include <map>

#include "camp/balloon_fixture.h"

namespace rothmel::camp {
namespace {

using rothmel::test::passive_row;
using texts_t = rothmel::test::battle_texts_t;

constexpr std::int32_t mail = 0x2a000501;
constexpr std::int32_t herb = 0x00000401;

class ItemDescription : public test::balloon_fixture_t {
protected:
    // The herb's record is the same in each test, with a stack limit of 9; only the mail's flags
    // and the passives vary. Without passives no btPassive file is written.
    void write_items(std::uint32_t mail_flags, std::vector<info::passiveinf_t> passives)
    {
        auto herbs = rothmel::test::item_record(herb, 6, 0x01);
        herbs.stack_limit = 9;
        folder.write("btUnit", rothmel::test::fld1_of(std::vector{herbs, rothmel::test::item_record(mail, 8, mail_flags)}));
        if (!passives.empty())
            folder.write("btPassive", rothmel::test::fld1_of(passives));
    }
};

TEST_F(ItemDescription, RateRowsShowPercentAndAmount)
{
    const texts_t texts({{{0, 239, 0}, u"up %s"}, {{0, 240, 0}, u"down %s"}});
    // The sign picks the text, 239 for a rise and 240 for a drop, and the number is shown without
    // it. Factor 0.1 with addend 3 reads "10%3"; with factor 0 the addend takes the percent sign
    // itself, so -4 reads "4%". The row with p1 = 2 adds no line.
    write_items(0x01, {passive_row({.source = mail, .kind = 8, .p1 = 1, .addend = 3.0f, .factor = 0.1f}),
                       passive_row({.source = mail, .kind = 8, .p1 = 1, .addend = 0.0f, .factor = -0.25f}),
                       passive_row({.source = mail, .kind = 8, .p1 = 1, .addend = -4.0f, .factor = 0.0f}),
                       passive_row({.source = mail, .kind = 8, .p1 = 2, .addend = 9.0f, .factor = 0.5f})});
    // Passives of one kind come in the map's order.
    std::vector<std::pair<std::u16string, std::int32_t>> entries = passive_lines(individual(mail, 0, 0, 0, 0)).entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::pair<std::u16string, std::int32_t>>{
                           {u"down 25%", 1}, {u"down 4%", 1}, {u"up 10%3", 1}}));
}

TEST_F(ItemDescription, EqualLinesAreWrittenOnceEachTimeWithTheLaterPrefix)
{
    const texts_t texts({{{0, 241, 0}, u"swift"}, {{0, 236, 0}, u"light"}, {{0, 222, 0}, u"- "},
                         {{0, 223, 0}, u"/- "}});
    // The two rows of kind 9 differ in factor but give the same text, so they count as one entry
    // of two.
    write_items(0x01, {passive_row({.source = mail, .kind = 9, .factor = 1.0f}),
                       passive_row({.source = mail, .kind = 15, .addend = 1.0f}),
                       passive_row({.source = mail, .kind = 9, .factor = 2.0f})});
    const line_list_t lines = passive_lines(individual(mail, 0, 0, 0, 0));
    ASSERT_EQ(lines.entries().size(), 2u);
    EXPECT_EQ(lines.entries()[0], (std::pair<std::u16string, std::int32_t>{u"swift", 2}));
    // An entry counted twice is written twice. Text 222 starts the first line and text 223 each
    // later one, including the repeat.
    EXPECT_EQ(line_list_text(lines), u"- swift/- swift/- light");
}

TEST_F(ItemDescription, APriceFlaggedAsNoneShowsDashes)
{
    const texts_t texts({{{0, 224, 0}, u"Price"}, {{1, mail, 0}, u"Mail"}});
    // Flags 0x03 differ from the 0x01 of the other tests by bit 0x02, which puts dashes in place
    // of the price.
    write_items(0x03, {});
    const page_token_t page = show_item_description(*viewer, io, individual(mail, 0, 0, 0, 0), 0, 0);
    const std::vector<test::shown_text_t> shown_texts = shown();
    EXPECT_NE(std::find(shown_texts.begin(), shown_texts.end(), test::shown_text_t{135.0f, 810.0f, 1, u"[3f7f3f]Price"}),
              shown_texts.end());
    // The value stands at the same x as its label, 80 units further down.
    EXPECT_NE(std::find(shown_texts.begin(), shown_texts.end(), test::shown_text_t{135.0f, 890.0f, 1, u"----"}),
              shown_texts.end());
}

TEST_F(ItemDescription, AnUnidentifiedItemShowsOnlyItsNameAndTheNote)
{
    // A price label is supplied on purpose: the count of two lines below proves that it was left
    // out.
    const texts_t texts({{{0, 224, 0}, u"Price"}, {{0, 300, 0}, u"A note"}});
    write_items(0x00, {});
    item_t unknown = make_item_ref(mail, 1);
    unknown.flags |= item_flags::individual;
    // The last argument is the number of the note's text, here 300; the other tests pass 0.
    const page_token_t page = show_item_description(*viewer, io, unknown, 0, 300);
    const std::vector<test::shown_text_t> texts_shown = shown();
    ASSERT_EQ(texts_shown.size(), 2u);
    EXPECT_EQ(texts_shown[1].text, u"A note");
}

TEST_F(ItemDescription, TheTitleGivesTheDetailNameInBracketsOnlyWhereTheItemHasOne)
{
    write_items(0x01, {});
    for (const bool with_detail : {false, true}) {
        SCOPED_TRACE(with_detail);
        // The last key number 0 holds the name and 2 the detail name. Text 139 is there in both
        // rounds, so only the missing detail row can keep the brackets away.
        std::map<texts_t::key_t, std::u16string> rows{{{0, 139, 0}, u" (%s)"}, {{1, herb, 0}, u"Herb"}};
        if (with_detail)
            rows[{1, herb, 2}] = u"herb, dried";
        const texts_t texts(rows);
        const page_token_t page = show_item_description(*viewer, io, make(herb, 2), 0, 0);
        const std::vector<std::u16string> texts_shown = shown_texts();
        ASSERT_FALSE(texts_shown.empty());
        EXPECT_EQ(texts_shown.front(), with_detail ? u"Herb (herb, dried)" : u"Herb");
    }
}

TEST_F(ItemDescription, AStackShowsHowManyStack)
{
    const texts_t texts({{{0, 209, 0}, u"Stacks to %d"}, {{0, 213, 0}, u"Value "}});
    write_items(0x01, {});
    const page_token_t page = show_item_description(*viewer, io, make(herb, 2), 0, 0);
    const std::vector<std::u16string> texts_shown = shown_texts();
    // The 9 is the stack limit set by write_items.
    EXPECT_NE(std::find(texts_shown.begin(), texts_shown.end(), u"Stacks to 9"), texts_shown.end());
}

TEST_F(ItemDescription, AStackLimitTextThatWantsAWordShowsAsItStands)
{
    const texts_t texts({{{0, 209, 0}, u"Stacks to %s"}});
    write_items(0x01, {});
    const page_token_t page = show_item_description(*viewer, io, make(herb, 2), 0, 0);
    const std::vector<std::u16string> texts_shown = shown_texts();
    // The limit is a number and does not fit %s, so the text is shown with its conversion
    // unfilled.
    EXPECT_NE(std::find(texts_shown.begin(), texts_shown.end(), u"Stacks to %s"), texts_shown.end());
}

TEST_F(ItemDescription, TheComparisonUsesTheRedTagForADrop)
{
    const texts_t texts({{{0, 212, 0}, u"%s%d[] (%d%+d) %s%+d[]"}, {{0, 211, 0}, u"%d (%d%s%d)"}, {{0, 214, 0}, u"Def "}});
    write_items(0x01, {});
    // Returns the first drawn line that starts with the label of text 214, or an empty string,
    // which fails the comparison and so reports a missing line.
    const auto value_line = [&](std::int32_t delta) {
        const page_token_t page = show_item_description(*viewer, io, individual(mail, 0, 0, 0, 0), delta, 0);
        for (const std::u16string& line : shown_texts())
            if (line.starts_with(u"Def "))
                return line;
        return std::u16string();
    };
    // Text 212 is used when there is a difference: tag, value, the two parts in brackets, then the
    // tag again with the signed difference. A zero difference takes text 211, which has no colour
    // tags.
    EXPECT_EQ(value_line(-5), u"Def [ff3f3f]-5[] (0+0) [ff3f3f]-5[]");
    EXPECT_EQ(value_line(4), u"Def [3f7fff]4[] (0+0) [3f7fff]+4[]");
    EXPECT_EQ(value_line(0), u"Def 0 (0+0)");
}

}  // namespace
}  // namespace rothmel::camp
