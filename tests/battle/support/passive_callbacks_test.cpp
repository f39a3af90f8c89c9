// The passive-row questions of the actions, the turn step, the skill execution and the NPCs:
// one case per row kind, each row asked directly, its answer and what it wrote compared.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "battle/support/action_passive_callbacks.h"
#include "battle/support/turn_passive_callbacks.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::test {
namespace {

// kUnset marks a parameter the row does not fill, and kNaN a rate it does not fill. Unset has a
// meaning of its own: an unset p2 lets row 40 match key 5, which a p2 of 6 does not.
constexpr std::int32_t kUnset = kUnsetParameter;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// p1 to p4 land in params[0] to params[3] and r1 to r3 in rates[0] to rates[2]. What a case leaves
// out is passed as unset, not as zero.
info::passiveinf_t row_of(std::int32_t kind, std::int32_t p1, std::int32_t p2 = kUnset, std::int32_t p3 = kUnset,
                          std::int32_t p4 = kUnset, float r1 = kNaN, float r2 = kNaN, float r3 = kNaN)
{
    auto row = rothmel::test::blank<info::passiveinf_t>();
    row.kind = kind;
    row.params[0] = p1;
    row.params[1] = p2;
    row.params[2] = p3;
    row.params[3] = p4;
    row.rates[0] = r1;
    row.rates[1] = r2;
    row.rates[2] = r3;
    return row;
}

// A row asked once: whether the walk stops, and what the callback wrote, as text.
struct asked_t {
    bool stops = false;
    // The values stand in the order the question prints them, each followed by a blank, so the
    // expected strings end in a blank too; a question that writes nothing leaves this empty.
    std::string wrote;
};

struct passive_case_t {
    const char* name;
    info::passiveinf_t row;
    std::function<asked_t(const info::passiveinf_t&)> ask;
    asked_t expected;
};

std::string hex_of(std::uint32_t value)
{
    std::ostringstream out;
    out << std::hex << value;
    return out.str();
}

template <class... Values>
std::string text_of(const Values&... values)
{
    std::ostringstream out;
    ((out << values << ' '), ...);
    return out.str();
}

asked_t ask_rule_106(const info::passiveinf_t& row)
{
    // The start values show whether the row wrote at all: a row for key 8 leaves -1 and true,
    // printed as -1 1. For key 7 the value becomes p2, 12, and the flag tells whether p3 is
    // non-zero.
    std::int32_t value = -1;
    bool flag = true;
    const bool stops = target_rule_106(row, 7, value, flag);
    return {stops, text_of(value, flag)};
}

asked_t ask_rule_104(const info::passiveinf_t& row)
{
    // Row 104 reads p3 the other way round from 106: zero turns the flag on. The flag starts false
    // here, so the case with p3 zero has to write it.
    std::int32_t value = -1;
    bool flag = false;
    const bool stops = target_rule_104(row, 7, value, flag);
    return {stops, text_of(value, flag)};
}

asked_t ask_seal_mask(const info::passiveinf_t& row, bool with_bit_2)
{
    // All sixteen bits start set, so the result shows exactly what the rule clears. f0c5 means
    // that 0x0F3A went; when 0x0002 is left out, 0x0F38 goes and f0c7 remains. The row has more
    // bits set than that, and the others have no effect on the mask.
    std::uint16_t mask = 0xFFFF;
    const bool stops = clear_sealed_bits(row, mask, with_bit_2);
    return {stops, text_of(hex_of(mask))};
}

asked_t ask_attack_bounds(const info::passiveinf_t& row)
{
    // The question is key 5 with flag 0x01. An r2 of 2.5 raises the high bound and -1.5 lowers the
    // low one, the other bound keeping its 0. The row must name that key in p2 or leave p2 unset;
    // a p1 of 3 asks for flag 0x02, which is missing.
    amount_bounds_t bounds;
    const bool stops = widen_attack_bounds(row, 5, 0x01, bounds);
    return {stops, text_of(bounds.low, bounds.high)};
}

asked_t ask_inflict(const info::passiveinf_t& row, bool open)
{
    // The rate is added to what is there: 0.25 + 0.5 = 0.75. A sure rate of 1.0 gives 1.25, so the
    // total is not capped, and the walk stops. A row without a condition id adds its rate only
    // when the condition is open to it.
    double total = 0.25;
    const bool stops = add_inflict_rate(row, {0x24000010, open, 1}, total);
    return {stops, text_of(total)};
}

asked_t ask_attack_bonus(const info::passiveinf_t& row, bool percentage)
{
    // The engine starts at 1, so a state still equal to 1 means that no number was drawn.
    xorshift32_t engine(1);
    double bonus = 0.0;
    // The sure row's 4 agrees with 8 percent of the 50.0 passed here. A condition in p1 makes the
    // rule skip the row, and a p3 of 0 percent reduces the bonus to 0.
    const bool stops = add_attack_bonus(row, {false, 0, percentage, 50.0}, engine, bonus);
    return {stops, text_of(bonus, engine.x == 1 ? "no-draw" : "drew")};
}

asked_t ask_summoned(const info::passiveinf_t& row)
{
    std::set<std::int32_t> conditions{0x24000001};
    // The row is asked twice and the set still ends with two ids, the one it began with and the
    // new one. The new id is the larger, so rbegin() reaches it.
    add_summoned_condition(row, conditions);
    const bool stops = add_summoned_condition(row, conditions);
    return {stops, text_of(conditions.size(), hex_of(*conditions.rbegin()))};
}

asked_t ask_hug(const info::passiveinf_t& row, bool takes)
{
    std::int32_t result = 0;
    bool applied = false;
    std::int32_t duration = 0;
    const bool stops = apply_hug_condition(
        row,
        [&](const info::conditioninf_t&, std::int32_t turns) {
            // The turns are noted even when the effect is refused, so the printed duration tells a
            // refused condition (3) from one that was never tried (0).
            duration = turns;
            return takes;
        },
        result, applied);
    return {stops, text_of(result, applied, duration)};
}

asked_t ask_repair(const info::passiveinf_t& row, bool use_first)
{
    bool failed = false;
    // The repair test passes on 4 only. With p1 4 and p2 9, asking for p1 passes and the walk goes
    // on, while asking for p2 fails, sets failed and stops the walk.
    const bool stops = repair_test_fails(row, use_first, [](std::int32_t flags) { return flags == 4; }, failed);
    return {stops, text_of(failed)};
}

class action_passive_callbacks_test : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        auto condition = rothmel::test::blank<info::conditioninf_t>();
        // This is the one condition in the table, so rows 114 and 120 that name kWeakening find a
        // record, and 0x24FFFFFF finds none.
        condition.id = kWeakening;
        folder_.write("btCondition", rothmel::test::fld1_of(std::vector<info::conditioninf_t>{condition}));
    }
};

TEST_F(action_passive_callbacks_test, each_row_kind_answers_and_writes_as_its_rule_says)
{
    const auto no_draw = row_of(19, 0, 8, kUnset, kUnset, 1.0f);
    const passive_case_t cases[] = {
        {"106 for the key, p3 zero: flag off", row_of(106, 7, 12, 0), ask_rule_106, {true, "12 0 "}},
        {"106 for the key, p3 set: flag on", row_of(106, 7, 12, 3), ask_rule_106, {true, "12 1 "}},
        {"106 for another key", row_of(106, 8, 12, 0), ask_rule_106, {false, "-1 1 "}},
        {"104 for the key, p3 zero: flag on", row_of(104, 7, 12, 0), ask_rule_104, {true, "12 1 "}},
        {"104 for the key, p3 set: flag off", row_of(104, 7, 12, 1), ask_rule_104, {true, "12 0 "}},
        {"25 bars free action", row_of(25, 0x02), [](const auto& r) { return asked_t{seal_bars_free_action(r), ""}; },
         {true, ""}},
        {"25 without bit 0x02", row_of(25, 0x0100), [](const auto& r) { return asked_t{seal_bars_free_action(r), ""}; },
         {false, ""}},
        {"25 bars the interface's use", row_of(25, 0x0100),
         [](const auto& r) { return asked_t{seal_bars_interface_use(r), ""}; }, {true, ""}},
        {"25 clears its seal bits, 0x0002 included", row_of(25, 0x10FFFF),
         [](const auto& r) { return ask_seal_mask(r, true); }, {false, "f0c5 "}},
        {"25 clears its seal bits but 0x0002", row_of(25, 0x10FFFF),
         [](const auto& r) { return ask_seal_mask(r, false); }, {false, "f0c7 "}},
        {"25 gathers every bit", row_of(25, 0x41),
         [](const auto& r) {
             // 0x100 | 0x41 = 0x141, which is 321 in decimal; the 0x100 that was there before
             // survives.
             std::int32_t bits = 0x100;
             return asked_t{gather_seal_bits(r, bits), text_of(bits)};
         },
         {false, "321 "}},
        {"evasive step keeps the larger r1", row_of(157, 0, kUnset, kUnset, kUnset, 0.75f),
         [](const auto& r) {
             double largest = 0.5;
             return asked_t{keep_largest_first_rate(r, largest), text_of(largest)};
         },
         {false, "0.75 "}},
        {"evasive step passes an unset r1", row_of(157, 0),
         [](const auto& r) {
             // r1 is NaN here and must leave the 0.5 alone; a maximum that let NaN through would
             // spoil the comparisons with later rows.
             double largest = 0.5;
             return asked_t{keep_largest_first_rate(r, largest), text_of(largest)};
         },
         {false, "0.5 "}},
        {"back step gathers a non-zero p1", row_of(158, 0x22000001),
         [](const auto& r) {
             std::vector<std::int32_t> skills;
             gather_step_skills(r, skills);
             // A p1 of zero names no skill and is passed over, so the list still has the one entry
             // from before.
             gather_step_skills(row_of(158, 0), skills);
             return asked_t{false, text_of(skills.size())};
         },
         {false, "1 "}},
        {"attack rule for the key, side 1: max raised", row_of(40, 1, 5, kUnset, kUnset, kNaN, 2.5f),
         ask_attack_bounds, {false, "0 2.5 "}},
        {"attack rule with p2 unset, negative r2: min lowered", row_of(40, 1, kUnset, kUnset, kUnset, kNaN, -1.5f),
         ask_attack_bounds, {false, "-1.5 0 "}},
        {"attack rule for side 3 without flag 0x02", row_of(40, 3, 5, kUnset, kUnset, kNaN, 2.5f), ask_attack_bounds,
         {false, "0 0 "}},
        {"attack rule for another key", row_of(40, 1, 6, kUnset, kUnset, kNaN, 2.5f), ask_attack_bounds,
         {false, "0 0 "}},
        {"7 widens both ways", row_of(7, 0, kUnset, kUnset, kUnset, kNaN, -3.0f),
         [](const auto& r) {
             // Two rows widen one pair of bounds: -3 lowers the low one, 4 raises the high one,
             // and neither undoes the other.
             amount_bounds_t bounds;
             widen_knockback_bounds(r, bounds);
             widen_knockback_bounds(row_of(7, 0, kUnset, kUnset, kUnset, kNaN, 4.0f), bounds);
             return asked_t{false, text_of(bounds.low, bounds.high)};
         },
         {false, "-3 4 "}},
        {"19 sure rate adds without a draw", no_draw, [](const auto& r) { return ask_attack_bonus(r, false); },
         {false, "4 no-draw "}},
        {"19 scaled by p3 percent to nothing", row_of(19, 0, 8, 0, kUnset, 1.0f),
         [](const auto& r) { return ask_attack_bonus(r, true); }, {false, "0 no-draw "}},
        {"19 with a condition in p1 is skipped", row_of(19, 3, 8, kUnset, kUnset, 1.0f),
         [](const auto& r) { return ask_attack_bonus(r, false); }, {false, "0 no-draw "}},
        {"3 for the condition adds its rate", row_of(3, 0x24000010, kUnset, kUnset, kUnset, kNaN, 0.5f),
         [](const auto& r) { return ask_inflict(r, false); }, {false, "0.75 "}},
        {"3 with a sure rate stops", row_of(3, 0x24000010, kUnset, kUnset, kUnset, kNaN, 1.0f),
         [](const auto& r) { return ask_inflict(r, false); }, {true, "1.25 "}},
        {"3 unset, condition open to it", row_of(3, kUnset, kUnset, kUnset, kUnset, kNaN, 0.5f),
         [](const auto& r) { return ask_inflict(r, true); }, {false, "0.75 "}},
        {"3 unset, condition closed to it", row_of(3, kUnset, kUnset, kUnset, kUnset, kNaN, 0.5f),
         [](const auto& r) { return ask_inflict(r, false); }, {false, "0.25 "}},
        {"111 adds p2 for the key", row_of(111, 9, 4),
         [](const auto& r) {
             // 1 + 4 = 5 for the row with key 9; the second row has key 8 and adds nothing.
             std::int32_t counter = 1;
             count_condition_rows(r, 9, counter);
             const bool stops = count_condition_rows(row_of(111, 8, 4), 9, counter);
             return asked_t{stops, text_of(counter)};
         },
         {false, "5 "}},
        {"120 applied: result 2, flag set, p2 turns", row_of(120, kWeakening, 3),
         [](const auto& r) { return ask_hug(r, true); }, {false, "2 1 3 "}},
        {"120 refused: nothing", row_of(120, kWeakening, 3), [](const auto& r) { return ask_hug(r, false); },
         {false, "0 0 3 "}},
        {"120 of an unknown condition is never tried", row_of(120, 0x24FFFFFF, 3),
         [](const auto& r) { return ask_hug(r, true); }, {false, "0 0 0 "}},
        {"114 applied: flag set, pending let go", row_of(114, kWeakening, 2),
         [](const auto& r) {
             bool applied = false;
             // Counts the calls of the release callback, which must come exactly once when the
             // condition is applied.
             int released = 0;
             const bool stops = apply_bad_condition(
                 r, [](const info::conditioninf_t&, std::int32_t) { return true; }, applied, [&] { ++released; });
             return asked_t{stops, text_of(applied, released)};
         },
         {false, "1 1 "}},
        {"45 test passes on p1", row_of(45, 4, 9), [](const auto& r) { return ask_repair(r, true); },
         {false, "0 "}},
        {"45 test fails on p2", row_of(45, 4, 9), [](const auto& r) { return ask_repair(r, false); },
         {true, "1 "}},
        {"134 names the summoned condition once", row_of(134, 0), ask_summoned, {false, "2 2400002b "}},
    };
    for (const passive_case_t& entry : cases) {
        SCOPED_TRACE(entry.name);
        const asked_t answer = entry.ask(entry.row);
        EXPECT_EQ(answer.stops, entry.expected.stops);
        EXPECT_EQ(answer.wrote, entry.expected.wrote);
    }
}

asked_t ask_rule_127(const info::passiveinf_t& row, std::vector<std::uint8_t> targets, bool actor_is_target)
{
    // The acting side is 0x02, so a target byte of 0x02 is the actor's own side and 0x00 the
    // other. p1 picks the question and with it the place of the skill id: 0x01 own side with the
    // id in p2, 0x02 other side in p3, 0x04 the actor itself in p4. One fitting target in the list
    // is enough.
    const judged_action_t action{0x22000005, 0x02, std::move(targets), actor_is_target};
    return {action_rule_127_applies(row, action), ""};
}

asked_t ask_rule_52(const info::passiveinf_t& row, const enemy_carry_state_t& enemy)
{
    // A p1 of zero stops with nothing known about the enemy. With p1 1 the ordinary enemy stops
    // and the boss, marked 0x02, does not, but the boss state that also has the level flag and a
    // count of 2 does.
    return {enemy_rule_52_stops(row, enemy), ""};
}

asked_t ask_rule_121(const info::passiveinf_t& row, std::int32_t number)
{
    bool found = false;
    // For key 4 the number is looked for among the later parameters and the rates. A rate is cut
    // to a whole number first, 7.9 to 7, and 1.0e12 becomes the largest 32-bit number. An unset
    // parameter or a NaN rate counts as 0, so asking for 0 finds a row with a gap in it.
    const bool stops = target_number_121_named(row, 4, number, found);
    return {stops, text_of(found)};
}

asked_t ask_rule_140(const info::passiveinf_t& row, std::size_t index)
{
    // A state still at 7 means no draw. The index picks the rate, so the row with rates 0, 0 and
    // 1.0 is kept when asked with index 2.
    xorshift32_t engine(7);
    std::vector<const info::passiveinf_t*> rows;
    const bool stops = gather_drawn_rows_140(row, index, engine, rows);
    return {stops, text_of(rows.size(), engine.x == 7 ? "no-draw" : "drew")};
}

asked_t ask_rule_126(const std::vector<info::passiveinf_t>& rows)
{
    skill_bonus_map_t bonuses;
    // The rows share one map, so the larger bonus for the same group and skill wins: -1, 2, -1
    // leaves 2. Within a row the ids after p1 are read up to the first unset one, and an id
    // without a skill is passed over.
    for (const auto& row : rows)
        gather_skill_bonus_126(row, bonuses);
    std::ostringstream out;
    // The group and the skill id are printed in hexadecimal, the bonus in decimal; a negative
    // bonus left in hexadecimal would show its bit pattern instead of -1.
    for (const auto& [group, skills] : bonuses)
        for (const auto& [skill, bonus] : skills)
            out << std::hex << group << ':' << skill->id << '=' << std::dec << bonus << ' ';
    return {false, out.str()};
}

class turn_passive_callbacks_test : public unit_fixture {};

TEST_F(turn_passive_callbacks_test, each_row_kind_answers_and_writes_as_its_rule_says)
{
    constexpr std::int32_t kSkill = 0x22000005;
    // Row 126 packs two numbers into p1: the upper half is the group, the lower half a signed
    // 16-bit bonus. 0x00030005 is group 3 with 5, and 0xFFFF in the lower half reads as -1.
    const std::int32_t bonus_p1 = static_cast<std::int32_t>(0x0003FFFFu);  // group 3, -1
    const passive_case_t cases[] = {
        {"127 other side targeted", row_of(127, 0x02, 1, kSkill),
         [](const auto& r) { return ask_rule_127(r, {0x02, 0x00}, false); }, {true, ""}},
        {"127 other side asked, own side targeted", row_of(127, 0x02, 1, kSkill),
         [](const auto& r) { return ask_rule_127(r, {0x02}, false); }, {false, ""}},
        {"127 own side targeted", row_of(127, 0x01, kSkill),
         [](const auto& r) { return ask_rule_127(r, {0x00, 0x02}, false); }, {true, ""}},
        {"127 actor targeted", row_of(127, 0x04, 1, 2, kSkill),
         [](const auto& r) { return ask_rule_127(r, {}, true); }, {true, ""}},
        {"127 for another skill", row_of(127, 0x07, 1, 2, 3),
         [](const auto& r) { return ask_rule_127(r, {0x02}, true); }, {false, ""}},
        {"52 with p1 zero stops whatever the enemy", row_of(52, 0), [](const auto& r) { return ask_rule_52(r, {}); },
         {true, ""}},
        {"52 ordinary enemy with saved entries", row_of(52, 1),
         [](const auto& r) { return ask_rule_52(r, {0x00, false, false, 0}); }, {true, ""}},
        {"52 boss with saved entries", row_of(52, 1),
         [](const auto& r) { return ask_rule_52(r, {0x02, false, false, 0}); }, {false, ""}},
        {"52 level flag with a count", row_of(52, 1),
         [](const auto& r) { return ask_rule_52(r, {0x02, true, true, 2}); }, {true, ""}},
        {"position rule wants the entry it has", row_of(60, 56, 9, 1),
         [](const auto& r) {
             // The entry test knows kind 56 alone, the key is 9 as in p2, and a p3 of 1 demands
             // that the entry is there.
             return asked_t{position_rule_holds(r, 9, [](std::int32_t kind) { return kind == 56; }), ""};
         },
         {true, ""}},
        {"position rule wants it absent", row_of(60, 56, 9, 0),
         [](const auto& r) {
             // The same entry exists, but a p3 of 0 demands its absence, so the rule does not
             // hold.
             return asked_t{position_rule_holds(r, 9, [](std::int32_t kind) { return kind == 56; }), ""};
         },
         {false, ""}},
        {"121 number in p4", row_of(121, 4, 1, 2, 6), [](const auto& r) { return ask_rule_121(r, 6); },
         {true, "1 "}},
        {"121 number as a truncated rate", row_of(121, 4, 1, 2, 3, 7.9f), [](const auto& r) { return ask_rule_121(r, 7); },
         {true, "1 "}},
        {"121 zero with every value set", row_of(121, 4, 1, 2, 3, 5.0f, 6.0f, 8.0f),
         [](const auto& r) { return ask_rule_121(r, 0); }, {false, "0 "}},
        {"121 zero matches an unset parameter", row_of(121, 4, 1, 2, kUnset, 5.0f, 6.0f, 8.0f),
         [](const auto& r) { return ask_rule_121(r, 0); }, {true, "1 "}},
        {"121 zero matches a NaN rate", row_of(121, 4, 1, 2, 3, 5.0f, kNaN, 8.0f),
         [](const auto& r) { return ask_rule_121(r, 0); }, {true, "1 "}},
        {"121 a huge rate counts as the largest number", row_of(121, 4, 1, 2, 3, 1.0e12f),
         [](const auto& r) { return ask_rule_121(r, std::numeric_limits<std::int32_t>::max()); }, {true, "1 "}},
        {"121 for another key", row_of(121, 5, 6), [](const auto& r) { return ask_rule_121(r, 6); }, {false, "0 "}},
        {"any kind gathers p1", row_of(33, 12),
         [](const auto& r) {
             std::set<std::int32_t> values{12};
             return asked_t{gather_first_parameter(r, values), text_of(values.size())};
         },
         {false, "1 "}},
        {"116 and 130 gather p1 for the key", row_of(116, 0x22000007, 3),
         [](const auto& r) {
             std::vector<std::int32_t> values;
             // p2 is the key: 3 gathers the id in p1, 4 adds nothing.
             gather_for_key(r, 3, values);
             gather_for_key(r, 4, values);
             return asked_t{false, text_of(values.size(), hex_of(values.front()))};
         },
         {false, "1 22000007 "}},
        {"160 gathers p2 when the test fails", row_of(160, 0x01, 44),
         [](const auto& r) {
             std::vector<std::int32_t> values;
             gather_failed_flag_rows(r, [](std::int32_t) { return false; }, 0, values);
             return asked_t{false, text_of(values.size())};
         },
         {false, "1 "}},
        {"160 gathers by byte 81 though the test passes", row_of(160, 0x10, 44),
         [](const auto& r) {
             std::vector<std::int32_t> values;
             // The test passes, so the byte decides: 0x10 shares the bit in p1 and gathers 44,
             // 0x00 does not.
             gather_failed_flag_rows(r, [](std::int32_t) { return true; }, 0x10, values);
             gather_failed_flag_rows(r, [](std::int32_t) { return true; }, 0x00, values);
             return asked_t{false, text_of(values.size())};
         },
         {false, "1 "}},
        {"override of the context value", row_of(70, 3, 11),
         [](const auto& r) {
             // The value equals p1, 3, and is therefore replaced by p2, 11; the walk stops there.
             std::int32_t value = 3;
             const bool stops = override_context_value(r, value);
             return asked_t{stops, text_of(value)};
         },
         {true, "11 "}},
        {"139 names the skill", row_of(139, kSkill), [](const auto& r) { return asked_t{skill_passes_by_139(r, kSkill), ""}; },
         {true, ""}},
        {"139 for another skill", row_of(139, kSkill + 1),
         [](const auto& r) { return asked_t{skill_passes_by_139(r, kSkill), ""}; }, {false, ""}},
        {"140 sure rate kept without a draw", row_of(140, 0, kUnset, kUnset, kUnset, 0.0f, 0.0f, 1.0f),
         [](const auto& r) { return ask_rule_140(r, 2); }, {false, "1 no-draw "}},
        {"140 zero rate never kept", row_of(140, 0, kUnset, kUnset, kUnset, 1.0f, 0.0f, 1.0f),
         [](const auto& r) { return ask_rule_140(r, 1); }, {false, "0 no-draw "}},
        {"140 negative rate never kept", row_of(140, 0, kUnset, kUnset, kUnset, -1.0f),
         [](const auto& r) { return ask_rule_140(r, 0); }, {false, "0 no-draw "}},
        {"140 NaN rate never kept", row_of(140, 0), [](const auto& r) { return ask_rule_140(r, 0); },
         {false, "0 no-draw "}},
        {"140 an even rate draws", row_of(140, 0, kUnset, kUnset, kUnset, 0.5f),
         [](const auto& r) {
             // Whether the row is kept depends on the roll, so the leading count is cut off and
             // only the word after the first blank is compared.
             asked_t asked = ask_rule_140(r, 0);
             asked.wrote = asked.wrote.substr(asked.wrote.find(' ') + 1);
             return asked;
         },
         {false, "drew "}},
        {"126 p2 unset gathers nothing", row_of(126, 0x00030005),
         [](const auto& r) { return ask_rule_126({r}); }, {false, ""}},
        {"126 unknown id passed over, the next looked at", row_of(126, 0x00030005, 0x22FFFFF0, kMasterSkill),
         [](const auto& r) { return ask_rule_126({r}); }, {false, "3:22000020=5 "}},
        {"126 stops at the first unset id", row_of(126, 0x00030005, kMasterSkill, kUnset, kOverrideSkill),
         [](const auto& r) { return ask_rule_126({r}); }, {false, "3:22000020=5 "}},
        {"126 keeps the larger signed low half", row_of(126, bonus_p1, kMasterSkill),
         [](const auto& r) { return ask_rule_126({r, row_of(126, 0x00030002, kMasterSkill), r}); },
         {false, "3:22000020=2 "}},
        {"126 a low half of 0xFFFF is -1", row_of(126, bonus_p1, kMasterSkill),
         [](const auto& r) { return ask_rule_126({r}); }, {false, "3:22000020=-1 "}},
        {"116 and 130 name the evaluated skill", row_of(130, 0, kSkill),
         [](const auto& r) { return asked_t{names_evaluated_skill(r, kSkill), ""}; }, {true, ""}},
    };
    for (const passive_case_t& entry : cases) {
        SCOPED_TRACE(entry.name);
        const asked_t answer = entry.ask(entry.row);
        EXPECT_EQ(answer.stops, entry.expected.stops);
        EXPECT_EQ(answer.wrote, entry.expected.wrote);
    }
}

// The 0x01 in the first argument marks the player and wins even when the second has the boss bit
// 0x02. The arguments are not interchangeable: 0x02 in the first or 0x01 in the second leaves the
// middle rate, index 1.
TEST(rate_index_140_test, the_player_reads_r1_a_boss_r3_any_other_r2)
{
    EXPECT_EQ(rate_index_140(0x01, 0x02), 0u);
    EXPECT_EQ(rate_index_140(0x00, 0x02), 2u);
    EXPECT_EQ(rate_index_140(0x02, 0x00), 1u);
    EXPECT_EQ(rate_index_140(0x00, 0x01), 1u);
}

}  // namespace
}  // namespace rothmel::battle::test
