// Line placement of message text: frames, line breaks, word and line-start rules, readings and
// the typewriter's pieces, with a fixed-width measure (10 per character, 5 per reading character).
#include <gtest/gtest.h>

#include <map>

#include "script/scene/message_tags.h"
#include "script/scene/text_layout.h"

namespace {

// Lays out short texts with made-up widths, so that every expected position can be worked out by
// hand. PlainWidth strips the tags from a range and multiplies the characters left by a fixed
// unit; Layout hands it to LayoutText twice, with 10 for the text and 5 for readings. Without a
// delay the result holds runs, which Layout joins into lines by their y; with a delay it holds
// timed pieces for the typewriter. Limits and line advance come from Frame, apart from the tests
// of MakeTextLayoutFrame itself.
std::int32_t PlainWidth(std::u16string_view text, const GRAPHEME::SEGMENT& range, std::int32_t unit)
{
    const std::u16string_view part = text.substr(range.start, range.end - range.start);
    return static_cast<std::int32_t>(GetPlainText(part, 0, true).size()) * unit;
}

struct Laid {
    TextLayoutResult result;
    std::map<std::int32_t, std::u16string> lines;  // text of the runs by y
};

// The range passed to the measures counts from the start of the whole text, so both lambdas cut
// from the same text that the input holds.
Laid Layout(std::u16string_view text, const TextLayoutRules& rules, const TextLayoutFrame& frame, double delay = 0,
            D3DCOLOR base = 0xFFFFFFFF)
{
    TextLayoutInput input;
    input.text = text;
    input.delay = delay;
    input.baseColour = base;
    Laid laid;
    laid.result = LayoutText(
        input, rules, frame, [&](const GRAPHEME::SEGMENT& r) { return PlainWidth(text, r, 10); },
        [&](const GRAPHEME::SEGMENT& r) { return PlainWidth(text, r, 5); });
    // Runs with the same y belong to one line and are joined in their order. The map sorts by y,
    // so walking through it reads the lines from top to bottom.
    for (const LaidRun& run : laid.result.runs)
        laid.lines[run.y] += GetPlainText(text.substr(run.range.start, run.range.end - run.range.start), 0, true);
    return laid;
}

// With an advance of 30 the third line stands at y 60. Text may reach right; hang is the further
// limit for a character that must not start a line.
TextLayoutFrame Frame(std::int32_t right, std::int32_t hang)
{
    TextLayoutFrame frame;
    frame.lineAdvance = 30;
    frame.rightLimit = right;
    frame.hangLimit = hang;
    frame.rubyOffset = -14;
    return frame;
}

// A 24 point font with an advance of 26 gives 30 columns, 780 wide, and 39 more for hanging
// characters. At twice the advance 30 * 26 / 52 leaves 15 columns, which is 780 again, counted
// from the left edge at 10.
TEST(TextLayoutFrameTest, FontSizeGivesLimitsAdvanceAndReadingOffset)
{
    const TextLayoutFrame f24 = MakeTextLayoutFrame(0, 0, 24, 0, 28, 26);
    EXPECT_EQ(f24.rightLimit, 30 * 26);
    EXPECT_EQ(f24.hangLimit, 30 * 26 + 39);
    EXPECT_EQ(f24.lineAdvance, 26 - 26 + 37);
    EXPECT_EQ(MakeTextLayoutFrame(0, 0, 25, 0, 28, 27).rubyOffset, -14);
    // A font twice the default height keeps the line's width in default characters.
    EXPECT_EQ(MakeTextLayoutFrame(10, 0, 24, 52, 28, 52).rightLimit, 10 + (30 * 26 / 52) * 52);
}

// The first argument picks a delay from the table and is held at its ends: -3 gives the delay of
// 0, and 40 gives none, like 12. A second argument of -1 means no override, while 0.25 replaces
// the table's delay.
TEST(TypewriterDelayTest, SpeedTableAndOverride)
{
    EXPECT_DOUBLE_EQ(TypewriterDelay(0, -1), 0.115);
    EXPECT_DOUBLE_EQ(TypewriterDelay(8, -1), 0.015);
    EXPECT_DOUBLE_EQ(TypewriterDelay(12, -1), 0);
    EXPECT_DOUBLE_EQ(TypewriterDelay(40, -1), 0);
    EXPECT_DOUBLE_EQ(TypewriterDelay(-3, -1), 0.115);
    EXPECT_DOUBLE_EQ(TypewriterDelay(0, 0.25), 0.25);
}

struct BreakCase {
    const char* name;
    std::u16string text;
    TextLayoutRules rules;
    std::int32_t right;
    std::vector<std::u16string> lines;
};

TEST(TextLayoutTest, LineBreakTable)
{
    const TextLayoutRules words{false, u"", true};
    const TextLayoutRules japanese{true, u"\u3001\u3002", false};
    const TextLayoutRules noRule{false, u"\u3001\u3002", false};
    // At 10 per character a limit of 50 holds five. "cd " is measured with its space, so it would
    // end at 60 and moves down, while "cd ef" just fits. The full stop ends at 60, past the limit
    // but within the hang limit of 65, and stays if the line-start rule is on. "123" and "{cdef}"
    // move down whole. "abcdefg" already starts its line, so a break would gain nothing and it
    // runs over.
    const BreakCase cases[] = {
        {"words stay whole", u"ab cd ef", words, 50, {u"ab ", u"cd ef"}},
        {"line breaks", u"ab\ncd", words, 500, {u"ab", u"cd"}},
        {"full stop hangs", u"\u3042\u3044\u3046\u3048\u304a\u3002", japanese, 50, {u"\u3042\u3044\u3046\u3048\u304a\u3002"}},
        {"full stop wraps without the rule", u"\u3042\u3044\u3046\u3048\u304a\u3002", noRule, 50,
         {u"\u3042\u3044\u3046\u3048\u304a", u"\u3002"}},
        {"digits stay together", u"ab123", noRule, 40, {u"ab", u"123"}},
        {"one long word overflows", u"abcdefg", words, 30, {u"abcdefg"}},
        {"group never split", u"ab{cdef}", noRule, 40, {u"ab", u"cdef"}},
    };
    for (const BreakCase& c : cases) {
        const Laid laid = Layout(c.text, c.rules, Frame(c.right, c.right + 15));
        std::vector<std::u16string> lines;
        for (const auto& [y, line] : laid.lines)
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(laid.result.lines, static_cast<std::int32_t>(c.lines.size())) << c.name;
    }
}

TEST(TextLayoutTest, EmptyLineAdvancesAndCharactersCount)
{
    // The empty line counts and takes its advance, which puts the third line at y 60. The four
    // characters are a, b, c and d; the reading, the tag and the line breaks are left out.
    const Laid laid = Layout(u"a\n\n{bc/x}[ff]d", {}, Frame(500, 500));
    EXPECT_EQ(laid.result.lines, 3);
    EXPECT_EQ(laid.lines.count(60), 1u);
    EXPECT_EQ(laid.result.characters, 4);
}

TEST(TextLayoutTest, ColourTagRunsWithItsNeighbours)
{
    const Laid laid = Layout(u"a[ff0000]b[]c", {}, Frame(500, 500));
    ASSERT_EQ(laid.result.runs.size(), 1u);
    EXPECT_EQ(laid.result.runs[0].range.start, 0);
    // The range counts the tags too: three letters, eight characters for [ff0000] and two for []
    // make 13. One run thus covers the whole text, colour changes included.
    EXPECT_EQ(laid.result.runs[0].range.end, 13);
}

TEST(TextLayoutTest, ReadingCentredOverItsWord)
{
    // The word is 20 wide and its reading 15. The 5 left over are shared among four gaps, 1 each
    // in whole numbers, so the characters start at 1, 1 + 5 + 1 = 7 and 13.
    const Laid narrow = Layout(u"{ab/xyz}", {}, Frame(500, 500));
    ASSERT_EQ(narrow.result.ruby.size(), 3u);
    EXPECT_EQ(narrow.result.ruby[0].x, 1);  // gap (20 - 15) / 4
    EXPECT_EQ(narrow.result.ruby[1].x, 7);
    EXPECT_EQ(narrow.result.ruby[2].x, 13);
    EXPECT_EQ(narrow.result.ruby[0].y, -14);
    // Here the reading, 20 wide, is longer than its word of 10. It sticks out by 5 on both sides
    // and is set without gaps, at -5, 0, 5 and 10.
    const Laid wide = Layout(u"{a/wxyz}", {}, Frame(500, 500));
    ASSERT_EQ(wide.result.ruby.size(), 4u);
    EXPECT_EQ(wide.result.ruby[0].x, -5);
    EXPECT_EQ(wide.result.ruby[3].x, 10);
}

TEST(TextLayoutTest, TypewriterQueuesClustersWithTagColours)
{
    // A delay turns the output from runs into one piece per cluster. The tag gives the colour, but
    // the alpha of 0x80 comes from the base colour; the tag takes up neither width nor time, so b
    // stands at 10 and appears at 0.1.
    const Laid laid = Layout(u"a[ff0000]b{c/r}", {}, Frame(500, 500), 0.1, 0x80FFFFFF);
    EXPECT_TRUE(laid.result.runs.empty());
    ASSERT_EQ(laid.result.pieces.size(), 4u);
    EXPECT_EQ(laid.result.pieces[0].colour, 0x80FFFFFFu);
    EXPECT_EQ(laid.result.pieces[1].colour, 0x80FF0000u);
    EXPECT_EQ(laid.result.pieces[1].x, 10);
    EXPECT_DOUBLE_EQ(laid.result.pieces[1].time, 0.1);
    EXPECT_TRUE(laid.result.pieces[3].ruby);
    EXPECT_DOUBLE_EQ(laid.result.pieces[3].time, 0.2);  // the reading appears with its word
    // Three clusters of 0.1 each make the end time. The reading adds nothing, as it shares the
    // time of its word.
    EXPECT_DOUBLE_EQ(laid.result.endTime, 0.30000000000000004);
}

}  // namespace
