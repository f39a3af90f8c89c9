// The message-mode indicator: its animations through auto and skip mode, the glyph without a
// sprite file, the tuned offsets and the typing test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/startup.h"
#include "framework/recording_device.h"
#include "platform/image/codecs.h"
#include "script/scene/backlog_view.h"
#include "script/scene/message_indicator.h"
#include "script/scene/message_window.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_state.h"
#include "script/sprite/sprite.h"
#include "script/script_test_support.h"
#include "tools/spritetool/sprite_writer.h"

namespace {

namespace fs = std::filesystem;

// The indicator state and the scene state outlive a single test, so the fixture clears both on the
// way in and out; otherwise a sprite or a mode left by one test would decide the animation seen by
// the next.
class MessageIndicatorTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        ComputeLetterbox(1280, 720);
        ResetSceneState();
        // The indicator is destroyed while its state still refers to whatever an earlier test
        // loaded; only then is the state overwritten.
        MessageModeIndicator::Destroy();
        GetIndicatorState() = IndicatorState{};
        // An output stream does not create folders, so the sprite folder has to exist before a
        // test calls Write.
        fs::create_directories(fs::path(folder_) / "sprite");
    }
    void TearDown() override
    {
        ResetSceneLayer();
        GetIndicatorState() = IndicatorState{};
        ScriptTest::TearDown();
    }
    // Builds a complete indicator on disk: a white 16 x 16 picture and a sprite file that refers
    // to it by name. A test calls it before the Update that is to load the sprite.
    void WriteIndicator()
    {
        std::vector<std::uint32_t> pixels(16 * 16, 0xFFFFFFFF);
        std::vector<std::uint8_t> png;
        std::string error;
        // The second argument is the length of a row in bytes: 16 pixels of 4 bytes, 64 in all.
        ASSERT_TRUE(rothmel::image::EncodePng(pixels.data(), 16 * 4, 16, 16, png, error));
        Write("sprite/mark.png", png);
        spritetool::SpriteSource source;
        source.textures = {{"mark.png", 0}};
        // The second value of each cell is the number that p1 and p2 name in the animations below.
        // The last two are minus half the cell's size, -8 for 16 and -4 for 8.
        source.cells = {{0, 1, 0, 0, 16, 16, -8, -8}, {0, 2, 0, 0, 8, 8, -4, -4}};
        // The turning animations play once over 0.1 s; the resting ones loop.
        source.animations = {{"STANDARD", "s50 p1"},   {"AUTO_BEGIN", "s50 p2,1"}, {"AUTO", "s50 p1,2"},
                             {"AUTO_END", "s50 p2,1"}, {"SKIP_BEGIN", "s50 p2,1"}, {"SKIP", "s50 p1,2"},
                             {"SKIP_END", "s50 p2,1"}};
        Write("sprite/indicator.spr", spritetool::WriteSpriteFile(source));
    }
    void Write(const std::string& rel, const std::vector<std::uint8_t>& bytes)
    {
        // The stream closes when the function returns, so the whole file can be read by the next
        // call of the test.
        std::ofstream out(fs::path(folder_) / rel, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Needs a loaded sprite: the pointer is followed unchecked, so a test loads the indicator with
    // Update first.
    std::string Animation() const { return GetIndicatorState().sprite->animationName; }
    // Steps the indicator in frames of 1/60 s until at least the given time has passed: 0.3 takes
    // about 18 frames, 0.05 about 3.
    void Play(double seconds)
    {
        for (double t = 0; t < seconds; t += 1.0 / 60)
            MessageModeIndicator::Update(1.0 / 60);
    }

    rothmel::test::recording_device_t device_;
};

TEST_F(MessageIndicatorTest, AutoAndSkipTurnInAndOut)
{
    WriteIndicator();
    // A step of zero seconds loads the sprite without moving any animation on.
    MessageModeIndicator::Update(0);
    ASSERT_NE(GetIndicatorState().sprite, nullptr);
    MessageModeIndicator::Refresh();
    EXPECT_EQ(Animation(), "STANDARD");  // a fresh indicator rests without an end animation
    SceneState.auto_mode = true;
    MessageModeIndicator::Refresh();
    EXPECT_EQ(Animation(), "AUTO_BEGIN");
    // The turn lasts 0.1 s, so 0.3 s is enough to run through it and reach the looping animation.
    Play(0.3);
    EXPECT_EQ(Animation(), "AUTO");
    // The skip toggle turns auto mode off: the indicator turns to skip at once.
    SceneState.auto_mode = false;
    // Both flags change before the one Refresh, so the indicator sees auto mode replaced by skip
    // mode in a single step and AUTO_END is not expected.
    SceneState.skip_mode = true;
    MessageModeIndicator::Refresh();
    EXPECT_EQ(Animation(), "SKIP_BEGIN");
    Play(0.3);
    EXPECT_EQ(Animation(), "SKIP");
    SceneState.skip_mode = false;
    MessageModeIndicator::Refresh();
    EXPECT_EQ(Animation(), "SKIP_END");
    Play(0.3);
    EXPECT_EQ(Animation(), "STANDARD");
}

TEST_F(MessageIndicatorTest, TheWatcherCatchesAnAutoChangeWhilePlaying)
{
    WriteIndicator();
    MessageModeIndicator::Update(0);
    MessageModeIndicator::Refresh();
    SceneState.auto_mode = true;
    MessageModeIndicator::Refresh();
    Play(0.3);
    ASSERT_EQ(Animation(), "AUTO");
    // No Refresh follows this change: the Update calls inside Play have to notice it themselves.
    SceneState.auto_mode = false;
    // Half of the 0.1 s turn, so AUTO_END is still playing when it is read; a longer play could
    // already have moved on.
    Play(0.05);
    EXPECT_EQ(Animation(), "AUTO_END");
}

TEST_F(MessageIndicatorTest, WithoutItsFileTheIndicatorIsAGlyphAndTheLackIsLogged)
{
    // Empties the log, so the message looked for below can only come from Create.
    TakeLog();
    // A missing file still counts as created, with result 1 and a visible indicator that has no
    // sprite. A file that exists but cannot be read gives 0 in the next test.
    EXPECT_EQ(MessageModeIndicator::Create(), 1);
    EXPECT_EQ(GetIndicatorState().sprite, nullptr);
    EXPECT_TRUE(GetIndicatorState().visible);
    EXPECT_NE(TakeLog().find("no indicator sprite file"), std::string::npos);
    // Update, Draw and Refresh each have to cope with the null sprite, and none of them may bring
    // one in.
    MessageModeIndicator::Update(1.0 / 60);
    MessageModeIndicator::Draw();
    MessageModeIndicator::Refresh();
    EXPECT_EQ(GetIndicatorState().sprite, nullptr);
}

TEST_F(MessageIndicatorTest, ABrokenFileIsTriedAgainNextFrame)
{
    // Five bytes are too few for a sprite file, so the file is found but loading it fails.
    Write("sprite/indicator.spr", {'S', 'P', 'A', '5', 0});
    EXPECT_EQ(MessageModeIndicator::Create(), 0);
    EXPECT_EQ(GetIndicatorState().sprite, nullptr);
    WriteIndicator();
    // The test does not call Create again; Update alone has to pick up the repaired file.
    MessageModeIndicator::Update(1.0 / 60);
    EXPECT_NE(GetIndicatorState().sprite, nullptr);
}

TEST(IndicatorOffsetsTest, Font24GivesTwoAndThirteen)
{
    const POINT offsets = IndicatorTuningOffsets(24);
    EXPECT_EQ(offsets.x, 2);
    EXPECT_EQ(offsets.y, 13);
}

TEST(TypingTest, DelayAboveZeroTypesTheText)
{
    struct Case {
        std::int32_t speed;
        double sceneDelay;
        bool typed;
    };
    // A scene delay of -1 leaves the choice to the speed: 11 still types, 12 does not. A delay of
    // zero or more overrides the speed, so 0 shows the text at once even at speed 3, and 0.02
    // types it even at speed 12.
    const Case cases[] = {{0, -1, true}, {11, -1, true}, {12, -1, false}, {40, -1, false}, {3, 0, false}, {12, 0.02, true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsTextTyped(c.speed, c.sceneDelay), c.typed) << c.speed << " " << c.sceneDelay;
}

}  // namespace

namespace {

TEST(ClickWaitTest, WideCharactersTakeTwoColumns)
{
    // Columns are counted per character, not per UTF-16 unit: a, the full-width letter and b give
    // 1 + 2 + 1 = 4, and the surrogate pair counts as one wide character, so with x it gives 3.
    const struct {
        std::u16string_view line;
        std::uint32_t columns;
    } cases[] = {
        {u"", 0},
        {u"A page.", 7},
        {u"\u3042\u3044", 4},
        {u"a\uFF21b", 4},
        {u"\U0001F600x", 3},
        {u"\xD800", 1},  // a lone surrogate is one column
    };
    for (const auto& c : cases)
        EXPECT_EQ(HalfWidthColumns(c.line), c.columns) << static_cast<int>(c.line.size());
}

// The text ends three quarters of a character after the line's columns; without a character
// width the message font's cell stands in; a backlog view keeps the last position.
TEST_F(MessageIndicatorTest, ClickWaitPositionFollowsTheColumns)
{
    messageFontHeight = 24;
    const struct {
        std::int32_t x, y, width;
        std::uint32_t columns;
        POINT cursor;
    } cases[] = {
        {100, 50, 0, 7, POINT{100 + 97, 50}},   // (3 + 0.75) * 26
        {100, 50, 0, 0, POINT{100 + 19, 50}},   // 0.75 * 26
        {10, 8, 20, 4, POINT{10 + 55, 8}},      // (2 + 0.75) * 20
    };
    for (const auto& c : cases) {
        SetClickWaitPosition(c.x, c.y, c.width, c.columns);
        EXPECT_EQ(GetIndicatorState().cursor.x, c.cursor.x) << c.columns;
        EXPECT_EQ(GetIndicatorState().cursor.y, c.cursor.y) << c.columns;
    }
    OpenBacklog(false);
    ASSERT_NE(GetBacklogView(), nullptr);
    // With no backlog open these arguments would move the cursor to x = 19, so finding the last
    // row's 65 shows that the call changed nothing.
    SetClickWaitPosition(0, 0, 0, 0);
    EXPECT_EQ(GetIndicatorState().cursor.x, 10 + 55);
    ResetBacklog();
}

}  // namespace
