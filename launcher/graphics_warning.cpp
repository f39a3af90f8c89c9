#include "launcher/graphics_warning.h"

#include <mutex>

#include "app/dialog_timer.h"
#include "app/platform_services.h"
#include "app/scaled_control_font.h"
#include "base/fonts_by_language.h"
#include "launcher/page_templates.h"

namespace rothmel::launcher {

namespace {

// The warning stands out in the interface font at this height (96 DPI pixels).
constexpr int kWarningFontHeight = 24;

ScaledControlFont& WarningFont()
{
    static ScaledControlFont font;
    return font;
}

void Init(HWND dialog)
{
    win::SetDialogTitle(dialog, GetProductTitle());
    win::MessageBeep(MB_ICONWARNING);
    WarningFont().Set(win::GetDlgItem(dialog, kGraphicsWarningText), GetUiFontSpec().records[0].logfont,
                      kWarningFontHeight);
    std::lock_guard guard(DialogTimerLock());
    StartDialogTimer(dialog);
}

void Close(HWND dialog, LRESULT result)
{
    WarningFont().Release();
    StopDialogTimer(dialog);
    win::EndDialog(dialog, result);
}

}  // namespace

LRESULT GraphicsWarningDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == win::WM_INITDIALOG) {
        Init(dialog);
        return 1;
    }
    if (message != WM_COMMAND)
        return 0;
    switch (LOWORD(wParam)) {
    case kGraphicsPlayAnyway:
    case IDOK: Close(dialog, 1); break;
    case kGraphicsQuit:
    case IDCANCEL: Close(dialog, 2); break;
    default: break;
    }
    return 1;
}

int RunGraphicsWarning()
{
    // A dialog that cannot be shown leaves the choice to play on, as no warning would.
    const LRESULT result = win::DialogBoxParam(GraphicsWarningTemplate(LanguageIndex()), nullptr,
                                               GraphicsWarningDialogProc, 0);
    return result == 2 ? 2 : 1;
}

}  // namespace rothmel::launcher
