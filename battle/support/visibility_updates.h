// What the player sees: inside a room the room, in a corridor or while blind a
// square around itself. The updates draw nothing; they note in a logic scope
// which objects are covered, which are uncovered again and which carry a
// marker, and keep each object's cover token (its `presentation`). A flush
// turns the scope into orders: for an order list see
// battle/support/scope_flush.h, for the action being recorded
// `emit_hides_order` below.
#pragma once
#include <cstdint>
#include <memory>
#include <set>

#include "battle/act/action.h"
#include "battle/battle_ids.h"
#include "battle/support/scope_flush.h"

namespace rothmel::battle {

namespace unit {
class object_t;
class unit_t;
}  // namespace unit

// 2 while the dungeon's option byte reveals enemies wherever they stand,
// else 1.
std::int32_t visibility_mode();
// Mode 1: never. Mode 2: an enemy without passive 85. Other modes: the same,
// and only for an enemy of record type 1 while the option byte reveals enemies.
bool revealed_to_player(unit::object_t& object, std::int32_t mode);

// Marks the object when visible (the markers always count as changed); covers
// it with a new token and a hide entry, or uncovers it by handing its token to
// the discards. With the "BtlExclamation" option the battle also remembers
// which enemies went out of sight, and an enemy seen again adds the battle's
// sighting token to the discards.
void set_object_visibility(logic::scoped_t& scope, unit::object_t& object, bool uncovered, bool visible);

// The player stands in `room` (-1: a corridor, where everything is covered and
// nothing marked). Objects named in `remembered`, standing in the room, within
// the radius or revealed show; `remembered` is used up (left empty).
void room_visibility_update(logic::scoped_t& scope, system_t& battle, unit::unit_t& player, std::int32_t radius,
                            std::unique_ptr<std::set<serial_t>>& remembered, std::int32_t room);
// Everything within the radius (a held unit where its holder stands) or
// revealed shows.
void radius_visibility_update(logic::scoped_t& scope, system_t& battle, unit::unit_t& player, std::int32_t radius);
// The radius rule for one object, with the caller's mode (floor objects may be
// revealed too).
void object_visibility_update(logic::scoped_t& scope, unit::unit_t& player, std::int32_t radius, unit::object_t& object,
                              std::int32_t mode);

// The scope as suborders of the action, in the order hides, discards,
// blindness, markers. A blind mode of 0 tells nothing; the markers go out when
// they changed, when forced, or when a visibility step touched them.
void emit_hides_order(act::action_t& action, logic::scoped_t&& scope, bool immediate, std::int32_t blind_mode,
                      bool force);

}  // namespace rothmel::battle
