// The game's message box: text rows and buttons by MessageBox type, shown as a system menu over
// the blurred game, answering with the MessageBox result codes. Buttons answer to their letter
// keys (A, R, I, Y, N, H, T, C) and to Space released on the row it was pressed on; a key held
// when the box opened must be pressed anew. While system flag 7 is set the window system's own
// box is shown instead, and its answer is delivered on the next 1110 message.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "system/menus/toplevel_menu.h"

namespace rothmel::sysmenu {

inline constexpr UINT kMessageBoxTypeMask = 0xF;
inline constexpr UINT kAbortRetryIgnore = 0x2;
inline constexpr UINT kCancelTryContinue = 0x6;
inline constexpr UINT kDefaultButtonMask = 0xF00;
inline constexpr UINT kSilentBox = 0x10000000;  // no cancel sound
inline constexpr int kHelpAnswer = 9;
inline constexpr int kTryAgainAnswer = 10;
inline constexpr int kContinueAnswer = 11;

using box_callback_t = std::function<void(int result)>;

class messagebox_t : public toplevel_menu_ex {
public:
    messagebox_t(bool flag, std::optional<std::u16string> text, std::optional<std::u16string> caption, UINT type,
                 box_callback_t callback);
    void on_menu_action(menu2::CMenu2& root, bool decided, const menu2::GridT* cell, bool flag) override;
    bool on_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Ends the box with a result: the callback runs after the box left the stack.
    void FinishMessageBox(int result);

    bool native() const { return native_; }

    // 0 went down, 1 held, 2 went up, 3 up, 4 unknown (as held).
    enum key_state_t : std::uint8_t { kWentDown, kHeld, kWentUp, kUp, kUnknown };

private:
    void AppendTextRows(const std::u16string& text);
    void AppendButtons(UINT type);
    void ShowNative(const std::optional<std::u16string>& text, const std::optional<std::u16string>& caption, UINT type);
    bool AnswerKeys();
    bool AnswerSpace();
    // The row whose command is this result, or -1.
    std::int32_t RowOfResult(int result);

    box_callback_t callback_;
    bool no_buttons_ = false;
    bool silent_ = false;
    bool native_ = false;
    bool cancel_gives_cancel_ = false;
    bool cancel_gives_no_ = false;
    std::int32_t pressed_row_ = -1;
    int native_result_ = 0;
    key_state_t space_ = kUnknown;
    std::array<key_state_t, 8> keys_{};
};

// Answers end_messagebox_t's quit question; no behaviour of its own.
class end_messagebox_t : public messagebox_t {
public:
    using messagebox_t::messagebox_t;
};

}  // namespace rothmel::sysmenu
