// The scratch picture glyphs are drawn into before they are copied into textures: 16-bit
// 5-6-5 pixels, white ink on black, so that the six green bits carry each pixel's coverage.
#pragma once
#include <cstdint>
#include <vector>

namespace rothmel::fonts {

class coverage_bitmap_t {
public:
    coverage_bitmap_t(std::int32_t width, std::int32_t height);

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    // Bytes from one row to the next.
    std::int32_t stride() const { return width_ * 2; }
    std::uint16_t* row(std::int32_t y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint16_t* row(std::int32_t y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

    // Paints the rectangle black (clipped to the picture).
    void fill_black(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
    // Adds white ink of 8-bit coverage at a pixel; overlapping ink keeps the larger coverage.
    void ink(std::int32_t x, std::int32_t y, std::uint8_t coverage);

private:
    std::int32_t width_;
    std::int32_t height_;
    std::vector<std::uint16_t> pixels_;
};

// The 5-6-5 pixel of white drawn with 8-bit coverage on black.
constexpr std::uint16_t CoveragePixel(std::uint8_t coverage)
{
    const unsigned five = coverage >> 3;
    const unsigned six = coverage >> 2;
    return static_cast<std::uint16_t>((five << 11) | (six << 5) | five);
}

}  // namespace rothmel::fonts
