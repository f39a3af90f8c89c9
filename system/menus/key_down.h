// Whether a key is held in the input devices' key bytes (never before the devices exist).
#pragma once
#include <cstdint>

#include "input/input_devices.h"

namespace rothmel::sysmenu {

inline bool KeyDown(std::uint8_t key) { return diApplication != nullptr && (diApplication->keys[key] & 0x80) != 0; }

}  // namespace rothmel::sysmenu
