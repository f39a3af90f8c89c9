// The turn-end upkeep of a step: enemies arriving by the floor's period and population, the
// alert and anacoustic states running out before the reservations age, and the halved period
// of a hasted player.
#include <gtest/gtest.h>

#include "battle/act/add_unit_actor.h"
#include "battle/act/hud_orders.h"
#include "battle/act/move.h"
#include "battle/logic/turn/turn_upkeep.h"
#include "battle/support/reservations.h"
#include "battle/support/seed_roles.h"
#include "battle/turn/turn_step_fixture.h"
#include "zentlib/data/tables.h"

namespace rothmel::battle::test {
namespace {

// Runs whole steps through `step()` and reads the upkeep from what it leaves behind: the spawn
// calls counted in `spawns_`, the population seed word and the order list. `SetUp` turns arrivals
// on and puts a counting hook in place of the spawner. A test picks its floor row with `use_floor`
// and then asks `arrives_at` about a round. The interval test calls its rule directly, and the
// last test drives `begin_round` and `advance_turn` itself instead of `step()`.
constexpr std::int32_t kFloor = 0x24000001;

info::floorinf_t floor_record(std::int16_t period, std::int8_t minimum, std::int8_t maximum)
{
    auto record = rothmel::test::blank<info::floorinf_t>();
    record.id = kFloor;
    record.arrival_period = period;
    record.min_population = minimum;
    record.max_population = maximum;
    return record;
}

// Gives the place of the first order of that type, or -1. The result is signed so that -1 can be
// told from a place, and two results can be compared to check which order was issued first.
template <class Order>
std::ptrdiff_t index_of(const act::order_list_t& orders)
{
    for (std::size_t i = 0; i < orders.size(); ++i)
        if (dynamic_cast<const Order*>(orders[i].get()) != nullptr)
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

class TurnUpkeep : public turn_step_fixture {
protected:
    void SetUp() override
    {
        turn_step_fixture::SetUp();
        lay_two_rooms();
        player_ = make_living_player({1, 1});
        system_.floor_id = kFloor;
        system_.turn_step.arrivals = true;
        // The hook checks its arguments on each call and returns no units, so the number of
        // enemies on the floor stays the same from one step to the next.
        system_.hooks.spawn_wanderers.set([this](stratum::horizontal_t, std::int32_t parameter, std::int32_t count) {
            ++spawns_;
            EXPECT_EQ(parameter, 4);
            EXPECT_EQ(count, 1);
            return std::vector<std::shared_ptr<unit::unit_t>>{};
        });
        // A known start value. Whether a step drew a population shows only in this word changing.
        population_word() = 0x12345678u;
    }

    void use_floor(std::int16_t period, std::int8_t minimum, std::int8_t maximum)
    {
        folder_.write("btFloorBrenmora", rothmel::test::fld1_of(std::vector{floor_record(period, minimum, maximum)}));
        // Drops the rows already loaded, so that a second `use_floor` within one test takes
        // effect.
        tables::btFloorBrenmora.invalidate();
    }

    static std::uint32_t& population_word()
    {
        return dungeon_instance().for_update().words[seed_position(seed_role_t::population)];
    }

    // Whether an enemy arrives in the step taken at that round.
    bool arrives_at(std::uint32_t round)
    {
        // Reset for each step, since the answer is true for exactly one spawn call: a leftover
        // count, or two calls in one step, would read as no arrival.
        spawns_ = 0;
        system_.turn.current = round;
        // Both counters get the round, so no test depends on which of them the upkeep reads.
        system_.turn.steps = round;
        step();
        return spawns_ == 1;
    }

    std::int32_t spawns_ = 0;
};

TEST_F(TurnUpkeep, EnemiesArriveEveryPeriodAndTwiceAsOftenInRoundsForAHastedPlayer)
{
    // Equal bounds fix the population at 3 without a draw, which leaves the period and the haste
    // to decide each case.
    use_floor(10, 3, 3);
    struct case_t {
        bool hasted;
        std::uint32_t round;
        bool arrives;
    };
    // Without haste an enemy comes at multiples of 10. The hasted rows agree with halving the
    // round before dividing by the interval of 5: 10 / 2 and 11 / 2 give 5, 21 / 2 gives 10, while
    // 12 / 2 gives 6 and brings nobody.
    const case_t cases[] = {
        {false, 0, true},  {false, 1, false}, {false, 9, false}, {false, 10, true}, {false, 11, false},
        {false, 20, true}, {true, 0, true},   {true, 1, true},   {true, 2, false},  {true, 10, true},
        {true, 11, true},  {true, 12, false}, {true, 21, true},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << "hasted " << c.hasted << " round " << c.round);
        // The player is shared by all cases, so the haste of an earlier row has to go first.
        unit::clear_entries(*player_);
        if (c.hasted)
            unit::add_passives_of(*player_, kFast, 1.0);
        EXPECT_EQ(arrives_at(c.round), c.arrives);
    }
}

TEST_F(TurnUpkeep, TheArrivalIntervalStaysAtLeastOne)
{
    struct case_t {
        std::int32_t period;
        double factor;
        bool hasted;
        std::int32_t interval;
    };
    // Haste halves 10 to 5, but a period of 1 stays 1. Zero and negative factors also give 1, and
    // 30000 x 1e9 stops at the largest 32-bit value instead of overflowing.
    const case_t cases[] = {
        {10, 1.0, false, 10}, {10, 1.0, true, 5},  {1, 1.0, true, 1},   {3, 0.5, true, 1},
        {10, 0.0, false, 1},  {10, -2.0, false, 1}, {10, 1.5, false, 15}, {30000, 1e9, false, 2147483647},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(logic::arrival_interval(c.period, c.factor, c.hasted), c.interval)
            << c.period << " x " << c.factor << (c.hasted ? " hasted" : "");
}

// Half of a period of 1 would round down to 0; it is held at 1, so both an odd and an even round
// bring an enemy.
TEST_F(TurnUpkeep, APeriodOfOneWithAHastedPlayerArrivesEveryRound)
{
    use_floor(1, 3, 3);
    unit::add_passives_of(*player_, kFast, 1.0);
    EXPECT_TRUE(arrives_at(3));
    EXPECT_TRUE(arrives_at(4));
}

TEST_F(TurnUpkeep, ThePopulationIsDrawnOnlyBetweenDistinctBoundsAndAFullFloorGetsNobody)
{
    struct case_t {
        std::int8_t minimum;
        std::int8_t maximum;
        std::int32_t enemies;
        bool draws;
        bool arrives;
    };
    // Only 1..3 draws. The reversed bounds 4..2 act as a population of 4: with 4 enemies present
    // one more still arrives, with 5 none does. A population of -1 is already exceeded by an empty
    // floor.
    const case_t cases[] = {
        {2, 2, 0, false, true}, {4, 2, 4, false, true}, {4, 2, 5, false, false},
        {1, 3, 0, true, true},  {-1, -1, 0, false, false},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.minimum} << ".." << int{c.maximum} << " with " << c.enemies);
        use_floor(10, c.minimum, c.maximum);
        std::vector<std::shared_ptr<unit::enemy_unit_t>> enemies;
        for (std::int32_t i = 0; i < c.enemies; ++i)
            enemies.push_back(make_enemy(kGoblin, 3, 0x0100, {8, 1 + i % 3}));
        const std::uint32_t before = population_word();
        // Round 10 meets the period of 10 in each case, so only the population can refuse the
        // arrival.
        EXPECT_EQ(arrives_at(10), c.arrives);
        EXPECT_EQ(population_word() != before, c.draws);
        // Enemies left standing would count towards the population of the next case.
        for (const auto& enemy : enemies)
            system_.remove_unit(enemy->serial);
    }
}

TEST_F(TurnUpkeep, AnArrivingEnemyGetsItsActorAndTheBattleWithoutArrivalsGetsNone)
{
    use_floor(10, 3, 3);
    // Replaces the counting hook of `SetUp` with one that really makes an enemy, as the actor
    // order needs a unit to show.
    system_.hooks.spawn_wanderers.set([this](stratum::horizontal_t, std::int32_t, std::int32_t) {
        ++spawns_;
        return std::vector<std::shared_ptr<unit::unit_t>>{make_enemy(kGoblin, 3, 0x0100, {8, 1})};
    });
    system_.turn.current = system_.turn.steps = 10;
    const act::order_list_t orders = step();
    const std::ptrdiff_t added = index_of<act::add_unit_actor_t>(orders);
    ASSERT_NE(added, -1);
    EXPECT_EQ(static_cast<const act::add_unit_actor_t&>(*orders[added]).entry, 1);
    system_.turn_step.arrivals = false;
    // Round 20 is due by the period, so the cleared flag alone keeps the enemy away.
    EXPECT_FALSE(arrives_at(20));
}

TEST_F(TurnUpkeep, AnAlertWithOneTurnLeftEndsBeforeTheReservationsAge)
{
    const auto enemy = make_enemy(kGoblin, 3, 0x0100, {8, 1});
    std::unique_ptr<data::reserve_t> record = data::reserve_t::make(kDepartureReservation);
    record->a = id_of(*enemy);
    record->c = 1;
    dung2_instance().reserves.emplace(kDepartureReservation, std::move(record));
    // The order pushed here is a marker: its place in the list shows when the reservations aged.
    system_.hooks.reservation_expired.set([](const data::reserve_t&, act::order_list_t& orders) {
        orders.push_back(std::make_shared<act::still_t>(0, 0, false));
    });
    // One step covers both outcomes: the alert goes from 1 to 0 and ends with its orders, the
    // anacoustic state goes from 2 to 1 and issues none.
    system_.turn_step.alert = timed_state_t{1, 0.0f, 0};
    system_.turn_step.anacoustic = timed_state_t{2, 0.0f, 0};
    const act::order_list_t orders = step();
    const std::ptrdiff_t hidden = index_of<act::show_alert_t>(orders);
    const std::ptrdiff_t aged = index_of<act::still_t>(orders);
    ASSERT_NE(hidden, -1);
    ASSERT_NE(aged, -1);
    EXPECT_LT(hidden, aged);
    EXPECT_FALSE(static_cast<const act::show_alert_t&>(*orders[hidden]).show);
    EXPECT_NE(dynamic_cast<const act::log_t*>(orders[hidden + 1].get()), nullptr);
    EXPECT_FALSE(system_.turn_step.alert.has_value());
    ASSERT_TRUE(system_.turn_step.anacoustic.has_value());
    EXPECT_EQ(system_.turn_step.anacoustic->turns_left, 1);
    EXPECT_EQ(index_of<act::show_anacoustic_t>(orders), -1);
}

// The round is due for an arrival and the alert has one turn left, so an upkeep that ran would
// show in both checks.
TEST_F(TurnUpkeep, ACompanionsOnlyStepSkipsTheUpkeep)
{
    use_floor(10, 3, 3);
    system_.turn_step.alert = timed_state_t{1, 0.0f, 0};
    system_.turn.current = system_.turn.steps = 10;
    act::order_list_t orders;
    logic::begin_round(orders, system_);
    logic::advance_turn(*player_, {}, true, false);
    EXPECT_EQ(spawns_, 0);
    EXPECT_TRUE(system_.turn_step.alert.has_value());
}

}  // namespace
}  // namespace rothmel::battle::test
