#include "platform/win/dialog/dialog_model.h"

#include <algorithm>
#include <deque>
#include <set>

#include "platform/input/virtual_keys.h"
#include "platform/win/window_system.h"

namespace rothmel::win {

using dialog_detail::control_state_t;
using dialog_detail::dialog_state_t;

namespace {

std::set<dialog_state_t*>& LiveDialogs()
{
    static std::set<dialog_state_t*> live;
    return live;
}

dialog_state_t* DialogOf(HWND dialog) { return dialog_detail::LiveDialog(dialog); }

// The running dialog and the control a control handle names, or nulls.
std::pair<dialog_state_t*, control_state_t*> ControlOf(HWND handle)
{
    for (dialog_state_t* dialog : LiveDialogs()) {
        for (control_state_t& control : dialog->controls) {
            if (dialog_detail::HandleOf(control) == handle) return {dialog, &control};
        }
    }
    return {nullptr, nullptr};
}

std::function<bool()>& HelpGate()
{
    static std::function<bool()> gate;
    return gate;
}

dialog_backend_kind_t& ChosenBackend()
{
    static dialog_backend_kind_t kind =
        IsWindowSystemHeadless() ? dialog_backend_kind_t::scripted : dialog_backend_kind_t::gtk;
    return kind;
}

using dialog_detail::ActiveBackend;

// A live dialog registered for the duration of its run.
struct registration_t {
    explicit registration_t(dialog_state_t& dialog) : dialog_(dialog) { LiveDialogs().insert(&dialog); }
    ~registration_t() { LiveDialogs().erase(&dialog_); }
    dialog_state_t& dialog_;
};

control_state_t StateOf(const dialog_control_t& control)
{
    control_state_t state;
    state.control = control;
    state.enabled = (control.style & WS_DISABLED) == 0;
    state.visible = (control.style & WS_HIDDEN) == 0;
    return state;
}

// The first visible window of the program: dialogs centre on it until their procedure moves them.
RECT InitialRect(const dialog_template_t& dialog, HWND owner)
{
    const int width = dialog.width * dialog_detail::kUnitX / dialog_detail::kUnitXDivisor;
    const int height = dialog.height * dialog_detail::kUnitY / dialog_detail::kUnitYDivisor;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner)
        GetWindowRect(owner, area);
    const int x = area.left + (RectWidth(area) - width) / 2;
    const int y = area.top + (RectHeight(area) - height) / 2;
    return RECT{x, y, x + width, y + height};
}

}  // namespace

namespace dialog_detail {

backend_t& ActiveBackend()
{
    if (ChosenBackend() == dialog_backend_kind_t::gtk) {
        if (backend_t* gtk = GtkBackend())
            return *gtk;
    }
    return ScriptedBackend();
}

dialog_state_t* LiveDialog(HWND handle)
{
    auto* state = reinterpret_cast<dialog_state_t*>(handle);
    return LiveDialogs().count(state) != 0 ? state : nullptr;
}

std::vector<dialog_state_t*> LiveDialogList() { return {LiveDialogs().begin(), LiveDialogs().end()}; }

dialog_state_t& RootOf(dialog_state_t& dialog) { return dialog.parent ? RootOf(*dialog.parent) : dialog; }

void RegisterDialog(dialog_state_t& dialog) { LiveDialogs().insert(&dialog); }
void UnregisterDialog(dialog_state_t& dialog) { LiveDialogs().erase(&dialog); }

std::vector<control_state_t> ControlsOf(const dialog_template_t& dialog)
{
    std::vector<control_state_t> controls;
    for (const dialog_control_t& control : dialog.controls)
        controls.push_back(StateOf(control));
    return controls;
}

HWND HandleOf(dialog_state_t& dialog) { return reinterpret_cast<HWND>(&dialog); }
HWND HandleOf(control_state_t& control) { return reinterpret_cast<HWND>(&control); }

control_state_t* FindControl(dialog_state_t& dialog, int id)
{
    for (control_state_t& control : dialog.controls) {
        if (control.control.id == id)
            return &control;
    }
    return nullptr;
}

std::pair<dialog_state_t*, control_state_t*> FindControlDeep(dialog_state_t& dialog, int id)
{
    if (control_state_t* control = FindControl(dialog, id))
        return {&dialog, control};
    for (const auto& page : dialog.pages) {
        auto found = FindControlDeep(*page, id);
        if (found.second)
            return found;
    }
    return {nullptr, nullptr};
}

void SendCommand(dialog_state_t& dialog, int id, UINT code)
{
    control_state_t* control = FindControl(dialog, id);
    const LPARAM source = control ? reinterpret_cast<LPARAM>(HandleOf(*control)) : 0;
    dialog.procedure(HandleOf(dialog), WM_COMMAND,
                     MAKEWPARAM(static_cast<std::uint16_t>(id), static_cast<std::uint16_t>(code)), source);
}

void SendScroll(dialog_state_t& dialog, control_state_t& slider, UINT code)
{
    dialog.procedure(HandleOf(dialog), WM_HSCROLL,
                     MAKEWPARAM(static_cast<std::uint16_t>(code), static_cast<std::uint16_t>(slider.position)),
                     reinterpret_cast<LPARAM>(HandleOf(slider)));
}

void SendNotify(dialog_state_t& dialog, control_state_t& control, UINT code)
{
    notify_header_t header{HandleOf(control), static_cast<UINT_PTR>(control.control.id), code};
    dialog.procedure(HandleOf(dialog), WM_NOTIFY, static_cast<WPARAM>(control.control.id),
                     reinterpret_cast<LPARAM>(&header));
}

bool PlayerPressedKey(dialog_state_t& dialog, int virtualKey)
{
    if (virtualKey == vk::ESCAPE) {
        SendCommand(dialog, IDCANCEL);
        return true;
    }
    if (!dialog.source)
        return false;
    for (const dialog_accelerator_t& accelerator : dialog.source->accelerators) {
        if (accelerator.virtual_key == virtualKey) {
            SendCommand(dialog, accelerator.command, 1);
            return true;
        }
    }
    return false;
}

bool PlayerMovedDialog(dialog_state_t& dialog, RECT rect)
{
    const RECT asked = rect;
    dialog.procedure(HandleOf(dialog), WM_MOVING, 0, reinterpret_cast<LPARAM>(&rect));
    dialog.rect = rect;
    return rect.left == asked.left && rect.top == asked.top && rect.right == asked.right &&
           rect.bottom == asked.bottom;
}

}  // namespace dialog_detail

LRESULT DialogBoxParam(const dialog_template_t& dialog, HWND owner, DLGPROC procedure, LPARAM param)
{
    if (!procedure)
        return -1;
    dialog_state_t state;
    state.owner = owner;
    state.procedure = procedure;
    state.title = dialog.title;
    state.rect = InitialRect(dialog, owner);
    state.controls = dialog_detail::ControlsOf(dialog);
    state.source = &dialog;
    registration_t registration(state);
    dialog_detail::backend_t& backend = ActiveBackend();
    if (!backend.show(state))
        return -1;
    procedure(dialog_detail::HandleOf(state), WM_INITDIALOG, 0, param);
    if (!state.ended)
        backend.run(state);
    // Pages the procedure left still store what they show.
    while (!state.pages.empty())
        DestroyChildDialog(dialog_detail::HandleOf(*state.pages.back()));
    for (dialog_detail::timer_state_t& timer : state.timers)
        backend.timer_killed(state, timer);
    state.timers.clear();
    backend.hide(state);
    return state.result;
}

bool EndDialog(HWND dialog, LRESULT result)
{
    dialog_state_t* state = DialogOf(dialog);
    if (!state)
        return false;
    state->ended = true;
    state->result = result;
    return true;
}

HWND GetDlgItem(HWND dialog, int id)
{
    dialog_state_t* state = DialogOf(dialog);
    control_state_t* control = state ? dialog_detail::FindControl(*state, id) : nullptr;
    return control ? dialog_detail::HandleOf(*control) : nullptr;
}

bool SetDlgItemText(HWND dialog, int id, std::u16string_view text)
{
    dialog_state_t* state = DialogOf(dialog);
    control_state_t* control = state ? dialog_detail::FindControl(*state, id) : nullptr;
    if (!control)
        return false;
    control->control.text.assign(text);
    ActiveBackend().text_changed(*state, *control);
    return true;
}

std::u16string GetDlgItemText(HWND dialog, int id)
{
    dialog_state_t* state = DialogOf(dialog);
    control_state_t* control = state ? dialog_detail::FindControl(*state, id) : nullptr;
    return control ? control->control.text : std::u16string();
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM)
{
    dialog_state_t* state = DialogOf(dialog);
    control_state_t* control = state ? dialog_detail::FindControl(*state, id) : nullptr;
    if (!control || control->control.kind != control_kind_t::edit || message != EM_LIMITTEXT)
        return 0;
    control->limit = static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE));
    ActiveBackend().limit_changed(*state, *control);
    return 0;
}

bool SetControlHelpText(HWND handle, std::u16string_view text)
{
    const auto [dialog, control] = ControlOf(handle);
    if (!control)
        return false;
    if (!control->help) {
        control->help.emplace(text);
        ActiveBackend().help_changed(*dialog, *control);
    }
    return true;
}

std::optional<std::u16string> GetControlHelpText(HWND handle)
{
    const control_state_t* control = ControlOf(handle).second;
    return control ? control->help : std::nullopt;
}

bool SetControlFont(HWND handle, std::optional<control_font_t> font)
{
    const auto [dialog, control] = ControlOf(handle);
    if (!control)
        return false;
    control->font = std::move(font);
    ActiveBackend().font_changed(*dialog, *control);
    return true;
}

std::optional<control_font_t> GetControlFont(HWND handle)
{
    const control_state_t* control = ControlOf(handle).second;
    return control ? control->font : std::nullopt;
}

bool FitControlToText(HWND handle)
{
    const auto [dialog, control] = ControlOf(handle);
    if (!control)
        return false;
    const std::optional<int> text = ActiveBackend().text_width(*dialog, *control);
    if (!text)
        return false;
    RECT& r = control->control.rect;
    const int pixels = *text + ActiveBackend().box_room(*dialog, *control, dialog_detail::UnitsToPixelsY(RectHeight(r)));
    r.right = r.left + dialog_detail::PixelsToUnitsX(pixels);
    ActiveBackend().state_changed(*dialog, *control);
    return true;
}

int GetDialogDpi(HWND window)
{
    dialog_state_t* dialog = ControlOf(window).first;
    if (!dialog)
        dialog = DialogOf(window);
    return dialog ? ActiveBackend().dpi(dialog_detail::RootOf(*dialog)) : 96;
}

void SetHelpTextGate(std::function<bool()> gate)
{
    HelpGate() = std::move(gate);
}

bool HelpTextAllowed()
{
    return !HelpGate() || HelpGate()();
}

bool SetDialogTitle(HWND dialog, std::u16string_view title)
{
    dialog_state_t* state = DialogOf(dialog);
    if (!state)
        return false;
    state->title.assign(title);
    ActiveBackend().title_changed(*state);
    return true;
}

std::u16string GetDialogTitle(HWND dialog)
{
    dialog_state_t* state = DialogOf(dialog);
    return state ? state->title : std::u16string();
}

bool GetDialogRect(HWND dialog, RECT& rect)
{
    dialog_state_t* state = DialogOf(dialog);
    if (!state)
        return false;
    rect = state->rect;
    return true;
}

bool MoveDialog(HWND dialog, int x, int y)
{
    dialog_state_t* state = DialogOf(dialog);
    if (!state)
        return false;
    const int width = RectWidth(state->rect);
    const int height = RectHeight(state->rect);
    state->rect = RECT{x, y, x + width, y + height};
    ActiveBackend().moved(*state);
    return true;
}

bool PlaceDialog(HWND dialog, const RECT& rect)
{
    dialog_state_t* state = DialogOf(dialog);
    if (!state)
        return false;
    state->rect = rect;
    ActiveBackend().moved(*state);
    return true;
}

void SetDialogUserData(HWND dialog, LPARAM value)
{
    if (dialog_state_t* state = DialogOf(dialog))
        state->user_data = value;
}

LPARAM GetDialogUserData(HWND dialog)
{
    dialog_state_t* state = DialogOf(dialog);
    return state ? state->user_data : 0;
}

void MessageBeep(UINT) { ActiveBackend().beep(); }

void SetDialogBackend(dialog_backend_kind_t kind) { ChosenBackend() = kind; }
dialog_backend_kind_t GetDialogBackend() { return ChosenBackend(); }

}  // namespace rothmel::win
