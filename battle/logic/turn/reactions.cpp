/*
 * Decides which answer, if any, a use draws from its target, and whether the player's weapon flies
 * off after an evasion. react_to_use tries the counter, the response and the assist in that order
 * and stops at the first that succeeds. Counters and responses are not executed here but added to
 * the system's turn_step.follow_ups. Chances are drawn from seeds chosen by role, and the checks
 * that need no draw come before the draw.
 */
#include "battle/logic/turn/reactions.h"

#include <algorithm>
#include <vector>

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/party_items.h"
#include "battle/logic/turn/assists.h"
#include "battle/logic/targeting/skill_roll.h"
#include "battle/support/seed_roles.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"
#include "battle/logic/turn/use_rows.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kCounterPassive = 90;
constexpr std::int32_t kResponsePassive = 140;
constexpr std::int32_t kAfterEvasionPassive = 102;
constexpr std::int32_t kSteadyHandPassive = 12;

bool unmoved(const reaction_context_t& context)
{
    // Compares the cells noted in the order's subject with those the unit covers now: a target
    // shifted since then neither counters nor responds.
    return context.subject.cells == context.target.unit->area();
}

bool try_counter(const reaction_context_t& context)
{
    unit::unit_t& target = *context.target.unit;
    if (!differ_in_side(context.user, target) || !unmoved(context) || !target.has_passive(kCounterPassive))
        return false;
    // Drawn last, so a target that cannot counter uses no draw. A failed draw leaves the response
    // and the assist still open.
    if (!draw_chance(seed_role_t::reaction, unit::passive_value_sum(target, kCounterPassive)))
        return false;
    queue_reaction(target, context.user, nullptr, kCounterAnnouncement);
    return true;
}

struct response_candidate_t {
    const info::passiveinf_t* row = nullptr;
    float chance = 0.0f;
};

// Picks the column of a response row's rates: 0 for a player character, 2 for a boss, 1 for
// others.
std::int32_t side_code(const unit::unit_t& user)
{
    if (is_player_character(user))
        return 0;
    return (unit::hostile_byte(user.sides) & kBossHostility) != 0 ? 2 : 1;
}

std::vector<response_candidate_t> response_candidates(unit::unit_t& target, std::int32_t code, xorshift32_t& copy)
{
    std::vector<response_candidate_t> candidates;
    target.for_each_passive(kResponsePassive, [&](const info::passiveinf_t& row) {
        const float chance = row.rates[code];
        // Only a chance strictly between 0 and 1 takes a number from the copy. With 1.0, 0.0 and
        // 0.3 the first is kept, the second refused, and the third kept on a draw of 0.2 but not
        // of 0.5.
        if (chance >= 1.0f || (chance > 0.0f && chance > canonical_double(copy)))
            candidates.push_back({&row, chance});
        return false;
    });
    return candidates;
}

// The condition on the skills an NPC has seen: 0 always passes, a positive one needs the skill
// among them, a negative one needs it absent.
bool passes_seen_condition(unit::unit_t& target, std::int32_t condition, std::int32_t key)
{
    if (condition == 0 || dynamic_cast<unit::npc_unit_t*>(&target) == nullptr)
        return true;
    const ai_t& controller = target.ai();
    // With the seen list switched off, positive and negative conditions alike fail.
    if (!controller.seen_ids_enabled)
        return false;
    return controller.seen_ids.contains(key) == (condition > 0);
}

// A response row with the consume flag is given up once answered: the target loses the entries
// of that row.
void consume_response(const reaction_context_t& context, const info::passiveinf_t& row)
{
    if (fields::passive_param(row, 2) == 0)
        return;
    unit::unit_t& target = *context.target.unit;
    // Matched by the row's address, so every entry of this row goes and entries of other rows
    // stay.
    const passive_list_t entries =
        unit::entries_matching(target, [&row](const passive_entry_t& entry) { return entry.passive == &row; });
    if (unit::change_passives(context.order, target, entries, {}, 0, 0))
        context.target.conditions_changed = true;
}

bool try_response(const reaction_context_t& context)
{
    unit::unit_t& target = *context.target.unit;
    if (context.use.spare_byte == 0 || !differ_in_side(context.user, target) || !unmoved(context)
        || (unit::hostile_byte(target.sides) & kBossHostility) == 0 || !(context.target.damage_total > 0.0)
        || !target.has_passive(kResponsePassive))
        return false;
    // The copy is taken before the stored seed steps. The row draws and the shuffle below use the
    // copy, so the stored seed is stepped once however many rows are weighed.
    xorshift32_t copy(dungeon_instance().get().words[seed_position(seed_role_t::reaction)]);
    step_seed(seed_role_t::reaction);
    std::vector<response_candidate_t> candidates = response_candidates(target, side_code(context.user), copy);
    // Shuffling before a stable sort puts equal chances in random order, the lowest first. Of 1.0,
    // 0.2 and 0.2, one of the two 0.2 rows is tried first, and the 1.0 row only if neither can be
    // used.
    shuffle_range(copy, candidates.begin(), candidates.end());
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const response_candidate_t& a, const response_candidate_t& b) { return a.chance < b.chance; });
    for (const response_candidate_t& candidate : candidates) {
        const std::int32_t key = fields::passive_param(*candidate.row, 0);
        const info::skillinf_t* skill = find_skillinf(key);
        if (skill == nullptr || !passes_seen_condition(target, fields::passive_param(*candidate.row, 1), key))
            continue;
        // Bit 0x20 aims at the user and wins over bit 0x10, which aims the skill at the target
        // itself. A row whose skill has neither is passed over.
        const bool at_user = (byte_at(*skill, 0x54) & 0x20) != 0;
        if (!at_user && (byte_at(*skill, 0x54) & 0x10) == 0)
            continue;
        queue_reaction(target, at_user ? context.user : target, skill, kResponseAnnouncement);
        // Only the row that answered can be given up; skipped ones stay with the target.
        consume_response(context, *candidate.row);
        return true;
    }
    return false;
}

bool evasion_roll_applies(const unit::skill_use_t& use, unit::unit_t& user, const info::skillinf_t& effective)
{
    auto* player = dynamic_cast<unit::player_unit_t*>(&user);
    if (player == nullptr || !is_player_character(user) || use.extra_words[0] != 0 || use.extra_words[1] != 0)
        return false;
    if (user.stored_hp() < 1.0 || user.has_passive(kSteadyHandPassive) || (byte_at(effective, 0x53) & 0x02) == 0)
        return false;
    const hook_t<bool(unit::player_unit_t&)>& throwable = weapon_throwable_link();
    return throwable.is_set() && throwable.call_or(false, *player);
}

}  // namespace

void queue_reaction(unit::unit_t& actor, unit::unit_t& target, const info::skillinf_t* skill, std::int32_t announcement)
{
    if (actor.owner == nullptr)
        return;
    follow_up_request_t request;
    request.actor = actor.shared_unit();
    request.target = target.shared_unit();
    request.skill = skill;
    request.announcement = announcement;
    queue_follow_up(*actor.owner, std::move(request));
}

void queue_follow_up(system_t& system, follow_up_request_t request)
{
    system.turn_step.follow_ups.push_back(std::move(request));
}

bool differ_in_side(const unit::unit_t& a, const unit::unit_t& b)
{
    // Each byte is reduced to zero or non-zero first, so units with friendly bytes 1 and 2 count
    // as the same side.
    return (unit::friendly_byte(a.sides) != 0) != (unit::friendly_byte(b.sides) != 0);
}

bool reactions_allowed(const unit::skill_use_t& use) { return use.extra_words[0] == 0 && use.action_flag == 0; }

bool react_to_use(const reaction_context_t& context)
{
    if (!reactions_allowed(context.use))
        return false;
    return try_counter(context) || try_response(context) || try_assist(context);
}

hook_t<bool(unit::player_unit_t&)>& weapon_throwable_link()
{
    static hook_t<bool(unit::player_unit_t&)> link{"weapon_throwable"};
    return link;
}

std::int32_t after_evasion_roll(const unit::skill_use_t& use, unit::unit_t& user, const info::skillinf_t& effective,
                                const target_list& targets)
{
    if (!evasion_roll_applies(use, user, effective))
        return 0;
    for (const std::unique_ptr<unit::unit_snapshot_t>& target : targets) {
        if (!target->avoided())
            continue;
        // Evading targets are asked in turn until one draw succeeds; a target that did not avoid
        // the use costs no draw.
        const bool flicked = target->unit->for_each_passive(kAfterEvasionPassive, [](const info::passiveinf_t& row) {
            return draw_chance(seed_role_t::after_evasion, row.rates[0]);
        });
        if (flicked)
            return 1;
    }
    return 0;
}

}  // namespace rothmel::battle::logic
