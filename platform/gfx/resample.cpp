/*
 * Scales an image by walking the target's pixels and reading the source for each: the nearest
 * pixel, a blend of four neighbours or the average of an area. Images are stored row by row, and
 * the source must be at least 1x1 unless the target has the same size. Alpha is treated like the
 * colours, which are not weighted by it.
 */
#include "platform/gfx/resample.h"

#include <algorithm>
#include <cmath>

namespace rothmel::gfx {
namespace {

const rgba_t& At(const std::vector<rgba_t>& image, std::uint32_t width, std::uint32_t x, std::uint32_t y)
{
    return image[static_cast<std::size_t>(y) * width + x];
}

rgba_t Bilinear(const std::vector<rgba_t>& image, std::uint32_t width, std::uint32_t height, float fx, float fy)
{
    // Clamping keeps the coordinates on the image and never negative, so the casts below round
    // down. In the last column x1 equals x0 and tx is 0, so nothing is read past the edge.
    fx = std::clamp(fx, 0.0f, static_cast<float>(width - 1));
    fy = std::clamp(fy, 0.0f, static_cast<float>(height - 1));
    const auto x0 = static_cast<std::uint32_t>(fx);
    const auto y0 = static_cast<std::uint32_t>(fy);
    const std::uint32_t x1 = std::min(x0 + 1, width - 1);
    const std::uint32_t y1 = std::min(y0 + 1, height - 1);
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    auto lerp = [](const rgba_t& a, const rgba_t& b, float t) {
        return rgba_t{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    return lerp(lerp(At(image, width, x0, y0), At(image, width, x1, y0), tx),
                lerp(At(image, width, x0, y1), At(image, width, x1, y1), tx), ty);
}

rgba_t BoxAverage(const std::vector<rgba_t>& image, std::uint32_t width, std::uint32_t x0, std::uint32_t x1,
                  std::uint32_t y0, std::uint32_t y1)
{
    rgba_t sum{0, 0, 0, 0};
    for (std::uint32_t y = y0; y < y1; ++y) {
        for (std::uint32_t x = x0; x < x1; ++x) {
            const rgba_t& c = At(image, width, x, y);
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
            sum.a += c.a;
        }
    }
    // The ranges exclude x1 and y1 and must hold at least one pixel, or n would be 0.
    const auto n = static_cast<float>((x1 - x0) * (y1 - y0));
    return {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
}

} // namespace

std::vector<rgba_t> Resample(const std::vector<rgba_t>& source, std::uint32_t sourceWidth,
                             std::uint32_t sourceHeight, std::uint32_t width, std::uint32_t height,
                             resample_filter filter)
{
    if (width == sourceWidth && height == sourceHeight) {
        return source;
    }
    std::vector<rgba_t> out(static_cast<std::size_t>(width) * height);
    const float sx = static_cast<float>(sourceWidth) / static_cast<float>(width);
    const float sy = static_cast<float>(sourceHeight) / static_cast<float>(height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            rgba_t& c = out[static_cast<std::size_t>(y) * width + x];
            switch (filter) {
            case resample_filter::point:
                // The half steps to the pixel's centre: from 4 to 2 columns sx is 2, and the
                // centres 0.5 and 1.5 pick columns 1 and 3.
                c = At(source, sourceWidth, std::min(static_cast<std::uint32_t>((x + 0.5f) * sx), sourceWidth - 1),
                       std::min(static_cast<std::uint32_t>((y + 0.5f) * sy), sourceHeight - 1));
                break;
            case resample_filter::linear:
                // Subtracting 0.5 turns a centre back into an index: from 4 to 2 columns, x 0
                // gives 0.5, halfway between columns 0 and 1. When enlarging, the first can be
                // negative, which Bilinear clamps.
                c = Bilinear(source, sourceWidth, sourceHeight, (x + 0.5f) * sx - 0.5f, (y + 0.5f) * sy - 0.5f);
                break;
            case resample_filter::box: {
                const auto x0 = std::min(static_cast<std::uint32_t>(x * sx), sourceWidth - 1);
                const auto y0 = std::min(static_cast<std::uint32_t>(y * sy), sourceHeight - 1);
                // From 5 to 2 columns sx is 2.5: x 0 covers columns 0 to 2 and x 1 covers 2 to 4,
                // so column 2 counts in full for both. The lower bound x0 + 1 keeps the area from
                // being empty.
                const std::uint32_t x1 =
                    std::clamp(static_cast<std::uint32_t>(std::ceil((x + 1) * sx)), x0 + 1, sourceWidth);
                const std::uint32_t y1 =
                    std::clamp(static_cast<std::uint32_t>(std::ceil((y + 1) * sy)), y0 + 1, sourceHeight);
                c = BoxAverage(source, sourceWidth, x0, x1, y0, y1);
                break;
            }
            }
        }
    }
    return out;
}

} // namespace rothmel::gfx
