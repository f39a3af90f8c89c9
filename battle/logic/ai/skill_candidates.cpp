/*
 * Turns a unit's master entries into an ordered list of skill candidates and then hands them out
 * one at a time. build_candidates runs first: it measures the reach, applies swaps and filters,
 * leaves early when nothing is worth trying, and only then expands a skill set and draws the
 * order. pick_candidate is called repeatedly on the same state, rolling the usage chance and
 * erasing what fails. The two share the evaluation state, which also carries the forced skill, the
 * held-back repeats and the slots that made-up candidates point into.
 */
#include "battle/logic/ai/skill_candidates.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/battle_system.h"
#include "battle/logic/actions/condition_source.h"
#include "battle/logic/ai/movement_basics.h"
#include "battle/logic/targeting/skill_usability.h"
#include "battle/logic/targeting/target_tests.h"
#include "battle/logic/targeting/unit_reach.h"
#include "battle/logic/turn/warps.h"
#include "battle/support/chain_scans.h"
#include "battle/support/skill_choice.h"
#include "battle/unit/hold.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/chance_rules.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kSwapPassive = 123;
constexpr std::int32_t kForcingPassive = 98;
constexpr std::int32_t kWithheldPassive = 141;
constexpr std::int32_t kWanderingPassive = 93;
constexpr std::int32_t kChanceCondition = 103;
constexpr std::int32_t kScaleCondition = 93;
constexpr std::int32_t kSkillSetKind = 40;
constexpr std::int32_t kAttackKind = 2;
constexpr std::int32_t kRestoreKind = 3;
constexpr std::int32_t kDefaultBasicAttack = 0x22000001;
constexpr std::int32_t kOwnBasicAttack = 0x22FFFFFF;
constexpr std::int32_t kNoSkill = static_cast<std::int32_t>(0x80000000u);

std::int32_t word(const info::passiveinf_t& row, std::size_t offset) { return fields::read_at<std::int32_t>(row, offset); }
float rate(const info::passiveinf_t& row, std::size_t offset) { return fields::read_at<float>(row, offset); }
bool empty_skill(std::int32_t id) { return id == 0 || id == kNoSkill; }
float percent_of(const skill_candidate_t& candidate) { return candidate.entry != nullptr ? candidate.entry->factor : 0.0f; }

bool living(const unit::unit_t& unit) { return unit.stored_hp() >= 1.0; }

bool overlaps_reach(const unit::unit_t& unit, const unit::unit_t& other, std::int32_t reach)
{
    const auto& a = unit.area();
    const auto& b = other.area();
    const std::int64_t r = reach;
    // The comparisons are strict, so areas that merely touch after widening do not overlap. On one
    // axis, with a from 0 to 1 and b from 3 to 4, reach 2 gives 1 < 1 and fails, while reach 3
    // gives 0 < 1 and passes. The 64-bit reach keeps a very large value from wrapping when it is
    // added to an integer coordinate.
    return a.lo.x < b.hi.x + r && b.lo.x - r < a.hi.x && a.lo.z < b.hi.z + r && b.lo.z - r < a.hi.z;
}

area_options_t sight_options(unit::unit_t& unit)
{
    const unit::sight_t sight = unit.sight();
    return {std::max(sight.radius, 0), sight.blind};
}

bool any_other_unit(evaluation_state_t& state, const std::function<bool(unit::unit_t&)>& test)
{
    if (state.unit.owner == nullptr)
        return false;
    // Empty entries and the unit itself are passed over, so a test can take its argument as
    // another, existing unit.
    return std::any_of(state.unit.owner->units.begin(), state.unit.owner->units.end(), [&](const auto& entry) {
        return entry.second && entry.second.get() != &state.unit && test(*entry.second);
    });
}

const masterinf_entry_t* make_slot(evaluation_state_t& state, std::int32_t id, const masterinf_entry_t& pattern,
                                   float percent)
{
    // Candidates keep the returned pointer, so the slots already made must stay at their addresses
    // while later ones are added, and must live as long as the candidates.
    state.made_slots.push_back({id, pattern.low, pattern.high, percent});
    return &state.made_slots.back();
}

bool swap_entry_applies(evaluation_state_t& state, const info::passiveinf_t& row)
{
    // The 0.1 makes up for a stored float just under a whole number before the cast cuts the
    // fraction off: 1.9999 becomes 2.0999 and then mode 2.
    const auto mode = static_cast<std::int32_t>(rate(row, 0x24) + 0.1f);
    const std::int32_t test = word(row, 0x10);
    // This walks the unit list itself rather than any_other_unit, so the acting unit counts as a
    // living unit of its own kind.
    const auto unit_of_kind_lives = [&] {
        return state.unit.owner != nullptr &&
               std::any_of(state.unit.owner->units.begin(), state.unit.owner->units.end(), [&](const auto& entry) {
                   return entry.second && entry.second->record != nullptr && entry.second->record->id == test &&
                          living(*entry.second);
               });
    };
    switch (mode) {
    case 0:
        return true;
    case 1:
        // Just the low byte of the test value is compared with the floor type here, while modes 2
        // and 3 compare the whole value with a record id.
        return (test & 0xFF) == floor_type_of(state.unit.owner);
    case 2:
        return unit_of_kind_lives();
    case 3:
        return !unit_of_kind_lives();
    default:
        return false;
    }
}

// Passive 123: a skill swapped for another, or taken away.
void apply_swap_passives(evaluation_state_t& state)
{
    if (!state.unit.has_passive(kSwapPassive))
        return;
    // Replacements wait here until the rows are done, so a later row cannot remove a skill that an
    // earlier row brought in.
    std::vector<skill_candidate_t> queued;
    state.unit.for_each_passive(kSwapPassive, [&](const info::passiveinf_t& row) {
        if (!swap_entry_applies(state, row))
            return false;
        const std::int32_t a = word(row, 0x14);
        const std::int32_t b = word(row, 0x18);
        // Becomes the flag of the replacement. It starts true for a pure addition, where no skill
        // is named for removal; otherwise it turns true when a removed candidate had its flag set.
        // A named skill that was not in the list still lets the replacement in, with flag 0.
        bool removed_valid = empty_skill(a);
        if (!empty_skill(a)) {
            std::erase_if(state.candidates, [&](const skill_candidate_t& candidate) {
                const bool match = candidate.skill_id() == a;
                removed_valid = removed_valid || (match && candidate.flag != 0);
                return match;
            });
        }
        if (!empty_skill(b)) {
            // One word packs both bounds, low in the lower 16 bits and high in the upper 16:
            // 0x000A0001 gives low 1 and high 10.
            const masterinf_entry_t pattern{b, static_cast<std::int16_t>(word(row, 0x1c) & 0xFFFF),
                                            static_cast<std::int16_t>(static_cast<std::uint32_t>(word(row, 0x1c)) >> 16),
                                            rate(row, 0x20)};
            queued.push_back({make_slot(state, b, pattern, pattern.factor), 0, static_cast<std::uint8_t>(removed_valid)});
        }
        return false;
    });
    state.candidates.insert(state.candidates.end(), queued.begin(), queued.end());
}

// Passive 98, in the first turns only: a skill in the list that will pass its usage chance. The
// draws are made on a copy so that the usage chance starts from the same skill engine state.
void choose_forced_skill(evaluation_state_t& state)
{
    // Turns up to and including 1 qualify; from turn 2 on nothing is forced.
    if (state.unit.owner == nullptr || state.unit.owner->turn.current > 1 || !state.unit.has_passive(kForcingPassive))
        return;
    Xorshift::xorshift_t<64> engine = state.ai.skill_engine;
    state.unit.for_each_passive(kForcingPassive, [&](const info::passiveinf_t& row) {
        const std::int32_t id = word(row, 0x10);
        if (id == 0 || find_candidate_by_id(state.candidates, id) == state.candidates.end())
            return false;
        // A draw is spent only on a skill that is in the list, and the first that passes is taken.
        // forced_skill then skips the usage draw and the early exits, but filters that run later
        // can still drop the skill from the list.
        if (!xorshift64_chance(engine, rate(row, 0x20)))
            return false;
        state.forced_skill = id;
        return true;
    });
}

// Passive 141 of a boss: the skills its entries name are withheld.
void withhold_named_skills(evaluation_state_t& state)
{
    if (!is_boss(state.unit) || !state.unit.has_passive(kWithheldPassive))
        return;
    state.unit.for_each_passive(kWithheldPassive, [&](const info::passiveinf_t& row) {
        drop_candidate_id(state.candidates, word(row, 0x10));
        return false;
    });
}

void filter_by_use_mode(evaluation_state_t& state)
{
    if (state.use_mode == 0)
        return;
    std::erase_if(state.candidates, [&](const skill_candidate_t& candidate) {
        const info::skillinf_t* row = known_skill(candidate);
        // A candidate without a known row has no mode bits to read, so this filter leaves it in.
        if (row == nullptr)
            return false;
        const std::uint8_t modes = row_byte(*row, 0x4d);
        // Bit 0x40 ties a skill to mode 1 and bit 0x80 to mode 2. A row with both bits fails one
        // side or the other, so it goes in either mode; mode 0 never gets here.
        return ((modes & 0x40) != 0 && state.use_mode != 1) || ((modes & 0x80) != 0 && state.use_mode != 2);
    });
}

bool hostile_sees_something(evaluation_state_t& state)
{
    if (unit_unhidden(state.opponent) && overlaps_reach(state.unit, state.opponent, state.reach))
        return true;
    return any_other_unit(state, [&](unit::unit_t& other) {
        return living(other) && unit_unhidden(other) && overlaps_reach(state.unit, other, state.reach);
    });
}

bool companion_sees_foe(evaluation_state_t& state)
{
    // With a fixed facing a hidden foe is enough to go on; otherwise the foe must be unhidden.
    return any_other_unit(state, [&](unit::unit_t& other) {
        return unit::hostile_byte(other.sides) != 0 && living(other) && !other.free_target() &&
               (state.fixed || unit_unhidden(other)) && overlaps_reach(state.unit, other, state.reach);
    });
}

// False when nothing the unit could use a skill on stands within its reach.
bool passes_early_exits(evaluation_state_t& state)
{
    // The record bit, an unlimited reach or a forced skill each make the distance tests below
    // pointless, so they are skipped.
    if ((unit_record_byte(state.unit, 0x45) & 0x40) != 0 || state.reach >= kUnlimitedReach || state.forced_skill != 0)
        return true;
    if (unit::hostile_byte(state.unit.sides) != 0) {
        if (hostile_sees_something(state))
            return true;
        if (!is_boss(state.unit))
            return false;
        // A boss with nobody in reach is not stopped outright: its list is cut down to standby
        // skills, and it goes on if one is left. Candidates without a known row are dropped as
        // well.
        std::erase_if(state.candidates, [](const skill_candidate_t& candidate) {
            const info::skillinf_t* row = known_skill(candidate);
            return row == nullptr || !is_standby(*row);
        });
        return !state.candidates.empty();
    }
    // Among units that are not hostile, just a companion without a warp destination has to see a
    // foe; the others pass.
    return state.warp.has_destination() || !is_companion(state.unit) || companion_sees_foe(state);
}

bool uses_special_attack(evaluation_state_t& state, const skill_candidate_t& candidate)
{
    const info::skillinf_t* row = known_skill(candidate);
    if (row == nullptr)
        return false;
    // The own-attack id is a placeholder, so it is replaced by the skill the unit's attack
    // requests before the comparison. A unit whose own attack is the default one therefore does
    // not count as having something special.
    const std::int32_t identity = row->effective == kOwnBasicAttack ? state.unit.attack_skill().requested : row->effective;
    return identity != kDefaultBasicAttack;
}

// An ordinary enemy holding a skill other than the basic attack uses skills only with someone
// in its room or sight.
bool passes_presence_test(evaluation_state_t& state)
{
    if (unit::hostile_byte(state.unit.sides) == 0 || is_boss(state.unit) || (unit_record_byte(state.unit, 0x45) & 0x40) != 0 ||
        state.forced_skill != 0)
        return true;
    if (std::none_of(state.candidates.begin(), state.candidates.end(),
                     [&](const skill_candidate_t& candidate) { return uses_special_attack(state, candidate); }))
        return true;
    const std::int32_t room = room_of_unit(state.unit);
    const area_options_t options = sight_options(state.unit);
    const auto present = [&](unit::unit_t& other) {
        return unit_unhidden(other) && unit_in_area(state.unit, other, room, options);
    };
    // The active player is looked up separately and needs no living test here, unlike the units in
    // the list below.
    const std::shared_ptr<unit::player_unit_t> player =
        state.unit.owner != nullptr ? state.unit.owner->active_player() : nullptr;
    if (player && present(*player))
        return true;
    return any_other_unit(state, [&](unit::unit_t& other) { return living(other) && present(other); });
}

// A unit whose record asks for it uses the members of its first skill set in its place, each
// with the set's percent scaled by the member's weight.
void expand_skill_set(evaluation_state_t& state)
{
    if ((unit_record_byte(state.unit, 0x45) & 0x80) == 0)
        return;
    // The first set in list order is the one replaced; a second set would stay in the list as it
    // is.
    const auto set = std::find_if(state.candidates.begin(), state.candidates.end(), [](const skill_candidate_t& candidate) {
        const info::skillinf_t* row = known_skill(candidate);
        return row != nullptr && row->kind == kSkillSetKind;
    });
    if (set != state.candidates.end()) {
        // The copy is needed because the erase below invalidates the iterator, while the members
        // still take their level bounds, percent and flag from the erased entry.
        const skill_candidate_t erased = *set;
        const info::skillinf_t& row = *known_skill(erased);
        state.candidates.erase(set);
        for (std::size_t k = 0; k < 4; ++k) {
            const std::int32_t member = fields::read_at<std::int32_t>(row, 0x20 + 4 * k);
            if (empty_skill(member))
                continue;
            // Weights lie parallel to the members, so the member at 0x24 uses the weight at 0x38.
            // A NaN weight means no scaling: a set at 60 percent gives 30 with weight 0.5 and 60
            // with NaN.
            const float weight = fields::read_at<float>(row, 0x34 + 4 * k);
            const float percent = std::isnan(weight) ? erased.entry->factor : erased.entry->factor * weight;
            state.candidates.push_back({make_slot(state, member, *erased.entry, percent), 0, erased.flag});
        }
    }
    // The members joined after build_candidates had applied the warp filter, so the list has to be
    // checked again, first for known rows and then for the warp.
    keep_known_skills(state.candidates);
    if (state.warp.has_destination())
        state.warp.keep_warp_skills(state.candidates);
}

// The order is read from the skill engine copy's state: kept, reversed or shuffled.
void draw_order(evaluation_state_t& state)
{
    // The low two bits are looked at without drawing, so keeping and reversing leave the engine
    // where it was and only the shuffle advances it. A state word of 6 gives 2 and reverses; 1 and
    // 3 both shuffle.
    switch (state.e2.high & 3u) {
    case 0:
        break;
    case 2:
        reverse_candidates(state.candidates);
        break;
    default:
        shuffle_range(state.e2, state.candidates.begin(), state.candidates.end());
        break;
    }
}

bool known_and(const skill_candidate_t& candidate, bool (*test)(const info::skillinf_t&))
{
    const info::skillinf_t* row = known_skill(candidate);
    return row != nullptr && test(*row);
}

// A record flag moves each non-directional candidate of one kind behind the candidate of the
// other kind met last.
void reorder_by_record(evaluation_state_t& state)
{
    if ((unit_record_byte(state.unit, 0x4a) & 0x10) == 0 || state.candidates.size() < 2)
        return;
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < state.candidates.size(); ++i) {
        const info::skillinf_t* row = known_skill(state.candidates[i]);
        if (row == nullptr)
            continue;
        if ((row_byte(*row, 0x54) & 0x80) != 0) {
            last = i;
        } else if ((row_byte(*row, 0x50) & 0x40) != 0 && last) {
            // After the swap the remembered row sits at i, so last follows it. With A for the 0x54
            // bit and B for the 0x50 bit, A B B becomes B A B and then B B A: the B rows move
            // ahead of A.
            std::swap(state.candidates[i], state.candidates[*last]);
            last = i;
        }
    }
}

void order_candidates(evaluation_state_t& state)
{
    // The draw has to come first, since the steps after it regroup or remove candidates and would
    // lose their effect under a later shuffle.
    draw_order(state);
    if (state.unit.has_passive(kWanderingPassive))
        std::stable_partition(state.candidates.begin(), state.candidates.end(),
                              [](const skill_candidate_t& candidate) { return !known_and(candidate, is_non_directional); });
    reorder_by_record(state);
    // A boss tries its sure skills first, those at 100 percent or more without the 0x54 bit. This
    // partition is not stable, so the order inside both groups may change.
    if (is_boss(state.unit))
        std::partition(state.candidates.begin(), state.candidates.end(), [](const skill_candidate_t& candidate) {
            const info::skillinf_t* row = known_skill(candidate);
            return percent_of(candidate) >= 100.0f && row != nullptr && (row_byte(*row, 0x54) & 0x80) == 0;
        });
    // Candidates with no chance at all are removed here, except non-directional ones; a minimum of
    // 2 keeps them all.
    if (state.min_candidates != 2)
        std::erase_if(state.candidates, [](const skill_candidate_t& candidate) {
            return percent_of(candidate) <= 0.0f && !known_and(candidate, is_non_directional);
        });
    // The last skill is held back only when the list is long enough: with a minimum of 2, a lone
    // candidate stays even if it was used last. Copies go to repeats so that evaluate_skill_use
    // can fall back on them.
    if (state.candidates.size() >= state.min_candidates && state.ai.last_skill != 0) {
        for (const skill_candidate_t& candidate : state.candidates)
            if (candidate.skill_id() == state.ai.last_skill)
                state.repeats.push_back(candidate);
        drop_candidate_id(state.candidates, state.ai.last_skill);
        // The memory is cleared after the skill has left the list, so it stays held back in this
        // evaluation and is free in the next unless a use sets it again. The draw comes last in
        // the condition, so other units spend none.
        if (state.unit.has_passive(kWanderingPassive) && !is_boss(state.unit) && xorshift64_chance(state.e2, 0.2))
            state.ai.last_skill = 0;
    }
}

// The marks of the scale condition: 1 for a marked attack or a kind-3 row of 2, 2 for an
// unmarked attack or a kind-3 row of 4.
std::pair<bool, bool> scale_marks(std::int32_t skill)
{
    bool first = false;
    bool second = false;
    // The marks add up over the rows sharing this id, so a skill can carry both; the loop stops
    // early once it does.
    const auto [begin, end] = skillinf_equal_range(skill);
    for (auto row = begin; row != end && !(first && second); ++row) {
        const std::int32_t p0 = fields::read_at<std::int32_t>(*row, 0x20);
        const std::int32_t p2 = fields::read_at<std::int32_t>(*row, 0x28);
        if (row->kind == kAttackKind) {
            ((p0 & 0x02) != 0 ? first : second) = true;
        } else if (row->kind == kRestoreKind) {
            first = first || p2 == 2;
            second = second || p2 == 4;
        }
    }
    return {first, second};
}

double scaled_by_condition(evaluation_state_t& state, const condition_source_t& source, const info::skillinf_t& row,
                           double p)
{
    if (!source.has(kScaleCondition) || is_non_directional(row))
        return p;
    const auto [first, second] = scale_marks(row.id);
    // Without a matching entry 100 leaves p as it is. The first match drops q to 0, so the highest
    // matching value wins even when it is below 100: 50 and 80 give 80, and p 0.5 becomes 0.4.
    std::uint32_t q = 100;
    bool seen = false;
    for (const auto& [entry, count] : source.collect(kScaleCondition)) {
        const std::int32_t owner = word(*entry, 0x10);
        // An entry with owner 0 applies to any skill user; one with an owner needs that owner in
        // the unit's own set.
        if (owner != 0 && !state.unit.own_set_contains(owner))
            continue;
        if (!seen)
            q = 0;
        seen = true;
        if (first)
            q = std::max(q, static_cast<std::uint32_t>(word(*entry, 0x14)));
        if (second)
            q = std::max(q, static_cast<std::uint32_t>(word(*entry, 0x18)));
        if (!first && !second)
            q = std::max(q, static_cast<std::uint32_t>(word(*entry, 0x1c)));
    }
    return q * p / 100.0;
}

double usage_chance(evaluation_state_t& state, const skill_candidate_t& candidate, const info::skillinf_t& row)
{
    double p = percent_of(candidate) / 100.0;
    const condition_source_t source(state.unit);
    // The entry's rate is a fraction added once per count: 30 percent with rate 0.1 and count 2
    // gives 0.3 + 0.2 = 0.5.
    if (source.has(kChanceCondition))
        for (const auto& [entry, count] : source.collect(kChanceCondition))
            if (word(*entry, 0x10) == candidate.skill_id())
                p += static_cast<double>(count) * rate(*entry, 0x20);
    // Adds up to 0.25 but does not lift p past 0.75, and the inner max keeps a higher p from being
    // lowered: 0.3 becomes 0.55, 0.6 becomes 0.75 and 0.9 stays.
    if (is_boss(state.unit) && state.unit.owner != nullptr && state.unit.owner->turn.current <= 2 &&
        unit::passive_28_sign(state.unit) != 0 && state.ai.slow_phase != 0)
        p = std::min(p + 0.25, std::max(p, 0.75));
    if (unit::link_state(state.unit) == 1 && (row_byte(row, 0x57) & 0x10) != 0)
        p *= 2.0;
    // The scaling comes last, so it also acts on the bonuses and the doubling above.
    return scaled_by_condition(state, source, row, p);
}

// Bosses draw with the memory that damps long runs of one outcome.
bool draw_usage(evaluation_state_t& state, double p)
{
    // Outcomes that are already certain skip the memory and take the plain chance below, so the
    // two weights given to the choice are both above zero.
    if (is_boss(state.unit) && p > 0.0 && p < 1.0) {
        std::vector<choice_t> outcomes{{p, 1}, {1.0 - p, 0}};
        return choose_with_memory(state.e3, outcomes, 0, state.ai.choices) == 1;
    }
    return xorshift64_chance(state.e3, p);
}

bool exempt_from_chance(evaluation_state_t& state, const info::skillinf_t& row)
{
    // A forced skill already passed its draw in choose_forced_skill; a second one could undo that
    // choice.
    return row.id == state.forced_skill || (is_boss(state.unit) && is_standby(row));
}

// A skill that needs someone in sight: a living unit the unit takes for an enemy (hidden ones
// only under a detection scope) in its room or within its sight.
bool someone_in_sight(evaluation_state_t& state)
{
    const std::int32_t room = room_of_unit(state.unit);
    const area_options_t options = sight_options(state.unit);
    return any_other_unit(state, [&](unit::unit_t& other) {
        return living(other) && unit_visible_to(state.unit, other, kRelationEnemy) &&
               unit_in_area(state.unit, other, room, options);
    });
}

// Looks for one class of skill after another and takes the first match in list order. A boss's
// bit-78 skill leads; then a fixed facing looks for an area attack, and a free one for bit 10
// before bit 20. An end iterator means no preference, not an empty list.
skill_candidates_t::iterator first_preferred(evaluation_state_t& state)
{
    auto& list = state.candidates;
    auto pick = list.end();
    if (is_boss(state.unit))
        pick = find_skill_bit78(list);
    if (pick == list.end() && state.fixed)
        pick = find_area_attack(list);
    if (pick == list.end() && !state.fixed) {
        pick = find_bit10_skill(list);
        if (pick == list.end())
            pick = find_bit20_skill(list);
    }
    return pick;
}

bool passes_checks(evaluation_state_t& state, const info::skillinf_t& row)
{
    // The record bit, or a standby skill of a boss, passes without the warp, seal and kind checks.
    // For the rest, a fixed facing admits attack rows only.
    if ((unit_record_byte(state.unit, 0x45) & 0x40) != 0 || (is_boss(state.unit) && is_standby(row)))
        return true;
    return state.warp.allows_skill(state.unit, row) && skill_unsealed(state.unit, row) &&
           (!state.fixed || row.kind == kAttackKind);
}

}  // namespace

usable_skills_t usable_skills(unit::unit_t& unit)
{
    usable_skills_t usable;
    // Without a record the result is an empty list with unlimited reach.
    if (unit.record == nullptr)
        return usable;
    std::vector<const info::skillinf_t*> rows;
    for (const entry_element_t& element :
         masterinf_entries_in_range(unit.record->id, unit.highest_level(), unit.race_table_value())) {
        const skill_candidate_t candidate{element.entry, 0, static_cast<std::uint8_t>(element.active)};
        usable.candidates.push_back(candidate);
        if (const info::skillinf_t* row = known_skill(candidate))
            rows.push_back(row);
    }
    // The reach is taken over the full list of known rows before any filter, so it may come from a
    // skill that is dropped later.
    usable.reach = unit_reach(rows, unit);
    return usable;
}

bool build_candidates(evaluation_state_t& state)
{
    usable_skills_t usable = usable_skills(state.unit);
    state.candidates = std::move(usable.candidates);
    state.reach = usable.reach;
    if (state.warp.has_destination())
        state.warp.keep_warp_skills(state.candidates);
    if (state.keep_facing || (state.pinned_direction != -1 && state.flags.only_non_directional != 0))
        keep_flagged_skills(state.candidates);
    // Swaps run before the choices and filters that follow, so a swapped-in skill can be forced,
    // withheld or filtered like the others.
    apply_swap_passives(state);
    choose_forced_skill(state);
    withhold_named_skills(state);
    filter_skills_by_passives(state.unit, state.candidates);
    filter_by_use_mode(state);
    if (is_companion(state.unit) && unit::link_state(state.opponent) != 0)
        drop_attack_kind_skills(state.candidates);
    // Leaving here comes before the set is expanded and the order is drawn, so an early exit
    // spends no draw on the order.
    if (!passes_early_exits(state) || !passes_presence_test(state))
        return false;
    expand_skill_set(state);
    order_candidates(state);
    return !state.candidates.empty();
}

std::optional<std::size_t> pick_candidate(evaluation_state_t& state)
{
    auto& list = state.candidates;
    // Each pass returns, leaves the loop or erases one candidate, so the loop ends.
    while (!list.empty()) {
        auto pick = first_preferred(state);
        if (pick != list.end()) {
            const info::skillinf_t& row = *known_skill(*pick);
            // The exemption is tested first so that an exempt skill spends no draw. A failed draw
            // removes the candidate for the rest of this list's use.
            if (!exempt_from_chance(state, row) && !draw_usage(state, usage_chance(state, *pick, row))) {
                list.erase(pick);
                continue;
            }
            // A skill that needs someone in sight is set aside rather than erased when nobody is
            // there, and the flagged fallback below is tried instead. A fallback pick makes no
            // usage draw of its own.
            if (!state.fixed && (row_byte(row, 0x50) & 0x10) != 0 && !someone_in_sight(state))
                pick = list.end();
        }
        if (pick == list.end())
            pick = find_bit20_flagged_skill(list);
        // Candidates may still be in the list here, but no finder wants them; they are cleared
        // after the loop.
        if (pick == list.end())
            break;
        const info::skillinf_t* row = known_skill(*pick);
        if (row == nullptr || !passes_checks(state, *row)) {
            list.erase(pick);
            continue;
        }
        return static_cast<std::size_t>(pick - list.begin());
    }
    list.clear();
    return std::nullopt;
}

}  // namespace rothmel::battle::logic
