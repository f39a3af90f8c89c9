// Our own keyboard table between SDL scancodes, PC/AT (set 1) scan codes with their E0 prefix,
// and virtual-key codes, standing in for the system's key-mapping calls.
#pragma once
#include <cstdint>
#include <string>

namespace platform::input {

// Modes of MapVirtualKeyW, with the system's values.
inline constexpr unsigned MAPVK_VK_TO_VSC = 0;
inline constexpr unsigned MAPVK_VSC_TO_VK = 1;
inline constexpr unsigned MAPVK_VK_TO_CHAR = 2;
inline constexpr unsigned MAPVK_VSC_TO_VK_EX = 3;
inline constexpr unsigned MAPVK_VK_TO_VSC_EX = 4;

// Bits of the long parameter of a key message.
inline constexpr std::uint32_t KEY_LPARAM_EXTENDED = 1u << 24;
inline constexpr std::uint32_t KEY_LPARAM_DONT_CARE = 1u << 25;

struct scan_code_t {
    std::uint16_t code = 0;  // set-1 make code
    bool extended = false;   // E0 prefix
};

// MapVirtualKeyW over our table: scan code arguments carry the prefix in the high byte (0xE0xx).
// 0 when there is no mapping.
unsigned MapVirtualKeyW(unsigned code, unsigned mapType);

// The key name the system would show for a key message's long parameter; empty when the
// scan code names no key.
std::u16string GetKeyNameTextW(std::uint32_t lParam);

// SDL scancode (an int to keep SDL out of this header) to its PC scan code; code 0 when unknown.
scan_code_t ScanCodeFromSdl(int sdlScancode);
// The SDL scancode of a PC scan code, 0 (unknown) when none.
int SdlFromScanCode(scan_code_t scan);

// The virtual-key code a key message carries for an SDL scancode: the layout's own code, with the
// generic SHIFT/CONTROL/MENU for the modifiers (as key messages do) and the keypad digits as
// NUMPAD0-9 and DECIMAL while Num Lock is on.
std::uint8_t VirtualKeyFromSdl(int sdlScancode, bool numLock);

// The long parameter of a key message: repeat count 1, the scan code, the extended bit and, for
// a key-up message, the previous-state and transition bits.
std::uint32_t MakeKeyLParam(scan_code_t scan, bool up, bool repeat);

}  // namespace platform::input
