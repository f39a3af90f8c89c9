/*
 * Runs the end of an enemy's or a companion's turn on a floor of two rooms and checks the stored
 * state together with the orders it pushes. Cases place units, give them condition sources with
 * grant, call a turn-end function and then read HP, entries and orders. Both system_ and orders
 * live for a whole test, so an order count takes in whatever earlier calls left there unless the
 * list is cleared in between.
 */
#include "battle/unit/npc_turn_end.h"

#include <gtest/gtest.h>

#include "battle/act/context_orders.h"
#include "battle/act/down_orders.h"
#include "battle/support/order_addressing.h"
#include "battle/turn_end_fixture.h"
#include "battle/unit/enemy_sleep.h"
#include "battle/unit/field_effect_ends.h"
#include "battle/unit/lower.h"

namespace rothmel::battle::unit {
namespace {

using namespace test;

// Sleep is read from the sources of the unit's entries: a unit sleeps while one of them is
// kAsleep.
bool asleep(unit_t& unit)
{
    const std::vector<std::int32_t> ids = entry_sources(unit);
    return std::find(ids.begin(), ids.end(), kAsleep) != ids.end();
}

// Two rooms joined by a corridor: room A x 1-3, room B x 8-10, z 1-3, the corridor x 4-7 at z 2.
class NpcTurnEnd : public turn_end_fixture {
protected:
    void SetUp() override
    {
        turn_end_fixture::SetUp();
        lay_two_rooms();
    }

    // The default source makes the sleep chance certain, so that position and surroundings alone
    // decide the outcome.
    std::shared_ptr<enemy_unit_t> sleeper(stratum::horizontal_t at, std::int32_t chance_source = kSleepSure)
    {
        auto enemy = make_enemy(kGoblin, 1, 0x0100, at);
        grant(*enemy, chance_source);
        return enemy;
    }
};

TEST_F(NpcTurnEnd, AnEnemyFallsAsleepOnlyUnseenInsideItsRoomAwayFromTheExits)
{
    struct sleep_case_t {
        const char* name;
        stratum::horizontal_t enemy;
        std::int32_t chance_source;
        stratum::horizontal_t player;
        bool asleep;
    };
    // This cell is in room A, while the enemies below stand in room B or in the corridor, so the
    // player shares no room with them.
    const stratum::horizontal_t far_player{1, 1};
    for (const sleep_case_t& c : {
             // Only this row ends in sleep. Each later row changes one thing in it: the chance,
             // the enemy's cell or the player's cell. The last one uses {8, 1}, which touches the
             // corridor's end at {7, 2} diagonally.
             sleep_case_t{"eligible", {10, 1}, kSleepSure, far_player, true},
             sleep_case_t{"chance 0", {10, 1}, kSleepNever, far_player, false},
             sleep_case_t{"corridor", {5, 2}, kSleepSure, far_player, false},
             sleep_case_t{"player in the room", {10, 1}, kSleepSure, {8, 3}, false},
             sleep_case_t{"next to the exit", {8, 1}, kSleepSure, far_player, false},
         }) {
        // system_ lasts through all rows, so the units and the remembered player of the row before
        // must both go before a new player is made.
        system_.units.clear();
        system_.active_player_cache.reset();
        make_player(c.player);
        auto enemy = sleeper(c.enemy, c.chance_source);
        orders.clear();
        // The result and the entry are checked apart: the call has to report the sleep and also
        // put the condition on the unit.
        EXPECT_EQ(enemy_sleep_check(*enemy, orders, nullptr), c.asleep) << c.name;
        EXPECT_EQ(asleep(*enemy), c.asleep) << c.name;
    }
}

TEST_F(NpcTurnEnd, ACompanionConditionOrFloorObjectKeepsAnEnemyAwake)
{
    make_player({1, 1});
    auto watched = sleeper({10, 1});
    auto valet = make_valet(kCompanion, {9, 3}, 0);
    EXPECT_FALSE(enemy_sleep_check(*watched, orders, nullptr)) << "a companion in the room";
    // The companion leaves the units and the chain, so that the two checks below fail to sleep for
    // their own cause and not because of it.
    system_.remove_unit(valet->serial);
    system_.valet_chain.clear();

    auto restless = sleeper({10, 3});
    grant(*restless, kNoSleepCondition);
    EXPECT_FALSE(enemy_sleep_check(*restless, orders, nullptr)) << "a condition that forbids sleep";

    auto lying = sleeper({10, 1});
    object_init_t init{&system_, system_.take_serial(), find_unitinf(kHerb), 10, 1};
    // The object gets the enemy's own cell, {10, 1}.
    system_.lowers.add(std::make_shared<litem_t>(init, item_t{}));
    EXPECT_FALSE(enemy_sleep_check(*lying, orders, nullptr)) << "an object under it";
}

TEST_F(NpcTurnEnd, ASleeperSkipsItsTurnUntilThePlayerStandsNextToIt)
{
    auto player = make_player({1, 1});
    auto enemy = sleeper({10, 1});
    grant(*enemy, kFixedLoss5);
    // This first call puts the enemy to sleep. HP is read after it, so the checks below do not
    // depend on whether this turn already took the loss.
    enemy_turn_end(*enemy, orders, nullptr);
    ASSERT_TRUE(asleep(*enemy));
    const double hp = enemy->stored_hp();

    orders.clear();
    enemy_turn_end(*enemy, orders, nullptr);
    EXPECT_EQ(enemy->stored_hp(), hp) << "asleep: no HP changes";
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_NE(order_as<act::on_enemy_t>(orders.front()), nullptr);

    player->move_to({9, 2});  // diagonal
    orders.clear();
    // Waking comes before the HP changes of the turn: the same call removes the sleep and takes
    // the loss of 5.
    enemy_turn_end(*enemy, orders, nullptr);
    EXPECT_FALSE(asleep(*enemy));
    EXPECT_EQ(enemy->stored_hp(), hp - 5);
}

TEST_F(NpcTurnEnd, StoppedTimeHoldsConditionsAndHpButStillAnnouncesTheEnemy)
{
    make_player({1, 1});
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {10, 1});
    grant(*enemy, kFixedLoss5);
    // With time running the loss of 5 would leave 195 of the 200 HP.
    system_.field_conditions.time_stop = 2;
    enemy_turn_end(*enemy, orders, nullptr);
    EXPECT_EQ(enemy->stored_hp(), 200.0);
    EXPECT_EQ(orders_of<act::on_enemy_t>(orders).size(), 1u);
}

TEST_F(NpcTurnEnd, AnEnemyKilledByItsTurnLossIsSettledAndHidden)
{
    make_player({1, 1});
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {10, 1});
    // 3 HP against a loss of 5, so a single turn end kills.
    enemy->set_stored_hp(3.0, false);
    grant(*enemy, kFixedLoss5);
    enemy_turn_end(*enemy, orders, nullptr);
    // The system has dropped the unit, but the local shared pointer keeps the object alive, so its
    // serial and order id can still be read.
    EXPECT_EQ(system_.find_unit(enemy->serial), nullptr);
    const auto hides = orders_of<act::dead_to_hide_t>(orders);
    ASSERT_EQ(hides.size(), 1u);
    EXPECT_EQ(hides.front()->target, order_id(*enemy));
    EXPECT_EQ(hides.front()->unit, order_id(*enemy)) << "a unit that died is addressed";
    EXPECT_TRUE(store_sections().kill.get().contains(kGoblin));
}

TEST_F(NpcTurnEnd, ACompanionKilledByItsTurnLossFallsAndIsHidden)
{
    make_player({1, 1});
    auto valet = make_valet(kCompanion, {2, 2}, 0);
    valet->valet_set_hp(3.0);
    grant(*valet, kFixedLoss5);
    valet_turn_end(*valet, orders, nullptr, true);
    EXPECT_EQ(system_.find_unit(valet->serial), nullptr);
    const auto hides = orders_of<act::dead_to_hide_t>(orders);
    ASSERT_EQ(hides.size(), 1u);
    EXPECT_EQ(hides.front()->target, order_id(*valet));
    EXPECT_TRUE(entry_sources(*valet).empty()) << "the fallen companion keeps no entries";
}

TEST_F(NpcTurnEnd, ACompanionRegeneratesOnlyWhileThePlayerHasTp)
{
    use_config({{3, 100}, {4, 100}});
    auto player = make_player({1, 1});
    auto valet = make_valet(kCompanion, {2, 2}, 0);
    valet->valet_set_hp(30.0);
    // One companion goes through both rounds, so its HP is read afresh in each. The amount gained
    // is left open: five turns with TP must give something, five without must give nothing.
    for (const std::int32_t tp : {0, 5}) {
        player->player_set_tp(tp);
        const double before = valet->stored_hp();
        for (std::int32_t turn = 0; turn < 5; ++turn)
            valet_turn_end(*valet, orders, nullptr, true);
        if (tp == 0)
            EXPECT_EQ(valet->stored_hp(), before) << "no TP, no regeneration";
        else
            EXPECT_GT(valet->stored_hp(), before);
    }
}

TEST_F(NpcTurnEnd, DarknessLastsWhileAnyUnitCarriesItsPassive)
{
    auto enemy = make_enemy(kGoblin, 1);
    grant(*enemy, kDarkness);
    // The field is an optional, and 0 is a value waiting to be announced, not the empty state.
    // While the enemy carries the passive the call leaves it waiting; once the enemy is gone the
    // next call pushes the order and empties it.
    system_.field_conditions.darkness = 0;
    push_show_dark(system_, orders, nullptr, true);
    EXPECT_TRUE(orders.empty());
    system_.remove_unit(enemy->serial);
    push_show_dark(system_, orders, nullptr, true);
    const auto shows = orders_of<act::show_dark_t>(orders);
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_TRUE(shows.front()->wait_units);
    EXPECT_FALSE(system_.field_conditions.darkness.has_value());
    // The optional is empty now, so the size stays at the 1 order left by the call before.
    push_show_dark(system_, orders, nullptr, true);
    EXPECT_EQ(orders.size(), 1u) << "nothing pending";
}

}  // namespace
}  // namespace rothmel::battle::unit
