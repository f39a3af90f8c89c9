// One unit holding another: a shared record owned by the holder and seen weakly by the held
// unit. Saved with the holder and made again when both units are restored.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/battle_ids.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::unit {

class unit_t;

struct unit_link_t {
    serial_t serial = 0;
    std::weak_ptr<unit_t> unit;
};

struct hug_t {
    unit_link_t holder;
    unit_link_t held;
    stratum::horizontal_t current;
    stratum::horizontal_t waypoint;
    stratum::horizontal_t after_waypoint;
    std::int32_t dir = 0;  // from the holder toward the held unit
};

// Ends any hold of both units first.
std::shared_ptr<hug_t> make_hold(unit_t& holder, unit_t& held);
void drop_hold(unit_t& unit);
struct facing_hold_t {
    std::shared_ptr<hug_t> record;
    std::int32_t reverse_dir = -1;  // from the held unit back to the holder
};
facing_hold_t make_hold_facing(unit_t& holder, unit_t& held);

struct hold_end_t {
    stratum::horizontal_t next;
    std::shared_ptr<unit_t> holder;
    std::shared_ptr<unit_t> held;
};
// Releases the holder's record; the caller puts the held unit down at `next`.
hold_end_t end_hold(unit_t& holder);
stratum::horizontal_t next_point(const hug_t& record);
// Where the held unit stands after the holder's next step: its own size, or one cell once gone.
stratum::both_edge_t next_area(const hug_t& record);

std::shared_ptr<unit_t> holder_of(const hug_t& record);
std::shared_ptr<unit_t> held_of(const hug_t& record);
// The unit holding this one, if any.
std::shared_ptr<unit_t> lock_chain(const unit_t& unit);
bool in_hold(const unit_t& unit);
// 1 held, -1 holding, 0 neither.
std::int32_t hold_role(const unit_t& unit);
// 1 while the unit holds or is held by a partner that still exists, -1 for a record whose
// partner is gone, 0 without a record.
std::int32_t link_state(const unit_t& unit);
// A new hold with the saved points and direction of the holder's restored record.
void restore_hold(unit_t& holder, unit_t& held);

struct landing_cell_t {
    stratum::horizontal_t cell;
    bool found = false;
};
// Where to put the unit down near the wanted point: there when it fits; else the border cell of
// the anchor's area grown by 1 to 8 nearest a point just past the wanted one, turned a little
// so that ties break the same way; else the unit's own position, not found.
landing_cell_t find_landing_cell(unit_t& unit, const unit_t& anchor, stratum::horizontal_t wanted);

}  // namespace rothmel::battle::unit
