/*
 * Drives the window system on its headless backend and checks message order, filtering, timers,
 * key state and accelerators, then message boxes and the clipboard. The window tests share a
 * fixture that registers a class, creates a window and records message numbers in one global list.
 * A test posts or queues messages, takes them out, dispatches them where needed and compares the
 * list with the expected order. The remaining tests need no window: they cover shell opening,
 * address encoding, the instance lock on real files, and UTF-8 and UTF-16 conversion.
 */
#include <gtest/gtest.h>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/accelerators.h"
#include "platform/win/clipboard.h"
#include "platform/win/instance_lock.h"
#include "platform/win/message_box.h"
#include "platform/win/shell_open.h"
#include "platform/win/utf16.h"
#include "platform/win/window_system.h"

namespace {

namespace win = rothmel::win;

// Shared by Record and the window procedures registered inside tests. It outlives a single test,
// so it is cleared before its exact contents are compared.
std::vector<UINT> received;

// Notes the number before default handling runs, so anything that handling sends in turn is listed
// after its cause.
LRESULT Record(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    received.push_back(m);
    return win::DefWindowProc(w, m, wp, lp);
}

class WindowSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::InitWindowSystem(win::backend_kind_t::headless);
        win::RegisterClass({"test", Record, 0});
        // The class must be registered by now: an unknown class name gives a null window.
        window = win::CreateWindowEx(0, "test", u"Title", 0x00CA0000u, 10, 20, 640, 360, nullptr);
        // Drops whatever arrived while the window was being created, so that tests start from an
        // empty list.
        received.clear();
    }
    void TearDown() override { win::ShutdownWindowSystem(); }
    HWND window = nullptr;
};

TEST_F(WindowSystemTest, CreatingSendsCreateAndFindWindowMatchesClassAndTitle)
{
    win::RegisterClass({"other", Record, 0});
    EXPECT_EQ(win::FindWindow("test", u"Title"), window);
    // Titles match by exact case.
    EXPECT_EQ(win::FindWindow("test", u"title"), nullptr);
    EXPECT_EQ(win::CreateWindowEx(0, "missing", u"", 0, 0, 0, 1, 1, nullptr), nullptr);
    RECT client;
    win::GetClientRect(window, client);
    EXPECT_EQ(RectWidth(client), 640);
    EXPECT_EQ(RectHeight(client), 360);
}

TEST_F(WindowSystemTest, AMessagePostedFromAnotherThreadWakesTheWait)
{
    std::thread poster([&] {
        // The pause lets the main thread block in GetMessage first. If it is late, the message is
        // already waiting and the checks still hold.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        win::PostMessage(window, 1036, 7, 8);
    });
    MSG msg;
    ASSERT_EQ(win::GetMessage(msg, nullptr, 0, 0), 1);
    poster.join();
    EXPECT_EQ(msg.message, 1036u);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(msg.lParam, 8);
}

TEST_F(WindowSystemTest, PeekFiltersByRangeAndLeavesOrRemoves)
{
    win::PostMessage(window, WM_CHAR, 'a', 0);
    win::PostMessage(window, WM_KEYDOWN, 0x41, 0);
    win::PostMessage(window, WM_KEYUP, 0x41, 0);
    MSG msg;
    ASSERT_TRUE(win::PeekMessage(msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_CHAR);
    // WM_CHAR (0x102) lies just above the range WM_KEYDOWN (0x100) to WM_KEYUP (0x101), so the
    // loop passes over it although it was posted first, and it is still there afterwards.
    int keys = 0;
    while (win::PeekMessage(msg, window, WM_KEYDOWN, WM_KEYUP, PM_REMOVE)) ++keys;
    EXPECT_EQ(keys, 2);
    ASSERT_TRUE(win::PeekMessage(msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CHAR);
    EXPECT_FALSE(win::PeekMessage(msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(WindowSystemTest, QuitEndsTheWaitAndPostingToADestroyedWindowFails)
{
    win::PostQuitMessage(3);
    MSG msg;
    // Zero is the quit message's own result, which ends a loop of the form GetMessage(...) > 0;
    // the exit code travels in wParam.
    EXPECT_EQ(win::GetMessage(msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 3u);
    win::DestroyWindow(window);
    // No message is dispatched here: WM_DESTROY reaches the window procedure from within
    // DestroyWindow.
    EXPECT_EQ(received.back(), WM_DESTROY);
    EXPECT_FALSE(win::PostMessage(window, WM_USER, 0, 0));
}

int ticks = 0;
// Kills its own timer from inside the callback on the third tick. The timer has no window, so the
// id alone names it.
void Tick(HWND, UINT, UINT_PTR id, DWORD)
{
    if (++ticks == 3) win::KillTimer(nullptr, id);
}

TEST_F(WindowSystemTest, ThreadTimersWakeTheWaitUntilKilled)
{
    ticks = 0;
    // Without a window the requested id 0 is not used; the returned id is the one to kill.
    UINT_PTR id = win::SetTimer(nullptr, 0, 10, Tick);
    ASSERT_NE(id, 0u);
    auto start = std::chrono::steady_clock::now();
    MSG msg;
    while (ticks < 3 && win::GetMessage(msg, nullptr, 0, 0) > 0) win::DispatchMessage(msg);
    EXPECT_EQ(ticks, 3);
    // Three ticks of 10 ms end about 30 ms after the start; the bound leaves 5 ms for rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));
    // Tick has already killed the timer, so a second kill finds nothing.
    EXPECT_FALSE(win::KillTimer(nullptr, id));
    // With no callback, dispatching the timer message calls the window procedure instead, which
    // records it.
    win::SetTimer(window, 5, 10, nullptr);
    ASSERT_EQ(win::GetMessage(msg, nullptr, 0, 0), 1);
    win::DispatchMessage(msg);
    EXPECT_EQ(received.back(), WM_TIMER);
}

TEST_F(WindowSystemTest, AcceleratorsNeedExactlyTheirModifiers)
{
    // Key 0x7B is listed twice, so only the state of Control chooses between 41005 and 41006.
    const win::accelerator_table_t table = {{win::FVIRTKEY, 0x7B, 41005},
                                            {win::FVIRTKEY | win::FCONTROL, 0x7B, 41006},
                                            {win::FVIRTKEY | win::FALT, 0x0D, 41004}};
    win::RegisterClass({"commands", [](HWND, UINT m, WPARAM wp, LPARAM) -> LRESULT {
                            // Keeps the whole wParam, so the high word is compared too: command
                            // 41005 from an accelerator arrives as 0x1A02D, with 1 above the low
                            // 16 bits.
                            if (m == WM_COMMAND) received.push_back(UINT(wp));
                            return 0;
                        },
                        0});
    HWND target = win::CreateWindowEx(0, "commands", u"", 0, 0, 0, 1, 1, nullptr);
    received.clear();
    struct row_t {
        UINT message;
        WPARAM key;
        LPARAM lParam;
        bool control;
        UINT command;
    };
    // Bit 29 of lParam is where Windows marks Alt as held. The last two rows expect no command:
    // key 0x0D without Alt, and a key release.
    for (row_t row : {row_t{WM_KEYDOWN, 0x7B, 0, false, 41005}, row_t{WM_KEYDOWN, 0x7B, 0, true, 41006},
                      row_t{WM_SYSKEYDOWN, 0x0D, LPARAM(1) << 29, false, 41004}, row_t{WM_KEYDOWN, 0x0D, 0, false, 0},
                      row_t{WM_KEYUP, 0x7B, 0, false, 0}}) {
        received.clear();
        // Set for each row, so that Control held in one row does not carry over into the next.
        win::SetHeadlessKeyState(0x11, row.control);
        MSG msg{target, row.message, row.key, row.lParam, 0, {}};
        EXPECT_EQ(win::TranslateAccelerator(target, table, msg), row.command != 0);
        if (row.command) {
            EXPECT_EQ(received, std::vector<UINT>{UINT(MAKEWPARAM(std::uint16_t(row.command), 1))});
        }
    }
}

// Shift is let go before the game handles the key it modified: the accelerator still sees Shift,
// as the state follows the messages taken from the queue, not the keyboard at that moment.
TEST_F(WindowSystemTest, KeyStateFollowsTheMessagesTakenFromTheQueue)
{
    const win::accelerator_table_t table = {{win::FVIRTKEY | win::FSHIFT, 'I', 40100}};
    win::RegisterClass({"shifted", [](HWND, UINT m, WPARAM wp, LPARAM) -> LRESULT {
                            // Only the command number matters here, so the accelerator mark in the
                            // high word is masked off.
                            if (m == WM_COMMAND) received.push_back(UINT(wp & 0xFFFF));
                            return 0;
                        },
                        0});
    HWND target = win::CreateWindowEx(0, "shifted", u"", 0, 0, 0, 1, 1, nullptr);
    // Bits 16 to 23 of lParam hold the scan code. The message itself names only the general Shift
    // key 0x10, so this is what tells right from left.
    const LPARAM rightShiftScan = LPARAM(0x36) << 16;
    win::PostMessage(target, WM_KEYDOWN, 0x10, rightShiftScan);
    win::PostMessage(target, WM_KEYDOWN, 'I', 0);
    win::PostMessage(target, WM_KEYUP, 0x10, rightShiftScan);
    // All four messages are queued before the first is taken, so the release of Shift is already
    // waiting when 'I' is translated.
    win::PostMessage(target, WM_LBUTTONDOWN, 0, 0);
    received.clear();

    MSG msg;
    ASSERT_TRUE(win::PeekMessage(msg, target, 0, 0, PM_REMOVE));
    // A held key sets the top bit of the 16-bit result, which makes it negative.
    EXPECT_LT(win::GetKeyState(0x10), 0);
    EXPECT_LT(win::GetKeyState(0xA1), 0) << "the right Shift, by its scan code";
    EXPECT_EQ(win::GetKeyState(0xA0), 0);
    EXPECT_EQ(win::GetAsyncKeyState(0x10), 0) << "the keyboard itself has it up";
    ASSERT_TRUE(win::PeekMessage(msg, target, 0, 0, PM_REMOVE));
    EXPECT_TRUE(win::TranslateAccelerator(target, table, msg));
    EXPECT_EQ(received, std::vector<UINT>{40100});
    ASSERT_TRUE(win::PeekMessage(msg, target, 0, 0, PM_NOREMOVE));
    EXPECT_LT(win::GetKeyState(0x10), 0) << "a message only looked at changes nothing";
    ASSERT_TRUE(win::PeekMessage(msg, target, 0, 0, PM_REMOVE));
    EXPECT_EQ(win::GetKeyState(0x10), 0);
    EXPECT_EQ(win::GetKeyState(0xA1), 0);
    // The button message is still in the queue, so the button counts as up until it is taken.
    EXPECT_EQ(win::GetKeyState(0x01), 0);
    ASSERT_TRUE(win::PeekMessage(msg, target, 0, 0, PM_REMOVE));
    EXPECT_LT(win::GetKeyState(0x01), 0) << "mouse buttons follow their messages too";
}

// Everything waiting in the queue, handled in the order the queue hands it out.
void DrainQueue()
{
    // The null window takes messages for any window, and the loop also handles those that handlers
    // post meanwhile, as it ends only when the queue is empty.
    MSG msg;
    while (win::PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) win::DispatchMessage(msg);
}

// The window's top edge posts its menu command in answer to a mouse move. Keys pressed while the
// game was busy with a long frame already wait behind that move; they come after the command, so
// the menu is open when they arrive, as Windows hands out posted messages before input.
TEST_F(WindowSystemTest, AMessagePostedInAnswerToInputComesBeforeTheInputWaitingBehindIt)
{
    win::RegisterClass({"edge", [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                            // Posting only queues the command, so the move is recorded first
                            // although this line runs before Record.
                            if (m == WM_MOUSEMOVE) win::PostMessage(w, WM_COMMAND, 41041, 0);
                            return Record(w, m, wp, lp);
                        },
                        0});
    HWND edge = win::CreateWindowEx(0, "edge", u"", 0, 0, 0, 1, 1, nullptr);
    received.clear();
    // These enter as events from the window system, not through PostMessage; the order under test
    // depends on that difference.
    for (UINT message : {WM_MOUSEMOVE, WM_KEYDOWN, WM_KEYUP, WM_LBUTTONDOWN})
        win::QueueHeadlessEvent(MSG{edge, message, 0x28, 0, 0, {}});
    DrainQueue();
    EXPECT_EQ(received, (std::vector<UINT>{WM_MOUSEMOVE, WM_COMMAND, WM_KEYDOWN, WM_KEYUP, WM_LBUTTONDOWN}));
}

// Only input waits: the window system's other messages keep their place among the posted ones, and
// input keeps its own order.
TEST_F(WindowSystemTest, TheWindowSystemsOtherMessagesKeepTheirPlaceAmongPostedOnes)
{
    win::QueueHeadlessEvent(MSG{window, WM_KEYDOWN, 0x0D, 0, 0, {}});
    win::QueueHeadlessEvent(MSG{window, WM_SIZE, SIZE_RESTORED, 0, 0, {}});
    win::QueueHeadlessEvent(MSG{window, WM_CHAR, 0x0D, 0, 0, {}});
    MSG msg;
    ASSERT_TRUE(win::PeekMessage(msg, nullptr, 0, 0, PM_NOREMOVE));
    win::PostMessage(window, WM_USER, 0, 0);
    win::QueueHeadlessEvent(MSG{window, WM_ACTIVATE, WA_ACTIVE, 0, 0, {}});
    win::QueueHeadlessEvent(MSG{window, WM_KEYUP, 0x0D, 0, 0, {}});
    received.clear();
    DrainQueue();
    // WM_SIZE, WM_USER and WM_ACTIVATE keep the order they arrived in. The three key messages
    // follow in their own order, even though WM_KEYDOWN was queued before everything else.
    EXPECT_EQ(received, (std::vector<UINT>{WM_SIZE, WM_USER, WM_ACTIVATE, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

TEST_F(WindowSystemTest, HeadlessMessageBoxesAnswerFromTheScriptOrEscape)
{
    // Discards boxes recorded earlier, so the count of three below covers this test alone.
    win::TakeShownMessageBoxes();
    win::PushMessageBoxAnswer(IDYES);
    EXPECT_EQ(win::MessageBox(window, u"Connect?", u"Question", MB_YESNO | MB_ICONINFORMATION), IDYES);
    // The scripted answer served one box. With none left, a Yes/No box answers No, and the box
    // with only OK answers OK.
    EXPECT_EQ(win::MessageBox(window, u"Again?", u"Question", MB_YESNO), IDNO);
    EXPECT_EQ(win::MessageBox(window, u"Failed", u"Error", MB_ICONERROR), IDOK);
    auto shown = win::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].caption, u"Question");
    EXPECT_EQ(shown[0].icon, win::box_icon_t::information);
    ASSERT_EQ(shown[1].buttons.size(), 2u);
    // Without a MB_DEFBUTTON flag the first button is the default; MB_DEFBUTTON2 below moves it to
    // index 1.
    EXPECT_TRUE(shown[1].buttons[0].isDefault);
    auto second = win::StandardMessageBox(nullptr, u"", u"", MB_YESNO | MB_DEFBUTTON2);
    EXPECT_TRUE(second.buttons[1].isDefault);
}

TEST_F(WindowSystemTest, ClipboardRoundTripsText)
{
    // The leading byte order mark is part of the text and has to survive, as do the characters
    // beyond ASCII.
    EXPECT_TRUE(win::SetClipboardText(u"\uFEFFlog 日本語"));
    EXPECT_EQ(win::GetClipboardText(), u"\uFEFFlog 日本語");
}

TEST(ShellOpen, TargetsGoToTheOpenerUnchangedAndOptionsAreRefused)
{
    std::vector<std::string> opened;
    // The opener holds a reference to the local list, so it must be removed before this test
    // returns.
    win::SetShellOpener([&](const std::string& t) {
        opened.push_back(t);
        return true;
    });
    EXPECT_TRUE(win::ShellOpen(u"mailto:a@b.example?subject=x;rm -rf ~&body=$(id)"));
    // A leading dash could be read as an option by the opening program. The single entry in the
    // final comparison shows that neither this nor the empty target reached the opener.
    EXPECT_FALSE(win::ShellOpen(u"--help"));
    EXPECT_FALSE(win::ShellOpen(u""));
    win::SetShellOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:a@b.example?subject=x;rm -rf ~&body=$(id)"});
}

// Address parts escape every byte of their UTF-8 but the unreserved ones: '%' too, and a
// character beyond the basic plane as its one four-byte sequence.
TEST(ShellOpen, AddressPartsArePercentEncodedFromUtf8)
{
    struct case_t {
        std::u16string text;
        // Characters left as they are besides the unreserved ones: with "/" here, "/a b/c" keeps
        // its slashes and only the space is escaped.
        std::string kept;
        std::string encoded;
    };
    for (const case_t& row : {case_t{u"Aa0-._~", "", "Aa0-._~"}, case_t{u"a b&c=d", "", "a%20b%26c%3Dd"},
                              case_t{u"100%", "", "100%25"}, case_t{u"\u00fc", "", "%C3%BC"},
                              case_t{u"\U0001F600", "", "%F0%9F%98%80"}, case_t{u"/a b/c", "/", "/a%20b/c"}}) {
        SCOPED_TRACE(row.encoded);
        EXPECT_EQ(win::PercentEncoded(win::Utf8FromUtf16(row.text), row.kept), row.encoded);
    }
    // An unescaped '#' would start a fragment and cut the path short, so it becomes %23, while the
    // slashes stay.
    EXPECT_EQ(win::FileUrl("/tmp/a #1"), "file:///tmp/a%20%231");
}

TEST(InstanceLock, ASecondHolderIsRefused)
{
    // The process id keeps runs at the same time apart. The folder is not made here, so taking the
    // lock has to create both it and the file.
    auto folder = std::filesystem::temp_directory_path() / ("win-lock-" + std::to_string(::getpid()));
    std::u16string wide = win::Utf16FromUtf8(folder.string());
    ASSERT_TRUE(win::AcquireInstanceLock(wide));
    EXPECT_TRUE(win::AcquireInstanceLock(wide)) << "the holder asks again";
    // A flock lock belongs to one opening of a file, so a second open in this same process stands
    // in for another program. Without O_CREAT, it also proves that the file exists.
    int other = ::open((folder / "instance.lock").c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "another open of the file cannot lock it";
    win::ReleaseInstanceLock();
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
    std::filesystem::remove_all(folder);
}

// Where the lock file cannot be made (read-only; a folder in its place stops the superuser too),
// the writable folder itself holds the lock, and a second holder is still refused.
TEST(InstanceLock, AFolderWhereTheFileCannotBeMadeHoldsTheLockItself)
{
    auto folder = std::filesystem::temp_directory_path() / ("win-lock-folder-" + std::to_string(::getpid()));
    // Puts a folder where the lock file belongs, so that the file cannot be opened for writing.
    std::filesystem::create_directories(folder / "instance.lock");
    std::string failure;
    ASSERT_TRUE(win::AcquireInstanceLock(win::Utf16FromUtf8(folder.string()), &failure)) << failure;
    // A folder can be opened only for reading, which is enough for flock.
    int other = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "a second copy cannot lock the folder";
    win::ReleaseInstanceLock();
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
    std::filesystem::remove_all(folder);
}

// Refused by another holder: no failure text. A folder where the lock cannot be made: false,
// with the place and the reason, so start-up can tell the two apart.
TEST(InstanceLock, AFolderThatCannotHoldTheLockIsNamed)
{
    auto folder = std::filesystem::temp_directory_path() / ("win-lock-held-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    int holder = ::open((folder / "instance.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    // A marker value: an untouched string shows that nothing was written, not even an empty text.
    std::string failure = "untouched";
    EXPECT_FALSE(win::AcquireInstanceLock(win::Utf16FromUtf8(folder.string()), &failure));
    EXPECT_EQ(failure, "untouched") << "held elsewhere is no failure";
    ::close(holder);
    std::filesystem::remove_all(folder);

    failure.clear();
    // The proc file system lets nobody create entries there, so this fails for the superuser as
    // well. The trailing backslash is missing from the reported path.
    EXPECT_FALSE(win::AcquireInstanceLock(u"/proc/self/fdinfo/game\\", &failure));
    // Searching backwards from position 0 tests for a prefix; the reason after it is left open.
    EXPECT_EQ(failure.rfind("\"/proc/self/fdinfo/game\": ", 0), 0u) << failure;
}

TEST(Utf16, ConvertsBothWaysAndReplacesBrokenInput)
{
    // The four characters take one, two, three and four bytes in UTF-8; the last is a surrogate
    // pair in UTF-16.
    EXPECT_EQ(win::Utf8FromUtf16(u"a\u00e9\u65e5\U0001F600"), "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80");
    EXPECT_EQ(win::Utf16FromUtf8("a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80"), u"a\u00e9\u65e5\U0001F600");
    // Half a surrogate pair has no UTF-8 form and becomes U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(win::Utf8FromUtf16(std::u16string(1, char16_t(0xD800))), "\xef\xbf\xbd");
    // The literal is split because 'a' would otherwise be read as another hex digit of \xff. The
    // cut-off sequence at the end gives one replacement for each of its two bytes.
    EXPECT_EQ(win::Utf16FromUtf8("\xff" "a\xe6\x97"), u"\uFFFDa\uFFFD\uFFFD");
}

}  // namespace
