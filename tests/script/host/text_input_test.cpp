// The text-input request from scripts through the text-entry dialog and back.
#include "app/cursor.h"
#include "platform/win/dialog/dialog.h"
#include "script/host/text_input.h"
#include "script/script_test_support.h"

namespace win = rothmel::win;

namespace {

// Runs the dialogs without a user: an answer is a function pushed beforehand, which the scripted
// backend calls with the open dialog. A test must push it before the dialog is shown, since
// showing it returns after the dialog has closed.
class TextInputTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        win::SetDialogBackend(win::dialog_backend_kind_t::scripted);
        // Taking the beeps resets their count, so a test counts its own.
        win::TakeDialogBeeps();
    }

    // What the main window does for the text-entry message.
    static void ShowRequestedDialog()
    {
        // RunTextInputDialog gets the address of the shared pointer, whereas InputTextDialogProc,
        // used directly further down, gets the address of the INPUTTEXTINFO.
        RunTextInputDialog(reinterpret_cast<LPARAM>(&CurrentTextInputRequest()));
    }
};

TEST_F(TextInputTest, TheTypedTextComesBackConfirmed)
{
    Start();
    HWND seen = nullptr;
    win::PushDialogAnswer([&](HWND dialog) {
        seen = dialog;
        EXPECT_EQ(win::GetDlgItemText(dialog, kTextInputPromptId), u"Your name?");
        EXPECT_EQ(win::GetDlgItemText(dialog, kTextInputEditId), u"Ann");
        win::TypeDialogText(dialog, kTextInputEditId, u"Bob");
        win::PressDialogButton(dialog, IDOK);
    });
    Eval("_input_text('Your name?', 'Ann')");
    ShowRequestedDialog();
    // The checks inside the answer count for nothing if it is not called; this proves that it was.
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(Eval("local ok, text = _inputed_text() return ok .. ':' .. text"), "1:Bob");
    // A result is handed out once; asking again gives -2.
    EXPECT_EQ(Eval("return _inputed_text()"), "-2");
}

TEST_F(TextInputTest, CancelKeepsTheTextUnconfirmed)
{
    Start();
    win::PushDialogAnswer([](HWND dialog) {
        win::TypeDialogText(dialog, kTextInputEditId, u"typed");
        win::PressDialogButton(dialog, IDCANCEL);
    });
    Eval("_input_text('Prompt', 'first')");
    ShowRequestedDialog();
    // The 0 means not confirmed, and the text is the one the script proposed: "typed" is dropped.
    EXPECT_EQ(Eval("local ok, text = _inputed_text() return ok .. ':' .. text"), "0:first");
    // No answer at all: the player closes the dialog.
    Eval("_input_text(nil, 42)");
    ShowRequestedDialog();
    // A nil prompt is accepted, and the number 42 comes back as text.
    EXPECT_EQ(Eval("local ok, text = _inputed_text() return ok .. ':' .. text"), "0:42");
}

TEST_F(TextInputTest, ANewerRequestReplacesAnUnshownOne)
{
    Start();
    Eval("_input_text('one', '')");
    // Holding a share keeps the first request readable after the second has taken its place. Its
    // state then becomes 4.
    const std::shared_ptr<INPUTTEXTINFO> first = CurrentTextInputRequest();
    Eval("_input_text('two', '')");
    EXPECT_EQ(first->state, 4);
    EXPECT_EQ(CurrentTextInputRequest()->firstText, u"two");
}

TEST_F(TextInputTest, TheEditLimitCutsTypingAndOkWithoutARequestBeeps)
{
    INPUTTEXTINFO request;
    request.firstText = u"p";
    // With a limit of 3 the six typed characters end as "abc".
    request.maxLength = 3;
    win::PushDialogAnswer([](HWND dialog) {
        win::TypeDialogText(dialog, kTextInputEditId, u"abcdef");
        win::PressDialogButton(dialog, IDOK);
    });
    EXPECT_EQ(win::DialogBoxParam(TextInputDialogTemplate(0), nullptr, InputTextDialogProc,
                                  reinterpret_cast<LPARAM>(&request)),
              IDOK);
    EXPECT_EQ(request.secondText, u"abc");
    EXPECT_EQ(request.reserved, 1);

    // The parameter of 0 below means there is no request to write to. OK then beeps once, and the
    // dialog ends with IDCANCEL although OK was pressed.
    win::PushDialogAnswer([](HWND dialog) { win::PressDialogButton(dialog, IDOK); });
    EXPECT_EQ(win::DialogBoxParam(TextInputDialogTemplate(7), nullptr, InputTextDialogProc, 0), IDCANCEL);
    EXPECT_EQ(win::TakeDialogBeeps(), 1);
}

}  // namespace
