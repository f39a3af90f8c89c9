// The backlog screen: which entries the four slots show for short and long backlogs, the
// highlight and scrolling by keys, wheel, pages, pad and the mouse on the scroll bar, dragging
// the thumb, closing past the newest entry, the scroll bar's geometry and its absence, voice
// replay, and the scene standing still while it is open.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/process.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "graphics/device/texture.h"
#include "input/input_devices.h"
#include "script/scene/backlog_view.h"
#include "script/host/script_system.h"
#include "script/scene/scene_voice.h"
#include "script/scene/choice_menu.h"
#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_state.h"
#include "sound/sound_levels.h"
#include "script/scene/save_folder_scope.h"
#include "script/script_test_support.h"

namespace {

// Nearly everything under test is global (settings, voice level, scene and text state, shell
// services, voice hooks), so the fixture saves or clears it around each test. A test that changes
// a global not listed in TearDown has to undo that itself.
class BacklogViewTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The base fixture is set up first because the save folder scope is built from its
        // folder_. TearDown goes the other way round and drops the scope before the base is torn
        // down.
        saves_.emplace(folder_);
        savedSettings_ = mainSettings;
        savedVoiceLevel_ = voiceLevel;
        // With effects on, a closed backlog keeps its view until the fade has run. Most tests
        // close and check within one frame, so they run with effects off.
        mainSettings.AdvEffectEnable = 0;
        // Any level above zero would do for replay. At zero CanReplaySlotVoice refuses every
        // voiced slot the tests try.
        voiceLevel = 10000;
        // Sounds are recorded by name instead of played. The lambda holds this fixture's address,
        // so TearDown must empty the hook before the fixture object goes.
        rothmel::app::ShellServices().devices.play_sound_once = [this](const char* name) { sounds_.emplace_back(name); };
        ResetSceneState();
        ResetBacklog();
        ResetSceneTextState(GetSceneTextState());
    }
    void TearDown() override
    {
        // The slots hold plain pointers to records that the text state's backlog owns, so the
        // backlog screen is reset before the text state, here as in SetUp.
        ResetBacklog();
        ResetChoiceState();
        ResetSceneTextState(GetSceneTextState());
        // Tests install hooks that capture their own local variables by reference. Left in place,
        // those hooks would refer to variables that no longer exist.
        GetBacklogVoiceHooks() = BacklogVoiceHooks{};
        rothmel::app::ShellServices().devices.play_sound_once = nullptr;
        rothmel::app::ShellServices().script.open_backlog = nullptr;
        rothmel::app::ShellServices().script.backlog_allowed = nullptr;
        voiceLevel = savedVoiceLevel_;
        mainSettings = savedSettings_;
        saves_.reset();
        ScriptTest::TearDown();
    }

    // Adds count entries with the same voice, or with none when voice is null. Calls add up:
    // AddEntries(2) followed by AddEntries(1, voice) gives two silent entries and a voiced newest
    // one.
    static void AddEntries(int count, const char16_t* voice = nullptr)
    {
        for (int i = 0; i < count; ++i) {
            // The texts run from "entry A" for i = 0 to "entry J" for i = 9, so the entries of one
            // call differ from each other.
            const std::u16string text = u"entry " + std::u16string(1, static_cast<char16_t>(u'A' + i));
            AddBacklogEntry(GetSceneTextState(), text.c_str(), u"Rb", voice, nullptr);
        }
    }

    // The entry a slot shows, as its index in the backlog; -1 for an empty slot.
    static std::vector<int> SlotEntries()
    {
        std::vector<int> shown;
        const auto& backlog = GetSceneTextState().backlog;
        // The view must exist here, since GetBacklogView() gives null when there is none. The
        // result follows slot order, top slot first.
        for (const MessageRecord* record : GetBacklogView()->slots) {
            int index = -1;
            for (std::size_t i = 0; i < backlog.size(); ++i) {
                // Records are matched by address and not by text, so entries with equal text from
                // separate AddEntries calls are still told apart.
                if (backlog[i].get() == record)
                    index = static_cast<int>(i);
            }
            shown.push_back(index);
        }
        return shown;
    }

    // One frame of backlog input.
    double Frame(BacklogInput input, double delta = 1.0 / 60)
    {
        bool consumed = false;
        // UpdateBacklogInput may change delta, and the changed value is what Frame returns. That
        // is how tests see whether time passes for the scene. The consumed flag is not checked.
        UpdateBacklogInput(input, delta, consumed);
        return delta;
    }
    static BacklogInput Keys(bool up, bool down)
    {
        BacklogInput in;
        in.up = up;
        in.down = down;
        return in;
    }

    // Names in the order played. Tests clear the list midway when only later sounds matter.
    std::vector<std::string> sounds_;
    std::optional<SaveFolderScope> saves_;
    MainSettings savedSettings_;
    std::int32_t savedVoiceLevel_ = 0;
};

// What the freshly opened screen must show for a given backlog length.
struct CountCase {
    int entries;
    // Entry indexes from the top slot down, with -1 for an empty slot.
    std::vector<int> slots;
    int highlighted;
    bool up_enabled;
    bool down_enabled;
    // The number of positions the list can scroll back: entries beyond the four slots, or 0 when
    // all fit. Ten entries give 10 - 4 = 6.
    std::int32_t thumb_maximum;
};

class BacklogCountTest : public BacklogViewTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(BacklogCountTest, NewestEntriesFillTheBottomSlots)
{
    const CountCase& c = GetParam();
    AddEntries(c.entries);
    OpenBacklog(false);
    ASSERT_TRUE(IsBacklogOpen());
    EXPECT_EQ(SlotEntries(), c.slots);
    EXPECT_EQ(GetBacklogView()->highlighted, c.highlighted);
    EXPECT_EQ(GetBacklogView()->up.enabled, c.up_enabled);
    EXPECT_EQ(GetBacklogView()->down.enabled, c.down_enabled);
    EXPECT_EQ(GetBacklogView()->thumb_maximum, c.thumb_maximum);
    EXPECT_FALSE(BacklogScrollBarShown());  // no "frame4" in the test data
}

// Three entries leave the top slot empty, not the bottom one, and the highlight starts on the
// bottom slot. Four fill the slots exactly. The fifth is the first that makes scrolling possible,
// which enables the up button; the down button stays disabled because the list opens at the
// newest.
INSTANTIATE_TEST_SUITE_P(Cases, BacklogCountTest,
                         ::testing::Values(CountCase{3, {-1, 0, 1, 2}, 3, false, false, 0},
                                           CountCase{4, {0, 1, 2, 3}, 3, false, false, 0},
                                           CountCase{5, {1, 2, 3, 4}, 3, true, false, 1},
                                           CountCase{10, {6, 7, 8, 9}, 3, true, false, 6}));

TEST_F(BacklogViewTest, PageUpFromTheNewestFourOfTenMovesBackThreeSilently)
{
    AddEntries(10);
    OpenBacklog(false);
    // Argument 2 asks for a page. A page is three entries, one fewer than the slots, so going from
    // entries 6-9 to 3-6 keeps entry 6 in sight.
    ASSERT_TRUE(BacklogOlder(2));
    EXPECT_EQ(GetBacklogView()->first, 3u);
    EXPECT_EQ(GetBacklogView()->thumb_position, 3);
    EXPECT_TRUE(GetBacklogView()->down.enabled);
    EXPECT_TRUE(sounds_.empty());
}

TEST_F(BacklogViewTest, KeyboardUpMovesTheHighlightAndTheWheelScrollsTheList)
{
    AddEntries(10);
    OpenBacklog(false);
    // The highlight has room to move from slot 3 to slot 2, so the list itself stays at entry 6
    // and the step sounds.
    Frame(Keys(true, false));
    EXPECT_EQ(GetBacklogView()->first, 6u);
    EXPECT_EQ(GetBacklogView()->highlighted, 2);
    EXPECT_EQ(sounds_, std::vector<std::string>{"se004"});
    // Lets the up key go, so that a held key plays no part in the wheel frame below.
    Frame(Keys(false, false));

    sounds_.clear();
    BacklogInput wheel;
    // This is four times the threshold, yet the list moves by just one entry. The highlight stays
    // on its slot, so it now marks a different entry.
    wheel.wheel = 240;
    wheel.wheel_threshold = 60;
    Frame(wheel);
    EXPECT_EQ(GetBacklogView()->first, 5u);
    EXPECT_EQ(GetBacklogView()->highlighted, 2);
    EXPECT_TRUE(sounds_.empty());
}

TEST_F(BacklogViewTest, UpAtTheOldestWithTheTopHighlightedChangesNothing)
{
    AddEntries(6);
    // Passing true opens at the oldest entry with the top slot highlighted; false opens at the
    // newest with the bottom one highlighted.
    OpenBacklog(true);
    EXPECT_EQ(GetBacklogView()->first, 0u);
    EXPECT_EQ(GetBacklogView()->highlighted, 0);
    EXPECT_FALSE(BacklogOlder(0));
    EXPECT_TRUE(sounds_.empty());
    EXPECT_TRUE(BacklogOlder(3));  // Home still sounds
    EXPECT_EQ(sounds_, std::vector<std::string>{"se004"});
}

TEST_F(BacklogViewTest, DownAtTheNewestClosesWithCancelSoundAndPausesInput)
{
    AddEntries(5);
    OpenBacklog(false);
    // The list is already at the newest and the bottom slot is highlighted, so down has nowhere to
    // go and leaves the screen instead.
    Frame(Keys(false, true));
    EXPECT_FALSE(IsBacklogOpen());
    EXPECT_EQ(sounds_, std::vector<std::string>{"se002"});
    EXPECT_DOUBLE_EQ(SceneState.input_pause, 0.5);
    EXPECT_FALSE(GetSceneTextState().backlog_showing);
}

TEST_F(BacklogViewTest, EndAtTheNewestWithItsHighlightCloses)
{
    AddEntries(10);
    OpenBacklog(true);
    // The first call jumps from the oldest to the newest and moves the highlight to the bottom
    // slot. Only the second call, which finds both already there, closes the screen and returns
    // false.
    EXPECT_TRUE(BacklogNewer(3));
    EXPECT_EQ(GetBacklogView()->first, 6u);
    EXPECT_EQ(GetBacklogView()->highlighted, 3);
    EXPECT_FALSE(BacklogNewer(3));
    EXPECT_FALSE(IsBacklogOpen());
}

TEST_F(BacklogViewTest, EmptyBacklogDoesNotOpenByKeys)
{
    // The scene is put into a click wait so that a refusal cannot be put down to the lack of one.
    SceneState.click_wait = true;
    GetMessageWindows().Current().state = 2;
    EXPECT_FALSE(BacklogOlder(0));
    EXPECT_EQ(GetBacklogView(), nullptr);
}

TEST_F(BacklogViewTest, WhileOpenTheSceneStandsStillAndRecordsNothing)
{
    AddEntries(3);
    OpenBacklog(false);
    const double delta = Frame(BacklogInput{});
    // For double, min() is the smallest positive normal value, not the most negative one. The
    // scene thus gets a step that is practically nothing but still above zero.
    EXPECT_EQ(delta, std::numeric_limits<double>::min());
    // Entries offered while the screen is open are dropped, not queued: the size stays at 3.
    AddBacklogEntry(GetSceneTextState(), u"while open", u"Rb", nullptr, nullptr);
    EXPECT_EQ(GetSceneTextState().backlog.size(), 3u);
    CloseBacklog();
    EXPECT_EQ(Frame(BacklogInput{}, 0.25), 0.25);
}

// Disabling the log with the backlog on screen closes it first, giving the windows back;
// clearing the flag leaves an open backlog alone.
TEST_F(BacklogViewTest, DisablingTheLogClosesTheOpenBacklogFirst)
{
    Start();
    AddEntries(3);
    // Set before opening, so that the check after closing shows the window getting back the state
    // it had.
    GetMessageWindows().Current().state = 2;
    OpenBacklog(false);
    ASSERT_TRUE(IsBacklogOpen());
    Eval("_SetSystemFlag(5, false)");
    EXPECT_TRUE(IsBacklogOpen());
    // Eval gives the script's result as text. The call yields false even though it turns the flag
    // on, which GetSystemFlag confirms below.
    EXPECT_EQ(Eval("return _SetSystemFlag(5, true)"), "false");
    EXPECT_FALSE(IsBacklogOpen());
    EXPECT_FALSE(GetSceneTextState().backlog_showing);
    EXPECT_EQ(GetMessageWindows().Current().state, 2);
    EXPECT_EQ(GetSystemFlag(5), 1);
    Eval("_ResetSystemFlag(5)");
    EXPECT_EQ(GetSystemFlag(5), 0);
}

TEST_F(BacklogViewTest, OpeningSuspendsTheChoiceAndClosingResumesIt)
{
    AddEntries(3);
    ASSERT_EQ(Start() != nullptr, true);
    ScriptSelect(1, false, 0, {"A", "B"});
    // The pointer is taken before opening, because Active() gives null while the backlog is up.
    // Closing must bring back this same menu with its finished flag cleared, not a new one.
    rothmel::frame_menu::CMenu* choice = rothmel::frame_menu::CMenu::Active();
    ASSERT_NE(choice, nullptr);
    OpenBacklog(false);
    EXPECT_EQ(rothmel::frame_menu::CMenu::Active(), nullptr);
    EXPECT_NE(choice->flags & rothmel::frame_menu::kFinished, 0u);
    CloseBacklog();
    EXPECT_EQ(rothmel::frame_menu::CMenu::Active(), choice);
    EXPECT_EQ(choice->flags & rothmel::frame_menu::kFinished, 0u);
}

TEST_F(BacklogViewTest, DecideReplaysTheHighlightedEntrysVoices)
{
    AddEntries(2);
    // The voiced entry comes last, so it lands in slot 3, which is highlighted on opening. Slot 2
    // holds a silent entry for contrast.
    AddEntries(1, u"Rb_0001");
    std::vector<std::u16string> played;
    std::vector<bool> marks;
    GetBacklogVoiceHooks().play = [&](std::u16string_view name) {
        played.emplace_back(name);
        // The mark is sampled inside the hook because it is set only around the play call; it is
        // already false again when the frame ends. replay_playing, in contrast, stays set after
        // the frame.
        marks.push_back(GetVoiceFlags().replay_mark);
        return true;
    };
    OpenBacklog(false);
    EXPECT_TRUE(CanReplaySlotVoice(3));
    EXPECT_FALSE(CanReplaySlotVoice(2));
    BacklogInput decide;
    decide.decide_pressed = true;
    Frame(decide);
    EXPECT_EQ(played, std::vector<std::u16string>{u"Rb_0001"});
    EXPECT_EQ(marks, std::vector<bool>{true});
    EXPECT_FALSE(GetVoiceFlags().replay_mark);
    EXPECT_TRUE(GetVoiceFlags().replay_playing);
    // TearDown does not touch this flag, so the test clears it for those that follow.
    GetVoiceFlags().replay_playing = false;
}

TEST_F(BacklogViewTest, SilentVoicesGiveNoMarksAndNoReplay)
{
    AddEntries(1, u"Rb_0001");
    std::vector<std::u16string> played;
    GetBacklogVoiceHooks().play = [&](std::u16string_view name) {
        played.emplace_back(name);
        return true;
    };
    OpenBacklog(false);
    GetBacklogVoiceHooks().volume = [](std::u16string_view) { return 0; };
    EXPECT_FALSE(CanReplaySlotVoice(3));
    // Removing the hook leaves the general voice level as the only reason for the next refusal.
    // The two causes of silence are thus checked one at a time.
    GetBacklogVoiceHooks().volume = nullptr;
    voiceLevel = 0;
    EXPECT_FALSE(CanReplaySlotVoice(3));
    BacklogInput decide;
    decide.decide_pressed = true;
    Frame(decide);
    EXPECT_TRUE(played.empty());
}

// The shell's command is the LOG button's: it opens and closes the screen while a scene is in
// charge, and refuses otherwise.
TEST_F(BacklogViewTest, ShellCommandTogglesTheScreenThroughTheLogButton)
{
    InstallBacklogServices();
    AddEntries(3);
    rothmel::app::ShellServices().script.open_backlog();
    EXPECT_FALSE(IsBacklogOpen()) << "no scene is in charge";
    // The smallest scene that can be in charge: the function names carry the script's name, only
    // the label "top" exists, and the loop does nothing.
    WriteScript("idle", "function _idle_jump_(label) end\n"
                        "function _idle_exist_(label) return label == 'top' end\n"
                        "function _idle_loop_(label) return nil end\n");
    Start();
    ASSERT_TRUE(ExecScript(ScriptPath("idle").c_str(), "top"));
    rothmel::app::ShellServices().script.open_backlog();
    EXPECT_TRUE(IsBacklogOpen());
    rothmel::app::ShellServices().script.open_backlog();
    EXPECT_FALSE(IsBacklogOpen());
    // Takes down the scene started above, so that it does not stay in charge for later tests.
    ResetSceneLayer();
}

TEST_F(BacklogViewTest, ClosingFadesOutBeforeTheViewGoes)
{
    mainSettings.AdvEffectEnable = 1;
    AddEntries(3);
    OpenBacklog(false);
    CloseBacklog();
    // From CloseBacklog on, IsBacklogOpen() is false while the view still exists for the fade.
    // Code that asks whether the screen is open must therefore not go by the view pointer.
    ASSERT_NE(GetBacklogView(), nullptr);
    EXPECT_FALSE(IsBacklogOpen());
    Frame(BacklogInput{}, 0.25);
    DrawBacklog();
    EXPECT_EQ(GetBacklogView(), nullptr);
}

// The scroll bar over ten entries: "frame4" stands in as a 96 x 32 picture (three 32 x 32
// pieces), so the column is 32 pixels wide at the visual area's right edge.
class BacklogScrollInputTest : public BacklogViewTest {
public:
    // Places in and beside the scroll column. The two track places and the thumb move with the
    // list; the others stay put.
    enum class At { kUpButton, kDownButton, kTrackAbove, kTrackBelow, kThumb, kOutside };

protected:

    static void OpenWithScrollBar(bool atOldest)
    {
        AddEntries(10);
        OpenBacklog(atOldest);
        // The picture is put in after opening because there is no view to hold it before.
        // ASSERT_TRUE below leaves only this helper when it fails, not the test that called it.
        auto* picture = new D3DTexture();
        picture->imageWidth = 96;
        picture->imageHeight = 32;
        GetBacklogView()->frame_picture = picture;
        ASSERT_TRUE(BacklogScrollBarShown());
    }
    static BacklogScrollGeometry Geometry() { return BacklogScrollGeometryFor(*GetBacklogView()->frame_picture); }
    static std::int32_t ThumbTop()
    {
        const BacklogView& view = *GetBacklogView();
        // value() throws when there is no thumb, so this needs a backlog that can scroll. The ten
        // entries give a maximum of 6.
        return BacklogThumbTop(Geometry(), view.thumb_position, view.thumb_maximum).value();
    }
    // A point on a control where the thumb stands now.
    static POINT PointAt(At at)
    {
        const BacklogScrollGeometry g = Geometry();
        const std::int32_t x = g.column_left + g.width / 2;
        switch (at) {
        case At::kUpButton: return {x, g.up.top + 1};
        case At::kDownButton: return {x, g.down.bottom - 1};
        // ThumbTop is the top of the thumb's body, and the caps reach beyond it. This point is one
        // pixel above the upper cap; the next case is the first pixel past the lower one.
        case At::kTrackAbove: return {x, ThumbTop() - g.cap_height - 1};
        case At::kTrackBelow: return {x, ThumbTop() + g.body_height + g.cap_height};
        case At::kThumb: return {x, ThumbTop() + 1};
        case At::kOutside: return {g.column_left - 40, g.up.top + 1};
        }
        return {};
    }
    // One frame with the mouse at a point; the left button's previous state is the last frame's.
    double Mouse(POINT at, bool left, double delta = 1.0 / 60)
    {
        BacklogInput in;
        in.mouse = at;
        in.mouse_known = true;
        in.left_now = left;
        // The first frame with left true counts as a press, later ones as holding, and a frame
        // with false as the release. The order of calls thus decides what each frame means.
        in.left_before = left_;
        left_ = left;
        return Frame(in, delta);
    }

    bool left_ = false;
};

struct MouseStep {
    BacklogScrollInputTest::At at;
    bool left;
    // Seconds the frame lasts, which is what the repeat delay is measured against.
    double delta;
};

struct MouseCase {
    const char* name;
    std::vector<MouseStep> steps;
    // The entry in the top slot after all steps; each case starts from 6.
    std::size_t first;
};

class BacklogMouseTest : public BacklogScrollInputTest, public ::testing::WithParamInterface<MouseCase> {};

// A mouse command counts while the left button is held on the control it was pressed on.
TEST_P(BacklogMouseTest, ScrollButtonsAndTrackCountWhileHeldOnTheSameControl)
{
    OpenWithScrollBar(false);
    ASSERT_EQ(GetBacklogView()->first, 6u);
    // PointAt is worked out anew at each step, so a track point follows the thumb that earlier
    // steps have moved.
    for (const MouseStep& step : GetParam().steps)
        Mouse(PointAt(step.at), step.left, step.delta);
    EXPECT_EQ(GetBacklogView()->first, GetParam().first);
    EXPECT_TRUE(IsBacklogOpen());
}

using At = BacklogScrollInputTest::At;
constexpr double kTick = 1.0 / 60;
constexpr double kPastDelay = 0.5;  // longer than the repeat delay of 0.4 s

// A press acts at once (6 to 5), and a held button repeats once the delay is over (5 to 4).
// Sliding off the control cancels the press until the button is released, even if the pointer
// comes back. Paging up goes 6 to 3, and a press below the moved thumb returns to 6. At the
// newest, the disabled down button does not close the screen, unlike the down key.
INSTANTIATE_TEST_SUITE_P(
    Cases, BacklogMouseTest,
    ::testing::Values(
        MouseCase{"PressOnUpScrollsOne", {{At::kUpButton, true, kTick}}, 5},
        MouseCase{"HeldOnUpRepeatsAfterTheDelay", {{At::kUpButton, true, kTick}, {At::kUpButton, true, kPastDelay}}, 4},
        MouseCase{"HeldOnUpWithinTheDelayWaits", {{At::kUpButton, true, kTick}, {At::kUpButton, true, kTick}}, 5},
        MouseCase{"HoverWithoutPressDoesNothing", {{At::kUpButton, false, kTick}, {At::kUpButton, false, kPastDelay}}, 6},
        MouseCase{"MovingOntoTheTrackWhileHeldCancels",
                  {{At::kUpButton, true, kTick}, {At::kTrackAbove, true, kPastDelay}, {At::kTrackAbove, true, kPastDelay}},
                  5},
        MouseCase{"ComingBackWhileHeldStaysCancelled",
                  {{At::kUpButton, true, kTick}, {At::kOutside, true, kTick}, {At::kUpButton, true, kPastDelay}},
                  5},
        MouseCase{"PressBesideThenHeldOntoUpCountsNot", {{At::kOutside, true, kTick}, {At::kUpButton, true, kPastDelay}}, 6},
        MouseCase{"ReleasedAndPressedAgainScrollsAgain",
                  {{At::kUpButton, true, kTick}, {At::kUpButton, false, kTick}, {At::kUpButton, true, kTick}},
                  4},
        MouseCase{"PressOnTheTrackAboveThumbPagesUp", {{At::kTrackAbove, true, kTick}}, 3},
        MouseCase{"PressAboveThenBelowTheMovedThumbPagesBack",
                  {{At::kTrackAbove, true, kTick}, {At::kTrackAbove, false, kTick}, {At::kTrackBelow, true, kTick}},
                  6},
        MouseCase{"PressOnTheDisabledDownButtonDoesNothing", {{At::kDownButton, true, kTick}}, 6}),
    [](const ::testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

struct PadCase {
    const char* name;
    bool at_oldest;
    BacklogInput input;
    // Not compared when the case expects the screen to close.
    std::size_t first;
    int highlighted;  // -1: closed
};

// Negative y is up. The stick acts from nine tenths of its range: with 1000, -900 counts and -899
// does not. A range of 0 is taken as 1, so -1 is already a full push.
BacklogInput Stick(std::int32_t y, std::int32_t range = 1000)
{
    BacklogInput in;
    in.stick_y = y;
    in.stick_range = range;
    return in;
}

BacklogInput Shoulders(bool left, bool right)
{
    BacklogInput in;
    in.shoulder_left_pressed = left;
    in.shoulder_right_pressed = right;
    return in;
}

BacklogInput Cancel()
{
    BacklogInput in;
    in.cancel_pressed = true;
    return in;
}

class BacklogPadTest : public BacklogViewTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(BacklogPadTest, StickShouldersAndCancel)
{
    const PadCase& c = GetParam();
    AddEntries(10);
    OpenBacklog(c.at_oldest);
    Frame(c.input);
    EXPECT_EQ(IsBacklogOpen(), c.highlighted >= 0);
    // After closing there may be no view left to read, so the slots are compared only when the
    // screen should still be open.
    if (c.highlighted >= 0) {
        EXPECT_EQ(GetBacklogView()->first, c.first);
        EXPECT_EQ(GetBacklogView()->highlighted, c.highlighted);
    }
}

// The shoulders page by three and leave the highlight on its slot: 6 to 3 with slot 3, or 0 to 3
// with slot 0. Where two inputs come together, the expected result is that of the winner alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, BacklogPadTest,
    ::testing::Values(PadCase{"StickNineTenthsUpMovesTheHighlight", false, Stick(-900), 6, 2},
                      PadCase{"StickJustShortOfNineTenthsDoesNothing", false, Stick(-899), 6, 3},
                      PadCase{"StickNineTenthsDownAtTheNewestCloses", false, Stick(900), 0, -1},
                      PadCase{"StickDownFromTheOldestMovesTheHighlight", true, Stick(1000), 0, 1},
                      PadCase{"StickOfNoRangeCountsFromOne", false, Stick(-1, 0), 6, 2},
                      PadCase{"LeftShoulderPagesUp", false, Shoulders(true, false), 3, 3},
                      PadCase{"RightShoulderPagesDown", true, Shoulders(false, true), 3, 0},
                      PadCase{"RightShoulderWinsOverLeft", true, Shoulders(true, true), 3, 0},
                      PadCase{"ShoulderWinsOverTheStick", true, [] {
                                  BacklogInput in = Shoulders(false, true);
                                  in.stick_y = -1000;
                                  return in;
                              }(), 3, 0},
                      PadCase{"CancelCloses", true, Cancel(), 0, -1}),
    [](const ::testing::TestParamInfo<PadCase>& info) { return std::string(info.param.name); });

TEST_F(BacklogViewTest, CancelClosesWithItsSoundAndPause)
{
    AddEntries(10);
    OpenBacklog(false);
    Frame(Cancel());
    EXPECT_FALSE(IsBacklogOpen());
    EXPECT_EQ(sounds_, std::vector<std::string>{"se002"});
    EXPECT_DOUBLE_EQ(SceneState.input_pause, 0.5);
}

// Dragging the thumb: the list follows the pointer's vertical travel while the pointer stays
// within 426 pixels beside the column; farther out the thumb snaps back to where the drag began.
TEST_F(BacklogScrollInputTest, DraggingTheThumbScrollsByItsTravel)
{
    OpenWithScrollBar(false);
    const BacklogScrollGeometry g = Geometry();
    // Three pieces of 32 pixels are taken off the visual area's height, 720 - 96 = 624. Six
    // positions over that length make 104 pixels each.
    ASSERT_EQ(g.track_length, 624);
    const POINT press = PointAt(At::kThumb);
    Mouse(press, true);
    EXPECT_NE(GetBacklogView()->drag_origin, kNotDragging);
    EXPECT_EQ(GetBacklogView()->first, 6u) << "the press alone moves nothing";

    const std::int32_t half = g.track_length / 2;  // three of six positions
    // 312 pixels up are three positions of 104, so the list goes from 6 to 3.
    Mouse({press.x, press.y - half}, true);
    EXPECT_EQ(GetBacklogView()->drag_offset, -half);
    EXPECT_EQ(GetBacklogView()->first, 3u);

    // At 426 pixels the list returns to 6, but the drag is not over. With the button still held,
    // coming back to 425 takes up the same travel again.
    Mouse({g.column_left - 426, press.y - half}, true);
    EXPECT_EQ(GetBacklogView()->drag_offset, 0);
    EXPECT_EQ(GetBacklogView()->first, 6u);
    Mouse({g.column_left - 425, press.y - half}, true);
    EXPECT_EQ(GetBacklogView()->first, 3u);
    // The extra sixth of the track makes the travel 416 pixels, four positions, and the list ends
    // at 2. Without it the expected value would be the 3 already shown, and the check could not
    // tell a working right side from an ignored frame.
    Mouse({g.column_left + g.width + 425, press.y - half - g.track_length / 6}, true);
    EXPECT_EQ(GetBacklogView()->first, 2u);
    Mouse({g.column_left + g.width + 426, press.y - half}, true);
    EXPECT_EQ(GetBacklogView()->first, 6u);

    Mouse({press.x, press.y - 100000}, true);
    EXPECT_EQ(GetBacklogView()->first, 0u) << "travel past the track stops at the oldest";
    // The release keeps the position reached by dragging; only moving too far out sideways takes
    // it back.
    Mouse({press.x, press.y - 100000}, false);
    EXPECT_EQ(GetBacklogView()->drag_origin, kNotDragging);
    EXPECT_EQ(GetBacklogView()->first, 0u);
    Mouse({press.x, press.y + 100000}, false);
    EXPECT_EQ(GetBacklogView()->first, 0u) << "after the release the pointer drags nothing";
    EXPECT_TRUE(IsBacklogOpen());
}

// While the thumb is dragged nothing else of the frame's input acts.
TEST_F(BacklogScrollInputTest, WhileDraggingKeysDoNothing)
{
    OpenWithScrollBar(false);
    Mouse(PointAt(At::kThumb), true);
    BacklogInput in;
    in.mouse = PointAt(At::kThumb);
    in.mouse_known = true;
    // Both flags are set so that this frame continues the drag begun above instead of pressing
    // anew. Page up and cancel would each change the view or close it if they got through.
    in.left_now = in.left_before = true;
    in.page_up = true;
    in.cancel_pressed = true;
    Frame(in);
    EXPECT_TRUE(IsBacklogOpen());
    EXPECT_EQ(GetBacklogView()->first, 6u);
}

struct GeometryCase {
    RECT visual;
    std::int32_t piece_width, piece_height;
    std::int32_t position, maximum;
    // Empty when no thumb is to be drawn.
    std::optional<std::int32_t> thumb_top;
};

class BacklogGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(BacklogGeometryTest, ThumbStandsInProportionOrNotAtAll)
{
    const GeometryCase& c = GetParam();
    const BacklogScrollGeometry g = MakeBacklogScrollGeometry(c.visual, c.piece_width, c.piece_height);
    EXPECT_EQ(BacklogThumbTop(g, c.position, c.maximum), c.thumb_top);
}

// The thumb stands at track top + position * track length / maximum, so 3 of 6 gives 32 + 312 =
// 344. There is none when the maximum is 0, or when three pieces leave no track: a height of 96
// leaves 0 and 90 leaves less than 0. The last case starts at y = 40 with pieces of 20, giving 60
// + 290 = 350.
INSTANTIATE_TEST_SUITE_P(
    Cases, BacklogGeometryTest,
    ::testing::Values(GeometryCase{{0, 0, 1280, 720}, 32, 32, 3, 6, 32 + 3 * 624 / 6},
                      GeometryCase{{0, 0, 1280, 720}, 32, 32, 0, 6, 32},
                      GeometryCase{{0, 0, 1280, 720}, 32, 32, 6, 6, 32 + 624},
                      GeometryCase{{0, 0, 1280, 720}, 32, 32, 0, 0, std::nullopt},
                      GeometryCase{{0, 0, 1280, 96}, 32, 32, 1, 6, std::nullopt},
                      GeometryCase{{0, 0, 1280, 90}, 32, 32, 1, 6, std::nullopt},
                      GeometryCase{{0, 40, 1280, 680}, 20, 20, 1, 2, 60 + 1 * 580 / 2}));

TEST(BacklogGeometry, ButtonsStandAtTheColumnsEnds)
{
    const BacklogScrollGeometry g = MakeBacklogScrollGeometry(RECT{0, 40, 1280, 680}, 32, 24);
    EXPECT_EQ(g.up.left, 1248);
    EXPECT_EQ(g.up.top, 40);
    EXPECT_EQ(g.up.bottom, 64);
    EXPECT_EQ(g.down.top, 656);
    EXPECT_EQ(g.down.bottom, 680);
    EXPECT_EQ(g.track_top, 64);
    // The 640 pixels of height lose three pieces of 24: one for each button and one for the thumb,
    // whose top edge is what travels the track.
    EXPECT_EQ(g.track_length, 640 - 72);
    // The click area starts and ends half a piece (12 pixels) inside the column: 40 + 12 and 680 -
    // 12.
    EXPECT_EQ(g.click_area.top, 52);
    EXPECT_EQ(g.click_area.bottom, 668);
}

}  // namespace
