// The message window colour in its two stored forms: ARGB and hue, saturation, value, alpha.
#pragma once
#include <cstdint>

// Hue 0..359, saturation, value and alpha 0..255 (values outside are brought into range) as
// ARGB (alpha in bits 24-31, red 16-23, green 8-15, blue 0-7).
std::uint32_t HsvToArgb(std::int32_t hue, std::int32_t saturation, std::int32_t value, std::int32_t alpha);

// The hue form of an ARGB colour: {hue, saturation, value, alpha}.
void ArgbToHsv(std::uint32_t argb, std::int32_t (&hsv)[4]);
