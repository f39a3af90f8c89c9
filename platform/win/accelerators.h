// Keyboard accelerators: a table of keys with modifiers that turn a key press into a command.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_types.h"

namespace rothmel::win {

inline constexpr std::uint8_t FVIRTKEY = 0x01;
inline constexpr std::uint8_t FSHIFT = 0x04;
inline constexpr std::uint8_t FCONTROL = 0x08;
inline constexpr std::uint8_t FALT = 0x10;

struct ACCEL {
    std::uint8_t fVirt = FVIRTKEY;
    std::uint16_t key = 0;  // virtual-key code
    std::uint16_t cmd = 0;
};

using accelerator_table_t = std::vector<ACCEL>;

// For a key-down message whose key and held modifiers (Shift, Ctrl, Alt exactly as the entry
// asks) match an entry, sends WM_COMMAND with the command in the low word and 1 in the high word
// to the message's window and returns true; otherwise false and nothing is sent.
bool TranslateAccelerator(HWND window, const accelerator_table_t& table, const MSG& msg);

}  // namespace rothmel::win
