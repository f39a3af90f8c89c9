/*
 * Converts colours between packed ARGB and integer hue, saturation, value and alpha. Both
 * directions divide integers and drop the remainder, so a round trip can shift a component
 * slightly.
 */
#include "app/window_colour.h"

#include <algorithm>

std::uint32_t HsvToArgb(std::int32_t hue, std::int32_t saturation, std::int32_t value, std::int32_t alpha)
{
    // The remainder of a negative hue is negative, hence the second step: -30 stays -30, plus 360
    // gives 330.
    hue = ((hue % 360) + 360) % 360;
    saturation = std::clamp(saturation, 0, 255);
    value = std::clamp(value, 0, 255);
    alpha = std::clamp(alpha, 0, 255);
    std::int32_t r = value, g = value, b = value;
    if (saturation != 0) {
        // Integer steps over 60 x 255: the middle component falls (q) or rises (t) across each
        // sixth of the hue circle between the value and p.
        const std::int32_t f = hue % 60;
        // Hue 30 with saturation and value 255 gives f = 30, p = 0 and t = 7650 * 255 / 15300 =
        // 127, so sector 0 yields (255, 127, 0).
        const std::int32_t p = (255 - saturation) * value / 255;
        const std::int32_t q = (15300 - f * saturation) * value / 15300;
        const std::int32_t t = ((f - 60) * saturation + 15300) * value / 15300;
        switch (hue / 60) {
        case 0: r = value; g = t; b = p; break;
        case 1: r = q; g = value; b = p; break;
        case 2: r = p; g = value; b = t; break;
        case 3: r = p; g = q; b = value; break;
        case 4: r = t; g = p; b = value; break;
        default: r = value; g = p; b = q; break;
        }
    }
    return static_cast<std::uint32_t>(alpha) << 24 | (static_cast<std::uint32_t>(r) & 0xFF) << 16 |
           (static_cast<std::uint32_t>(g) & 0xFF) << 8 | (static_cast<std::uint32_t>(b) & 0xFF);
}

void ArgbToHsv(std::uint32_t argb, std::int32_t (&hsv)[4])
{
    const std::int32_t r = (argb >> 16) & 0xFF;
    const std::int32_t g = (argb >> 8) & 0xFF;
    const std::int32_t b = argb & 0xFF;
    const std::int32_t value = std::max({r, g, b});
    const std::int32_t low = std::min({r, g, b});
    std::int32_t hue = 0;
    std::int32_t saturation = 0;
    // Grey keeps hue and saturation 0; skipping it also avoids dividing by a zero d or value.
    if (value != low) {
        const std::int32_t d = value - low;
        if (r == value)
            hue = 60 * (g - b) / d;
        else if (g == value)
            hue = 60 * (b - r) / d + 120;
        else
            hue = 60 * (r - g) / d + 240;
        // Only the red branch can go below zero: (255, 0, 255) gives 60 * -255 / 255 = -60, stored
        // as 300.
        if (hue < 0)
            hue += 360;
        saturation = d * 255 / value;
    }
    hsv[0] = hue;
    hsv[1] = saturation;
    hsv[2] = value;
    hsv[3] = static_cast<std::int32_t>(argb >> 24);
}
