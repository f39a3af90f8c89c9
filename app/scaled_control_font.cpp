/*
 * Scales a pixel height to the DPI of the control's dialog and gives the control a font of that
 * size. The control is remembered only after success, so Release has nothing to undo after a
 * failed Set.
 */
#include "app/scaled_control_font.h"

#include <utility>

#include "platform/win/dialog/dialog.h"

int ScaleFontHeight(int height, int dpi)
{
    // Height 13 at 144 DPI gives 19.5, cut to 19.
    return static_cast<int>(static_cast<double>(height) * dpi / 96.0);
}

bool ScaledControlFont::Set(HWND control, const LOGFONTW& font, int height)
{
    Release();
    if (!control)
        return false;
    rothmel::win::control_font_t scaled;
    for (char16_t c : font.lfFaceName) {
        if (c == u'\0')
            break;
        scaled.face += c;
    }
    scaled.height = ScaleFontHeight(height, rothmel::win::GetDialogDpi(control));
    // An unspecified weight of 0 becomes 400, the normal weight.
    scaled.weight = font.lfWeight > 0 ? font.lfWeight : 400;
    scaled.italic = font.lfItalic != 0;
    if (scaled.height <= 0 || !rothmel::win::SetControlFont(control, std::move(scaled)))
        return false;
    control_ = control;
    return true;
}

void ScaledControlFont::Release()
{
    // A control that went with its dialog takes no message: the call then does nothing.
    if (control_)
        rothmel::win::SetControlFont(std::exchange(control_, nullptr), std::nullopt);
}
