// Dialogs with controls driven by a dialog procedure, answered by scripts.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/win/dialog/dialog.h"

namespace win = rothmel::win;

namespace {

// Filled by RecordingProc, a plain function that cannot capture a test's locals; the fixture
// empties both before each test.
std::vector<UINT> seenMessages;
std::vector<int> seenCommands;

// Records each message, sets up the edit control at initialisation, and notes the control id of
// each command. Only IDOK ends the dialog, with 77; a cancel is recorded but leaves it open.
LRESULT RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    seenMessages.push_back(message);
    if (message == win::WM_INITDIALOG) {
        win::SetDialogUserData(dialog, lParam);
        win::SetDlgItemText(dialog, 10, u"initial");
        // Set after the text: "initial" is longer than four characters and stays whole, as the
        // limit holds for typing only.
        win::SendDlgItemMessage(dialog, 10, win::EM_LIMITTEXT, 4, 0);
        return 1;
    }
    // An edit control reports changes through WM_COMMAND as well, with the notification in the
    // high word. Without this check, typing would add id 10 to the recorded commands.
    if (message == WM_COMMAND && HIWORD(wParam) == win::EN_UPDATE)
        return 0;
    if (message == WM_COMMAND) {
        seenCommands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == IDOK)
            win::EndDialog(dialog, 77);
        return 1;
    }
    return 0;
}

win::dialog_template_t MakeDialog()
{
    win::dialog_template_t dialog;
    dialog.title = u"Test";
    dialog.width = 100;
    dialog.height = 40;
    dialog.controls = {{10, win::control_kind_t::edit, u"", RECT{0, 0, 90, 12}, 0},
                       {IDOK, win::control_kind_t::button, u"OK", RECT{0, 20, 40, 32}, win::BS_DEFPUSHBUTTON},
                       {IDCANCEL, win::control_kind_t::button, u"Cancel", RECT{50, 20, 90, 32}, 0}};
    return dialog;
}

class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        win::SetDialogBackend(win::dialog_backend_kind_t::scripted);
        seenMessages.clear();
        seenCommands.clear();
    }
};

// Follows one dialog from initialisation to its result. The answer runs inside DialogBoxParam, so
// it may capture locals by reference and the checks on them come after the call.
TEST_F(DialogTest, TheProcedureSeesInitialisationThenTheButtons)
{
    std::u16string typed;
    LPARAM userData = 0;
    win::PushDialogAnswer([&](HWND dialog) {
        EXPECT_EQ(win::GetDlgItemText(dialog, 10), u"initial");
        // Eight characters are typed against a limit of four, so the control keeps "abcd".
        win::TypeDialogText(dialog, 10, u"abcdefgh");
        typed = win::GetDlgItemText(dialog, 10);
        userData = win::GetDialogUserData(dialog);
        win::PressDialogButton(dialog, 99);  // no such control: nothing happens
        win::PressDialogButton(dialog, IDOK);
    });
    EXPECT_EQ(win::DialogBoxParam(MakeDialog(), nullptr, RecordingProc, 1234), 77);
    EXPECT_EQ(typed, u"abcd");
    EXPECT_EQ(userData, 1234);
    ASSERT_FALSE(seenMessages.empty());
    EXPECT_EQ(seenMessages.front(), win::WM_INITDIALOG);
    // One entry proves both that the unknown button sent no command and that typing was not taken
    // for one.
    EXPECT_EQ(seenCommands, std::vector<int>{IDOK});
}

TEST_F(DialogTest, ADialogWithoutAnAnswerIsCancelledAndHandlesDieWithIt)
{
    HWND kept = nullptr;
    // The answer returns without pressing anything, which leaves the dialog open; it only keeps
    // the handle for the checks below.
    win::PushDialogAnswer([&](HWND dialog) { kept = dialog; });
    // The procedure ignores IDCANCEL, so the dialog is ended for it.
    EXPECT_EQ(win::DialogBoxParam(MakeDialog(), nullptr, RecordingProc, 0), IDCANCEL);
    EXPECT_EQ(seenCommands, std::vector<int>{IDCANCEL});
    // A handle kept past its dialog must be refused by lookups and changes alike, with null or
    // false.
    EXPECT_EQ(win::GetDlgItem(kept, IDOK), nullptr);
    EXPECT_FALSE(win::SetDlgItemText(kept, 10, u"late"));
    EXPECT_FALSE(win::EndDialog(kept, 1));
    // Without a procedure the dialog is not run at all, and -1 tells this apart from a button's
    // id.
    EXPECT_EQ(win::DialogBoxParam(MakeDialog(), nullptr, nullptr, 0), -1);
}

}  // namespace

namespace {

// A second text is accepted with true but does not replace the first, so the return value does not
// say whether the text was stored.
TEST_F(DialogTest, AControlKeepsTheFirstHelpTextItIsGiven)
{
    bool firstTaken = false;
    bool secondTaken = false;
    std::optional<std::u16string> kept;
    HWND control = nullptr;
    win::PushDialogAnswer([&](HWND dialog) {
        control = win::GetDlgItem(dialog, 10);
        firstTaken = win::SetControlHelpText(control, u"Your name");
        secondTaken = win::SetControlHelpText(control, u"Something else");
        kept = win::GetControlHelpText(control);
        // A control that was given no help text reports no value, which differs from an empty
        // text.
        EXPECT_EQ(win::GetControlHelpText(win::GetDlgItem(dialog, IDOK)), std::nullopt);
        EXPECT_FALSE(win::SetControlHelpText(dialog, u"not a control"));
        win::PressDialogButton(dialog, IDOK);
    });
    win::DialogBoxParam(MakeDialog(), nullptr, RecordingProc, 0);
    EXPECT_TRUE(firstTaken);
    EXPECT_TRUE(secondTaken);
    EXPECT_EQ(kept, u"Your name");
    EXPECT_FALSE(win::SetControlHelpText(control, u"late")) << "the dialog is gone";
}

TEST_F(DialogTest, TheHelpGateDecidesEachTime)
{
    EXPECT_TRUE(win::HelpTextAllowed()) << "no gate";
    bool on = false;
    // The gate reads the variable by reference, so flipping it below shows that the answer is
    // asked for each time and not remembered.
    win::SetHelpTextGate([&] { return on; });
    EXPECT_FALSE(win::HelpTextAllowed());
    on = true;
    EXPECT_TRUE(win::HelpTextAllowed());
    // Must be cleared before the test returns: the gate refers to a local variable, and it would
    // also stay in force for later tests.
    win::SetHelpTextGate({});
}

}  // namespace
