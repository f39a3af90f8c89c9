// An NPC's move from one cell to another: what the player sees of it, and what it leaves behind
// in the battle (its standing aura, the contact objects it now touches, its footprints, the cell
// of the unit a companion follows, and the exit by which it came into a room).
#pragma once
#include <cstdint>

#include "battle/act/order.h"
#include "battle/support/scope_flush.h"
#include "battle/unit/standing_aura.h"

namespace rothmel::battle::unit {

// Record byte 74, bit 0x01: the unit touches contact objects (record flag 0x00004000).
inline constexpr std::uint8_t kTouchesContacts = 0x01u;
inline constexpr std::uint32_t kFlagContact = 0x00004000u;

void record_npc_move_state(unit_t& unit, std::int32_t new_cell, std::int32_t old_cell, const aura_callback_t& on_aura);

// With `observe`, the player's view of the unit is decided first and handed to the scope sink:
// by the sight square while the player sees by radius; while it sees by room, only when the
// unit stayed on its cell or crossed the border of the player's room. Then the state above.
void record_npc_move(unit_t& unit, std::int32_t new_cell, std::int32_t old_cell, bool observe,
                     const scope_sink_t& scope_sink, const aura_callback_t& on_aura);
// The unit's move to where it stands now, as orders appended to the list.
void move_npc_with_orders(act::order_list_t& orders, unit_t& unit, std::int32_t old_cell, bool observe);

}  // namespace rothmel::battle::unit
