/*
 * Asks a yes/no question in a modal dialog and falls back to a message box when the dialog returns
 * neither answer. The texts travel as a pointer through the dialog's init parameter, the procedure
 * fills the controls from it, and the button pressed comes back as the dialog's result. The
 * templates are built once per language index and carry no question text, so the same ones serve
 * different questions.
 */
#include "system/disguise/disguise_question.h"

#include <array>

#include "base/language_record.h"
#include "platform/win/message_box.h"

namespace rothmel::disguise {
namespace {

constexpr std::array<const char16_t*, 4> kFonts = {u"Segoe UI", u"Meiryo UI", u"Microsoft YaHei UI",
                                                   u"Microsoft JhengHei UI"};

// Borrowed pointers: both strings must outlive the dialog, which holds because DialogBoxParam
// returns only after the dialog has ended.
struct question_t {
    const std::u16string* text;
    const std::u16string* caption;
};

// The index must be 0 to 3, as it picks the font unchecked; QuestionTemplate keeps to that range.
// Only index 1 gets Japanese buttons.
win::dialog_template_t MakeQuestion(int languageIndex)
{
    using K = win::control_kind_t;
    const bool japanese = languageIndex == 1;
    win::dialog_template_t dialog;
    dialog.font = kFonts[static_cast<std::size_t>(languageIndex)];
    dialog.width = 148;
    dialog.height = 52;
    dialog.controls = {
        {kQuestionBand, K::static_text, u"", RECT{0, 0, 148, 24}},
        {kQuestionText, K::static_text, u"", RECT{5, 8, 143, 18}},
        {IDYES, K::button, japanese ? u"はい(&Y)" : u"&Yes", RECT{22, 30, 69, 44}},
        {IDNO, K::button, japanese ? u"いいえ(&N)" : u"&No", RECT{79, 31, 125, 44}, win::BS_DEFPUSHBUTTON},
    };
    return dialog;
}

LRESULT QuestionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == win::WM_INITDIALOG) {
        const auto* question = reinterpret_cast<const question_t*>(lParam);
        win::SetDialogTitle(dialog, *question->caption);
        win::SetDlgItemText(dialog, kQuestionText, *question->text);
        return 0;
    }
    if (message != WM_COMMAND) return 0;
    // Cancel must end as IDNO: any result other than the two answers makes AskDisguiseQuestion put
    // the question again in a message box.
    const int id = LOWORD(wParam);
    // Esc and the window's close box answer No, the safe answer.
    if (id == IDYES || id == IDNO || id == IDCANCEL) win::EndDialog(dialog, id == IDYES ? IDYES : IDNO);
    return 0;
}

}  // namespace

const win::dialog_template_t& QuestionTemplate(int languageIndex)
{
    static const std::array<win::dialog_template_t, 4> templates = {MakeQuestion(0), MakeQuestion(1), MakeQuestion(2),
                                                                   MakeQuestion(3)};
    return templates[static_cast<std::size_t>(languageIndex >= 0 && languageIndex < 4 ? languageIndex : 0)];
}

int AskDisguiseQuestion(HWND owner, const std::u16string& text, const std::u16string& caption)
{
    question_t question{&text, &caption};
    const LRESULT answer = win::DialogBoxParam(QuestionTemplate(GetLocalizeInfo().resourceSet), owner, QuestionProc,
                                               reinterpret_cast<LPARAM>(&question));
    if (answer == IDYES || answer == IDNO) return static_cast<int>(answer);
    return win::MessageBox(owner, text, caption, MB_YESNO | MB_DEFBUTTON2) == IDYES ? IDYES : IDNO;
}

}  // namespace rothmel::disguise
