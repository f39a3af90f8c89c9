/*
 * Holds glyph coverage as clipped drawing into one block of 16-bit pixels. Both drawing methods
 * limit themselves to the picture, so callers may pass positions outside it.
 */
#include "platform/fonts/coverage_bitmap.h"

#include <algorithm>

namespace rothmel::fonts {

coverage_bitmap_t::coverage_bitmap_t(std::int32_t width, std::int32_t height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0)
{
}

void coverage_bitmap_t::fill_black(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    // Both edges are clamped: on a picture 10 wide, x = -3 and w = 5 clear columns 0 and 1.
    const std::int32_t left = std::clamp(x, 0, width_);
    const std::int32_t right = std::clamp(x + std::max(w, 0), 0, width_);
    const std::int32_t top = std::clamp(y, 0, height_);
    const std::int32_t bottom = std::clamp(y + std::max(h, 0), 0, height_);
    for (std::int32_t row_y = top; row_y < bottom; ++row_y)
        std::fill(row(row_y) + left, row(row_y) + right, std::uint16_t{0});
}

void coverage_bitmap_t::ink(std::int32_t x, std::int32_t y, std::uint8_t coverage)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    std::uint16_t& pixel = row(y)[x];
    const std::uint16_t added = CoveragePixel(coverage);
    // Compares the green bits alone: coverage 200 and 203 both give 50, so the earlier pixel
    // stays.
    if (((added >> 5) & 0x3F) > ((pixel >> 5) & 0x3F))
        pixel = added;
}

}  // namespace rothmel::fonts
