// The hit of an attack row outside a skill use: a held unit's bite on its holder and a special
// trap's strike at a turn end. The same hit test and damage formula as the attack action, without
// the action's critical and lethal rolls.
#pragma once
#include <optional>

#include "zentlib/data/table_records.h"

namespace rothmel::battle::unit {
class unit_t;
class lower_t;
}  // namespace rothmel::battle::unit

namespace rothmel::battle::logic {

// The damage of the attack row from `from` on `to` (at its present HP) when it hits; none when it
// misses. The striking trap, if any, changes nothing of the computation.
std::optional<double> compute_attack_hit(const info::skillinf_t& skill, unit::unit_t& from, unit::unit_t& to,
                                         const unit::lower_t* trap);

// Fills the turn ends' hit hook with compute_attack_hit; done once at start-up.
void install_attack_hit_hook();

}  // namespace rothmel::battle::logic
