/*
 * Builds a question or a notice out of menu rows and turns the answer into one result code. The
 * constructor splits the text into rows, adds the buttons with their results as commands and lays
 * the box out, or runs the window system's box instead. Menu actions, letter keys, Space and the
 * native box's answer all end in FinishMessageBox, which drops pending input, closes the box and
 * then runs the callback. Key states are stepped once per frame message, so a press and its
 * release are told apart across frames.
 */
#include "system/menus/messagebox.h"

#include <utility>

#include "app/main_window.h"
#include "app/shell_services.h"
#include "base/message_table.h"
#include "platform/win/message_box.h"
#include "platform/win/window_system.h"
#include "script/scene/scene_state.h"
#include "system/menus/key_down.h"
#include "system/menus/menu_sounds.h"
#include "system/menus/menu_texts.h"
#include "system/menus/message_drain.h"

namespace rothmel::sysmenu {
namespace {

constexpr D3DCOLOR kPlainTextColour = 0xFFFFFFFF;
constexpr D3DCOLOR kQuestionTextColour = 0xFF7FF4FF;
constexpr D3DCOLOR kButtonColour = 0xFFFFFFFF;
constexpr int kNativeBoxFlag = 7;
constexpr std::uint8_t kSpaceKey = 0x20;

struct button_t {
    std::uint32_t text;
    int result;
};

// The letter keys and the results they give.
constexpr std::array<std::pair<std::uint8_t, int>, 8> kLetterKeys{{{'A', IDABORT},
                                                                    {'R', IDRETRY},
                                                                    {'I', IDIGNORE},
                                                                    {'Y', IDYES},
                                                                    {'N', IDNO},
                                                                    {'H', kHelpAnswer},
                                                                    {'T', kTryAgainAnswer},
                                                                    {'C', kContinueAnswer}}};

// The first number of each pair is a text in the system message list. The order is also the row
// order that the default-button index counts in: for MB_YESNOCANCEL index 2 is Cancel.
std::vector<button_t> ButtonsOf(UINT kind)
{
    switch (kind) {
    case MB_OKCANCEL: return {{130, IDOK}, {129, IDCANCEL}};
    case kAbortRetryIgnore: return {{135, IDABORT}, {131, IDRETRY}, {132, IDIGNORE}};
    case MB_YESNOCANCEL: return {{5, IDYES}, {6, IDNO}, {129, IDCANCEL}};
    case MB_YESNO: return {{5, IDYES}, {6, IDNO}};
    case MB_RETRYCANCEL: return {{131, IDRETRY}, {129, IDCANCEL}};
    case kCancelTryContinue: return {{129, IDCANCEL}, {133, kTryAgainAnswer}, {134, kContinueAnswer}};
    default: return {{130, IDOK}};
    }
}

}  // namespace

messagebox_t::messagebox_t(bool flag, std::optional<std::u16string> text, std::optional<std::u16string> caption, UINT type,
                           box_callback_t callback)
    : toplevel_menu_ex(flag), callback_(std::move(callback))
{
    const UINT kind = type & kMessageBoxTypeMask;
    // MB_OK gets no button row, and any menu action, even a cancel, then answers IDOK. A kind that
    // ButtonsOf does not list is not MB_OK and so gets a single OK button.
    no_buttons_ = kind == MB_OK;
    silent_ = (type & kSilentBox) != 0;
    // Abort/retry/ignore sets neither flag, so a cancel does nothing there and a button has to be
    // chosen. With MB_YESNOCANCEL a cancel answers No, not Cancel.
    cancel_gives_cancel_ = kind == MB_OKCANCEL || kind == MB_RETRYCANCEL || kind == kCancelTryContinue;
    cancel_gives_no_ = kind == MB_YESNO || kind == MB_YESNOCANCEL;
    keys_.fill(kUnknown);
    if (GetSystemFlag(kNativeBoxFlag) != 0) {
        ShowNative(text, caption, type);
        return;
    }
    AppendTextRows(text.value_or(u" "));
    if (!no_buttons_) AppendButtons(type);
    LayOut();
}

void messagebox_t::ShowNative(const std::optional<std::u16string>& text, const std::optional<std::u16string>& caption,
                              UINT type)
{
    native_ = true;
    root_->SetVisible(false);
    auto& graphics = app::ShellServices().graphics;
    app::CallIf(graphics.set_dialog_box_mode, true);
    native_result_ = win::MessageBox(mainWindow, text.value_or(u""),
                                     caption.value_or(GetLocalTextOrEmpty(SystemMessages(), kInformationCaption)), type);
    app::CallIf(graphics.set_dialog_box_mode, false);
    // The constructor is still running here and the box is not yet on the stack, so the answer is
    // kept in native_result_ and finished from on_message when this posted message arrives.
    win::PostMessage(mainWindow, kNativeBoxMessage, 0, 0);
}

void messagebox_t::AppendTextRows(const std::u16string& text)
{
    const D3DCOLOR colour = no_buttons_ ? kPlainTextColour : kQuestionTextColour;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Either character ends a line and empty lines make no row: "a\r\nb" gives "a", an empty
        // piece between the two characters, and "b", hence two rows.
        const std::size_t end = text.find_first_of(u"\r\n", start);
        const std::u16string line = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        if (!line.empty()) {
            menu2::CMenu2Item row = TextItem(line, colour);
            // A box without buttons is one decision area: its rows take the decision.
            if (no_buttons_) row.SetFlags(row.flags & ~(menu2::CMenu2Item::kSkip | menu2::CMenu2Item::kRefusesDecide));
            root_->AppendItem(std::move(row));
        }
        if (end == std::u16string::npos) break;
        start = end + 1;
    }
}

void messagebox_t::AppendButtons(UINT type)
{
    const std::int32_t first = root_->GetRowCount();
    const std::vector<button_t> buttons = ButtonsOf(type & kMessageBoxTypeMask);
    for (const button_t& button : buttons)
        root_->AppendItem(CommandItem(GetLocalTextOrEmpty(SystemMessages(), button.text), kButtonColour, button.result));
    const auto wanted = static_cast<std::int32_t>((type & kDefaultButtonMask) >> 8);
    const std::int32_t last = static_cast<std::int32_t>(buttons.size()) - 1;
    // The button index counts from the first row after the text and is held to the last button.
    // With two text rows, MB_YESNO and MB_DEFBUTTON2 the cursor goes to row 2 + 1 = 3; an index of
    // 3 would end on the same row.
    root_->SetCursor({0, first + std::min(wanted, last)}, false);
}

void messagebox_t::FinishMessageBox(int result)
{
    // Holds the caller until the callback has returned, whatever close does to this box's members.
    const std::shared_ptr<caller_t> keep = caller_;
    ResyncInput();
    DrainKeyMessages();
    DrainMouseMessages();
    if (!silent_ && (result == IDCANCEL || result == IDNO)) PlayMenuSound("se002");
    // Taken out of the member before close, so that the callback runs from a local and a second
    // finish finds none to run.
    box_callback_t callback = std::exchange(callback_, nullptr);
    close(0);
    if (callback) callback(result);
}

void messagebox_t::on_menu_action(menu2::CMenu2& root, bool decided, const menu2::GridT* cell, bool)
{
    if (no_buttons_) {
        FinishMessageBox(IDOK);
        return;
    }
    if (decided) {
        if (native_) return;
        const std::int32_t row = cell != nullptr ? cell->row : -1;
        if (row < 0 || row >= root.GetRowCount()) return;
        FinishMessageBox(CommandOf(root.GetItem({0, row})).value_or(0));
        return;
    }
    if (cancel_gives_no_)
        FinishMessageBox(IDNO);
    else if (cancel_gives_cancel_)
        FinishMessageBox(IDCANCEL);
}

std::int32_t messagebox_t::RowOfResult(int result)
{
    // The rows end at the first null item. A row without a command compares unequal to every
    // result.
    for (std::int32_t row = 0; menu2::CMenu2Item* item = root_->GetItem({0, row}); ++row)
        if (CommandOf(item) == result) return row;
    return -1;
}

namespace {

// The next state of a key from whether it is down now.
template <class State>
State Step(State state, bool down)
{
    // An unknown key that is down becomes held, not pressed, so a key already down when the box
    // opens answers nothing. An unknown key that is up passes through kWentUp once.
    if (down) return state == State::kWentUp || state == State::kUp ? State::kWentDown : State::kHeld;
    return state == State::kWentUp || state == State::kUp ? State::kUp : State::kWentUp;
}

}  // namespace

bool messagebox_t::AnswerKeys()
{
    for (std::size_t i = 0; i < kLetterKeys.size(); ++i) {
        keys_[i] = Step(keys_[i], KeyDown(kLetterKeys[i].first));
        // A letter counts only if the box has a button with its result: Y is ignored in an
        // OK/Cancel box, and C means Continue, never Cancel.
        if (keys_[i] == kWentDown && RowOfResult(kLetterKeys[i].second) >= 0) {
            FinishMessageBox(kLetterKeys[i].second);
            return true;
        }
    }
    return false;
}

bool messagebox_t::AnswerSpace()
{
    space_ = Step(space_, KeyDown(kSpaceKey));
    if (space_ == kWentDown) pressed_row_ = root_->GetCursor().row;
    // The first step from kUnknown can also report a release; pressed_row_ is then still -1 and
    // the release is ignored. Moving the cursor to another row before letting go drops the press
    // too.
    if (space_ != kWentUp) return false;
    const std::int32_t pressed = std::exchange(pressed_row_, -1);
    if (pressed < 0 || root_->GetCursor().row != pressed) return false;
    const std::optional<std::int32_t> command = CommandOf(root_->GetItem({0, pressed}));
    if (!command || *command == 0) return false;
    FinishMessageBox(*command);
    return true;
}

bool messagebox_t::on_message(HWND, UINT message, WPARAM, LPARAM)
{
    if (message == kFrameUpdateMessage) {
        if (native_) return true;
        return !(AnswerKeys() || AnswerSpace());
    }
    if (message == kNativeBoxMessage && native_) {
        FinishMessageBox(native_result_);
        return false;
    }
    return true;
}

}  // namespace rothmel::sysmenu
