// The message frame and its button bar on a running page: the layout from the frame sprite's
// anchors, the buttons' looks, usability, hover sounds, press and release, auto-hide, the
// right-click hide, and a missing or broken frame sprite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/cursor.h"
#include "app/process.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "app/startup.h"
#include "framework/recording_device.h"
#include "input/input_devices.h"
#include "platform/image/codecs.h"
#include "platform/win/window_system.h"
#include "script/scene/backlog_view.h"
#include "script/scene/message_frame.h"
#include "script/scene/message_indicator.h"
#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/scene/message_window_effect.h"
#include "script/scene/scene_page.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_state.h"
#include "script/host/script_engine.h"
#include "script/host/script_system.h"
#include "script/sprite/sprite.h"
#include "script/script_test_support.h"
#include "tools/spritetool/sprite_writer.h"

namespace {

namespace fs = std::filesystem;
using rothmel::app::ShellServices;

// A button's place in this list is its number throughout the tests, and a look's place in the next
// list is its number j. Joined by an underscore they give the animation name, such as "AUTO_DOWN".
constexpr const char* kButtonNames[] = {"SKIP", "AUTO", "LOG", "MENU", "SAVE", "QSAVE", "LOAD", "QLOAD"};
constexpr const char* kLooks[] = {"ENABLE", "OVER", "DOWN", "DISABLE"};

// The frame (frame 1, anchors: indicator, name, text) and for button i in look j frame
// 2 + 4i + j, a 48 x 32 cell at x 700 + 60i, 60 pixels above the window's base line.
spritetool::SpriteSource FrameSource()
{
    spritetool::SpriteSource source;
    source.version = "SPA5";
    source.textures = {{"parts.png", 0}};
    // Frames 0 to 33: two before the buttons, then four looks for each of eight buttons. The last,
    // QLOAD_DISABLE, is 2 + 4 * 7 + 3 = 33.
    source.anchorLists.resize(2 + 4 * 8);
    // The y values are offsets from the window's base line, negative being upwards. With the base
    // line at 720 the indicator's -30 lands at 690.
    source.anchorLists[1] = {{1000, -30}, {200, -150}, {220, -120}};
    // The frame takes the upper half of the 64 x 64 picture, and the button cells share one patch
    // of the lower half. The looks therefore do not differ in pixels, and the tests tell them
    // apart by animation name.
    source.cells.push_back({0, 1, 0, 0, 64, 32, 0, -200});
    source.animations.push_back({"FRAME", "p1"});
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j) {
            // For AUTO (i = 1) pressed (j = 2) this gives frame 8, drawn at x 760 and played by
            // the animation "AUTO_DOWN" through "p8".
            const auto frame = static_cast<std::uint16_t>(2 + 4 * i + j);
            source.cells.push_back({0, frame, 0, 32, 48, 32, static_cast<std::int16_t>(700 + 60 * i), -60});
            source.animations.push_back({std::string(kButtonNames[i]) + "_" + kLooks[j], "p" + std::to_string(frame)});
        }
    return source;
}

// Frame() runs the whole scene process, while BarFrame() and MouseFrame() feed the button bar's
// input alone. Sounds are collected by name instead of being played. The members are public
// because lambdas in the tests call them through a MessageFrameTest reference, which protected
// access would not allow from the derived test classes.
class MessageFrameTest : public ScriptTest
{
public:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The services and the settings are shared by the whole process, so copies are taken
        // before anything is changed and TearDown writes them back.
        savedServices_ = ShellServices();
        savedSettings_ = mainSettings;
        // Fixed values, so that the results do not hang on settings left by another test. Tests
        // that need automatic hiding or another text speed set it themselves.
        mainSettings.AdvEffectEnable = 0;
        mainSettings.TextSpeed = 12;
        mainSettings.MsgBtnAutoHide = 0;
        // The expected positions count on this size: 720 is the base line of the bottom window.
        ComputeLetterbox(1280, 720);
        // The global points into this fixture, so TearDown has to clear it before the fixture is
        // gone.
        diApplication = &input_;
        savedCursorMode_ = requestedCursorMode;
        SetCursorMode(1);
        // The lambda holds `this`, so it must not outlive the fixture; putting the saved services
        // back in TearDown removes it.
        ShellServices().devices.play_sound_once = [this](const char* name) { sounds_.push_back(name); };
        // Opening an output file does not create its folder, so the sprite folder must exist
        // before WriteFile is used.
        fs::create_directories(fs::path(folder_) / "sprite");
    }
    void TearDown() override
    {
        // Some tests set this by hand without opening the backlog screen, so it is cleared here by
        // hand as well.
        GetSceneTextState().backlog_showing = false;
        requestedCursorMode = savedCursorMode_;
        RestartCursorGlide(-1, -1);
        ResetSceneLayer();
        diApplication = nullptr;
        mainSettings = savedSettings_;
        ShellServices() = savedServices_;
        ScriptTest::TearDown();
    }

    void WriteFile(const std::string& rel, const std::vector<std::uint8_t>& bytes)
    {
        // Binary mode keeps Windows from turning each 0x0A byte of a picture or sprite into two
        // bytes.
        std::ofstream out(fs::path(folder_) / rel, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteFrameSprite()
    {
        // An opaque grey square. Each pixel takes four bytes, which is why the encoder is given 64
        // * 4 as the length of a row.
        std::vector<std::uint32_t> pixels(64 * 64, 0xFF808080);
        std::vector<std::uint8_t> png;
        std::string error;
        ASSERT_TRUE(rothmel::image::EncodePng(pixels.data(), 64 * 4, 64, 64, png, error));
        WriteFile("sprite/parts.png", png);
        WriteFile("sprite/message.spr", spritetool::WriteSpriteFile(FrameSource()));
    }
    // Starts a scene whose first page waits for the player.
    void StartPage()
    {
        // `shown` lets the text and the page wait run once; later passes do nothing. A test that
        // ends the wait therefore does not meet a second page.
        WriteScript("story",
                    "function _story_jump_(label) end\n"
                    "function _story_exist_(label) return label == 'top' end\n"
                    "shown = false\n"
                    "function _story_loop_(label)\n"
                    "  if not shown then shown = true _text('A page.') _page(1, 0) end\n"
                    "  return nil\n"
                    "end\n");
        Start();
        ResetScenePage();
        ResetSceneTextState(GetSceneTextState());
        ResetSceneState();
        ASSERT_TRUE(ExecScript(ScriptPath("story").c_str(), "top"));
        // After two frames the tests find the page shown and the scene waiting for a click.
        Frame();
        Frame();
    }
    void Frame(double delta = 1.0 / 60)
    {
        // The old state is copied before the buttons are set, so a change of left_ between two
        // calls appears as a press or a release in exactly one frame. Without the copy a held
        // button could not be told from a new press.
        input_.prev_mouse = input_.mouse;
        input_.mouse.buttons[0] = left_ ? 0x80 : 0;
        input_.mouse.buttons[1] = right_ ? 0x80 : 0;
        // A right press lasts one frame, and the next call sees the button up again. left_ stays
        // as the test set it.
        right_ = false;
        ProcessList().back()->Update(delta);
    }
    // One frame of the bar's input with these keys newly down (arrows held).
    void BarFrame(const std::vector<std::uint32_t>& keys, std::int32_t stickX = 0)
    {
        // Clearing the previous keys makes the listed keys count as newly pressed even when the
        // last call had them down too. The index is a virtual-key code and 0x80 marks the key as
        // down.
        std::fill(std::begin(input_.prev_keys), std::end(input_.prev_keys), 0);
        std::fill(std::begin(input_.keys), std::end(input_.keys), 0);
        for (std::uint32_t key : keys)
            input_.keys[key] = 0x80;
        input_.pad.stick_x = stickX;
        // With a range of 1000, a stickX of -1000 is the stick pushed fully left.
        input_.axis_max = 1000;
        // Both mouse states are made equal, so the bar sees no press or release of a mouse button
        // in a key frame.
        input_.prev_mouse = input_.mouse;
        RunBar();
    }
    // One frame of the bar's input with the left button held or not, and no keys.
    void MouseFrame(bool held)
    {
        std::fill(std::begin(input_.prev_keys), std::end(input_.prev_keys), 0);
        std::fill(std::begin(input_.keys), std::end(input_.keys), 0);
        // Copied before the new button state is written, so that `held` differing from the last
        // call is a press or a release.
        input_.prev_mouse = input_.mouse;
        input_.mouse.buttons[0] = held ? 0x80 : 0;
        RunBar();
    }
    // Takes the pointer from the system cursor, so a test places it with PointAt() first. The two
    // answers are kept in consumed_ and click_ for the test to read.
    void RunBar()
    {
        POINT p{};
        rothmel::win::GetCursorPos(p);
        // The bar may change either value. Starting from "not consumed" and "the click counts"
        // makes a change visible as the bar's own doing.
        bool consumed = false;
        bool click = true;
        UpdateMessageButtonsInput(p, 1.0 / 60, consumed, click);
        consumed_ = consumed;
        click_ = click;
    }
    POINT Pointer()
    {
        POINT p{};
        rothmel::win::GetCursorPos(p);
        return p;
    }
    // SKIP spans x 700 to 748 and y 660 to 692, so its centre is (724, 676). The check is an
    // EXPECT because a fatal assertion cannot be used in a function that returns a value.
    POINT ButtonCentre(int index)
    {
        RECT r{};
        EXPECT_TRUE(GetMessageButtonRect(index, r, true));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void PointAt(POINT p) { rothmel::win::SetHeadlessCursorPos(p.x, p.y); }
    // Reads the look from the sprite itself, so it tells what is drawn rather than what the bar's
    // states say.
    std::string Look(int index) const { return GetMessageButtonBar().sprites[static_cast<std::size_t>(index)]->animationName; }
    int Count(const std::string& sound) const { return static_cast<int>(std::count(sounds_.begin(), sounds_.end(), sound)); }

    HeadlessMainWindow window_;
    rothmel::test::recording_device_t device_;
    rothmel::app::shell_services_t savedServices_;
    MainSettings savedSettings_;
    DIApplication input_;
    bool left_ = false;
    bool right_ = false;
    bool consumed_ = false;
    bool click_ = true;
    std::int32_t savedCursorMode_ = 0;
    std::vector<std::string> sounds_;
};

TEST_F(MessageFrameTest, DefaultLayoutAtFont24)
{
    // Font 24 gives the cell of 26 and the line of 37 from which the positions below are built.
    messageFontHeight = 24;
    const MessageLayoutSizes sizes = CurrentMessageLayoutSizes();
    EXPECT_EQ(sizes.cell, 26);
    EXPECT_EQ(sizes.line, 37);
    const MessageFrameLayout bottom = DefaultMessageFrameLayout(0, sizes);
    EXPECT_EQ(bottom.anchor.y, 720);
    // 29 cells to the right of the text's left edge: 276 + 754 = 1030.
    EXPECT_EQ(bottom.indicator.x, 276 + 29 * 26);
    EXPECT_EQ(bottom.indicator.y, 720 - 18 + 2);
    EXPECT_EQ(bottom.name.x, 276);
    // The text starts three lines above a margin of 18, at 720 - 18 - 111 = 591. The name starts
    // four lines above it and 13 lower, at 567, which leaves 24 pixels between their tops.
    EXPECT_EQ(bottom.name.y, 720 - 18 - 4 * 37 + 13);
    EXPECT_EQ(bottom.text.y, 720 - 18 - 3 * 37);
    const MessageFrameLayout upper = DefaultMessageFrameLayout(1, sizes);
    // The upper window's base line lies below its text instead of on the screen's edge: 18 + 148 -
    // 13 + 78 = 231.
    EXPECT_EQ(upper.anchor.y, 18 + 4 * 37 - 13 + 3 * 26);
}

TEST_F(MessageFrameTest, FrameAnchorsPlaceIndicatorNameAndText)
{
    // Set before the page starts, because the expected split line uses the line height of 37 that
    // belongs to font 24.
    messageFontHeight = 24;
    WriteFrameSprite();
    StartPage();
    const MessageFrameLayout& layout = GetMessageFrameLayout(0);
    ASSERT_NE(layout.frame, nullptr);
    EXPECT_EQ(layout.indicator.x, 1000);
    EXPECT_EQ(layout.indicator.y, 720 - 30);
    EXPECT_EQ(layout.name.x, 200);
    // The name stands 13 pixels above its anchor: 720 - 150 - 13 = 557. The indicator and the text
    // stand on theirs.
    EXPECT_EQ(layout.name.y, 720 - 150 - 13);
    EXPECT_EQ(layout.text.x, 220);
    EXPECT_EQ(layout.text.y, 720 - 120);
    EXPECT_FALSE(layout.textOverridden);
    // One line below the top of the text: 600 + 37 = 637.
    EXPECT_EQ(GetMessageButtonBar().splitLine, 720 - 120 + 37);
    // 2 is the answer for a bar at the foot of the screen.
    EXPECT_EQ(GetButtonBarSide(), 2);
    const RECT bar = GetButtonBarRect();
    EXPECT_EQ(bar.left, 700);
    // The last button starts at 700 + 420 = 1120 and is 48 wide, so the bar ends at 1168.
    EXPECT_EQ(bar.right, 700 + 60 * 7 + 48);
}

// No frame sprite file, a broken one, or a frame name beginning with "*": no frame, no buttons,
// the page still shows, and the missing or broken file is logged.
TEST_F(MessageFrameTest, MissingOrBrokenFrameShowsNone)
{
    struct Case {
        const char* name;
        std::function<void(MessageFrameTest&)> prepare;
        const char* logged;
    };
    // The broken file carries the right mark but stops two bytes after it. The starred case has a
    // good file on disk, which shows that the name alone is enough to leave the frame out; it
    // expects no particular log line.
    const std::vector<Case> cases = {
        {"missing", [](MessageFrameTest&) {}, "no message frame sprite"},
        {"broken", [](MessageFrameTest& t) { t.WriteFile("sprite/message.spr", {'S', 'P', 'A', '5', 1, 2}); },
         "cannot be loaded"},
        {"starred", [](MessageFrameTest& t) { t.WriteFrameSprite(); GetMessageWindows().records[0].frame_name = u"*none"; },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a stopped script system and no sprite file, so nothing is carried
        // over from the case before.
        ResetSceneLayer();
        StopScriptSystem();
        fs::remove(fs::path(folder_) / "sprite" / "message.spr");
        StartPage();
        // The page has started without a sprite file by now, so what `prepare` changes is met by
        // the call to EnsureMessageFrame() below.
        c.prepare(*this);
        // The outcome of the lookup is remembered, a failure included. Without this release the
        // file just written or the changed name would not be tried.
        ReleaseMessageFrames();
        // Taking the log also empties it. Messages from starting the page would otherwise be
        // mistaken for those of the call that follows.
        TakeLog();
        EXPECT_FALSE(EnsureMessageFrame());
        const std::string log = TakeLog();
        if (c.logged != nullptr) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        }
        // The second call fails from memory, without trying the file and logging again.
        EXPECT_FALSE(EnsureMessageFrame());
        EXPECT_EQ(TakeLog().find("frame"), std::string::npos) << "logged once, not every frame";
        EXPECT_EQ(GetMessageFrameLayout(0).frame, nullptr);
        RECT r;
        EXPECT_FALSE(GetMessageButtonRect(0, r, false));
        EXPECT_NE(GetMessageFrameLayout(0).text.y, 0);  // the default layout still places the text
        Frame();
        // The page has its lines although there is no frame to draw behind them.
        EXPECT_GT(GetMessageWindows().records[0].page_lines, 0);
    }
}

// Which buttons may be used: the scene gate, the flags and the shell's menu services.
TEST_F(MessageFrameTest, ButtonUsability)
{
    WriteFrameSprite();
    StartPage();
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::vector<bool> usable;  // SKIP AUTO LOG MENU SAVE QSAVE LOAD QLOAD
    };
    // Offers the system menu and the save and load command, and reports that a quick save exists.
    // Cases that need one of these to differ replace it after calling this.
    auto withMenus = [] {
        auto& menus = ShellServices().menus;
        menus.can_open_system_menu = [] { return true; };
        menus.save_load_command = [](int, int, int) {};
        menus.quick_save_exists = [] { return true; };
    };
    auto flag = [](const char* name, int value) { StoreSystemFlag(FindSystemFlag(name), value); };
    // The flags the cases change are the game's own: they are put back for the tests after this.
    struct FlagsKept {
        std::vector<std::pair<int, std::int32_t>> values;
        // Done in a destructor so that the flags go back however the test is left, a failed fatal
        // assertion included.
        ~FlagsKept()
        {
            for (const auto& [number, value] : values)
                StoreSystemFlag(number, value);
        }
    } kept;
    // The values must be read before the first case runs, since every case begins by setting these
    // flags to 0.
    for (const char* name : {"SaveEnable", "LoadEnable", "DisableLog"})
        kept.values.emplace_back(FindSystemFlag(name), GetSystemFlag(FindSystemFlag(name)));
    // LOG needs a backlog entry. SAVE, QSAVE, LOAD and QLOAD need both the shell's services and
    // their flags, and QLOAD also needs an existing quick save. Disabled input shuts everything
    // except SKIP during skip mode, and an open backlog shuts everything except LOG, the button
    // that closes it.
    const std::vector<Case> cases = {
        {"no menu services", [] {}, {true, true, false, false, false, false, false, false}},
        {"no menu services, saving and loading on",
         [&] { flag("SaveEnable", 1); flag("LoadEnable", 1); },
         {true, true, false, false, false, false, false, false}},
        {"menus, saving and loading off", withMenus, {true, true, false, true, false, false, false, false}},
        {"menus, saving and loading on",
         [&] { withMenus(); flag("SaveEnable", 1); flag("LoadEnable", 1); },
         {true, true, false, true, true, true, true, true}},
        {"no quick save yet",
         [&] {
             withMenus();
             flag("SaveEnable", 1);
             flag("LoadEnable", 1);
             ShellServices().menus.quick_save_exists = [] { return false; };
         },
         {true, true, false, true, true, true, true, false}},
        {"a top-level menu is open",
         [&] { withMenus(); ShellServices().menus.top_level_menu_count = [] { return 1; }; },
         {false, false, false, false, false, false, false, false}},
        {"input disabled", [] { SceneState.input_disabled = true; }, {false, false, false, false, false, false, false, false}},
        {"input disabled in skip mode",
         [] { SceneState.input_disabled = true; SceneState.skip_mode = true; },
         {true, false, false, false, false, false, false, false}},
        {"skip disabled", [] { SceneState.skip_disabled = true; }, {false, true, false, false, false, false, false, false}},
        {"a backlog", [] { AddBacklogEntry(GetSceneTextState(), u"line", nullptr, nullptr, nullptr); }, {true, true, true, false, false, false, false, false}},
        {"a backlog, log disabled",
         [&] { AddBacklogEntry(GetSceneTextState(), u"line", nullptr, nullptr, nullptr); flag("DisableLog", 1); },
         {true, true, false, false, false, false, false, false}},
        {"backlog open",
         [] { AddBacklogEntry(GetSceneTextState(), u"line", nullptr, nullptr, nullptr); GetSceneTextState().backlog_showing = true; },
         {false, false, true, false, false, false, false, false}},
        {"a frame menu unfinished",
         [] { ShellServices().menus.all_legacy_menus_finished = [] { return false; }; },
         {false, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the services the last case installed. The copy dates from before SetUp set the
        // sound recorder, so the recorder has to be installed again after it.
        ShellServices() = savedServices_;
        ShellServices().devices.play_sound_once = [this](const char* name) { sounds_.push_back(name); };
        SceneState.input_disabled = SceneState.skip_disabled = SceneState.skip_mode = false;
        for (const char* name : {"SaveEnable", "LoadEnable", "DisableLog"})
            flag(name, 0);
        ResetSceneTextState(GetSceneTextState());
        GetSceneTextState().backlog_showing = false;
        // Comes after the resets, which would otherwise wipe out what the case prepares.
        c.prepare();
        for (int i = 0; i < kMessageButtonCount; ++i)
            EXPECT_EQ(IsMessageButtonUsable(i), c.usable[static_cast<std::size_t>(i)]) << kButtonNames[i];
        // The looks change with this call and not when a flag changes. Afterwards a button must
        // show DISABLE exactly when it is not usable, so the rule and the picture are checked
        // against the same table.
        UpdateMessageButtonsEnabled();
        for (int i = 0; i < kMessageButtonCount; ++i)
            EXPECT_EQ(Look(i).find("DISABLE") != std::string::npos, !c.usable[static_cast<std::size_t>(i)])
                << Look(i);
    }
}

// A button runs only when the left button goes down and comes up over the same button.
TEST_F(MessageFrameTest, PressAndReleaseOverTheSameButtonRuns)
{
    WriteFrameSprite();
    StartPage();
    // The steps of a case are consecutive frames, and a press or a release is the difference in
    // `held` between two of them.
    struct Step {
        int over;  // button index, or -1: off the bar
        bool held;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool skipOn;
        bool autoOn;
    };
    // The last three cases each break one part of the rule: the release is off the bar, the
    // release is over another button, or the press began elsewhere. Neither mode may change in
    // them.
    const std::vector<Case> cases = {
        {"click on SKIP", {{0, true}, {0, false}}, true, false},
        {"click on AUTO", {{1, true}, {1, true}, {1, false}}, false, true},
        {"press on SKIP, release off the bar", {{0, true}, {-1, true}, {-1, false}}, false, false},
        {"press on SKIP, release on AUTO", {{0, true}, {1, true}, {1, false}}, false, false},
        {"press off the bar, release on SKIP", {{-1, true}, {0, true}, {0, false}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneState.skip_mode = SceneState.auto_mode = false;
        for (const Step& step : c.steps) {
            // (100, 100) lies far above and to the left of the bar, which begins at (700, 660).
            PointAt(step.over >= 0 ? ButtonCentre(step.over) : POINT{100, 100});
            left_ = step.held;
            // Usability is settled before the input is handled, so that the press meets the
            // buttons as they stand in this frame.
            UpdateMessageButtonsEnabled();
            bool consumed = false;
            bool click = true;
            input_.prev_mouse = input_.mouse;
            input_.mouse.buttons[0] = left_ ? 0x80 : 0;
            POINT p{};
            rothmel::win::GetCursorPos(p);
            UpdateMessageButtonsInput(p, 1.0 / 60, consumed, click);
            // State 2 is expected while the pointer is on the button that was pressed. After
            // sliding from SKIP to AUTO, `pressed` is still 0 and `over` is 1, so such a step is
            // left out.
            if (step.held && step.over >= 0 && GetMessageButtonBar().pressed == step.over) {
                EXPECT_EQ(GetMessageButtonBar().states[static_cast<std::size_t>(step.over)], 2);
            }
        }
        EXPECT_EQ(SceneState.skip_mode, c.skipOn);
        EXPECT_EQ(SceneState.auto_mode, c.autoOn);
        EXPECT_EQ(GetMessageButtonBar().pressed, kNoButton);
        // Both mouse states end with the button up, so the first press of the next case is a new
        // one.
        left_ = false;
        input_.prev_mouse = input_.mouse;
        input_.mouse.buttons[0] = 0;
    }
}

// The mouse over the bar, frame by frame: the buttons' states, the cursor state (2 pointing on a
// button or while one is held, 1 once released off it), whether the input is consumed and
// whether the left click may still count on the page.
TEST_F(MessageFrameTest, MouseSequencesSetButtonAndCursorStates)
{
    WriteFrameSprite();
    StartPage();
    constexpr int kOff = -1;
    // A row holds the input of one frame followed by everything the bar must show after it.
    // States: 0 at rest, 1 under the pointer, 2 pressed, 3 AUTO while its mode is on.
    struct Step {
        int over;  // button under the pointer, or kOff
        bool held;
        std::int32_t skip, autoState, menu;  // states of SKIP, AUTO and MENU after the frame
        std::int32_t cursor;
        bool consumed;
        bool click;
        int pressed;
    };
    struct Case {
        const char* name;
        std::int32_t cursorBefore;
        std::vector<Step> steps;
        bool autoOn;
        std::vector<std::string> sounds;
    };
    // A press takes the click away from the page in the frame it happens; a release that ends over
    // a button is consumed instead. Each button the pointer enters sounds "se004", so sliding from
    // SKIP to AUTO gives two of them and runs neither. A disabled MENU keeps state 0, so the
    // states alone do not tell disabled from resting.
    const std::vector<Case> cases = {
        {"hover SKIP", 1, {{kButtonSkip, false, 1, 0, 0, 2, false, true, kNoButton}}, false, {"se004"}},
        {"click AUTO", 1,
         {{kButtonAuto, true, 0, 2, 0, 2, false, false, kButtonAuto},
          {kButtonAuto, true, 0, 2, 0, 2, false, true, kButtonAuto},
          {kButtonAuto, false, 0, 3, 0, 1, true, true, kNoButton}},
         true, {"se004", "se001"}},
        {"press SKIP, slide off, release", 1,
         {{kButtonSkip, true, 2, 0, 0, 2, false, false, kButtonSkip},
          {kOff, true, 0, 0, 0, 1, true, true, kButtonSkip},
          {kOff, false, 0, 0, 0, 1, false, true, kNoButton}},
         false, {"se004"}},
        {"press SKIP, release on AUTO", 1,
         {{kButtonSkip, true, 2, 0, 0, 2, false, false, kButtonSkip},
          {kButtonAuto, true, 2, 1, 0, 2, false, true, kButtonSkip},
          {kButtonAuto, false, 0, 1, 0, 1, true, true, kNoButton}},
         false, {"se004", "se004"}},
        {"no cursor shown: the bar ignores the pointer", 0,
         {{kButtonSkip, true, 0, 0, 0, 0, false, true, kNoButton}, {kButtonSkip, false, 0, 0, 0, 0, false, true, kNoButton}},
         false, {}},
        {"press on a disabled MENU refuses", 1,
         {{kButtonMenu, true, 0, 0, 0, 1, true, true, kNoButton}, {kButtonMenu, false, 0, 0, 0, 1, false, true, kNoButton}},
         false, {"se003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneState.skip_mode = SceneState.auto_mode = false;
        PointAt(POINT{100, 100});
        // A frame off the bar with the button up ends the hover and the press of the last case, so
        // that the first step enters its button afresh.
        MouseFrame(false);
        // Set after the settling frame, because the bar's input can change the cursor mode itself.
        SetCursorMode(c.cursorBefore);
        // Cleared last, so that sounds from settling are not counted in the case.
        sounds_.clear();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            PointAt(step.over == kOff ? POINT{100, 100} : ButtonCentre(step.over));
            UpdateMessageButtonsEnabled();
            MouseFrame(step.held);
            const auto& states = GetMessageButtonBar().states;
            EXPECT_EQ(states[kButtonSkip], step.skip);
            EXPECT_EQ(states[kButtonAuto], step.autoState);
            EXPECT_EQ(states[kButtonMenu], step.menu);
            EXPECT_EQ(requestedCursorMode, step.cursor);
            EXPECT_EQ(consumed_, step.consumed);
            EXPECT_EQ(click_, step.click);
            EXPECT_EQ(GetMessageButtonBar().pressed, step.pressed);
        }
        EXPECT_EQ(SceneState.auto_mode, c.autoOn);
        EXPECT_FALSE(SceneState.skip_mode);
        // Compared as a whole list, so an extra sound or a wrong order fails as well as a missing
        // one.
        EXPECT_EQ(sounds_, c.sounds);
    }
}

// A click on a button runs the button and leaves the page waiting; a click off the bar ends it.
TEST_F(MessageFrameTest, AClickOnTheBarDoesNotTurnThePage)
{
    WriteFrameSprite();
    StartPage();
    ASSERT_TRUE(IsPageShown());
    int menus = 0;
    // Without this service MENU would be disabled, and a press on it would be refused.
    ShellServices().menus.can_open_system_menu = [] { return true; };
    // Counts the calls and returns true, since the counter is above zero after the increment.
    ShellServices().menus.open_system_menu = [&menus] { return ++menus > 0; };
    PointAt(ButtonCentre(kButtonMenu));
    // A frame with the button up comes first, so that the next one sees a new press on MENU.
    Frame();
    left_ = true;
    Frame();
    EXPECT_TRUE(SceneState.click_wait) << "the press on MENU is the button's";
    left_ = false;
    Frame();
    // The menu opens on the release, and once; the press alone has only been kept from the page.
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(SceneState.click_wait);
    PointAt(POINT{100, 100});
    Frame();
    left_ = true;
    Frame();
    // Off the bar the press itself ends the wait, with no release needed.
    EXPECT_FALSE(SceneState.click_wait);
}

// The mouse moving over the scene shows the cursor, and with it the bar answers the pointer.
TEST_F(MessageFrameTest, MovingTheMouseLetsTheBarHover)
{
    WriteFrameSprite();
    StartPage();
    // In mode 0 the bar ignores the pointer, so SKIP stays at rest although the pointer is on it.
    SetCursorMode(0);
    PointAt(ButtonCentre(kButtonSkip));
    Frame();
    EXPECT_EQ(GetMessageButtonBar().states[kButtonSkip], 0);
    const POINT at = ButtonCentre(kButtonSkip);
    // WM_MOUSEMOVE carries x in the low 16 bits and y in the next 16; for SKIP's centre that is
    // (676 << 16) | 724.
    ProcessList().back()->OnMessage(nullptr, WM_MOUSEMOVE, 0, static_cast<LPARAM>((at.y << 16) | at.x));
    // The message itself shows the cursor, before any frame runs. The hover and the pointing
    // cursor follow in the next frame.
    EXPECT_EQ(requestedCursorMode, 1);
    Frame();
    EXPECT_EQ(GetMessageButtonBar().states[kButtonSkip], 1);
    EXPECT_EQ(requestedCursorMode, 2);
}

TEST_F(MessageFrameTest, HoverSoundsStayQuietForLatchedButtons)
{
    WriteFrameSprite();
    StartPage();
    struct Case {
        const char* name;
        bool skipping;
        bool autoMode;
        int button;
        int hoverSounds;
    };
    // Skipping silences SKIP and AUTO alike, while auto mode silences AUTO and leaves SKIP its
    // sound.
    const std::vector<Case> cases = {
        {"normal play, SKIP", false, false, 0, 1},
        {"skipping, SKIP", true, false, 0, 0},
        {"skipping, AUTO", true, false, 1, 0},
        {"auto mode, AUTO", false, true, 1, 0},
        {"auto mode, SKIP", false, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneState.skipping = c.skipping;
        SceneState.auto_mode = c.autoMode;
        UpdateMessageButtonsEnabled();
        // A hover sounds when the pointer enters a button, so the pointer is first taken off the
        // bar and the sounds of that are dropped.
        UpdateMessageButtonHover(POINT{100, 100}, true, false);
        sounds_.clear();
        UpdateMessageButtonHover(ButtonCentre(c.button), true, false);
        EXPECT_EQ(Count("se004"), c.hoverSounds);
        // Cleared before the pointer leaves, so that the next case starts from normal play.
        SceneState.skipping = SceneState.auto_mode = false;
        UpdateMessageButtonHover(POINT{100, 100}, true, false);
    }
}

TEST_F(MessageFrameTest, LatchedButtonsShowDownAndDisabledOnesDisable)
{
    WriteFrameSprite();
    StartPage();
    SceneState.auto_mode = true;
    UpdateMessageButtonsEnabled();
    // Keeps the pointer off the bar, so that no hover look covers the latched one.
    UpdateMessageButtonHover(POINT{100, 100}, true, false);
    EXPECT_EQ(Look(kButtonAuto), "AUTO_DOWN");
    EXPECT_EQ(Look(kButtonSkip), "SKIP_ENABLE");
    // No system menu service is set in this test, which leaves MENU disabled.
    EXPECT_EQ(Look(kButtonMenu), "MENU_DISABLE");
}

// Refusals play "se003" and change nothing: LOG while the backlog screen cannot open, LOG
// pressed with the backlog open, and buttons whose menus the shell does not offer.
TEST_F(MessageFrameTest, RefusedActionsPlaySe003)
{
    WriteFrameSprite();
    StartPage();
    struct Case {
        const char* name;
        int button;
        bool on;
        std::function<void()> prepare;
    };
    // The last case uses 8, one past the last button number of 7. Opening LOG while it is open is
    // refused here, whereas passing false for `on` closes it, as the next test shows.
    const std::vector<Case> cases = {
        {"LOG with an empty backlog", kButtonLog, true, [] {}},
        {"LOG with the backlog open", kButtonLog, true,
         [] { AddBacklogEntry(GetSceneTextState(), u"line", nullptr, nullptr, nullptr); GetSceneTextState().backlog_showing = true; }},
        {"MENU without a system menu", kButtonMenu, true, [] {}},
        {"SAVE without a save menu", kButtonSave, true, [] {}},
        {"QLOAD without saving", kButtonQuickLoad, true, [] {}},
        {"no such button", 8, true, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSceneTextState(GetSceneTextState());
        c.prepare();
        sounds_.clear();
        // Runs the button directly, without the pointer or the disabled look in between, so the
        // refusal is the action's own.
        EXPECT_FALSE(RunMessageButton(c.button, c.on));
        // Exactly one sound: a second refusal, or an extra accepting sound, would fail here.
        EXPECT_EQ(sounds_, std::vector<std::string>{"se003"});
    }
}

TEST_F(MessageFrameTest, LogOpensAndClosesTheBacklogScreen)
{
    WriteFrameSprite();
    StartPage();
    // One entry is needed, since an empty backlog makes LOG refuse.
    AddBacklogEntry(GetSceneTextState(), u"line", nullptr, nullptr, nullptr);
    sounds_.clear();
    EXPECT_TRUE(RunMessageButton(kButtonLog, true));
    EXPECT_TRUE(IsBacklogOpen());
    EXPECT_TRUE(RunMessageButton(kButtonLog, false));
    EXPECT_FALSE(IsBacklogOpen());
    // Opening sounds "se001" and closing "se002", in that order.
    EXPECT_EQ(sounds_, (std::vector<std::string>{"se001", "se002"}));
    ResetBacklog();
}

TEST_F(MessageFrameTest, ButtonsReachTheShellsMenus)
{
    WriteFrameSprite();
    StartPage();
    std::vector<std::string> calls;
    auto& menus = ShellServices().menus;
    menus.open_system_menu = [&] { calls.push_back("system"); return true; };
    menus.open_save_menu = [&] { calls.push_back("save"); };
    menus.open_load_menu = [&] { calls.push_back("load"); };
    // The three arguments are written into one string, so a wrong value in any of them shows up in
    // the comparison.
    menus.save_load_command = [&](int command, int mode, int slot) {
        calls.push_back(std::to_string(command) + "," + std::to_string(mode) + "," + std::to_string(slot));
    };
    for (int button : {kButtonMenu, kButtonSave, kButtonQuickSave, kButtonLoad, kButtonQuickLoad})
        EXPECT_TRUE(RunMessageButton(button, true));
    // MENU, SAVE and LOAD open a menu of their own, while the two quick buttons go through the
    // shared command with different arguments.
    EXPECT_EQ(calls, (std::vector<std::string>{"system", "save", "40400,-1,-1", "load", "40200,1,-1"}));
}

TEST_F(MessageFrameTest, AutoHideSlidesTheBarOutAndBackIn)
{
    WriteFrameSprite();
    StartPage();
    mainSettings.MsgBtnAutoHide = 1;
    // The rectangle and the resting height are read while the bar is fully shown, since sliding
    // moves the sprites.
    const RECT bar = GetButtonBarRect();
    const float restingY = GetMessageButtonBar().sprites[0]->y;
    // Twelve frames of 1/60 make 0.2 seconds, the time of a full slide. The pointer at y 100 is
    // far above the bar all the while.
    for (int i = 0; i < 12; ++i)
        UpdateButtonBarAutoHide(POINT{640, 100}, 1.0 / 60);
    EXPECT_DOUBLE_EQ(GetMessageButtonBar().shown, 0.0);
    // A hidden bar has moved down by its own height, which is 32 pixels for these cells.
    EXPECT_FLOAT_EQ(GetMessageButtonBar().sprites[0]->y, restingY + static_cast<float>(bar.bottom - bar.top));
    // The bar's top row already counts as being on it. 0.1 seconds is half of the slide, hence
    // 0.5, and the second call completes it.
    UpdateButtonBarAutoHide(POINT{640, bar.top}, 0.1);
    EXPECT_NEAR(GetMessageButtonBar().shown, 0.5, 1e-9);
    UpdateButtonBarAutoHide(POINT{640, bar.top}, 0.1);
    EXPECT_DOUBLE_EQ(GetMessageButtonBar().shown, 1.0);
    EXPECT_FLOAT_EQ(GetMessageButtonBar().sprites[0]->y, restingY);
    // A bar near the screen's bottom edge keeps the bar shown down to that edge.
    UpdateButtonBarAutoHide(POINT{640, 719}, 0.1);
    EXPECT_DOUBLE_EQ(GetMessageButtonBar().shown, 1.0);
}

TEST_F(MessageFrameTest, RightClickHidesTheWindowAndASecondShowsIt)
{
    WriteFrameSprite();
    StartPage();
    // State 2 is the window shown and 0 is the window hidden.
    ASSERT_EQ(GetMessageWindows().records[0].state, 2);
    right_ = true;
    Frame();
    EXPECT_EQ(GetMessageWindows().records[0].state, 0);
    // Hiding keeps the lines of the page and its wait, so the same page is there when the window
    // returns.
    EXPECT_GT(GetMessageWindows().records[0].page_lines, 0);
    EXPECT_TRUE(SceneState.click_wait);
    // A frame with the right button up has to lie between the two clicks, or the second would be a
    // held button and not a new press.
    Frame();
    right_ = true;
    Frame();
    EXPECT_EQ(GetMessageWindows().records[0].state, 2);
    EXPECT_TRUE(SceneState.click_wait);
    Frame();
    // In auto mode the right-click only ends auto mode.
    SceneState.auto_mode = true;
    // The window is shown at this point, so a state that stays 2 proves the click was used up by
    // ending auto mode.
    right_ = true;
    Frame();
    EXPECT_FALSE(SceneState.auto_mode);
    EXPECT_EQ(GetMessageWindows().records[0].state, 2);
}

TEST_F(MessageFrameTest, CursorEscapesAboveABottomBar)
{
    WriteFrameSprite();
    StartPage();
    // Button 3 is MENU, from x 880 to 928, so its centre is at x 904.
    const POINT centre = ButtonCentre(3);
    POINT escape{};
    ASSERT_TRUE(FindCursorEscapePoint(centre, escape));
    RECT r{};
    GetMessageButtonRect(3, r, true);
    EXPECT_EQ(escape.x, centre.x);
    // The way out is straight up, 24 pixels above the button's top: 660 - 24 = 636.
    EXPECT_EQ(escape.y, r.top - 24);
    // A pointer that is not on the bar has nothing to escape from, so the answer is false.
    EXPECT_FALSE(FindCursorEscapePoint(POINT{10, 10}, escape));
}

}  // namespace

namespace {

TEST(MessageBarKeysTest, EachInputGivesItsCommand)
{
    struct Case {
        const char* name;
        MessageBarKeys keys;
        double shown;
        std::uint32_t command;
    };
    // Builds a set of keys from the defaults with one change, so each row names just the input it
    // is about.
    const auto keys = [](auto set) {
        MessageBarKeys k;
        set(k);
        return k;
    };
    // The rows fix the order in which inputs win: pad cancel, pad decide, stick, decide key,
    // arrow. The default range is 1000, so 900 counts and 899 does not; a range of 0 puts the
    // limit at 0, and a stickX of 1 passes. A bar shown at 0.89 or less drops decide and cancel,
    // but an arrow works even at 0.
    const std::vector<Case> cases = {
        {"nothing", {}, 1.0, 0},
        {"left arrow", keys([](MessageBarKeys& k) { k.left = true; }), 1.0, kBarLeft},
        {"right arrow", keys([](MessageBarKeys& k) { k.right = true; }), 1.0, kBarRight},
        {"decide key", keys([](MessageBarKeys& k) { k.decide = true; }), 1.0, kBarDecide},
        {"cancel key", keys([](MessageBarKeys& k) { k.cancel = true; }), 1.0, kBarCancel},
        {"decide beats an arrow", keys([](MessageBarKeys& k) { k.right = k.decide = true; }), 1.0, kBarDecide},
        {"stick nine tenths left", keys([](MessageBarKeys& k) { k.stickX = -900; }), 1.0, kBarLeft},
        {"stick short of nine tenths", keys([](MessageBarKeys& k) { k.stickX = 899; }), 1.0, 0},
        {"stick right beats a decide key", keys([](MessageBarKeys& k) { k.decide = true; k.stickX = 1000; }), 1.0, kBarRight},
        {"stick of no range still counts", keys([](MessageBarKeys& k) { k.stickRange = 0; k.stickX = 1; }), 1.0, kBarRight},
        {"pad decide", keys([](MessageBarKeys& k) { k.padDecide = true; k.stickX = -1000; }), 1.0, kBarDecide},
        {"pad cancel beats pad decide", keys([](MessageBarKeys& k) { k.padDecide = k.padCancel = true; }), 1.0, kBarCancel},
        {"decide on a hidden bar", keys([](MessageBarKeys& k) { k.decide = true; }), 0.89, 0},
        {"cancel on a hidden bar", keys([](MessageBarKeys& k) { k.padCancel = true; }), 0.5, 0},
        {"arrows on a hidden bar", keys([](MessageBarKeys& k) { k.left = true; }), 0.0, kBarLeft},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBarCommand(c.keys, c.shown), c.command) << c.name;
}

// A held key fires at once, after the first delay and then every interval; another key or a
// release starts afresh.
TEST(MessageBarKeysTest, HeldKeysRepeatAfterTheFirstDelay)
{
    struct Step {
        std::uint32_t key;
        double delta;
        std::uint32_t fired;
    };
    // With a first delay of 0.5 and an interval of 0.25, the right key fires at once, is silent at
    // 0.25, fires at 0.5 and again at 0.75. The left key then fires at once, and after a release
    // it does so again. The times that reach a limit are binary fractions, so their sums are
    // exact.
    const std::vector<Step> steps = {
        {kBarRight, 0.125, kBarRight}, {kBarRight, 0.25, 0},         {kBarRight, 0.25, kBarRight},
        {kBarRight, 0.125, 0},         {kBarRight, 0.125, kBarRight}, {kBarLeft, 0.01, kBarLeft},
        {kBarLeft, 0.25, 0},           {0, 0.01, 0},                  {kBarLeft, 0.01, kBarLeft},
    };
    // One state is carried through all the steps, so each result depends on the ones before it.
    KeyRepeatState state;
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(KeyRepeat(state, steps[i].delta, steps[i].key, 0.5, 0.25), steps[i].fired) << "step " << i;
}

}  // namespace

namespace {

// The keys and the pad move the pointer between the buttons, run them, and take the pointer off.
// Without a cursor in use the pointer hovers nothing until a key does, so the button under it
// sounds when the key hovers it.
TEST_F(MessageFrameTest, KeysAndPadSteerTheButtonBar)
{
    WriteFrameSprite();
    StartPage();
    ASSERT_TRUE(SceneState.click_wait);
    RECT skip{}, autoRect{};
    ASSERT_TRUE(GetMessageButtonRect(kButtonSkip, skip, true));
    ASSERT_TRUE(GetMessageButtonRect(kButtonAuto, autoRect, true));
    const POINT offBar{100, 100};
    struct Case {
        const char* name;
        int from;  // the button under the pointer, or -1
        std::vector<std::uint32_t> keys;
        std::int32_t stickX;
        std::int32_t cursorState;
        bool autoMove;
        POINT pointer;  // where the system cursor ends
        bool glide;
        bool skipOn, autoOn;
        std::vector<std::string> sounds;
    };
    // Positions are worked out once, before any case moves the pointer. The escape points lie 24
    // pixels above the button's top, at y 636.
    const POINT skipC = ButtonCentre(kButtonSkip), autoC = ButtonCentre(kButtonAuto), qloadC = ButtonCentre(kButtonQuickLoad);
    const POINT autoEscape{autoC.x, autoRect.top - 24}, skipEscape{skipC.x, skip.top - 24};
    // With cursor mode 0 a key first hovers the button already under the pointer, so a move from
    // SKIP to AUTO sounds twice. QLOAD is disabled here and stays silent, which leaves one sound
    // when the move wraps. Wrapping jumps even with the glide turned on; the move to a neighbour
    // then only aims, and the pointer has not moved yet.
    const std::vector<Case> cases = {
        {"right off the bar: the nearest button", -1, {0x27}, 0, 0, false, skipC, false, false, false, {"se004"}},
        {"right on SKIP: AUTO", kButtonSkip, {0x27}, 0, 0, false, autoC, false, false, false, {"se004", "se004"}},
        {"numeric pad 4 on AUTO: SKIP", kButtonAuto, {0x64}, 0, 0, false, skipC, false, false, false, {"se004", "se004"}},
        {"right on QLOAD wraps to SKIP", kButtonQuickLoad, {0x27}, 0, 0, false, skipC, false, false, false, {"se004"}},
        {"left on SKIP wraps to QLOAD", kButtonSkip, {0x25}, 0, 0, true, qloadC, false, false, false, {"se004"}},
        {"stick left on AUTO: SKIP", kButtonAuto, {}, -1000, 0, false, skipC, false, false, false, {"se004", "se004"}},
        {"right with the glide: aims only", kButtonSkip, {0x27}, 0, 0, true, skipC, true, false, false, {"se004", "se004"}},
        {"enter on AUTO runs it and leaves the bar", kButtonAuto, {0x0D}, 0, 1, false, autoEscape, false, false, true, {"se001"}},
        {"space on SKIP runs it", kButtonSkip, {0x20}, 0, 1, false, skipEscape, false, true, false, {"se001"}},
        {"enter without a cursor in use", kButtonSkip, {0x0D}, 0, 0, false, skipC, false, false, false, {"se004"}},
        {"enter on a disabled MENU refuses", kButtonMenu, {0x0D}, 0, 1, false, ButtonCentre(kButtonMenu), false, false, false, {"se003"}},
        {"escape on SKIP leaves the bar", kButtonSkip, {0x1B}, 0, 0, false, skipEscape, false, false, false, {"se004", "se002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case may have turned one of these modes on, and the keys leave the bar alone while
        // auto mode runs.
        SceneState.skip_mode = SceneState.auto_mode = SceneState.skipping = false;
        mainSettings.CursorAutoMove = c.autoMove ? 1 : 0;
        SetCursorMode(c.cursorState);
        // Stops a glide that the last case began, so that it neither moves the pointer nor counts
        // as active here.
        RestartCursorGlide(-1, -1);
        PointAt(c.from >= 0 ? ButtonCentre(c.from) : offBar);
        UpdateMessageButtonsEnabled();
        BarFrame({});  // a frame without keys: the hover settles and the repeat gate forgets
        sounds_.clear();
        BarFrame(c.keys, c.stickX);
        EXPECT_EQ(Pointer().x, c.pointer.x);
        EXPECT_EQ(Pointer().y, c.pointer.y);
        EXPECT_EQ(CursorGlideActive(), c.glide);
        EXPECT_EQ(SceneState.skip_mode, c.skipOn);
        EXPECT_EQ(SceneState.auto_mode, c.autoOn);
        EXPECT_EQ(sounds_, c.sounds);
        // A frame without keys releases the held key, so the next case does not begin inside a
        // repeat.
        BarFrame({});
    }
}

TEST_F(MessageFrameTest, KeysLeaveTheBarAloneWhileAutoModeRuns)
{
    WriteFrameSprite();
    StartPage();
    PointAt(ButtonCentre(kButtonSkip));
    SceneState.auto_mode = true;
    BarFrame({0x27});
    // The pointer still being on SKIP shows that the arrow did not move it, and the input is left
    // for others to use.
    EXPECT_EQ(Pointer().x, ButtonCentre(kButtonSkip).x);
    EXPECT_FALSE(consumed_);
}

// Asking for the next page with the pointer on a button takes the pointer off the bar.
TEST_F(MessageFrameTest, AdvancingMovesThePointerOffTheBar)
{
    WriteFrameSprite();
    StartPage();
    RECT menu{};
    ASSERT_TRUE(GetMessageButtonRect(kButtonMenu, menu, true));
    const POINT on = ButtonCentre(kButtonMenu);
    // Without the glide the pointer jumps, so its final place can be read after a single frame.
    mainSettings.CursorAutoMove = 0;
    SetCursorMode(0);  // a keyboard player: Enter turns the page rather than pressing the button
    PointAt(on);
    // The previous state of Enter is cleared, so the key counts as newly pressed in the frame
    // below.
    std::fill(std::begin(input_.prev_keys), std::end(input_.prev_keys), 0);
    input_.keys[0x0D] = 0x80;
    Frame();
    input_.keys[0x0D] = 0;
    EXPECT_EQ(Pointer().x, on.x);
    // The pointer leaves straight upwards: x stays at 904 and y becomes 660 - 24 = 636.
    EXPECT_EQ(Pointer().y, menu.top - 24);
}

TEST_F(MessageFrameTest, MoveCursorOffButtonsJumpsOrGlides)
{
    WriteFrameSprite();
    StartPage();
    RECT save{};
    ASSERT_TRUE(GetMessageButtonRect(kButtonSave, save, true));
    const POINT on = ButtonCentre(kButtonSave);
    struct Case {
        const char* name;
        POINT from;
        bool autoMove;
        bool moved;
        POINT pointer;
        bool glide;
        std::int32_t cursorState;
    };
    // A jump ends above the button with cursor mode 1. A glide has only started when the call
    // returns, so the pointer is still on the button and the mode is 2. Off the bar nothing
    // changes, and the mode stays 0.
    const std::vector<Case> cases = {
        {"on a button, no glide", on, false, true, POINT{on.x, save.top - 24}, false, 1},
        {"on a button, glide", on, true, true, on, true, 2},
        {"off the bar", POINT{100, 100}, false, false, POINT{100, 100}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainSettings.CursorAutoMove = c.autoMove ? 1 : 0;
        SetCursorMode(0);
        // Ends the glide of an earlier case, which would otherwise still read as active.
        RestartCursorGlide(-1, -1);
        PointAt(c.from);
        EXPECT_EQ(MoveCursorOffButtons(), c.moved);
        EXPECT_EQ(Pointer().x, c.pointer.x);
        EXPECT_EQ(Pointer().y, c.pointer.y);
        EXPECT_EQ(CursorGlideActive(), c.glide);
        EXPECT_EQ(requestedCursorMode, c.cursorState);
    }
    // A hidden window keeps the pointer where it is.
    PointAt(on);
    // State 0 hides the window; its buttons no longer hold the pointer even though it lies where
    // SAVE would be.
    GetMessageWindows().records[0].state = 0;
    EXPECT_FALSE(MoveCursorOffButtons());
}

}  // namespace

namespace {

// After a typed line the indicator stands after its last character: (7 / 2 + 0.75) cells of 26
// at font 24, and with a position set by the script the tuned offsets (2, 13) apply.
TEST_F(MessageFrameTest, IndicatorFollowsATypedLine)
{
    messageFontHeight = 24;
    mainSettings.TextSpeed = 6;
    WriteFrameSprite();
    StartPage();
    const auto& characters = GetPagePacing().characters;
    // front() and back() need at least one character, so the test stops here when the page has
    // none.
    ASSERT_FALSE(characters.empty());
    const PageCharacter& first = characters.front();
    const POINT cursor = GetIndicatorState().cursor;
    // "A page." has 7 characters and 7 / 2 is a whole-number division giving 3, so the distance is
    // 3.75 * 26 = 97.5, cut to 97.
    EXPECT_EQ(cursor.x, first.x + 97);
    EXPECT_EQ(cursor.y, characters.back().y);
    // (0, 0) counts as a position set by the script and adds nothing itself, so the difference
    // seen below is the offsets alone.
    GetIndicatorState().scriptPosition = POINT{0, 0};
    const POINT at = GetIndicatorPosition();
    // The unset mark in x turns the script's position off again. This is done before the checks,
    // so a failing one leaves nothing behind.
    GetIndicatorState().scriptPosition = POINT{kIndicatorPositionUnset, 0};
    EXPECT_EQ(at.x, cursor.x - 2);
    EXPECT_EQ(at.y, cursor.y - 13);
}

}  // namespace
