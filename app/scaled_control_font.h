// A control's font sized for the DPI of the monitor its dialog is on, held for as long as the
// control needs it (usually a function-local static of the dialog procedure).
#pragma once
#include "platform/fonts/logfont.h"
#include "platform/win/win_types.h"

class ScaledControlFont {
public:
    ScaledControlFont() = default;
    ScaledControlFont(const ScaledControlFont&) = delete;
    ScaledControlFont& operator=(const ScaledControlFont&) = delete;
    ~ScaledControlFont() { Release(); }

    // Gives `control` the face of `font` at `height` pixels times the monitor's scale (96 DPI is
    // 1), truncated. What the holder had is released first. False, and nothing held, when the
    // control is no control of a running dialog or the scaled height is not positive.
    bool Set(HWND control, const LOGFONTW& font, int height);
    // The control, when it still exists, goes back to its dialog's font.
    void Release();

private:
    HWND control_ = nullptr;
};

// `height` pixels at 96 DPI scaled to `dpi`, truncated toward zero.
int ScaleFontHeight(int height, int dpi);
