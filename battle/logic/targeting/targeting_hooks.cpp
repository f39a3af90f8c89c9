/*
 * Answers three of the battle system's questions by setting a lambda on each hook: acting is asked
 * of the unit itself, the other two are passed on to the targeting tests. The lambdas capture
 * nothing, so they may outlive this call.
 */
#include "battle/logic/targeting/targeting_hooks.h"

#include "battle/battle_hooks.h"
#include "battle/logic/targeting/range_target_tests.h"
#include "battle/logic/targeting/skill_usability.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

void fill_targeting_hooks(system_hooks_t& hooks)
{
    hooks.cannot_act.set([](unit::unit_t& unit) { return unit.action_blocked(); });
    hooks.skill_unsealed.set(
        [](unit::unit_t& unit, const info::skillinf_t& skill) { return logic::skill_unsealed(unit, skill); });
    hooks.skill_reaches_target.set(
        [](unit::unit_t& unit, unit::unit_t& target, const info::skillinf_t& skill, std::int32_t direction) {
            return target_in_attack_range(unit, target, skill, direction);
        });
}

}  // namespace rothmel::battle::logic
