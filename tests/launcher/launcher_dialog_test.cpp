// The start-up launcher on the scripted backend: the start button waits for the archive
// indexes, Start and Cancel end it, and the settings tab stores what the player changes.
#include "launcher/launcher_dialog.h"

#include "app/shell_identity.h"
#include "base/archive.h"
#include "base/message_table.h"
#include "launcher/account_store.h"
#include "launcher/display_settings.h"
#include "launcher/login_test.h"
#include "launcher/online_settings.h"
#include "launcher/page_templates.h"
#include "launcher_fixture.h"
#include "platform/gfx/recording_backend.h"
#include "platform/registry.h"
#include "graphics/device/d3d_application.h"
#include "platform/net/http_session.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {

using namespace launcher_test;
using rothmel::launcher::CurrentLauncherPage;
using rothmel::launcher::RunLauncher;

// Each test pushes a function that plays the player, then calls RunLauncher, which runs it and
// returns 1 for a start or 2 for leaving. What the function sees is kept in captured variables and
// checked after the launcher has closed. The start button needs MakeReady first, as it stays
// disabled until the archives are mounted. Archives, launcher settings and the graphics backend
// are shared by the process, so SetUp and TearDown put them into a known state, with the Direct3D
// application living inside the lifetime of the recording backend.
class LauncherDialog : public LauncherTest {
protected:
    void SetUp() override
    {
        LauncherTest::SetUp();
        rothmel::registry::use_memory();
        setup_ = rothmel::gfx::UseRecordingBackend();
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        // With the network off a start needs no login; the two login tests switch it on
        // themselves.
        rothmel::app::LauncherSettings().connectNetwork = 0;
        // Archives left mounted by an earlier test would enable the start button at once, and the
        // test that waits for them would fail.
        UnmountArchives();
    }
    void TearDown() override
    {
        // The application is destroyed while its backend factory is still set.
        D3D_DestroyApplication();
        rothmel::gfx::SetBackendFactory({});
        UnmountArchives();
        LauncherTest::TearDown();
    }
    static void MakeReady(HWND dialog)
    {
        // The folder does not exist, so no archive is found, yet the mounting still counts as
        // finished. The button waits for the end of the loading, not for a particular archive.
        MountArchives(u"/nonexistent-launcher-folder/*.pak");
        // The dialog notices the finished mounting on a timer, so scripted time has to pass before
        // the button is looked at.
        win::AdvanceDialogTimers(100);
        // A failed ASSERT leaves only this function; the answer that called it goes on to its next
        // line.
        ASSERT_TRUE(win::IsDlgItemEnabled(dialog, rothmel::launcher::kLauncherStartButton));
    }
    // Expected texts are fetched from the message table by number, so the tests hold no wording of
    // their own.
    static std::u16string SystemTextOf(std::uint32_t n) { return GetLocalTextOrEmpty(SystemMessages(), n); }

    rothmel::gfx::recording_setup_t setup_;
};

TEST_F(LauncherDialog, StartWaitsForTheArchiveIndexes)
{
    // It starts as true so that the check below also fails if the answer never runs.
    bool enabledWhileLoading = true;
    std::u16string loadingText, readyText;
    win::PushDialogAnswer([&](HWND dialog) {
        const int start = rothmel::launcher::kLauncherStartButton;
        // Half a second of timers passes with nothing mounted: time alone must not enable the
        // button.
        win::AdvanceDialogTimers(500);
        enabledWhileLoading = win::IsDlgItemEnabled(dialog, start);
        loadingText = win::GetDlgItemText(dialog, start);
        win::PressDialogButton(dialog, start);  // a disabled button does nothing
        MakeReady(dialog);
        readyText = win::GetDlgItemText(dialog, start);
        win::PressDialogButton(dialog, start);
    });
    EXPECT_EQ(RunLauncher(), 1);
    EXPECT_FALSE(enabledWhileLoading);
    EXPECT_EQ(loadingText, SystemTextOf(88));
    EXPECT_EQ(readyText, SystemTextOf(89));
}

TEST_F(LauncherDialog, TheTabsHaveTheFocusWhenTheLauncherOpens)
{
    int focus = 0;
    win::PushDialogAnswer([&](HWND dialog) {
        focus = win::GetDlgItemFocus(dialog);
        win::PressDialogButton(dialog, IDCANCEL);
    });
    RunLauncher();
    EXPECT_EQ(focus, rothmel::launcher::kTabControl);
}

TEST_F(LauncherDialog, CancelAndTheCloseBoxEndTheProgram)
{
    win::PushDialogAnswer([](HWND dialog) { win::PressDialogButton(dialog, IDCANCEL); });
    EXPECT_EQ(RunLauncher(), 2);
    // Each run uses up one pushed answer, so the second run needs its own. Closing the window must
    // give the same result as Cancel.
    win::PushDialogAnswer([](HWND dialog) { win::SendMessage(dialog, WM_CLOSE, 0, 0); });
    EXPECT_EQ(RunLauncher(), 2);
}

// Without a display mode the start asks first, on the settings tab: No leaves the launcher
// open there, Yes starts anyway.
TEST_F(LauncherDialog, StartWithoutADisplayModeAsksAndNoStaysInTheLauncher)
{
    // A desktop too small for any window, in a format no device shows, lists no display mode.
    setup_.options->desktop = D3DDISPLAYMODE{320, 200, 60, D3DFMT_UNKNOWN};
    bool noModes = false;
    // -1 is no tab, so a selection that was never read cannot pass for a real one.
    int tabAfterNo = -1;
    bool openAfterNo = false;
    win::PushDialogAnswer([&](HWND dialog) {
        MakeReady(dialog);
        noModes = rothmel::launcher::DisplayLists().shown.empty();
        // The answer has to be pushed before the button is pressed, because the press shows the
        // box and returns only once it has been answered.
        win::PushMessageBoxAnswer(IDNO);
        win::PressDialogButton(dialog, rothmel::launcher::kLauncherStartButton);
        tabAfterNo = win::GetTabSelection(dialog, rothmel::launcher::kTabControl);
        openAfterNo = CurrentLauncherPage() != nullptr;
        win::PushMessageBoxAnswer(IDYES);
        win::PressDialogButton(dialog, rothmel::launcher::kLauncherStartButton);
    });
    EXPECT_EQ(RunLauncher(), 1) << "Yes starts";
    // The premise of the test: if a mode were listed, the start would have no reason to ask and
    // the checks below would mean nothing.
    ASSERT_TRUE(noModes);
    EXPECT_TRUE(openAfterNo) << "No leaves the launcher open";
    EXPECT_EQ(tabAfterNo, 1) << "on the settings tab";
    const std::vector<win::message_box_t> boxes = win::TakeShownMessageBoxes();
    // One box for each press. The No given to the first is not remembered, so the second start
    // asks again.
    ASSERT_EQ(boxes.size(), 2u);
    for (const win::message_box_t& box : boxes) {
        EXPECT_EQ(box.text, SystemTextOf(197));
        EXPECT_EQ(box.caption, SystemTextOf(236));
        EXPECT_EQ(box.icon, win::box_icon_t::warning);
        ASSERT_EQ(box.buttons.size(), 2u);
        EXPECT_TRUE(box.buttons[1].isDefault) << "No is the default";
    }
}

TEST_F(LauncherDialog, NetworkOffStartsAtOnceWithoutALogin)
{
    win::PushDialogAnswer([](HWND dialog) {
        MakeReady(dialog);
        win::PressDialogButton(dialog, rothmel::launcher::kLauncherStartButton);
    });
    EXPECT_EQ(RunLauncher(), 1);
    // No box at all means that neither the display mode nor a login was asked about.
    EXPECT_TRUE(win::TakeShownMessageBoxes().empty());
}

// A service that takes connections and never answers: a login test against it runs until the
// transport's time limit.
class LauncherSilentService {
public:
    LauncherSilentService()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        // The port stays 0 from the zeroed address, which lets the system pick a free one;
        // getsockname then reads back which it was. Nothing ever calls accept: the system
        // completes connections from the listen queue by itself, so a client connects and then
        // waits for a reply that does not come.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        // The port is in network byte order and must be turned round before it goes into the
        // address text.
        port_ = ntohs(address.sin_port);
    }
    ~LauncherSilentService() { ::close(listener_); }
    std::string Root() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int listener_ = -1;
    int port_ = 0;
};

TEST_F(LauncherDialog, StartWaitsOneSecondForALoginStillRunningThenStarts)
{
    // Points the session bus at a path that does not exist, so that storing the account cannot
    // reach the desktop's own services. It has to come before StoreAccount.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    // The service must outlive the login test that talks to it; EndLoginTest below runs before it
    // goes out of scope.
    const LauncherSilentService service;
    rothmel::net::HttpTransport transport;
    // The limits are longer than the 3500 ms allowed below, so a start that waited for the login
    // to end by itself would take about 4000 ms and fail.
    transport.connectTimeoutMs = 4000;
    transport.totalTimeoutMs = 4000;
    rothmel::net::SetHttpTransport(transport);
    rothmel::launcher::OnlineAddresses().infoService = service.Root();
    rothmel::app::LauncherSettings().connectNetwork = 1;
    rothmel::launcher::StoreAccount({"player", "secret"});
    // The login is already running when the launcher opens, so Start meets one in progress instead
    // of beginning its own.
    ASSERT_TRUE(rothmel::launcher::StartLoginTest([](const rothmel::launcher::LoginOutcome&) {}));
    bool runningAfterStart = false;
    std::chrono::steady_clock::duration waited{};
    win::PushDialogAnswer([&](HWND dialog) {
        MakeReady(dialog);
        // Only the press is timed; mounting the archives and opening the dialog would otherwise
        // add to the wait.
        const auto pressed = std::chrono::steady_clock::now();
        win::PressDialogButton(dialog, rothmel::launcher::kLauncherStartButton);
        waited = std::chrono::steady_clock::now() - pressed;
        runningAfterStart = rothmel::launcher::LoginTestRunning();
    });
    EXPECT_EQ(RunLauncher(), 1);
    EXPECT_TRUE(runningAfterStart) << "the launcher closes while the login goes on";
    // The wait is one second; 900 leaves a little room below it, and 3500 stays clear of the
    // transport's limit.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::milliseconds(3500));
    EXPECT_TRUE(win::TakeShownMessageBoxes().empty()) << "no question about a login that has not ended";
    // The login is ended first, while the account, addresses and transport it was started with are
    // still in place. TearDown does not reset these, so the test does.
    rothmel::launcher::EndLoginTest();
    rothmel::launcher::ClearStoredAccount();
    rothmel::launcher::OnlineAddresses() = {};
    rothmel::app::LauncherSettings().connectNetwork = 0;
    rothmel::net::SetHttpTransport({});
}

// A port nobody listens on: a login test against it fails at once.
int RefusingPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    // The socket was bound but never listened and is closed by now, so a connection to this number
    // is refused at once, unlike one to LauncherSilentService, which hangs.
    return ntohs(address.sin_port);
}

// A login the start runs that fails asks whether to start without it: No leaves the launcher
// open, Yes starts.
TEST_F(LauncherDialog, AFailedLoginAsksAndNoStaysInTheLauncher)
{
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    rothmel::launcher::OnlineAddresses().infoService = "https://127.0.0.1:" + std::to_string(RefusingPort()) + "/";
    rothmel::app::LauncherSettings().connectNetwork = 1;
    rothmel::launcher::StoreAccount({"player", "secret"});
    bool openAfterNo = false;
    // No login is started beforehand here: pressing Start runs it, and the refused connection lets
    // it fail before the launcher stops waiting.
    win::PushDialogAnswer([&](HWND dialog) {
        MakeReady(dialog);
        win::PushMessageBoxAnswer(IDNO);
        win::PressDialogButton(dialog, rothmel::launcher::kLauncherStartButton);
        openAfterNo = CurrentLauncherPage() != nullptr;
        // The second press tries the login again and asks again, so it needs an answer of its own.
        win::PushMessageBoxAnswer(IDYES);
        win::PressDialogButton(dialog, rothmel::launcher::kLauncherStartButton);
    });
    EXPECT_EQ(RunLauncher(), 1) << "Yes starts without the login";
    EXPECT_TRUE(openAfterNo) << "No leaves the launcher open";
    EXPECT_FALSE(rothmel::launcher::LoggedIn());
    const std::vector<win::message_box_t> boxes = win::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const win::message_box_t& box : boxes) {
        EXPECT_EQ(box.text, SystemTextOf(171));
        EXPECT_EQ(box.caption, SystemTextOf(235));
        EXPECT_EQ(box.icon, win::box_icon_t::warning);
        ASSERT_EQ(box.buttons.size(), 2u);
        EXPECT_TRUE(box.buttons[1].isDefault) << "No is the default";
    }
    rothmel::launcher::EndLoginTest();
    rothmel::launcher::ClearStoredAccount();
    rothmel::launcher::OnlineAddresses() = {};
    rothmel::app::LauncherSettings().connectNetwork = 0;
}

TEST_F(LauncherDialog, InformationPageShowsTheLocalPageWithQueryAndTitle)
{
    // Left empty if the page has no address, which the ASSERT below tells apart from an address of
    // the wrong form.
    std::optional<std::u16string> address;
    win::PushDialogAnswer([&](HWND dialog) {
        // The view belongs to the page, not to the dialog around it. No tab has been picked, so
        // this is also the page the launcher opens with.
        address = win::GetDlgWebPageAddress(CurrentLauncherPage(), rothmel::launcher::kInformationView);
        win::PressDialogButton(dialog, IDCANCEL);
    });
    RunLauncher();
    ASSERT_TRUE(address);
    EXPECT_EQ(address->rfind(u"file://", 0), 0u) << std::string(address->begin(), address->end());
    EXPECT_NE(address->find(u"index.html?"), std::u16string::npos);
    EXPECT_NE(address->find(u"&title="), std::u16string::npos);
    EXPECT_EQ(address->find(u"account"), std::u16string::npos) << "network use is off";
}

TEST_F(LauncherDialog, SettingsTabStoresTheChosenResolutionAndFullScreen)
{
    std::int32_t items = 0;
    win::PushDialogAnswer([&](HWND dialog) {
        win::PickDialogTab(dialog, rothmel::launcher::kTabControl, 1);
        // Fetched after the tab was picked, since CurrentLauncherPage gives the page shown at the
        // time of the call.
        HWND page = CurrentLauncherPage();
        items = win::GetComboCount(page, rothmel::launcher::kResolutionList);
        win::PickDialogComboItem(page, rothmel::launcher::kResolutionList, 0);
        win::ClickDialogCheckBox(page, rothmel::launcher::kFullScreenBox);
        // Leaving with Cancel does not undo the page's changes: the values checked below are
        // stored all the same.
        win::PressDialogButton(dialog, IDCANCEL);
    });
    RunLauncher();
    EXPECT_GT(items, 0);
    // Read after the run, when the full-screen box has already switched the shown list from window
    // sizes to full-screen modes.
    const auto& first = rothmel::launcher::DisplayLists().shown.front();
    EXPECT_EQ(Stored(u"Fullscreen"), 1);
    EXPECT_GE(Stored(u"ScreenWidth"), 800);
    EXPECT_EQ(Stored(u"DisplayAdapter"), static_cast<std::int32_t>(first.adapter));
    EXPECT_FALSE(rothmel::launcher::DisplayLists().windowed);
}

TEST_F(LauncherDialog, UntickingPadsDisablesBothPadListsAndStoresIt)
{
    // Both start as true, so an answer that never ran could not pass for two disabled lists.
    bool modeEnabled = true, listEnabled = true;
    win::PushDialogAnswer([&](HWND dialog) {
        win::PickDialogTab(dialog, rothmel::launcher::kTabControl, 1);
        HWND page = CurrentLauncherPage();
        win::ClickDialogCheckBox(page, 1283);
        modeEnabled = win::IsDlgItemEnabled(page, 1349);
        listEnabled = win::IsDlgItemEnabled(page, 1343);
        win::PressDialogButton(dialog, IDCANCEL);
    });
    RunLauncher();
    EXPECT_FALSE(modeEnabled);
    EXPECT_FALSE(listEnabled);
    // 0 is a stored value; without one Stored would give -1.
    EXPECT_EQ(Stored(u"PadEnable"), 0);
}

TEST_F(LauncherDialog, SwitchAtItsDefaultWritesNothingUntilStored)
{
    win::PushDialogAnswer([&](HWND dialog) {
        win::PickDialogTab(dialog, rothmel::launcher::kTabControl, 1);
        HWND page = CurrentLauncherPage();
        win::ClickDialogCheckBox(page, rothmel::launcher::kVsyncBox);  // off: stored
        win::PressDialogButton(dialog, IDCANCEL);
    });
    RunLauncher();
    EXPECT_EQ(Stored(u"Vsync"), 0);
    // The two switches show the difference: Vsync was changed and is stored as 0, while HWCursor
    // was not touched and has no value, so its default stays in force.
    EXPECT_EQ(Stored(u"HWCursor"), -1) << "left at its default and never stored";
}

}  // namespace
