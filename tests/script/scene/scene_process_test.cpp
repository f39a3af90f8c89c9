// The scene's processes: the frame's hand-over and pumping, the pad's skip toggle, and at
// program end the shell's scene reset.
#include "app/process.h"
#include "app/main_window.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "input/input_devices.h"
#include "platform/win/window_system.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_page.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_state.h"
#include "script/host/script_engine.h"
#include "script/script_services.h"
#include "script/host/script_system.h"
#include "script/script_test_support.h"

namespace {

using SceneProcessTest = ScriptTest;

class CountingProcess : public CProcess {
public:
    explicit CountingProcess(const char* name) : CProcess(name) {}
    std::int32_t Update(double) override
    {
        ++updates;
        return 1;
    }
    int updates = 0;
};

// A scene whose script does nothing; its process is on top.
class SceneFrameTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        diApplication = &input_;
        savedSettings_ = mainSettings;
        WriteScript("s", "function _s_jump_(label) end\nfunction _s_loop_(label) return nil end\n");
        Start();
        ResetSceneState();
    }
    void TearDown() override
    {
        rothmel::win::SetHeadlessForeground(mainWindow);
        ResetSceneLayer();
        diApplication = nullptr;
        mainSettings = savedSettings_;
        ScriptTest::TearDown();
    }
    CProcess* EnterScene()
    {
        EXPECT_TRUE(ExecScript(ScriptPath("s").c_str(), "top"));
        return ProcessList().back();
    }

    DIApplication input_;
    MainSettings savedSettings_;
    int otherWindow_ = 0;
};

// A camp or battle below the scene keeps running under it; the scene and the system menu do not
// count, and a process whose updates are off stops the walk.
TEST_F(SceneFrameTest, TheFirstOtherRunningProcessBelowIsUpdated)
{
    struct Case {
        const char* name;
        bool belowEnabled;
        bool menuBetween;
        bool otherWindowActive;
        int updates;
    };
    const Case cases[] = {
        {"camp below", true, false, false, 1},
        {"camp below a system menu", true, true, false, 1},
        {"camp with its updates off", false, false, false, 0},
        {"another window has the focus", true, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* camp = new CountingProcess("Camp");
        camp->updateEnabled = c.belowEnabled ? 1 : 0;
        if (c.menuBetween)
            new CProcess("SystemMenu");
        CProcess* scene = EnterScene();
        rothmel::win::SetHeadlessForeground(c.otherWindowActive ? reinterpret_cast<HWND>(&otherWindow_) : mainWindow);
        scene->Update(1.0 / 60);
        EXPECT_EQ(camp->updates, c.updates);
        rothmel::win::SetHeadlessForeground(mainWindow);
        ResetSceneLayer();
    }
}

// Pad button 3 toggles skip mode on its press, unless the frame's input is paused or another
// window has the focus.
TEST_F(SceneFrameTest, PadButton3TogglesSkipMode)
{
    mainSettings.MsgSkipUnseen = 1;
    struct Case {
        const char* name;
        bool heldBefore;
        double inputPause;
        bool otherWindowActive;
        bool skipMode;
    };
    const Case cases[] = {
        {"pressed", false, 0, false, true},
        {"held from before", true, 0, false, false},
        {"input paused", false, 1.0, false, false},
        {"another window has the focus", false, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProcess* scene = EnterScene();
        ResetSceneState();
        SceneState.input_pause = c.inputPause;
        input_.pad.state.rgbButtons[3] = 0x80;
        input_.prev_pad.state.rgbButtons[3] = c.heldBefore ? 0x80 : 0;
        rothmel::win::SetHeadlessForeground(c.otherWindowActive ? reinterpret_cast<HWND>(&otherWindow_) : mainWindow);
        scene->Update(1.0 / 60);
        EXPECT_EQ(SceneState.skip_mode, c.skipMode);
        rothmel::win::SetHeadlessForeground(mainWindow);
        ResetSceneLayer();
    }
}

// When another screen takes the top, the scene lets go of its objects (its pictures stay under
// the camp) and locks the input until the player lets go of the keys.
TEST_F(SceneFrameTest, AnotherScreenOnTopTakesTheScenesObjects)
{
    struct Case {
        const char* top;
        bool picturesKept;
        bool inputLock;
    };
    const Case cases[] = {
        {"Battle", false, true},
        {"Camp", true, true},
        {"SystemMenu", true, false},
        {"Script", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        CProcess* scene = EnterScene();
        SceneList().emplace_back().name = u"bg";
        GetPagePacing().characters.push_back(PageCharacter{.time = 1e9, .window = 0, .x = 0, .y = 0, .text = {}, .colour = 0, .ruby = false});
        new CProcess(c.top);
        scene->Update(1.0 / 60);
        EXPECT_EQ(SceneList().size(), c.picturesKept ? 1u : 0u);
        EXPECT_EQ(GetPagePacing().characters.empty(), c.inputLock) << "the page goes with the scene's objects";
        EXPECT_EQ(SceneState.input_lock, c.inputLock);
        ResetSceneLayer();
    }
}

TEST_F(SceneProcessTest, TheSceneResetAtShutDownReleasesEveryProcessOnce)
{
    WriteScript("s", "function _s_jump_(label) end\nfunction _s_loop_(label) return nil end\n");
    Start();
    new CProcess("Camp");
    CProcess* held = new CProcess("Held");
    held->AddRef();
    ASSERT_TRUE(ExecScript(ScriptPath("s").c_str(), "top"));
    ASSERT_TRUE(CallScript(nullptr, "second"));
    ASSERT_EQ(SceneProcessCount(), 2);
    SceneState.auto_mode = true;

    InstallScriptServices();
    const auto& reset = rothmel::app::ShellServices().script.reset_scene_layer;
    ASSERT_TRUE(reset);
    reset();
    ASSERT_EQ(ProcessList(), std::vector<CProcess*>{held});
    EXPECT_EQ(held->refCount, 1);
    EXPECT_FALSE(SceneState.auto_mode);
    held->Release();
    EXPECT_TRUE(ProcessList().empty());
}

}  // namespace
