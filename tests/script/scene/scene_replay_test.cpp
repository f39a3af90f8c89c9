// Fast-forward, the load replay, skipping to the next stop, the skip and auto switches and the
// scene reset, on a headless device with a scripted scene.
#include "script/scene/scene_replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/process.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "framework/recording_device.h"
#include "input/input_devices.h"
#include "graphics/device/texture.h"
#include "platform/clock.h"
#include "platform/image/codecs.h"
#include "platform/win/window_system.h"
#include "script/scene/anime_page.h"
#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/scene/read_records.h"
#include "script/host/script_engine.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_page.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_state.h"
#include "script/host/script_system.h"
#include "script/host/script_variables.h"
#include "sound/sound_device.h"
#include "script/scene/save_folder_scope.h"
#include "script/script_test_support.h"

namespace {

// Five pages, then `after` runs on every later step.
std::string StoryScript(const std::string& after)
{
    // Steps 1 to 5 return before they reach the spliced text, so `after` first runs at step 6, and
    // a test names its step as 6 or later. The step count is a Lua global, which tests read and
    // also set.
    return "step = 0\n"
           "function _story_jump_(label) end\n"
           "function _story_exist_(label) return label == 'top' or label == 'restart' end\n"
           "function _story_loop_(label)\n"
           "  step = step + 1\n"
           "  if step <= 5 then _text('Page ' .. step .. '.') _page(step, 0) return nil end\n" +
           after +
           "\n  return nil\n"
           "end\n";
}

// Page 1 is text, page 2 a voice alone, page 3 voiced text; pages 2 and 3 log a line after them.
// Step 4 ends a skip.
constexpr const char* kLoggedStory =
    "step = 0\n"
    "function _story_jump_(label) end\n"
    "function _story_exist_(label) return label == 'top' end\n"
    "function _story_loop_(label)\n"
    "  step = step + 1\n"
    "  if step == 1 then _text('One.') _page(1, 0) end\n"
    "  if step == 2 then _playvoice('Rb_2') _page(2, 0) _RecordLog('Logged on two.') end\n"
    "  if step == 3 then _playvoice('Rb_3') _text('Three.') _page(3, 0) _RecordLog('Logged on three.') end\n"
    "  if step == 4 then InterruptSkip() end\n"
    "  return nil\n"
    "end\n";

// The part of a message record that the backlog tests compare. Copying just the voices and lines
// lets whole backlogs be checked with one EXPECT_EQ against a literal list.
struct RecordText {
    std::vector<std::u16string> voices;
    std::vector<std::u16string> lines;
    // Compares voices and then lines, element by element, so the order within a record counts too.
    bool operator==(const RecordText&) const = default;
};

// GoogleTest finds this operator through the type's namespace and uses it when a comparison fails.
// Without it a mismatch would be printed as raw bytes.
std::ostream& operator<<(std::ostream& out, const RecordText& record)
{
    out << "{voices " << testing::PrintToString(record.voices) << ", lines " << testing::PrintToString(record.lines)
        << "}";
    return out;
}

// Keeps the backlog's own order, so expected lists also check when each record went in, not just
// that it is there.
std::vector<RecordText> BacklogTexts()
{
    std::vector<RecordText> texts;
    for (const auto& record : GetSceneTextState().backlog)
        texts.push_back({record->voices, record->lines});
    return texts;
}

// Runs a story on real scene code while the shell, sound and menus stay under the test's control.
// Settings, hooks, menu services, sound cap, read marks and system flags are global, so whatever a
// test changes has to be put back in TearDown or it leaks into the next test.
class SceneReplayTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The scope's folder lies below the base fixture's `folder_`, so the base SetUp runs
        // before this and its TearDown after the scope has ended.
        home_ = std::make_unique<SaveFolderScope>(folder_ + "/home");
        diApplication = &input_;
        savedSettings_ = mainSettings;
        // A copy of the whole hook set, so a test may replace any hook without restoring it
        // itself.
        savedHooks_ = ReplayHooks();
        savedMenus_ = rothmel::app::ShellServices().menus;
        savedCap_ = GetSoundCap();
        mainSettings.AdvEffectEnable = 1;
        mainSettings.TextSpeed = 0;
        ClearReadMarks();
    }
    void TearDown() override
    {
        ResetSceneLayer();
        // Set to null rather than to a saved value: SetUp keeps no copy, and a test may have left
        // a lambda here that refers to its own local counter.
        PageHooks().updateLipSync = nullptr;
        // Test hooks capture locals of the test body by reference. Those locals are gone by now,
        // so the hooks must not stay installed for the next test.
        ReplayHooks() = savedHooks_;
        rothmel::app::ShellServices().menus = savedMenus_;
        SetSoundCap(savedCap_);
        diApplication = nullptr;
        mainSettings = savedSettings_;
        ClearReadMarks();
        // A refusal case sets this flag. Clearing it here too covers a test that stopped before
        // its own clean-up.
        StoreSystemFlag(12, 0);
        home_.reset();
        ScriptTest::TearDown();
    }

    // A fresh script system, so that the story is read again.
    void StartScript(const std::string& source)
    {
        ResetSceneLayer();
        StopScriptSystem();
        WriteScript("story", source);
        Start();
        // A failed ASSERT in a helper leaves only the helper. The test body goes on, so a script
        // that did not start shows up as this failure followed by others.
        ASSERT_TRUE(ExecScript(ScriptPath("story").c_str(), "top"));
    }
    void StartStory(const std::string& after = "") { StartScript(StoryScript(after)); }

    // Plays one frame of input. The old key state moves to `prev_keys` before the new one is
    // written, so a press shows as 0 before and 0x80 now. Two presses of Enter therefore need a
    // frame between them: down, up, down. Enter lasts a single frame, while Control stays down
    // until the test clears `holdControl_`.
    void Frame(double delta = 1.0 / 60)
    {
        std::copy(std::begin(input_.keys), std::end(input_.keys), std::begin(input_.prev_keys));
        input_.keys[kEnter] = pressEnter_ ? 0x80 : 0;
        input_.keys[kControl] = holdControl_ ? 0x80 : 0;
        pressEnter_ = false;
        // The top process gets the frame. That is the scene as long as the test has put nothing
        // above it.
        ProcessList().back()->Update(delta);
    }
    // Reads the script's own counter, so it tells how many loop steps have run. It needs a live
    // script system.
    int Step() { return std::stoi(Eval("return step")); }

    // Held by pointer so that TearDown can end the scope at a chosen moment, before the base
    // fixture cleans up.
    std::unique_ptr<SaveFolderScope> home_;
    rothmel::test::recording_device_t device_;
    MainSettings savedSettings_;
    SceneReplayHooks savedHooks_;
    rothmel::app::menu_services_t savedMenus_;
    std::int32_t savedCap_ = 0;
    DIApplication input_;
    bool pressEnter_ = false;
    bool holdControl_ = false;
};

TEST_F(SceneReplayTest, AFastStepRunsEveryAnimationItStartsToItsEnd)
{
    // Durations are Lua text and the counts are calls of the page step. In Lua nil is false, so
    // that case starts no effect, while 0 is true and does start one; both take a single step.
    // 0.25 seconds is 2.5 tenths and rounds up to 3, 0.3 gives 3, not-a-number gives 1, and a huge
    // duration ends just past the cap.
    const struct {
        const char* duration;
        int steps;
    } cases[] = {{"nil", 1}, {"0", 1}, {"0.25", 3}, {"0.3", 3}, {"0/0", 1}, {"1e12", kMaxAnimationTenths + 1}};
    int steps = 0;
    for (const auto& c : cases) {
        // The duration is used twice, as the condition and as the argument, so the nil case leaves
        // the effect out altogether.
        StartStory(std::string("if ") + c.duration + " then _effect(4, 1, 0, 0, 0, 0, 0, nil, " + c.duration + ", 0) end");
        // Counted after the start, whose registration hands the page step the stands' lip sync.
        PageHooks().updateLipSync = [&] { ++steps; };
        // The next step is then number 6, the first one that reaches the spliced effect, and no
        // page has to be read on the way.
        Eval("step = 5");
        // Zeroed right before the call, so that page steps run during the set-up do not count.
        steps = 0;
        StepSceneFast();
        EXPECT_EQ(steps, c.steps) << c.duration;
    }
}

TEST_F(SceneReplayTest, AFastStepEndsTheWaitingPageAsAClickWould)
{
    StartStory();
    std::vector<int> closed;
    int voicesStopped = 0;
    ReplayHooks().close_message_window = [&](int window) { closed.push_back(window); };
    // The story plays no voice. Claiming that one is playing, together with the VoiceSkip setting,
    // is what makes the fast step call `stop_voices`.
    ReplayHooks().voices_playing = [] { return true; };
    ReplayHooks().stop_voices = [&] { ++voicesStopped; };
    mainSettings.VoiceSkip = 1;
    // The first fast step shows page 1 and leaves it waiting. The second one has to end that page
    // before the script can move on to step 2.
    StepSceneFast();
    ASSERT_EQ(Step(), 1);
    EXPECT_TRUE(SceneState.click_wait);
    EXPECT_GT(GetMessageWindows().Current().page_lines, 0);
    // Puts a strict wait, auto mode and skip mode in force together, so that the second step has
    // something of each to end.
    SceneState.strict_wait_state = 1;
    SceneState.auto_mode = SceneState.skip_mode = true;
    StepSceneFast();
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(closed, std::vector<int>{0});
    EXPECT_EQ(voicesStopped, 1);
    EXPECT_EQ(SceneState.strict_wait_state, -1);
    EXPECT_FALSE(SceneState.auto_mode);
    EXPECT_FALSE(SceneState.skip_mode);
}

TEST_F(SceneReplayTest, ALoadReplaysSilentlyUpToTheSavedPage)
{
    StartStory();
    // An unusual cap, so the check after the replay can tell a restored value from a default.
    SetSoundCap(-500);
    std::vector<std::int32_t> capsWhileReplaying;
    int musicStarted = 0;
    int backVoicesWoken = 0;
    // This hook runs as a page is ended, which makes it a probe inside the replay. With page 3 as
    // the target, pages 1 and 2 are ended and page 3 is left standing, hence two entries, both at
    // -10000.
    ReplayHooks().close_message_window = [&](int) { capsWhileReplaying.push_back(GetSoundCap()); };
    ReplayHooks().start_recorded_music = [&] { ++musicStarted; };
    ReplayHooks().wake_back_voices = [&] { ++backVoicesWoken; };
    SceneState.page_counter = 3;

    EXPECT_TRUE(ReplayAfterLoad());
    EXPECT_EQ(Step(), 3);
    EXPECT_EQ(SceneState.page_counter, 3);
    EXPECT_FALSE(SceneState.replaying);
    EXPECT_EQ(capsWhileReplaying, (std::vector<std::int32_t>{-10000, -10000}));
    EXPECT_EQ(GetSoundCap(), -500);
    EXPECT_EQ(musicStarted, 1) << "the music the replay asked for, once it ends";
    EXPECT_EQ(backVoicesWoken, 1);
    EXPECT_TRUE(GetSceneTextState().backlog.empty()) << "the backlog came back with the save";
    EXPECT_TRUE(SceneState.click_wait);
    EXPECT_EQ(GetMessageWindows().Current().state, 2);

    // Enter down, up, then down again. The frame in between releases the key, as a key still held
    // would not be a new press.
    pressEnter_ = true;
    Frame();
    Frame();
    pressEnter_ = true;
    Frame();
    ASSERT_EQ(GetSceneTextState().backlog.size(), 1u) << "the saved page is read as usual";
    EXPECT_EQ(GetSceneTextState().backlog.back()->lines, std::vector<std::u16string>{u"Page 3."});
}

// A lottery's draw is recorded among the choices; a load's replay takes the recorded draw back
// (while the lottery can still give it), so the page shows what the player saw before saving.
TEST_F(SceneReplayTest, ALoadReplaysTheRecordedLotteryDraw)
{
    // The draw happens in step 2, before the target page 3, so a replay must pass through it. The
    // entries are 1 to 50, which decides below which recorded draws can be honoured.
    const std::string story = "step = 0 drawn = 0\n"
                              "function _story_jump_(label) end\n"
                              "function _story_exist_(label) return label == 'top' end\n"
                              "function _story_loop_(label)\n"
                              "  step = step + 1\n"
                              "  if step == 2 then _clearlot() for i = 1, 50 do _setlot(i, 1) end drawn = _getlot() end\n"
                              "  if step <= 3 then _text('Page ' .. step .. '.') _page(step, 0) end\n"
                              "  return nil\n"
                              "end\n";
    StartScript(story);
    // Enter goes down on even frames and up on odd ones, so every second frame brings a fresh
    // press. Eight frames are the limit, so a story that stops advancing ends in the assertion
    // below and not in an endless loop.
    for (int frame = 0; frame < 8 && Step() < 3; ++frame) {
        pressEnter_ = frame % 2 == 0;
        Frame();
    }
    ASSERT_GE(Step(), 2);
    const int played = std::stoi(Eval("return drawn"));
    ASSERT_EQ(SceneState.recorded_choices.size(), 1u);
    EXPECT_EQ(SceneState.recorded_choices[0], std::make_pair(kDrawRecord, played));

    // 17 is among the entries 1 to 50 and must come back unchanged. 99 is not, so it is only
    // required that the new draw lies in the range.
    for (const int recorded : {17, 99}) {
        SCOPED_TRACE(recorded);
        StartScript(story);
        SceneState.recorded_choices = {{kDrawRecord, recorded}};
        SceneState.page_counter = 3;
        EXPECT_TRUE(ReplayAfterLoad());
        const int replayed = std::stoi(Eval("return drawn"));
        if (recorded == 17) EXPECT_EQ(replayed, 17);
        else EXPECT_TRUE(replayed >= 1 && replayed <= 50) << "a draw the lottery cannot give is drawn anew: " << replayed;
        // Holds for 99 as well: a fresh draw made during the replay must not add a second record.
        EXPECT_EQ(SceneState.recorded_choices.size(), 1u) << "the replay records nothing more";
    }
}

// Every `_page` is a page, drawn or not: the voice-only page before the saved one ends with its
// own record.
TEST_F(SceneReplayTest, ALoadKeepsTheSavedPageAsTheMessageOnScreenAndNothingBeforeIt)
{
    StartScript(kLoggedStory);
    SceneState.page_counter = 3;
    EXPECT_TRUE(ReplayAfterLoad());
    ASSERT_EQ(Step(), 3);
    const MessageRecord& current = GetSceneTextState().current;
    // Page 2's voice, Rb_2, must be absent. A page that never showed text still has to close its
    // record, or its voice would run into page 3's.
    EXPECT_EQ((RecordText{current.voices, current.lines}), (RecordText{{u"Rb_3"}, {u"Three."}}));
    // The line logged on page 2 is missing because it came before the saved page, while the one
    // from page 3 is kept.
    EXPECT_EQ(BacklogTexts(), (std::vector<RecordText>{{{u""}, {u"Logged on three."}}}))
        << "logged after the saved page began, so already in the backlog when the game was saved";

    pressEnter_ = true;
    Frame();
    Frame();
    pressEnter_ = true;
    Frame();
    EXPECT_EQ(BacklogTexts().back(), (RecordText{{u"Rb_3"}, {u"Three."}})) << "read as usual";
}

TEST_F(SceneReplayTest, SkippingToTheNextStopRecordsEachPageOnItsOwn)
{
    StartScript(kLoggedStory);
    EXPECT_TRUE(SkipToNextStop());
    ASSERT_EQ(Step(), 4);
    // A logged line enters the backlog at once, but a page enters it when it is ended, at the
    // start of the next step. So "Logged on two." stands ahead of page 2's own record, which holds
    // a voice and no lines, and page 3 follows the same pattern.
    EXPECT_EQ(BacklogTexts(), (std::vector<RecordText>{
                                  {{}, {u"One."}},
                                  {{u""}, {u"Logged on two."}},
                                  {{u"Rb_2"}, {}},
                                  {{u""}, {u"Logged on three."}},
                                  {{u"Rb_3"}, {u"Three."}},
                              }));
}

TEST_F(SceneReplayTest, ALoadOnTheFirstPageReplaysNothing)
{
    StartStory();
    // With no page to reach, the replay succeeds without running a single script step.
    SceneState.page_counter = 0;
    EXPECT_TRUE(ReplayAfterLoad());
    EXPECT_EQ(Step(), 0);
}

TEST_F(SceneReplayTest, TheReplayPlaysWhatItRecordedWhenItEnds)
{
    StartStory();
    std::vector<std::pair<std::u16string, std::int32_t>> played;  // with the sound cap at the time
    ReplayHooks().start_recorded_music = [&] { played.emplace_back(u"music", GetSoundCap()); };
    ReplayHooks().restart_loop_sounds = [&] { played.emplace_back(u"loop sounds", GetSoundCap()); };
    const std::int32_t cap = GetSoundCap();
    SceneState.page_counter = 2;
    EXPECT_TRUE(ReplayAfterLoad());
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].first, u"music");
    // The loop sounds have to start after the cap is back. Started any earlier they would be noted
    // with the replay's silent cap.
    EXPECT_EQ(played[1], std::make_pair(std::u16string(u"loop sounds"), cap));
}

TEST_F(SceneReplayTest, AReplayThatCannotReachItsPageEndsWithTheSceneAsItStands)
{
    // The target is page 8, but the story has five pages, so each replay fails in its own way. The
    // first two stop in step 6. The third runs on without a page until the limit, so it ends at 5
    // plus that limit.
    const struct {
        const char* after;
        const char* why;
        int step;
    } cases[] = {
        {"if step == 6 then error('broken') end", "the script failed", 6},
        {"if step == 6 then return 'r' end", "the script ended", 6},
        {"", "no page came", 5 + kMaxFastStepsWithoutPage},
    };
    for (const auto& c : cases) {
        StartStory(c.after);
        SetSoundCap(-300);
        SceneState.page_counter = 8;
        // Takes away what was logged up to here, so the search below sees just this replay's
        // message.
        TakeLog();
        EXPECT_FALSE(ReplayAfterLoad()) << c.why;
        EXPECT_NE(TakeLog().find(std::string("Script Loading Error. replay: ") + c.why + " at page 5"),
                  std::string::npos)
            << c.why;
        // The failing path has to clean up like the successful one: a flag left set or a cap left
        // silent would outlast the replay.
        EXPECT_FALSE(SceneState.replaying) << c.why;
        EXPECT_EQ(GetSoundCap(), -300) << c.why;
        EXPECT_EQ(Step(), c.step) << c.why;
    }
}

TEST_F(SceneReplayTest, SkippingToTheNextStopRecordsThePagesAndEndsOnTheStop)
{
    // Step 6 shows no page and asks for no stop, so the skip must run through it and halt at 7.
    StartStory("if step == 7 then InterruptSkip() end");
    EXPECT_TRUE(SkipToNextStop());
    EXPECT_EQ(Step(), 7);
    EXPECT_FALSE(SceneState.replaying);
    // Unlike a load's replay, a skip adds the pages it passes to the backlog, one for each of the
    // five.
    EXPECT_EQ(GetSceneTextState().backlog.size(), 5u);
}

TEST_F(SceneReplayTest, SkippingToAStopThatNeverComesEnds)
{
    StartStory("if step == 6 then return 'r' end");
    TakeLog();
    // The result is true although the script ended first and an error was logged. A load's replay
    // reports false for the same ending.
    EXPECT_TRUE(SkipToNextStop());
    EXPECT_NE(TakeLog().find("Script Loading Error. skip: the script ended"), std::string::npos);
    EXPECT_FALSE(SceneState.replaying);
}

TEST_F(SceneReplayTest, SkippingToTheNextStopIsRefusedWhileTheSceneIsHeld)
{
    const struct {
        const char* name;
        std::function<void(SceneReplayTest&)> hold;
    } cases[] = {
        {"input disabled", [](SceneReplayTest&) { SceneState.input_disabled = true; }},
        {"choices may not skip", [](SceneReplayTest&) { StoreSystemFlag(12, 1); }},
        {"a top-level menu", [](SceneReplayTest&) { rothmel::app::ShellServices().menus.top_level_menu_count = [] { return 1; }; }},
        {"a save menu", [](SceneReplayTest&) { rothmel::app::ShellServices().menus.save_load_menu_open = [] { return true; }; }},
        {"a menu running", [](SceneReplayTest&) { rothmel::app::ShellServices().menus.all_legacy_menus_finished = [] { return false; }; }},
        {"the backlog", [](SceneReplayTest&) { ReplayHooks().backlog_open = [] { return true; }; }},
        {"a choice", [](SceneReplayTest&) { ReplayHooks().choice_shown = [] { return true; }; }},
        {"a link choice", [](SceneReplayTest&) { ReplayHooks().link_choice_active = [] { return true; }; }},
        {"no script", [](SceneReplayTest&) { StopScriptSystem(); }},
    };
    for (const auto& c : cases) {
        StartStory();
        // Applied after the start, since StartStory builds a new script system and would undo the
        // case that stops it.
        c.hold(*this);
        EXPECT_FALSE(SkipToNextStop()) << c.name;
        // Without a script system there is no counter to read, so 0 stands in. Otherwise 0 means
        // the refused skip ran no step.
        EXPECT_EQ(GetScriptSystem() ? Step() : 0, 0) << c.name;
        // Undoes the hold, so the next case is refused for its own reason and not for a leftover
        // one.
        ResetSceneState();
        StoreSystemFlag(12, 0);
        ReplayHooks() = savedHooks_;
        rothmel::app::ShellServices().menus = savedMenus_;
    }
}

TEST_F(SceneReplayTest, SkippingEndsAStrictWaitAndSetsFlag22)
{
    StartStory();
    Eval("step = 5");
    Frame();
    ASSERT_EQ(Step(), 6);
    SceneState.strict_wait_state = 1;
    // Far enough ahead that the wait cannot run out during the test; only the skip can end it.
    SceneState.strict_wait_deadline = GetElapsedSeconds() + 1000;
    const int held = Step();
    Frame();
    EXPECT_EQ(Step(), held) << "the strict wait holds the script";
    // Control stays down through the next frame, which skips. The skip drops the wait and its
    // deadline, and the script moves on.
    holdControl_ = true;
    Frame();
    EXPECT_GT(Step(), held);
    EXPECT_EQ(SceneState.strict_wait_deadline, 0);
    EXPECT_EQ(GetSystemFlag(22), 1);
}

TEST_F(SceneReplayTest, SkipModeTurnsOnOnlyWhereItMay)
{
    StartStory();
    const struct {
        const char* name;
        std::int32_t skipUnseen;
        bool pageRead;
        bool menusFinished;
        bool skipMode;
    } cases[] = {
        {"unread page", 0, false, true, false},
        {"unread page, unread may skip", 1, false, true, true},
        {"read page", 0, true, true, true},
        {"a menu running", 1, true, false, false},
    };
    for (const auto& c : cases) {
        ClearReadMarks();
        // One mark still leaves the page unread, and the second one makes it read. This is why the
        // unread cases mark it once and the read cases twice.
        MarkPageRead(u"story", 1);
        if (c.pageRead)
            MarkPageRead(u"story", 1);
        mainSettings.MsgSkipUnseen = c.skipUnseen;
        rothmel::app::ShellServices().menus.all_legacy_menus_finished = [&] { return c.menusFinished; };
        SceneState.skip_mode = false;
        // Auto mode starts on in every case, to show that the toggle ends it even when skip mode
        // is refused.
        SceneState.auto_mode = true;
        ToggleSkipMode();
        EXPECT_EQ(SceneState.skip_mode, c.skipMode) << c.name;
        EXPECT_EQ(SceneState.skipping, c.skipMode) << c.name;
        EXPECT_FALSE(SceneState.auto_mode) << c.name;
    }
}

TEST_F(SceneReplayTest, EndingAutoModeGivesThePageBackToThePlayer)
{
    StartStory();
    int backlogClosed = 0;
    ReplayHooks().backlog_open = [] { return true; };
    ReplayHooks().close_backlog = [&] { ++backlogClosed; };
    SceneState.skip_mode = true;
    ToggleAutoMode();
    EXPECT_TRUE(SceneState.auto_mode);
    EXPECT_FALSE(SceneState.skip_mode);
    EXPECT_EQ(backlogClosed, 1);
    // Sets up a page that auto mode is counting down, with no click awaited. Turning auto mode off
    // must then bring back the click wait and drop the countdown, or the page would be left with
    // nothing to advance it.
    SceneState.click_wait = false;
    SceneState.page_pending = true;
    SceneState.auto_countdown_start = 2000;
    SceneState.auto_countdown = 700;
    ToggleAutoMode();
    EXPECT_FALSE(SceneState.auto_mode);
    EXPECT_TRUE(SceneState.click_wait);
    EXPECT_EQ(SceneState.auto_countdown, 0u);
}

TEST_F(SceneReplayTest, TheResetStopsTheScriptsAndClearsTheScene)
{
    StartStory();
    Frame();
    SetVar("kept", 3);
    // Each value differs from what the reset should leave, so a field that is passed over shows
    // up.
    SceneState.modal_count = 2;
    SceneState.strict_wait_state = 1;
    SceneState.page_counter = 4;
    SceneState.recorded_choices = {{1, 2}};
    SetWheelRestart(59);
    ResetScene();
    ASSERT_NE(GetScriptSystem(), nullptr);
    // The script system itself survives the reset; what goes is its running scripts and the script
    // variables.
    EXPECT_TRUE(GetScriptSystem()->call_stack.empty());
    EXPECT_EQ(SceneProcessCount(), 0);
    EXPECT_EQ(SceneState.modal_count, 0);
    EXPECT_EQ(SceneState.strict_wait_state, -1);
    EXPECT_EQ(SceneState.page_counter, 0);
    EXPECT_TRUE(SceneState.recorded_choices.empty());
    // The wheel position is meant to outlive the reset, so the test has to set it back by hand at
    // its end.
    EXPECT_EQ(SceneState.wheel_position, 59);
    EXPECT_EQ(ScriptVariables.count("kept"), 0u);
    SetWheelRestart(0);
}

TEST_F(SceneReplayTest, TheRestartRunsTheStartScriptFromItsRestartLabel)
{
    // The jump function stores its label in a global, which lets the test see where the script was
    // entered. The script accepts no other label than "restart".
    WriteScript("start",
                "function _start_jump_(label) ran = label end\n"
                "function _start_exist_(label) return label == 'restart' end\n"
                "function _start_loop_(label) return nil end\n");
    StartStory();
    EXPECT_TRUE(RestartScene());
    // A single entry shows that the story was taken off the stack and not left waiting below the
    // start script.
    ASSERT_EQ(GetScriptSystem()->call_stack.size(), 1u);
    EXPECT_EQ(GetScriptSystem()->call_stack.back().base_name, u"start");
    EXPECT_EQ(Eval("return ran"), "restart");
}

TEST_F(SceneReplayTest, TheShellsSwitchesReachTheScene)
{
    InstallSceneReplayServices();
    rothmel::app::script_services_t& services = rothmel::app::ShellServices().script;
    StartStory();
    // The story's page is unread, so without this setting the fast-forward toggle would be
    // refused.
    mainSettings.MsgSkipUnseen = 1;
    services.toggle_fast_forward();
    EXPECT_TRUE(services.fast_forward_on());
    // The two modes exclude each other: switching auto advance on has to switch fast-forward off.
    services.toggle_auto_advance();
    EXPECT_TRUE(services.auto_advance_on());
    EXPECT_FALSE(services.fast_forward_on());
    EXPECT_TRUE(services.auto_advance_allowed());
    SceneState.skip_disabled = true;
    EXPECT_FALSE(services.fast_forward_allowed());
    services.set_wheel_restart(59);
    EXPECT_EQ(SceneState.wheel_position, 59);
    services.set_wheel_restart(0);
}

TEST_F(SceneReplayTest, TwoWheelNotchesInOneMessagePostOneDown)
{
    InstallSceneReplayServices();
    StartStory();
    rothmel::app::ShellServices().script.set_wheel_restart(59);
    MSG msg{};
    // Empties the message queue first, so that key messages left from earlier do not enter the
    // count.
    while (rothmel::win::PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    // The wheel distance is the signed high word of the parameter, and one notch is 120, so -240
    // is two notches towards the user. The 16-bit cast turns it into 0xFF10, which keeps sign bits
    // out of the rest of the parameter.
    const auto wheel = static_cast<WPARAM>(static_cast<std::uint16_t>(-240)) << 16;
    ProcessList().back()->OnMessage(nullptr, WM_MOUSEWHEEL, wheel, 0);
    int downs = 0;
    // 0x28 is the virtual key code of the Down arrow. Other messages are taken off the queue
    // without being counted.
    while (rothmel::win::PeekMessage(msg, nullptr, 0, 0, PM_REMOVE))
        downs += msg.message == WM_KEYDOWN && msg.wParam == 0x28 ? 1 : 0;
    EXPECT_EQ(downs, 1);
    rothmel::app::ShellServices().script.set_wheel_restart(0);
}

// The first pixel of a texture's top level.
std::uint32_t FirstPixel(D3DTexture* texture)
{
    IDirect3DTexture9* surface = texture->Texture2D();
    D3DLOCKED_RECT locked{};
    // A missing surface or a failed lock gives 0, which cannot be mistaken for the opaque colour
    // the test looks for.
    if (surface == nullptr || FAILED(surface->LockRect(0, &locked, nullptr, 0)))
        return 0;
    const std::uint32_t pixel = *static_cast<const std::uint32_t*>(locked.pBits);
    surface->UnlockRect(0);
    return pixel;
}

TEST_F(SceneReplayTest, ARestoredDeviceGetsTheKeptPicturesBack)
{
    const std::filesystem::path path = std::filesystem::path(folder_) / "bmp" / "cave.png";
    std::filesystem::create_directories(path.parent_path());
    const std::vector<std::uint32_t> pixels(16 * 16, 0xFF808080);
    std::vector<std::uint8_t> png;
    std::string error;
    ASSERT_TRUE(rothmel::image::EncodePng(pixels.data(), 16 * 4, 16, 16, png, error));
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the layer loads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    ASSERT_EQ(CreateImageLayer(u"cave", kEntryPlain, u"BG", 0, 1.0f, 1.0f, true), D3D_OK);
    CLayer* layer = FindLayer(u"BG");
    ASSERT_NE(layer->texture, nullptr);
    D3DLOCKED_RECT locked{};
    // Changes one pixel of the kept source picture, so it no longer matches the grey file. Finding
    // 0xFF112233 in the shown texture later proves that it was filled from the kept copy and not
    // read from disk again.
    ASSERT_EQ(layer->sourceTexture->Texture2D()->LockRect(0, &locked, nullptr, 0), D3D_OK);
    *static_cast<std::uint32_t*>(locked.pBits) = 0xFF112233;
    layer->sourceTexture->Texture2D()->UnlockRect(0);

    // The argument tells whether the device reset worked. With 0 the upload stays pending, and the
    // call with 1 carries it out.
    RestoreLayerTextures(0);
    EXPECT_TRUE(layer->uploadPending) << "a reset that failed restores nothing";
    RestoreLayerTextures(1);
    EXPECT_FALSE(layer->uploadPending);
    EXPECT_EQ(FirstPixel(layer->texture), 0xFF112233u);

    D3DTexture* shown = layer->texture;
    // With no shown texture there is nothing to copy into, so the restore can only mark the upload
    // as pending.
    layer->texture = nullptr;
    RestoreLayerTextures(1);
    EXPECT_TRUE(layer->uploadPending) << "nothing shown yet: uploaded when drawn";
    // Hands the texture back to the layer before TearDown resets the scene layer.
    layer->texture = shown;
}

}  // namespace
