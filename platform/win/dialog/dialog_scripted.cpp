// Scripted answers: the dialog is "shown" to a function that acts as the player would.
#include <deque>

#include "platform/win/dialog/dialog_model.h"

namespace rothmel::win {

using dialog_detail::control_state_t;
using dialog_detail::dialog_state_t;

namespace {

std::deque<dialog_answer_t>& Answers()
{
    static std::deque<dialog_answer_t> answers;
    return answers;
}

int beeps = 0;

class scripted_backend_t final : public dialog_detail::backend_t {
public:
    bool show(dialog_state_t&) override { return true; }

    void run(dialog_state_t& dialog) override
    {
        const HWND handle = dialog_detail::HandleOf(dialog);
        if (!Answers().empty()) {
            dialog_answer_t answer = std::move(Answers().front());
            Answers().pop_front();
            answer(handle);
        }
        // A player who walks away closes the dialog.
        if (!dialog.ended)
            dialog_detail::SendCommand(dialog, IDCANCEL);
        if (!dialog.ended)
            EndDialog(handle, IDCANCEL);
    }

    void hide(dialog_state_t&) override {}
    void text_changed(dialog_state_t&, control_state_t&) override {}
    void limit_changed(dialog_state_t&, control_state_t&) override {}
    void title_changed(dialog_state_t&) override {}
    void moved(dialog_state_t&) override {}
    void help_changed(dialog_state_t&, control_state_t&) override {}
    void beep() override { ++beeps; }
};

}  // namespace

dialog_detail::backend_t& dialog_detail::ScriptedBackend()
{
    static scripted_backend_t backend;
    return backend;
}

void PushDialogAnswer(dialog_answer_t answer) { Answers().push_back(std::move(answer)); }

void TypeDialogText(HWND dialog, int id, std::u16string_view text)
{
    if (!GetDlgItem(dialog, id))
        return;
    auto* state = reinterpret_cast<dialog_state_t*>(dialog);
    control_state_t* control = dialog_detail::FindControl(*state, id);
    if (control->limit > 0 && text.size() > static_cast<std::size_t>(control->limit))
        text = text.substr(0, static_cast<std::size_t>(control->limit));
    SetDlgItemText(dialog, id, text);
}

void PressDialogButton(HWND dialog, int id)
{
    if (!GetDlgItem(dialog, id))
        return;
    dialog_detail::SendCommand(*reinterpret_cast<dialog_state_t*>(dialog), id);
}

int TakeDialogBeeps()
{
    const int count = beeps;
    beeps = 0;
    return count;
}

}  // namespace rothmel::win
