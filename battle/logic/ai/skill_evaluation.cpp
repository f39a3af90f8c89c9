/*
 * Runs an NPC's skill use from start to finish. evaluate_skill_use builds the state and the
 * candidate list, fixes the order of directions, and lets the pick loop try candidates until one
 * finds a facing and its use gives a result. A use that succeeds updates the AI's memory, plays
 * out its follow-up chain and steps both random engines. If the whole list fails, the same loop
 * runs once more on the skills held back as repeats. The small row and unit tests at the end are
 * shared with the candidate code.
 */
#include "battle/logic/ai/skill_evaluation.h"

#include <algorithm>
#include <numeric>

#include "base/debug_log.h"
#include "base/random.h"
#include "battle/logic/ai/facing_plans.h"
#include "battle/logic/ai/skill_candidates.h"
#include "battle/logic/ai/subject_watch.h"
#include "battle/logic/turn/execute_skill.h"
#include "battle/logic/turn/warps.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/chance_rules.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kPassiveOutOfRules = 26;
constexpr std::int32_t kFollowUpKind = 50;
constexpr std::uint8_t kAnnounce = 0x01;
constexpr std::uint8_t kLastOfChain = 0x02;

std::vector<std::int32_t> direction_order(evaluation_state_t& state)
{
    // A warp's facing outranks a pinned direction, which outranks keeping the present one. Just
    // the free case below shuffles and spends draws.
    if (state.warp.has_destination())
        return {state.warp.destination.facing};
    if (state.pinned_direction != -1)
        return {state.pinned_direction};
    if (state.keep_facing)
        return {state.unit.dir};
    std::vector<std::int32_t> directions(8);
    std::iota(directions.begin(), directions.end(), 0);
    shuffle_range(state.e2, directions.begin(), directions.end());
    // A friendly unit tries its present facing first, and the stable partition keeps the rest
    // shuffled: facing 3 turns 5 3 0 into 3 5 0. Other units set the first-choice probe instead,
    // unless they hold passive 26.
    if (unit::friendly_byte(state.unit.sides) != 0)
        std::stable_partition(directions.begin(), directions.end(), [&](std::int32_t d) { return d == state.unit.dir; });
    else
        state.first_choice_probe = !state.p26;
    return directions;
}

// The skill a use chains into: the row of kind 50 names it, or an alternative taken by an even
// chance on the controller's action engine.
const info::skillinf_t* next_follow_up(const info::skillinf_t& skill, ai_t& ai)
{
    const auto [first, last] = skillinf_equal_range(skill.id);
    const auto row = std::find_if(first, last, [](const info::skillinf_t& r) { return r.kind == kFollowUpKind; });
    if (row == last)
        return nullptr;
    const std::int32_t named = fields::read_at<std::int32_t>(*row, 0x20);
    // A row that names its own skill ends the chain, even if it also has an alternative.
    if (named == skill.id)
        return nullptr;
    const info::skillinf_t* a = find_skillinf(named);
    const std::int32_t alternative = fields::read_at<std::int32_t>(*row, 0x24);
    const info::skillinf_t* b = alternative != 0 ? find_skillinf(alternative) : nullptr;
    if (b == nullptr)
        return a;
    if (a == nullptr)
        return b;
    // The engine is drawn from only when both skills exist, so a single choice leaves its state
    // alone.
    return xorshift64_chance(ai.action_engine, 0.5) ? b : a;
}

std::int32_t remembered_skill(const evaluation_state_t& state, const info::skillinf_t& row)
{
    // Returning 0 leaves nothing for order_candidates to hold back next time, so these skills may
    // be used again at once. Regular skills are remembered for bosses only.
    if (is_non_directional(row) || (row_byte(row, 0x4c) & 0x01) != 0 || (!is_boss(state.unit) && is_regular(row)))
        return 0;
    return row.id;
}

void use_follow_ups(act::order_list_t& out_orders, std::shared_ptr<act::action_t>& out_action, evaluation_state_t& state,
                    const info::skillinf_t* follow, const unit_list_t& preset)
{
    // HP is tested again before each link, so the chain stops once the unit has fallen.
    while (follow != nullptr && state.unit.stored_hp() >= 1.0) {
        // The next link is looked up before this one runs, because the flags must already say
        // whether this is the last of the chain.
        const info::skillinf_t* next = next_follow_up(*follow, state.ai);
        unit::skill_use_t use(follow, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
        const use_quirks_t quirks = linked_use_quirks(state.unit, use);
        std::uint8_t flags = next == nullptr ? kLastOfChain : 0;
        execute_skill(out_orders, out_action, state.unit, false, use, &quirks, (row_byte(*follow, 0x57) & 0x40) != 0 ? 1 : 0,
                      0, nullptr, &flags, nullptr, &preset, nullptr, 0, 0, {});
        follow = next;
    }
}

// A use in the remembered direction tells whether the remembered enemy was still there.
subjects_callback_t subjects_watch(evaluation_state_t& state)
{
    const bool watch = state.pinned_direction != -1 && state.flags.seen_enemy_callback != 0 &&
                       state.flags.forget_seen_enemy == 0 && state.ai.seen_enemy.is_set();
    return watch ? watch_action_subjects(state.unit) : subjects_callback_t{};
}

// The use applies a target rule the search applied, and no other.
std::int32_t rule_mode(bool applied) { return applied ? 1 : -1; }

std::int32_t perform_use(act::order_list_t& out_orders, std::shared_ptr<act::action_t>& out_action,
                         evaluation_state_t& state, const info::skillinf_t& row, const facing_choice_t& choice,
                         std::unique_ptr<reserved_position_t>* held, std::shared_ptr<warping_t>& in_force)
{
    // The boss has to be back on its own cell before the skill runs; the reserved cell served only
    // for the decision.
    if (held != nullptr)
        held->reset();
    // The comparison must come before the facing is overwritten, or the change would never be
    // noticed.
    const bool changed = state.unit.dir != choice.facing;
    state.unit.dir = choice.facing;
    unit::skill_use_t use(&row, 0, 0, choice.target, 0);
    // Looked up before the use, since its flags depend on whether a follow-up comes. This may
    // spend a draw on the action engine even if the use then gives 0.
    const info::skillinf_t* follow = (row_byte(row, 0x50) & 0x02) != 0 ? next_follow_up(row, state.ai) : nullptr;
    std::uint8_t flags = static_cast<std::uint8_t>(kAnnounce | (follow == nullptr ? kLastOfChain : 0));
    const bool forced = usable_without_targets(row) || state.fixed;
    unit_list_t preset;
    if (choice.target)
        preset.push_back(choice.target);
    const std::int32_t result =
        execute_skill(out_orders, out_action, state.unit, changed, use, nullptr, forced ? 1 : 0, state.use_mode == 2 ? 1 : 0,
                      nullptr, &flags, nullptr, &preset, in_force ? &in_force : nullptr, rule_mode(choice.required_kinds_rule),
                      rule_mode(choice.any_kind_rule), subjects_watch(state));
    // A use without a result leaves before the memory, the follow-ups and the engine steps, so the
    // next candidate can be tried.
    if (result == 0)
        return 0;
    // Which unit chose what: the player sees only the results, a log reader the choice.
    DebugPrintf("battle: unit of race 0x%08x used skill 0x%08x facing %d", static_cast<unsigned>(state.unit.race()),
                static_cast<unsigned>(row.id), static_cast<int>(choice.facing));
    if (state.flags.forget_seen_enemy != 0)
        state.ai.seen_enemy = remembered_target_t{};
    state.ai.last_skill = remembered_skill(state, row);
    use_follow_ups(out_orders, out_action, state, follow, preset);
    // Both engines move one step per successful use, whatever number of draws the use itself took.
    state.ai.action_engine.discard(1);
    state.ai.skill_engine.discard(1);
    return result;
}

// The pick loop: the first candidate in pick order that finds a facing and is used.
std::int32_t use_first_fit(act::order_list_t& out_orders, std::shared_ptr<act::action_t>& out_action,
                           evaluation_state_t& state, std::unique_ptr<reserved_position_t>* held,
                           std::shared_ptr<warping_t>& in_force)
{
    while (const std::optional<std::size_t> picked = pick_candidate(state)) {
        // Copied because the list is edited as the loop goes on. The index holds only for the list
        // as pick_candidate has just left it, so nothing may be erased before the line that uses
        // it below.
        const skill_candidate_t candidate = state.candidates[*picked];
        const info::skillinf_t& row = *known_skill(candidate);
        const facing_choice_t choice = choose_facing(state, row);
        if (choice.facing != -1)
            if (const std::int32_t result = perform_use(out_orders, out_action, state, row, choice, held, in_force))
                return result;
        // Reached both without a facing and after a use that gave 0; dropping the candidate keeps
        // the loop from picking it for ever.
        state.candidates.erase(state.candidates.begin() + static_cast<std::ptrdiff_t>(*picked));
    }
    return 0;
}

}  // namespace

// The engines e2 and e3 start from the member ai, so ai must be declared before them in the class.
evaluation_state_t::evaluation_state_t(unit::unit_t& unit, unit::unit_t& opponent, warpable_t& warp,
                                       std::int32_t use_mode, bool keep_facing, std::uint32_t min_candidates,
                                       std::int32_t pinned_direction, evaluation_flags_t flags)
    : unit(unit),
      opponent(opponent),
      warp(warp),
      ai(unit.ai()),
      use_mode(use_mode),
      keep_facing(keep_facing),
      min_candidates(min_candidates),
      pinned_direction(pinned_direction),
      flags(flags),
      fixed(keep_facing || pinned_direction != -1),
      p26(unit.has_passive(kPassiveOutOfRules)),
      e2(ai.action_engine),
      e3(ai.skill_engine)
{
}

std::uint8_t row_byte(const info::skillinf_t& row, std::size_t offset) { return fields::read_at<std::uint8_t>(row, offset); }
bool is_first_choice(const info::skillinf_t& row) { return (row_byte(row, 0x54) & 0x10) != 0; }
bool is_regular(const info::skillinf_t& row) { return (row_byte(row, 0x54) & 0x20) != 0; }
bool is_non_directional(const info::skillinf_t& row)
{
    return (row_byte(row, 0x54) & 0x80) != 0 || (row_byte(row, 0x50) & 0x40) != 0;
}
bool is_standby(const info::skillinf_t& row) { return (row_byte(row, 0x4e) & 0x01) != 0; }
bool usable_without_targets(const info::skillinf_t& row) { return (row_byte(row, 0x57) & 0x40) != 0; }
bool is_boss(const unit::unit_t& unit) { return (unit::hostile_byte(unit.sides) & 0x02u) != 0; }
bool is_companion(const unit::unit_t& unit) { return (unit::friendly_byte(unit.sides) & 0x02u) != 0; }
// A unit without a record reads as 0, so any flag tested through this is off.
std::uint8_t unit_record_byte(const unit::unit_t& unit, std::size_t offset)
{
    return unit.record != nullptr ? fields::read_at<std::uint8_t>(*unit.record, offset) : 0;
}

std::int32_t evaluate_skill_use(act::order_list_t& out_orders, std::shared_ptr<act::action_t>& out_action,
                                unit::unit_t& unit, unit::unit_t& opponent, std::int32_t use_mode, warpable_t& warp,
                                bool keep_facing, std::unique_ptr<reserved_position_t>* held,
                                std::uint32_t min_candidates, std::int32_t pinned_direction, evaluation_flags_t flags)
{
    if (!warp.unbound && !warp.ready_for(unit))
        return 0;
    std::shared_ptr<warping_t> in_force = warp.warping();
    evaluation_state_t state(unit, opponent, warp, use_mode, keep_facing, min_candidates, pinned_direction, flags);
    if (!build_candidates(state))
        return 0;
    // Set once, so the second pass over the repeats tries the directions in the same order.
    state.directions = direction_order(state);
    if (const std::int32_t result = use_first_fit(out_orders, out_action, state, held, in_force))
        return result;
    // Repeating the last skill beats standing idle: without this, a unit whose other skills all
    // fail would never use its last one again, as only another use could clear it.
    state.candidates = std::move(state.repeats);
    // The first pass ends with an empty list, so this one sees the repeats alone; if none were
    // held back it returns 0 at once.
    return use_first_fit(out_orders, out_action, state, held, in_force);
}

}  // namespace rothmel::battle::logic
