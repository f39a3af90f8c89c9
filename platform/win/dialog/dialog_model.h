// The model behind a running dialog and the interface of the backends that show it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/dialog/dialog.h"

namespace rothmel::win::dialog_detail {

// Pixels per dialog unit (horizontal, vertical) of the templates' fonts.
inline constexpr int kUnitX = 7;
inline constexpr int kUnitXDivisor = 4;
inline constexpr int kUnitY = 15;
inline constexpr int kUnitYDivisor = 8;

inline constexpr int UnitsToPixelsX(int units) { return units * kUnitX / kUnitXDivisor; }
inline constexpr int UnitsToPixelsY(int units) { return units * kUnitY / kUnitYDivisor; }
// The fewest whole units across that hold `pixels`.
inline constexpr int PixelsToUnitsX(int pixels) { return (pixels * kUnitXDivisor + kUnitX - 1) / kUnitX; }

// A page's controls start this far below the top of the tab control that hosts it (dialog
// units): the row of tabs lies above.
inline constexpr int kTabRowHeight = 18;

struct control_state_t {
    dialog_control_t control;  // its text is the current text, its rect the current place
    int limit = 0;             // edit controls: characters allowed; 0 = no limit set
    void* widget = nullptr;    // the backend's widget
    std::optional<std::u16string> help;
    std::optional<control_font_t> font;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    int minimum = 0;  // sliders
    int maximum = 100;
    int position = 0;
    std::vector<std::pair<std::u16string, LPARAM>> items;  // combo boxes and tab controls
    int selection = -1;
    std::optional<dialog_picture_t> picture;
    std::optional<web_page_t> web;
};

struct timer_state_t {
    UINT_PTR id = 0;
    UINT interval = 0;
    std::uint64_t due = 0;   // scripted clock, milliseconds
    unsigned source = 0;     // the backend's timer
    TIMERPROC procedure = nullptr;
};

struct dialog_state_t {
    HWND owner = nullptr;
    DLGPROC procedure = nullptr;
    std::vector<control_state_t> controls;
    std::u16string title;
    RECT rect{};  // pixels, screen coordinates
    LPARAM user_data = 0;
    bool ended = false;
    LRESULT result = 0;
    void* window = nullptr;  // the backend's window
    void* layout = nullptr;  // the backend's container of the controls
    std::vector<timer_state_t> timers;
    int focus = 0;  // the control the procedure gave the focus; 0 while it gave none
    const dialog_template_t* source = nullptr;  // the template it was made from (top dialogs)
    // Pages: their parent, and the place of their controls in the parent (dialog units).
    dialog_state_t* parent = nullptr;
    POINT origin{};
    std::vector<std::unique_ptr<dialog_state_t>> pages;
};

HWND HandleOf(dialog_state_t& dialog);
HWND HandleOf(control_state_t& control);
// Sends WM_COMMAND for a control (a pressed button by default) to the dialog's procedure.
void SendCommand(dialog_state_t& dialog, int id, UINT code = BN_CLICKED);
void SendScroll(dialog_state_t& dialog, control_state_t& slider, UINT code);
void SendNotify(dialog_state_t& dialog, control_state_t& control, UINT code);
control_state_t* FindControl(dialog_state_t& dialog, int id);
// The control of that id in the dialog or, failing that, in one of its pages, with the dialog
// or page that holds it.
std::pair<dialog_state_t*, control_state_t*> FindControlDeep(dialog_state_t& dialog, int id);
// The running dialog or page a handle names, or null.
dialog_state_t* LiveDialog(HWND handle);
void RegisterDialog(dialog_state_t& dialog);
void UnregisterDialog(dialog_state_t& dialog);
std::vector<control_state_t> ControlsOf(const dialog_template_t& dialog);
// Every running dialog and page, in no order.
std::vector<dialog_state_t*> LiveDialogList();
// The dialog at the top of a page's parents.
dialog_state_t& RootOf(dialog_state_t& dialog);
// What the player did to a control, kept in the model before the procedure hears of it.
void PlayerChecked(dialog_state_t& dialog, control_state_t& control, bool checked);
void PlayerMovedSlider(dialog_state_t& dialog, control_state_t& control, int position, UINT code);
void PlayerSelected(dialog_state_t& dialog, control_state_t& control, int index);
void PlayerTyped(dialog_state_t& dialog, control_state_t& control, std::u16string text);
void FireTimer(dialog_state_t& dialog, UINT_PTR id);
// A key the player pressed: its accelerator's command, Escape as IDCANCEL; false for any other.
bool PlayerPressedKey(dialog_state_t& dialog, int virtualKey);
// The player moved the window to `rect`: the procedure hears WM_MOVING and may change it; false
// when the window must go back to the (changed) place the model keeps.
bool PlayerMovedDialog(dialog_state_t& dialog, RECT rect);

class backend_t {
public:
    virtual ~backend_t() = default;
    // Builds the window from the model; false when it cannot be shown.
    virtual bool show(dialog_state_t& dialog) = 0;
    // Lets the player work until the procedure ends the dialog.
    virtual void run(dialog_state_t& dialog) = 0;
    virtual void hide(dialog_state_t& dialog) = 0;
    // The model changed: bring the window in line.
    virtual void text_changed(dialog_state_t& dialog, control_state_t& control) = 0;
    virtual void limit_changed(dialog_state_t& dialog, control_state_t& control) = 0;
    virtual void title_changed(dialog_state_t& dialog) = 0;
    virtual void moved(dialog_state_t& dialog) = 0;
    virtual void help_changed(dialog_state_t& dialog, control_state_t& control) = 0;
    virtual void font_changed(dialog_state_t& dialog, control_state_t& control) = 0;
    // Dots per inch of the monitor showing the dialog.
    virtual int dpi(dialog_state_t& dialog) = 0;
    // How wide the control's text is drawn, in pixels of its own font (else the dialog's), as the
    // player reads it (without mnemonic marks); nothing when it cannot be measured.
    virtual std::optional<int> text_width(dialog_state_t& dialog, control_state_t& control) = 0;
    // The room a control draws beside its text (a check box's box and the gap after it), at least
    // `heightPixels`, the room a Win32 box takes: a desktop theme's box may want more.
    virtual int box_room(dialog_state_t& dialog, control_state_t& control, int heightPixels) = 0;
    // Checked, enabled, shown, placed and sized, the slider's range and position, items and
    // selection, the picture.
    virtual void state_changed(dialog_state_t& dialog, control_state_t& control) = 0;
    // The procedure gave the control the keyboard focus.
    virtual void focus_changed(dialog_state_t& dialog, control_state_t& control) = 0;
    // A page inside its parent's window, and its removal.
    virtual void show_page(dialog_state_t& page) = 0;
    virtual void hide_page(dialog_state_t& page) = 0;
    virtual void timer_set(dialog_state_t& dialog, timer_state_t& timer) = 0;
    virtual void timer_killed(dialog_state_t& dialog, timer_state_t& timer) = 0;
    virtual std::optional<font_choice_t> choose_font(dialog_state_t* owner, const font_choice_t& initial,
                                                     const font_face_filter_t& offer) = 0;
    virtual void beep() = 0;
};

backend_t& ActiveBackend();

// Null when GTK cannot open a display.
backend_t* GtkBackend();
backend_t& ScriptedBackend();

}  // namespace rothmel::win::dialog_detail
