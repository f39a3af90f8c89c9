// The texts that name the controls bound to a command on an input device, for the key-guide
// table and the scripts. Key bindings are read through hooks the key configuration fills at
// start-up; unset, they name the default keys.
#pragma once
#include <cstdint>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace rothmel::Interface {

struct key_binding_services_t {
    // The display name of what is bound to a slot (1..14, or any id) in binding set 1
    // (keyboard), 2 (pad) or 255 (either).
    std::function<std::u16string(std::int32_t set, std::int32_t slot)> binding_name;
    // Set 1's direction keys (virtual-key codes of left, up, right, down).
    std::function<std::array<std::uint8_t, 4>()> direction_keys;
    // The display name of a key-configuration entry of set 1 (0x32 to 0x35: the direction keys).
    std::function<std::u16string(std::int32_t entry)> entry_name;
    // The name of slot 7's second keyboard assignment.
    std::function<std::u16string()> second_assignment;
    // Whether the input reports a connected second game pad.
    std::function<bool()> second_pad_connected;
};
key_binding_services_t& key_binding_services();

inline constexpr std::int32_t kNoDefaultKey = -1;
// What the key configuration binds a slot (1..14) to before the player changes it: a virtual-key
// code and a pad button, kNoDefaultKey where it binds none (and for any other slot).
struct default_key_binding_t {
    std::int32_t key = kNoDefaultKey;
    std::int32_t button = kNoDefaultKey;
};
default_key_binding_t default_key_binding(std::int32_t slot);

// The names, empty ones and repeats skipped, joined with " / "; put in brackets when asked
// and at least two were joined.
std::u16string join_key_names(std::span<const std::u16string> names, bool bracket);
// Removes everything from the first slash that has text after it, with the white space before it.
void keep_first_alternative(std::u16string& text);
// The text of a guide row (316..329) on a device kind (2 keyboard, 3 pad, others the default
// texts): the keys the key table binds for what the row does, or the row's own text for fixed
// keys; "-" when nothing is bound. With a mode other than 0 the rows that steer (turning, diagonal
// steps) add the direction keys (mode 1: their default text).
std::u16string key_text(std::int32_t command, std::int32_t kind, std::int32_t mode, bool first_only);
// What the script function answers for a key id; none for an empty text.
std::optional<std::u16string> input_key_text(std::int32_t id, std::int32_t kind, bool a, bool b);
// The text of a cell of the key-guide table: column 0 names the operation, 1 to 3 its inputs.
std::u16string guide_cell_text(std::int32_t text_id, std::int32_t column);

}  // namespace rothmel::Interface
