// The one key table of the program: for each input command a keyboard key and a pad button, two
// tables of four direction keys and ten shortcut slots. It is loaded on first use from save file
// 910 (or takes the defaults), edited and saved by the camp's key configuration, and read by the
// battle, the HUD and the menus.
//
// Commands fall into two groups: the field group (commands 1 to 6, entries 0 to 5) acts on the
// field, the menu group (command 6 again as entry 6, commands 7 to 14, the slots 100 to 109)
// opens and moves through menus. A key may serve one command of each group; such a key is linked
// by a shared-key record so that the menu command fires on release only when the field command
// has not used the press.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/keys/key_states.h"
#include "battle/support/key_binding_scans.h"

namespace rothmel::battle {

inline constexpr std::int32_t kKeyBindingsSaveNumber = 910;
inline constexpr std::size_t kBindingEntryCount = 15;
inline constexpr std::size_t kShortcutSlotCount = 10;
inline constexpr std::int32_t kFirstShortcutCommand = 100;
inline constexpr std::int32_t kLastShortcutCommand = 109;
// The direction commands: 50 to 53 are table 1's left, up, right, down; 54 to 57 table 2's.
inline constexpr std::int32_t kFirstDirectionCommand = 50;
inline constexpr std::int32_t kLastDirectionCommand = 57;
inline constexpr std::int32_t kBothDeviceKinds = -1;
// Escape opens the command menu (command 7) whatever key is bound to it; it cannot be rebound.
inline constexpr std::uint32_t kMenuSecondKey = 0x1B;

enum shared_key_state_t : std::int16_t { shared_idle = 0, shared_armed = 1, shared_used = 2 };

struct shared_key_t {
    std::int16_t code = 0;
    std::int16_t state = shared_idle;
};
using shared_keys_t = std::vector<std::shared_ptr<shared_key_t>>;

struct binding_entry_t {
    binding_descriptor_t binding;
    shared_keys_t keyboard_shared;
    shared_keys_t pad_shared;
};

// Left, up, right, down.
using direction_table_t = std::array<std::uint8_t, 4>;

struct press_t {
    bool pressed = false;
    std::uint8_t on_release = 0;
};

struct device_permissions_t {
    bool keyboard = false;
    bool pad = false;
};

struct key_check_t {
    std::int32_t status = 0;  // -1 no key, 0 the key cannot be bound, 1 it can
    std::vector<std::int32_t> others;
};

class key_bindings {
public:
    using filter_t = std::function<bool(const binding_entry_t&)>;

    std::array<binding_entry_t, kBindingEntryCount> entries{};
    std::array<direction_table_t, 2> directions{};
    std::array<binding_entry_t, kShortcutSlotCount> slots{};

    // The command of entry 0..14: entries 0 to 5 are commands 1 to 6, entry 6 is command 6
    // again, entries 7 to 14 commands 7 to 14.
    static std::int32_t entry_command(std::size_t entry);
    // The entries and slots of the field group (entries 0 to 5) or the menu group (entry 6 on,
    // then the slots), each with its command.
    template <typename Visit>
    void for_each_in_group(bool menu_group, Visit&& visit);
    template <typename Visit>
    void for_each_in_group(bool menu_group, Visit&& visit) const;

    // The names of what is bound to the command on a device kind (1 keyboard, 2 pad), joined by
    // "%s / %s" in table order; empty when nothing is bound.
    std::u16string command_key_text(std::int32_t kind, std::int32_t command, const filter_t& filter) const;
    // The key or pad value (as stored) of a command's first entry; 0 when unbound or unknown. A
    // direction command's key on the keyboard.
    std::int32_t command_code(std::int32_t kind, std::int32_t command) const;
    // What the battle's scans read: command ids 1 to 14 with their key and 0-based pad button.
    key_bindings_t scan_table() const;
};

template <typename Visit>
void key_bindings::for_each_in_group(bool menu_group, Visit&& visit)
{
    if (!menu_group) {
        for (std::size_t i = 0; i <= 5; ++i)
            visit(entries[i], entry_command(i));
        return;
    }
    for (std::size_t i = 6; i < kBindingEntryCount; ++i)
        visit(entries[i], entry_command(i));
    for (std::size_t s = 0; s < kShortcutSlotCount; ++s)
        visit(slots[s], kFirstShortcutCommand + static_cast<std::int32_t>(s));
}

template <typename Visit>
void key_bindings::for_each_in_group(bool menu_group, Visit&& visit) const
{
    const_cast<key_bindings&>(*this).for_each_in_group(
        menu_group, [&](binding_entry_t& entry, std::int32_t command) { visit(std::as_const(entry), command); });
}

// The one table, loaded on the first call.
key_bindings& key_bindings_instance();

// Save file 910's path.
std::u16string key_bindings_path();
// The largest key table file read: a real one holds 27 rows in some 200 bytes.
inline constexpr std::uint32_t kKeyTableFileLimit = 64u << 10;
// Reads the file: true when it was read. Rows of unknown commands are dropped and commands
// without a row keep their defaults (a line each). A missing, unreadable, wrongly shaped or
// oversized file, or one that leaves a direction without a key, gives the defaults (all but
// the first logged) and false.
bool load_key_bindings(key_bindings& table, std::u16string_view path);
bool load_key_bindings(key_bindings& table);
// Writes the file; a failure is logged and the table keeps its bindings.
bool save_key_bindings(const key_bindings& table, std::u16string_view path);
bool save_key_bindings(const key_bindings& table);
key_bindings& default_key_bindings(key_bindings& table);
// Rebuilds every shared-key record.
void link_shared_keys(key_bindings& table);

// The commands other than `command` that use the code on the device (kind 1 key, 2 pad value
// as stored), in the command's group; sorted, without repeats. Answers whether none does.
bool conflicting_commands(const key_bindings& table, std::vector<std::int32_t>& list, std::int32_t kind,
                          std::int32_t command, std::int32_t code);
// The key-configuration check of a keyboard key for a command.
key_check_t check_keyboard_key(const key_bindings& table, std::int32_t command, std::int32_t key);
// The name of a key (kind 1) or stored pad value (kind 2); empty for none.
std::u16string binding_code_name(std::int32_t kind, std::int32_t code);
// Keys that no command may take.
bool is_reserved_key(std::int32_t key);

}  // namespace rothmel::battle
