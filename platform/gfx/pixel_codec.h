// Conversion of pixels between the device's memory formats and floating-point RGBA, for
// copies between surfaces of different formats, colour fills and image loading.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx/d3d_types.h"

namespace rothmel::gfx {

struct rgba_t {
    float r;
    float g;
    float b;
    float a;
};

rgba_t ColorToRgba(D3DCOLOR colour);
D3DCOLOR RgbaToColor(const rgba_t& colour);

// Whether pixels of the format can be read (decoded) and written (encoded).
bool CanDecodeFormat(D3DFORMAT format);
bool CanEncodeFormat(D3DFORMAT format);

// A whole width x height image, rows `pitch` bytes apart (rows of 4x4 blocks when compressed).
// A palette is needed for the paletted formats only. False when the format is not handled.
bool DecodePixels(D3DFORMAT format, const void* source, std::uint32_t pitch, std::uint32_t width,
                  std::uint32_t height, std::vector<rgba_t>& out, const PALETTEENTRY* palette = nullptr);
bool EncodePixels(D3DFORMAT format, const rgba_t* source, std::uint32_t width, std::uint32_t height,
                  void* destination, std::uint32_t pitch);

// Half-precision floats.
float HalfToFloat(std::uint16_t half);
std::uint16_t FloatToHalf(float value);

} // namespace rothmel::gfx
