// What the action and targeting code asks of a unit's passive rows, one function per question.
// Each takes the row the walk is at and the creator's locals it writes into, and answers
// whether the walk stops there (true ends the walk and makes it succeed).
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "base/random.h"
#include "battle/support/passive_row.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle {

// Kind 106 and kind 104 of the target collection: the row for the key gives the value in p2 and
// the flag from p3, 106 set by a non-zero p3, 104 by a zero one.
bool target_rule_106(const info::passiveinf_t& row, std::int32_t key, std::int32_t& value, bool& flag);
bool target_rule_104(const info::passiveinf_t& row, std::int32_t key, std::int32_t& value, bool& flag);

// Kind 25 (seals): a row barring free action (p1 bit 0x02), and one barring the data
// interface's use (p1 bit 0x0100).
bool seal_bars_free_action(const info::passiveinf_t& row);
bool seal_bars_interface_use(const info::passiveinf_t& row);
// Kind 25: clears in the mask the seal bits the row carries; `with_bit_2` says whether bit
// 0x0002 counts (the first of the two checks). Never stops.
bool clear_sealed_bits(const info::passiveinf_t& row, std::uint16_t& mask, bool with_bit_2);
// Kind 25: gathers every seal bit. Never stops.
bool gather_seal_bits(const info::passiveinf_t& row, std::int32_t& bits);

// The evasive steps: the largest r1 seen, and every non-zero p1. Never stop.
bool keep_largest_first_rate(const info::passiveinf_t& row, double& largest);
bool gather_step_skills(const info::passiveinf_t& row, std::vector<std::int32_t>& skills);

// A range of amounts the attack and knockback rows widen: a negative r2 lowers `low`, any other
// raises `high`.
struct amount_bounds_t {
    double low = 0.0;
    double high = 0.0;
};
// The attack's shared step: rows whose p2 is unset or the key, and whose p1 is 1 with bit 0x01 of
// the flag byte or 3 with bit 0x02. Never stops.
bool widen_attack_bounds(const info::passiveinf_t& row, std::int32_t key, std::uint8_t flags,
                         amount_bounds_t& bounds);
// Kind 7 (knockback) and the attack's rows given by its caller. Never stops.
bool widen_knockback_bounds(const info::passiveinf_t& row, amount_bounds_t& bounds);

// Kind 19 of the attack's log line.
struct attack_bonus_rule_t {
    bool any_condition = false;  // rows with a non-zero p1 count too
    std::size_t rate_index = 0;
    bool percentage = false;  // the rate is scaled by p3 percent
    double factor = 0.0;
};
// On a successful draw adds p2 x factor / 100 to the bonus. Never stops.
template <class Engine>
bool add_attack_bonus(const info::passiveinf_t& row, const attack_bonus_rule_t& rule, Engine& engine, double& bonus)
{
    if (row_parameter(row, 0) != 0 && !rule.any_condition)
        return false;
    double rate = row_rate(row, rule.rate_index);
    if (rule.percentage)
        rate = row_parameter(row, 2) * rate / 100.0;
    if (engine_chance(engine, rate))
        bonus += row_parameter(row, 1) * rule.factor / 100.0;
    return false;
}

// Kind 3 of the condition action: rows for the condition, or unset rows when the condition's
// record marks it as open to them; each adds its rate, and a sure one stops the walk.
struct inflict_rule_t {
    std::int32_t condition = 0;
    bool open_to_unset_rows = false;  // the condition record's byte 50 has bit 0x80
    std::size_t rate_index = 0;
};
bool add_inflict_rate(const info::passiveinf_t& row, const inflict_rule_t& rule, double& total);

// Kind 111: rows for the key add p2 to the counter. Never stops.
bool count_condition_rows(const info::passiveinf_t& row, std::int32_t key, std::int32_t& counter);

// Kinds 120 and 114: the condition named by p1 applied for p2 turns. What the application
// answers is the condition code's; it is handed in.
using apply_condition_t = std::function<bool(const info::conditioninf_t&, std::int32_t duration)>;
// Kind 120: when applied, a result of 0 becomes 2 and the flag is set. Never stops.
bool apply_hug_condition(const info::passiveinf_t& row, const apply_condition_t& apply, std::int32_t& result,
                         bool& applied);
// Kind 114: when applied, the flag is set and the pending result let go. Never stops.
bool apply_bad_condition(const info::passiveinf_t& row, const apply_condition_t& apply, bool& applied,
                         const std::function<void()>& release_pending);

// Kind 45 of the repair action: p1 (switch on) or p2 (off) tested against the unit by the action
// code's flag test; a failed test sets the flag and stops.
bool repair_test_fails(const info::passiveinf_t& row, bool use_first,
                       const std::function<bool(std::int32_t)>& flag_test, bool& failed);

// Kind 134 of the summons: the summoned units carry condition 0x2400002B, named once whatever
// the row. Never stops.
inline constexpr std::int32_t kSummonedCondition = 0x2400002B;
bool add_summoned_condition(const info::passiveinf_t& row, std::set<std::int32_t>& conditions);

}  // namespace rothmel::battle
