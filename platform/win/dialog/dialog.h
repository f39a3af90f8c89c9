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

// Notification codes (high word of WM_COMMAND's wParam): a pressed button or clicked check
// box, a combo box's new selection, an edit control's changed text.
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT EN_UPDATE = 0x0400;
// A slider moved: WM_HSCROLL with the scroll code in the low word of wParam and the slider's
// handle in lParam. Dragging sends TB_THUMBTRACK, the release TB_THUMBPOSITION, any other move
// (keys, a click beside the thumb) TB_ENDTRACK.
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT TB_THUMBPOSITION = 4;
inline constexpr UINT TB_THUMBTRACK = 5;
inline constexpr UINT TB_ENDTRACK = 8;
// A tab control chose another tab: WM_NOTIFY with lParam pointing to a notify_header_t.
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);

struct notify_header_t {
    HWND from = nullptr;
    UINT_PTR id = 0;
    UINT code = 0;
};

enum class control_kind_t { static_text, edit, button, check_box, group_box, slider, combo_box, tab, picture, web_view };

// Control styles the templates use.
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_PASSWORD = 0x0020;  // typed characters are not shown
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_NUMBER = 0x2000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
// Any control: shown but not usable, or not shown, until the procedure says otherwise.
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_HIDDEN = 0x40000000;

struct dialog_control_t {
    int id = 0;
    control_kind_t kind = control_kind_t::static_text;
    std::u16string text;
    RECT rect{};  // dialog units
    DWORD style = 0;
};

// A menu bar entry: a popup of items (id 0 a separator), or a plain item of its own id when it
// has none. Choosing an item sends WM_COMMAND with its id.
struct dialog_menu_item_t {
    int id = 0;
    std::u16string text;
};
struct dialog_menu_t {
    std::u16string label;
    int id = 0;
    std::vector<dialog_menu_item_t> items;
};

// A key that sends a command while the dialog has the focus (virtual key, command id).
struct dialog_accelerator_t {
    int virtual_key = 0;
    int command = 0;
};

struct dialog_template_t {
    std::u16string title;
    std::u16string font;
    int font_size = 9;
    int width = 0;  // dialog units
    int height = 0;
    std::vector<dialog_control_t> controls;
    std::vector<dialog_menu_t> menu;  // none: no menu bar
    std::vector<dialog_accelerator_t> accelerators;
    // The control that fills the window below the menu bar and follows its size (0: none).
    int fill_control = 0;
    bool resizable = false;
};

// A window move the player makes: WM_MOVING with lParam pointing to the new window rectangle
// (pixels, screen coordinates), which the procedure may change; the window goes where it says.
inline constexpr UINT WM_MOVING = 0x0216;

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
// Places and sizes the dialog window (pixels, screen coordinates).
bool PlaceDialog(HWND dialog, const RECT& rect);
void SetDialogUserData(HWND dialog, LPARAM value);
LPARAM GetDialogUserData(HWND dialog);

void MessageBeep(UINT type);

// --- Control kinds ---------------------------------------------------------------------------
// Each call acts on the control of that id in a running dialog and does nothing (false, 0 or -1)
// when there is no such control or it is of another kind.

bool CheckDlgButton(HWND dialog, int id, bool checked);
bool IsDlgButtonChecked(HWND dialog, int id);
bool EnableDlgItem(HWND dialog, int id, bool enabled);
bool IsDlgItemEnabled(HWND dialog, int id);
bool ShowDlgItem(HWND dialog, int id, bool visible);
bool IsDlgItemVisible(HWND dialog, int id);
// Gives the control the keyboard focus; Enter still presses the default button unless the
// control takes Enter itself (a text).
bool SetDlgItemFocus(HWND dialog, int id);
// The control the procedure last gave the focus, 0 when none.
int GetDlgItemFocus(HWND dialog);
// Moves a control by pixels (dialog units times the font's size, as the backend places it).
bool OffsetDlgItem(HWND dialog, int id, int dx, int dy);
RECT GetDlgItemRect(HWND dialog, int id);  // dialog units, empty without the control
// Gives a control a new size in dialog units, keeping its top left corner.
bool SizeDlgItem(HWND dialog, int id, int width, int height);

// Pictures: an image (0xAARRGGBB pixels, row by row) drawn stretched over the control.
struct dialog_picture_t {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};
bool SetDlgItemPicture(HWND dialog, int id, dialog_picture_t picture);
// The image a picture control shows; nothing when it has none or is no picture control.
std::optional<dialog_picture_t> GetDlgItemPicture(HWND dialog, int id);

// Web views: a page shown with scripts off and nothing kept between runs (no cookies, cache or
// storage on disk). Only https: addresses and file: addresses inside `localFolder` are shown;
// a link that asks for a new window goes to `openOutside` when it is https:, else nowhere.
struct web_page_t {
    std::u16string address;
    std::u16string localFolder;  // an absolute folder; empty: no file: address is shown
    double zoom = 1.0;
    std::function<void(std::u16string_view address)> openOutside;
    // The page's title once it is known (for the log), and a load that failed.
    std::function<void(std::u16string_view title)> titled;
    std::function<void(std::u16string_view error)> failed;
};
bool ShowDlgWebPage(HWND dialog, int id, web_page_t page);
// The address asked for last; nothing for a web view that was given none or no web view.
std::optional<std::u16string> GetDlgWebPageAddress(HWND dialog, int id);
// Whether a web view may show an address: https:, or a file: inside the folder (no "..").
bool WebAddressAllowed(std::u16string_view address, std::u16string_view localFolder);

// Sliders: a range, a position kept inside it.
bool SetSliderRange(HWND dialog, int id, int minimum, int maximum);
bool SetSliderPos(HWND dialog, int id, int position);
int GetSliderPos(HWND dialog, int id);

// Combo boxes: items with a value each; the selection is an index or -1.
int AddComboItem(HWND dialog, int id, std::u16string_view text, LPARAM data);
bool ResetCombo(HWND dialog, int id);
int GetComboCount(HWND dialog, int id);
bool SetComboSelection(HWND dialog, int id, int index);
int GetComboSelection(HWND dialog, int id);
LPARAM GetComboItemData(HWND dialog, int id, int index);  // -1 without the item
std::u16string GetComboItemText(HWND dialog, int id, int index);

// Tab controls: labels; the selection is an index or -1.
int AddTab(HWND dialog, int id, std::u16string_view label);
bool SetTabSelection(HWND dialog, int id, int index);
int GetTabSelection(HWND dialog, int id);

// A page: a dialog without a frame shown inside a control of a running dialog (a tab control's
// page area), driven by its own procedure: WM_INITDIALOG at once, WM_DESTROY when it goes. Null
// when the host control does not exist.
HWND CreateChildDialog(const dialog_template_t& page, HWND parent, int hostId, DLGPROC procedure, LPARAM param);
// Sends WM_DESTROY, then removes the page. False for anything that is no live page.
bool DestroyChildDialog(HWND page);

// Timers of a dialog or page: WM_TIMER with the id in wParam every `milliseconds` while the
// dialog runs, to `procedure` when one is given, else to the dialog's procedure; setting an id
// again restarts it. They end with the dialog.
bool SetDialogTimer(HWND dialog, UINT_PTR id, UINT milliseconds, TIMERPROC procedure = nullptr);
bool KillDialogTimer(HWND dialog, UINT_PTR id);

// The font chooser, at family and style level: the faces `offer` refuses are not listed.
struct font_choice_t {
    std::u16string family;
    std::u16string style;
    int weight = 400;
    bool italic = false;
};
using font_face_filter_t = std::function<bool(std::u16string_view family, std::u16string_view style)>;
// The confirmed choice; nothing when the player cancels or no chooser can be shown.
std::optional<font_choice_t> ChooseDialogFont(HWND owner, const font_choice_t& initial, font_face_filter_t offer);

// A font of a control of its own (pixel height), in place of the dialog's. Unset: the dialog's
// font again. False for a handle that is no control of a running dialog.
struct control_font_t {
    std::u16string face;
    int height = 0;
    int weight = 400;
    bool italic = false;
};
bool SetControlFont(HWND control, std::optional<control_font_t> font);
std::optional<control_font_t> GetControlFont(HWND control);
// Gives a control (a check box or radio button) the width of its text in its font plus its
// height, the room for its box (more where the desktop theme's box needs it), keeping its place
// and height. False for a handle that is no control of a running dialog, or a text the backend
// cannot measure.
bool FitControlToText(HWND control);
// Dots per inch of the monitor that shows the dialog holding a control (or the dialog itself);
// 96 when unknown.
int GetDialogDpi(HWND window);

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
// What a player does: types into an edit control (cut to its limit; EN_UPDATE follows),
// presses a button, clicks a check box (it toggles, then BN_CLICKED), drags a slider to a
// position (TB_THUMBTRACK) and lets go (TB_THUMBPOSITION), picks a combo box item
// (CBN_SELCHANGE) or a tab (TCN_SELCHANGE). Pages of the dialog count as part of it.
void TypeDialogText(HWND dialog, int id, std::u16string_view text);
void PressDialogButton(HWND dialog, int id);
void ClickDialogCheckBox(HWND dialog, int id);
void DragDialogSlider(HWND dialog, int id, int position);
void ReleaseDialogSlider(HWND dialog, int id);
void PickDialogComboItem(HWND dialog, int id, int index);
void PickDialogTab(HWND dialog, int id, int index);
// Chooses a menu bar item, presses a key (an accelerator sends its command; Escape cancels)
// and drags the window by an offset (WM_MOVING).
void ChooseDialogMenuItem(HWND dialog, int id);
void PressDialogKey(HWND dialog, int virtualKey);
void DragDialog(HWND dialog, int dx, int dy);
// Scripted: lets time pass for the timers of every running dialog and page, firing each due
// timer once per interval passed, oldest deadline first.
void AdvanceDialogTimers(UINT milliseconds);
// Scripted: the font chooser's answers, first in first out; none waiting cancels. The faces
// offered to the last chooser shown, as family and style, after its filter.
void PushFontChoice(std::optional<font_choice_t> choice);
void SetScriptedFontFaces(std::vector<font_choice_t> faces);
std::vector<font_choice_t> TakeOfferedFontFaces();
// Scripted: the monitor DPI that dialogs report (96 at first).
void SetScriptedDialogDpi(int dpi);
// Scripted: the beeps heard so far; taking them resets the count.
int TakeDialogBeeps();

}  // namespace rothmel::win
