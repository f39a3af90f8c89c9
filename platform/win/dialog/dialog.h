// Dialogs with controls: a template of controls by id, run modally and driven by the caller's
// dialog procedure through the messages a Win32 dialog procedure expects (WM_INITDIALOG,
// WM_COMMAND with the button id). The controls' texts and limits live in a model; a backend
// shows it: GTK 3 on a desktop, or scripted answers for tests and headless runs.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win_types.h"

namespace rothmel::win {

inline constexpr UINT WM_INITDIALOG = 0x0110;
// Edit control: the most characters the player may type (0: the largest allowed).
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
// Control notification (high word of WM_COMMAND's wParam) of a pressed button.
inline constexpr UINT BN_CLICKED = 0;
// MessageBeep sounds.
inline constexpr UINT MB_ICONHAND = 0x00000010;

using DLGPROC = LRESULT (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

enum class control_kind_t { static_text, edit, button };

// Control styles the templates use.
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;

struct dialog_control_t {
    int id = 0;
    control_kind_t kind = control_kind_t::static_text;
    std::u16string text;
    RECT rect{};  // dialog units
    DWORD style = 0;
};

struct dialog_template_t {
    std::u16string title;
    std::u16string font;
    int font_size = 9;
    int width = 0;  // dialog units
    int height = 0;
    std::vector<dialog_control_t> controls;
};

// Runs the dialog modally over `owner`: WM_INITDIALOG with `param` first, then WM_COMMAND for
// each pressed button, until the procedure calls EndDialog. Its result, or -1 when it could
// not be shown.
LRESULT DialogBoxParam(const dialog_template_t& dialog, HWND owner, DLGPROC procedure, LPARAM param);
bool EndDialog(HWND dialog, LRESULT result);

// A control of a running dialog, or null.
HWND GetDlgItem(HWND dialog, int id);
bool SetDlgItemText(HWND dialog, int id, std::u16string_view text);
std::u16string GetDlgItemText(HWND dialog, int id);
// EM_LIMITTEXT on edit controls; 0 for anything else.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog window's title, its place on the screen and a value the procedure keeps with it.
bool SetDialogTitle(HWND dialog, std::u16string_view title);
std::u16string GetDialogTitle(HWND dialog);
bool GetDialogRect(HWND dialog, RECT& rect);
bool MoveDialog(HWND dialog, int x, int y);
void SetDialogUserData(HWND dialog, LPARAM value);
LPARAM GetDialogUserData(HWND dialog);

void MessageBeep(UINT type);

// Help text of a control of a running dialog, shown as a tooltip while the player rests the
// pointer on it and the help gate allows it. A control keeps the first text it was given. False
// for a handle that is no such control.
bool SetControlHelpText(HWND control, std::u16string_view text);
std::optional<std::u16string> GetControlHelpText(HWND control);
// Asked each time a help text is about to show; without a gate help texts always show.
void SetHelpTextGate(std::function<bool()> gate);
bool HelpTextAllowed();

// --- Backends --------------------------------------------------------------------------------

enum class dialog_backend_kind_t { gtk, scripted };
// The GTK backend when a display can be opened, else the scripted one; tests choose.
void SetDialogBackend(dialog_backend_kind_t kind);
dialog_backend_kind_t GetDialogBackend();

// Scripted answers: each dialog shown takes the oldest answer, which acts on it as a player
// would (typing, pressing buttons). A dialog with no answer waiting is cancelled (IDCANCEL).
using dialog_answer_t = std::function<void(HWND dialog)>;
void PushDialogAnswer(dialog_answer_t answer);
// What a player does: types into an edit control (cut to its limit) or presses a button.
void TypeDialogText(HWND dialog, int id, std::u16string_view text);
void PressDialogButton(HWND dialog, int id);
// Scripted: the beeps heard so far; taking them resets the count.
int TakeDialogBeeps();

}  // namespace rothmel::win
