/*
 * Runs the hit test and the damage formula for two units outside an action, on fresh snapshots and
 * an empty memo, so no answer carries over between calls.
 */
#include "battle/logic/actions/attack_hit_hook.h"

#include "battle/logic/actions/attack_damage.h"
#include "battle/logic/actions/attack_hit.h"
#include "battle/unit/turn_end_hooks.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

std::optional<double> compute_attack_hit(const info::skillinf_t& skill, unit::unit_t& from, unit::unit_t& to,
                                         const unit::lower_t*)
{
    const unit::unit_snapshot_t attacker(from.shared_unit());
    unit::unit_snapshot_t target(to.shared_unit());
    hit_memo_t memo;
    if (!attack_hit_test(memo, target, skill, false, nullptr))
        return std::nullopt;
    condition_source_t source(from);
    // The fields are filled by position; those left out keep their defaults, so with_rolls stays
    // false.
    return attack_damage({attacker, source, target, skill, nullptr, target.hp_now()}).damage;
}

void install_attack_hit_hook() { unit::compute_hit_hook.set(compute_attack_hit); }

}  // namespace rothmel::battle::logic
