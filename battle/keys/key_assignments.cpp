/*
 * Writes keys and pad buttons into the binding table for the key configuration. The two bind
 * functions gather the commands that would clash, write the new binding, clear the clashing ones
 * and the exclusive partner, and then rebuild the shared-key records. The assign functions change
 * bindings alone, so whoever calls them directly must call link_shared_keys afterwards. Direction
 * commands live in their own table of bare keys and take no pad button.
 */
#include "battle/keys/key_assignments.h"

#include <vector>

#include "input/input_devices.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kNotHidden = -1;
// The value names the device whose list hides the command, so hiding it on the pad leaves it to
// the keyboard.
constexpr std::int32_t kKeyboardOnly = kPadDevice;
// Binding one of these on a device clears the other.
constexpr std::int32_t kExclusiveA = 3;
constexpr std::int32_t kExclusiveB = 4;

constexpr bindable_command_t kBindable[] = {
    {2, kNotHidden},     {3, kNotHidden},     {4, kNotHidden},     {51, kKeyboardOnly}, {50, kKeyboardOnly},
    {53, kKeyboardOnly}, {52, kKeyboardOnly}, {54, kKeyboardOnly}, {57, kKeyboardOnly}, {56, kKeyboardOnly},
    {55, kKeyboardOnly}, {1, kNotHidden},     {5, kNotHidden},     {6, kNotHidden},     {7, kNotHidden},
    {8, kNotHidden},     {9, kNotHidden},     {10, kNotHidden},    {11, kNotHidden},    {12, kNotHidden},
    {13, kNotHidden},    {14, kNotHidden},    {100, kKeyboardOnly}, {101, kKeyboardOnly}, {102, kKeyboardOnly},
    {103, kKeyboardOnly}, {104, kKeyboardOnly}, {105, kKeyboardOnly}, {106, kKeyboardOnly}, {107, kKeyboardOnly},
    {108, kKeyboardOnly}, {109, kKeyboardOnly},
};

bool is_direction_command(std::int32_t command)
{
    return command >= kFirstDirectionCommand && command <= kLastDirectionCommand;
}

// Calls apply on every entry of the command in both groups; answers whether there was one.
template <typename Apply>
bool for_command_entries(key_bindings& table, std::int32_t command, Apply&& apply)
{
    // The walk goes on after a match because command 6 stands on two entries, and both must keep
    // the same binding.
    bool found = false;
    for (bool menu : {false, true})
        table.for_each_in_group(menu, [&](binding_entry_t& entry, std::int32_t id) {
            if (id != command)
                return;
            apply(entry.binding);
            found = true;
        });
    return found;
}

// Eight commands fill two tables of four: offset 6 is slot 2 of the second table. Check
// is_direction_command first; another command would index outside the tables.
std::uint8_t& direction_slot(key_bindings& table, std::int32_t command)
{
    const auto index = static_cast<std::size_t>(command - kFirstDirectionCommand);
    return table.directions[index / 4][index % 4];
}

// Zero stands for no partner, which lets the callers use the answer directly as a condition.
std::int32_t exclusive_partner(std::int32_t command)
{
    return command == kExclusiveA ? kExclusiveB : command == kExclusiveB ? kExclusiveA : 0;
}

}  // namespace

std::span<const bindable_command_t> bindable_commands()
{
    return kBindable;
}

bool assign_key(key_bindings& table, std::int32_t command, std::int32_t key)
{
    if (key < 0 || key > 0xFF)
        return false;
    // Direction slots store the raw key, while the other commands go through the folding below. A
    // table lookup by key has to allow for that difference.
    if (is_direction_command(command)) {
        direction_slot(table, command) = static_cast<std::uint8_t>(key);
        return true;
    }
    std::uint8_t folded = 0;
    FoldModifierVirtualKey(folded, static_cast<std::uint32_t>(key));
    return for_command_entries(table, command, [&](binding_descriptor_t& binding) { binding.key = folded; });
}

bool assign_button(key_bindings& table, std::int32_t command, std::int32_t button)
{
    if (is_direction_command(command) || button < -1 || button >= kPadButtonCount - 1)
        return false;
    // Stored counting from 1: button 0 becomes 1, and -1 becomes 0, which the linking code reads
    // as no button.
    return for_command_entries(table, command,
                               [&](binding_descriptor_t& binding) { binding.pad = static_cast<std::int8_t>(button + 1); });
}

void copy_keyboard_bindings(const key_bindings& source, key_bindings& destination)
{
    // The directions go with the keyboard copy because they hold keys; the pad copy leaves them
    // alone.
    destination.directions = source.directions;
    for (std::size_t i = 0; i < kBindingEntryCount; ++i)
        destination.entries[i].binding.key = source.entries[i].binding.key;
    for (std::size_t s = 0; s < kShortcutSlotCount; ++s)
        destination.slots[s].binding.key = source.slots[s].binding.key;
    // The shared records follow from the keys, so the old links no longer fit the copied ones. The
    // new records start idle.
    link_shared_keys(destination);
}

void copy_pad_bindings(const key_bindings& source, key_bindings& destination)
{
    for (std::size_t i = 0; i < kBindingEntryCount; ++i)
        destination.entries[i].binding.pad = source.entries[i].binding.pad;
    for (std::size_t s = 0; s < kShortcutSlotCount; ++s)
        destination.slots[s].binding.pad = source.slots[s].binding.pad;
    link_shared_keys(destination);
}

bind_result_t bind_keyboard_key(key_bindings& table, std::int32_t command, std::int32_t key)
{
    const key_check_t check = check_keyboard_key(table, command, key);
    // Status 0 is a key that may not be bound. Key 0 gives -1 and ends as failed below, so
    // clearing a key goes through assign_key instead.
    if (check.status == 0)
        return bind_result_t::refused;
    // Writing the key before anything is cleared means that a command the table cannot serve fails
    // here, with the other commands still holding their keys.
    if (check.status != 1 || !assign_key(table, command, key))
        return bind_result_t::failed;
    for (const std::int32_t other : check.others)
        assign_key(table, other, 0);
    // The partner loses its key even when it differs from the new one: binding 3 also empties 4.
    if (const std::int32_t partner = exclusive_partner(command))
        assign_key(table, partner, 0);
    // Written once more after the clears, so the command ends with the key whatever they touched.
    if (!assign_key(table, command, key))
        return bind_result_t::failed;
    link_shared_keys(table);
    return bind_result_t::bound;
}

// The pad has no reserved buttons to check, so this never answers refused. A direction command or
// a button out of range fails before anything is changed.
bind_result_t bind_pad_button(key_bindings& table, std::int32_t command, std::int32_t button)
{
    std::vector<std::int32_t> others;
    // Gathered before the assignment and with the code counted from 1, as the entries store it.
    conflicting_commands(table, others, kPadDevice, command, button + 1);
    if (!assign_button(table, command, button))
        return bind_result_t::failed;
    for (const std::int32_t other : others)
        assign_button(table, other, -1);
    if (const std::int32_t partner = exclusive_partner(command))
        assign_button(table, partner, -1);
    if (!assign_button(table, command, button))
        return bind_result_t::failed;
    // Has to come after the last assignment; links made earlier would follow buttons that have
    // since been cleared.
    link_shared_keys(table);
    return bind_result_t::bound;
}

}  // namespace rothmel::battle
