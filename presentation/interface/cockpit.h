// The battle HUD as the presentation sees it: the points the HUD fills when it exists. Until then
// every point is unset and the display mode reads 1.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

namespace rothmel::Interface {

class cockpit_t {
public:
    // The HUD's display mode (1 while unset).
    std::int32_t display_mode() const { return get_mode ? get_mode() : 1; }
    void set_display_mode(std::int32_t mode) const
    {
        if (set_mode)
            set_mode(mode);
    }

    // The size value the HUD keeps for a unit; none when it keeps no record of it.
    std::optional<float> unit_size(std::int32_t unit) const { return get_unit_size ? get_unit_size(unit) : std::nullopt; }

    std::function<std::int32_t()> get_mode;
    std::function<void(std::int32_t mode)> set_mode;
    std::function<std::optional<float>(std::int32_t unit)> get_unit_size;
};

}  // namespace rothmel::Interface
