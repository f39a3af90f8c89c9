// Matching an input event against the key configuration's bindings. Codes are the one-byte codes
// the key configuration stores: a keyboard code compared as an unsigned byte, a pad code as a
// signed one (so a pad byte of 0x80 or more never matches an event), and an event of any other
// device matches nothing.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace rothmel::battle {

inline constexpr std::int32_t kKeyboardDevice = 1;
inline constexpr std::int32_t kPadDevice = 2;

struct input_event_t {
    std::int32_t device = 0;
    std::uint16_t code = 0;
};

struct key_binding_t {
    std::uint8_t keyboard = 0;
    std::uint8_t pad = 0;
};

// The fixed bindings by id (1..6 the cursor group, 6..14 the command group; index 0 unused) and
// the extra bindings, ids 100 upwards in their stored order.
inline constexpr std::int32_t kFirstCommandBinding = 6;
inline constexpr std::int32_t kLastFixedBinding = 14;
inline constexpr std::int32_t kFirstExtraBinding = 100;

struct key_bindings_t {
    std::array<key_binding_t, kLastFixedBinding + 1> fixed{};
    std::vector<key_binding_t> extra;
};

bool binding_matches(const key_binding_t& binding, const input_event_t& event);

// Appends the id of every command or extra binding the event matches, in scan order. The scan
// never stops early; it answers false, as a scan that found nothing to stop at.
bool match_key_bindings(const input_event_t& event, const key_bindings_t& bindings, std::vector<std::int32_t>& ids);

}  // namespace rothmel::battle
