/*
 * Runs a text editor window in the game's place and keeps what is typed as a memo on disk.
 * RunMemoEditorDisguise makes the editor the current disguise and stays in its modal loop; the
 * dialog procedure finds the object again for each message, Open fills the window and Close saves
 * the text. A save goes first to a cache that lives as long as the program, so a memo whose write
 * fails is kept, shown by the next editor and can be written later.
 */
#include "system/disguise/memo_editor.h"

#include <array>
#include <utility>

#include "app/cursor.h"
#include "app/dialog_timer.h"
#include "app/main_window.h"
#include "app/scaled_control_font.h"
#include "app/shell_identity.h"
#include "app/window_procedure.h"
#include "base/debug_log.h"
#include "base/file.h"
#include "base/file_names.h"
#include "base/fonts_by_language.h"
#include "base/language_record.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/input/virtual_keys.h"
#include "system/disguise/disguise_icons.h"
#include "system/disguise/memo_text.h"

namespace rothmel::disguise {
namespace {

constexpr int kToggleCommand = 41027;

constexpr std::array<const char16_t*, 4> kMemoFonts = {u"Consolas", u"ＭＳ ゴシック", u"SimHei", u"MingLiU"};

// The memo that could not be written yet, with its mark and CR LF line ends.
struct memo_cache_t {
    bool pending = false;
    std::u16string text;
};

memo_cache_t& MemoCache()
{
    static memo_cache_t cache;
    return cache;
}

std::u16string MemoPath() { return CreateSaveFileName(0, u"memo.txt"); }

// The cache must hold at least the mark: substr(1) drops it because EncodeMemoFile adds its own,
// and on an empty string it would throw. A failure leaves the cache untouched, so the memo stays
// pending.
bool WriteMemo(memo_cache_t& cache)
{
    const std::u16string path = MemoPath();
    const std::vector<std::uint8_t> bytes = EncodeMemoFile(std::u16string_view(cache.text).substr(1));
    if (path.empty() || SaveFile(path, bytes.data(), bytes.size(), true) != 1) return false;
    cache.text.clear();
    cache.pending = false;
    return true;
}

memo_read_t ReadMemo()
{
    memo_cache_t& cache = MemoCache();
    // A pending memo is newer than the file and goes first; showing the file instead would lose it
    // at the next save.
    if (cache.pending) return {cache.text.substr(1), true};
    const std::u16string path = MemoPath();
    if (path.empty()) return {};
    memo_read_t memo = ReadMemoFile(path, platform::GetThreadCodePage());
    if (!memo.readable)
        DebugPrintf("Error: TDISGUISE_NOTEPAD: %s", "The memo cannot be read: it is shown read-only and left as it is.");
    return memo;
}

void SaveMemo(const std::u16string& shown)
{
    memo_cache_t& cache = MemoCache();
    // Filled before the write, so that a failure leaves the text pending. The mark keeps even an
    // empty memo one unit long; a, LF, b is cached as five units: mark, a, CR, LF, b.
    cache.text = u"\uFEFF" + NormalizeLineEnds(shown);
    cache.pending = true;
    if (!WriteMemo(cache)) DebugPrintf("Error: TDISGUISE_NOTEPAD: %s", "The memo cannot be written.");
}

// The index must be 0 to 3 and picks the font; the indexes other than 0 share the Japanese menu
// texts.
win::dialog_template_t MakeEditor(int languageIndex, bool readOnly)
{
    const bool english = languageIndex == 0;
    auto text = [english](const char16_t* en, const char16_t* ja) { return std::u16string(english ? en : ja); };
    win::dialog_template_t dialog;
    dialog.font = kMemoFonts[static_cast<std::size_t>(languageIndex)];
    dialog.width = 316;
    dialog.height = 186;
    dialog.resizable = true;
    dialog.fill_control = kMemoEdit;
    dialog.controls = {{kMemoEdit, win::control_kind_t::edit, u"", RECT{0, 0, 315, 185},
                        win::ES_MULTILINE | win::ES_AUTOHSCROLL | (readOnly ? win::ES_READONLY : 0u)}};
    const win::dialog_menu_item_t restore{kEditorRestore, text(u"&Restore\tF1", u"元に戻す(&R)\tF1")};
    dialog.menu = {
        {text(u"&File", u"ファイル(&F)"), 0, {restore, {0, u""}, {kEditorExit, text(u"E&xit", u"終了(&X)")}}},
        {text(u"&Edit", u"編集(&E)"), 41082, {}},
        {text(u"F&ormat", u"書式(&O)"), 41083, {}},
        {text(u"&View", u"表示(&V)"), 41076, {}},
        {text(u"&Help", u"ヘルプ(&H)"), 0, {restore}},
    };
    dialog.accelerators = {{vk::F1, kToggleCommand}};
    return dialog;
}

// The current disguise while its dialog runs. editor_ is non-null only while the dialog is open,
// and it decides whether activation messages are held back and which window owns the questions.
class memo_editor_t final : public disguise_t {
public:
    explicit memo_editor_t(bool fullScreenVariant)
        : disguise_t(SystemTextOwner(), kEditorIcon), fullScreenVariant_(fullScreenVariant)
    {
    }

    ~memo_editor_t() override { ShowMainWindowAgain(); }

    int ConfirmReturn(HWND owner, const std::u16string* caption, int) override
    {
        return AskOverEditor(kReturnQuestion, owner, caption);
    }
    int ConfirmQuit(HWND owner, const std::u16string* caption, int) override
    {
        return AskOverEditor(kQuitQuestion, owner, caption);
    }

    // The game window never takes the focus from the editor.
    LRESULT OnWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM) override
    {
        if (editor_ == nullptr) return 1;
        // A zero low word means the window is losing activation; that still passes, as does
        // everything once the editor has closed.
        if (message == WM_ACTIVATE && LOWORD(wParam) != 0) return 0;
        if (message == WM_ACTIVATEAPP && wParam != 0) return 0;
        return 1;
    }

    void Run()
    {
        // Read before the dialog exists: the result chooses the read-only template, and Open shows
        // the text.
        memo_ = ReadMemo();
        win::DialogBoxParam(EditorTemplate(GetLocalizeInfo().resourceSet, !memo_.readable), mainWindow, EditorProc,
                            reinterpret_cast<LPARAM>(this));
        // A dialog that could not stay open ends without Close: its timer goes all the same.
        if (editor_ != nullptr) StopDialogTimer(std::exchange(editor_, nullptr));
        ShowMainWindowAgain();
    }

private:
    // The editor's title lives as long as the program: the window keeps the text it is given.
    static const char16_t* SystemTextOwner()
    {
        static const std::u16string title = app::SystemText(kEditorTitle);
        return title.c_str();
    }

    // While the dialog is open, a null owner or caption becomes the editor window and its own
    // caption; otherwise they go to Ask as they are.
    int AskOverEditor(std::uint32_t textId, HWND owner, const std::u16string* caption)
    {
        if (editor_ == nullptr) return Ask(textId, owner, caption);
        const std::u16string editorCaption = app::SystemText(kEditorCaption);
        return Ask(textId, owner != nullptr ? owner : editor_, caption != nullptr ? caption : &editorCaption);
    }

    // Acts once per hide: Run calls it and the destructor calls it again, and a window the editor
    // did not hide is left alone.
    void ShowMainWindowAgain()
    {
        if (!mainHidden_) return;
        mainHidden_ = false;
        win::ShowWindow(mainWindow, SW_SHOW);
    }

    void Open(HWND editor)
    {
        editor_ = editor;
        win::SetDialogTitle(editor, app::SystemText(kEditorTitle));
        // Taken before the window is hidden: it places the editor and is the rectangle a
        // full-screen editor is held to.
        win::GetWindowRect(mainWindow, mainRect_);
        win::PlaceDialog(editor, mainRect_);
        memoFont_.Set(win::GetDlgItem(editor, kMemoEdit), GetUiFontSpec().records[0].logfont, kMemoFontHeight);
        win::SetDlgItemText(editor, kMemoEdit, memo_.readable ? memo_.text : UnreadableNotice());
        {
            std::lock_guard guard(DialogTimerLock());
            StartDialogTimer(editor);
        }
        if (!fullScreenVariant_ && win::IsWindowVisible(mainWindow)) {
            win::ShowWindow(mainWindow, SW_HIDE);
            mainHidden_ = true;
        }
    }

    // The text is fetched before EndDialog takes the control away, and editor_ is cleared so that
    // Run does not stop the timer again.
    void Close(HWND editor)
    {
        // A memo that could not be read stays as it is: the editor showed only a notice.
        if (memo_.readable) SaveMemo(win::GetDlgItemText(editor, kMemoEdit));
        memoFont_.Release();
        editor_ = nullptr;
        win::EndDialog(editor, 0);
        StopDialogTimer(editor);
    }

    void OnCommand(HWND editor, int id)
    {
        if (id == IDCANCEL || id == kEditorExit) {
            // The confirmations return nonzero for No, and the editor then stays open with nothing
            // saved yet.
            if (ConfirmQuit(nullptr, nullptr, 0) != 0) return;
            Close(editor);
            // Posted, so that this handler returns before the main window acts on it.
            win::PostMessage(mainWindow, WM_APP_DESTROY, 0, 0);
        } else if (id == kToggleCommand || id == kEditorRestore) {
            if (ConfirmReturn(nullptr, nullptr, 0) != 0) return;
            Close(editor);
        }
    }

    static LRESULT EditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == win::WM_INITDIALOG) {
            // Stored before Open, so that messages raised by Open find the object; those that
            // arrive earlier see null and are ignored.
            win::SetDialogUserData(editor, lParam);
            reinterpret_cast<memo_editor_t*>(lParam)->Open(editor);
            return 0;
        }
        auto* self = reinterpret_cast<memo_editor_t*>(win::GetDialogUserData(editor));
        if (self == nullptr) return 0;
        if (message == WM_COMMAND) self->OnCommand(editor, LOWORD(wParam));
        // In full-screen mode the editor covers the game and stays where it is.
        if (message == win::WM_MOVING && self->fullScreenVariant_ && !windowedMode)
            *reinterpret_cast<RECT*>(lParam) = self->mainRect_;
        return 0;
    }

    static std::u16string UnreadableNotice()
    {
        return GetLocalizeInfo().resourceSet == 0
                   ? u"memo.txt cannot be read. It is left as it is; this memo cannot be edited."
                   : u"memo.txt を読み込めませんでした。ファイルはそのまま残し、このメモは編集できません。";
    }

    bool fullScreenVariant_;
    memo_read_t memo_;
    HWND editor_ = nullptr;
    bool mainHidden_ = false;
    RECT mainRect_{};
    ScaledControlFont memoFont_;
};

}  // namespace

const win::dialog_template_t& EditorTemplate(int languageIndex, bool readOnly)
{
    static const std::array<std::array<win::dialog_template_t, 4>, 2> templates = {{
        {MakeEditor(0, false), MakeEditor(1, false), MakeEditor(2, false), MakeEditor(3, false)},
        {MakeEditor(0, true), MakeEditor(1, true), MakeEditor(2, true), MakeEditor(3, true)},
    }};
    return templates[readOnly ? 1 : 0][static_cast<std::size_t>(languageIndex >= 0 && languageIndex < 4 ? languageIndex : 0)];
}

bool RunMemoEditorDisguise(bool fullScreenVariant)
{
    if (CurrentDisguise() != nullptr) return false;
    auto owned = std::make_unique<memo_editor_t>(fullScreenVariant);
    memo_editor_t& editor = *owned;
    // Ownership moves away here, yet the reference stays valid until EndDisguise frees the object;
    // nothing may use editor after that call.
    detail::MakeCurrent(std::move(owned));
    EnableDialogBox(true);
    // Set around the whole modal loop, so that the toggle cannot end the disguise whose Run is
    // still on the stack.
    detail::SetEditorRunning(true);
    editor.Run();
    detail::SetEditorRunning(false);
    EnableDialogBox(false);
    EndDisguise();
    win::SetForegroundWindow(mainWindow);
    return true;
}

bool MemoPending() { return MemoCache().pending; }

bool WritePendingMemo()
{
    memo_cache_t& cache = MemoCache();
    // The pending test must come first: WriteMemo cannot take an empty cache.
    return !cache.pending || WriteMemo(cache);
}

}  // namespace rothmel::disguise
