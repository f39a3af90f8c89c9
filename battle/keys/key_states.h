// Tests on the input owner's device states that the battle's key queries share: whether a key,
// pointer button or pad button is down, went down or went up in this frame. Codes outside the
// state tables, and every test while there is no input owner, answer false.
#pragma once
#include <cstdint>

namespace rothmel::battle {

// The first four bytes of a binding: a virtual-key code (0 none), the pad button + 1 (0 or
// negative none) and a reserved half that is kept as loaded.
struct binding_descriptor_t {
    std::uint8_t key = 0;
    std::int8_t pad = 0;
    std::int16_t reserved = 0;
};

inline constexpr std::int32_t kPadButtonCount = 128;

bool key_down(std::uint32_t code);
bool key_released(std::uint32_t code);
// Down now and up in the previous frame.
bool key_pressed(std::uint32_t code);
bool pointer_down(std::int32_t button);
bool pointer_released(std::int32_t button);
// Down now and up in the previous frame.
bool pointer_pressed(std::int32_t button);
// By 0-based index.
bool pad_button_down(std::int32_t index);
bool pad_button_released(std::int32_t index);
// Kind 1: the key or its left/right twin is down; kind 2: the 1-based pad button is down.
bool down_by_kind(std::int32_t kind, std::int32_t code);
// The key or its twin went up in this frame.
bool key_or_twin_released(std::uint32_t code);

bool pair_key_down(const binding_descriptor_t& pair);
// The key, or its twin, went down in this frame.
bool pair_key_pressed(const binding_descriptor_t& pair);
bool pair_pad_pressed(const binding_descriptor_t& pair);
bool pair_pad_down(const binding_descriptor_t& pair);
// Kind 1 the key, kind 2 the pad button; other kinds never.
bool pair_pressed_by_kind(const binding_descriptor_t& pair, std::int32_t kind);

}  // namespace rothmel::battle
