// Changes of the key table made by the key configuration: the commands it lists, binding a key
// or a pad button to a command (clearing the commands of the same group that used it), and
// copying one device's bindings between tables.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "battle/keys/key_bindings.h"

namespace rothmel::battle {

struct bindable_command_t {
    std::int32_t command;
    std::int32_t hidden_for;  // the device whose list leaves it out, -1 none
};
// The 32 commands in the order the configuration lists them.
std::span<const bindable_command_t> bindable_commands();

// Commands 50 to 57 take the key as it is; every other command's entries in both groups take
// it with right-hand modifiers folded to the left. Key 0 clears. False for a command outside the
// table or a key above 255.
bool assign_key(key_bindings& table, std::int32_t command, std::int32_t key);
// The 0-based button (-1 clears) to every entry of a command 1 to 14 or 100 to 109.
bool assign_button(key_bindings& table, std::int32_t command, std::int32_t button);

void copy_keyboard_bindings(const key_bindings& source, key_bindings& destination);
void copy_pad_bindings(const key_bindings& source, key_bindings& destination);

enum class bind_result_t { bound, refused, failed };
// Binds a keyboard key as the configuration's reception does: a key that cannot be bound is
// refused; otherwise the commands of the group that used it lose it (commands 3 and 4 exclude
// each other) and the command takes it.
bind_result_t bind_keyboard_key(key_bindings& table, std::int32_t command, std::int32_t key);
// The same for a 0-based pad button.
bind_result_t bind_pad_button(key_bindings& table, std::int32_t command, std::int32_t button);

}  // namespace rothmel::battle
