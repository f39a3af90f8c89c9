// The icon sheets the camp's texts and panels draw from.
#pragma once
#include <cstdint>

namespace rothmel::camp {

// The cell, in pixels, the camp's sheets are cut into where an image record gives no usable width.
inline constexpr std::int32_t kIconCell = 20;
// The image of the icons in the captions and the status panel.
inline constexpr std::int32_t kIconsImage = 0x3f5;

}  // namespace rothmel::camp
