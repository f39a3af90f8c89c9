/*
 * Turns a puppet's modifiers into the values it is drawn with. Colour and alpha are scaled byte by
 * byte through scaled_byte, while the front bias is gathered from lists of weakly held floats that
 * are cleared of expired entries on the way. Nothing is kept between calls; the lists, the
 * position and the scales are changed in place.
 */
#include "presentation/puppet/placement.h"

#include <algorithm>
#include <cmath>

namespace rothmel::puppet {
namespace {

std::uint32_t scaled_byte(std::uint32_t value, float factor)
{
    // Adding 0.5 before cutting rounds to the nearest: 255 * 0.25 = 63.75 gives 64. NaN and
    // negative results become 0 before the cast.
    const double scaled = std::trunc(static_cast<double>(value) * factor + 0.5);
    if (!(scaled > 0.0))
        return 0;
    return scaled >= 255.0 ? 255u : static_cast<std::uint32_t>(scaled);
}

// Calls f with each live value, dropping expired sources.
template <class F>
void each_live(std::vector<std::weak_ptr<float>>* sources, F f)
{
    if (sources == nullptr)
        return;
    std::erase_if(*sources, [](const std::weak_ptr<float>& s) { return s.expired(); });
    for (const std::weak_ptr<float>& source : *sources)
        if (const auto value = source.lock())
            f(*value);
}

}  // namespace

std::uint32_t drawn_alpha(std::uint32_t colour, float alpha)
{
    const std::uint32_t a = colour >> 24;
    return alpha < 1.0f ? scaled_byte(a, alpha) : a;
}

std::uint32_t drawn_colour(std::uint32_t colour, float brightness, std::uint32_t alpha)
{
    if (brightness >= 1.0f)
        return (colour & 0xFFFFFFu) | alpha << 24;
    if (!(brightness > 0.0f))
        return alpha << 24;
    const std::uint32_t r = scaled_byte((colour >> 16) & 0xFF, brightness);
    const std::uint32_t g = scaled_byte((colour >> 8) & 0xFF, brightness);
    const std::uint32_t b = scaled_byte(colour & 0xFF, brightness);
    return alpha << 24 | r << 16 | g << 8 | b;
}

float front_bias_of(float base, std::vector<std::weak_ptr<float>>* overrides, std::vector<std::weak_ptr<float>>* offsets)
{
    // Kept apart from the value so that an override of 0 still replaces the base. Base 3,
    // overrides -1 and 2 and offset -0.5 give 2 - 0.5 = 1.5.
    bool overridden = false;
    float largest = 0.0f;
    each_live(overrides, [&](float value) {
        if (std::isnan(value))
            return;
        largest = overridden ? std::max(largest, std::max(value, 0.0f)) : std::max(value, 0.0f);
        overridden = true;
    });
    float sum = 0.0f;
    each_live(offsets, [&](float value) {
        if (!std::isnan(value))
            sum += value;
    });
    const float bias = (overridden ? largest : base) + sum;
    return bias > 0.0f ? bias : 0.0f;
}

bool pull_toward_camera(D3DXVECTOR3& position, float& scale_x, float& scale_y, const D3DXVECTOR3& eye, float pull)
{
    if (!(pull > 0.0f))
        return false;
    const D3DXVECTOR3 away = position - eye;
    const float d = std::sqrt(away.x * away.x + away.y * away.y + away.z * away.z);
    if (!(d > 0.0f))
        return false;
    // With d 20 and pull 18 this is max(5, 2) = 5, a ratio of 0.25. Size over distance stays the
    // same, and so does the apparent size.
    const float nearer = std::max(std::min(d, 5.0f), d - pull);
    if (!(nearer > 0.0f))
        return false;
    const float ratio = nearer / d;
    position = eye + away * ratio;
    scale_x *= ratio;
    scale_y *= ratio;
    return true;
}

}  // namespace rothmel::puppet
