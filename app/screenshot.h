// Screenshots of the game area and the diagnostic overlay (frame rate, screen mode, pointer).
#pragma once
#include <cstdint>
#include <string>

// The file extension of a CaptureFormat value: 0 ".bmp", 1 ".jpg", 2 ".tga", 3 ".png", 4 ".dds",
// 6 ".dib"; any other value is a format pictures cannot be written in: ".".
const char16_t* CaptureExtension(std::int32_t format);

// The dated name "\yymmdd_hhmmss.ext", or with "(n)" before the extension for n > 0.
std::u16string ScreenshotName(int year, int month, int day, int hour, int minute, int second, int number,
                              const char16_t* extension);

// Saves the game area. With a path, that file (the extension added when it has none); a path
// from a script must stay inside the writable folder (see SaveScriptScreenshot). Without one,
// a free dated name in the "ss" folder, which `chosen` receives. False when nothing was saved;
// a CaptureFormat that no picture can be written in is logged.
bool SaveScreenshot(const std::u16string* path, std::u16string* chosen = nullptr);
// As SaveScreenshot for a path that a script gave: relative to the writable folder; absolute
// paths and ".." components are refused.
bool SaveScriptScreenshot(const std::u16string& path, std::u16string* chosen = nullptr);

void DrawScreenOverlay();
// The overlay font's height for the screen width.
std::int32_t OverlayFontHeight(std::int32_t width);
