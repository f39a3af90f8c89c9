/*
 * Answers whether fast-forward or skip is held, from the key and pad state of the input object. A
 * registered fast-forward binding replaces the default keys entirely, while the skip test ignores
 * bindings and looks at the defaults and the script's skip mode.
 */
#include "framework/input_bindings.h"

#include "app/process.h"
#include "app/shell_services.h"
#include "input/input_devices.h"

namespace rothmel {

// The registries store plain pointers, so a binding must stay alive until it is unregistered.
input_binding_registry_t<fast_forward_binding_t> fastForwardBindings;
input_binding_registry_t<direction_binding_t> directionBindings;
input_binding_registry_t<diagonal_binding_t> diagonalBindings;

namespace {

constexpr std::uint32_t kLeftControl = 162;
constexpr std::uint32_t kRightControl = 163;

bool key_held(std::uint32_t code)
{
    // The high bit marks a held key; codes of 256 and above read as not held.
    return code < 256 && (diApplication->keys[code] & 0x80) != 0;
}

bool pad_button_held(std::uint32_t index)
{
    return index < 128 && (diApplication->pad.state.rgbButtons[index] & 0x80) != 0;
}

// The default keys: either Control, or the second pad button while no trigger is held.
bool default_fast_forward_held()
{
    if (key_held(kLeftControl) || key_held(kRightControl)) return true;
    return pad_button_held(1) && GetPadTriggerState() == 0;
}

}  // namespace

std::uint8_t GetTwinKey(std::uint32_t virtualKey)
{
    switch (virtualKey) {
    case 91: return 92;
    case 92: return 91;
    case 160: return 161;
    case 161: return 160;
    case 162: return 163;
    case 163: return 162;
    case 164: return 165;
    case 165: return 164;
    default: return 0;
    }
}

std::int32_t GetPadTriggerState()
{
    if (diApplication == nullptr || !diApplication->xinput_pad) return 0;
    const std::uint32_t flags = diApplication->xinput_pad->flags;
    // Both flags set give 3, only the second gives 2.
    return ((flags & 0x10000u) ? 1 : 0) | ((flags & 0x20000u) ? 2 : 0);
}

bool QueryInputBinding()
{
    if (diApplication == nullptr) return false;
    const fast_forward_binding_t* binding = fastForwardBindings.active();
    if (binding == nullptr) return default_fast_forward_held();
    if (binding->key != 0) {
        if (key_held(binding->key)) return true;
        // A binding to one side also accepts the other: key 162 counts as held when 163 is down.
        const std::uint8_t twin = GetTwinKey(binding->key);
        if (twin != 0 && key_held(twin)) return true;
    }
    const std::int32_t button = binding->pad_button;
    // Buttons count from 1 here and from 0 in the pad state, so 2 tests index 1.
    if (button > 0 && button - 1 < 128 && pad_button_held(static_cast<std::uint32_t>(button - 1))) {
        return GetPadTriggerState() == 0;
    }
    return false;
}

bool IsSkipHeld()
{
    if (diApplication != nullptr && default_fast_forward_held()) return true;
    const bool skipMode = app::CallOr(app::ShellServices().script.fast_forward_on, false);
    return skipMode && IsTopProcessNamed("Script");
}

}  // namespace rothmel
