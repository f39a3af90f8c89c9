// Key bindings that scenes register to replace the default keys: the fast-forward key, the four
// direction keys and the four diagonal keys. Each registry keeps its bindings in ascending id
// order; the one with the greatest id is active, an empty registry means the defaults. Also the
// small key queries of the frame step and the battle.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace rothmel {

struct fast_forward_binding_t {
    std::uint8_t key = 0;         // virtual-key code, 0 none
    std::int8_t pad_button = 0;   // 1-based pad button, 0 or negative none
};

struct direction_binding_t {
    std::uint8_t left = 37;
    std::uint8_t up = 38;
    std::uint8_t right = 39;
    std::uint8_t down = 40;
};

struct diagonal_binding_t {
    std::uint8_t up_left = 103;
    std::uint8_t up_right = 105;
    std::uint8_t down_right = 99;
    std::uint8_t down_left = 97;
};

template <class Binding>
struct input_binding_registry_t {
    std::vector<std::pair<std::uint32_t, const Binding*>> entries;

    // The binding with the greatest id, or null.
    const Binding* active() const { return entries.empty() ? nullptr : entries.back().second; }
};

extern input_binding_registry_t<fast_forward_binding_t> fastForwardBindings;
extern input_binding_registry_t<direction_binding_t> directionBindings;
extern input_binding_registry_t<diagonal_binding_t> diagonalBindings;

// Appends the binding with the next id (1 for an empty registry); the caller keeps the id.
template <class Binding>
std::uint32_t RegisterInputBinding(input_binding_registry_t<Binding>& registry, const Binding* binding)
{
    const std::uint32_t id = registry.entries.empty() ? 1u : registry.entries.back().first + 1u;
    registry.entries.emplace_back(id, binding);
    return id;
}

// Removes the binding of that id; false when there is none.
template <class Binding>
bool UnregisterInputBinding(input_binding_registry_t<Binding>& registry, std::uint32_t id)
{
    auto& entries = registry.entries;
    std::size_t low = 0, high = entries.size();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (entries[middle].first < id) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low == entries.size() || entries[low].first != id) return false;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(low));
    return true;
}

// The left/right twin of a modifier key (Windows, Shift, Control, Alt), else 0.
std::uint8_t GetTwinKey(std::uint32_t virtualKey);
// Bit 0: the XInput pad's left trigger is pressed; bit 1: its right trigger.
std::int32_t GetPadTriggerState();
// Whether fast-forward is asked for: the active binding, else either Control key or the second
// pad button while no trigger is held.
bool QueryInputBinding();
// The default fast-forward keys, or the script host's skip mode while a story scene is on top.
bool IsSkipHeld();

}  // namespace rothmel
