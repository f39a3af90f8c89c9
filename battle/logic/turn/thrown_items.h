// Where a thrown item comes down: on the target it reached, on the aimed cell or a free cell near
// it, or nowhere; whether a fragile item breaks; and the flight the presentation plays, kept as
// the use order's throw record. `break_count` also serves the actions that drop several items.
#pragma once
#include <cstdint>

#include "battle/act/action.h"
#include "battle/unit/skill_use.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// Throw record outcomes.
inline constexpr std::int32_t kThrowLanded = 0;
inline constexpr std::int32_t kThrowHit = 1;
inline constexpr std::int32_t kThrowLost = 2;
inline constexpr std::int32_t kThrowBroke = 3;

// How many of n things break, 0 to 3. Every call with n > 0 moves the breakage word on by one
// step, whatever the draws.
std::int32_t break_count(std::int32_t n);

// True when cell a comes before cell b: the smaller Manhattan distance to the reference cell,
// then the nearer (Euclidean) to the reference point.
bool landing_tiebreak(stratum::horizontal_t a, stratum::horizontal_t b, stratum::horizontal_t reference_cell,
                      stratum::float_point_t reference_point);

// The landing point in the aim area for a thrower facing that way; a missing coordinate is NaN.
stratum::float_point_t pick_landing_cell(const stratum::both_edge_t& aim, stratum::horizontal_t reference_cell,
                                         stratum::float_point_t reference_point, std::int32_t facing);

// Share of the throw range flown to the cell: 1 unless the row has a speed and a range.
double flight_ratio(const info::skillinf_t& row, stratum::horizontal_t cell, stratum::float_point_t reference_point);

// The throw of the use's carried item, once the use's passes ran; `hit` is true when the order
// has subjects and some target reached its actions.
void throw_carried_item(act::action_t& order, const unit::skill_use_t& use, unit::unit_t& user, bool hit);

}  // namespace rothmel::battle::logic
