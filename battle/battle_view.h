// Where the battle system meets its presentation: the system's actor link answered by the
// presentation's actors, and the presentation's questions about units without an actor and
// about the active player answered by the system. Both sides must outlive the link.
#pragma once
#include "battle/battle_system.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/unit_view.h"

namespace rothmel::battle {

// What the presentation learns of a unit: its serial as the unit id, where it stands and faces,
// the btActor record its current record shows, its side flags, size, HP, sight and hiding.
presentation::unit_view_t unit_view_of(unit::unit_t& unit);

// The kind of the unit's actor: 12 or 13 for the party (13 the active player), 9 to 11 for a
// boss by its size, 8 for a mutant, 6 or 7 for other flagged units (6: record byte 70 bit
// 0x02), 0 otherwise.
std::int32_t actor_kind_of(const unit::unit_t& unit);

// The view a unit's actor is built from: what the presentation learns of it, with its kind.
presentation::unit_view_t battle_unit_view(unit::unit_t& unit);
// Builds the actor of the view unless its unit has one; false (said on the log) when the unit's
// record shows none.
bool add_battle_unit_actor(Interface::implement_t& implement, const presentation::unit_view_t& view);
// The game's add-actor orders build the unit's actor, where the unit stood when the order was
// made, on the presentation that plays them; `BTL_PreLoad` finds a unit's actor record.
void install_battle_actor_entry();
void remove_battle_actor_entry();

// Fills the system's actor link from the facade's actors (orders played at once go to the
// facade's containers), and the presentation's unit lookup and active player number from the
// system.
void link_battle_view(system_t& system, Interface::interface_t& facade);
// Takes both links back, so that neither side calls into the other once one of them is gone.
void unlink_battle_view(system_t& system, Interface::implement_t& implement);

}  // namespace rothmel::battle
