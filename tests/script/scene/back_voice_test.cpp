// Back voices: the shuffle bag plays every line twice a pass, an empty list plays none, and on a
// device a line starts, keeps quiet while its character speaks, and lets go of what it played.
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "script/scene/back_voice.h"
#include "script/scene/scene_sound_api.h"
#include "script/scene/scene_audio_test_support.h"

namespace {

// How many lines the bag holds and how many full passes are drawn from it.
struct BagCase {
    int lines;
    int passes;
};

class BackVoiceBagTest : public ::testing::TestWithParam<BagCase>
{
};

// Two picks per line make a pass, so 3 lines take 6 picks. The order is left open and only the
// counts are checked. One voice serves all the passes, so a bag refilled too early or too late
// would upset the counts of the next pass.
TEST_P(BackVoiceBagTest, EveryLinePlaysTwiceAPass)
{
    const BagCase& c = GetParam();
    BackVoice voice;
    for (int i = 0; i < c.lines; ++i)
        voice.AddLine(u"La" + std::u16string(1, static_cast<char16_t>(u'A' + i)), 100);
    for (int pass = 0; pass < c.passes; ++pass) {
        std::map<std::size_t, int> played;
        for (int pick = 0; pick < 2 * c.lines; ++pick) {
            const std::optional<std::size_t> line = voice.NextLine();
            ASSERT_TRUE(line.has_value());
            ASSERT_LT(*line, static_cast<std::size_t>(c.lines));
            ++played[*line];
        }
        // Catches a line that never came up, which the loop below can't see because it visits only
        // the lines that were played.
        ASSERT_EQ(played.size(), static_cast<std::size_t>(c.lines)) << "pass " << pass;
        for (const auto& [line, times] : played)
            EXPECT_EQ(times, 2) << "line " << line << " in pass " << pass;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BackVoiceBagTest,
                         ::testing::Values(BagCase{2, 3}, BagCase{3, 3}, BagCase{10, 4}));

// With a single line there is nothing to shuffle, and index 0 comes back each time. Stop clears
// the lines as well as the active mark, so a stopped voice has to be given its lines again.
TEST(BackVoiceLines, OneLineRepeatsAndNoLinesGiveNone)
{
    BackVoice voice;
    EXPECT_FALSE(voice.NextLine().has_value());
    voice.AddLine(u"", 100);
    EXPECT_TRUE(voice.Lines().empty()) << "an empty name is no line";
    voice.AddLine(u"Rb0001", 80);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(voice.NextLine(), std::optional<std::size_t>(0));
    voice.Stop();
    EXPECT_TRUE(voice.Lines().empty());
    EXPECT_FALSE(voice.active);
}

// The voices are kept in a global map by id, cleared at both ends of the test. Stopping an unknown
// id must not create an entry for it.
TEST(BackVoiceCommands, IdZeroAndUnknownIdsChangeNothing)
{
    BackVoices().clear();
    ScriptBackVoice(0, {{u"Rb0001", 100}});
    EXPECT_TRUE(BackVoices().empty());
    ScriptStopBackVoice(7);
    EXPECT_TRUE(BackVoices().empty());
    // The empty name in the middle is dropped, which leaves two lines.
    ScriptBackVoice(3, {{u"Rb0001", 100}, {u"", 100}, {u"La0001", 50}});
    ASSERT_EQ(BackVoices().count(3), 1u);
    EXPECT_EQ(BackVoices().at(3).Lines().size(), 2u);
    EXPECT_TRUE(BackVoices().at(3).active);
    // An empty list leaves the entry in the map and only makes it inactive.
    ScriptBackVoice(3, {});
    EXPECT_FALSE(BackVoices().at(3).active) << "no lines, nothing to play";
    BackVoices().clear();
}

using BackVoiceTest = SceneAudioTest;

TEST_F(BackVoiceTest, AnEmptyListPlaysNoneAndWaits)
{
    BackVoice voice;
    voice.active = true;
    voice.Update(0.0);
    EXPECT_EQ(voice.Current(), nullptr);
    // With nothing to play the next try comes 5 seconds later instead of on each frame.
    EXPECT_DOUBLE_EQ(voice.timer, 5.0);
}

TEST_F(BackVoiceTest, MissingLinesPlayNoneLogAndWait)
{
    BackVoice voice;
    voice.AddLine(u"La9001", 100);
    voice.AddLine(u"La9002", 100);
    voice.active = true;
    voice.Update(0.0);
    EXPECT_EQ(voice.Current(), nullptr);
    EXPECT_DOUBLE_EQ(voice.timer, 5.0);
    // Only the part shared by both names is searched for, since the shuffle decides which line is
    // tried first.
    EXPECT_NE(TakeLog().find("La900"), std::string::npos);
}

// The character is told by the start of the line's name: La0002 counts as the speaker of La0001,
// Me0001 does not.
TEST_F(BackVoiceTest, ALineQuietsWhileItsCharacterSpeaks)
{
    WriteWave("voice", "La0001", 2.0);
    WriteWave("voice", "La0002", 1.0);
    WriteWave("voice", "Me0001", 1.0);
    BackVoice voice;
    voice.AddLine(u"La0001", 100);
    voice.active = true;
    voice.Update(0.0);
    ASSERT_NE(voice.Current(), nullptr);
    EXPECT_EQ(voice.CurrentName(), u"La0001");

    ASSERT_EQ(PlayVoice(u"Me0001", true), 1);
    // Setting the timer to 0 makes the next Update check at once instead of waiting for its
    // interval.
    voice.timer = 0;
    voice.Update(0.0);
    EXPECT_NE(voice.Current(), nullptr) << "another character speaking leaves the line playing";

    ASSERT_EQ(PlayVoice(u"La0002", true), 1);
    voice.timer = 0;
    voice.Update(0.0);
    EXPECT_EQ(voice.Current(), nullptr) << "the same character speaking fades the line out";
    voice.timer = 0;
    // The 0.3 second steps let time pass after the fade while La0002 is still the current voice.
    voice.Update(0.3);
    EXPECT_EQ(voice.Current(), nullptr) << "no new line while the character speaks";
    voice.Update(0.3);
    StopVoices();
    voice.timer = 0;
    voice.Update(0.0);
    EXPECT_NE(voice.Current(), nullptr) << "the back voice speaks again once the voice ended";
}

TEST_F(BackVoiceTest, BackMuteKeepsItQuiet)
{
    // The file exists, so the silence comes from the setting and not from a missing line.
    WriteWave("voice", "La0001", 1.0);
    mainSettings.BackMute = 1;
    BackVoice voice;
    voice.AddLine(u"La0001", 100);
    voice.active = true;
    voice.Update(0.0);
    EXPECT_EQ(voice.Current(), nullptr);
}

}  // namespace
