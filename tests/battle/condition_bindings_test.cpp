/*
 * Runs condition changes through the default bindings of both entry points: unit_state_changes,
 * which fills an order list, and apply_condition, which fills an action's suborders. Log lines and
 * level changes are then found by their dynamic type, not by their position. The doom test watches
 * doom_death_hook instead, which is shared state and has to be cleared after a test that sets it.
 */
#include "battle/unit/condition_bindings.h"

#include <gtest/gtest.h>

#include "battle/act/action.h"
#include "battle/act/hud_orders.h"
#include "battle/act/level_orders.h"
#include "battle/act/suborder.h"
#include "tests/battle/condition_fixture.h"

namespace rothmel::battle::unit {
namespace {

constexpr std::int32_t kPoisoned = 0x24000001;  // its end is told by line 24
constexpr std::int32_t kDoom = 0x24000028;
constexpr std::int32_t kLevelDown = 0x2400002d;

class condition_bindings_test : public test::condition_fixture {
protected:
    // The hook outlives the test, while the lambda set in it refers to a vector on the test's
    // stack; left set, the next doom would write to a dead vector.
    void TearDown() override
    {
        doom_death_hook.set({});
        condition_fixture::TearDown();
    }
};

template <class Order>
std::size_t count_of(const act::order_list_t& orders)
{
    // A failed cast gives null and adds 0, so orders of other types may stand anywhere in the
    // list.
    std::size_t n = 0;
    for (const auto& order : orders)
        n += dynamic_cast<const Order*>(order.get()) != nullptr ? 1 : 0;
    return n;
}

TEST_F(condition_bindings_test, AnEndedConditionIsToldInTheOrderListOrInTheAction)
{
    auto goblin = make_enemy(test::kGoblin, 1);
    act::order_list_t orders;
    unit_state_changes(orders, *goblin, {kPoisoned}, {}, {}, nullptr, 0);
    ASSERT_EQ(count_of<act::log_t>(orders), 1u);
    for (const auto& order : orders) {
        if (const auto* line = dynamic_cast<const act::log_t*>(order.get())) {
            EXPECT_EQ(test::narrow(line->text.view()), "#24 [ff8000]Goblin[]");
        }
    }

    act::action_t action;
    apply_condition(action, *goblin, {kPoisoned}, {}, {}, 0, 0);
    std::size_t lines = 0;
    for (const auto& suborder : action.suborders)
        lines += dynamic_cast<const act::show_log_t<4>*>(suborder.get()) != nullptr ? 1 : 0;
    EXPECT_EQ(lines, 1u) << "the line goes to the action's suborders, at the default slot";
}

TEST_F(condition_bindings_test, ALevelThatComesBackIsAnOrderOfItsOwn)
{
    use_config({{117, 2}});
    auto goblin = make_enemy(test::kGoblin, 1);
    act::order_list_t orders;
    unit_state_changes(orders, *goblin, {kLevelDown}, {}, {}, nullptr, 0);
    EXPECT_EQ(count_of<act::change_lv_t>(orders), 1u);
}

TEST_F(condition_bindings_test, OnlyCompanionsAndEnemiesDieOfTheirDoom)
{
    std::vector<serial_t> asked;
    doom_death_hook.set([&](act::order_list_t&, unit_t& unit) {
        asked.push_back(unit.serial);
        // False reports that the unit was not removed. The hero's doom does not reach the hook, so
        // only the goblin's serial is collected.
        return false;
    });
    auto goblin = make_enemy(test::kGoblin, 1);
    auto hero = make_player();
    act::order_list_t orders;
    unit_state_changes(orders, *goblin, {kDoom}, {}, {}, nullptr, 0);
    unit_state_changes(orders, *hero, {kDoom}, {}, {}, nullptr, 0);
    EXPECT_EQ(asked, (std::vector<serial_t>{goblin->serial}));

    doom_death_hook.set({});
    unit_state_changes(orders, *goblin, {kDoom}, {}, {}, nullptr, 0);  // unset: the unit stays
    EXPECT_TRUE(goblin->owner != nullptr);
}

}  // namespace
}  // namespace rothmel::battle::unit
