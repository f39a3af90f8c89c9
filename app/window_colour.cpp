#include "app/window_colour.h"

#include <algorithm>

std::uint32_t HsvToArgb(std::int32_t hue, std::int32_t saturation, std::int32_t value, std::int32_t alpha)
{
    hue = ((hue % 360) + 360) % 360;
    saturation = std::clamp(saturation, 0, 255);
    value = std::clamp(value, 0, 255);
    alpha = std::clamp(alpha, 0, 255);
    // The largest component is the value, the smallest value x (255 - saturation) / 255; the
    // middle one moves between them across each sixth of the hue circle.
    const std::int32_t low = value * (255 - saturation) / 255;
    const std::int32_t sector = hue / 60;
    const std::int32_t rise = low + (value - low) * (hue % 60) / 60;
    const std::int32_t fall = value - (value - low) * (hue % 60) / 60;
    std::int32_t r = value, g = value, b = value;
    switch (sector) {
    case 0: r = value; g = rise; b = low; break;
    case 1: r = fall; g = value; b = low; break;
    case 2: r = low; g = value; b = rise; break;
    case 3: r = low; g = fall; b = value; break;
    case 4: r = rise; g = low; b = value; break;
    default: r = value; g = low; b = fall; break;
    }
    return static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(r) << 16 |
           static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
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
    if (value != low) {
        const std::int32_t d = value - low;
        if (r == value)
            hue = 60 * (g - b) / d;
        else if (g == value)
            hue = 60 * (b - r) / d + 120;
        else
            hue = 60 * (r - g) / d + 240;
        if (hue < 0)
            hue += 360;
        saturation = d * 255 / value;
    }
    hsv[0] = hue;
    hsv[1] = saturation;
    hsv[2] = value;
    hsv[3] = static_cast<std::int32_t>(argb >> 24);
}
