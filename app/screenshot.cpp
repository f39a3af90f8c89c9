/*
 * Writes pictures of the game area to disk and draws the diagnostic text over the screen, both
 * through the graphics services, which may be unset and are tested before use. SaveScreenshot
 * settles the extension, the file name and the folder before it asks for the back buffer to be
 * written. SaveScriptScreenshot puts a confinement check and the writable folder in front of that
 * same path. The overlay gathers its figures afresh on each call and does nothing while
 * fpsOverlayOn is off.
 */
#include "app/screenshot.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "app/frame_step.h"
#include "app/main_window.h"
#include "app/settings_values.h"
#include "app/shell_identity.h"
#include "app/shell_services.h"
#include "app/startup.h"
#include "app/window_procedure.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "platform/fs.h"
#include "platform/input/virtual_keys.h"
#include "platform/win/window_system.h"

using namespace rothmel;
using rothmel::app::CallOr;
using rothmel::app::ShellServices;

namespace {

std::u16string Ascii(const char* text)
{
    std::u16string out;
    // The unsigned cast stops a byte above 127 from being sign-extended: 0xE9 becomes U+00E9 and
    // not U+FFE9.
    for (const char* p = text; *p; ++p) out += char16_t(static_cast<unsigned char>(*p));
    return out;
}

bool Exists(const std::u16string& path)
{
    std::uint32_t attributes = 0;
    return rothmel::platform::GetFileAttributes(path, attributes) == 0;
}

// The search starts at the file name, so a dot in a folder does not count: "old.shots\a" has no
// extension, "shots\a.png" has one.
bool HasExtension(const std::u16string& path)
{
    std::size_t name = rothmel::platform::FileNamePosition(path);
    return path.find(u'.', name) != std::u16string::npos;
}

std::u16string FreeDatedName(const std::u16string& folder, const char16_t* extension)
{
    // The time is taken once, so each try keeps the same stamp and only the number grows: plain
    // name first, then (1), (2) and so on until a name is free.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::u16string path;
    for (int n = 0;; ++n) {
        // The tm structure counts years from 1900 and months from 0, hence the two corrections.
        path = folder + ScreenshotName(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                       local.tm_min, local.tm_sec, n, extension);
        if (!Exists(path)) return path;
    }
}

}  // namespace

const char16_t* CaptureExtension(std::int32_t format)
{
    switch (format) {
    case 0: return u".bmp";
    case 1: return u".jpg";
    case 2: return u".tga";
    case 3: return u".png";
    case 4: return u".dds";
    case 6: return u".dib";
    default: return u".";
    }
}

// 5 March 2024, 14:07:09, number 2 and ".png" give "\240305_140709(2).png". The name brings its
// own leading separator, so it is appended to a folder that has none.
std::u16string ScreenshotName(int year, int month, int day, int hour, int minute, int second, int number,
                              const char16_t* extension)
{
    char text[64];
    if (number == 0)
        std::snprintf(text, sizeof text, "\\%02d%02d%02d_%02d%02d%02d", year % 100, month, day, hour, minute, second);
    else
        std::snprintf(text, sizeof text, "\\%02d%02d%02d_%02d%02d%02d(%d)", year % 100, month, day, hour, minute,
                      second, number);
    return Ascii(text) + extension;
}

bool SaveScreenshot(const std::u16string* path, std::u16string* chosen)
{
    const std::int32_t format = mainSettings.CaptureFormat;
    const char16_t* extension = CaptureExtension(format);
    // Going through a string view compares the characters; two plain pointers would compare
    // addresses.
    if (extension == std::u16string_view(u".")) {
        DebugPrintf("Screenshot: CaptureFormat %d names no picture format that can be written; nothing was saved",
                    int(format));
        return false;
    }
    std::u16string file;
    if (path && !path->empty()) {
        file = *path;
        if (!HasExtension(file)) file += extension;
    } else {
        std::u16string folder = CreateSaveFileName(0, u"ss");
        if (folder.empty()) return false;
        file = FreeDatedName(folder, extension);
    }
    // A position of 0 means a bare file name with no folder to create. Otherwise the folder is cut
    // one character earlier to drop the separator: "C:\ss\a.png" has its name at 6 and gives
    // "C:\ss".
    std::size_t name = rothmel::platform::FileNamePosition(file);
    if (name > 0) {
        std::u16string folder = file.substr(0, name - 1);
        if (!Exists(folder) && rothmel::platform::CreateDirectories(folder) != 0) return false;
    }
    auto& g = ShellServices().graphics;
    if (!g.save_back_buffer || !g.save_back_buffer(file, format, letterboxRect)) return false;
    // The caller already knows a path it gave, so only a generated name is reported, and only
    // after the picture was saved.
    if (chosen && (!path || path->empty())) *chosen = file;
    return true;
}

bool SaveScriptScreenshot(const std::u16string& path, std::u16string* chosen)
{
    // Scripts name files inside the user's writable folder only.
    if (path.empty() || !IsConfinedName(path)) return false;
    // The check above must come before the join, since it judges the script's relative path and
    // the joined path is absolute. The separator is added only when the folder does not end in
    // one.
    std::u16string full = app::WritableFolder();
    if (!full.empty() && full.back() != u'\\' && full.back() != u'/') full += u'\\';
    full += path;
    if (!SaveScreenshot(&full)) return false;
    if (chosen) *chosen = full;
    return true;
}

std::int32_t OverlayFontHeight(std::int32_t width)
{
    // The height grows with the square root of the width and never falls below 13: 1280 gives 13,
    // 1920 gives 15 (15.9 cut) and 2560 gives 18.
    return static_cast<std::int32_t>(std::max(1.0, std::sqrt(width / 1280.0)) * 13);
}

void DrawScreenOverlay()
{
    if (!fpsOverlayOn) return;
    auto& g = ShellServices().graphics;
    if (!g.draw_overlay_text) return;
    rothmel::app::CallIf(g.set_alpha_blend_states);
    POINT p;
    win::GetCursorPos(p);
    win::ScreenToClient(mainWindow, p);
    const bool windowed = CallOr(g.present_windowed, true);
    // The low bit of a key state is its toggle, so this reads whether Scroll Lock is on, not
    // whether the key is held down.
    const bool recording = (win::GetKeyState(vk::SCROLL) & 1) != 0;
    char text[256];
    std::snprintf(text, sizeof text, "FPS=%.02f%s\r\n%dx%d(%s:%dHz)\r\n%s(%s)\r\n(%ld,%ld)",
                  fpsLastFrames / std::max(fpsLastSeconds, 0.01), recording ? " REC" : "", screenWidth, screenHeight,
                  windowed ? "Win" : "Full", CallOr(g.refresh_rate, 0),
                  CallOr(g.back_buffer_format_name, std::string()).c_str(),
                  CallOr(g.display_format_name, std::string()).c_str(), long(p.x), long(p.y));
    const std::u16string line = Ascii(text);
    const std::int32_t height = OverlayFontHeight(screenWidth);
    // Without a scene nothing clears the screen between frames: the figures would pile up.
    rothmel::app::CallIf(g.clear_overlay_backdrop, line, height, letterboxRect.left, letterboxRect.top, 2);
    // The black copy, two pixels right and down, must be drawn first so that the green text lies
    // over its own shadow.
    g.draw_overlay_text(line, height, letterboxRect.left + 2, letterboxRect.top + 2, 0xFF000000u);
    g.draw_overlay_text(line, height, letterboxRect.left, letterboxRect.top, 0xFF00FF00u);
}
