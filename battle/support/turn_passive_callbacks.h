// What the turn step, the skill execution and the NPCs' decisions ask of a unit's passive rows,
// one function per question. Each takes the row the walk is at and the creator's locals it
// writes into, and answers whether the walk stops there.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "base/random.h"
#include "battle/support/passive_row.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle {

// Kind 127: what the turn step knows of the action it judges.
struct judged_action_t {
    std::int32_t skill = 0;
    std::uint8_t actor_friendly = 0;
    // The friendly side byte of every target of the action.
    std::vector<std::uint8_t> target_friendly;
    bool actor_is_target = false;
};
// The row applies when the skill is one of p2..p4 and a condition p1 names holds: 0x02 a target
// on another side than the actor, 0x01 one on the actor's side, 0x04 the actor among them.
bool action_rule_127_applies(const info::passiveinf_t& row, const judged_action_t& action);

// Kind 52 of the enemy's act.
struct enemy_carry_state_t {
    std::uint8_t hostile = 0;
    bool saved_entries_empty = true;
    bool level_flag_80 = false;
    std::int32_t level_count_76 = 0;
};
bool enemy_rule_52_stops(const info::passiveinf_t& row, const enemy_carry_state_t& enemy);

// The position evaluation: the row for the key holds when the unit has (p3 non-zero) or lacks
// (p3 zero) an entry of kind p1; the unit's answer is handed in.
bool position_rule_holds(const info::passiveinf_t& row, std::int32_t key,
                         const std::function<bool(std::int32_t kind)>& has_entry_of_kind);

// Kind 121: the row for the key names the number among p2, p3, p4, r1, r2, r3 (unset values as
// 0, rates truncated); a hit sets the flag and stops.
bool target_number_121_named(const info::passiveinf_t& row, std::int32_t key, std::int32_t number, bool& found);

// Any kind: p1 into the set. Never stops.
bool gather_first_parameter(const info::passiveinf_t& row, std::set<std::int32_t>& values);

// Kinds 116 and 130 of the execution: p1 of the rows whose p2 is the key. Never stops.
bool gather_for_key(const info::passiveinf_t& row, std::int32_t key, std::vector<std::int32_t>& values);

// Kind 160: p2 when the unit fails the flag test of p1, or p1 has bit 0x10 and the unit's byte
// 81 has bit 0x10. Never stops.
bool gather_failed_flag_rows(const info::passiveinf_t& row, const std::function<bool(std::int32_t)>& flag_test,
                             std::uint8_t unit_byte_81, std::vector<std::int32_t>& values);

// The execution's value override: the row whose p1 is the value gives its p2 instead, and stops.
bool override_context_value(const info::passiveinf_t& row, std::int32_t& value);

// Kind 139: the row names the skill; such a target is not affected by it.
bool skill_passes_by_139(const info::passiveinf_t& row, std::int32_t skill);

// Kind 140: the rate the acting unit's side reads: r1 for the player's unit, r3 for a boss,
// r2 for others.
std::size_t rate_index_140(std::uint8_t friendly, std::uint8_t hostile);
// A successful draw at that rate keeps the row. Never stops.
template <class Engine>
bool gather_drawn_rows_140(const info::passiveinf_t& row, std::size_t rate_index, Engine& engine,
                           std::vector<const info::passiveinf_t*>& rows)
{
    if (engine_chance(engine, row_rate(row, rate_index)))
        rows.push_back(&row);
    return false;
}

// Kind 126: for each skill of p2, p3, p4 (up to the first unset), the entry of p1's high half
// keeps, per skill record, the largest signed low half of p1. Ids the skill table lacks are
// passed over. Never stops.
using skill_bonus_map_t = std::map<std::uint16_t, std::map<const info::skillinf_t*, std::int16_t>>;
bool gather_skill_bonus_126(const info::passiveinf_t& row, skill_bonus_map_t& bonuses);

// Kinds 116 and 130 of the evaluation: the row names the skill under evaluation.
bool names_evaluated_skill(const info::passiveinf_t& row, std::int32_t skill);

}  // namespace rothmel::battle
