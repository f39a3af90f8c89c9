// The actors of the floor's objects: items, traps, stops and the stairs show on the field like
// the units do, each from the btActor record its row names. Every object laid while the battle
// is built, and every one laid while it runs (drops, thrown items, traps set), gets its actor; a
// hidden trap's actor stays faded out until the trap is found; an object laid behind a token
// stays hidden while the token lives; a dropped object falls onto its cell.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "battle/battle_system.h"
#include "presentation/interface/unit_view.h"

namespace rothmel::Interface {
class implement_t;
class interface_t;
}  // namespace rothmel::Interface

namespace rothmel::battle {

namespace unit {
class lower_t;
}

// The btActor record an object's row shows: its word at byte 8, or its own id when that word
// says so; 0 without a row.
std::int32_t object_display_id(const unit::lower_t& object);
// The footer kind of an object's actor: 2 for items, 5 for rows flagged so (byte 70 bit 0x01),
// 1, 4 and 3 for traps of types 3, 4 and 5, 0 for anything else.
std::int32_t object_actor_kind(const unit::lower_t& object);
// A trap whose row hides it and that nobody has found yet.
bool hidden_until_found(const unit::lower_t& object);
// What the presentation learns of the object when its actor is made.
presentation::unit_view_t floor_object_view(const unit::lower_t& object);

// Builds the object's actor unless it has one: its name on its footer, faded out while it is a
// hidden trap. False (said on the log) when its row shows no actor.
bool add_floor_object_actor(Interface::implement_t& implement, const unit::lower_t& object);

// Fills the system's floor-object hooks so that each object laid in the running battle gets its
// actor on the facade: one laid behind a token is queued at once (hidden while the token lives),
// any other after what plays now; while `building` answers true nothing is queued (the set-up
// shows every object when it ends). Fills `attach_object_actor` too. The facade must outlive the
// link.
void link_floor_object_actors(system_t& system, Interface::interface_t& facade, std::function<bool()> building);
// Takes the link back: objects are laid without actors again.
void unlink_floor_object_actors(system_t& system);

}  // namespace rothmel::battle
