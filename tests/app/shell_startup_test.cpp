// Start-up and shutdown on the headless window system: the order of the steps, the failure
// exits and what they leave in SafetyQuit, the safety box and the first-run question. The
// subsystems above the shell are stand-ins that record their calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/settings_values.h"
#include "app/shell_identity.h"
#include "app/shell_services.h"
#include "app/startup.h"
#include "app/startup_dialogs.h"
#include "base/archive.h"
#include "base/debug_log.h"
#include "base/file.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "base/log_file.h"
#include "base/registry_settings.h"
#include "platform/registry.h"
#include "platform/win/message_box.h"
#include "platform/win/window_system.h"
#include "writable_home.h"

#include "main_setting.h"

namespace {

using rothmel::app::ShellServices;
namespace win = rothmel::win;

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/brenmora2-startup-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        UseWritableHomeUnder(folder_.c_str());
        rothmel::registry::use_memory();
        win::InitWindowSystem(win::backend_kind_t::headless);
        win::TakeShownMessageBoxes();
        mainSettings = MainSettings{};
        rothmel::app::LauncherSettings() = {};
        mainWindow = nullptr;
        InstallStandIns();
    }

    void TearDown() override
    {
        ShellServices() = {};
        win::ShutdownWindowSystem();
        UnmountArchives();
        mainWindow = nullptr;
        unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    template <class R, class... A>
    void Record(std::function<R(A...)>& slot, const char* name, R result)
    {
        slot = [this, name, result](A...) {
            calls_.push_back(name);
            return result;
        };
    }
    template <class... A>
    void Record(std::function<void(A...)>& slot, const char* name)
    {
        slot = [this, name](A...) { calls_.push_back(name); };
    }

    // A complete set of subsystems; the start script ends the run by closing the window.
    void InstallStandIns()
    {
        auto& s = ShellServices();
        Record(s.graphics.create_direct3d, "create_direct3d", true);
        Record(s.graphics.set_device, "set_device", S_OK);
        Record(s.graphics.clear_target, "clear_target", S_OK);
        Record(s.graphics.start_gdi_plus, "start_gdi_plus", true);
        s.graphics.has_application = [] { return true; };
        s.graphics.has_device = [] { return true; };
        Record(s.graphics.destroy_direct3d, "destroy_direct3d");
        Record(s.devices.sound_initialize, "sound_initialize");
        Record(s.devices.input_initialize, "input_initialize", true);
        Record(s.devices.input_uninitialize, "input_uninitialize");
        Record(s.devices.sound_release, "sound_release");
        Record(s.script.init_var, "init_var");
        Record(s.script.start_script_system, "start_script_system");
        Record(s.script.close_script_system, "close_script_system");
        s.script.exec_script = [this](const std::u16string&, const char* label) {
            calls_.push_back(std::string("exec_script ") + label);
            win::PostMessage(mainWindow, WM_CLOSE, 0, 0);
            return true;
        };
    }

    // Settings and stand-ins as a first start that has answered the network question finds them.
    void StartAfresh()
    {
        rothmel::registry::use_memory();
        WriteRegistryDword(0, u"main", u"ConnectNetwork");
        ShellServices() = {};
        InstallStandIns();
    }

    static std::vector<win::message_box_t> Boxes() { return win::TakeShownMessageBoxes(); }

    std::string folder_;
    std::vector<std::string> calls_;
};

TEST_F(StartUpTest, StepsRunInOrderAndACleanQuitClearsSafetyQuit)
{
    win::PushMessageBoxAnswer(IDNO);
    EXPECT_EQ(WinMain(), 0);
    const std::vector<std::string> expected = {
        "create_direct3d", "sound_initialize", "set_device",          "clear_target",        "input_initialize",
        "start_gdi_plus",  "init_var",         "start_script_system", "exec_script top",     "close_script_system",
        "input_uninitialize", "destroy_direct3d", "sound_release"};
    EXPECT_EQ(calls_, expected);
    EXPECT_EQ(ReadDword(u"SafetyQuit"), 0);
    EXPECT_EQ(loopStarted, 1);
    EXPECT_FALSE(win::IsWindow(mainWindow));
}

// Without an import source and without sibling saves, save kind 3 leaves the game's own folder.
TEST_F(StartUpTest, SaveKindThreeFollowsTheAbsentImportSource)
{
    win::PushMessageBoxAnswer(IDNO);
    WinMain();
    const std::u16string pointed = GetSaveFolder(3);
    SetSecondSaveFolder(u"");
    EXPECT_EQ(pointed, GetSaveFolder(3));
    EXPECT_EQ(pointed.find(u"brenmora_2"), std::u16string::npos);
}

TEST_F(StartUpTest, TheFirstRunAsksAboutTheNetworkOnce)
{
    win::PushMessageBoxAnswer(IDYES);
    WinMain();
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, rothmel::app::SystemText(112));
    EXPECT_EQ(boxes[0].caption, u"Question");
    EXPECT_EQ(ReadDword(u"ConnectNetwork"), 1);
    EXPECT_EQ(ReadDword(u"AutoUpdate"), 1) << "a missing AutoUpdate follows ConnectNetwork";

    WinMain();
    EXPECT_TRUE(Boxes().empty());
}

// Where start-up gives up, and what it leaves behind: before the window SafetyQuit is untouched,
// from the window on it stays 1 so that the next start offers the safety box.
TEST_F(StartUpTest, FailuresTakeTheShutdownPathAndKeepSafetyQuitAsTheStepLeftIt)
{
    struct row_t {
        const char* name;
        void (*fail)(rothmel::app::shell_services_t&);
        std::int32_t safetyQuit;
        bool errorBox;
    };
    const row_t rows[] = {
        {"no Direct3D", [](auto& s) { s.graphics.create_direct3d = [](bool) { return false; }; }, -1, false},
        {"launcher ends", [](auto& s) { s.launcher.launcher_dialog = [] { return 2; }; }, -1, false},
        {"no device", [](auto& s) { s.graphics.set_device = [](HWND) { return E_FAIL; }; }, 1, true},
        {"no text drawing", [](auto& s) { s.graphics.start_gdi_plus = [] { return false; }; }, 1, false},
    };
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.name);
        StartAfresh();
        row.fail(ShellServices());
        calls_.clear();
        EXPECT_EQ(WinMain(), 0);
        EXPECT_EQ(ReadDword(u"SafetyQuit"), row.safetyQuit);
        EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "init_var"), 0) << "no script ran";
        EXPECT_EQ(calls_.back(), "sound_release") << "the whole shutdown path ran";
        auto boxes = Boxes();
        EXPECT_EQ(boxes.size(), row.errorBox ? 1u : 0u);
        if (row.errorBox && !boxes.empty()) {
            EXPECT_EQ(boxes[0].text, rothmel::app::SystemText(47));
            EXPECT_EQ(boxes[0].caption, u"Error");
            EXPECT_EQ(boxes[0].icon, win::box_icon_t::error);
        }
        EXPECT_FALSE(win::IsWindow(mainWindow));
    }
}

// The graphics warning shows only when the graphics fall short of the device's requirement; a
// player who plays on reaches the launcher and the game, one who quits ends before any window.
TEST_F(StartUpTest, TheGraphicsWarningShowsOnlyWhenTheGraphicsFallShort)
{
    struct row_t {
        const char* name;
        bool met;
        int answer;
        int warnings;
        bool played;
    };
    const row_t rows[] = {
        {"met", true, 2, 0, true},
        {"short, play anyway", false, 1, 1, true},
        {"short, quit", false, 2, 1, false},
    };
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.name);
        StartAfresh();
        auto& s = ShellServices();
        int warnings = 0;
        GraphicsCheckHooks().meets_requirement = [&] { return row.met; };
        GraphicsCheckHooks().warning_dialog = [&] {
            ++warnings;
            return row.answer;
        };
        Record(s.launcher.launcher_dialog, "launcher", 1);
        calls_.clear();
        EXPECT_EQ(WinMain(), 0);
        EXPECT_EQ(warnings, row.warnings);
        EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "launcher"), row.played ? 1 : 0);
        EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "init_var"), row.played ? 1 : 0);
        EXPECT_EQ(calls_.back(), "sound_release") << "the whole shutdown path ran";
        if (!row.played) {
            EXPECT_EQ(ReadDword(u"SafetyQuit"), -1) << "no window was made";
        }
    }
    GraphicsCheckHooks() = {};
}

// After an unclean end the safety box comes first. A crash while the game ran in the background
// turns pausing in the background on before the box shows; quitting from the box returns at
// once and leaves the old log in place.
TEST_F(StartUpTest, SafetyBoxAfterAnUncleanEnd)
{
    WriteRegistryDword(0, u"main", u"ConnectNetwork");
    WriteRegistryDword(1, u"main", u"SafetyQuit");
    WriteRegistryDword(1, u"main", u"SafetyPause");
    const std::string previous = "previous run";
    ASSERT_TRUE(SaveFile(GetLogFilePath(), previous.data(), previous.size(), false));

    win::PushMessageBoxAnswer(idSafetyQuit);
    EXPECT_EQ(WinMain(), 0);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(mainSettings.PauseInactive, 1);
    EXPECT_EQ(ReadDword(u"PauseInactive"), 1);
    EXPECT_EQ(ReadDword(u"SafetyQuit"), 1);
    std::uint32_t size = 0;
    local_bytes_t kept = LoadFile(GetLogFilePath(), &size);
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.get()), size).substr(0, previous.size()), previous)
        << "the log is emptied only once the game starts";
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons.front().id, idSafetyStart);

    win::PushMessageBoxAnswer(idSafetyStart);
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(calls_.front(), "create_direct3d");
    EXPECT_EQ(ReadDword(u"SafetyQuit"), 0);
}

TEST_F(StartUpTest, NineOnTwelveIsNotAskedForWhereItDoesNotExist)
{
    WriteRegistryDword(0, u"main", u"ConnectNetwork");
    WriteRegistryDword(1, u"main", u"D3D9On12");
    bool asked = true;
    ShellServices().graphics.create_direct3d = [&](bool use9On12) {
        asked = use9On12;
        return false;
    };
    WinMain();
    EXPECT_FALSE(asked);
    EXPECT_EQ(mainSettings.D3D9On12, 0);
}

}  // namespace
