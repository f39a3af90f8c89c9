// The menus' texts by number from the save/load and the system message lists (empty when
// missing), and lengths on the screen's scale.
#pragma once
#include <cstdint>
#include <string>

#include "base/message_box_captions.h"

namespace rothmel::sysmenu {

std::u16string SaveLoadText(std::uint32_t number);
std::u16string SystemText(std::uint32_t number);
// A length of the 1280 x 720 layout at the UI scale, in whole pixels.
float Scaled(float value);

}  // namespace rothmel::sysmenu
