// The disguise screens on the headless window system and the scripted dialogs: what each
// disguise hides and silences, its questions, the tray's clicks and menu, and the memo editor.
#include "system/disguise/disguise.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include "../sound/audio_test_support.h"
#include "app/frame_step.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "app/window_procedure.h"
#include "base/file_names.h"
#include "base/fonts_by_language.h"
#include "platform/input/virtual_keys.h"
#include "platform/win/dialog/dialog.h"
#include "platform/win/dialog/tray_icon.h"
#include "sound/music_stream.h"
#include "sound/sound_device.h"
#include "system/disguise/disguise_icons.h"
#include "system/disguise/disguise_question.h"
#include "system/disguise/disguise_services.h"
#include "system/disguise/memo_editor.h"
#include "system/disguise/memo_text.h"
#include "system/disguise/tray_disguise.h"

namespace {

namespace win = rothmel::win;
namespace disguise = rothmel::disguise;
using rothmel::app::ShellServices;

// The bottom of the attenuation scale, which stands for a linear volume of 0.
constexpr std::int32_t kSilence = -10000;

// Adds to the sound fixture what a disguise touches: a visible titled main window, known volumes,
// the shell services and scripted dialogs. Most of this is global state, so SetUp gives it known
// values and TearDown undoes what would reach into the next test.
class DisguiseTest : public audio_test::SoundTest {
protected:
    void SetUp() override
    {
        audio_test::SoundTest::SetUp();
        // The memo is kept below this folder, so pointing it at root_ keeps the test's memo out of
        // the user's own data and lets the base TearDown delete it.
        setenv("XDG_DATA_HOME", root_.c_str(), 1);
        // Replaces the "saves" folder name given by the base SetUp, so it has to come after that
        // call; MemoFile relies on the new name.
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
        win::SetDialogBackend(win::dialog_backend_kind_t::scripted);
        mainSettings = MainSettings();
        windowedMode = 1;
        mainWindow = window_;
        win::SetWindowText(mainWindow, u"Game");
        win::ShowWindow(mainWindow, SW_SHOW);
        // A value other than 0 tells a volume that was given back from one merely reset to full.
        SetSoundMasterVolume(-300);
        music_cap = 10000;
        // Copied before the disguise services and the test's own clear_target go in, so that
        // TearDown can put the former table back.
        saved_ = ShellServices();
        disguise::InstallDisguiseServices(ShellServices().menus);
        // Records the colours instead of drawing. The lambda holds this fixture's address, so it
        // must not outlive the test; restoring saved_ drops it.
        ShellServices().graphics.clear_target = [this](std::uint32_t colour) {
            cleared_.push_back(colour);
            return S_OK;
        };
        // Without a tray unless a test asks for one; this also undoes the setting of an earlier
        // test.
        win::SetScriptedTrayPresent(false);
    }

    void TearDown() override
    {
        // Ends a disguise the test left active while the window and the services still exist; the
        // base TearDown destroys the window.
        disguise::EndDisguise();
        ShellServices() = saved_;
        mainWindow = nullptr;
        unsetenv("XDG_DATA_HOME");
        audio_test::SoundTest::TearDown();
    }

    // Queues the button press for a question that opens later, so it is called before the step
    // that asks. The id is captured by value because the lambda runs after this function has
    // returned.
    static void Answer(int id)
    {
        win::PushDialogAnswer([id](HWND dialog) { win::PressDialogButton(dialog, id); });
    }

    // Sets both screen modes alike, so a test can switch windowedMode without changing the kind.
    void SetKinds(std::int32_t kind)
    {
        mainSettings.WindowDisguiseType = kind;
        mainSettings.FullScreenDisguiseType = kind;
    }

    std::filesystem::path MemoFile() const { return root_ / "QuillfenWorks" / "brenmora_2" / "memo.txt"; }

    std::vector<std::uint8_t> MemoBytes() const
    {
        // A missing file gives an empty vector, which then fails the comparison with the expected
        // bytes.
        std::ifstream in(MemoFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Whether a message of that kind waits for the main window (taken off the queue).
    static bool Posted(UINT message, WPARAM wParam)
    {
        MSG msg;
        bool found = false;
        // Empties the main window's queue even after a match and dispatches nothing. A second call
        // therefore cannot find a message the first one took, and the window does not act on it.
        while (win::PeekMessage(msg, mainWindow, 0, 0, PM_REMOVE))
            found = found || (msg.message == message && msg.wParam == wParam);
        return found;
    }

    std::vector<std::uint32_t> cleared_;
    rothmel::app::shell_services_t saved_;
};

TEST(DisguiseKind, SettingsValuesGiveTheirKindAndAnyOtherGivesTheBlackScreen)
{
    const std::pair<std::int32_t, disguise::disguise_kind_t> cases[] = {
        {0, disguise::disguise_kind_t::none},   {1, disguise::disguise_kind_t::black},
        {2, disguise::disguise_kind_t::editor}, {3, disguise::disguise_kind_t::tray},
        {4, disguise::disguise_kind_t::black},  {-1, disguise::disguise_kind_t::black}};
    for (const auto& [setting, kind] : cases) EXPECT_EQ(disguise::DisguiseKindOf(setting), kind) << setting;
}

TEST_F(DisguiseTest, KindNoneForTheScreenModeDisablesTheCommand)
{
    // The two modes get different kinds, so the answers show which setting is read.
    mainSettings.WindowDisguiseType = 0;
    mainSettings.FullScreenDisguiseType = 1;
    EXPECT_FALSE(ShellServices().menus.can_toggle_disguise());
    EXPECT_FALSE(disguise::ToggleDisguise());
    windowedMode = 0;
    EXPECT_TRUE(ShellServices().menus.can_toggle_disguise()) << "the full-screen kind counts in full screen";
}

TEST_F(DisguiseTest, TheBlackScreenSilencesEmptiesTheTitleDrawsBlackAndGivesEverythingBack)
{
    SetKinds(1);
    ASSERT_TRUE(disguise::ToggleDisguise());
    auto& menus = ShellServices().menus;
    ASSERT_TRUE(menus.disguise_active());
    EXPECT_EQ(win::GetWindowText(mainWindow), u"");
    EXPECT_EQ(win::GetWindowIcon(mainWindow), disguise::DisguiseIcon(disguise::kDisguiseIcon));
    EXPECT_EQ(GetSoundMasterVolume(), kSilence);
    // Music has a cap of its own beside the master volume, and the disguise lowers both.
    EXPECT_EQ(music_cap.load(), 0);
    EXPECT_TRUE(menus.disguise_present());
    // Opaque black, and exactly one clear: the list has been collecting since SetUp.
    EXPECT_EQ(cleared_, std::vector<std::uint32_t>{0xFF000000});

    // The question: the empty title as caption; No keeps the disguise.
    std::u16string caption = u"unset", text;
    // Runs inside the ToggleDisguise call below, when the question opens, so the captured locals
    // are still alive. The caption starts as "unset" to tell an empty caption from a question that
    // was not asked.
    win::PushDialogAnswer([&](HWND dialog) {
        caption = win::GetDialogTitle(dialog);
        text = win::GetDlgItemText(dialog, disguise::kQuestionText);
        win::PressDialogButton(dialog, IDNO);
    });
    // With a disguise active the same command asks to end it, and false means that nothing
    // changed.
    EXPECT_FALSE(disguise::ToggleDisguise());
    EXPECT_EQ(caption, u"");
    EXPECT_EQ(text, u"戻しますか？");
    EXPECT_TRUE(menus.disguise_active());

    Answer(IDYES);
    EXPECT_TRUE(disguise::ToggleDisguise());
    EXPECT_FALSE(menus.disguise_active());
    EXPECT_EQ(win::GetWindowText(mainWindow), u"Game");
    // SetUp gave the window no icon, so null is the state before the disguise.
    EXPECT_EQ(win::GetWindowIcon(mainWindow), nullptr);
    EXPECT_EQ(GetSoundMasterVolume(), -300);
    EXPECT_EQ(music_cap.load(), 10000);
}

TEST_F(DisguiseTest, ClosingTheWindowAsksTheQuitQuestion)
{
    SetKinds(1);
    ASSERT_TRUE(disguise::ToggleDisguise());
    std::u16string text;
    win::PushDialogAnswer([&](HWND dialog) {
        text = win::GetDlgItemText(dialog, disguise::kQuestionText);
        win::PressDialogButton(dialog, IDNO);
    });
    EXPECT_EQ(ShellServices().menus.disguise_close(), 1) << "No keeps the program running";
    EXPECT_EQ(text, u"終了しますか？");
    Answer(IDYES);
    EXPECT_EQ(ShellServices().menus.disguise_close(), 0);
}

TEST_F(DisguiseTest, WithoutATrayTheTrayKindFallsBackToTheBlackScreenAndTheWindowShows)
{
    SetKinds(3);
    ASSERT_TRUE(disguise::ToggleDisguise());
    // The setting still says tray; the type of the object shows which disguise was really made.
    EXPECT_NE(dynamic_cast<disguise::black_screen_t*>(disguise::CurrentDisguise()), nullptr);
    EXPECT_TRUE(win::IsWindowVisible(mainWindow));
    EXPECT_EQ(GetSoundMasterVolume(), kSilence);
}

TEST_F(DisguiseTest, TheTrayIconHidesTheWindowAndItsClickAsksToRestore)
{
    SetKinds(3);
    // Has to come before the toggle, which falls back to the black screen when no tray is present.
    win::SetScriptedTrayPresent(true);
    ASSERT_TRUE(disguise::ToggleDisguise());
    ASSERT_NE(dynamic_cast<disguise::tray_disguise_t*>(disguise::CurrentDisguise()), nullptr);
    EXPECT_TRUE(win::TrayIconShown());
    EXPECT_FALSE(win::IsWindowVisible(mainWindow));
    EXPECT_EQ(win::GetWindowText(mainWindow), u"Game") << "the tray keeps the title";
    EXPECT_EQ(ShellServices().menus.disguise_show_command(), SW_HIDE);

    // Called directly, in place of the window procedure. A result of 0 means the message was dealt
    // with, 1 that it goes on to the usual handling.
    auto& filter = ShellServices().menus.disguise_filter;
    EXPECT_EQ(filter(mainWindow, disguise::WM_APP_TRAY, 1, win::WM_LBUTTONUP), 0);
    // The click restores nothing by itself, it posts the command. Posted takes that off the queue
    // undispatched, so the test makes the toggle itself below.
    EXPECT_TRUE(Posted(WM_COMMAND, cmdDisguise)) << "the click gives the disguise command";
    EXPECT_EQ(filter(mainWindow, WM_KEYDOWN, 0, 0), 1) << "other messages pass";

    Answer(IDYES);
    EXPECT_TRUE(disguise::ToggleDisguise()) << "made in window mode it asks first";
    EXPECT_TRUE(win::IsWindowVisible(mainWindow));
    EXPECT_FALSE(win::TrayIconShown());
    EXPECT_EQ(GetSoundMasterVolume(), -300);
}

TEST_F(DisguiseTest, TheTrayMadeInFullScreenRestoresWithoutAQuestion)
{
    SetKinds(3);
    // Set before the toggle, since the mode in which the tray was made decides whether restoring
    // asks.
    windowedMode = 0;
    win::SetScriptedTrayPresent(true);
    ASSERT_TRUE(disguise::ToggleDisguise());
    EXPECT_TRUE(disguise::ToggleDisguise());
    EXPECT_EQ(disguise::CurrentDisguise(), nullptr) << "no question was asked (an unanswered one answers No)";
}

TEST_F(DisguiseTest, TheTrayMenusExitAsksWhileHiddenAndAfterYesTheWindowStaysHidden)
{
    SetKinds(3);
    win::SetScriptedTrayPresent(true);
    ASSERT_TRUE(disguise::ToggleDisguise());
    auto& filter = ShellServices().menus.disguise_filter;

    // The menu choice and the answer are both used up within the one filter call below: the menu
    // gives Exit, and Exit opens the question.
    win::PushTrayMenuChoice(disguise::kTrayExit);
    Answer(IDNO);
    EXPECT_EQ(filter(mainWindow, disguise::WM_APP_TRAY, 1, win::WM_RBUTTONUP), 0);
    EXPECT_TRUE(win::TrayIconShown()) << "No changes nothing";
    EXPECT_FALSE(Posted(WM_APP_DESTROY, 0));

    win::PushTrayMenuChoice(disguise::kTrayExit);
    Answer(IDYES);
    EXPECT_EQ(filter(mainWindow, disguise::WM_APP_TRAY, 1, win::WM_RBUTTONUP), 0);
    EXPECT_TRUE(Posted(WM_APP_DESTROY, 0));
    EXPECT_FALSE(win::TrayIconShown());
    // After Yes the icon is gone, but ending the disguise must not bring the window back as
    // restoring does.
    disguise::EndDisguise();
    EXPECT_FALSE(win::IsWindowVisible(mainWindow)) << "the program ends hidden";

    // A dismissed menu passes the message on.
    win::ShowWindow(mainWindow, SW_SHOW);
    // The former disguise has ended, so this makes a new one instead of asking to restore.
    ASSERT_TRUE(disguise::ToggleDisguise());
    // No menu choice is queued, which stands for a menu closed without one.
    EXPECT_EQ(filter(mainWindow, disguise::WM_APP_TRAY, 1, win::WM_RBUTTONUP), 1);
}

// --- The memo editor ---------------------------------------------------------------------------

class MemoEditorTest : public DisguiseTest {
protected:
    void SetUp() override
    {
        DisguiseTest::SetUp();
        // After the base SetUp, which resets mainSettings and would wipe the kind.
        SetKinds(2);
    }

    // Runs the editor with `act` as the player.
    bool RunEditor(std::function<void(HWND editor)> act)
    {
        // The editor runs within ToggleDisguise, so `act` has finished when this returns. Tests
        // can capture locals by reference and check them afterwards.
        win::PushDialogAnswer([act](HWND editor) { act(editor); });
        return disguise::ToggleDisguise();
    }
};

TEST_F(MemoEditorTest, EscAsksToQuitAndNoKeepsThenF1AndYesWritesTheMemoAndGivesTheGameBack)
{
    // Each flag starts as the opposite of what is expected, so the test fails if the editor's
    // script does not run.
    bool aliveAfterNo = false, mainHidden = false, silent = false, meanwhileToggled = true;
    std::u16string title, caption;
    const bool ran = RunEditor([&](HWND editor) {
        title = win::GetDialogTitle(editor);
        mainHidden = !win::IsWindowVisible(mainWindow);
        silent = GetSoundMasterVolume() == kSilence;
        // Line ends of two kinds, a lone LF and a lone CR, which the written file must turn into
        // CR LF.
        win::TypeDialogText(editor, disguise::kMemoEdit, u"first line\nsecond\rthird");
        // Queued from within the editor's own script: the question opens on top of the editor when
        // Esc is pressed.
        win::PushDialogAnswer([&](HWND question) {
            caption = win::GetDialogTitle(question);
            win::PressDialogButton(question, IDNO);
        });
        win::PressDialogKey(editor, vk::ESCAPE);
        // The text also still has its typed line ends; they are changed for the file, not in the
        // open editor.
        aliveAfterNo = win::GetDlgItemText(editor, disguise::kMemoEdit) == u"first line\nsecond\rthird";
        // The main window's disguise command meanwhile leaves the editor alone.
        meanwhileToggled = disguise::ToggleDisguise();
        Answer(IDYES);
        win::PressDialogKey(editor, vk::F1);
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(title, u"無題 - メモ帳");
    EXPECT_EQ(caption, u"メモ帳");
    EXPECT_TRUE(mainHidden) << "in window mode the editor stands instead of the game";
    EXPECT_TRUE(silent);
    EXPECT_TRUE(aliveAfterNo);
    EXPECT_FALSE(meanwhileToggled);
    EXPECT_EQ(disguise::CurrentDisguise(), nullptr);
    EXPECT_FALSE(Posted(WM_APP_DESTROY, 0)) << "restoring does not quit";
    EXPECT_TRUE(win::IsWindowVisible(mainWindow));
    EXPECT_EQ(win::GetWindowText(mainWindow), u"Game");
    EXPECT_EQ(win::GetWindowIcon(mainWindow), nullptr);
    EXPECT_EQ(GetSoundMasterVolume(), -300);

    // The expected file text: the byte order mark, then CR LF for both the LF and the CR that were
    // typed.
    const std::u16string stored = u"\uFEFFfirst line\r\nsecond\r\nthird";
    std::vector<std::uint8_t> expected;
    for (char16_t c : stored) {
        // Low byte first, so the mark U+FEFF becomes FF FE.
        expected.push_back(static_cast<std::uint8_t>(c & 0xFF));
        expected.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    EXPECT_EQ(MemoBytes(), expected) << "UTF-16LE with its mark, CR LF line ends";

    std::u16string shown;
    // This editor reads the file just written, and the mark must not show up as a character.
    RunEditor([&](HWND editor) { shown = win::GetDlgItemText(editor, disguise::kMemoEdit); });
    EXPECT_EQ(shown, u"first line\r\nsecond\r\nthird") << "the next editor shows the memo";
}

TEST_F(MemoEditorTest, TheMemoIsWrittenInTheInterfaceFontScaledForTheMonitor)
{
    win::SetScriptedDialogDpi(144);
    std::optional<win::control_font_t> font;
    RunEditor([&](HWND editor) {
        // Read while the editor is open, as the control goes away with it; the optional stays
        // empty if there was no font.
        font = win::GetControlFont(win::GetDlgItem(editor, disguise::kMemoEdit));
        Answer(IDYES);
        win::PressDialogKey(editor, vk::F1);
    });
    // Put back before the assertions, since a failing ASSERT leaves the test at once and would
    // pass 144 on to later tests.
    win::SetScriptedDialogDpi(96);
    ASSERT_TRUE(font.has_value());
    // 14 * 144 / 96 = 21.
    EXPECT_EQ(font->height, 21) << "14 pixels at 144 DPI";
    const LOGFONTW& ui = GetUiFontSpec().records[0].logfont;
    EXPECT_EQ(font->face, std::u16string(ui.lfFaceName));
}

TEST_F(MemoEditorTest, ExitAndYesQuitsTheProgram)
{
    RunEditor([](HWND editor) {
        Answer(IDYES);
        win::ChooseDialogMenuItem(editor, disguise::kEditorExit);
    });
    // Exit posts the quit message, which is the difference from restoring with F1.
    EXPECT_TRUE(Posted(WM_APP_DESTROY, 0));
    EXPECT_EQ(disguise::CurrentDisguise(), nullptr);
}

TEST_F(MemoEditorTest, InFullScreenTheEditorCoversTheGameAndSnapsBackWhenMoved)
{
    windowedMode = 0;
    // The base fixture creates the window with no size. A real one makes the comparison of left
    // and right edges meaningful.
    win::SetWindowPos(mainWindow, nullptr, 0, 0, 800, 600, 0);
    RECT game{}, placed{}, afterDrag{};
    bool mainVisible = false;
    win::GetWindowRect(mainWindow, game);
    RunEditor([&](HWND editor) {
        win::GetDialogRect(editor, placed);
        // Moves the editor as a player dragging it would; the rectangle read next must be back on
        // the game's corner.
        win::DragDialog(editor, 40, 25);
        win::GetDialogRect(editor, afterDrag);
        mainVisible = win::IsWindowVisible(mainWindow);
        Answer(IDYES);
        win::ChooseDialogMenuItem(editor, disguise::kEditorRestore);
    });
    EXPECT_EQ(placed.left, game.left);
    EXPECT_EQ(placed.right, game.right);
    EXPECT_EQ(afterDrag.left, game.left);
    EXPECT_EQ(afterDrag.top, game.top);
    EXPECT_TRUE(mainVisible) << "the full-screen editor covers the game window";
}

TEST_F(MemoEditorTest, AMemoThatCannotBeWrittenIsLoggedShownAgainAndWrittenLater)
{
    RunEditor([this](HWND editor) {
        // A folder where the file should be, made once the memo was read: nothing can be
        // written over it.
        std::filesystem::create_directories(MemoFile());
        win::TypeDialogText(editor, disguise::kMemoEdit, u"kept\n");
        Answer(IDYES);
        win::PressDialogKey(editor, vk::F1);
    });
    // The text that could not be written is held in memory instead of being lost with the editor.
    EXPECT_TRUE(disguise::MemoPending());
    std::u16string shown;
    RunEditor([&](HWND editor) {
        // The folder still stands in the file's place, so the text shown comes from the pending
        // memo. The write on closing fails again and the memo stays pending.
        shown = win::GetDlgItemText(editor, disguise::kMemoEdit);
        Answer(IDYES);
        win::PressDialogKey(editor, vk::F1);
    });
    EXPECT_EQ(shown, u"kept\r\n") << "shown without its mark";
    // The folder is empty, so a plain remove takes it away and frees the name for the file.
    std::filesystem::remove(MemoFile());
    EXPECT_TRUE(disguise::WritePendingMemo());
    EXPECT_FALSE(disguise::MemoPending());
    // Two bytes of mark and six characters of two bytes, "kept" with CR LF: 14 bytes.
    EXPECT_EQ(MemoBytes().size(), 2u + 2u * 6u);
}

// A memo.txt the editor cannot read is shown as a notice the player cannot edit, and closing
// the editor leaves it as it was.
TEST_F(MemoEditorTest, AnUnreadableMemoFileIsShownReadOnlyAndNeverWrittenOver)
{
    struct Case {
        const char* label;
        std::function<void(const std::filesystem::path&)> make;
    };
    // The folder case comes first: its create_directories also makes the parent folders, which the
    // ofstream of the second case needs and would not create.
    const Case cases[] = {
        {"a folder", [](const std::filesystem::path& memo) { std::filesystem::create_directories(memo); }},
        {"past the limit",
         [](const std::filesystem::path& memo) {
             std::ofstream(memo, std::ios::binary) << "kept";
             // One byte past the limit, the smallest size that must be refused. The "kept" at the
             // start stays, to be checked afterwards.
             std::filesystem::resize_file(memo, disguise::kMemoFileLimit + 1);  // sparse
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears what the previous case left under the name; on the first round there is nothing
        // to remove, which is no error.
        std::filesystem::remove_all(MemoFile());
        c.make(MemoFile());
        const bool folder = std::filesystem::is_directory(MemoFile());
        std::u16string shown, afterTyping;
        RunEditor([&](HWND editor) {
            shown = win::GetDlgItemText(editor, disguise::kMemoEdit);
            win::TypeDialogText(editor, disguise::kMemoEdit, u"typed");
            afterTyping = win::GetDlgItemText(editor, disguise::kMemoEdit);
            // Even a Yes on closing, which writes an ordinary memo, must leave this file alone.
            Answer(IDYES);
            win::PressDialogKey(editor, vk::F1);
        });
        // The notice is recognised by the file name in it, so the test does not depend on its
        // wording.
        EXPECT_NE(shown.find(u"memo.txt"), std::u16string::npos) << "a notice, not an empty memo";
        EXPECT_EQ(afterTyping, shown) << "the notice cannot be edited";
        // The typed text must not be kept for a later write either, as that would replace the file
        // then.
        EXPECT_FALSE(disguise::MemoPending());
        EXPECT_EQ(std::filesystem::is_directory(MemoFile()), folder);
        if (!folder) {
            // Size and first bytes together show that the file was neither cut, replaced nor
            // written at its start.
            EXPECT_EQ(std::filesystem::file_size(MemoFile()), disguise::kMemoFileLimit + 1);
            std::ifstream in(MemoFile(), std::ios::binary);
            char head[4] = {};
            in.read(head, sizeof head);
            // The length is given because head has no terminating zero.
            EXPECT_EQ(std::string(head, sizeof head), "kept");
        }
    }
}

}  // namespace
