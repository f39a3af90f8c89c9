// The menus' frame definition "mainFrame.dat" from readable JSON: sixteen little-endian 32-bit
// integers, given by name; names left out are 0 (the menus then size corners from the pictures).
//
// Source: {"corner_width": 16, "corner_height": 16, "inset_left": 6, "inset_top": 6,
//          "inset_right": 6, "inset_bottom": 6, "scroll_bar_x": 0, "scroll_bar_y": 0,
//          "up_arrow_x": 0, "up_arrow_y": -4, "down_arrow_x": 0, "down_arrow_y": 4,
//          "left_arrow_x": -4, "left_arrow_y": 0, "right_arrow_x": 4, "right_arrow_y": 0}
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "base/json.h"

namespace rothmel::datatool {

// The names in file order.
const std::array<const char*, 16>& main_frame_names();

// data_error for a source that is no object, names a value it does not know, or gives one that
// is no 32-bit integer.
std::vector<std::uint8_t> build_main_frame(const picojson::value& source);

}  // namespace rothmel::datatool
