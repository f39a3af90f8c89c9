// The virtual-key codes (Windows values) the menus read from the key bytes.
#pragma once
#include <cstdint>

namespace rothmel::menu2 {

inline constexpr std::uint8_t kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkShift = 0x10, kVkControl = 0x11,
                              kVkMenu = 0x12, kVkEscape = 0x1B, kVkSpace = 0x20, kVkPrior = 0x21, kVkNext = 0x22,
                              kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27,
                              kVkDown = 0x28, kVkNumpad2 = 0x62, kVkNumpad4 = 0x64, kVkNumpad6 = 0x66,
                              kVkNumpad8 = 0x68, kVkGamepadA = 0xC3;

}  // namespace rothmel::menu2
