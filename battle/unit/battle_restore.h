// A battle set up from a save: the settings its turn ends read from the store's floor header and
// dungeon record, then its saved objects. The stage, the headless driver and the tools all start
// a battle this way, so the turn ends see the same settings everywhere.
#pragma once

#include "battle/battle_system.h"
#include "battle/unit/object_restore.h"
#include "zentlib/data/document.h"

namespace rothmel::battle::unit {

// Floor mode and drain from the floor header ("inf": its dungeon mode and floor flag); the two
// option bytes from the low half of the dungeon record's floor flag word.
void load_turn_end_settings(system_t& system);
serial_map_t restore_battle(system_t& system, const document_value_t& saved);

}  // namespace rothmel::battle::unit
