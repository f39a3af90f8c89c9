/*
 * Runs a modal dialog that Init fills, Confirm stores from and EndDialog closes with the result
 * code the caller sees. The caller's wishes travel as a pointer to a request_t and are read during
 * initialisation; only the start-up flag is kept afterwards, as the dialog's user data, because
 * Confirm needs it.
 */
#include "launcher/language_dialog.h"

#include "app/platform_services.h"
#include "base/registry_settings.h"
#include "launcher/page_templates.h"
#include "launcher/settings_page.h"

namespace rothmel::launcher {

namespace {

constexpr help_pair_t kLanguageHelp[] = {{IDOK, 249}, {IDCANCEL, 248}, {kLanguageList, 247}};

struct request_t {
    bool startup;
    const std::vector<INTERNATIONAL::LanguageChoice>* languages;
    std::uint16_t current;
};

void Fail(HWND dialog)
{
    win::MessageBeep(win::MB_ICONHAND);
    win::EndDialog(dialog, -2);
}

void Init(HWND dialog, const request_t& request)
{
    const bool startup = request.startup;
    win::SetDialogUserData(dialog, startup ? 1 : 0);
    for (const INTERNATIONAL::LanguageChoice& language : *request.languages) {
        const int index = win::AddComboItem(dialog, kLanguageList, language.caption, language.langid);
        // The first item is selected as a fallback, and a later match replaces it: with three
        // languages and the third one current, index 0 is selected first, then index 2.
        if (language.langid == request.current || index == 0)
            win::SetComboSelection(dialog, kLanguageList, index);
    }
    if (win::GetComboCount(dialog, kLanguageList) == 0) {
        Fail(dialog);
        return;
    }
    AttachHelpTexts(dialog, kLanguageHelp);
    // At start-up the buttons keep the template's texts and the dialog gets the product title
    // instead.
    if (startup) {
        win::SetDialogTitle(dialog, GetProductTitle());
    } else {
        win::SetDlgItemText(dialog, IDOK, SystemText(130));
        win::SetDlgItemText(dialog, IDCANCEL, SystemText(129));
    }
}

void Confirm(HWND dialog)
{
    const int selected = win::GetComboSelection(dialog, kLanguageList);
    // No selection becomes id 0, which StoreLanguage refuses, so the dialog ends with -2.
    const LPARAM id = selected >= 0 ? win::GetComboItemData(dialog, kLanguageList, selected) : 0;
    const int result = StoreLanguage(static_cast<std::uint16_t>(id), win::GetDialogUserData(dialog) != 0);
    if (result == 0)
        Fail(dialog);
    else
        win::EndDialog(dialog, result);
}

LRESULT LanguageDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == win::WM_INITDIALOG) {
        Init(dialog, *reinterpret_cast<const request_t*>(lParam));
        return 1;
    }
    // Notifications other than a click, such as those of the list, are left unhandled here.
    if (message != WM_COMMAND || HIWORD(wParam) != win::BN_CLICKED)
        return 0;
    if (LOWORD(wParam) == IDOK)
        Confirm(dialog);
    else if (LOWORD(wParam) == IDCANCEL)
        win::EndDialog(dialog, 2);
    return 1;
}

}  // namespace

int StoreLanguage(std::uint16_t languageId, bool always)
{
    if (languageId == 0)
        return 0;
    std::uint32_t stored = 0;
    // An unchanged choice returns 2, the same code as Cancel, so a caller that restarts on 1 does
    // nothing.
    if (!always && ReadRegistryValue(u"main", u"Language", &stored, sizeof stored, nullptr) && stored == languageId)
        return 2;
    return WriteRegistryDword(languageId, u"main", u"Language") ? 1 : 0;
}

LRESULT ShowLanguageDialog(HWND owner, bool startup, const std::vector<INTERNATIONAL::LanguageChoice>& languages,
                           std::uint16_t current)
{
    // The request may live on the stack because DialogBoxParam returns only after the dialog has
    // ended.
    const request_t request{startup, &languages, current};
    return win::DialogBoxParam(LanguageDialogTemplate(GetLocalizeInfo().resourceSet), owner, LanguageDialogProc,
                               reinterpret_cast<LPARAM>(&request));
}

}  // namespace rothmel::launcher
