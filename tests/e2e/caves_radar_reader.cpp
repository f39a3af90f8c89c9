#include "e2e/caves_radar_reader.h"

#include <algorithm>
#include <fstream>
#include <functional>

#include "platform/image/image.h"

namespace e2e {

namespace {

struct rgb_t {
    int r, g, b;
};

rgb_t At(const window_pixels_t& p, int x, int y)
{
    const std::uint32_t v = p.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)];
    return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}

// The map is drawn at 0.61 of its colours over the scene: known floor is near black (or the blue
// of the cells walked), a wall's outline light grey, the floor's cobbles show where nothing is
// known.
bool IsWalkedBlue(rgb_t c) { return c.b > c.r + 50 && c.b > c.g + 50; }
bool IsKnownDark(rgb_t c)
{
    const int brightest = std::max({c.r, c.g, c.b});
    return brightest >= 16 && brightest < 48;  // the black beyond the scene's ground is darker still
}
bool IsOutline(rgb_t c) { return std::min({c.r, c.g, c.b}) > 140 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 40; }
// The markers' colours, pure and opaque over the map (the hero's white blinks); the lit models of
// the scene behind never come so near them.
bool IsHeroWhite(rgb_t c) { return std::min({c.r, c.g, c.b}) > 200; }
bool IsGreen(rgb_t c) { return c.g > 200 && c.r < 70 && c.b < 70; }
bool IsOrange(rgb_t c) { return c.r > 220 && c.g > 150 && c.g < 215 && c.b < 60; }
bool IsRed(rgb_t c) { return c.r > 210 && c.g < 60 && c.b < 60; }

// The corner map of the largest floor reaches this far from the window's right and bottom edges
// (100 cells); the scene fills the rest.
constexpr int kMapReach = 500;

// The blobs of one colour where the corner map lies: their centre's cell and size.
std::vector<radar_mark_t> Blobs(const window_pixels_t& p, const std::function<bool(rgb_t)>& colour)
{
    const int left = std::max(0, p.width - kMapReach);
    const int top = std::max(0, p.height - kMapReach);
    const int width = p.width - left;
    std::vector<char> seen(static_cast<std::size_t>(width) * static_cast<std::size_t>(p.height), 0);
    std::vector<radar_mark_t> blobs;
    std::vector<std::pair<int, int>> stack;
    for (int y = top; y < p.height; ++y) {
        for (int x = left; x < p.width; ++x) {
            char& mark = seen[static_cast<std::size_t>(y * width + x - left)];
            if (mark != 0 || !colour(At(p, x, y))) continue;
            mark = 1;
            stack.assign(1, {x, y});
            long sx = 0, sy = 0;
            int count = 0, x0 = x, x1 = x, y0 = y, y1 = y;
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                sx += cx;
                sy += cy;
                ++count;
                x0 = std::min(x0, cx);
                x1 = std::max(x1, cx);
                y0 = std::min(y0, cy);
                y1 = std::max(y1, cy);
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = cx + dx, ny = cy + dy;
                    if (nx < left || ny < top || nx >= p.width || ny >= p.height) continue;
                    char& next = seen[static_cast<std::size_t>(ny * width + nx - left)];
                    if (next != 0 || !colour(At(p, nx, ny))) continue;
                    next = 1;
                    stack.push_back({nx, ny});
                }
            }
            // Pixel centres lie half a pixel inside their pixel.
            const double cx = static_cast<double>(sx) / count + 0.5, cy = static_cast<double>(sy) / count + 0.5;
            blobs.push_back({{static_cast<int>(cx) / radar_view_t::kCell, static_cast<int>(cy) / radar_view_t::kCell}, count, cx, cy,
                             x1 - x0 + 1, y1 - y0 + 1});
        }
    }
    return blobs;
}

}  // namespace

radar_view_t ReadRadar(const window_pixels_t& p)
{
    radar_view_t view;
    constexpr int s = radar_view_t::kCell;
    view.columns = p.width / s;
    view.rows = p.height / s;
    view.floor.assign(static_cast<std::size_t>(view.columns * view.rows), false);
    view.walked.assign(view.floor.size(), false);
    view.outlined.assign(view.floor.size(), {false, false, false, false});
    for (int row = std::max(0, p.height - kMapReach) / s; row < view.rows; ++row) {
        for (int column = std::max(0, p.width - kMapReach) / s; column < view.columns; ++column) {
            const int x = column * s, y = row * s;
            int known = 0, blue = 0;
            for (int dy = 1; dy <= 3; ++dy)
                for (int dx = 1; dx <= 3; ++dx) {
                    const rgb_t c = At(p, x + dx, y + dy);
                    blue += IsWalkedBlue(c) ? 1 : 0;
                    known += IsWalkedBlue(c) || IsKnownDark(c) ? 1 : 0;
                }
            const std::size_t at = static_cast<std::size_t>(row * view.columns + column);
            view.floor[at] = known >= 6;
            view.walked[at] = blue >= 6;
            // A wall's outline lies along its edge toward the floor: the light band of two pixels
            // inside its cell.
            view.outlined[at] = {IsOutline(At(p, x, y + 2)), IsOutline(At(p, x + 2, y)), IsOutline(At(p, x + s - 1, y + 2)),
                                 IsOutline(At(p, x + 2, y + s - 1))};
        }
    }
    for (const radar_mark_t& green : Blobs(p, IsGreen))
        (green.pixels >= 26 ? view.stairs : view.traps).push_back(green);
    for (const radar_mark_t& orange : Blobs(p, IsOrange))
        if (orange.pixels >= 5) view.items.push_back(orange);
    for (const radar_mark_t& red : Blobs(p, IsRed))
        if (red.pixels >= 5) view.enemies.push_back(red);
    // His disc lies on the map, known floor around it: not a light pebble of the scene or a stretch
    // of a wall's outline.
    int best = 0;
    for (const radar_mark_t& white : Blobs(p, IsHeroWhite)) {
        if (white.pixels < 12 || white.width > 10 || white.height > 10) continue;
        int floor_around = 0;
        for (int row = white.cell.row - 1; row <= white.cell.row + 1; ++row)
            for (int column = white.cell.column - 1; column <= white.cell.column + 1; ++column)
                floor_around += view.is_floor({column, row}) ? 1 : 0;
        if (floor_around >= 2 && floor_around > best) {
            best = floor_around;
            view.hero = white.cell;
        }
    }
    // What lies under a marker is floor, though its colour hides the map's.
    for (const auto* marks : {&view.stairs, &view.items, &view.enemies, &view.traps})
        for (const radar_mark_t& mark : *marks)
            if (view.inside(mark.cell)) view.floor[static_cast<std::size_t>(mark.cell.row * view.columns + mark.cell.column)] = true;
    if (view.hero && view.inside(*view.hero)) {
        view.floor[static_cast<std::size_t>(view.hero->row * view.columns + view.hero->column)] = true;
        // His white disc reaches into the cells around him, where it would pass for outlines.
        for (int row = view.hero->row - 1; row <= view.hero->row + 1; ++row)
            for (int column = view.hero->column - 1; column <= view.hero->column + 1; ++column)
                if (view.inside({column, row}))
                    view.outlined[static_cast<std::size_t>(row * view.columns + column)] = {false, false, false, false};
    }
    return view;
}

radar_view_t ReadRadarWithHero(const std::string& window, std::chrono::milliseconds limit)
{
    radar_view_t view;
    WaitUntil(
        limit,
        [&] {
            const window_pixels_t pixels = WindowPixels(window);
            if (pixels.width == 0) return false;
            view = ReadRadar(pixels);
            return view.hero.has_value();
        },
        100ms);
    return view;
}

bool SaveWindowPng(const std::string& window, const std::filesystem::path& file)
{
    const window_pixels_t p = WindowPixels(window);
    if (p.width == 0) return false;
    std::vector<std::uint32_t> argb(p.rgb.size());
    for (std::size_t i = 0; i < p.rgb.size(); ++i)
        argb[i] = 0xFF000000u | p.rgb[i];
    std::vector<std::uint8_t> out;
    std::string error;
    if (!rothmel::image::EncodeImage(rothmel::image::file_format::png, argb.data(), static_cast<std::uint32_t>(p.width) * 4,
                                     static_cast<std::uint32_t>(p.width), static_cast<std::uint32_t>(p.height), out, error))
        return false;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return true;
}

}  // namespace e2e
