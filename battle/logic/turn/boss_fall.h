// What a boss's fall sets off. The reserved records the fallen boss owns end with it; once no boss
// lives, every reserved record runs and every hostile unit collapses at once, dropping what it
// carries; all of it is recorded into the use order.
// `massacre_enemies` kills every enemy at once (the battle's won-at-once command),
// `massacre_minions` every enemy but the bosses.
#pragma once
#include <cstdint>
#include <functional>
#include <set>

#include "battle/act/action.h"
#include "battle/act/order.h"
#include "battle/battle_ids.h"

namespace rothmel::battle {
class system_t;
}
namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// The use's death handling for a unit that collapses: it gets the unit's record in the use order
// (its down mark already set to vanish) and the unit.
using collapse_handler_t = std::function<void(act::unit_t& record, unit::unit_t& unit)>;

// A boss (hostile bit 0x02) with at least 1 HP is still in the unit map.
bool living_boss_remains(const system_t& system);

// After a skill use in which the bosses of `fallen` died.
void resolve_boss_deaths(act::action_t& order, unit::unit_t* user, const std::set<serial_t>& fallen,
                         const collapse_handler_t& collapse);

// A boss's death at a turn's end, into a plain order list after its death animation (`delay`):
// the boss's reserved records run; once no boss lives, every record runs and every other hostile
// unit leaves the unit map with its collapse (addressed with `killer`, which may be null),
// dropping what it carries. The boss itself is left to its own death.
void resolve_boss_death(act::order_list_t& orders, unit::unit_t& boss, unit::unit_t* killer, double delay);

act::order_list_t massacre_enemies(system_t& system);
act::order_list_t massacre_minions(system_t& system);

}  // namespace rothmel::battle::logic
