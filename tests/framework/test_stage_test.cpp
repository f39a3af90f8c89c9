/*
 * Drives the test stage through the real frame step and the real window procedure, with a headless
 * main window and a clock that the tests move by hand. The start script is imitated by a process
 * and by a call stack whose depth the tests change, and the stage appears once that depth has
 * risen and come back. Messages go straight to the window through SendMessage or wait in a queue
 * that a helper empties. Services, script link, clock and environment switch are global, so the
 * fixture sets them up and undoes them around each test.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/device_services.h"
#include "app/frame_step.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/process.h"
#include "app/shell_services.h"
#include "app/startup.h"
#include "app/window_procedure.h"
#include "base/file_names.h"
#include "framework/core.h"
#include "framework/framework_services.h"
#include "framework/layer3d.h"
#include "framework/scene_links.h"
#include "framework/test_stage.h"
#include "platform/input/input_messages.h"
#include "platform/input/sdl_events.h"
#include "platform/registry.h"
#include "platform/win/window_system.h"

using namespace rothmel;
namespace win = rothmel::win;
namespace input = ::platform::input;

namespace {

constexpr double kFrameSeconds = 0.02;

// The game's frame step with the framework's and the input devices' services over the real window
// procedure of a headless main window; the start script is a "Script" process whose call stack
// depth the test sets, and the stage switch is on.
struct stage_frames : ::testing::Test {
    stage_frames()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // Has to be set before InstallFrameworkServices runs below; a test that changes the value
        // installs the services again afterwards.
        setenv(test_stage::kSwitch, "1", 1);
        registry::use_memory();
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
        win::InitWindowSystem(win::backend_kind_t::headless);
        // The class must exist before CreateWindowEx names it, and the window system before
        // either.
        win::RegisterClass({mainWindowClass, MainWndProc, 0});
        mainWindow = win::CreateWindowEx(0, mainWindowClass, u"", windowedStyle, 0, 0, 1280, 720, nullptr);
        win::ShowWindow(mainWindow, SW_SHOW);
        win::SetHeadlessForeground(mainWindow);
        auto& services = app::ShellServices();
        services = {};
        services.graphics.has_application = [] { return true; };
        services.graphics.has_device = [] { return true; };
        services.script.script_stack_empty = [] { return false; };
        InstallDeviceServices(services.devices);
        EXPECT_TRUE(services.devices.input_initialize());
        InstallFrameworkServices(services.framework);
        // Reads depth at each call, so a test changes the reported stack by assigning depth: 1 is
        // the start script alone, 2 is the script with one call open.
        ScriptLink().script_stack = [this] { return std::vector<std::u16string>(depth, u"script\\start.scb"); };
        // No real time passes: the clock moves only by the step that frame() adds and by the
        // millisecond added whenever the second callback is called.
        SetFrameClock([this] { return now; }, [this] { now += 0.001; });
        lastFrameTime = 0;
        timeFrozen = dialogBoxMode = singleStepRequest = skipDraw = redrawRequest = clockHoldFrames = 0;
        appActive = 1;
        script = new CProcess("Script");
    }
    ~stage_frames() override
    {
        // The stage goes first, while the script process, the services and the window still exist.
        // If no stage was ever started the body is null and delete does nothing.
        delete test_stage::TestStageProcess().body;
        delete script;
        app::ShellServices().devices.input_uninitialize();
        // The clock callbacks and the script link capture this, so both are cleared before the
        // fixture is gone.
        SetFrameClock(nullptr, nullptr);
        ScriptLink() = script_link_t{};
        app::ShellServices() = {};
        win::ShutdownWindowSystem();
        mainWindow = nullptr;
        unsetenv(test_stage::kSwitch);
    }

    void frame()
    {
        now += kFrameSeconds;
        RenderFrame(true);
    }
    // The start script calls its prologue, which returns a frame later.
    void run_prologue()
    {
        // One frame runs at each depth, so the frame step sees 1, 2 and 1 in turn. Changing depth
        // twice without a frame between would show it nothing but 1.
        frame();
        depth = 2;
        frame();
        depth = 1;
        frame();
    }
    core::core_t* stage() { return test_stage::TestStageProcess().system(); }
    // Follows the stage's pointers unchecked, so call it only after the stage is known to exist.
    float camera_yaw() { return stage()->layer3d->camera->block->target_camera->yaw; }
    float turn_of_one_frame()
    {
        const float before = camera_yaw();
        frame();
        return camera_yaw() - before;
    }
    // A key as the window system hands it to the window.
    void key(SDL_Scancode code, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = code;
        input::raw_input_t raw;
        // A failed ASSERT leaves this helper only; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(input::RawInputFromSdl(event, raw));
        win::SendMessage(mainWindow, input::WM_INPUT, 0, input::StoreRawInput(raw));
    }
    // What the main loop does with the messages waiting in the queue.
    void dispatch_queued()
    {
        MSG msg;
        while (win::PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) win::DispatchMessage(msg);
    }

    double now = 100.0;
    std::size_t depth = 1;
    CProcess* script = nullptr;
};

}  // namespace

TEST_F(stage_frames, TheStageStartsOnTopOnceTheStartScriptIsBackFromItsPrologue)
{
    frame();
    EXPECT_EQ(stage(), nullptr);
    run_prologue();
    ASSERT_NE(stage(), nullptr);
    EXPECT_EQ(GetTopProcess(), test_stage::TestStageProcess().body);
}

TEST_F(stage_frames, AnAddedValueBuildsItsContentIntoTheStage)
{
    core::core_t* built = nullptr;
    // The first function decides whether a switch value belongs to this content, the second builds
    // it into the core. The match is on the whole value, so "probe" is taken and "prob" is not.
    test_stage::AddStageContent({[](std::string_view value) { return value == "probe"; },
                                 [&](std::string_view, core::core_t& stage) { built = &stage; }});
    EXPECT_EQ(test_stage::ParseStageValue("probe"), test_stage::content_t::added);
    EXPECT_FALSE(test_stage::ParseStageValue("prob"));
    setenv(test_stage::kSwitch, "probe", 1);
    InstallFrameworkServices(app::ShellServices().framework);
    frame();
    run_prologue();
    ASSERT_NE(stage(), nullptr);
    EXPECT_EQ(built, stage());
}

TEST_F(stage_frames, WithoutAPrologueTheStageStaysAwayAndTheLogSaysWhy)
{
    struct case_t {
        const char* value;
        const char* line;
    };
    const case_t cases[] = {
        {"1", ": the stage starts once the start script has called its prologue"},
        {"nonsense", ": unknown stage value"},
    };
    for (const auto& c : cases) {
        setenv(test_stage::kSwitch, c.value, 1);
        InstallFrameworkServices(app::ShellServices().framework);
        ::testing::internal::CaptureStderr();
        // Depth stays at 1, so no prologue is ever seen. Several frames are run so that a line
        // logged on each frame would appear more than once.
        for (int i = 0; i < 5; ++i) frame();
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(stage(), nullptr) << c.value;
        const std::string line = std::string(test_stage::kSwitch) + c.line;
        const std::size_t first = log.find(line);
        ASSERT_NE(first, std::string::npos) << c.value << ": " << log;
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "logged once: " << log;
    }
}

TEST_F(stage_frames, TheSettingsChangedMessageOfTheMenuReachesTheStageCoresListeners)
{
    run_prologue();
    ASSERT_NE(stage(), nullptr);
    int heard = 0;
    auto listening = stage()->add_settings_hook([&] { ++heard; });
    win::SendMessage(mainWindow, WM_COMMAND, cmdBattleTexts, 0);
    // Delivers what the menu command left in the queue before the count is read; the messages sent
    // directly further down need no such step.
    dispatch_queued();
    EXPECT_EQ(heard, 1);
    frame();
    win::SendMessage(mainWindow, WM_APP_BATTLE_TEXTS, 0, 0);
    EXPECT_EQ(heard, 2);
    // Dropping the returned handle removes the hook, so the last message leaves the count at 2.
    listening.reset();
    win::SendMessage(mainWindow, WM_APP_BATTLE_TEXTS, 0, 0);
    EXPECT_EQ(heard, 2);
}

TEST_F(stage_frames, HoldingControlGlidesTheCameraFasterUnlessABlockerLives)
{
    run_prologue();
    ASSERT_NE(stage(), nullptr);
    frame();  // a new core's first step runs with zero time
    const float normal = turn_of_one_frame();
    EXPECT_NEAR(normal, kFrameSeconds * test_stage::kGlideRadiansPerSecond, 1e-5);

    key(SDL_SCANCODE_LCTRL, true);
    EXPECT_NEAR(turn_of_one_frame(), 5.0f * normal, 1e-5);

    auto blocker = std::make_shared<int>(0);
    // The test keeps the owning pointer. Resetting it is enough to bring the fast glide back, with
    // no call to take the blocker off the stack.
    weak_stack_push(blocker);
    EXPECT_NEAR(turn_of_one_frame(), normal, 1e-5);
    blocker.reset();
    EXPECT_NEAR(turn_of_one_frame(), 5.0f * normal, 1e-5);

    // The left key is released before the right one is pressed, so the right key has to give the
    // factor of five by itself.
    key(SDL_SCANCODE_LCTRL, false);
    key(SDL_SCANCODE_RCTRL, true);
    EXPECT_NEAR(turn_of_one_frame(), 5.0f * normal, 1e-5);
    key(SDL_SCANCODE_RCTRL, false);
    EXPECT_NEAR(turn_of_one_frame(), normal, 1e-5);
}
