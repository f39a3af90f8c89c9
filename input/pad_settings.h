// The pad settings of section "main": whether pads are used, whether the player chose one, and
// which (an XInput port as 4 bytes, or a joystick's 16-byte instance identity). Start-up hands
// them to the input devices; the settings pages show and change them.
#pragma once
#include <array>
#include <cstdint>

namespace rothmel::input {

struct pad_settings_t {
    bool enabled = true;
    std::uint32_t chosen = 0;  // 0 automatic, 1 a pad was chosen
};

enum class pad_identity_kind_t : std::uint32_t { automatic = 0, unidentified = 1, port = 2, device = 3 };

struct pad_identity_t {
    std::array<std::uint8_t, 16> guid{};
    std::uint32_t port = 0;
    pad_identity_kind_t kind = pad_identity_kind_t::automatic;
};

// PadEnable (1 when absent) and PadState (0 when absent or unreadable).
pad_settings_t ReadPadSettings();
// Automatic unless chosen; then PadIdentity by its size: 4 bytes a port, 16 a device, anything
// else (or nothing) chosen but unidentified.
pad_identity_t ReadPadIdentity(std::uint32_t chosen);
// Writes PadState unless the value is 0 and none is stored.
bool WritePadState(std::uint32_t value);

}  // namespace rothmel::input
