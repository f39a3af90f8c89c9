// Scaling of RGBA images, for stretching copies, image loading at a smaller size and mip levels.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx/pixel_codec.h"

namespace rothmel::gfx {

enum class resample_filter { point, linear, box };

std::vector<rgba_t> Resample(const std::vector<rgba_t>& source, std::uint32_t sourceWidth,
                             std::uint32_t sourceHeight, std::uint32_t width, std::uint32_t height,
                             resample_filter filter);

} // namespace rothmel::gfx
