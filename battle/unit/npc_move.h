// What an NPC's move from one cell to another leaves behind in the battle: its standing aura,
// the contact objects it now touches, its footprints, the cell of the unit a companion follows,
// and the exit by which it came into a room.
#pragma once
#include <cstdint>

#include "battle/unit/standing_aura.h"

namespace rothmel::battle::unit {

// Record byte 74, bit 0x01: the unit touches contact objects (record flag 0x00004000).
inline constexpr std::uint8_t kTouchesContacts = 0x01u;
inline constexpr std::uint32_t kFlagContact = 0x00004000u;

void record_npc_move_state(unit_t& unit, std::int32_t new_cell, std::int32_t old_cell, const aura_callback_t& on_aura);

}  // namespace rothmel::battle::unit
