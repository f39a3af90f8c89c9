// The model behind a running dialog and the interface of the backends that show it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/win/dialog/dialog.h"

namespace rothmel::win::dialog_detail {

// Pixels per dialog unit (horizontal, vertical) of the templates' fonts.
inline constexpr int kUnitX = 7;
inline constexpr int kUnitXDivisor = 4;
inline constexpr int kUnitY = 15;
inline constexpr int kUnitYDivisor = 8;

struct control_state_t {
    dialog_control_t control;  // its text is the current text
    int limit = 0;             // edit controls: characters allowed; 0 = no limit set
    void* widget = nullptr;    // the backend's widget
    std::optional<std::u16string> help;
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
};

HWND HandleOf(dialog_state_t& dialog);
HWND HandleOf(control_state_t& control);
// Sends WM_COMMAND for a pressed control to the dialog's procedure.
void SendCommand(dialog_state_t& dialog, int id);
control_state_t* FindControl(dialog_state_t& dialog, int id);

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
    virtual void beep() = 0;
};

// Null when GTK cannot open a display.
backend_t* GtkBackend();
backend_t& ScriptedBackend();

}  // namespace rothmel::win::dialog_detail
