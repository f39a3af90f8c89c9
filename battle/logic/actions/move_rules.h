// What the actions that move units share: who counts as held, the hug a moved holder lets go of,
// and the one-unit log lines they write.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/act/action.h"
#include "dungeon/floor_geometry.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// A unit with a live holder: it neither walks, dashes, swaps nor is knocked back.
bool is_held(const unit::unit_t& unit);
// The unit this one holds, if any.
std::shared_ptr<unit::unit_t> held_partner(const unit::unit_t& holder);
// The unit the holder holds loses the hug condition, its change shown in the order.
void release_partner_hug(act::action_t& order, unit::unit_t& holder);
// The side length of the unit's record (its own size without one).
std::int32_t record_side(const unit::unit_t& unit);

// Bit 0 of the unit's friendly side byte: the player.
bool player_bit(const unit::unit_t& unit);
// The unit turned and put on its cell (where it stands now) when the presentation gets there.
void push_dash_actor(act::action_t& order, const unit::unit_t& unit, std::int32_t direction, bool flag);

stratum::horizontal_t step_from(stratum::horizontal_t p, stratum::horizontal_t offset);
bool area_contains(const stratum::both_edge_t& area, stratum::horizontal_t p);

// A held user refuses to walk or dash: line 223 names it and the row's skill. True when held.
bool refuse_held_user(act::action_t& order, const unit::unit_t& user, const info::skillinf_t& row);
// A count of cells read from a row, as a magnitude no larger than the floor's cell count, so that
// a wild row word never drives a long loop.
std::int32_t capped_cells(std::int32_t count);

// Group-2 line `id` with "<unit>" as the unit's name, as a log line of timing N.
template <int N>
void push_unit_line(act::action_t& order, std::int32_t id, const unit::unit_t& unit);
extern template void push_unit_line<3>(act::action_t&, std::int32_t, const unit::unit_t&);
extern template void push_unit_line<6>(act::action_t&, std::int32_t, const unit::unit_t&);

}  // namespace rothmel::battle::logic
