// Which of the target entries a use aims at and which units it takes: the entry holding the
// preferred unit (or lying in its direction), for an NPC the entries that hold a live unit, else
// the entry nearest the user. Also the warded cells, where no other unit's use reaches.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/logic/targeting/skill_targets.h"

namespace rothmel::battle {
class system_t;
}
namespace rothmel::battle::unit {
class unit_t;
class object_t;
}  // namespace rothmel::battle::unit

namespace rothmel::battle::logic {

struct aim_t {
    stratum::both_edge_t area{};
    std::vector<stratum::horizontal_t> cells;
    std::vector<std::shared_ptr<unit::unit_t>> units;
    bool entry_aimed = false;
};

aim_t choose_aim(const skill_targets_t& targets, unit::unit_t& user, const std::shared_ptr<unit::object_t>& preferred);

// A one-cell area holding a floor trap of kind 5.
bool is_warded_area(system_t& system, const stratum::both_edge_t& area);

// Whether the user's use cannot reach the target: a warded user reaches only its own area, and
// nobody reaches a unit on a warded cell.
bool target_out_of_reach(system_t& system, const unit::unit_t& user, bool user_warded, const unit::unit_t& target);

}  // namespace rothmel::battle::logic
