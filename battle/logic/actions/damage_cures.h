// Conditions a blow shakes off: the hurt unit's passive-55 entries each give a chance to cure a
// condition it carries, and one condition always ends when the unit is hurt; the unit holding the
// hurt one may let go of it.
#pragma once
#include <memory>

#include "battle/act/action.h"
#include "battle/unit/unit_snapshot.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::logic {

// `attack` is the row of the blow, or null: an attack row may keep one condition from being cured.
// True when a condition was removed from the damaged snapshot's unit.
// The unit holding this one, while both live; null when none.
std::shared_ptr<unit::unit_t> chained_unit_of(const unit::unit_t& unit);

bool cure_conditions_on_damage(act::action_t& order, unit::unit_snapshot_t& damaged, const info::skillinf_t* attack);

}  // namespace rothmel::battle::logic
