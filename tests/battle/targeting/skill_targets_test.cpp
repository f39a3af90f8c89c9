// The skill-target record's value rules, the action's unit records made from battle units and
// a target's recorded condition change.
#include "battle/logic/targeting/skill_targets.h"

#include <gtest/gtest.h>

#include "battle/act/action.h"
#include "battle/logic/targeting/action_unit_records.h"
#include "battle/logic/targeting/target_conditions.h"
#include "targeting_fixture.h"

namespace rothmel::battle::test {
namespace {

using SkillTargets = targeting_fixture;

// Checks how skill-target records are moved and assigned, how a battle unit is copied into an
// action's user record, and how a condition change marks its target. The helper fills both lists
// and both flags, so a value that gets lost in a transfer shows. Its entry shares ownership of the
// unit, which the lifetime checks rely on.
logic::skill_targets_t record_with(const std::shared_ptr<unit::unit_t>& unit)
{
    logic::skill_targets_t record;
    record.entries.push_back({{{5, 5}, {6, 6}}, {{5, 5}}, {unit}});
    record.cells = {{5, 5}, {6, 5}};
    record.single_aim = 1;
    record.undirected = 1;
    return record;
}

TEST_F(SkillTargets, ValueRules)
{
    auto goblin = enemy_at({5, 5});
    logic::skill_targets_t record = record_with(goblin);
    // Assigning a record to itself must keep its contents, even when it is passed as an rvalue.
    logic::skill_targets_assign(record, std::move(record));
    ASSERT_EQ(1u, record.entries.size());
    EXPECT_EQ(2u, record.cells.size());

    logic::skill_targets_t taken(std::move(record));
    EXPECT_TRUE(record.entries.empty());
    EXPECT_TRUE(record.cells.empty());
    EXPECT_EQ(1, taken.single_aim);

    logic::skill_targets_t assigned;
    assigned.entries.resize(3);
    // The three old entries are replaced, not added to. The cells are moved out of the source, but
    // its entries are copied, so both records now hold the goblin.
    logic::skill_targets_assign(assigned, std::move(taken));
    EXPECT_EQ(1u, assigned.entries.size());
    EXPECT_TRUE(taken.cells.empty());
    EXPECT_EQ(1, assigned.undirected);

    // The entries keep their units alive after the battle lets them go.
    const std::weak_ptr<unit::unit_t> watched = goblin;
    // The battle's and the test's own references both have to go, so that the weak pointer watches
    // what the records alone keep alive.
    system_.remove_unit(goblin->serial);
    goblin.reset();
    EXPECT_FALSE(watched.expired());
    assigned = {};
    EXPECT_FALSE(watched.expired());  // the copied-from record still holds its entries
    taken = {};
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(0, assigned.single_aim);
}

TEST_F(SkillTargets, UnitRecordsFromAUnit)
{
    auto goblin = enemy_at({5, 5});
    goblin->dir = 6;
    grant(*goblin, kPairs);
    grant(*goblin, kSilenced);
    goblin->ai().hidden = true;

    act::user_t plain;
    logic::fill_user(plain, *goblin, false);
    EXPECT_EQ(id_of(*goblin), plain.unit);
    EXPECT_EQ(kGoblin, plain.sub_id);
    EXPECT_EQ(goblin->record, plain.row);
    EXPECT_EQ(0x0100, plain.flags);
    EXPECT_EQ(1, plain.voiceless);
    EXPECT_EQ(1, plain.masked);
    EXPECT_EQ(0, plain.hidden);  // hidden by its AI, not out of play: it is not active
    EXPECT_EQ(goblin->area(), plain.cells);
    EXPECT_EQ(goblin->area(), plain.cells2);
    EXPECT_EQ(6, plain.facing);
    EXPECT_TRUE(plain.condition_icons.empty());
    EXPECT_TRUE(plain.condition_auras.empty());

    act::user_t full;
    logic::fill_user(full, *goblin, true);
    // The last argument of fill_user decides whether condition icons and auras are gathered; with
    // false, both lists stay empty for the same unit and conditions.
    EXPECT_EQ(std::vector<std::int32_t>{3}, full.condition_icons);
    ASSERT_EQ(1u, full.condition_auras.size());
    EXPECT_EQ(7, full.condition_auras[0].kind);
}

TEST_F(SkillTargets, ConditionChangeMarksTheEntry)
{
    auto goblin = enemy_at({5, 5});
    act::action_t action;
    logic::skill_target_entry entry{goblin, 0};
    logic::apply_condition_to_target(action, entry, {}, {kSilenced}, {}, 0);
    EXPECT_EQ(1, entry.changed);
    // An entry without a unit is accepted and stays unmarked.
    logic::skill_target_entry empty;
    logic::apply_condition_to_target(action, empty, {}, {kSilenced}, {}, 0);
    EXPECT_EQ(0, empty.changed);
}

}  // namespace
}  // namespace rothmel::battle::test
