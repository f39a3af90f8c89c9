// The text-input request of the scripts: `_input_text` asks the main window to show the modal
// text-entry dialog, `_inputed_text` takes the answer.
#pragma once
#include "platform/win/dialog/dialog.h"

// The dialog's controls.
inline constexpr int kTextInputPromptId = 1357;
inline constexpr int kTextInputEditId = 1298;

// The template of an interface language (0 to 3; others use 0).
const rothmel::win::dialog_template_t& TextInputDialogTemplate(int languageIndex);

// The dialog procedure; WM_INITDIALOG's lParam is the INPUTTEXTINFO request.
LRESULT InputTextDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Shows the dialog for the request in `requestSlot` (a std::shared_ptr<INPUTTEXTINFO>*): what
// the main window runs for its text-entry message.
void RunTextInputDialog(LPARAM requestSlot);
