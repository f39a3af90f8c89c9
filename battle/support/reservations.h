// Reservations: what a reserve skill leaves in the floor battle record ("dung2") to finish turns
// later (objects that vanish again, the acting unit taken off the field and brought back). They
// are saved with the game; the turn step ages them and fires the expired ones, the skill
// execution resolves them early. Counts come from saves too: every count is handled in 64 bits
// and kept within int32.
#pragma once
#include <cstdint>
#include <functional>
#include <set>

#include "battle/act/action.h"
#include "battle/battle_system.h"
#include "battle/unit/object.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle {

// The record kinds, which are also the map keys: 1 a plain reservation, 2 objects of a record id
// removed when it ends, 3 the owner taken off the field until it ends.
inline constexpr std::int32_t kPlainReservation = 1;
inline constexpr std::int32_t kObjectReservation = 2;
inline constexpr std::int32_t kDepartureReservation = 3;

// The record's fields by meaning.
inline std::int32_t reservation_owner(const data::reserve_t& record) { return record.a; }
inline std::int32_t reservation_effect(const data::reserve_t& record) { return record.b; }
inline std::int32_t reservation_remaining(const data::reserve_t& record) { return record.c; }
// The record id a kind-2 record removes; 0 when the record lacks it.
std::int32_t reservation_object_type(const data::reserve_t& record);

// The effect id a reserving skill stores: its first parameter, else its id without bit 0x00800000.
std::uint32_t reservation_effect_id(const info::skillinf_t& skill);
// P2 x 2 + 1 turns' worth of count, within int32.
std::int32_t initial_remaining(std::int32_t turns);
// The count after one turn that takes `step` off (2, or 1 for a slowed owner), within int32; the
// record fires once it is below 1.
std::int32_t aged_remaining(std::int32_t remaining, std::int32_t step);
inline bool reservation_due(std::int32_t remaining) { return remaining < 1; }

// The reserve action of kind 1, 2 or 3 before its per-target computation: a negative second
// parameter cancels (resolves and erases) the records of the kind whose effect id is the first
// parameter, erasing empty entries it passes; otherwise it stores a new record, and kind 3 takes
// the acting unit off the field. Always true: the skill goes on.
bool reserve_before_compute(std::int32_t kind, const info::skillinf_t& skill, system_t& system,
                            unit::unit_t& actor, act::action_t& action);

// Resolves every record at once (objects removed, owners brought back) and empties the map.
void resolve_all_reservations(system_t& system, act::action_t& action);
// The same for the records whose owner is in the set; the others stay.
void resolve_unit_set_reservations(system_t& system, act::action_t& action, const std::set<std::int32_t>& owners);
// The expiry handler the caller binds with its further arguments: it is handed the records of
// kinds 2 and 3 (a plain record ends without one).
using reservation_expiry_t = std::function<void(const data::reserve_t&)>;

// Hands the unit's records to the expiry handler and erases them; the others stay.
void release_unit_reservations(const unit::unit_t& unit, const reservation_expiry_t& expire);

// Hands every record to the expiry handler and empties the map.
void release_all_reservations(const reservation_expiry_t& expire);

// The turn's count-down: every record loses 2, or 1 while its owner is on the field with a
// non-zero passive-28 sign; the records that fall due go to the expiry handler and are erased.
void age_reservations(const system_t& system, const reservation_expiry_t& expire);

// After a battle is restored: each owner takes its new serial, and an owner the restore did not
// bring back is cleared (0 names no unit), so that its old serial cannot name a new object.
void relink_reservations(const unit::serial_map_t& serials);

}  // namespace rothmel::battle
