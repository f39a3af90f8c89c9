// The key table's save file from untrusted bytes: loaded, every command's key texts and checks
// and every entry's queries run on device states taken from the same bytes, then saved and loaded
// again, which must give the same table.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "base/debug_log.h"
#include "battle/fuzz_tables.h"
#include "battle/keys/binding_queries.h"
#include "battle/keys/key_assignments.h"
#include "battle/keys/key_bindings.h"
#include "input/input_devices.h"

namespace {

using namespace rothmel;
using namespace rothmel::battle;

// The static is built on the first call and then reused, so each input in this process overwrites
// the same files and the folder goes when the program ends.
const fuzz::own_folder_t& folder()
{
    static const fuzz::own_folder_t own("rothmel_key_bindings_fuzz");
    return own;
}

std::u16string game_path(const char* name)
{
    return rothmel::platform::FromHostPath((folder().root / name).string());
}

// The input's first bytes as the keys and pad buttons down in the two frames.
void set_devices(DIApplication& devices, const std::uint8_t* data, std::size_t size)
{
    // Current keys come from the front of the input and previous keys from the back. Up to 64
    // bytes, both frames therefore hold the same keys; only longer inputs can make them differ.
    // Empty input presses nothing.
    for (std::size_t i = 0; i < size && i < 64; ++i) {
        devices.keys[data[i]] = 0x80;
        devices.prev_keys[data[size - 1 - i]] = 0x80;
        // The mask keeps the button index within 0 to 127: byte 0x90 presses key 0x90 but pad
        // button 0x10.
        devices.pad.state.rgbButtons[data[i] & 0x7F] = 0x80;
    }
}

void query_everything(key_bindings& table)
{
    for (const std::int32_t kind : {kKeyboardDevice, kPadDevice}) {
        for (const bindable_command_t& command : bindable_commands()) {
            table.command_key_text(kind, command.command, {});
            table.command_code(kind, command.command);
            // Steps of 7 sample 37 codes, from 0 to 252, which keeps the nested loops short for
            // each input.
            for (std::int32_t code = 0; code <= 0x100; code += 7) {
                check_keyboard_key(table, command.command, code);
                std::vector<std::int32_t> list;
                conflicting_commands(table, list, kind, command.command, code);
            }
        }
    }
    const auto run = [](binding_entry_t& entry, std::int32_t) {
        for (const bool allowed : {false, true}) {
            const device_permissions_t permissions{allowed, true};
            query_binding(entry, permissions, false);
            binding_pressed(entry, permissions);
            binding_held(entry, permissions, false);
            binding_down_by_kind(entry, kPadDevice, permissions, false);
            mark_press_used(entry, permissions);
        }
    };
    table.for_each_in_group(false, run);
    table.for_each_in_group(true, run);
    table.scan_table();
}

bool same(const key_bindings& a, const key_bindings& b)
{
    for (std::size_t i = 0; i < kBindingEntryCount; ++i)
        if (a.entries[i].binding.key != b.entries[i].binding.key || a.entries[i].binding.pad != b.entries[i].binding.pad ||
            a.entries[i].binding.reserved != b.entries[i].binding.reserved)
            return false;
    for (std::size_t s = 0; s < kShortcutSlotCount; ++s)
        if (a.slots[s].binding.key != b.slots[s].binding.key || a.slots[s].binding.pad != b.slots[s].binding.pad)
            return false;
    return a.directions == b.directions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the load below opens it. Truncation drops the tail of a longer earlier input.
    std::ofstream(folder().root / "save910.dat", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto devices = std::make_unique<DIApplication>();
    set_devices(*devices, data, size);
    diApplication = devices.get();

    key_bindings table;
    // The result is ignored because arbitrary bytes may fail to load; whatever the table then
    // holds must still survive the queries and the save.
    load_key_bindings(table, game_path("save910.dat"));
    query_everything(table);
    if (!save_key_bindings(table, game_path("again910.dat")))
        std::abort();
    key_bindings again;
    // Here a failed load is an error, since the file was just written by the saver.
    if (!load_key_bindings(again, game_path("again910.dat")) || !same(table, again))
        std::abort();
    // The global only borrows the devices, so it is cleared before they are destroyed on return.
    diApplication = nullptr;
    return 0;
}
