// The game pad controls of the settings pages: the pads switch, automatic or chosen, and the
// list of pads to choose from (the XInput ports by player index, then the joysticks in slot
// order), with the stored pad selected.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/pad_settings.h"
#include "platform/win/win_types.h"

namespace rothmel::launcher {

inline constexpr int kPadEnableBox = 1283;
inline constexpr int kPadModeList = 1349;
inline constexpr int kPadList = 1343;

struct pad_entry_t {
    bool isPort = true;
    std::uint32_t port = 0;  // ports
    bool connected = false;
    std::array<std::uint8_t, 16> instance{};  // joysticks
    std::uint32_t joystickId = 0;
    std::u16string name;
};

struct pad_list_t {
    std::vector<pad_entry_t> entries;  // ports first, then joysticks by slot
    std::optional<std::size_t> selected;
};

// Orders the joysticks by slot (keeping equal slots in order) behind the ports and finds the
// stored pad: a port by number, a joystick by its instance identity.
pad_list_t BuildPadList(std::vector<pad_entry_t> ports, std::vector<pad_entry_t> joysticks,
                        const input::pad_identity_t& identity);
std::u16string PadEntryText(const pad_entry_t& entry);

// The pads attached now: ports 0 to 3 that answer, and the joysticks.
std::vector<pad_entry_t> ListPadPorts();
std::vector<pad_entry_t> ListJoysticks();

void InitPadControls(HWND page);
void RefreshPadControls(HWND page);
// The pad an item of the pad list stands for; null for the "choose" item or a stale value.
const pad_entry_t* PadListEntry(LPARAM data);

}  // namespace rothmel::launcher
