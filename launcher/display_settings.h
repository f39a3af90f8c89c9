// The display settings of section "main" turned into the device's presentation parameters, the
// game's screen size and the two mode lists, and, given a settings page, into its display
// controls. The single place where the stored values become what the device is made with.
#pragma once
#include <cstdint>
#include <vector>

#include "launcher/display_modes.h"
#include "platform/win/win_types.h"

namespace rothmel::launcher {

// Display controls of the settings pages.
inline constexpr int kFullScreenBox = 1272;
inline constexpr int kFullColourBox = 1273;
inline constexpr int kResolutionList = 1274;
inline constexpr int kResetResolutionButton = 1275;
inline constexpr int kBestResolutionButton = 1276;
inline constexpr int kStandardSettingsButton = 1277;
inline constexpr int kVsyncBox = 1278;
inline constexpr int kShaderBox = 1279;
inline constexpr int kHardwareCursorBox = 1280;
inline constexpr int kMipMapBox = 1281;
inline constexpr int kNoCompositionBox = 1282;
inline constexpr int kWheelBox = 1284;
inline constexpr int kNoMoviesBox = 1285;
inline constexpr int kNewMoviesBox = 1286;
inline constexpr int kNineOnTwelveBox = 1296;

struct display_lists_t {
    std::vector<display_mode_t> fullScreen;  // every adapter, sorted
    std::vector<display_mode_t> shown;       // the resolution list's items, in order
    std::uint32_t bestAdapter = 0;
    bool windowed = true;
};
const display_lists_t& DisplayLists();

// Reads the settings, derives the device parameters and the screen size, rebuilds the lists and,
// with a page, fills its display controls. Without a Direct3D object only the switches are read.
void RefreshDisplaySettings(HWND page);

// The adapters as the Direct3D object reports them (monitors from the window system).
display_adapters_t SystemDisplayAdapters();

}  // namespace rothmel::launcher
