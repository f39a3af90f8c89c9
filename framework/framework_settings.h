// Settings of section "main" that the framework reads and that no other settings record keeps:
// the presentation interval and the wheel switch. Read once, at first use; the settings dialogs
// change the record when they write the values.
#pragma once
#include <cstdint>

namespace rothmel::framework {

struct framework_settings_t {
    std::uint32_t vsync = 0;        // D3DPRESENT_INTERVAL value; 0x80000000 is immediate
    std::int32_t wheel_enable = 1;
    std::int32_t shader_enable = 1;

    // The interval asks for presenting without waiting for the display.
    bool vsync_off() const { return (vsync & 0x8000000Fu) == 0x80000000u; }
};

framework_settings_t& FrameworkSettings();

}  // namespace rothmel::framework
