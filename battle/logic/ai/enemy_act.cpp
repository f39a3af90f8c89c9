/*
 * Decides what one enemy does in one pass, trying its options in a fixed order until one gives a
 * result. enemy_act keeps the state in one enemy_turn_t and hands it by reference to the stages: a
 * back step against an adjacent unit, a skill evaluation, then a gate that may open the way to
 * enemy_movement. The stages pass findings on through its flags, so their order matters. A nonzero
 * back step or a filled optional ends the call. A skill that was put off is evaluated last, when
 * stepping has not ended the call.
 */
#include "battle/logic/ai/enemy_act.h"

#include "battle/battle_system.h"
#include "battle/logic/ai/enemy_turn.h"
#include "battle/logic/ai/evaluation_state.h"
#include "battle/logic/ai/skill_evaluation.h"
#include "battle/logic/evasive_steps.h"
#include "battle/logic/targeting/meddling_scope.h"
#include "battle/logic/targeting/skill_usability.h"
#include "battle/logic/turn/execute_skill.h"
#include "battle/logic/turn/warps.h"
#include "battle/support/log_entries.h"
#include "battle/support/unit_geometry.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/passive_map.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kHoldBackPassive = 52;
constexpr std::int32_t kQuickPassive = 27;
constexpr std::int32_t kSlowPassive = 28;
constexpr std::int32_t kBackStepLine = 272;
constexpr std::uint8_t kAnnounceLast = 0x01 | 0x02;

// A kind-52 entry holds the enemy back from fighting when its value is 0, or when the enemy (no
// boss) carries items or still holds money it took: a thief keeps away with its loot.
bool hold_back_entry_holds(unit::unit_t& enemy, const info::passiveinf_t& entry)
{
    if (fields::read_at<std::int32_t>(entry, 0x10) == 0)
        return true;
    const auto* holder = dynamic_cast<const unit::enemy_unit_t*>(&enemy);
    if (holder == nullptr)
        return false;
    const unit::enemy_record_t& record = holder->level_record();
    // The boss exemption covers items alone: money still on the record holds a boss back too.
    if (!is_boss(enemy) && !record.held_items.empty())
        return true;
    return record.money_set && record.money > 0;
}

// While a living boss stands, every enemy fights, loot or not.
bool free_to_fight(unit::unit_t& enemy)
{
    // A step request of the owner is tested first, so it overrides the passive whatever its
    // entries say.
    if ((enemy.owner != nullptr && enemy.owner->has_step_request()) || !enemy.has_passive(kHoldBackPassive))
        return true;
    return !enemy.for_each_passive(kHoldBackPassive, [&](const info::passiveinf_t& entry) {
        return hold_back_entry_holds(enemy, entry);
    });
}

// Turns to the threat, runs the skill and, if that gives a result, logs a line and starts the
// cooldown. The caller must rule out a direction of -1, because `away` is rotated here untested.
std::int32_t back_step_use(enemy_turn_t& turn, const unit::unit_t& threat, const info::skillinf_t& skill)
{
    const std::int32_t away = direction_away(turn.enemy.area(), threat.area());
    // Four of the eight directions is half a turn, so the enemy faces the threat: away 1 gives
    // facing 5.
    turn.enemy.dir = stratum::rotate_dir(away, 4);
    unit::skill_use_t use(&skill, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
    std::uint8_t flags = kAnnounceLast;
    const std::int32_t commit = (fields::read_at<std::uint8_t>(skill, 0x57) & 0x40) != 0 ? 1 : 0;
    const std::int32_t result = execute_skill(turn.orders, turn.out_action, turn.enemy, false, use, nullptr, commit,
                                              turn.use_mode == 2 ? 1 : 0, nullptr, &flags, nullptr, nullptr, nullptr, 0,
                                              0, {});
    if (result == 0)
        return 0;
    bttext_message_t message = bttext_plain_text(kBackStepLine, 0);
    bttext_put_unit_of(message, turn.enemy);
    if (const log_text_t line(std::u16string_view(message.text)); line.size() != 0)
        turn.orders.push_back(log_order_unit(turn.enemy.serial, line));
    // Set after the zero check, so a use that came to nothing does not start the cooldown.
    turn.ai.last_back_step_turn = static_cast<std::int32_t>(turn.turn);
    return result;
}

// Stage 2: the side and back steps watch the opponent; a unit next to the enemy that the back
// step names is countered with the back-step skill, at most once in three turns.
std::int32_t back_step_stage(enemy_turn_t& turn)
{
    if (turn.sight.blind)
        return 0;
    if (turn.ai.side_step.pending_setup)
        turn.ai.side_step.refresh(turn.enemy);
    if (turn.ai.side_step.data && turn.phase_kind == 1 && turn.use_mode == 1)
        turn.ai.side_step.observe(turn.enemy, turn.opponent);
    if (turn.ai.back_step.pending_setup)
        turn.ai.back_step.refresh(turn.enemy);
    // After a back step on turn 10, this observation stays shut through turn 12 and opens on turn
    // 13, the first for which 10 + 2 is less than the turn.
    if (turn.ai.back_step.data && turn.phase_kind == 1 &&
        static_cast<std::uint32_t>(turn.ai.last_back_step_turn) + 2u < turn.turn)
        turn.ai.back_step.observe(turn.enemy, turn.opponent);
    const std::shared_ptr<unit::unit_t> threat = turn.ai.back_step.take_target();
    if (!threat || !areas_adjacent(threat->area(), turn.enemy.area()) ||
        direction_away(turn.enemy.area(), threat->area()) == -1)
        return 0;
    const info::skillinf_t* skill = find_skillinf(kBackStepSkill);
    return skill != nullptr ? back_step_use(turn, *threat, *skill) : 0;
}

// The target is a weak reference, so a step whose unit no longer exists counts as having none.
bool live_step_target(const bs_step_t& step)
{
    return step.data && !step.data->target.expired();
}

// Needs both the passive and an entry valued 0 or less; an enemy without the passive is not spent.
bool quick_entry_spent(unit::unit_t& enemy)
{
    return enemy.has_passive(kQuickPassive) && enemy.for_each_passive(kQuickPassive, [](const info::passiveinf_t& entry) {
               return fields::read_at<std::int32_t>(entry, 0x10) <= 0;
           });
}

bool skills_allowed(enemy_turn_t& turn, bool ordinary_pass)
{
    if (!ordinary_pass || turn.phase_kind < 1 || !skills_unsealed(turn.enemy))
        return false;
    // In mode 2, having passed the round bars skills, unless a spent quick entry lifts the bar.
    if (turn.use_mode == 2 && turn.ai.passed_round && !quick_entry_spent(turn.enemy))
        return false;
    if (turn.sight.blind && turn.ai.blind_turn != 0) {
        // With blind_turn 7 and sight still blind, turn 7 allows a use (since is 0), turn 8
        // forbids it, and turn 9 forbids it just for an enemy with the slow passive.
        const std::uint32_t since = turn.turn - static_cast<std::uint32_t>(turn.ai.blind_turn);
        if (since == 1 || (since == 2 && turn.enemy.has_passive(kSlowPassive)))
            return false;
    }
    return true;
}

// A `pinned` of -1 names no direction; remembered_direction supplies the others. Callers take 0 as
// no use made and go on.
std::int32_t evaluate(enemy_turn_t& turn, std::int32_t pinned, evaluation_flags_t flags)
{
    warpable_t no_warp;
    return evaluate_skill_use(turn.orders, turn.out_action, turn.enemy, turn.opponent, turn.use_mode, no_warp,
                              turn.sight.blind, &turn.held, turn.min_candidates(), pinned, flags);
}

struct remembered_direction_t {
    std::int32_t direction = -1;
    bool repeat = false;
};

// A target noted this turn from the same cell comes first and counts as a repeat. Otherwise an
// earlier contact serves: noted on turn 10, it is ignored on turn 10, a repeat on turn 11, and
// still a direction but no repeat from turn 12.
std::optional<remembered_direction_t> remembered_direction(enemy_turn_t& turn)
{
    const remembered_target_t& seen_target = turn.ai.seen_target;
    if (seen_target.is_set() && seen_target.cell == stratum::to_grid_no(turn.enemy.position()) &&
        static_cast<std::uint32_t>(seen_target.turn) == turn.turn)
        return remembered_direction_t{seen_target.target, true};
    const remembered_target_t& seen_enemy = turn.ai.seen_enemy;
    if (seen_enemy.is_set() && turn.turn > static_cast<std::uint32_t>(seen_enemy.turn))
        return remembered_direction_t{seen_enemy.target, turn.turn == static_cast<std::uint32_t>(seen_enemy.turn) + 1};
    return std::nullopt;
}

// Stage 3: a use, or the flags for the later stages; nullopt when no use was made.
std::optional<std::int32_t> skill_stage(enemy_turn_t& turn, bool ordinary_pass)
{
    // Kept on the turn because chase_stage reads it when a side step fails.
    turn.skills_ok = skills_allowed(turn, ordinary_pass);
    if (!turn.skills_ok)
        return std::nullopt;
    // A live step target holds the skill back without setting deferred_skill. chase_stage sets
    // that flag if the side step comes to nothing; if movement is not reached, the call ends with
    // no evaluation.
    if (live_step_target(turn.ai.side_step) || live_step_target(turn.ai.back_step))
        return std::nullopt;
    if (!turn.free_to_fight) {
        // An enemy that is not free to fight gets its chance to move first, and enemy_act
        // evaluates its skills if that does not end the call.
        turn.deferred_skill = true;
        return std::nullopt;
    }
    if (const std::int32_t r = evaluate(turn, -1, {0, 1, 1}))
        return r;
    if (turn.phase_kind == 2)
        if (const std::optional<remembered_direction_t> remembered = remembered_direction(turn)) {
            // Toward where it last saw someone, the enemy strikes at hidden units too.
            const meddling_ptr detection = meddling_scope_all();
            if (const std::int32_t r =
                    evaluate(turn, remembered->direction, {static_cast<std::uint8_t>(remembered->repeat), 0, 1}))
                return r;
        }
    return std::nullopt;
}

// Stage 4: whether the enemy may step in this pass; a value ends the call.
std::optional<std::int32_t> movement_gate(enemy_turn_t& turn, bool& may_move)
{
    may_move = false;
    if (!turn.move_ok)
        return std::nullopt;
    log_t& controller = turn.ai;
    // A slow phase outliving its passive is cleared here, or the next test would go on keeping the
    // enemy from stepping.
    if (controller.slow_phase != 0 && !turn.enemy.has_passive(kSlowPassive))
        controller.slow_phase = 0;
    if (controller.slow_phase != 0 || !can_act_freely(turn.enemy))
        return std::nullopt;
    // Steps need phase kind 2. Below it, a free enemy gets nullopt, but one held back gets 0,
    // which ends the call before its deferred evaluation.
    if (turn.phase_kind < 2) {
        if (turn.free_to_fight)
            return std::nullopt;
        return 0;
    }
    may_move = true;
    return std::nullopt;
}

}  // namespace

bool enemy_turn_t::alarmed() const { return enemy.owner != nullptr && enemy.owner->turn_step.alert.has_value(); }

std::uint32_t enemy_turn_t::min_candidates() const
{
    // The conditional binds last: 3 needs phase kind 2 together with a boss or the record bit;
    // otherwise the result is 2.
    return phase_kind == 2 && (is_boss(enemy) || (unit_record_byte(enemy, 0x4a) & 0x20) != 0) ? 3u : 2u;
}

std::int32_t enemy_act(act::order_list_t& orders, std::shared_ptr<act::action_t>& out_action, unit::unit_t& enemy,
                       std::int32_t use_mode, unit::unit_t& opponent, std::int32_t phase_kind, bool ordinary_pass,
                       bool free_move_allowed)
{
    // This aggregate follows the field order of enemy_turn_t, so moving or inserting a field there
    // shifts these values. Without an owner the turn number is 0.
    enemy_turn_t turn{orders,   out_action,    enemy, opponent, enemy.ai(), use_mode, phase_kind, enemy.sight(),
                      enemy.owner != nullptr ? enemy.owner->turn.current : 0u};
    // Taken before the stages because a held position rules out stepping, while evaluate passes it
    // on to the skill choice.
    turn.held = take_reserved_position(enemy);
    turn.move_ok = free_move_allowed && !turn.held;
    turn.free_to_fight = free_to_fight(enemy);
    if (const std::int32_t r = back_step_stage(turn))
        return r;
    if (const std::optional<std::int32_t> r = skill_stage(turn, ordinary_pass))
        return *r;
    bool may_move = false;
    if (const std::optional<std::int32_t> r = movement_gate(turn, may_move))
        return *r;
    if (may_move)
        if (const std::optional<std::int32_t> r = enemy_movement(turn))
            return *r;
    if (!turn.deferred_skill)
        return 0;
    return evaluate(turn, -1, {0, 1, 1});
}

}  // namespace rothmel::battle::logic
