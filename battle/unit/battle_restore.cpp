/*
 * Starts a battle from a save by filling the system's turn-end settings and then restoring the
 * objects. The saved document feeds only the objects; the settings come from the store.
 */
#include "battle/unit/battle_restore.h"

#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::unit {

void load_turn_end_settings(system_t& system)
{
    const floor_mode_values_t& header = floor_mode_values();
    system.turn_end.floor_mode = static_cast<std::uint8_t>(header.dungeon_mode);
    system.turn_end.drain = header.floor_flag;
    const std::uint32_t flags = floor_flag_word(dungeon_instance().get());
    // Each cast keeps one byte: a flag word of 0x1234 gives 0x34 here and 0x12 in the next byte.
    system.turn_end.option_bytes[0] = static_cast<std::uint8_t>(flags);
    system.turn_end.option_bytes[1] = static_cast<std::uint8_t>(flags >> 8);
}

serial_map_t restore_battle(system_t& system, const document_value_t& saved)
{
    load_turn_end_settings(system);
    return restore_objects(system, saved);
}

}  // namespace rothmel::battle::unit
