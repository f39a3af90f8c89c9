// Message markup: global words, brace groups, tags, plain text and lengths.
#include <gtest/gtest.h>

#include "script/scene/message_tags.h"
#include "script/host/script_variables.h"
#include "script/script_test_support.h"

namespace {

class GlobalWordTest : public ScriptTest {};

TEST_F(GlobalWordTest, WordsReadResultAndCode)
{
    SetVar("Result", -1);
    SetVar("Code", 12);
    EXPECT_EQ(GetGlobalWord(0), u"-1");
    EXPECT_EQ(GetGlobalWord(1), u"12");
    // Word 2 reads the same variable as word 0 but as an unsigned 32-bit number, so -1 becomes
    // 4294967295.
    EXPECT_EQ(GetGlobalWord(2), u"4294967295");
    EXPECT_EQ(GetGlobalWord(3), u"12");
    // Word 4 reads the variable as a double, so the fraction is kept.
    WriteVariableDouble(ScriptVariables, "Result", 2.5);
    EXPECT_EQ(GetGlobalWord(4), u"2.5");
}

TEST_F(GlobalWordTest, ExpandsNumbersAndDropsUnknownWords)
{
    SetVar("Result", 7);
    TakeLog();
    EXPECT_EQ(ExpandGlobalWords(u"got #0 coins"), u"got 7 coins");
    // Without a digit after it the mark stands for word 0, and the character that follows stays in
    // the text.
    EXPECT_EQ(ExpandGlobalWords(u"#x"), u"7x");
    // An unknown number leaves nothing in the text, only a line in the log.
    EXPECT_EQ(ExpandGlobalWords(u"a#9b"), u"ab");
    EXPECT_NE(TakeLog().find("GetGlobalWord: error. no(9)"), std::string::npos);
    EXPECT_EQ(ExpandGlobalWords(u""), u"");
    EXPECT_EQ(ExpandGlobalWords(u"none"), u"none");
}

struct RubyCase {
    std::u16string content;
    bool useRuby;
    RubyGroupKind kind;
    std::u16string base;
    std::u16string reading;
};

TEST(SplitRubyGroupTest, Table)
{
    const RubyCase cases[] = {
        {u"word", true, RubyGroupKind::kept, u"word", u""},
        {u"word/reading", true, RubyGroupKind::kept, u"word", u"reading"},
        {u"word/reading", false, RubyGroupKind::kept, u"word", u""},
        {u"word/", true, RubyGroupKind::kept, u"word", u""},
        {u"/reading", true, RubyGroupKind::dropped, u"", u""},
        {u"", true, RubyGroupKind::dropped, u"", u""},
        {u"a/b/c", true, RubyGroupKind::kept, u"a", u"b/c"},
    };
    for (const RubyCase& c : cases) {
        // The extra character in front makes the content start at 1, so a result counted from the
        // content's start instead of the text's would fail.
        const std::u16string text = u"x" + c.content;
        const GRAPHEME::SEGMENT content{1, static_cast<std::int32_t>(text.size())};
        const RubyGroup g = SplitRubyGroup('}', content, text, c.useRuby);
        EXPECT_EQ(g.kind, c.kind);
        // For a dropped group only the kind is checked; its segments are not looked at.
        if (g.kind != RubyGroupKind::kept)
            continue;
        EXPECT_EQ(text.substr(g.base.start, g.base.end - g.base.start), c.base);
        // An empty reading in the table covers both a group without one and ruby turned off. Only
        // the first slash divides, so a/b/c reads b/c.
        EXPECT_EQ(g.hasReading, !c.reading.empty());
        if (g.hasReading) {
            EXPECT_EQ(text.substr(g.reading.start, g.reading.end - g.reading.start), c.reading);
        }
    }
    // A closing bracket other than the brace makes no ruby group, whatever the content.
    EXPECT_EQ(SplitRubyGroup(']', {0, 1}, u"a", true).kind, RubyGroupKind::none);
}

struct PlainCase {
    std::u16string text;
    std::uint32_t option;
    std::u16string plain;
};

TEST(PlainTextTest, Table)
{
    // A doubled opening mark gives one literal mark. A group ends at the first closing brace, so
    // {a{b}c} yields a{b and then the plain c}. An unclosed brace loses only the brace itself.
    const PlainCase cases[] = {
        {u"{{x", 0, u"{x"},
        {u"[[x", 0, u"[x"},
        {u"a[ff0000]red[]b", 0, u"aredb"},
        {u"a[ff0000]b", kMessageNoBracketTags, u"a[ff0000]b"},
        {u"{word/reading}!", 0, u"word!"},
        {u"{/x}{}y", 0, u"y"},
        {u"{1f}", 0, u"1f"},
        {u"{a{b}c}", 0, u"a{bc}"},
        {u"x{open", 0, u"xopen"},
        {u"a\r\nb\rc\nd\r", 0, u"a\nb\nc\nd\n"},
        {u"<b>x", 0, u"<b>x"},
        {u"<b>x", kMessageAngleTags, u"x"},
        {u"{a}}b}", 0, u"a}b}"},
    };
    // The table's texts are ASCII, so narrowing each unit for the failure message loses nothing.
    for (const PlainCase& c : cases)
        EXPECT_EQ(GetPlainText(c.text, c.option, true), c.plain) << std::string(c.text.begin(), c.text.end());
}

TEST(MessageLengthTest, KindsCountClustersUnitsAndBytes)
{
    // Two letters, a group of two clusters with a reading, a line break and a letter.
    EXPECT_EQ(GetMessageLength(u"ab{c\u0301d/rd}\r\ne", 2, 0), 6);
    // Kind 0 counts UTF-16 units: a, b, c, the accent, d, the break and e make 7. Kind 2 above
    // takes c and its accent as one cluster and gets 6. The reading is left out of both, and CR LF
    // counts once.
    EXPECT_EQ(GetMessageLength(u"ab{c\u0301d/rd}\r\ne", 0, 0), 7);
    EXPECT_EQ(GetMessageLength(u"[ff]ab", 2, 0), 2);
    // With bracket tags off the four characters of [ff] count as text, giving 4 + 2.
    EXPECT_EQ(GetMessageLength(u"[ff]ab", 2, kMessageNoBracketTags), 6);
    EXPECT_EQ(GetMessageLength(u"a\nb", 1, 0), 3);
    EXPECT_EQ(GetMessageLength(u"", 2, 0), 0);
}

}  // namespace
