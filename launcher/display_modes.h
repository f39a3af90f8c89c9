// The lists of display modes the display settings offer: the window sizes and the full-screen
// modes of every adapter, their order, the best mode for the game's 1280 x 720 picture, and the
// text of each list item. Pure: the adapters' answers come in as a source, so tests can give any
// desktop and any set of displays.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/d3d_types.h"
#include "platform/win/win_types.h"

namespace rothmel::launcher {

struct display_mode_t {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t refreshRate = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    std::uint32_t adapter = 0;
    friend bool operator==(const display_mode_t&, const display_mode_t&) = default;
};

// What the adapters report: how many there are, their modes in one format, and the rectangle of
// the monitor each drives.
struct display_adapters_t {
    std::uint32_t count = 0;
    std::function<std::vector<D3DDISPLAYMODE>(std::uint32_t adapter, D3DFORMAT format)> modes;
    std::function<RECT(std::uint32_t adapter)> monitor_rect;
};

// Fills `list` with the modes of the back buffer's format, at least 800 x 600: in a window the
// sizes of adapter 0 strictly smaller than the desktop, one per size; full screen every adapter's
// modes that fit its monitor (adapter 0 unlimited).
void EnumerateDisplayModes(std::vector<display_mode_t>& list, bool windowed, const D3DDISPLAYMODE& desktop,
                           D3DFORMAT backBufferFormat, const display_adapters_t& adapters);

// How well a size shows the 1280 x 720 picture: trunc(min(w / 1280, h / 720) * 10000).
std::uint32_t DisplayModeScore(std::uint32_t width, std::uint32_t height);
// Ascending: fewer colour bits, lower score, smaller size, lower refresh rate, lower adapter.
bool DisplayModeLess(const display_mode_t& a, const display_mode_t& b);
// The index of the best full-screen mode; nothing for an empty list.
std::optional<std::size_t> BestDisplayMode(const std::vector<display_mode_t>& list);
bool SpansAdapters(const std::vector<display_mode_t>& list);

struct screen_size_t {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The window list made usable: 1280 x 720 when the desktop holds it, else 800 x 600 (and a stored
// size that needs a larger desktop becomes 800 x 600), and the standard size when the desktop
// holds it. Added modes have the desktop's refresh rate, the back buffer format and adapter 0.
void CompleteWindowModes(std::vector<display_mode_t>& list, const D3DDISPLAYMODE& desktop, D3DFORMAT format,
                         screen_size_t standard, screen_size_t& stored);

// The full-screen mode that stands in for a stored one missing from the list: the walk toward
// the stored size; the desktop's size when nothing was taken.
display_mode_t NearestFullScreenMode(const std::vector<display_mode_t>& list, const display_mode_t& stored,
                                     const D3DDISPLAYMODE& desktop);

// 1 wider than 16:9, -1 taller, 0 within 0.01 of it.
int AspectMark(std::uint32_t width, std::uint32_t height);

struct display_mode_texts_t {
    std::u16string noFullScreen;  // after a window size no full-screen mode has
    std::u16string wider;
    std::u16string taller;
};
// One item of the resolution list.
std::u16string DisplayModeText(const display_mode_t& mode, bool windowed, bool spansAdapters, bool fullScreenSize,
                               const display_mode_texts_t& texts);

}  // namespace rothmel::launcher
