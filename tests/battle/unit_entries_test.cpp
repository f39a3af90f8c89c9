/*
 * Checks the passive entries a unit carries: how they are added by source, merged, counted down,
 * dropped and read by the queries built on them. A source id can have several table rows, and each
 * row gives an entry under its kind. Calls that change entries report whether anything changed,
 * and the queries answer from what the unit holds at that moment. Entries therefore pile up within
 * a test, and the order of the adds decides each expected value.
 */
#include "battle/unit/unit_entries.h"

#include <gtest/gtest.h>

#include "battle/unit_fixture.h"

namespace rothmel::battle::unit {
namespace {

using test::unit_fixture;

// A kind may have several entries, so the whole equal range is read. A kind the unit lacks gives
// an empty vector.
std::vector<double> values_of_kind(unit_t& unit, std::int32_t kind)
{
    std::vector<double> values;
    const auto [first, last] = unit.entries()->equal_range(kind);
    for (auto it = first; it != last; ++it)
        values.push_back(it->second.remaining);
    return values;
}

TEST_F(unit_fixture, AddingASourceKeepsTheLargestValuePerKind)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    EXPECT_TRUE(add_passives_of(*enemy, test::kTwoKinds, 2.0).changed);
    // The two kinds hold the same source, yet it appears once in the list of sources held before
    // the change.
    const entries_change_t second = add_passives_of(*enemy, test::kTwoKinds, 5.0);
    EXPECT_EQ(std::vector<std::int32_t>{test::kTwoKinds}, second.before);
    // The values offered are 2, 5 and 3. The 5 replaces the 2 and the 3 is ignored, and each kind
    // still has a single entry rather than three.
    add_passives_of(*enemy, test::kTwoKinds, 3.0);
    EXPECT_EQ(std::vector<double>{5.0}, values_of_kind(*enemy, 5));
    EXPECT_EQ(std::vector<double>{5.0}, values_of_kind(*enemy, 6));
    EXPECT_FALSE(add_passives_of(*enemy, 0x24000999, 1.0).changed);  // a source without rows

    // One removal by source takes the entries of both kinds with it.
    EXPECT_TRUE(remove_passives_of(*enemy, test::kTwoKinds).changed);
    EXPECT_TRUE(enemy->entries()->empty());
    // Clearing a unit that holds nothing reports no change.
    EXPECT_FALSE(clear_entries(*enemy).changed);
}

TEST_F(unit_fixture, CountDownAndMarkedEntries)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    add_passives_of(*enemy, test::kCountDown, 1.0);
    // This entry starts at 0 and outlives both countdowns below. Counted down like kind 7 it would
    // have reached -1 and gone, so it leaves only through drop_marked_entries.
    add_passives_of(*enemy, test::kMarked, 0.0);
    count_down_entries(*enemy);  // 1 -> 0
    EXPECT_EQ(std::vector<double>{0.0}, values_of_kind(*enemy, 7));
    count_down_entries(*enemy);  // 0 -> -1: gone
    EXPECT_TRUE(values_of_kind(*enemy, 7).empty());
    EXPECT_TRUE(enemy->has_passive(8));
    EXPECT_TRUE(drop_marked_entries(*enemy).changed);
    EXPECT_FALSE(enemy->has_passive(8));

    auto other = make_enemy(test::kGoblin, 1);
    add_passives_of(*other, test::kTwoKinds, 4.0);
    // The enemy has lost its own entries by now, so the source listed afterwards can only have
    // come from the other unit.
    take_passives_of(*enemy, *other);
    EXPECT_EQ((std::vector<std::int32_t>{test::kTwoKinds}), entry_sources(*enemy));
    EXPECT_TRUE(clear_entries(*enemy).changed);
}

TEST_F(unit_fixture, AlternatingSignsAndPairs)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    EXPECT_EQ(0, passive_28_sign(*enemy));
    EXPECT_EQ(0, passive_27_sign(*enemy));
    // Parameter 3 alone gives a sign of 1. Adding the row with parameter 0 turns it to -1 although
    // the first source is still held.
    add_passives_of(*enemy, test::kAlternate28, 0.0);
    EXPECT_EQ(1, passive_28_sign(*enemy));
    EXPECT_EQ(0, passive_27_sign(*enemy));
    add_passives_of(*enemy, test::kAlternate28Zero, 0.0);
    EXPECT_EQ(-1, passive_28_sign(*enemy));  // rows of parameters 3 and 0
    EXPECT_EQ(0, passive_27_sign(*enemy));
    add_passives_of(*enemy, test::kAlternate27, 0.0);
    EXPECT_EQ(0, passive_28_sign(*enemy));  // kind 27 with a parameter below 1
    EXPECT_EQ(0, passive_27_sign(*enemy));  // and kind 28 likewise

    // Without pairs the result is 1 and 1, but that is no lower limit: the first pair alone gives
    // 0.5.
    EXPECT_EQ((std::pair<float, float>{1.0f, 1.0f}), passive_pair_max(*enemy));
    add_passives_of(*enemy, test::kPairs, 0.0);
    EXPECT_EQ((std::pair<float, float>{0.5f, 2.0f}), passive_pair_max(*enemy));
    add_passives_of(*enemy, test::kMorePairs, 0.0);
    // Each half has its own maximum. Of (0.5, 2.0) and (1.5, 1.0) the result is 1.5 from the
    // second pair and 2.0 from the first.
    EXPECT_EQ((std::pair<float, float>{1.5f, 2.0f}), passive_pair_max(*enemy));
    const std::vector<passive_95_entry_t> entries = passive_95_entries(*enemy);
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(7, entries[0].id);
    // The kind 95 row was built with id 7 and rates of 0; the 1.5 equals the first half of the
    // pair maximum above.
    EXPECT_EQ(1.5f, entries[0].first);
    std::vector<std::int32_t> ids;
    enemy->collect_passive_32_ids(ids);
    EXPECT_EQ(std::vector<std::int32_t>{3}, ids);
}

TEST_F(unit_fixture, BasicAttackFollowsPassive94AndTheMasterBand)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    const basic_attack_t& plain = enemy->attack_skill();
    // At level 1 the goblin is inside its master band, which names this skill. The skill's row
    // supplies the effective id and the 4 returned by attack_info_ex.
    EXPECT_EQ(test::kMasterSkill, plain.requested);
    EXPECT_EQ(0x22000021, plain.effective);
    attack_description_t description;
    EXPECT_EQ(4, enemy->attack_info_ex(description));
    EXPECT_FALSE(description.flag);
    EXPECT_TRUE(description.conditions.empty());

    add_passives_of(*enemy, test::kAttackOverride, 0.0);  // gained between two calls: rebuilt
    // The attack is fetched again after each change instead of reading the earlier reference,
    // since a call is what notices the gained or lost passive.
    EXPECT_EQ(test::kOverrideSkill, enemy->attack_skill().requested);
    EXPECT_EQ(9, enemy->attack_info_ex(description));
    EXPECT_TRUE(description.flag);
    EXPECT_EQ(0x22000011, description.skill);
    remove_passives_of(*enemy, test::kAttackOverride);  // lost: rebuilt again
    EXPECT_EQ(test::kMasterSkill, enemy->attack_skill().requested);

    // The band runs from 1 to 10 and level 10 is already outside it, so the upper bound is
    // exclusive.
    enemy->set_level(10);  // past the band: no skill, the fallback attack
    const basic_attack_t& none = enemy->attack_skill();
    EXPECT_EQ(0, none.requested);
    EXPECT_EQ(nullptr, none.row);
    EXPECT_EQ(0x22000001, none.effective);
    EXPECT_EQ(0, enemy->attack_info_ex(description));
    // For the fallback the description carries another id than the effective one above; with the
    // override the two were equal.
    EXPECT_EQ(0x220000F1, description.skill);
    EXPECT_TRUE(description.flag);
}

}  // namespace
}  // namespace rothmel::battle::unit
