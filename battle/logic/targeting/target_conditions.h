// A skill use's change of one target's conditions, recorded into the action being computed.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/unit/condition_core.h"

namespace rothmel::battle::act {
class action_t;
}

namespace rothmel::battle::logic {

// The target of a skill use and whether the use changed it.
struct skill_target_entry {
    std::shared_ptr<unit::unit_t> unit;
    std::uint8_t changed = 0;
};

// Marks the entry changed and presents the change as the action's suborders (variant 0). An
// entry without a unit is left alone.
void apply_condition_to_target(act::action_t& action, skill_target_entry& entry, const unit::condition_ids_t& before,
                               const unit::condition_ids_t& after, const unit::silent_ids_t& silent,
                               std::int32_t default_timing);

}  // namespace rothmel::battle::logic
