// The game's one top-level window: its client area is the game screen in every mode (windowed,
// exclusive full screen, borderless full screen on its display). Proposes the default screen
// size, keeps the window position in "WindowRect" and switches modes at run time.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/win/win_types.h"

extern std::int32_t screenWidth;   // client size in every mode; 1280 x 720 before start-up
extern std::int32_t screenHeight;
extern double screenAspect;        // screenWidth / screenHeight, 16/9 before it is known
extern std::uint8_t windowedMode;  // 1 windowed, 0 full screen (either kind)
extern std::uint8_t windowReady;   // the letterbox is known
extern HWND mainWindow;
extern RECT creationMonitorRect;   // the display chosen at creation (borderless full screen)

inline constexpr const char* mainWindowClass = "brenmora_2";
inline constexpr DWORD windowedStyle = 0x00CA0000u;   // caption, system menu, minimise box
inline constexpr DWORD fullScreenStyle = 0x91000000u;  // popup, visible, maximised

// The candidate choice of GetScreenSize for a desktop and its modes (pure, for tests).
struct ScreenModeCandidate {
    std::int32_t width = 0;
    std::int32_t height = 0;
    double aspect = 0;
    double scale = 0;
    std::int32_t wholeScale = 0;
    double fill = 0;
};
ScreenModeCandidate MakeScreenModeCandidate(std::int32_t width, std::int32_t height);
std::pair<std::int32_t, std::int32_t> ChooseScreenSize(std::int32_t desktopWidth, std::int32_t desktopHeight,
                                                       const std::vector<std::pair<std::int32_t, std::int32_t>>& modes);

std::pair<std::int32_t, std::int32_t> GetScreenSize();
HWND CreateMainWindow();
void ApplyWindowMode(int mode);
void RestoreWindowPosition();
void SaveWindowRect();
void MoveToAdapterMonitor();
bool _ChangeScreen(int mode);
bool ToggleScreenMode();
bool IsExclusiveFullScreen();
bool AdjustWindowRectForDpi(RECT& rect, DWORD style, bool hasMenu, DWORD exStyle, int dpi);
bool AdjustMainWindowRect(RECT& rect, DWORD style, bool hasMenu, DWORD exStyle);
// The window position clamped into a range, the lower bound winning when the window is larger.
std::int32_t ClampWindowCoordinate(std::int32_t value, std::int32_t low, std::int32_t high);
