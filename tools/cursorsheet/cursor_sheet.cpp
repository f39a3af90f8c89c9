/*
 * Draws a cursor sheet in memory from plain geometry, without any source picture. DrawCursorSheet
 * checks the record, sizes the sheet and builds one cell_painter_t for each frame it draws;
 * PaintCell asks that painter for the colour at sixteen points of every pixel, and Pixel turns
 * their sum into one ARGB value. The painter works in pixels of its own cell, and PaintCell alone
 * knows where the cell lies in the sheet. SameSheet compares the record values that shape the
 * drawing, so a further value used for drawing must be compared there too.
 */
#include "tools/cursorsheet/cursor_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace rothmel::cursorsheet {

namespace {

// Also sets the shortest arrow: DrawCursorSheet asks for at least half of this, 4 pixels.
constexpr int kMinimumCell = 8;
constexpr int kSamples = 4;  // per axis: 16 samples smooth each pixel's edges

struct point_t {
    double x, y;
};

// Channels run from 0 to 255 but are kept as doubles, so that Mix can give fractions and PaintCell
// can add up sixteen samples.
struct colour_t {
    double r = 0, g = 0, b = 0;
};

// The arrow in units of its length, tip at the origin.
constexpr std::array<point_t, 7> kArrow = {{
    {0.00, 0.00}, {0.00, 0.78}, {0.20, 0.60}, {0.33, 0.90}, {0.45, 0.85}, {0.32, 0.56}, {0.58, 0.56},
}};
constexpr point_t kRingCentre = {0.74, 0.74};
constexpr double kRingRadius = 0.17;
constexpr double kDotRadius = 0.075;
constexpr double kOutline = 1.0;  // pixels

constexpr colour_t kOutlineColour = {0x1e, 0x1a, 0x28};
constexpr colour_t kTopColour = {0xff, 0xff, 0xff};
constexpr colour_t kBottomColour = {0xd8, 0xd0, 0xc0};
constexpr colour_t kLitDot = {0xf0, 0xb0, 0x30};
constexpr colour_t kDimDot = {0x70, 0x68, 0x58};

colour_t Mix(colour_t a, colour_t b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Clamping t keeps the nearest point on the segment: for p (3, 4) and a segment from (0, 0) to (0,
// 2), t is 2 and becomes 1, which gives hypot(3, 2), about 3.6. The two ends must differ, or the
// division is by zero; neighbouring arrow corners do.
double SegmentDistance(point_t p, point_t a, point_t b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// One cell's drawing: an arrow of `length` pixels from the hot spot, and with `dots` > 0 the
// ring with dot `lit` lit.
class cell_painter_t {
public:
    cell_painter_t(point_t hot, double length, int dots, int lit) : dots_(dots), lit_(lit)
    {
        // Corners are scaled once here: with the hot spot at (2, 3) and length 20, the corner
        // (0.20, 0.60) lands on (6, 15).
        for (std::size_t i = 0; i < kArrow.size(); ++i)
            arrow_[i] = {hot.x + kArrow[i].x * length, hot.y + kArrow[i].y * length};
        top_ = hot.y;
        length_ = length;
        ring_ = {hot.x + kRingCentre.x * length, hot.y + kRingCentre.y * length};
    }

    // The colour at a point of the cell, or nothing where the cell stays clear.
    bool sample(point_t p, colour_t& out) const
    {
        // The arrow is tested before the dots, so it covers them where they meet. Its outline is
        // the outermost pixel inside the shape and does not make the arrow larger.
        if (InsideArrow(p)) {
            out = EdgeDistance(p) < kOutline ? kOutlineColour : Mix(kTopColour, kBottomColour, (p.y - top_) / length_);
            return true;
        }
        for (int i = 0; i < dots_; ++i) {
            // The quarter turn taken off puts dot 0 at the top. As y grows downwards, later dots
            // follow clockwise: of four, dot 1 is on the right.
            const double angle = 2 * std::numbers::pi * i / dots_ - std::numbers::pi / 2;
            const point_t centre{ring_.x + std::cos(angle) * kRingRadius * length_,
                                 ring_.y + std::sin(angle) * kRingRadius * length_};
            const double distance = std::hypot(p.x - centre.x, p.y - centre.y);
            // At length 20 the radius is 1.5 + 0.5 = 2 pixels, and points beyond 1.25 take the
            // outline colour.
            const double radius = kDotRadius * length_ + kOutline * 0.5;
            if (distance < radius) {
                out = distance > radius - kOutline * 0.75 ? kOutlineColour : i == lit_ ? kLitDot : kDimDot;
                return true;
            }
        }
        return false;
    }

private:
    // Counts the edges crossed on the way to the right; an odd count means inside. The first half
    // of the test also drops level edges, which would otherwise divide by zero.
    bool InsideArrow(point_t p) const
    {
        bool inside = false;
        for (std::size_t i = 0, j = arrow_.size() - 1; i < arrow_.size(); j = i++) {
            const point_t a = arrow_[i], b = arrow_[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    }

    double EdgeDistance(point_t p) const
    {
        double nearest = INFINITY;
        for (std::size_t i = 0, j = arrow_.size() - 1; i < arrow_.size(); j = i++)
            nearest = std::min(nearest, SegmentDistance(p, arrow_[j], arrow_[i]));
        return nearest;
    }

    std::array<point_t, kArrow.size()> arrow_{};
    point_t ring_{};
    double top_ = 0;
    double length_ = 0;
    int dots_;
    int lit_;
};

std::uint32_t Pixel(const colour_t& sum, int covered)
{
    // Without this return the average below would divide by zero.
    if (covered == 0) return 0;
    // The average is over the covered samples alone, so a half-covered edge keeps its full colour
    // and the alpha carries the coverage: 8 of 16 samples give 8 * 255 / 16 = 127.
    auto channel = [covered](double v) { return static_cast<std::uint32_t>(std::lround(v / covered)); };
    const auto alpha = static_cast<std::uint32_t>(covered * 255 / (kSamples * kSamples));
    return alpha << 24 | channel(sum.r) << 16 | channel(sum.g) << 8 | channel(sum.b);
}

void PaintCell(sheet_t& sheet, int left, int top, int width, int height, const cell_painter_t& painter)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            colour_t sum;
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    colour_t c;
                    // Samples sit in the middle of their quarter steps, at 0.125, 0.375, 0.625 and
                    // 0.875 of the pixel.
                    if (!painter.sample({x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples}, c)) continue;
                    sum.r += c.r, sum.g += c.g, sum.b += c.b;
                    ++covered;
                }
            sheet.argb[static_cast<std::size_t>(top + y) * sheet.width + left + x] = Pixel(sum, covered);
        }
}

}  // namespace

sheet_t DrawCursorSheet(const CursorRecord& record)
{
    if (record.imageName.empty() || record.SystemArrow())
        throw std::invalid_argument("the record uses the system arrow and has no sheet");
    const int width = record.cellWidth, height = record.cellHeight;
    if (width < kMinimumCell || height < kMinimumCell || width > 256 || height > 256)
        throw std::invalid_argument("cells of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " pixels: a cursor cell takes 8 to 256 pixels a side");
    // With frames in modes 1 and 3 alone there are 4 columns, and mode 2 keeps a clear one, so a
    // mode's column is its number.
    int columns = 1, rows = 1;
    for (int mode = 0; mode < 16; ++mode)
        if (record.animation[mode].frames > 0) {
            columns = mode + 1;
            rows = std::max(rows, record.animation[mode].frames);
        }
    // Together with the cell limit this holds the sheet to 16 * 256 = 4096 by 64 * 256 = 16384
    // pixels.
    if (rows > 64) throw std::invalid_argument("more than 64 frames in one mode");
    sheet_t sheet;
    sheet.width = columns * width;
    sheet.height = rows * height;
    sheet.argb.assign(static_cast<std::size_t>(sheet.width) * sheet.height, 0);
    // Mode 0 hides the pointer: its column stays clear.
    for (int mode = 1; mode < columns; ++mode) {
        const auto hot = record.hotSpot[mode];
        const int frames = record.animation[mode].frames;
        // The smaller room to the right or below decides, less one pixel: a 32 x 32 cell with its
        // hot spot at (4, 2) gives 28 - 1 = 27.
        const double length = std::min(width - hot.x, height - hot.y) - 1.0;
        // A mode without frames is not drawn, so its hot spot may hold anything.
        if (frames > 0 && (hot.x < 0 || hot.y < 0 || length < kMinimumCell / 2))
            throw std::invalid_argument("the hot spot of mode " + std::to_string(mode) +
                                        " leaves no room for the arrow in its cell");
        for (int frame = 0; frame < frames; ++frame) {
            const cell_painter_t painter({hot.x + 0.0, hot.y + 0.0}, length, frames >= 2 ? frames : 0, frame);
            PaintCell(sheet, mode * width, frame * height, width, height, painter);
        }
    }
    return sheet;
}

// Hot spots are compared for all sixteen modes, also for those without frames.
bool SameSheet(const CursorRecord& a, const CursorRecord& b)
{
    if (a.cellWidth != b.cellWidth || a.cellHeight != b.cellHeight) return false;
    for (int mode = 0; mode < 16; ++mode)
        if (a.hotSpot[mode].x != b.hotSpot[mode].x || a.hotSpot[mode].y != b.hotSpot[mode].y ||
            a.animation[mode].frames != b.animation[mode].frames)
            return false;
    return true;
}

}  // namespace rothmel::cursorsheet
