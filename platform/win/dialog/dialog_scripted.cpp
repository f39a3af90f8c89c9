// Scripted answers: the dialog is "shown" to a function that acts as the player would.
#include <deque>
#include <limits>

#include "platform/win/dialog/dialog_model.h"

namespace rothmel::win {

using dialog_detail::control_state_t;
using dialog_detail::dialog_state_t;

namespace {

// Waiting answers, oldest first: PushDialogAnswer adds at the back and run takes from the front,
// so dialogs are answered in the order of pushing.
std::deque<dialog_answer_t>& Answers()
{
    static std::deque<dialog_answer_t> answers;
    return answers;
}

// An entry may itself be empty; choose_font then returns nothing, just as it does when no entry
// waits.
std::deque<std::optional<font_choice_t>>& FontChoices()
{
    static std::deque<std::optional<font_choice_t>> choices;
    return choices;
}

std::vector<font_choice_t>& FontFaces()
{
    static std::vector<font_choice_t> faces;
    return faces;
}

// The faces that passed the filter of the latest choose_font call, kept until TakeOfferedFontFaces
// collects them.
std::vector<font_choice_t>& OfferedFaces()
{
    static std::vector<font_choice_t> offered;
    return offered;
}

int beeps = 0;
int monitorDpi = 96;
// Moves only in AdvanceDialogTimers, so timers never depend on real time.
std::uint64_t clock = 0;  // milliseconds passed for the scripted timers

// Many of the hooks are empty because there is no window to bring in line: the model already holds
// the new state when they are called.
class scripted_backend_t final : public dialog_detail::backend_t {
public:
    bool show(dialog_state_t&) override { return true; }

    // Plays one dialog from start to end: the next waiting answer acts on the handle, then
    // whatever the answer left open is closed. With no answer waiting, the dialog is cancelled at
    // once.
    void run(dialog_state_t& dialog) override
    {
        const HWND handle = dialog_detail::HandleOf(dialog);
        if (!Answers().empty()) {
            // Taken off the queue before it runs, so a dialog opened while this answer is acting
            // gets the next answer and not the same one again.
            dialog_answer_t answer = std::move(Answers().front());
            Answers().pop_front();
            answer(handle);
        }
        // A player who walks away closes the dialog.
        if (!dialog.ended)
            dialog_detail::SendCommand(dialog, IDCANCEL);
        // A procedure may take IDCANCEL without ending its dialog; ending it here keeps run from
        // returning with the dialog still open.
        if (!dialog.ended)
            EndDialog(handle, IDCANCEL);
    }

    void hide(dialog_state_t&) override {}
    void text_changed(dialog_state_t&, control_state_t&) override {}
    void limit_changed(dialog_state_t&, control_state_t&) override {}
    void title_changed(dialog_state_t&) override {}
    void moved(dialog_state_t&) override {}
    void help_changed(dialog_state_t&, control_state_t&) override {}
    void font_changed(dialog_state_t&, control_state_t&) override {}
    int dpi(dialog_state_t&) override { return monitorDpi; }
    // No font here: every character shown is as wide as the templates' average character, four
    // dialog units across.
    std::optional<int> text_width(dialog_state_t&, control_state_t& control) override
    {
        const std::u16string& text = control.control.text;
        int shown = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The inner increment steps onto the character after the mark, which is then counted
            // as shown.
            if (text[i] == u'&' && ++i == text.size())
                break;  // a mark shows nothing; "&&" shows one ampersand
            ++shown;
        }
        // "&Save && Go" shows 9 characters, so 36 units, and 36 * 7 / 4 gives 63 pixels.
        return dialog_detail::UnitsToPixelsX(4 * shown);
    }
    int box_room(dialog_state_t&, control_state_t&, int heightPixels) override { return heightPixels; }
    void state_changed(dialog_state_t&, control_state_t&) override {}
    void focus_changed(dialog_state_t&, control_state_t&) override {}
    void show_page(dialog_state_t&) override {}
    void hide_page(dialog_state_t&) override {}
    // Due times are absolute: an interval of 200 set when the clock stands at 500 is due at 700.
    void timer_set(dialog_state_t&, dialog_detail::timer_state_t& timer) override { timer.due = clock + timer.interval; }
    void timer_killed(dialog_state_t&, dialog_detail::timer_state_t&) override {}

    std::optional<font_choice_t> choose_font(dialog_state_t*, const font_choice_t&,
                                             const font_face_filter_t& offer) override
    {
        // Emptied on each call, so the list holds the faces of one call and not a sum over
        // several.
        OfferedFaces().clear();
        for (const font_choice_t& face : FontFaces()) {
            if (offer(face.family, face.style))
                OfferedFaces().push_back(face);
        }
        if (FontChoices().empty())
            return std::nullopt;
        std::optional<font_choice_t> choice = std::move(FontChoices().front());
        FontChoices().pop_front();
        return choice;
    }

    void beep() override { ++beeps; }
};

// The control a player acts on, in the dialog or one of its pages.
std::pair<dialog_state_t*, control_state_t*> Target(HWND dialog, int id, control_kind_t kind)
{
    dialog_state_t* state = dialog_detail::LiveDialog(dialog);
    auto found = state ? dialog_detail::FindControlDeep(*state, id) : std::pair<dialog_state_t*, control_state_t*>{};
    // A wrong kind or a disabled control gives the same empty pair as an unknown id or a dead
    // handle, so callers need to test only the control.
    if (!found.second || found.second->control.kind != kind || !found.second->enabled)
        return {};
    return found;
}

// The timer due first among the running dialogs, up to `until`.
std::pair<dialog_state_t*, UINT_PTR> NextDue(std::uint64_t until)
{
    std::pair<dialog_state_t*, UINT_PTR> next{nullptr, 0};
    std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
    for (dialog_state_t* dialog : dialog_detail::LiveDialogList()) {
        for (dialog_detail::timer_state_t& timer : dialog->timers) {
            // The strict comparison means that of two timers due at the same moment the one met
            // first wins; the list of dialogs has no set order, so nothing may rely on which that
            // is between dialogs.
            if (timer.due <= until && timer.due < best) {
                best = timer.due;
                next = {dialog, timer.id};
            }
        }
    }
    return next;
}

}  // namespace

dialog_detail::backend_t& dialog_detail::ScriptedBackend()
{
    static scripted_backend_t backend;
    return backend;
}

void PushDialogAnswer(dialog_answer_t answer) { Answers().push_back(std::move(answer)); }

// Replaces the whole text of the edit control rather than adding to it; a read-only one ignores
// the typing.
void TypeDialogText(HWND dialog, int id, std::u16string_view text)
{
    auto [owner, control] = Target(dialog, id, control_kind_t::edit);
    if (!control || (control->control.style & ES_READONLY))
        return;
    // The limit counts UTF-16 units: with a limit of 5, "abcdefg" becomes "abcde". A limit of 0
    // cuts nothing.
    if (control->limit > 0 && text.size() > static_cast<std::size_t>(control->limit))
        text = text.substr(0, static_cast<std::size_t>(control->limit));
    dialog_detail::PlayerTyped(*owner, *control, std::u16string(text));
}

// Does not go through Target, as the kind of the control is not checked here: any enabled control
// with the id sends its command. It goes to the dialog or page that holds the control.
void PressDialogButton(HWND dialog, int id)
{
    dialog_state_t* state = dialog_detail::LiveDialog(dialog);
    auto [owner, control] = state ? dialog_detail::FindControlDeep(*state, id)
                                  : std::pair<dialog_state_t*, control_state_t*>{};
    if (!control || !control->enabled)
        return;
    dialog_detail::SendCommand(*owner, id);
}

// Sends the command only if the id stands in the menu of the dialog's template; without a template
// nothing happens.
void ChooseDialogMenuItem(HWND dialog, int id)
{
    dialog_state_t* state = dialog_detail::LiveDialog(dialog);
    if (!state || !state->source)
        return;
    for (const dialog_menu_t& entry : state->source->menu) {
        // An entry without items is a command of its own; one with items only opens them, so its
        // own id does not count.
        bool found = entry.items.empty() && entry.id == id;
        // Items with id 0 cannot be chosen, even when 0 is asked for.
        for (const dialog_menu_item_t& item : entry.items)
            found = found || (item.id != 0 && item.id == id);
        if (found) {
            dialog_detail::SendCommand(*state, id);
            return;
        }
    }
}

void PressDialogKey(HWND dialog, int virtualKey)
{
    if (dialog_state_t* state = dialog_detail::LiveDialog(dialog))
        dialog_detail::PlayerPressedKey(*state, virtualKey);
}

void DragDialog(HWND dialog, int dx, int dy)
{
    dialog_state_t* state = dialog_detail::LiveDialog(dialog);
    if (!state)
        return;
    const RECT& r = state->rect;
    // Both edges of each axis move by the same amount, so the size stays: left 100 and right 300
    // dragged by 20 give 120 and 320. The new rectangle is a finished copy before the call, which
    // may change the one r refers to.
    dialog_detail::PlayerMovedDialog(*state, RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
}

void ClickDialogCheckBox(HWND dialog, int id)
{
    auto [owner, control] = Target(dialog, id, control_kind_t::check_box);
    if (control)
        dialog_detail::PlayerChecked(*owner, *control, !control->checked);
}

// One step of a drag still in progress; ReleaseDialogSlider sends the closing code.
void DragDialogSlider(HWND dialog, int id, int position)
{
    auto [owner, control] = Target(dialog, id, control_kind_t::slider);
    if (control)
        dialog_detail::PlayerMovedSlider(*owner, *control, position, TB_THUMBTRACK);
}

// Reports the position the model already holds, so the slider ends where the last drag, or the
// program, left it.
void ReleaseDialogSlider(HWND dialog, int id)
{
    auto [owner, control] = Target(dialog, id, control_kind_t::slider);
    if (control)
        dialog_detail::PlayerMovedSlider(*owner, *control, control->position, TB_THUMBPOSITION);
}

void PickDialogComboItem(HWND dialog, int id, int index)
{
    auto [owner, control] = Target(dialog, id, control_kind_t::combo_box);
    if (control)
        dialog_detail::PlayerSelected(*owner, *control, index);
}

void PickDialogTab(HWND dialog, int id, int index)
{
    auto [owner, control] = Target(dialog, id, control_kind_t::tab);
    if (control)
        dialog_detail::PlayerSelected(*owner, *control, index);
}

// Fires what falls due in order of time. With one timer of interval 100 set at 0, advancing by 250
// fires it at 100 and 200, leaves it due at 300 and the clock at 250.
void AdvanceDialogTimers(UINT milliseconds)
{
    const std::uint64_t until = clock + milliseconds;
    // Searched afresh after each firing, because the procedure may set or kill timers or end
    // dialogs, which would leave earlier pointers stale.
    for (auto next = NextDue(until); next.first; next = NextDue(until)) {
        for (dialog_detail::timer_state_t& timer : next.first->timers) {
            if (timer.id == next.second) {
                // The clock stands at the due time while the procedure runs, so a timer it sets
                // counts from that moment and may still fire within the same advance.
                clock = timer.due;
                // Moved on before the procedure is called, since the timer may no longer exist
                // afterwards.
                timer.due += timer.interval;
                break;
            }
        }
        dialog_detail::FireTimer(*next.first, next.second);
    }
    clock = until;
}

void PushFontChoice(std::optional<font_choice_t> choice) { FontChoices().push_back(std::move(choice)); }
void SetScriptedFontFaces(std::vector<font_choice_t> faces) { FontFaces() = std::move(faces); }

// Hands the list out once: a second call returns an empty list until choose_font runs again.
std::vector<font_choice_t> TakeOfferedFontFaces()
{
    std::vector<font_choice_t> offered = std::move(OfferedFaces());
    OfferedFaces().clear();
    return offered;
}

void SetScriptedDialogDpi(int dpi) { monitorDpi = dpi; }

// Reading the count resets it, so each call reports the beeps since the one before.
int TakeDialogBeeps()
{
    const int count = beeps;
    beeps = 0;
    return count;
}

}  // namespace rothmel::win
