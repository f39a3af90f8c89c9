// The damage a knocked-back unit takes when it crashes into a unit or a wall: a share of its
// maximum HP by its side (btConfig 65 to 68), at least 1, with its log line and crash record.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/act/action.h"
#include "battle/logic/actions/knockback_push.h"

namespace rothmel::battle::logic {

struct collision_t {
    act::action_t* order = nullptr;
    // The blown target's record, which collects the events of the units the crash downs.
    act::subject_t* subject = nullptr;
    unit::unit_t* user = nullptr;
    std::int32_t facing = 0;
    // Where the crash records go; bodies the crash makes join the set.
    body_set_t* bodies = nullptr;
};

// The damage of a crash for a unit of that maximum HP at the rate, passive 7 scaling it.
std::int32_t collision_amount(unit::unit_t& unit, double max_hp);

// Deals the crash damage to the unit, logs it and returns its crash record; `stopped` marks a
// crash against something that does not give way.
std::unique_ptr<act::crash_t> collision_damage(const collision_t& collision, unit::unit_t& unit,
                                               const stratum::both_edge_t& from_cells, bool stopped);

}  // namespace rothmel::battle::logic
