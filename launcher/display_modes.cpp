/*
 * Builds, orders and searches lists of display modes, and words them for the resolution list, from
 * values the caller passes in. EnumerateDisplayModes fills a list; CompleteWindowModes then adds
 * the window sizes it lacks, while full-screen lists go to BestDisplayMode and
 * NearestFullScreenMode. The score against 1280 x 720 is what the order and the best-mode choice
 * share. NearestFullScreenMode walks its list front to back, so its answer depends on the list
 * being sorted by DisplayModeLess beforehand.
 */
#include "launcher/display_modes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gfx/d3d_formats.h"

namespace rothmel::launcher {

namespace {

constexpr std::uint32_t kMinimumWidth = 800;
constexpr std::uint32_t kMinimumHeight = 600;

std::uint32_t FormatBits(D3DFORMAT format) { return format == D3DFMT_X8R8G8B8 ? 32 : 16; }

bool SameSize(const display_mode_t& a, std::uint32_t width, std::uint32_t height)
{
    return a.width == width && a.height == height;
}

bool HasSize(const std::vector<display_mode_t>& list, std::uint32_t width, std::uint32_t height)
{
    return std::any_of(list.begin(), list.end(), [&](const display_mode_t& m) { return SameSize(m, width, height); });
}

bool Keeps(const D3DDISPLAYMODE& m, bool windowed, const D3DDISPLAYMODE& desktop, const RECT* limit)
{
    if (m.Width < kMinimumWidth || m.Height < kMinimumHeight) return false;
    // Strictly smaller on both sides: a 1920 x 1080 desktop drops 1920 x 1080 and also 1280 x 1080
    // from the window sizes.
    if (windowed) return m.Width < desktop.Width && m.Height < desktop.Height;
    return limit == nullptr || (static_cast<std::int64_t>(m.Width) <= limit->right - limit->left &&
                                static_cast<std::int64_t>(m.Height) <= limit->bottom - limit->top);
}

// Whether b beats the best so far among equal scores.
bool BetterAmongEqual(const display_mode_t& b, const display_mode_t& best)
{
    // For one size the lower adapter wins, then the higher refresh rate; between sizes of equal
    // score the taller wins, so 1280 x 800 beats 1280 x 720, both scoring 10000.
    if (SameSize(b, best.width, best.height)) {
        if (b.adapter != best.adapter) return b.adapter < best.adapter;
        return b.refreshRate > best.refreshRate;
    }
    if (b.height != best.height) return b.height > best.height;
    return b.width > best.width;
}

std::u16string Widen(const char* text)
{
    std::u16string wide;
    for (const char* c = text; *c != '\0'; ++c) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    return wide;
}

}  // namespace

void EnumerateDisplayModes(std::vector<display_mode_t>& list, bool windowed, const D3DDISPLAYMODE& desktop,
                           D3DFORMAT backBufferFormat, const display_adapters_t& adapters)
{
    list.clear();
    const std::uint32_t count = windowed ? std::min<std::uint32_t>(adapters.count, 1) : adapters.count;
    for (std::uint32_t adapter = 0; adapter < count; ++adapter) {
        std::optional<RECT> limit;
        if (!windowed && adapter != 0 && adapters.monitor_rect) limit = adapters.monitor_rect(adapter);
        for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
            // At most one of the two formats can match; any other back buffer format leaves the
            // list empty.
            if (format != backBufferFormat || !adapters.modes) continue;
            for (const D3DDISPLAYMODE& m : adapters.modes(adapter, format)) {
                if (!Keeps(m, windowed, desktop, limit ? &*limit : nullptr)) continue;
                // A size reported at several refresh rates becomes one window item, with the first
                // rate met.
                if (windowed && HasSize(list, m.Width, m.Height)) continue;
                list.push_back(display_mode_t{m.Width, m.Height, m.RefreshRate, format, adapter});
            }
        }
    }
}

std::uint32_t DisplayModeScore(std::uint32_t width, std::uint32_t height)
{
    // The tighter side decides: 1024 x 768 gives min(0.8, 1.066) and scores 8000, 1920 x 1080
    // scores 15000.
    return static_cast<std::uint32_t>(std::trunc(std::min(width / 1280.0, height / 720.0) * 10000.0));
}

bool DisplayModeLess(const display_mode_t& a, const display_mode_t& b)
{
    if (FormatBits(a.format) != FormatBits(b.format)) return FormatBits(a.format) < FormatBits(b.format);
    const std::uint32_t scoreA = DisplayModeScore(a.width, a.height), scoreB = DisplayModeScore(b.width, b.height);
    if (scoreA != scoreB) return scoreA < scoreB;
    if (!SameSize(a, b.width, b.height)) return a.width < b.width || a.height < b.height;
    if (a.refreshRate != b.refreshRate) return a.refreshRate < b.refreshRate;
    return a.adapter < b.adapter;
}

std::optional<std::size_t> BestDisplayMode(const std::vector<display_mode_t>& list)
{
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!best) {
            best = i;
            continue;
        }
        const display_mode_t& b = list[i];
        const display_mode_t& current = list[*best];
        const std::uint32_t score = DisplayModeScore(b.width, b.height);
        const std::uint32_t bestScore = DisplayModeScore(current.width, current.height);
        // On a full tie the earlier entry stays.
        if (score > bestScore || (score == bestScore && BetterAmongEqual(b, current))) best = i;
    }
    return best;
}

bool SpansAdapters(const std::vector<display_mode_t>& list)
{
    // front() is reached only through the predicate, which doesn't run for an empty list.
    return std::any_of(list.begin(), list.end(),
                       [&](const display_mode_t& m) { return m.adapter != list.front().adapter; });
}

void CompleteWindowModes(std::vector<display_mode_t>& list, const D3DDISPLAYMODE& desktop, D3DFORMAT format,
                         screen_size_t standard, screen_size_t& stored)
{
    auto add = [&](std::uint32_t width, std::uint32_t height) {
        if (!HasSize(list, width, height)) list.push_back(display_mode_t{width, height, desktop.RefreshRate, format, 0});
    };
    if (!HasSize(list, 1280, 720)) {
        // Here equality is enough, unlike in the enumeration: a desktop of exactly 1280 x 720
        // still gets that window size.
        if (desktop.Width >= 1280 && desktop.Height >= 720) {
            add(1280, 720);
        } else {
            add(kMinimumWidth, kMinimumHeight);
            // One side is enough to reset it: a stored 1024 x 768 becomes 800 x 600 because 768
            // reaches 720.
            if (stored.width >= 1280 || stored.height >= 720) stored = {800, 600};
        }
    }
    // A standard size the desktop cannot hold would be a window larger than the screen.
    const auto width = static_cast<std::uint32_t>(standard.width), height = static_cast<std::uint32_t>(standard.height);
    if (width <= desktop.Width && height <= desktop.Height) add(width, height);
    std::stable_sort(list.begin(), list.end(), DisplayModeLess);
}

display_mode_t NearestFullScreenMode(const std::vector<display_mode_t>& list, const display_mode_t& stored,
                                     const D3DDISPLAYMODE& desktop)
{
    std::optional<display_mode_t> taken;
    // A mode is taken while either side is still below the stored one and this mode grows that
    // side or reaches the stored value. For a stored 1366 x 768, the list 800 x 600, 1280 x 720,
    // 1920 x 1080 is taken step by step up to 1920 x 1080, and larger modes after it are ignored.
    // Repeats of a size at other refresh rates aren't taken, so the first one stands; the stored
    // rate and adapter play no part.
    for (const display_mode_t& m : list) {
        const std::uint32_t width = taken ? taken->width : 0, height = taken ? taken->height : 0;
        const bool widthStep = width < stored.width && (m.width > width || m.width >= stored.width);
        const bool heightStep = height < stored.height && (m.height > height || m.height >= stored.height);
        if (widthStep || heightStep) taken = m;
    }
    if (taken) return *taken;
    return display_mode_t{desktop.Width, desktop.Height, desktop.RefreshRate, desktop.Format, 0};
}

int AspectMark(std::uint32_t width, std::uint32_t height)
{
    if (height == 0) return 0;
    const double difference = static_cast<double>(width) / height - 16.0 / 9.0;
    // 1366 x 768 is about 0.001 off and gets 0; 1280 x 800 has a ratio of 1.6 and gets -1.
    return difference > 0.01 ? 1 : difference < -0.01 ? -1 : 0;
}

std::u16string DisplayModeText(const display_mode_t& mode, bool windowed, bool spansAdapters, bool fullScreenSize,
                               const display_mode_texts_t& texts)
{
    char text[64];
    // Window items leave out the refresh rate; the adapter number, counted from 1, appears only
    // when the modes span adapters.
    if (windowed)
        std::snprintf(text, sizeof text, "%4u x %4u", mode.width, mode.height);
    else if (spansAdapters)
        std::snprintf(text, sizeof text, "#%u  %4u x %4u %uHz", mode.adapter + 1, mode.width, mode.height,
                      mode.refreshRate);
    else
        std::snprintf(text, sizeof text, "%4u x %4u %uHz", mode.width, mode.height, mode.refreshRate);
    std::u16string item = Widen(text);
    if (windowed && !fullScreenSize) item += texts.noFullScreen;
    const int mark = AspectMark(mode.width, mode.height);
    if (mark > 0) item += texts.wider;
    if (mark < 0) item += texts.taller;
    return item;
}

}  // namespace rothmel::launcher
