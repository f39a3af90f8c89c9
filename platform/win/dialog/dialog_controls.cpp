// Check boxes, sliders, combo boxes, tab controls, pages and timers of running dialogs: the
// model keeps their state, the active backend shows it.
#include <algorithm>

#include "platform/win/dialog/dialog_model.h"

namespace rothmel::win {

using dialog_detail::ActiveBackend;
using dialog_detail::control_state_t;
using dialog_detail::dialog_state_t;

namespace {

// The control of that id and kind in a running dialog or one of its pages.
std::pair<dialog_state_t*, control_state_t*> Find(HWND dialog, int id)
{
    // A handle that is not running gives an empty pair, so callers need to test only the control
    // half; the dialog half is set whenever the control is.
    dialog_state_t* state = dialog_detail::LiveDialog(dialog);
    return state ? dialog_detail::FindControlDeep(*state, id) : std::pair<dialog_state_t*, control_state_t*>{};
}

control_state_t* FindKind(HWND dialog, int id, control_kind_t kind)
{
    control_state_t* control = Find(dialog, id).second;
    // A control of another kind is treated like a missing one, so the getters below answer with
    // their default and never read fields that belong to another kind.
    return control && control->control.kind == kind ? control : nullptr;
}

// Combo boxes and tab controls both keep their entries in items, so the item getters accept either
// kind.
control_state_t* FindList(HWND dialog, int id)
{
    control_state_t* control = Find(dialog, id).second;
    if (!control)
        return nullptr;
    const control_kind_t kind = control->control.kind;
    return kind == control_kind_t::combo_box || kind == control_kind_t::tab ? control : nullptr;
}

// Applies a change to a control found by id and tells the backend; false without the control.
template <class Edit>
bool Change(std::pair<dialog_state_t*, control_state_t*> found, Edit change)
{
    if (!found.second)
        return false;
    // The model is edited first because the backend gets no description of the change: it reads
    // the control's whole state again and shows that.
    change(*found.second);
    ActiveBackend().state_changed(*found.first, *found.second);
    return true;
}

// Like FindKind, but keeps the dialog half of the pair, which Change needs for the backend call.
std::pair<dialog_state_t*, control_state_t*> FindOfKind(HWND dialog, int id, control_kind_t kind)
{
    auto found = Find(dialog, id);
    if (found.second && found.second->control.kind != kind)
        return {};
    return found;
}

// The pointer leads into the timers vector and goes stale once a timer is added or erased.
dialog_detail::timer_state_t* FindTimer(dialog_state_t& dialog, UINT_PTR id)
{
    for (auto& timer : dialog.timers) {
        if (timer.id == id)
            return &timer;
    }
    return nullptr;
}

}  // namespace

// --- The model's side of what the player does -------------------------------------------------

void dialog_detail::PlayerChecked(dialog_state_t& dialog, control_state_t& control, bool checked)
{
    // Stored before the command goes out, so a procedure that asks IsDlgButtonChecked while
    // handling BN_CLICKED gets the new state.
    control.checked = checked;
    SendCommand(dialog, control.control.id, BN_CLICKED);
}

void dialog_detail::PlayerMovedSlider(dialog_state_t& dialog, control_state_t& control, int position, UINT code)
{
    // std::clamp needs minimum <= maximum, which SetSliderRange ensures by ordering its arguments.
    // With a range of 0 to 10, a reported 12 is stored as 10 before the scroll message is sent.
    control.position = std::clamp(position, control.minimum, control.maximum);
    SendScroll(dialog, control, code);
}

void dialog_detail::PlayerSelected(dialog_state_t& dialog, control_state_t& control, int index)
{
    // Anything but a valid index means no selection: with three items, 2 is kept, while 3 and -1
    // both become -1.
    control.selection = index >= 0 && index < static_cast<int>(control.items.size()) ? index : -1;
    if (control.control.kind == control_kind_t::tab)
        SendNotify(dialog, control, TCN_SELCHANGE);
    else
        SendCommand(dialog, control.control.id, CBN_SELCHANGE);
}

void dialog_detail::PlayerTyped(dialog_state_t& dialog, control_state_t& control, std::u16string text)
{
    // The new text is in the model before EN_UPDATE, so the procedure can read it while handling
    // the message.
    control.control.text = std::move(text);
    SendCommand(dialog, control.control.id, EN_UPDATE);
}

void dialog_detail::FireTimer(dialog_state_t& dialog, UINT_PTR id)
{
    for (const timer_state_t& timer : dialog.timers) {
        if (timer.id == id && timer.procedure) {
            // The loop is left straight after the call: the procedure may set or kill timers,
            // which changes the vector being walked here.
            timer.procedure(HandleOf(dialog), WM_TIMER, id, 0);
            return;
        }
    }
    // Reached when the timer has no procedure of its own, or when no timer of that id is listed:
    // the dialog procedure gets the WM_TIMER instead.
    dialog.procedure(HandleOf(dialog), WM_TIMER, id, 0);
}

// --- Buttons, visibility and places -----------------------------------------------------------

bool CheckDlgButton(HWND dialog, int id, bool checked)
{
    // Goes through Change and not PlayerChecked, so the program's own change sends no BN_CLICKED.
    return Change(FindOfKind(dialog, id, control_kind_t::check_box), [&](control_state_t& c) { c.checked = checked; });
}

bool IsDlgButtonChecked(HWND dialog, int id)
{
    const control_state_t* control = FindKind(dialog, id, control_kind_t::check_box);
    return control && control->checked;
}

bool EnableDlgItem(HWND dialog, int id, bool enabled)
{
    return Change(Find(dialog, id), [&](control_state_t& c) { c.enabled = enabled; });
}

bool IsDlgItemEnabled(HWND dialog, int id)
{
    const control_state_t* control = Find(dialog, id).second;
    return control && control->enabled;
}

bool SetDlgItemFocus(HWND dialog, int id)
{
    const auto [state, control] = Find(dialog, id);
    if (!control)
        return false;
    // The id is recorded before the backend moves the focus, so GetDlgItemFocus already agrees
    // with it if GTK reports anything during the move.
    state->focus = id;
    ActiveBackend().focus_changed(*state, *control);
    return true;
}

int GetDlgItemFocus(HWND dialog)
{
    const dialog_state_t* state = dialog_detail::LiveDialog(dialog);
    return state ? state->focus : 0;
}

bool ShowDlgItem(HWND dialog, int id, bool visible)
{
    return Change(Find(dialog, id), [&](control_state_t& c) { c.visible = visible; });
}

bool IsDlgItemVisible(HWND dialog, int id)
{
    const control_state_t* control = Find(dialog, id).second;
    return control && control->visible;
}

bool OffsetDlgItem(HWND dialog, int id, int dx, int dy)
{
    // Moves both corners, so the size stays. A rect of 10, 20, 60, 34 moved by 5 and -2 becomes
    // 15, 18, 65, 32. These are dialog units; the backend converts them to pixels.
    return Change(Find(dialog, id), [&](control_state_t& c) {
        RECT& r = c.control.rect;
        r = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    });
}

RECT GetDlgItemRect(HWND dialog, int id)
{
    const control_state_t* control = Find(dialog, id).second;
    return control ? control->control.rect : RECT{};
}

// The top left corner stays and the other is set from it; Change then makes the backend place the
// control again.
bool SizeDlgItem(HWND dialog, int id, int width, int height)
{
    return Change(Find(dialog, id), [&](control_state_t& c) {
        RECT& r = c.control.rect;
        r = RECT{r.left, r.top, r.left + width, r.top + height};
    });
}

// --- Pictures -----------------------------------------------------------------------------------

bool SetDlgItemPicture(HWND dialog, int id, dialog_picture_t picture)
{
    // The backend reads width times height pixels without a bounds check, so a picture whose
    // buffer does not match is refused here: 2 by 3 needs exactly 6 values. The factors are
    // widened before the product, which keeps it from overflowing an int.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.argb.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        return false;
    return Change(FindOfKind(dialog, id, control_kind_t::picture),
                  [&](control_state_t& c) { c.picture = std::move(picture); });
}

std::optional<dialog_picture_t> GetDlgItemPicture(HWND dialog, int id)
{
    const control_state_t* control = FindKind(dialog, id, control_kind_t::picture);
    // Empty both for a missing control and for one that has no picture yet.
    return control ? control->picture : std::nullopt;
}

// --- Web views ----------------------------------------------------------------------------------

bool ShowDlgWebPage(HWND dialog, int id, web_page_t page)
{
    return Change(FindOfKind(dialog, id, control_kind_t::web_view), [&](control_state_t& c) { c.web = std::move(page); });
}

std::optional<std::u16string> GetDlgWebPageAddress(HWND dialog, int id)
{
    const control_state_t* control = FindKind(dialog, id, control_kind_t::web_view);
    // Empty until ShowDlgWebPage has given the control a page.
    if (!control || !control->web) return std::nullopt;
    return control->web->address;
}

// --- Sliders ------------------------------------------------------------------------------------

bool SetSliderRange(HWND dialog, int id, int minimum, int maximum)
{
    return Change(FindOfKind(dialog, id, control_kind_t::slider), [&](control_state_t& c) {
        // The ends may come in either order. For 10 and 0 with the slider at 15, the range becomes
        // 0 to 10 and the position 10; without ordering them, the clamp below would be undefined.
        c.minimum = std::min(minimum, maximum);
        c.maximum = std::max(minimum, maximum);
        c.position = std::clamp(c.position, c.minimum, c.maximum);
    });
}

bool SetSliderPos(HWND dialog, int id, int position)
{
    return Change(FindOfKind(dialog, id, control_kind_t::slider),
                  [&](control_state_t& c) { c.position = std::clamp(position, c.minimum, c.maximum); });
}

int GetSliderPos(HWND dialog, int id)
{
    const control_state_t* control = FindKind(dialog, id, control_kind_t::slider);
    return control ? control->position : 0;
}

// --- Combo boxes and tabs -----------------------------------------------------------------------

int AddComboItem(HWND dialog, int id, std::u16string_view text, LPARAM data)
{
    // Stays -1 when Change finds no such combo box, since the edit that sets it then does not run.
    // The third item added returns 2.
    int index = -1;
    Change(FindOfKind(dialog, id, control_kind_t::combo_box), [&](control_state_t& c) {
        c.items.emplace_back(std::u16string(text), data);
        index = static_cast<int>(c.items.size()) - 1;
    });
    return index;
}

bool ResetCombo(HWND dialog, int id)
{
    return Change(FindOfKind(dialog, id, control_kind_t::combo_box), [](control_state_t& c) {
        c.items.clear();
        // The old index would point past the emptied list, so the selection goes with the items.
        c.selection = -1;
    });
}

int GetComboCount(HWND dialog, int id)
{
    const control_state_t* control = FindKind(dialog, id, control_kind_t::combo_box);
    return control ? static_cast<int>(control->items.size()) : 0;
}

bool SetComboSelection(HWND dialog, int id, int index)
{
    return Change(FindOfKind(dialog, id, control_kind_t::combo_box), [&](control_state_t& c) {
        // Same rule as PlayerSelected, an index outside the list clears the selection, but no
        // CBN_SELCHANGE is sent.
        c.selection = index >= 0 && index < static_cast<int>(c.items.size()) ? index : -1;
    });
}

int GetComboSelection(HWND dialog, int id)
{
    const control_state_t* control = FindKind(dialog, id, control_kind_t::combo_box);
    return control ? control->selection : -1;
}

LPARAM GetComboItemData(HWND dialog, int id, int index)
{
    // Works for tabs too, whose data is the 0 that AddTab stores. The result -1 also stands for a
    // missing control or index, so an item holding -1 as data looks the same.
    const control_state_t* control = FindList(dialog, id);
    if (!control || index < 0 || index >= static_cast<int>(control->items.size()))
        return -1;
    return control->items[static_cast<std::size_t>(index)].second;
}

std::u16string GetComboItemText(HWND dialog, int id, int index)
{
    const control_state_t* control = FindList(dialog, id);
    if (!control || index < 0 || index >= static_cast<int>(control->items.size()))
        return {};
    return control->items[static_cast<std::size_t>(index)].first;
}

int AddTab(HWND dialog, int id, std::u16string_view label)
{
    int index = -1;
    // Adding a tab leaves the selection in the model as it was; SetTabSelection changes it.
    Change(FindOfKind(dialog, id, control_kind_t::tab), [&](control_state_t& c) {
        c.items.emplace_back(std::u16string(label), 0);
        index = static_cast<int>(c.items.size()) - 1;
    });
    return index;
}

bool SetTabSelection(HWND dialog, int id, int index)
{
    return Change(FindOfKind(dialog, id, control_kind_t::tab), [&](control_state_t& c) {
        c.selection = index >= 0 && index < static_cast<int>(c.items.size()) ? index : -1;
    });
}

int GetTabSelection(HWND dialog, int id)
{
    const control_state_t* control = FindKind(dialog, id, control_kind_t::tab);
    return control ? control->selection : -1;
}

// --- Pages --------------------------------------------------------------------------------------

HWND CreateChildDialog(const dialog_template_t& page, HWND parent, int hostId, DLGPROC procedure, LPARAM param)
{
    dialog_state_t* owner = dialog_detail::LiveDialog(parent);
    // The host is looked up with FindControl in the parent itself, not with the deep search the
    // other functions use.
    control_state_t* host = owner ? dialog_detail::FindControl(*owner, hostId) : nullptr;
    if (!host || !procedure)
        return nullptr;
    auto state = std::make_unique<dialog_state_t>();
    state->owner = parent;
    state->parent = owner;
    state->procedure = procedure;
    state->title = page.title;
    state->rect = owner->rect;
    // A page's controls are placed relative to its host, below the row of tabs. A host at 7, 7 in
    // a parent whose origin is 0, 0 gives 7 and 7 + kTabRowHeight; for nested pages the origins
    // add up.
    state->origin = POINT{host->control.rect.left + owner->origin.x,
                          host->control.rect.top + owner->origin.y + dialog_detail::kTabRowHeight};
    state->controls = dialog_detail::ControlsOf(page);
    // The reference outlives the move below: only the pointer changes hands, the state stays at
    // its address.
    dialog_state_t& made = *state;
    owner->pages.push_back(std::move(state));
    // Registered and shown before WM_INITDIALOG, so that the procedure can look up the page by its
    // handle and have its changes reach real widgets.
    dialog_detail::RegisterDialog(made);
    ActiveBackend().show_page(made);
    procedure(dialog_detail::HandleOf(made), WM_INITDIALOG, 0, param);
    return dialog_detail::HandleOf(made);
}

bool DestroyChildDialog(HWND page)
{
    dialog_state_t* state = dialog_detail::LiveDialog(page);
    if (!state || !state->parent)
        return false;
    // Nested pages go first. Each call erases its page from this list, so taking the last one
    // until none is left ends the loop.
    while (!state->pages.empty())
        DestroyChildDialog(dialog_detail::HandleOf(*state->pages.back()));
    // Sent while the page is still registered and its controls exist, so the procedure can still
    // read their state.
    state->procedure(page, WM_DESTROY, 0, 0);
    // The backend's timers refer to this state, so they are stopped before it is freed.
    for (auto& timer : state->timers)
        ActiveBackend().timer_killed(*state, timer);
    state->timers.clear();
    ActiveBackend().hide_page(*state);
    dialog_detail::UnregisterDialog(*state);
    auto& siblings = state->parent->pages;
    // Erasing the owning pointer frees the state; nothing may use it after this.
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == state; }),
                   siblings.end());
    return true;
}

// --- Timers -------------------------------------------------------------------------------------

bool SetDialogTimer(HWND dialog, UINT_PTR id, UINT milliseconds, TIMERPROC procedure)
{
    dialog_state_t* state = dialog_detail::LiveDialog(dialog);
    if (!state)
        return false;
    // An id names one timer per dialog, so setting it again replaces the old timer.
    if (dialog_detail::timer_state_t* old = FindTimer(*state, id))
        KillDialogTimer(dialog, old->id);
    // An interval of 0 is raised to 1 millisecond.
    state->timers.push_back(dialog_detail::timer_state_t{id, std::max<UINT>(milliseconds, 1), 0, 0, procedure});
    // Passes the stored element and not a copy, because the backend writes its source id into it
    // for the later kill.
    ActiveBackend().timer_set(*state, state->timers.back());
    return true;
}

bool KillDialogTimer(HWND dialog, UINT_PTR id)
{
    dialog_state_t* state = dialog_detail::LiveDialog(dialog);
    dialog_detail::timer_state_t* timer = state ? FindTimer(*state, id) : nullptr;
    if (!timer)
        return false;
    // The backend needs the element to find its source, so it is told before the erase; the
    // pointer is stale afterwards.
    ActiveBackend().timer_killed(*state, *timer);
    state->timers.erase(state->timers.begin() + (timer - state->timers.data()));
    return true;
}

// --- Font chooser -------------------------------------------------------------------------------

std::optional<font_choice_t> ChooseDialogFont(HWND owner, const font_choice_t& initial, font_face_filter_t offer)
{
    // An empty filter accepts every face, so the backend can call it without a test.
    if (!offer)
        offer = [](std::u16string_view, std::u16string_view) { return true; };
    return ActiveBackend().choose_font(dialog_detail::LiveDialog(owner), initial, offer);
}

}  // namespace rothmel::win
