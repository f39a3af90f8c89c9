/*
 * Carries out an attack row on one target: hit decision, damage, then landing the blow on the
 * target or, when reflected, on the user. compute_with_targets drives the sequence and passes a
 * blow_t from the damage step to apply_damage. The whole target list is needed because a
 * cooperative row takes its damage from units standing around the target. The subject's hit state
 * is shared along the way: it gates the attack, and a critical raises it.
 */
#include "battle/logic/actions/attack_action.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "battle/logic/actions/attack_damage.h"
#include "battle/logic/actions/attack_hit.h"
#include "battle/logic/actions/attack_rows.h"
#include "battle/logic/actions/blow_landing.h"
#include "battle/logic/actions/condition_landing.h"
#include "battle/logic/actions/party_items.h"
#include "battle/logic/actions/reaction_events.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

namespace {

// The larger of the two axis distances must be exactly 1, so diagonals count: an offset of (1, -1)
// qualifies, while (2, 0) and (0, 0) do not. The subtraction is done in 64 bits so that distant
// coordinates cannot overflow.
bool is_partner(const unit::unit_snapshot_t& candidate, const unit::unit_snapshot_t& target)
{
    const unit::unit_t& unit = *candidate.unit;
    if ((unit::friendly_byte(unit.sides) & kValetSide) == 0 || unit.serial == target.unit->serial)
        return false;
    const stratum::horizontal_t a = unit.position();
    const stratum::horizontal_t b = target.unit->position();
    return std::max(std::abs(std::int64_t{a.x} - b.x), std::abs(std::int64_t{a.z} - b.z)) == 1;
}

}  // namespace

bool attack_t::is_hit(unit::unit_snapshot_t& target)
{
    return attack_hit_test(hit_memo, target, *effect, uses_stats_record(),
                           [this, &target] { return resist_test(*this, target); });
}

bool attack_t::uses_stats_record() const { return skill_use != nullptr && skill_use->stats_record != nullptr; }

const item_t* attack_t::used_item() const { return skill_use != nullptr ? skill_use->item.get() : nullptr; }

bool attack_t::class_bit() const { return has_attack_class(attack_row_t(*effect), user->unit->record); }

// Holds for a protected NPC other than the user whose AI exists and has a nonzero strike count.
// With no AI made yet, or a count of 0, the unit is struck as usual.
bool attack_t::spared(const unit::unit_snapshot_t& target) const
{
    const unit::unit_t& unit = *target.unit;
    if (unit.record == nullptr || !is_protected(*unit.record) || &unit == user->unit.get())
        return false;
    const auto* npc = dynamic_cast<const unit::npc_unit_t*>(&unit);
    return npc != nullptr && unit.ai_if_made() && unit.ai_if_made()->strike_count != 0;
}

// Every partner is reckoned against the same hp, not against what earlier partners would leave,
// and each with a condition source of its own. Only the damage is summed; critical, lethal and
// secondary results are not taken over.
double attack_t::partners_damage(unit::unit_snapshot_t& target, const target_list& targets, double hp,
                                 bool reflected) const
{
    double total = 0.0;
    for (const auto& partner : targets) {
        if (!is_partner(*partner, target))
            continue;
        condition_source_t source(*partner->unit);
        const damage_result_t result =
            attack_damage({*partner, source, target, *effect, modifier, hp, false, reflected, false, used_item()});
        keep_immunity_lines(*partner->unit, target, result);
        total += result.damage;
    }
    return total;
}

attack_t::blow_t attack_t::blow_at(act::subject_t& subject, unit::unit_snapshot_t& target,
                                   const target_list& targets, condition_source_t& source, bool reflected)
{
    blow_t blow;
    blow.hp = target.hp_now();
    blow.reflected = reflected;
    blow.battle_flag = order_battle_flag(*order);
    // A cooperative row falls back to the user's own blow when no partner is adjacent. With
    // partners, the user adds damage only if it is in the target list and qualifies as one of
    // them.
    const bool cooperative = (attack_row_t(*effect).extra_flags() & attack_flags::kCooperative) != 0;
    if (cooperative &&
        std::any_of(targets.begin(), targets.end(), [&](const auto& p) { return is_partner(*p, target); })) {
        blow.damage = partners_damage(target, targets, blow.hp, reflected);
    } else {
        const damage_result_t result =
            attack_damage({*user, source, target, *effect, modifier, blow.hp, blow.battle_flag, reflected, true,
                           used_item()});
        keep_immunity_lines(*user->unit, target, result);
        blow.damage = result.damage;
        blow.lethal = result.lethal;
        blow.secondary = result.secondary;
        if (result.critical)
            hit_state(subject) = kHitSpecial;
    }
    // Read after the damage step, which may just have raised the state. A state that was already
    // special also makes the blow critical, including a cooperative one.
    blow.critical = hit_state(subject) >= kHitSpecial;
    return blow;
}

void attack_t::count_hit(unit::unit_snapshot_t& target, const blow_t& blow) const
{
    // Written as a negated comparison so that NaN damage is turned away along with zero and
    // negative damage.
    if (!(blow.damage > 0.0) || dynamic_cast<unit::npc_unit_t*>(target.unit.get()) == nullptr)
        return;
    std::int32_t& hits = target.unit->ai().attack_count;
    // The count stops at the largest value, since signed overflow would be undefined.
    if (hits < std::numeric_limits<std::int32_t>::max())
        ++hits;
}

bool attack_t::compute_with_targets(subject_ref_t subject, unit::unit_snapshot_t& target, target_list& targets)
{
    if (hit_state(*subject) < kHit || !is_hit(target))
        return false;
    if (spared(target))
        return false;
    const bool reflected = resist_test(*this, target) != 0;
    condition_source_t source(*user->unit);
    // Reckoned against the original target even when reflected; only the landing below changes
    // sides.
    blow_t blow = blow_at(*subject, target, targets, source, reflected);
    // Counted before the blow lands and for the original target, so a reflected attack counts too.
    count_hit(target, blow);
    if (!reflected)
        return apply_damage(*subject, target, *user, source, blow);
    // The roles swap: the user is struck and the target is the striker. With the target at 30 hp
    // and the user at 80, damage was reckoned against 30, but the blow lands with 80, so hp must
    // be replaced first.
    blow.hp = user->hp_now();
    const condition_source_t target_source(*target.unit);
    return apply_damage(order->user, *user, target, target_source, blow);
}

}  // namespace rothmel::battle::logic
