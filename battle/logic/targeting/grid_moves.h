// Whether a unit's square fits a rectangle of cells, whether it may step in a direction, and
// which direction it should step when its way is blocked.
#pragma once
#include <cstdint>
#include <optional>
#include <unordered_set>

#include "battle/battle_ids.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// Movement kinds of rect_free_for_unit; 3 and above (and 0 for a unit off the player's side)
// follow the general rule: only free targets may be shared, and only by a mover whose record
// allows it.
inline constexpr std::int32_t kStepOrdinary = 0;
inline constexpr std::int32_t kStepPartyMove = 1;
inline constexpr std::int32_t kStepNoUnits = 2;
inline constexpr std::int32_t kStepGeneral = 3;

// Units hidden by their AI that blocked a move, made on first use.
using hidden_blockers_t = std::optional<std::unordered_set<serial_t>>;

bool rect_free_for_unit(unit::unit_t& unit, std::int32_t kind, const stratum::both_edge_t& rect,
                        hidden_blockers_t* discovered = nullptr);
// Notes a blocker hidden by its AI (and no free target) in the record; always true.
bool note_hidden_blocker(hidden_blockers_t* discovered, const unit::unit_t& blocker);
// The area one step away; a step past the coordinate range gives an empty rectangle far off.
stratum::both_edge_t moved_area(const stratum::both_edge_t& area, std::int32_t direction);
// The rectangle is free for the unit (kind 3 in mode 3, else the unit's player bit), and a
// diagonal step has both orthogonal neighbours open.
bool step_allowed(unit::unit_t& unit, const stratum::both_edge_t& rect, std::int32_t direction, std::int32_t mode);
bool can_step(unit::unit_t& unit, std::int32_t direction, std::int32_t mode);
bool unit_fits_at(unit::unit_t& unit, stratum::horizontal_t point, std::int32_t kind);
// The direction n steps toward the angle (radians, clockwise from north) when the party rule
// lets the unit step there; -1 within one degree of the direction, for a NaN angle or a blocked
// step.
std::int32_t turn_toward_angle(float angle, std::int32_t direction, unit::unit_t& unit, std::int32_t n);
// The direction to step when the wanted one may be blocked: the wanted one, a turn toward the
// angle, or a side step past a corridor's corner; -1 for none.
std::int32_t step_direction_toward(unit::unit_t& unit, std::int32_t direction, float angle);

}  // namespace rothmel::battle::logic
