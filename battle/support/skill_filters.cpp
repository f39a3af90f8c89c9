/*
 * Narrows a list of candidate skills by the unit's passive rows and by bits of the skill table.
 * The passive filter gathers skill ids into two sets first and removes candidates afterwards, so
 * the list stays untouched while the rules are read. The chance rule stores its decisions in the
 * controller, which makes later evaluations repeat them. The finds return the end iterator when
 * nothing fits, and a later drop or reversal of the list makes their iterators unusable.
 */
#include "battle/support/skill_filters.h"

#include <algorithm>
#include <set>

#include "base/random.h"
#include "battle/logic/controllers.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kEntryRule = 87;
constexpr std::int32_t kHpBandRule = 117;
constexpr std::int32_t kForcedRule = 122;
constexpr std::int32_t kReservationRule = 162;
constexpr std::int32_t kEntryKindRule = 165;
constexpr std::uint32_t kBossMark = 0x02;
constexpr std::int32_t kAttackKind = 2;

using id_set_t = std::set<std::int32_t>;

// An id may land in both sets. The forbidden set is applied first, so it wins over the condition.
struct rule_sets_t {
    id_set_t forbidden;
    id_set_t conditional;

    void add(std::int32_t skill, bool forbid) { (forbid ? forbidden : conditional).insert(skill); }
};

std::int32_t word(const info::passiveinf_t& row, int offset) { return fields::read_at<std::int32_t>(row, offset); }

bool has_entry_kind(unit::unit_t& unit, std::int32_t kind)
{
    const passive_list_t* entries = unit.entries();
    return entries != nullptr && entries->contains(kind);
}

// A nonzero word in the row turns the rule's test around.
bool inverted(bool holds, std::int32_t invert) { return invert != 0 ? !holds : holds; }

void for_each_row(unit::unit_t& unit, std::int32_t kind, const std::function<void(const info::passiveinf_t&)>& rule)
{
    if (!unit.has_passive(kind))
        return;
    unit.for_each_passive(kind, [&](const info::passiveinf_t& row) {
        rule(row);
        return false;
    });
}

// Without a dungeon instance no reservation counts as existing, so an inverted row of rule 162
// then forbids its skill. The existence check has to come before the instance is fetched.
bool reservation_exists(std::int32_t effect)
{
    if (!dung2_exists())
        return false;
    const auto& reserves = dung2_instance().reserves;
    return std::any_of(reserves.begin(), reserves.end(),
                       [&](const auto& entry) { return entry.second && entry.second->b == effect; });
}

double hp_ratio(unit::unit_t& unit)
{
    const double max = unit.max_hp();
    return unit.stored_hp_limited(max) / max;
}

// Rule 122 decides by chance once per skill id, on the controller's own engine.
bool forced_rule_applies(unit::unit_t& unit, logic::ai_t& ai, const info::passiveinf_t& row)
{
    // A unit with a nonzero friendly byte looks at the second flag byte. For the others a variant
    // row looks at bit 0x01 of the first byte alone, and a plain row at the whole byte. With a
    // first byte of 0x02 the variant row applies at once, while the plain row goes on to its
    // chance.
    const bool variant = word(row, 24) != 0;
    const bool at_once = unit::friendly_byte(unit.sides) != 0 ? ai.force_flags[1] == 0
                         : variant                             ? (ai.force_flags[0] & 0x01) == 0
                                                               : ai.force_flags[0] == 0;
    if (at_once)
        return true;
    // A rate of 0 or less ends here, before the stored decisions are consulted or added to.
    const double p = row.rates[0];
    if (p <= 0.0)
        return false;
    const std::int32_t skill = word(row, 16);
    // Decisions are keyed by skill id alone, so a second row for the same skill takes over the
    // first row's decision even if its rate differs, and no further draw is made.
    const auto found = ai.skill_decisions.find(skill);
    if (found != ai.skill_decisions.end())
        return found->second;
    // A rate of 1 or more is settled without fetching the controller's engine, which leaves its
    // sequence unmoved.
    const bool decision = p >= 1.0 || p > canonical_double(logic::controller_engine(ai, unit));
    ai.skill_decisions.emplace(skill, decision);
    return decision;
}

void apply_boss_rules(unit::unit_t& unit, logic::ai_t* ai, rule_sets_t& sets)
{
    // The ratio is computed once for all the rows, and not at all for a unit without this passive.
    if (unit.has_passive(kHpBandRule)) {
        const double ratio = hp_ratio(unit);
        for_each_row(unit, kHpBandRule, [&](const info::passiveinf_t& row) {
            // The skill is allowed only inside the band, open below and closed above: with rates
            // 0.25 and 0.5, a ratio of 0.5 is allowed and 0.25 is forbidden. One failing row is
            // enough to forbid the skill.
            if (!(row.rates[0] < ratio && ratio <= row.rates[1]))
                sets.forbidden.insert(word(row, 16));
        });
    }
    for_each_row(unit, kReservationRule, [&](const info::passiveinf_t& row) {
        if (inverted(reservation_exists(word(row, 20)), word(row, 24)))
            sets.forbidden.insert(word(row, 16));
    });
    for_each_row(unit, kEntryKindRule, [&](const info::passiveinf_t& row) {
        if (inverted(has_entry_kind(unit, word(row, 20)), word(row, 24)))
            sets.forbidden.insert(word(row, 16));
    });
    // The remaining rule reads and writes controller state, so a unit without a controller stops
    // here.
    if (ai == nullptr)
        return;
    for_each_row(unit, kForcedRule, [&](const info::passiveinf_t& row) {
        // A nonzero word at 20 forbids the skill outright; zero puts it under condition.
        if (forced_rule_applies(unit, *ai, row))
            sets.add(word(row, 16), word(row, 20) != 0);
    });
}

// Candidates are compared by id, so one with a null entry is dropped by any test that accepts 0.
void drop_ids(skill_candidates_t& candidates, const std::function<bool(std::int32_t)>& drops)
{
    std::erase_if(candidates, [&](const skill_candidate_t& candidate) { return drops(candidate.skill_id()); });
}

std::uint8_t byte_at(const info::skillinf_t& row, int offset) { return fields::read_at<std::uint8_t>(row, offset); }

bool flagged(const info::skillinf_t& row) { return (byte_at(row, 84) & 0x80) != 0 || (byte_at(row, 80) & 0x40) != 0; }

// Candidates without an entry or a table row are passed over, so the test never sees a missing
// row.
skill_candidates_t::iterator find_known(skill_candidates_t& candidates,
                                        const std::function<bool(const info::skillinf_t&)>& test)
{
    return std::find_if(candidates.begin(), candidates.end(), [&](const skill_candidate_t& candidate) {
        const info::skillinf_t* row = known_skill(candidate);
        return row != nullptr && test(*row);
    });
}

}  // namespace

void filter_skills_by_passives(unit::unit_t& unit, skill_candidates_t& candidates)
{
    rule_sets_t sets;
    for_each_row(unit, kEntryRule, [&](const info::passiveinf_t& row) {
        // The test is for a missing entry: with word 24 at zero the skill is restricted while the
        // unit lacks the entry kind, otherwise while it has it. Here the skill id is at 20, not at
        // 16 as in the boss rules.
        if (inverted(!has_entry_kind(unit, word(row, 16)), word(row, 24)))
            sets.add(word(row, 20), word(row, 28) != 0);
    });
    // The controller is fetched only after the cast has shown the unit to be an NPC.
    const bool npc = dynamic_cast<unit::npc_unit_t*>(&unit) != nullptr;
    logic::ai_t* ai = npc ? &unit.ai() : nullptr;
    if ((unit::hostile_byte(unit.sides) & kBossMark) != 0)
        apply_boss_rules(unit, ai, sets);
    if (!sets.forbidden.empty())
        drop_ids(candidates, [&](std::int32_t id) { return sets.forbidden.count(id) != 0; });
    // Set on each pass for an NPC, even when no rule applied, so it has to stay above the early
    // return.
    if (ai != nullptr)
        ai->restrictions_evaluated = true;
    if (sets.conditional.empty())
        return;
    drop_ids(candidates, [&](std::int32_t id) {
        return sets.conditional.count(id) != 0 && (ai == nullptr || ai->restriction_memo.count(id) != 0);
    });
}

const info::skillinf_t* known_skill(const skill_candidate_t& candidate)
{
    // The entry is checked first so that a null one is not looked up as skill 0.
    return candidate.entry != nullptr ? find_skillinf(candidate.skill_id()) : nullptr;
}

void keep_known_skills(skill_candidates_t& candidates)
{
    std::erase_if(candidates, [](const skill_candidate_t& candidate) { return known_skill(candidate) == nullptr; });
}

void keep_flagged_skills(skill_candidates_t& candidates)
{
    std::erase_if(candidates, [](const skill_candidate_t& candidate) {
        const info::skillinf_t* row = known_skill(candidate);
        return row == nullptr || !flagged(*row);
    });
}

void drop_candidate_id(skill_candidates_t& candidates, std::int32_t id)
{
    drop_ids(candidates, [&](std::int32_t candidate) { return candidate == id; });
}

void drop_attack_kind_skills(skill_candidates_t& candidates)
{
    // Looks at the whole run of rows sharing the id, not just one. An id without rows gives an
    // empty range and stays in the list.
    drop_ids(candidates, [](std::int32_t id) {
        const auto [first, last] = skillinf_equal_range(id);
        return std::any_of(first, last, [](const info::skillinf_t& row) { return row.kind == kAttackKind; });
    });
}

void reverse_candidates(skill_candidates_t& candidates) { std::reverse(candidates.begin(), candidates.end()); }

skill_candidates_t::iterator find_candidate_by_id(skill_candidates_t& candidates, std::int32_t id)
{
    return std::find_if(candidates.begin(), candidates.end(),
                        [&](const skill_candidate_t& candidate) { return candidate.skill_id() == id; });
}

// Unlike the finds below, this one accepts a row with id 0 and does not look at the flagged bits.
skill_candidates_t::iterator find_skill_bit78(skill_candidates_t& candidates)
{
    return find_known(candidates, [](const info::skillinf_t& row) { return (byte_at(row, 78) & 0x01) != 0; });
}

skill_candidates_t::iterator find_area_attack(skill_candidates_t& candidates)
{
    return find_known(candidates, [](const info::skillinf_t& row) {
        return row.id != 0 && (byte_at(row, 84) & 0x20) != 0 && !flagged(row) && row.kind == kAttackKind;
    });
}

skill_candidates_t::iterator find_bit10_skill(skill_candidates_t& candidates)
{
    return find_known(candidates, [](const info::skillinf_t& row) {
        return row.id != 0 && (byte_at(row, 84) & 0x10) != 0 && !flagged(row);
    });
}

skill_candidates_t::iterator find_bit20_skill(skill_candidates_t& candidates)
{
    return find_known(candidates,
                      [](const info::skillinf_t& row) { return row.id != 0 && (byte_at(row, 84) & 0x20) != 0 && !flagged(row); });
}

// Complements find_bit20_skill: a row whose byte 84 is 0xA0 has both 0x20 and 0x80, so it is found
// here and skipped there.
skill_candidates_t::iterator find_bit20_flagged_skill(skill_candidates_t& candidates)
{
    return find_known(candidates,
                      [](const info::skillinf_t& row) { return row.id != 0 && (byte_at(row, 84) & 0x20) != 0 && flagged(row); });
}

}  // namespace rothmel::battle
