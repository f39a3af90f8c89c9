/*
 * Drives the real window procedure, and helpers around it, on a headless window and checks the
 * globals, registry values, queued messages and service calls that result. Send hands a message to
 * the procedure, and Posted takes a follow-up out of the queue, which a test may then dispatch or
 * send on itself. Requests to graphics, menus, scripts and the launcher end in lambdas that the
 * tests put into ShellServices(). Much of the state is global and SetUp resets just a part of it,
 * so tests that change other globals, the shell opener or the environment put them back
 * themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/cursor.h"
#include "app/frame_step.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/process.h"
#include "app/screenshot.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "app/startup.h"
#include "app/window_procedure.h"
#include "base/debug_log.h"
#include "base/file.h"
#include "base/file_names.h"
#include "base/language_record.h"
#include "base/localized_path.h"
#include "base/log_file.h"
#include "base/registry_settings.h"
#include "platform/fs.h"
#include "platform/input/virtual_keys.h"
#include "platform/registry.h"
#include "platform/win/dialog/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/shell_open.h"
#include "platform/win/window_system.h"
#include "writable_home.h"

#include "main_setting.h"

namespace {

using rothmel::app::ShellServices;
namespace win = rothmel::win;

// The real window procedure on a headless main window.
class WindowProcedureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rothmel::registry::use_memory();
        win::InitWindowSystem(win::backend_kind_t::headless);
        ShellServices() = {};
        ShellServices().graphics.has_application = [] { return true; };
        win::RegisterClass({mainWindowClass, MainWndProc, 0});
        mainWindow = win::CreateWindowEx(0, mainWindowClass, u"", windowedStyle, 0, 0, 1280, 720, nullptr);
        win::ShowWindow(mainWindow, SW_SHOW);
        windowedMode = 1;
        timeFrozen = singleStepRequest = 0;
        appActive = 0;
        clickActivated = 0;
        // A null keyword matches nothing but empties the typed keys, which would otherwise carry
        // over from the test before.
        MatchTypedKeyword(nullptr);
        mainSettings = MainSettings{};
        win::TakeShownMessageBoxes();
    }
    void TearDown() override
    {
        ShellServices() = {};
        win::ShutdownWindowSystem();
        mainWindow = nullptr;
    }
public:
    // Public because ChooseManual, a free function outside the fixture, sends its command through
    // it. The procedure has run by the time this returns, so tests can check its effects on the
    // next line.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return win::SendMessage(mainWindow, message, wParam, lParam);
    }

protected:
    // Both ends of the filter are the same message, so other messages stay queued. The message
    // found is removed, so a second call answers for the next one and not for the same one again.
    bool Posted(UINT message, MSG* out = nullptr)
    {
        MSG msg;
        if (!win::PeekMessage(msg, nullptr, message, message, PM_REMOVE)) return false;
        if (out) *out = msg;
        return true;
    }
};

TEST_F(WindowProcedureTest, TypedKeysKeepTheLastSeventyNineCharacters)
{
    std::string typed;
    for (int i = 0; i < 100; ++i) {
        char c = char('a' + i % 26);
        typed += c;
        Send(WM_CHAR, WPARAM(c));
    }
    // Of 100 characters the first 21 are pushed out, so the kept text begins with the character
    // typed at i = 21, a 'v'.
    EXPECT_EQ(std::string(typedKeys), typed.substr(100 - 79));
}

TEST_F(WindowProcedureTest, KeywordsMatchTheTailIgnoringCaseOnce)
{
    for (char c : std::string("xxdebug")) Send(WM_CHAR, WPARAM(c));
    // "debugger" is longer than the typed tail "debug" and fails. The failure leaves the keys in
    // place, or the match on the next line could not succeed.
    EXPECT_FALSE(MatchTypedKeyword("debugger"));
    EXPECT_TRUE(MatchTypedKeyword("DEBUG"));
    EXPECT_FALSE(MatchTypedKeyword("DEBUG")) << "a match empties the buffer";
    Send(WM_CHAR, 'a');
    // The null call reports no match even though a key was just typed, and the check below shows
    // that it emptied the buffer.
    EXPECT_FALSE(MatchTypedKeyword(nullptr));
    EXPECT_EQ(typedKeys[0], '\0');
}

TEST_F(WindowProcedureTest, PauseTogglesAndSpaceRequestsOneStep)
{
    EXPECT_EQ(Send(WM_KEYDOWN, vk::PAUSE), 0);
    EXPECT_EQ(timeFrozen, 1);
    Send(WM_KEYDOWN, vk::SPACE);
    EXPECT_EQ(singleStepRequest, 1);
    // The step request lifts the freeze so that a step can run. Nothing in this test serves the
    // request, so time is still running when the second Space arrives.
    EXPECT_EQ(timeFrozen, 0);
    Send(WM_KEYDOWN, vk::SPACE);
    EXPECT_EQ(timeFrozen, 0) << "Space steps only while paused";
}

TEST_F(WindowProcedureTest, AClickThatActivatesTheWindowIsSwallowed)
{
    // Constructing the process is enough to have the window procedure pass messages to it; the
    // test registers it nowhere else.
    struct game_t : CProcess {
        game_t() : CProcess("Script") {}
        std::int32_t OnMessage(HWND, UINT message, WPARAM, LPARAM) override
        {
            if (message == WM_LBUTTONDOWN) ++clicks;
            return 1;
        }
        int clicks = 0;
    } game;
    // Activation by a mouse click makes the procedure hold back one button press. The first press
    // below is that one, and the second reaches the game.
    Send(WM_ACTIVATE, WA_CLICKACTIVE);
    Send(WM_LBUTTONDOWN);
    EXPECT_EQ(game.clicks, 0);
    Send(WM_LBUTTONDOWN);
    EXPECT_EQ(game.clicks, 1);
}

// The window menu, drawn in the game, takes the keys and the mouse while it is open: the game under
// it gets none of them (a Return there would also end the page), only the other messages.
TEST_F(WindowProcedureTest, TheOpenWindowMenuKeepsTheInputMessagesFromTheGame)
{
    struct game_t : CProcess {
        game_t() : CProcess("Script") {}
        std::int32_t OnMessage(HWND, UINT message, WPARAM, LPARAM) override
        {
            seen.push_back(message);
            return 1;
        }
        std::vector<UINT> seen;
    } game;
    // Captured by reference, so changing the variable later in the test changes what the shell is
    // told without setting the service again.
    bool open = true;
    ShellServices().menus.window_menu_open = [&open] { return open; };
    const UINT messages[] = {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_LBUTTONDOWN, WM_MOUSEWHEEL, WM_MOUSEMOVE, WM_USER};
    for (UINT message : messages) Send(message);
    // WM_USER is the one message in the list that is neither key nor mouse, so it alone gets
    // through.
    EXPECT_EQ(game.seen, std::vector<UINT>{WM_USER});
    open = false;
    game.seen.clear();
    for (UINT message : messages) Send(message);
    // With the menu closed the same seven messages arrive complete and in the order sent.
    EXPECT_EQ(game.seen, std::vector<UINT>(std::begin(messages), std::end(messages)));
}

// Only the pointer on the top row of the client area opens the window menu: the pointer leaving
// the window through its top edge is reported above it, and must not stop the game.
TEST_F(WindowProcedureTest, ThePointerOnTheTopRowOfTheGameAreaOpensTheWindowMenu)
{
    RECT client{};
    ASSERT_TRUE(win::GetClientRect(mainWindow, client));
    struct row_t {
        const char* name;
        std::int32_t x;
        std::int32_t y;
        bool opens;
    };
    // The right edge of a client rectangle lies outside it: at a width of 1280 the last pixel is
    // 1279, which opens the menu, and 1280 does not.
    const row_t rows[] = {
        {"top row", 640, 0, true},
        {"top left pixel", 0, 0, true},
        {"top right pixel", client.right - 1, 0, true},
        {"leaving through the top edge", 640, -3, false},
        {"one row below", 640, 1, false},
        {"left of the window", -1, 0, false},
        {"right of the window", client.right, 0, false},
    };
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.name);
        // Takes out commands left in the queue, so that a row which should post nothing is not
        // credited with an earlier one.
        while (Posted(WM_COMMAND)) {
        }
        // Both coordinates travel as 16-bit halves: -3 is packed as 0xFFFD and has to be read back
        // with its sign. Read as unsigned it would be 65533, a place far below the window.
        Send(WM_MOUSEMOVE, 0, MAKELPARAM(row.x, row.y));
        MSG msg{};
        const bool posted = Posted(WM_COMMAND, &msg);
        EXPECT_EQ(posted && LOWORD(msg.wParam) == cmdOpenTopEdgePopup, row.opens);
    }
}

TEST_F(WindowProcedureTest, ScreenSaverIsRefusedAndFullScreenRefusesOtherSystemCommands)
{
    bool reached = false;
    // The hook serves as a probe: a system command that gets this far was not refused earlier in
    // the procedure.
    ShellServices().menus.legacy_menu_hook = [&](UINT m, WPARAM, LPARAM) {
        if (m == WM_SYSCOMMAND) reached = true;
        return false;
    };
    Send(WM_SYSCOMMAND, SC_SCREENSAVE);
    EXPECT_FALSE(reached);
    // In full screen the keyboard menu command is stopped before the hook, while SC_CLOSE still
    // passes, so the player can close the game.
    windowedMode = 0;
    Send(WM_SYSCOMMAND, SC_KEYMENU);
    EXPECT_FALSE(reached);
    Send(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_TRUE(reached);
}

TEST_F(WindowProcedureTest, ActivationDecidesRunningPauseAndSafetyPause)
{
    struct row_t {
        std::int32_t pauseInactive;
        WPARAM active;
        std::int32_t appActive;
        std::int32_t frozen;
        std::int32_t safetyPause;
    };
    // The rows in turn: active, so the game runs; in the background without pausing, so it runs on
    // and SafetyPause is set to 1; in the background with pausing, so it stops and time freezes.
    // The last row follows the one that stored 1, so it also shows SafetyPause going back to 0.
    for (row_t row : {row_t{0, 1, 1, 0, 0}, row_t{0, 0, 1, 0, 1}, row_t{1, 0, 0, 1, 0}}) {
        mainSettings.PauseInactive = row.pauseInactive;
        Send(WM_ACTIVATEAPP, row.active);
        EXPECT_EQ(appActive, row.appActive);
        EXPECT_EQ(timeFrozen, row.frozen);
        EXPECT_EQ(ReadDword(u"SafetyPause"), row.safetyPause);
    }
}

TEST_F(WindowProcedureTest, AQueuedMessageBoxEndsTheProgramOnlyWithItsClosingAnswer)
{
    for (int answer : {IDNO, IDYES}) {
        // The answer has to wait before the message is dispatched, because the box is shown and
        // answered during the dispatch.
        win::PushMessageBoxAnswer(answer);
        // The last field names the answer that ends the program. The request only queues a
        // message, so no box has been shown when this returns.
        PostMessageBoxRequest(MessageBoxRequest{nullptr, u"Restart?", u"Language", MB_YESNO, IDYES});
        MSG msg;
        ASSERT_TRUE(Posted(WM_APP_MESSAGE_BOX, &msg));
        win::DispatchMessage(msg);
        // The IDNO round comes first and must leave no destroy message; the IDYES round must leave
        // one.
        EXPECT_EQ(Posted(WM_APP_DESTROY), answer == IDYES);
    }
    auto shown = win::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, u"Restart?");
}

TEST_F(WindowProcedureTest, CloseWithoutTheSystemMenusDestroysAndQuits)
{
    // The test skips start-up and sets this flag by hand. SetUp does not reset it, so it goes back
    // to 0 at the end.
    windowReady = 1;
    Send(WM_CLOSE);
    ASSERT_TRUE(Posted(WM_APP_DESTROY));
    // Closing takes two steps: WM_CLOSE only posts this message, and handling it destroys the
    // window. Posted has already taken it out of the queue, so it is sent here by hand.
    Send(WM_APP_DESTROY);
    EXPECT_FALSE(win::IsWindow(mainWindow));
    EXPECT_EQ(quitting, 1);
    EXPECT_EQ(windowDestroyed, 1);
    MSG msg;
    EXPECT_EQ(win::GetMessage(msg, nullptr, 0, 0), 0) << "WM_QUIT ends the loop";
    // The window's place is stored as the raw bytes of a RECT, so it is read back with exactly
    // that size.
    RECT stored{};
    EXPECT_TRUE(ReadRegistryValue(u"main", u"WindowRect", &stored, sizeof stored, nullptr));
    windowReady = 0;
}

TEST_F(WindowProcedureTest, CaptureFormatCommandsStoreOnlyWhatDiffersFromAFreshDefault)
{
    // PNG is what an empty registry already means, so choosing it writes nothing. Once JPEG has
    // stored 1, going back to PNG writes 3 and does not remove the value.
    Send(WM_COMMAND, cmdCapturePng);
    EXPECT_FALSE(RegistryValueExists(u"main", u"CaptureFormat"));
    Send(WM_COMMAND, cmdCaptureJpeg);
    EXPECT_EQ(ReadDword(u"CaptureFormat"), 1);
    Send(WM_COMMAND, cmdCapturePng);
    EXPECT_EQ(ReadDword(u"CaptureFormat"), 3);
}

TEST_F(WindowProcedureTest, EnvironmentWaitsForEnterOnATimerInsteadOfRepostingItself)
{
    int opened = 0;
    ShellServices().launcher.open_config = [&](int command) {
        EXPECT_EQ(command, 41011);
        ++opened;
    };
    // Enter is held down while the command arrives, so the settings must not open yet.
    win::SetHeadlessKeyState(vk::RETURN, true);
    Send(WM_COMMAND, cmdEnvironment);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(Posted(WM_COMMAND)) << "no busy loop of posted commands";
    win::SetHeadlessKeyState(vk::RETURN, false);
    MSG msg;
    // Enter is up now, and two messages from the queue have to be enough to open the settings
    // once. GetMessage waits for the timer by itself, so the test needs no sleep.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(win::GetMessage(msg, nullptr, 0, 0), 1);
        win::DispatchMessage(msg);
    }
    EXPECT_EQ(opened, 1);
}

TEST_F(WindowProcedureTest, DisguiseLetsOnlyItsCommandsThrough)
{
    bool disguised = true;
    int toggles = 0, backlogs = 0;
    ShellServices().menus.disguise_active = [&] { return disguised; };
    // The filter answers 1, so a command sent during the disguise ends there and the backlog stays
    // shut.
    ShellServices().menus.disguise_filter = [](HWND, UINT, WPARAM, LPARAM) { return LRESULT(1); };
    ShellServices().menus.can_toggle_disguise = [] { return true; };
    ShellServices().menus.toggle_disguise = [&] {
        ++toggles;
        disguised = false;
    };
    ShellServices().script.open_backlog = [&] { ++backlogs; };
    Send(WM_COMMAND, cmdBacklog);
    EXPECT_EQ(backlogs, 0);
    Send(WM_COMMAND, cmdDisguiseRestore);
    EXPECT_EQ(toggles, 1);
    Send(WM_COMMAND, cmdBacklog);
    EXPECT_EQ(backlogs, 1);
}

TEST_F(WindowProcedureTest, AcceleratorsTurnKeysIntoCommands)
{
    std::vector<int> configs;
    ShellServices().launcher.open_config = [&](int command) { configs.push_back(command); };
    // The codes of the function keys follow one another, so F1 + 7 is F8.
    MSG key{mainWindow, WM_KEYDOWN, WPARAM(vk::F1 + 7), 0, 0, {}};
    EXPECT_TRUE(win::TranslateAccelerator(mainWindow, MainAccelerators(), key));
    win::SetHeadlessKeyState(vk::SHIFT, true);
    MSG shiftI{mainWindow, WM_KEYDOWN, WPARAM('I'), 0, 0, {}};
    // SetUp leaves this global alone, so it starts from a known 0 here and is cleared again below.
    fpsOverlayOn = 0;
    EXPECT_TRUE(win::TranslateAccelerator(mainWindow, MainAccelerators(), shiftI));
    EXPECT_EQ(fpsOverlayOn, 1);
    EXPECT_FALSE(win::TranslateAccelerator(mainWindow, MainAccelerators(), key)) << "Shift+F8 is no accelerator";
    win::SetHeadlessKeyState(vk::SHIFT, false);
    fpsOverlayOn = 0;
    // A single entry proves two things: F8 alone gave its command, and F8 with Shift gave none.
    EXPECT_EQ(configs, std::vector<int>{41012});
}

}  // namespace

// Sends the manual command with the program in a folder of its own, with or without the manual
// beside it; what the desktop's opener was handed.
static std::vector<std::string> ChooseManual(WindowProcedureTest& test, bool withManual, std::filesystem::path& folder)
{
    char pattern[] = "/tmp/manual_test_XXXXXX";
    // This answer makes either caller fail: it is not the expected path, and it is not empty.
    if (mkdtemp(pattern) == nullptr) return {"no folder"};
    folder = pattern;
    if (withManual) {
        std::filesystem::create_directories(folder / "doc");
        std::ofstream(folder / "doc" / "manual.pdf") << "%PDF-1.4";
    }
    // The program folder is kept in the game's own form of a path, so the host path is converted
    // before it is set.
    rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(folder.string()));
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
    std::vector<std::string> opened;
    win::SetShellOpener([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    test.Send(WM_COMMAND, cmdManual);
    // The opener captures a local of this function by reference, so it has to be removed before
    // the return.
    win::SetShellOpener(nullptr);
    rothmel::platform::SetProgramFolder(u"");
    std::filesystem::remove_all(folder);
    return opened;
}

TEST_F(WindowProcedureTest, TheManualCommandOpensTheManualBesideTheProgramByItsHostPath)
{
    std::filesystem::path folder;
    const std::vector<std::string> opened = ChooseManual(*this, true, folder);
    // The folder is already deleted at this point; its path is still good for building the
    // expected text.
    EXPECT_EQ(opened, std::vector<std::string>{(folder / "doc" / "manual.pdf").string()});
    EXPECT_TRUE(win::TakeShownMessageBoxes().empty());
}

// Without the manual beside the program the command tells the player so, and no viewer starts.
TEST_F(WindowProcedureTest, TheManualCommandTellsOfAMissingManual)
{
    std::filesystem::path folder;
    EXPECT_TRUE(ChooseManual(*this, false, folder).empty());
    const auto boxes = win::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(u"The manual is missing."), std::u16string::npos);
}

// The Help entries that open the maker's pages and shops are grey in a build that names no
// address for them (the demo's); the manual's entry stays usable.
TEST_F(WindowProcedureTest, HelpPagesWithoutAnAddressAreGrey)
{
    // A reference to the live menu: the message below updates the entries in place, and the checks
    // see the result through it.
    menu_t& menu = WindowMenu();
    Send(WM_INITMENUPOPUP, 3);
    for (std::uint16_t command :
         {cmdMakerHomePage, cmdProductPage, cmdMailOrderShop, cmdDownloadShop1, cmdDownloadShop2, cmdMakerShop}) {
        const menu_item_t* item = FindMenuItem(menu, command);
        // An assertion and not an expectation, because the lines after it read through the
        // pointer.
        ASSERT_NE(item, nullptr) << command;
        EXPECT_TRUE(item->grayed) << command;
        EXPECT_FALSE(item->enabled) << command;
    }
    ASSERT_NE(FindMenuItem(menu, cmdManual), nullptr);
    EXPECT_FALSE(FindMenuItem(menu, cmdManual)->grayed);
}

TEST_F(WindowProcedureTest, DialogModeNestsAndAnswersWithTheDevicesResult)
{
    std::vector<bool> asked;
    ShellServices().graphics.set_dialog_box_mode = [&](bool enable) -> HRESULT {
        asked.push_back(enable);
        // The two results differ, so the test can tell which device call an answer came from. The
        // refusal also shows that time freezes even when the device denies the mode.
        return enable ? E_ACCESSDENIED : S_OK;
    };
    dialogBoxNesting = 0;
    EXPECT_EQ(EnableDialogBox(true), E_ACCESSDENIED);
    EXPECT_EQ(timeFrozen, 1);
    EXPECT_EQ(EnableDialogBox(true), 1) << "a nested enable only warns";
    EXPECT_EQ(EnableDialogBox(false), 1);
    EXPECT_EQ(timeFrozen, 1);
    // The first disable only takes back the nested enable, so time stays frozen. This second one
    // brings the nesting to 0, asks the device and lets time run, which is why the device was
    // asked just twice for four calls.
    EXPECT_EQ(EnableDialogBox(false), S_OK);
    EXPECT_EQ(timeFrozen, 0);
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    EXPECT_EQ(dialogBoxNesting, 0);
}

// Help balloons of dialog controls follow "BalloonEnable" whenever they would show.
TEST_F(WindowProcedureTest, HelpBalloonsShowOnlyWhileTheSettingIsOn)
{
    win::SetDialogBackend(win::dialog_backend_kind_t::scripted);
    win::dialog_template_t dialog;
    dialog.controls = {{IDOK, win::control_kind_t::button, u"OK", RECT{0, 0, 40, 12}, 0}};
    std::optional<std::u16string> help;
    // The scripted dialog runs this while it is open. The help text is therefore read inside, as
    // the control is gone once DialogBoxParam returns.
    win::PushDialogAnswer([&](HWND shown) {
        SetBalloonHelp(win::GetDlgItem(shown, IDOK), u"Closes the page");
        help = win::GetControlHelpText(win::GetDlgItem(shown, IDOK));
        win::EndDialog(shown, IDOK);
    });
    win::DialogBoxParam(dialog, nullptr, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; }, 0);
    EXPECT_EQ(help, u"Closes the page");
    mainSettings.BalloonEnable = 0;
    // The setting is read at the time of the question, so a change counts at once without setting
    // the help text again.
    EXPECT_FALSE(win::HelpTextAllowed());
    mainSettings.BalloonEnable = 1;
    EXPECT_TRUE(win::HelpTextAllowed());
}

// A sheet that does not fit its record, or that is missing, is said once per record, not once
// per frame; the cursor falls back to record 0.
TEST_F(WindowProcedureTest, AnUnusableCursorSheetIsSaidOncePerRecord)
{
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
    CursorRecord fits;
    fits.imageName = u"cursor";
    fits.cellWidth = fits.cellHeight = 2;
    CursorRecord tooLarge = fits;
    tooLarge.imageName = u"large";
    // The cell of a mode starts at mode times cell width. In the 4 by 2 picture, mode 1 with width
    // 2 starts at 2 and fits; with width 8 it starts at 8, beyond the right edge.
    tooLarge.cellWidth = 8;
    cursorTable = {fits, tooLarge, fits};
    auto& g = ShellServices().graphics;
    g.use_hardware_cursor = [] { return false; };
    g.set_software_cursor = [](const std::vector<std::uint32_t>&, int, int) { return true; };
    g.load_image = [](const std::u16string& path, std::vector<std::uint32_t>& argb, int& width, int& height) {
        if (path.find(u"missing") != std::u16string::npos) return false;
        width = 4;
        height = 2;
        argb.assign(8, 0xFFFFFFFFu);
        return true;
    };
    ::testing::internal::CaptureStderr();
    // Every round sets the index again, since the fallback moves it to 0, and releases the
    // resources, so that the next round has to load the picture anew and could complain again.
    for (int frame = 0; frame < 3; ++frame) {
        cursorIndex = 1;
        SetCursorMode(1);
        EXPECT_EQ(UpdateCursor(0), 0);
        EXPECT_EQ(cursorIndex, 0) << "the first record stands in";
        ReleaseCursorResources();
    }
    cursorTable[2].imageName = u"missing";
    for (int frame = 0; frame < 3; ++frame) {
        cursorIndex = 2;
        SetCursorMode(1);
        EXPECT_EQ(UpdateCursor(0), 0);
        ReleaseCursorResources();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        // Moves on by one character after each hit, so repeated messages are counted one by one.
        for (auto at = said.find(what); at != std::string::npos; at = said.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("UpdateCursor: cursor 1: cell 8,0 8x2 of mode 1 lies outside the picture \""), 1u) << said;
    // The bare picture name is counted too, so a second message in other words would also be
    // noticed.
    EXPECT_EQ(count("large"), 1u) << said;
    EXPECT_EQ(count("UpdateCursor: cursor 2: the picture \""), 1u) << said;
    EXPECT_EQ(count("missing"), 1u) << said;
    // The same number with the picture of a table loaded again is said again, once.
    cursorTable[2].imageName = u"missing again";
    ::testing::internal::CaptureStderr();
    // What has been reported is remembered with the picture's name and not by the record number
    // alone: record 2 was reported before and is now reported under its new name.
    for (int frame = 0; frame < 3; ++frame) {
        cursorIndex = 2;
        SetCursorMode(1);
        EXPECT_EQ(UpdateCursor(0), 0);
        ReleaseCursorResources();
    }
    const std::string again = ::testing::internal::GetCapturedStderr();
    // First and last place being equal means at most one mention. Two failed searches would be
    // equal as well, so the next check makes sure that the message is there.
    EXPECT_EQ(again.find("missing again"), again.rfind("missing again")) << again;
    EXPECT_NE(again.find("UpdateCursor: cursor 2: the picture \""), std::string::npos) << again;
    cursorTable.clear();
}

TEST_F(WindowProcedureTest, ASoftwareCursorThatCannotBeMadeReleasesTheCursorAndFails)
{
    CursorRecord record;
    record.imageName = u"cursor";
    record.cellWidth = record.cellHeight = 2;
    cursorTable = {record};
    cursorIndex = 0;
    auto& g = ShellServices().graphics;
    g.use_hardware_cursor = [] { return false; };
    g.load_image = [](const std::u16string&, std::vector<std::uint32_t>& argb, int& width, int& height) {
        width = 4;  // the cells of modes 0 and 1
        height = 2;
        argb.assign(8, 0xFFFFFFFFu);
        return true;
    };
    // The failing round comes first, so the successful one also shows that a failure does not
    // block a later attempt.
    for (const bool made : {false, true}) {
        int released = 0;
        g.set_software_cursor = [&](const std::vector<std::uint32_t>&, int, int) { return made; };
        g.release_software_cursor = [&] { ++released; };
        SetCursorMode(1);
        EXPECT_EQ(UpdateCursor(0), made ? 1 : 0) << made;
        std::int32_t x = 0, y = 0;
        EXPECT_EQ(SoftwareCursorVisible(x, y), made) << made;
        // Mode 1 was asked for, but after a failure the applied mode is 4, so the failed request
        // does not pass for one that is in effect.
        EXPECT_EQ(appliedCursorMode, made ? 1 : 4) << made;
        ReleaseCursorResources();
        EXPECT_EQ(released, made ? 1 : 0) << "only a made texture is released";
    }
    cursorTable.clear();
}

// The window's commands come in the language the game runs in.
TEST_F(WindowProcedureTest, TheCommandTableFollowsTheLanguage)
{
    const menu_t expected = LoadMainMenu(GetLocalizeInfo().resourceSet);
    // The loop below indexes both menus with one counter, so the sizes have to agree before it
    // runs.
    ASSERT_EQ(WindowMenu().popups.size(), expected.popups.size());
    for (std::size_t i = 0; i < expected.popups.size(); ++i) EXPECT_EQ(WindowMenu().popups[i].text, expected.popups[i].text);

    // Resource set 0 holds the English texts and set 1 the Japanese. The rows compare whole texts,
    // including the & marks and the key names behind the tab.
    menu_t english = LoadMainMenu(0), japanese = LoadMainMenu(1);
    const std::tuple<std::uint16_t, std::u16string, std::u16string> rows[] = {
        {cmdQuickLoad, u"Quick load(&R)", u"クイックロード(&R)"},
        {cmdExit, u"E&xit\tAlt+F4", u"終了(&X)\tAlt+F4"},
        {cmdOpenScreenshotFolder, u"Open picture fol&der", u"画像フォルダを開く(&D)"},
        {cmdEnvironment, u"S&ettings...", u"環境設定(&E)..."},
        {cmdLoadSuspended, u"Suspended game", u"中断"},
        {cmdVersion, u"&About", u"バージョン情報(&A)"},
    };
    for (const auto& [command, inEnglish, inJapanese] : rows) {
        ASSERT_NE(FindMenuItem(english, command), nullptr) << command;
        EXPECT_EQ(FindMenuItem(english, command)->text, inEnglish) << command;
        EXPECT_EQ(FindMenuItem(japanese, command)->text, inJapanese) << command;
    }
    EXPECT_EQ(LoadMainMenu(2).popups[1].text, u"表示(&V)") << "both Chinese sets keep the Japanese texts";
}

// The picture folder is handed to the opener as a file address: separators of the host, and
// the characters an address cannot hold escaped.
TEST_F(WindowProcedureTest, ThePictureFolderOpensAsAnEscapedFileAddress)
{
    // A space, a #, the two UTF-8 bytes of ü and a % each need escaping and should come out as
    // %20, %23, %C3%BC and %25. mkdtemp replaces only the six X's at the end.
    char pattern[] = "/tmp/shots #1 \xC3\xBC%XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string home = pattern;
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    // The tables are built again after the variable is set, so that the picture folder is looked
    // up under the new home.
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
    std::vector<std::string> opened;
    win::SetShellOpener([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    Send(WM_COMMAND, cmdOpenScreenshotFolder);
    win::SetShellOpener(nullptr);
    unsetenv("XDG_DATA_HOME");
    // Built once more without the variable, so that later tests do not get paths inside the folder
    // deleted below.
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
    const std::string tail = home.substr(home.size() - 6);
    EXPECT_EQ(opened, std::vector<std::string>{"file:///tmp/shots%20%231%20%C3%BC%25" + tail +
                                               "/QuillfenWorks/brenmora_2/ss"});
    // The home was created empty by this test, so the command itself must have made the picture
    // folder.
    EXPECT_TRUE(std::filesystem::is_directory(home + "/QuillfenWorks/brenmora_2/ss"));
    std::filesystem::remove_all(home);
}

// The settings command that skips the Enter check is free like the others: a disguise screen
// keeps it from acting.
TEST_F(WindowProcedureTest, TheDirectSettingsCommandWaitsForTheDisguiseToEnd)
{
    bool disguised = true;
    std::vector<int> opened;
    ShellServices().menus.disguise_active = [&] { return disguised; };
    ShellServices().launcher.open_config = [&](int command) { opened.push_back(command); };
    Send(WM_COMMAND, cmdEnvironmentNow);
    EXPECT_TRUE(opened.empty());
    disguised = false;
    Send(WM_COMMAND, cmdEnvironmentNow);
    // The command sent under the disguise was dropped and not kept for later: there is one call,
    // from the second send, with the same number that the ordinary settings command passes on.
    EXPECT_EQ(opened, std::vector<int>{41011});
}

// Every CaptureFormat either saves a picture of its own kind or says in the log why not.
TEST_F(WindowProcedureTest, ACaptureFormatSavesOrSaysWhyNot)
{
    char pattern[] = "/tmp/brenmora2-capture-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string home = pattern;
    UseWritableHomeUnder(home.c_str());
    ASSERT_TRUE(StartDebugLogFile()) << "a log of its own, as start-up makes one";
    std::vector<std::u16string> saved;
    // Reports success without writing a file, so the test judges the path alone.
    ShellServices().graphics.save_back_buffer = [&](const std::u16string& path, int, const RECT&) {
        saved.push_back(path);
        return true;
    };
    const std::u16string file = rothmel::platform::FromHostPath(home + "/picture");
    mainSettings.CaptureFormat = 2;
    EXPECT_TRUE(SaveScreenshot(&file));
    // SaveScreenshot is given a path without an ending and adds the one that belongs to the
    // format, here .tga for 2.
    EXPECT_EQ(saved, std::vector<std::u16string>{file + u".tga"});

    saved.clear();
    for (const std::int32_t format : {5, 7, -1}) {
        SCOPED_TRACE(format);
        mainSettings.CaptureFormat = format;
        EXPECT_FALSE(SaveScreenshot(&file));
        EXPECT_TRUE(saved.empty());
        std::uint32_t size = 0;
        local_bytes_t bytes = LoadFile(GetLogFilePath(), &size);
        std::string text;
        // Keeps the low byte of each UTF-16 unit, which is enough because the sentence searched
        // for is plain ASCII.
        for (std::uint32_t i = 2; bytes && i + 1 < size; i += 2) text += char(bytes.get()[i]);
        // The log grows over the three rounds. The format's number is part of the text, so a line
        // from an earlier round cannot satisfy a later one.
        EXPECT_NE(text.find("CaptureFormat " + std::to_string(format) + " names no picture format"), std::string::npos);
    }
    UseWritableHomeUnder(nullptr);
    std::filesystem::remove_all(home);
}

// The overlay clears what its text and shadow cover before drawing them: with no scene to clear
// the screen, the figures of earlier frames would pile up unreadably.
TEST_F(WindowProcedureTest, TheOverlayClearsBehindItsTextBeforeDrawing)
{
    std::vector<std::string> calls;
    auto& g = ShellServices().graphics;
    std::u16string cleared;
    g.clear_overlay_backdrop = [&](const std::u16string& text, int height, int x, int y, int shadow) {
        cleared = text;
        calls.push_back("clear " + std::to_string(height) + " " + std::to_string(x) + "," + std::to_string(y) +
                        " shadow " + std::to_string(shadow));
        return true;
    };
    g.draw_overlay_text = [&](const std::u16string& text, int, int x, int y, std::uint32_t) {
        // The area to clear is measured from the text, so both calls must get the same one, or the
        // figures would outgrow the cleared place.
        EXPECT_EQ(text, cleared);
        calls.push_back("draw " + std::to_string(x) + "," + std::to_string(y));
        return true;
    };
    fpsOverlayOn = 1;
    DrawScreenOverlay();
    fpsOverlayOn = 0;
    const int left = letterboxRect.left, top = letterboxRect.top;
    // The order is the point: clear first, then the copy moved by 2 in both directions as the
    // shadow, then the text itself on top. The clear call is told the 2 as well, so that the
    // shadow's edge is covered.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "clear " + std::to_string(OverlayFontHeight(screenWidth)) + " " + std::to_string(left) + "," + std::to_string(top) + " shadow 2",
                         "draw " + std::to_string(left + 2) + "," + std::to_string(top + 2),
                         "draw " + std::to_string(left) + "," + std::to_string(top)}));
}
