/*
 * Checks how a record of HP amounts becomes a new stored HP and a list of presentation orders.
 * Each test builds a record, applies it to one unit and reads the stored HP, the orders and the
 * result, which is true when the unit died. The record's total drives the HP change, while its
 * separate amounts drive the pop-ups. Limits at the maximum and at one HP, and the steps that
 * follow a death, are covered too.
 */
#include "battle/unit/hp_change_apply.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "battle/turn_end_fixture.h"

namespace rothmel::battle::unit {
namespace {

using namespace test;

class HpChangeApply : public turn_end_fixture {
protected:
    // Keeps total equal to the sum of the amounts, as the tests rely on: {-1, -2, -3} gives -6,
    // and {5, -5} gives 0 with two amounts still listed.
    static hp_change_t change_of(std::vector<std::int32_t> amounts)
    {
        hp_change_t record;
        for (const std::int32_t amount : amounts)
            record.total += amount;
        record.amounts = std::move(amounts);
        return record;
    }

    // The order classes in the list, in order.
    std::vector<std::string> kinds() const
    {
        // Type names differ between compilers, so the result is only comparable with other typeid
        // names, not with literal text. Taking typeid of the referenced order gives its actual
        // class rather than the list's base type.
        std::vector<std::string> names;
        for (const auto& order : orders) {
            const auto& o = *order;
            names.push_back(typeid(o).name());
        }
        return names;
    }
};

TEST_F(HpChangeApply, AnUnchangedRecordDoesNothing)
{
    auto enemy = make_enemy(kGoblin, 1);
    hp_change_t record;
    EXPECT_FALSE(apply_hp_change(orders, *enemy, record, nullptr));
    EXPECT_TRUE(orders.empty());
    EXPECT_EQ(record.base_hp, 200.0) << "the maximum HP is filled in";
}

// The total is 0, so no HP order is made, yet each of the two amounts still gets its pop-up.
TEST_F(HpChangeApply, AmountsThatCancelShowPopUpsWithoutAChange)
{
    auto enemy = make_enemy(kGoblin, 1);
    hp_change_t record = change_of({5, -5});
    EXPECT_FALSE(apply_hp_change(orders, *enemy, record, nullptr));
    EXPECT_TRUE(orders_of<act::change_hp_t>(orders).empty());
    EXPECT_EQ(orders_of<act::pop_hp_t>(orders).size(), 2u);
}

TEST_F(HpChangeApply, EachAmountPopsUpAQuarterSecondAfterTheLast)
{
    auto enemy = make_enemy(kGoblin, 1);
    hp_change_t record = change_of({-1, -2, -3});
    record.log_delay = 0.5;
    record.pop_delay = 0.05;
    EXPECT_FALSE(apply_hp_change(orders, *enemy, record, nullptr));
    EXPECT_EQ(enemy->stored_hp(), 194.0);
    const auto changes = orders_of<act::change_hp_t>(orders);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.front()->hp.before, 200.0);
    EXPECT_EQ(changes.front()->hp.after, 194.0);
    EXPECT_EQ(changes.front()->hp.delta, -6.0);
    EXPECT_EQ(changes.front()->delay, 0.5);
    EXPECT_EQ(changes.front()->unit, id_of(*enemy));
    const auto pops = orders_of<act::pop_hp_t>(orders);
    ASSERT_EQ(pops.size(), 3u);
    // Pop-up delays add both of the record's delays and 0.25 per earlier amount: 0.5 + 0.05 =
    // 0.55, then 0.80 and 1.05. The HP order waits for the log delay alone.
    EXPECT_DOUBLE_EQ(pops[0]->delay, 0.55);
    EXPECT_DOUBLE_EQ(pops[1]->delay, 0.80);
    EXPECT_DOUBLE_EQ(pops[2]->delay, 1.05);
    // A pop-up carries its own amount here, not the HP left, which is 194.
    EXPECT_EQ(pops[2]->hp.after, -3.0);
    EXPECT_TRUE(pops[2]->flag) << "a loss";
}

TEST_F(HpChangeApply, AHealPastTheMaximumShowsTheMaximum)
{
    auto enemy = make_enemy(kGoblin, 1);
    hp_change_t record = change_of({5});
    EXPECT_FALSE(apply_hp_change(orders, *enemy, record, nullptr));
    EXPECT_EQ(enemy->stored_hp(), 200.0);
    const auto changes = orders_of<act::change_hp_t>(orders);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.front()->hp.before, 200.0);
    EXPECT_EQ(changes.front()->hp.after, 200.0) << "never above the maximum";
    // The delta keeps the full heal although the stored HP did not move, so before + delta need
    // not equal after.
    EXPECT_EQ(changes.front()->hp.delta, 5.0);
}

TEST_F(HpChangeApply, BusyActorsShowNoPopUpsWhileTheUnitLives)
{
    auto enemy = make_enemy(kGoblin, 1);
    // Every actor reports busy. The enemy survives with 196 HP, so its pop-up is dropped.
    system_.actors.is_actor_busy.set([](serial_t) { return true; });
    hp_change_t record = change_of({-4});
    apply_hp_change(orders, *enemy, record, nullptr);
    EXPECT_TRUE(orders_of<act::pop_hp_t>(orders).empty());
}

// 3 - 10 would be -7, but the unit is kept at 1 and the call reports no death. Here the delta is
// the loss really taken, 1 - 3 = -2, unlike the capped heal, which keeps its full amount.
TEST_F(HpChangeApply, AKeepAliveDifficultyHoldsAFriendAtOneHp)
{
    use_difficulty(0x04);
    auto valet = make_valet(kCompanion, {7, 7}, 0);
    valet->valet_set_hp(3.0);
    hp_change_t record = change_of({-10});
    EXPECT_FALSE(apply_hp_change(orders, *valet, record, nullptr));
    EXPECT_EQ(valet->stored_hp(), 1.0);
    const auto changes = orders_of<act::change_hp_t>(orders);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.front()->hp.delta, -2.0);
    EXPECT_TRUE(changes.front()->valet);
}

TEST_F(HpChangeApply, ADeadEnemyLeavesTheMapWithItsLineAndAnimation)
{
    auto enemy = make_enemy(kGoblin, 1, 0x0200);
    enemy->set_stored_hp(3.0, false);
    std::vector<double> defeats;
    // The hook adds no orders of its own, so the list checked at the end holds only what the HP
    // change made. It records the wait it is given, which is the record's log delay.
    present_enemy_death_hook.set([&](act::order_list_t&, unit_t& unit, unit_t*, double wait) {
        EXPECT_EQ(&unit, enemy.get());
        defeats.push_back(wait);
    });
    hp_change_t record = change_of({-5});
    record.log_delay = 0.5;
    EXPECT_TRUE(apply_hp_change(orders, *enemy, record, nullptr));
    // The unit is gone from the system, but the test's own pointer keeps the object alive for the
    // checks below.
    EXPECT_EQ(system_.find_unit(enemy->serial), nullptr);
    EXPECT_EQ(log_lines(orders), std::vector<std::u16string>{u"[ff8000]Goblin[] was destroyed"});
    const auto anime = orders_of<act::dead_anime_t>(orders);
    ASSERT_EQ(anime.size(), 1u);
    EXPECT_EQ(anime.front()->unit, id_of(*enemy));
    EXPECT_FALSE(anime.front()->wait_units) << "its second flag byte is 0 in the single form too";
    EXPECT_EQ(anime.front()->delay, 0.5);
    EXPECT_EQ(defeats, std::vector<double>{0.5});
    // The order matters: HP change, pop-up, log line, then the death animation.
    EXPECT_EQ(kinds(), (std::vector<std::string>{typeid(act::change_hp_t).name(), typeid(act::pop_hp_t).name(),
                                                 typeid(act::log_t).name(), typeid(act::dead_anime_t).name()}));
}

// Reaching exactly 0 (1 - 1) already counts as death. This kind gets no log line, and the
// animation must not depend on one.
TEST_F(HpChangeApply, AnUnnamedDeathStillAnimates)
{
    auto enemy = make_enemy(kContact, 1);
    enemy->set_stored_hp(1.0, false);
    hp_change_t record = change_of({-1});
    EXPECT_TRUE(apply_hp_change(orders, *enemy, record, nullptr));
    EXPECT_TRUE(log_lines(orders).empty());
    EXPECT_EQ(orders_of<act::dead_anime_t>(orders).size(), 1u);
}

}  // namespace
}  // namespace rothmel::battle::unit
