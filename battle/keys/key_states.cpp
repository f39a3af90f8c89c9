/*
 * Answers input queries by comparing two snapshots held by diApplication, the current device state
 * and the previous one. The down tests read one snapshot, while the pressed and released tests
 * combine both into an edge. The pair tests work on a binding: they add the key's left/right twin
 * or turn the stored pad value into an index. No state is kept here, so answers change only when
 * the snapshots do.
 */
#include "battle/keys/key_states.h"

#include "framework/input_bindings.h"
#include "input/input_devices.h"

namespace rothmel::battle {

namespace {

// One past the largest std::uint8_t, so a twin from GetTwinKey is in range without a check of its
// own.
constexpr std::uint32_t kKeyCount = 256;
constexpr std::int32_t kPointerButtons = 8;

bool high_bit(std::uint8_t state)
{
    // DirectInput reports a held key or button in the top bit of its byte: 0x80 counts as down,
    // 0x01 does not.
    return (state & 0x80) != 0;
}

bool key_was_down(std::uint32_t code)
{
    return diApplication != nullptr && code < kKeyCount && high_bit(diApplication->prev_keys[code]);
}

bool pad_was_down(std::int32_t index)
{
    return diApplication != nullptr && index >= 0 && index < kPadButtonCount &&
           high_bit(diApplication->prev_pad.state.rgbButtons[index]);
}

}  // namespace

bool key_pressed(std::uint32_t code)
{
    return key_down(code) && !key_was_down(code);
}

bool key_down(std::uint32_t code)
{
    return diApplication != nullptr && code < kKeyCount && high_bit(diApplication->keys[code]);
}

bool key_released(std::uint32_t code)
{
    return key_was_down(code) && !key_down(code);
}

bool pointer_down(std::int32_t button)
{
    return diApplication != nullptr && button >= 0 && button < kPointerButtons &&
           high_bit(diApplication->mouse.buttons[static_cast<std::size_t>(button)]);
}

bool pointer_pressed(std::int32_t button)
{
    if (diApplication == nullptr || button < 0 || button >= kPointerButtons)
        return false;
    const auto index = static_cast<std::size_t>(button);
    return !high_bit(diApplication->prev_mouse.buttons[index]) && high_bit(diApplication->mouse.buttons[index]);
}

bool pointer_released(std::int32_t button)
{
    if (diApplication == nullptr || button < 0 || button >= kPointerButtons)
        return false;
    const auto index = static_cast<std::size_t>(button);
    return high_bit(diApplication->prev_mouse.buttons[index]) && !high_bit(diApplication->mouse.buttons[index]);
}

bool pad_button_down(std::int32_t index)
{
    return diApplication != nullptr && index >= 0 && index < kPadButtonCount &&
           high_bit(diApplication->pad.state.rgbButtons[index]);
}

bool pad_button_released(std::int32_t index)
{
    return pad_was_down(index) && !pad_button_down(index);
}

bool down_by_kind(std::int32_t kind, std::int32_t code)
{
    if (kind == 1) {
        // Tested while still signed, since a negative code would become a huge index after the
        // cast; 0 means no key.
        if (code <= 0 || code >= static_cast<std::int32_t>(kKeyCount))
            return false;
        const std::uint8_t twin = GetTwinKey(static_cast<std::uint32_t>(code));
        return key_down(static_cast<std::uint32_t>(code)) || (twin != 0 && key_down(twin));
    }
    return kind == 2 && code > 0 && pad_button_down(code - 1);
}

bool key_or_twin_released(std::uint32_t code)
{
    if (code == 0 || code >= kKeyCount)
        return false;
    const std::uint8_t twin = GetTwinKey(code);
    // Either release is enough: with both keys held, letting go of one answers true while
    // down_by_kind still reports the other as down.
    return key_released(code) || (twin != 0 && key_released(twin));
}

bool pair_key_down(const binding_descriptor_t& pair)
{
    return pair.key != 0 && down_by_kind(1, pair.key);
}

bool pair_key_pressed(const binding_descriptor_t& pair)
{
    if (pair.key == 0)
        return false;
    const std::uint8_t twin = GetTwinKey(pair.key);
    // Each key is compared with its own earlier state, so pressing the twin while the bound key is
    // held counts as a new press.
    return key_pressed(pair.key) || (twin != 0 && key_pressed(twin));
}

bool pair_pad_pressed(const binding_descriptor_t& pair)
{
    // The stored value is one above the index: 1 reads button 0, and 0 or a negative value stops
    // here as unbound.
    return pair.pad > 0 && pad_button_down(pair.pad - 1) && !pad_was_down(pair.pad - 1);
}

bool pair_pad_down(const binding_descriptor_t& pair)
{
    return pair.pad > 0 && pad_button_down(pair.pad - 1);
}

bool pair_pressed_by_kind(const binding_descriptor_t& pair, std::int32_t kind)
{
    if (kind == 1)
        return pair_key_pressed(pair);
    return kind == 2 && pair_pad_pressed(pair);
}

}  // namespace rothmel::battle
