// The page cycle: a page holds the script until the player advances, skipping ends it at once,
// timed waits hold the script for their time.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "app/cursor.h"
#include "app/main_window.h"
#include "app/process.h"
#include "app/main_window.h"
#include "app/settings_values.h"
#include "base/registry_settings.h"
#include "framework/recording_device.h"
#include "graphics/text/text_services.h"
#include "input/input_devices.h"
#include "platform/win/window_system.h"
#include "script/scene/main_name.h"
#include "script/scene/message_frame.h"
#include "script/scene/message_record.h"
#include "script/scene/message_text_layers.h"
#include "script/scene/message_window.h"
#include "script/scene/scene_message_api.h"
#include "script/scene/scene_page.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_state.h"
#include "script/host/script_system.h"
#include "script/script_test_support.h"

namespace {

class ScenePageTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The glyph rasteriser runs before any page is drawn, as in the game: without it a page's
        // characters have no picture.
        ASSERT_TRUE(StartGdiPlus());
        diApplication = &input_;
        savedSettings_ = mainSettings;
        mainSettings.AdvEffectEnable = 1;
        mainSettings.TextSpeed = 0;
        WriteScript("story",
                    "step = 0\n"
                    "function _story_jump_(label) end\n"
                    "function _story_exist_(label) return label == 'top' end\n"
                    "function _story_loop_(label)\n"
                    "  step = step + 1\n"
                    "  if step == 1 then _name('Rb') _text('First page.') _page(1, 0) return nil end\n"
                    "  if step == 2 then _text('Second page.') _page(2, 0) return nil end\n"
                    "  if step == 3 then _wait(nil, 0.5) return nil end\n"
                    "  return nil\n"
                    "end\n");
        Start();
        ResetScenePage();
        ResetSceneTextState(GetSceneTextState());
        ResetSceneState();
        ASSERT_TRUE(ExecScript(ScriptPath("story").c_str(), "top"));
    }
    void TearDown() override
    {
        ResetSceneLayer();
        diApplication = nullptr;
        mainSettings = savedSettings_;
        StopGdiPlus();
        ScriptTest::TearDown();
    }

    void Frame(double delta = 1.0 / 60)
    {
        std::copy(std::begin(input_.keys), std::end(input_.keys), std::begin(input_.prev_keys));
        input_.prev_mouse = input_.mouse;
        input_.keys[kEnter] = pressEnter_ ? 0x80 : 0;
        input_.keys[kControl] = holdControl_ ? 0x80 : 0;
        input_.mouse.buttons[0] = click_ ? 0x80 : 0;
        input_.mouse.buttons[1] = rightClick_ ? 0x80 : 0;
        input_.mouse.wheel = wheel_;
        pressEnter_ = click_ = rightClick_ = false;
        wheel_ = 0;
        ProcessList().back()->Update(delta);
    }
    int Step() { return Eval("return step") == "" ? 0 : std::stoi(Eval("return step")); }

    HeadlessMainWindow window_;
    rothmel::test::recording_device_t device_;
    MainSettings savedSettings_;
    DIApplication input_;
    bool pressEnter_ = false;
    bool click_ = false;
    bool rightClick_ = false;
    bool holdControl_ = false;
    std::int32_t wheel_ = 0;
};

TEST_F(ScenePageTest, PageWaitsForEnterOrClick)
{
    Frame();
    EXPECT_EQ(Step(), 1);
    EXPECT_TRUE(SceneState.click_wait);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(Step(), 1);
    EXPECT_FALSE(IsPageShown());
    pressEnter_ = true;
    Frame();  // the first press shows the rest of the page at once
    EXPECT_TRUE(IsPageShown());
    EXPECT_EQ(Step(), 1);
    Frame();
    pressEnter_ = true;
    Frame();
    EXPECT_EQ(Step(), 2);
    ASSERT_EQ(GetSceneTextState().backlog.size(), 1u);
    EXPECT_EQ(GetSceneTextState().backlog.back()->name, u"Rb");
    EXPECT_EQ(GetSceneTextState().backlog.back()->lines, std::vector<std::u16string>{u"First page."});
    click_ = true;
    Frame();
    Frame();
    click_ = true;
    Frame();
    EXPECT_EQ(Step(), 3);
}

// The wheel turned towards the player turns the page as a click does, a notch at a time: less
// than half a notch asks nothing, and while the backlog's repeat timer runs the wheel waits.
TEST_F(ScenePageTest, TheWheelTurnedTowardsThePlayerTurnsThePage)
{
    input_.wheel_step = 120;
    input_.wheel_half = 60;
    input_.wheel_restart = 59;
    SceneState.wheel_position = 59;
    Frame();
    ASSERT_EQ(Step(), 1);
    wheel_ = -30;
    Frame();
    EXPECT_FALSE(IsPageShown()) << "a third of a notch asks nothing";
    wheel_ = -120;
    Frame();
    EXPECT_TRUE(IsPageShown()) << "the first notch shows the rest of the page";
    EXPECT_EQ(SceneState.wheel_position, 59) << "an advance starts the wheel afresh";
    SceneState.wheel_repeat_timer = 0.3;
    wheel_ = -120;
    Frame();
    EXPECT_EQ(Step(), 1) << "the repeat timer holds the wheel";
    SceneState.wheel_repeat_timer = 0;
    wheel_ = -120;
    Frame();
    EXPECT_EQ(Step(), 2);
}

// Clicks count only with the game's window in front and the cursor in its client area; a page
// the player ends hides the cursor unless the left button holds it, one that skipping ends
// hides it always.
TEST_F(ScenePageTest, ClicksCountInsideTheWindowAndEndingAPageHidesTheCursor)
{
    enum class Input { left, right, enter, skip };
    struct Case {
        const char* name;
        Input input;
        bool inFront;
        POINT cursor;
        bool pageEnds;
        bool windowShown;
        std::int32_t cursorMode;
    };
    const Case cases[] = {
        {"left click inside", Input::left, true, {640, 360}, true, false, 1},
        {"left click right of the window", Input::left, true, {1290, 360}, false, true, 1},
        {"left click above the window", Input::left, true, {640, -5}, false, true, 1},
        {"left click with another window in front", Input::left, false, {640, 360}, false, true, 1},
        {"right click inside", Input::right, true, {640, 360}, false, false, 1},
        {"right click outside", Input::right, true, {1290, 360}, false, true, 1},
        {"right click with another window in front", Input::right, false, {640, 360}, false, true, 1},
        {"Enter with the cursor outside", Input::enter, false, {1290, 360}, true, false, 0},
        {"skipping", Input::skip, true, {640, 360}, true, false, 0},
    };
    const std::int32_t savedMode = requestedCursorMode;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSceneLayer();
        ResetScenePage();
        ResetSceneTextState(GetSceneTextState());
        ResetSceneState();
        ASSERT_TRUE(ExecScript(ScriptPath("story").c_str(), "top"));
        Eval("step = 0");
        rothmel::win::SetHeadlessForeground(mainWindow);
        Frame();
        RevealAllPageCharacters();
        Frame();
        ASSERT_EQ(Step(), 1);
        ASSERT_TRUE(IsPageShown());
        ASSERT_EQ(GetMessageWindows().Current().state, 2);
        SetCursorMode(1);
        rothmel::win::SetHeadlessForeground(c.inFront ? mainWindow : nullptr);
        rothmel::win::SetHeadlessCursorPos(c.cursor.x, c.cursor.y);
        click_ = c.input == Input::left;
        rightClick_ = c.input == Input::right;
        pressEnter_ = c.input == Input::enter;
        holdControl_ = c.input == Input::skip;
        Frame();
        holdControl_ = false;
        EXPECT_EQ(Step() >= 2, c.pageEnds);
        if (!c.pageEnds) {
            EXPECT_EQ(GetMessageWindows().Current().state == 2, c.windowShown);
        }
        EXPECT_EQ(requestedCursorMode, c.cursorMode);
    }
    requestedCursorMode = savedMode;
}

// Where glyphs of one colour landed in the window texture since its last clear.
struct InkBox {
    int quads = 0;
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};

InkBox InkSinceLastClear(const rothmel::gfx::recording_log_t& log, D3DCOLOR colour)
{
    struct Vertex {
        float x, y, z, rhw;
        D3DCOLOR diffuse;
        float u, v;
    };
    constexpr std::uint32_t kGlyphFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    constexpr std::uint32_t kFillFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
    InkBox box;
    for (const auto& draw : log.draws) {
        if (draw.fvf == kFillFvf) {
            box = InkBox{};
            continue;
        }
        if (draw.fvf != kGlyphFvf)
            continue;
        const std::size_t count = draw.vertices.size() / sizeof(Vertex);
        for (std::size_t i = 0; i < count; ++i) {
            Vertex v;
            std::memcpy(&v, draw.vertices.data() + i * sizeof(Vertex), sizeof v);
            if (v.diffuse != colour)
                continue;
            box.quads += i % 4 == 0 ? 1 : 0;
            box.left = std::min(box.left, v.x);
            box.right = std::max(box.right, v.x);
            box.top = std::min(box.top, v.y);
            box.bottom = std::max(box.bottom, v.y);
        }
    }
    return box;
}

// The speaker's shown name is drawn in its colour, centred at the name point, on the name line
// (which may lie below the text's first line), and the page's clear does not wipe it.
TEST_F(ScenePageTest, TheSpeakersNameStaysOnThePage)
{
    constexpr D3DCOLOR kNameColour = 0xFFFF2000;
    SetMainNameTable({MainNameRecord{u"*", u"%s", 0, 0xFFFFFFFF}, MainNameRecord{u"Rb", u"Lady %s", 0, kNameColour}});
    mainSettings.TextSpeed = 12;
    const std::int32_t h = MessageLineHeight();
    struct Case {
        const char* name;
        POINT namePoint;
        POINT textPoint;
    };
    const Case cases[] = {
        {"name above the text", {300, 560}, {300, 600}},
        {"name left of the text", {200, 560}, {320, 600}},
        {"name below the text", {300, 640}, {300, 580}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetScenePage();
        MessageFrameLayout& layout = GetMessageFrameLayout(0);
        layout.name = c.namePoint;
        layout.text = c.textPoint;
        ScriptName(u"Rb");
        device_.log().Clear();
        ASSERT_TRUE(ShowPageText(u"First page."));
        const InkBox name = InkSinceLastClear(device_.log(), kNameColour);
        const InkBox text = InkSinceLastClear(device_.log(), 0xFFFFFFFF);
        ASSERT_GT(name.quads, 5) << "\"Lady Rb\" in the name colour";
        ASSERT_GT(text.quads, 5);
        const WindowTextLayers& layers = GetWindowTextLayers(0);
        const std::int32_t top = std::min(c.namePoint.y, c.textPoint.y);
        EXPECT_EQ(layers.top, top);
        // The name line's top lies at the name point, in the texture's lower (coloured) image. The
        // quads are the glyphs' cells, which reach a few pixels past their ink and advance.
        const float slack = static_cast<float>(h) / 4;
        const float nameTop = name.top - static_cast<float>(layers.imageHeight);
        EXPECT_GE(nameTop, static_cast<float>(c.namePoint.y - top) - slack);
        EXPECT_LT(nameTop, static_cast<float>(c.namePoint.y - top + h / 2));
        // Centred at the name point, one line right of where the text point starts the text.
        const float centre = (name.left + name.right) / 2;
        EXPECT_NEAR(centre - text.left, static_cast<float>(c.namePoint.x - c.textPoint.x + h), slack);
        EXPECT_EQ(GetMessageWindows().Current().speaker_name, u"*") << "drawn once a page";
    }
    SetMainNameTable({});
}

// A draw point the script set moves the page's text there, axis by axis.
TEST_F(ScenePageTest, TheDrawPointPlacesThePageText)
{
    mainSettings.TextSpeed = 12;
    const auto inkOf = [&](const std::string& setup) {
        ResetScenePage();
        ResetSceneState();
        Eval(setup);
        device_.log().Clear();
        EXPECT_TRUE(ShowPageText(u"One two three four five six seven."));
        RevealAllPageCharacters();
        StepPageCharacters(0);
        return InkSinceLastClear(device_.log(), 0xFFFFFFFF);
    };
    const InkBox plain = inkOf("");
    ASSERT_GT(plain.quads, 5);
    const InkBox left = inkOf("_SetTextDrawPoint(100, 40)");
    const InkBox right = inkOf("_SetTextDrawPoint(150, 40)");
    const InkBox lower = inkOf("_SetTextDrawPoint(100, 70)");
    ASSERT_GT(left.quads, 5);
    EXPECT_NEAR(right.left - left.left, 50.0f, 1.0f);
    EXPECT_EQ(right.top, left.top);
    EXPECT_NEAR(lower.top - left.top, 30.0f, 1.0f);
    EXPECT_EQ(lower.left, left.left);
    const InkBox unsetX = inkOf("_SetTextDrawPoint(-10001, 40)");
    EXPECT_EQ(unsetX.left, plain.left) << "x stays the window's";
    EXPECT_EQ(unsetX.top, left.top);
}

TEST_F(ScenePageTest, SkippingEndsPagesAndWaits)
{
    holdControl_ = true;
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_GE(Step(), 4);
    EXPECT_TRUE(SceneState.skipping);
    EXPECT_EQ(GetSceneTextState().backlog.size(), 2u);
}

// Who asks for skipping in a frame: the switch, Ctrl (unless flag 20 refuses it, flag 24's
// latch holds it or another window has the focus), the skip key of the player's assignment and
// pad button 2.
TEST_F(ScenePageTest, SkippingIsAskedByTheSwitchCtrlTheSkipKeyAndPadButton2)
{
    AssignCustomKeys();
    int otherWindow = 0;
    struct Case {
        const char* name;
        bool ctrl, skipKey, padButton2, skipMode, cancelLoadSkip, otherWindowActive, inputDisabled;
        bool skipping;
    };
    const Case cases[] = {
        {"nothing", false, false, false, false, false, false, false, false},
        {"Ctrl", true, false, false, false, false, false, false, true},
        {"Ctrl refused by CancelLoadSkip", true, false, false, false, true, false, false, false},
        {"Ctrl in another window", true, false, false, false, false, true, false, false},
        {"the skip key", false, true, false, false, false, false, false, true},
        {"the skip key under CancelLoadSkip", false, true, false, false, true, false, false, true},
        {"pad button 2", false, false, true, false, false, false, false, true},
        {"pad button 2 with input disabled", false, false, true, false, false, false, true, false},
        {"the switch in another window", false, false, false, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSceneState();
        SceneState.skip_mode = c.skipMode;
        SceneState.input_disabled = c.inputDisabled;
        StoreSystemFlag(20, c.cancelLoadSkip ? 1 : 0);
        rothmel::win::SetHeadlessForeground(c.otherWindowActive ? reinterpret_cast<HWND>(&otherWindow) : mainWindow);
        holdControl_ = c.ctrl;
        input_.keys[kCustomSkipKey] = c.skipKey ? 0x80 : 0;
        input_.pad.state.rgbButtons[2] = c.padButton2 ? 0x80 : 0;
        Frame();
        EXPECT_EQ(SceneState.skipping, c.skipping);
    }
    StoreSystemFlag(20, 0);
    rothmel::win::SetHeadlessForeground(mainWindow);
}

// While another window of the program has the focus, Enter and clicks wait for the main window.
TEST_F(ScenePageTest, AnotherWindowInFrontKeepsThePlayersInputFromThePage)
{
    int otherWindow = 0;
    Frame();
    ASSERT_EQ(Step(), 1);
    rothmel::win::SetHeadlessForeground(reinterpret_cast<HWND>(&otherWindow));
    pressEnter_ = true;
    Frame();
    click_ = true;
    Frame();
    EXPECT_FALSE(IsPageShown());
    rothmel::win::SetHeadlessForeground(mainWindow);
    pressEnter_ = true;
    Frame();
    EXPECT_TRUE(IsPageShown());
}

// The Ctrl latch keeps a held Ctrl from skipping until the player lets it go.
TEST_F(ScenePageTest, TheCtrlLatchHoldsUntilCtrlIsLetGo)
{
    StoreSystemFlag(24, 1);
    holdControl_ = true;
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_FALSE(SceneState.skipping);
    EXPECT_EQ(GetSystemFlag(24), 1) << "held all along";
    holdControl_ = false;
    Frame();
    EXPECT_EQ(GetSystemFlag(24), 0) << "let go";
    holdControl_ = true;
    Frame();
    EXPECT_TRUE(SceneState.skipping);
}

// A link's animation holds the script (the modal count) whether the player skips or advances.
TEST_F(ScenePageTest, TheModalCountHoldsTheScript)
{
    Frame();
    ASSERT_EQ(Step(), 1);
    SceneState.modal_count = 1;
    holdControl_ = true;
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(Step(), 1);
    SceneState.modal_count = 0;
    Frame();
    EXPECT_EQ(Step(), 2);
}

TEST_F(ScenePageTest, TimedWaitHoldsTheScript)
{
    holdControl_ = true;
    Frame();
    Frame();
    holdControl_ = false;
    Frame();
    ASSERT_EQ(Step(), 2);
    EXPECT_TRUE(IsPageShown());  // typed while skipping: shown at once
    pressEnter_ = true;
    Frame();
    ASSERT_EQ(Step(), 3);
    EXPECT_EQ(SceneState.auto_countdown, 500u);
    for (int i = 0; i < 4; ++i)
        Frame(0.1);
    EXPECT_EQ(Step(), 3);
    Frame(0.1);
    EXPECT_EQ(Step(), 4);
}

// The page keeps its fonts and text layers from page to page. When the device that made them
// goes and another takes its place, the next page is drawn on the new device, laid out with
// its reading text measured as on the first.
using ScenePageDeviceTest = ScriptTest;

TEST_F(ScenePageDeviceTest, APageAfterTheDeviceWasMadeAgainIsDrawnAsOnTheFirst)
{
    const MainSettings saved = mainSettings;
    mainSettings.MsgUseRuby = 1;
    mainSettings.TextSpeed = 5;
    ASSERT_TRUE(StartGdiPlus());
    ResetScenePage();
    std::vector<std::vector<PageCharacter>> typed;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        rothmel::test::recording_device_t device;
        ClearPageCharacters();
        GetMessageWindows().Current().page_lines = -1;
        EXPECT_TRUE(ShowPageText(u"The {Lantern Caves/lantern caves} lie ahead."));
        typed.push_back(GetPagePacing().characters);
    }
    ResetScenePage();
    StopGdiPlus();
    mainSettings = saved;
    const auto where = [](const std::vector<PageCharacter>& page) {
        std::vector<std::tuple<std::u16string, std::int32_t, std::int32_t, bool>> places;
        for (const PageCharacter& c : page)
            places.emplace_back(c.text, c.x, c.y, c.ruby);
        return places;
    };
    ASSERT_FALSE(typed[0].empty());
    EXPECT_EQ(where(typed[1]), where(typed[0]));
}

}  // namespace

namespace {

TEST(WheelNotchTest, WholeNotchesBecomeKeys)
{
    struct Case {
        std::int32_t delta;
        std::uint32_t key;
        std::int32_t remainder;
    };
    ResetSceneState();
    const Case cases[] = {
        {-240, 0x28, 0}, {-119, 0, -119}, {-1, 0x28, 0}, {60, 0, 60}, {60, 0x26, 0}, {-360, 0x28, -240 % 120},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WheelNotchKey(c.delta), c.key) << c.delta;
        EXPECT_EQ(SceneState.wheel_remainder, c.remainder) << c.delta;
    }
    ResetSceneState();
}

}  // namespace
