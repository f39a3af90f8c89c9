/*
 * Checks how timed conditions in a passive list run down, expire and move between lists. A list is
 * keyed by passive kind and its entries point at rows and condition records held elsewhere. One
 * tick shortens the remaining time, by a step that recovery rows and half steps can change, and
 * drops entries that had already run out. Both ticking and moving answer with the list as it was
 * before, so a caller can tell what changed.
 */
#include "zentlib/store/condition_passives.h"

#include <gtest/gtest.h>

#include "zentlib/store/store_rules_fixture.h"

namespace rothmel {
namespace {

constexpr std::int32_t poison = 0x24000002;
constexpr std::int32_t sleep = 0x24000004;

// Starts from a blank record and sets two flag bytes by offset; tick and move rules read such
// flags.
info::conditioninf_t condition(std::int32_t id, std::uint8_t flags50, std::uint8_t flags52 = 0)
{
    auto c = test::blank<info::conditioninf_t>();
    c.id = id;
    fields::write_at(c, 50, flags50);
    fields::write_at(c, 52, flags52);
    return c;
}

// Owns the rows and conditions that list entries point to, so it has to outlive the list. The
// tests declare it first, which destroys it last.
struct lists_t {
    info::passiveinf_t poison_row = test::passive_row({.source = poison, .kind = 30});
    info::passiveinf_t sleep_row = test::passive_row({.source = sleep, .kind = 31});
    // Names poison in p1 and adds 1.0 for each time it is counted, so it bears on poison and not
    // on sleep.
    info::passiveinf_t recovery = test::passive_row({.source = 0x7000, .kind = 56, .p1 = poison, .addend = 1.0f});
    info::conditioninf_t poison_condition = condition(poison, 0x40, 0x04);
    info::conditioninf_t sleep_condition = condition(sleep, 0x44);

    passive_entry_t entry(const info::passiveinf_t& row, const info::conditioninf_t& c, double remaining)
    {
        return {c.id, 0, &row, &c, remaining};
    }
};

TEST(ConditionPassives, RecoveryRowsLengthenTheStep)
{
    lists_t rows;
    passive_list_t list;
    list.emplace(30, rows.entry(rows.poison_row, rows.poison_condition, 5.0));
    // The recovery row counts twice, so one tick takes 1 + 2 x 1.0 = 3 from 5.0.
    const passive_counts_t counts{{&rows.recovery, 2u}};
    tick_condition_passives(list, counts, false, false, nullptr);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_DOUBLE_EQ(list.begin()->second.remaining, 2.0);  // 1 + 2 x 1.0
}

TEST(ConditionPassives, HalfStepsSpareOneCondition)
{
    lists_t rows;
    passive_list_t list;
    list.emplace(30, rows.entry(rows.poison_row, rows.poison_condition, 1.0));
    list.emplace(31, rows.entry(rows.sleep_row, rows.sleep_condition, 1.0));
    // With half steps on, poison loses 0.5 while sleep still loses the full 1.0; their flags
    // differ.
    tick_condition_passives(list, {}, false, true, nullptr);
    EXPECT_DOUBLE_EQ(list.find(30)->second.remaining, 0.5);
    EXPECT_DOUBLE_EQ(list.find(31)->second.remaining, 0.0);
}

TEST(ConditionPassives, ExpiryReportsOnceWithTheListBefore)
{
    lists_t rows;
    passive_list_t list;
    // Two poison entries under one key have both run out before the tick. Both are removed, but
    // the id is reported once and stands once in the list before.
    list.emplace(30, rows.entry(rows.poison_row, rows.poison_condition, 0.0));
    list.emplace(30, rows.entry(rows.poison_row, rows.poison_condition, 0.0));
    list.emplace(31, rows.entry(rows.sleep_row, rows.sleep_condition, 1.0));
    std::vector<std::int32_t> report;
    const change_record_t change = tick_condition_passives(list, {}, false, false, &report);
    EXPECT_TRUE(change.changed);
    EXPECT_EQ(change.before, (std::vector<std::int32_t>{poison, sleep}));
    EXPECT_EQ(report, std::vector<std::int32_t>{poison});
    ASSERT_EQ(list.size(), 1u);
    // Sleep reaches 0.0 in this tick and stays listed; an entry goes on the tick after it reaches
    // zero.
    EXPECT_DOUBLE_EQ(list.begin()->second.remaining, 0.0);
}

TEST(ConditionPassives, SkippedMovesKeepFlaggedConditions)
{
    lists_t rows;
    passive_list_t source;
    passive_list_t target;
    source.emplace(30, rows.entry(rows.poison_row, rows.poison_condition, 3.0));
    source.emplace(31, rows.entry(rows.sleep_row, rows.sleep_condition, 3.0));
    // Target comes first, then source. Skipping leaves sleep behind, so poison alone moves and
    // each list ends with one entry.
    const move_changes_t changes = move_condition_passives(target, source, true);
    EXPECT_EQ(target.size(), 1u);
    EXPECT_EQ(source.size(), 1u);
    EXPECT_EQ(source.begin()->second.id, sleep);
    EXPECT_TRUE(changes.source.changed);
    // The target had no conditions before the move, so its earlier list is empty.
    EXPECT_TRUE(changes.target.before.empty());
}

}  // namespace
}  // namespace rothmel
