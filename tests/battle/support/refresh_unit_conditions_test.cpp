/*
 * Checks that refresh_unit_conditions appends one condition order per unit, in the order the units
 * were made, and nothing for a battle without units. A unit with no passives still gets its order,
 * with empty lists.
 */
#include <gtest/gtest.h>

#include "battle/act/actor_orders.h"
#include "battle/support/order_makers.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle {
namespace {

using RefreshUnitConditions = test::unit_fixture;

TEST_F(RefreshUnitConditions, EveryUnitGetsItsConditionDisplayInSerialOrder)
{
    auto first = make_enemy(test::kGoblin, 1);
    auto second = make_enemy(test::kGoblin, 1);
    unit::add_passives_of(*second, test::kPairs, 1.0);  // kinds 119 (0.5, 2.0), 95 (aura 7) and 32 (icon 3)
    act::order_list_t orders;
    refresh_unit_conditions(system_, orders);
    ASSERT_EQ(2u, orders.size());

    // The cast to a reference throws on any other order type, so a wrong type fails the test here
    // instead of being read as a condition.
    const auto& plain = dynamic_cast<const act::actor_condition_t&>(*orders[0]);
    EXPECT_EQ(static_cast<std::int32_t>(first->serial), plain.unit);
    EXPECT_EQ(static_cast<std::int32_t>(first->serial), plain.target);
    EXPECT_TRUE(plain.targets.empty());
    EXPECT_FALSE(plain.chain);
    EXPECT_TRUE(plain.wait_units);
    EXPECT_TRUE(plain.icons.empty());
    EXPECT_TRUE(plain.extra.empty());

    const auto& shown = dynamic_cast<const act::actor_condition_t&>(*orders[1]);
    EXPECT_EQ(static_cast<std::int32_t>(second->serial), shown.target);
    EXPECT_EQ((std::vector<std::int32_t>{3}), shown.icons);
    ASSERT_EQ(1u, shown.extra.size());
    // One extra entry joins two passives: its kind is the aura 7 of kind 95, its a and b are the
    // 0.5 and 2.0 of kind 119.
    EXPECT_EQ(7, shown.extra[0].kind);
    EXPECT_EQ(0.5f, shown.extra[0].a);
    EXPECT_EQ(2.0f, shown.extra[0].b);
}

TEST_F(RefreshUnitConditions, ABattleWithoutUnitsAppendsNothing)
{
    act::order_list_t orders;
    refresh_unit_conditions(system_, orders);
    EXPECT_TRUE(orders.empty());
}

}  // namespace
}  // namespace rothmel::battle
