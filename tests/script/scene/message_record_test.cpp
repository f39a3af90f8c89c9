// Message records, commits and the backlog's lines for a script's text.
#include <gtest/gtest.h>

#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/scene/scene_state.h"

namespace {

// Each test has its own text state, but the record flag is a system flag outside it and has to be
// reset separately, or the test that turns recording off would affect the others.
class MessageRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSceneState();
        ResetSystemFlag(FindSystemFlag("DisableRecord"));
        state_.backlog_showing = false;
        ResetSceneTextState(state_);
    }

    SceneTextState state_;
};

TEST_F(MessageRecordTest, BlankMessageWithoutVoiceIsNotRecorded)
{
    // Ideographic spaces count as blank, just as the empty line does.
    state_.current.lines = {u"\u3000\u3000", u""};
    CommitMessageRecord(state_);
    EXPECT_TRUE(state_.backlog.empty());
    // Committing empties the current message even when nothing is recorded, which is why the lines
    // are set again below.
    EXPECT_TRUE(state_.current.lines.empty());

    state_.current.lines = {u"\u3000\u3000"};
    // A null voice is still counted and is stored as an empty name. That one entry is enough to
    // have the blank message recorded.
    PushMessageVoice(state_, nullptr);
    CommitMessageRecord(state_);
    ASSERT_EQ(state_.backlog.size(), 1u);
    EXPECT_EQ(state_.backlog.back()->voices, std::vector<std::u16string>{u""});
}

TEST_F(MessageRecordTest, NothingRecordedWhileOffOrBacklogShowing)
{
    StoreSystemFlag(FindSystemFlag("DisableRecord"), 1);
    AddBacklogEntry(state_, u"text", u"Ann", nullptr, nullptr);
    EXPECT_TRUE(state_.backlog.empty());
    // Recording is turned on again first, so that only the showing backlog can hold back the
    // second entry.
    ResetSystemFlag(FindSystemFlag("DisableRecord"));
    state_.backlog_showing = true;
    AddBacklogEntry(state_, u"text", u"Ann", nullptr, nullptr);
    EXPECT_TRUE(state_.backlog.empty());
}

TEST_F(MessageRecordTest, EntryLeavesTheMessageOnScreenAlone)
{
    state_.current.name = u"Rb";
    state_.current.lines = {u"on screen"};
    // The entry is built as a record of its own, apart from the current message; CR LF counts as
    // one break and gives two lines.
    AddBacklogEntry(state_, u"A\r\nB", u"Ann", u"v01", u"face1");
    ASSERT_EQ(state_.backlog.size(), 1u);
    const MessageRecord& entry = *state_.backlog.back();
    EXPECT_EQ(entry.name, u"Ann");
    EXPECT_EQ(entry.face, u"face1");
    EXPECT_EQ(entry.voices, std::vector<std::u16string>{u"v01"});
    EXPECT_EQ(entry.lines, (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(state_.current.name, u"Rb");
    EXPECT_EQ(state_.current.lines, std::vector<std::u16string>{u"on screen"});
}

// Texts far longer than any fixed buffer reach the record and the backlog whole: a line of
// 40,000 units, one of 5,000, and four lines compacted around the longest.
TEST_F(MessageRecordTest, LongTextsAreKeptWhole)
{
    const std::u16string longest(40000, u'a');
    const std::u16string longLine(5000, u'b');
    AddMessageLines(state_.current.lines, longest);
    EXPECT_EQ(state_.current.lines, std::vector<std::u16string>{longest});

    // Four lines are one more than the backlog keeps as they are, so the three after the longest
    // are joined into one with " []" between them.
    AddBacklogEntry(state_, (longest + u"\n" + longLine + u"\nc\nd").c_str(), u"Ann", nullptr, nullptr);
    ASSERT_EQ(state_.backlog.size(), 1u);
    EXPECT_EQ(state_.backlog.back()->lines, (std::vector<std::u16string>{longest, longLine + u" []c []d"}));
}

struct LinesCase {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> lines;
};

TEST(BacklogLinesTest, Table)
{
    // Up to three lines stay as they are. Above that, blank lines go first, and if more than three
    // remain, the longest stands alone while those before it and those after it are each joined.
    // In the tie of two nine-character lines the first wins, leaving "abc" before it and three
    // lines to join after it. Empty text still gives one empty line.
    const LinesCase cases[] = {
        {"empty", u"", {u""}},
        {"CR LF", u"A\r\nB", {u"A", u"B"}},
        {"CR CR drops the empty line", u"A\r\rB", {u"A", u"B"}},
        {"hex brace tag removed", u"{ff00aa}word", {u"word"}},
        {"letter brace kept", u"{xyz}word", {u"{xyz}word"}},
        {"marks", u"&a*Hello!", {u"Hello"}},
        {"repeated leading mark", u"&-1&b text", {u" text"}},
        {"three lines stay", u"123456789\nabc\n987654321", {u"123456789", u"abc", u"987654321"}},
        {"blank lines dropped above three", u"one\n\u3000\ntwo\n \t", {u"one", u"two"}},
        {"first longest stands alone", u"abc\n123456789\nde\n987654321\nfghi",
         {u"abc", u"123456789", u"de []987654321 []fghi"}},
        {"longest first", u"123456789\nab\ncd\nef", {u"123456789", u"ab []cd []ef"}},
        {"longest last", u"ab\ncd\nef\n123456789", {u"ab []cd []ef", u"123456789"}},
    };
    for (const LinesCase& c : cases)
        EXPECT_EQ(BacklogLines(c.text), c.lines) << c.name;
}

TEST(BacklogLinesTest, LongLineDoesNotExhaustTheStack)
{
    // Work that recursed once per character would run out of stack on a line of this length.
    const std::u16string line(300000, u'a');
    const std::vector<std::u16string> lines = BacklogLines(line + u"\n" + line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), line.size());
}

TEST(BacklogLinesTest, LongLinesCompareAtFullLength)
{
    // The longest line comes third, behind one of 5,000 units. A comparison that stopped at 5,000
    // would see a tie and pick the first line; at full length the third stands alone, with the
    // first and x joined before it.
    const std::u16string first(5000, u'a');
    const std::u16string longest(6000, u'b');
    const std::vector<std::u16string> lines = BacklogLines(first + u"\nx\n" + longest + u"\ny");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], longest);
    EXPECT_EQ(lines[0], first + u" []x");
}

TEST(BacklogLinesTest, NormaliseKeepsLastLeadingTagAndDropsTrailingGroups)
{
    // Spaces around the leading tag go, and so does the bracket group at the end together with the
    // spaces before it. Of several leading tags the last stays, and a bracket without its end is
    // plain text.
    EXPECT_EQ(NormaliseBacklogLine(u"  [Ann] Hello  [x]"), u"[Ann]Hello");
    EXPECT_EQ(NormaliseBacklogLine(u"[a][b]text"), u"[b]text");
    EXPECT_EQ(NormaliseBacklogLine(u"[open text"), u"[open text");
    EXPECT_EQ(NormaliseBacklogLine(u""), u"");
}

TEST(MessageBoxLogTextTest, PiecesMarksAndBraces)
{
    // A slash ends a piece as a line break does, the leading marks go, and each finished piece
    // gets a newline.
    EXPECT_EQ(MessageBoxLogText(u"*Saved/+Done"), u"Saved\nDone\n");
    // CR and LF each end a piece here, unlike in the backlog, so an empty piece lies between them.
    EXPECT_EQ(MessageBoxLogText(u"a{x}b\r\nc"), u"ab\n\nc\n");
    // An open brace swallows the rest of the text, the closing newline included.
    EXPECT_EQ(MessageBoxLogText(u"a{open"), u"a");
}

}  // namespace
