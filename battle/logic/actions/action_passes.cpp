/*
 * Builds the actions of one skill use and runs them in three passes: before the targets, on each
 * target, and after them. The actions made from effect rows come first, in row order, followed by
 * those that attack rows, passives and the user's side call for, and each pass walks the same
 * list. The order carries the shared state: the first pass resets its outcome, and the target pass
 * updates it and appends the subject records whose hit state the effects read. The reach found in
 * the target pass goes to the hooks of the last one.
 */
#include "battle/logic/actions/action_passes.h"

#include <algorithm>

#include "battle/logic/actions/action_factory.h"
#include "battle/logic/actions/attack_rows.h"
#include "battle/logic/actions/effect_list.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

namespace {

// Passive kinds the framework reads: a skill the target ignores, and the user's or a target's
// bad-condition and hug effects that add actions.
constexpr std::int32_t kIgnoredSkillPassive = 139;
constexpr std::int32_t kBadConditionPassive = 114;
constexpr std::int32_t kHugPassive = 120;

const info::skillinf_t& use_row(const unit::skill_use_t& skill_use)
{
    // When there is a second row, its flags and its id count in place of the skill's own, both for
    // the attack class and for ignored skills.
    return skill_use.second != nullptr ? *skill_use.second : *skill_use.skill;
}

// The attack class bit a use's attack rows are tested for.
std::uint8_t attack_class_bit(const action_args_t& common, const info::skillinf_t* modifier)
{
    const unit::unit_t& user = *common.user->unit;
    const bool unit_second = user.record != nullptr && swaps_class(*user.record);
    const bool row_second = (use_row(*common.skill_use).flags_84 & kSecondClassFlag) != 0;
    // Bit 0x02 needs all four conditions; if one is missing, the attack rows are tested for 0x01.
    const bool second = unit_second && row_second && modifier == nullptr && common.skill_use->stats_record == nullptr;
    return second ? 0x02 : 0x01;
}

bool any_target_has_passive(const target_list& targets, std::int32_t kind)
{
    return std::any_of(targets.begin(), targets.end(),
                       [kind](const std::unique_ptr<unit::unit_snapshot_t>& t) { return t->unit->has_passive(kind); });
}

void append_fixed_action(action_list_t& list, const action_args_t& common, std::int32_t kind, action_maker_t make,
                         std::uint8_t flag)
{
    if (make == nullptr)
        return;
    // The action keeps a plain pointer to its row, so each row is allocated on its own: when
    // `fixed_rows` grows or the list is moved, the row stays at its address.
    list.fixed_rows.push_back(std::make_unique<info::skillinf_t>(make_fixed_row(kind)));
    action_args_t args = common;
    args.effect = list.fixed_rows.back().get();
    args.modifier = list.modifier;
    args.fixed_flag = flag;
    list.actions.push_back(make(args));
}

void append_fixed_actions(action_list_t& list, const action_args_t& common, const target_list& targets)
{
    unit::unit_t& user = *common.user->unit;
    // This kind comes from the general table, and an attack row with the use's class bit calls for
    // it rather than a passive.
    if (list.attack_class_set)
        append_fixed_action(list, common, kInflictKind, action_maker_of(kInflictKind), 0);
    if (user.has_passive(kBadConditionPassive) || any_target_has_passive(targets, kBadConditionPassive))
        append_fixed_action(list, common, kBadConditionKind, fixed_action_maker_of(kBadConditionKind), 0);
    if (user.has_passive(kHugPassive))
        append_fixed_action(list, common, kHugConditionKind, fixed_action_maker_of(kHugConditionKind), 0);
    const std::uint32_t side = unit::friendly_byte(user.sides);
    if (side != 0 && list.modifier == nullptr) {
        // The action is appended for any user with a friendly side when there is no modifier; the
        // flag is 1 only if an attack action was made and that side includes the player's.
        const bool player_attack = list.attack_made && (side & unit::kPlayerSide) != 0;
        append_fixed_action(list, common, kAutoCaptureKind, fixed_action_maker_of(kAutoCaptureKind), player_attack ? 1 : 0);
    }
}

bool admits(const action_t& action, const unit::unit_snapshot_t& target) { return admits_target(*action.effect, *target.unit); }

bool takes_hit_test(const action_t& action) { return (action.effect->flags_85[0] & kHitTestFlag) != 0; }

bool ignores_skill(unit::unit_t& unit, const unit::skill_use_t& skill_use)
{
    const std::int32_t id = use_row(skill_use).id;
    return unit.for_each_passive(kIgnoredSkillPassive, [id](const info::passiveinf_t& row) { return row.params[0] == id; });
}

// The hit decision: hit unless an admitting action takes the hit test and none of those hits.
std::int32_t decide_hit(action_list_t& list, unit::unit_snapshot_t& target)
{
    std::int32_t state = kMissed;
    bool admitted = false;
    bool tested = false;
    for (const std::unique_ptr<action_t>& action : list.actions) {
        if (!admits(*action, target))
            continue;
        if (!admitted) {
            admitted = true;
            state = kHit;
        }
        if (!takes_hit_test(*action))
            continue;
        if (!tested) {
            tested = true;
            // The first testing row takes back the hit that mere admission gave. With one plain
            // row and one testing row that fails, the state goes 0, 2, 0 and the target is missed;
            // with the plain row alone it stays 2.
            state = kMissed;
        }
        auto* tester = dynamic_cast<has_is_hit_t*>(action.get());
        // A testing row whose class has no is_hit counts as a hit. The first success ends the
        // search, so later testers are not asked.
        if (tester == nullptr || tester->is_hit(target))
            return kHit;
    }
    return state;
}

// True when some action's effect took on the target.
bool run_effects(action_list_t& list, subject_ref_t subject, unit::unit_snapshot_t& target, target_list& targets,
                 const target_pass_hooks_t& hooks)
{
    bool applied = false;
    for (const std::unique_ptr<action_t>& action : list.actions) {
        if (!admits(*action, target) || !action->compute_with_targets(subject, target, targets))
            continue;
        applied = true;
        // Turns the target at most once while the hook gives a direction other than -1: the first
        // effect that took and whose row passes kind_test decides it.
        if (turn_dir(*subject) == -1 && action->effect->kind_test() && hooks.face_user)
            turn_dir(*subject) = hooks.face_user(target);
    }
    return applied;
}

bool every_row_keeps_stats_rule(const action_list_t& list)
{
    // An empty action list also satisfies this.
    return std::all_of(list.actions.begin(), list.actions.end(), [](const std::unique_ptr<action_t>& action) {
        return (action->effect->flags_84 & kStatsRecordFlag) != 0;
    });
}

}  // namespace

action_list_t make_actions(const action_args_t& common, const std::vector<const info::skillinf_t*>& effect_list,
                           const target_list& targets)
{
    action_list_t list;
    // A modifier row is recognised at the front of the list alone, and it is fetched before the
    // loop so that every action gets it.
    if (!effect_list.empty() && effect_list.front()->kind == kModifierKind)
        list.modifier = effect_list.front();
    const std::uint8_t class_bit = attack_class_bit(common, list.modifier);
    for (const info::skillinf_t* row : effect_list) {
        action_args_t args = common;
        args.effect = row;
        args.modifier = list.modifier;
        std::unique_ptr<action_t> action = create_action(args);
        if (action == nullptr)
            continue;
        // Reached only once the action exists, so an attack row that made none leaves both attack
        // marks unset.
        if (row->kind == kAttackKind) {
            list.attack_made = true;
            list.attack_class_set = list.attack_class_set || (attack_row_t(*row).mode_flags() & class_bit) != 0;
        }
        list.actions.push_back(std::move(action));
    }
    // Must follow the loop, because the attack marks are complete only after the last row.
    append_fixed_actions(list, common, targets);
    return list;
}

void run_before_pass(action_list_t& list, act::action_t& order, target_list& targets)
{
    outcome(order) = 0;
    for (const std::unique_ptr<action_t>& action : list.actions) {
        auto* hook = dynamic_cast<has_global_before_compute_t*>(action.get());
        if (hook == nullptr)
            continue;
        if (!hook->counts_for_outcome()) {
            hook->global_before_compute(targets);
            continue;
        }
        // A counted hook raises the outcome to 1 even if it reports nothing, and one that took
        // effect makes it 2, which a later hook does not lower.
        if (outcome(order) == 0)
            outcome(order) = 1;
        if (hook->global_before_compute(targets))
            outcome(order) = 2;
    }
}

std::int32_t run_target_pass(action_list_t& list, act::action_t& order, const unit::skill_use_t& skill_use,
                             target_list& targets, const target_pass_hooks_t& hooks)
{
    std::int32_t reach = 1;
    // Goes by index and reads the size anew each time, because the effects receive the list and
    // may add to it: growth would invalidate iterators, and added targets get their turn too. The
    // snapshots are held by pointer, so `target` survives such growth.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        unit::unit_snapshot_t& target = *targets[i];
        const subject_ref_t subject = append_subject(order, *target.unit);
        if (hooks.excluded && hooks.excluded(target)) {
            hit_state(*subject) = kNotAffected;
        } else {
            // A target that ignores the skill still counts for the reach, though its hit state
            // stays at missed.
            reach = 2;
            if (!list.actions.empty() && !ignores_skill(*target.unit, skill_use)) {
                hit_state(*subject) = decide_hit(list, target);
                // A plain hit lifts the outcome from 0 only; a 1 left by a before hook stays 1,
                // while a special hit sets 3 below.
                if (outcome(order) == 0 && hit_state(*subject) >= kHit)
                    outcome(order) = 2;
            }
        }
        // Runs for missed and excluded targets as well, so each compute has to check the hit state
        // for itself.
        const bool applied = run_effects(list, subject, target, targets, hooks);
        if (hit_state(*subject) > kHit)
            outcome(order) = 3;
        // Has to come after the effects: it overwrites both the outcome and the hit state,
        // whatever they held.
        if (skill_use.stats_record != nullptr && target.reacted == 0 && every_row_keeps_stats_rule(list)) {
            outcome(order) = 1;
            hit_state(*subject) = kNotAffected;
        }
        if (hooks.after_target)
            hooks.after_target(subject, target, applied);
    }
    return reach;
}

void run_after_pass(action_list_t& list, target_list& targets, std::int32_t reach)
{
    for (const std::unique_ptr<action_t>& action : list.actions)
        if (auto* hook = dynamic_cast<has_global_after_compute_t*>(action.get()))
            hook->global_after_compute(targets, reach);
}

std::int32_t run_action_passes(action_list_t& list, act::action_t& order, const unit::skill_use_t& skill_use,
                               target_list& targets, const target_pass_hooks_t& hooks)
{
    run_before_pass(list, order, targets);
    const std::int32_t reach = run_target_pass(list, order, skill_use, targets, hooks);
    // Called between the passes, when the targets are finished but no after hook has reported yet,
    // and also when there were no targets, with a reach of 1.
    if (hooks.before_after_pass)
        hooks.before_after_pass();
    run_after_pass(list, targets, reach);
    return reach;
}

}  // namespace rothmel::battle::logic
