// The disguises' yes/no question: a small dialog with the text on a white band, No the default
// (Esc and closing it answer No); a plain message box when the dialog cannot be shown.
#pragma once
#include <string>

#include "platform/win/dialog/dialog.h"

namespace rothmel::disguise {

inline constexpr int kQuestionText = 1298;
inline constexpr int kQuestionBand = 1299;

const win::dialog_template_t& QuestionTemplate(int languageIndex);
// IDYES or IDNO.
int AskDisguiseQuestion(HWND owner, const std::u16string& text, const std::u16string& caption);

}  // namespace rothmel::disguise
