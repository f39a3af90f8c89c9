/*
 * Drives the player's turn end one call at a time and checks what it leaves in three places: the
 * player's own values, the counters in system_.turn_end and the game store, and the orders it
 * appends. A new player's first turn end only starts the hunger and HP counts, so long runs expect
 * one turn less than they play, and tests that need a charge at once set turn_ended on the
 * controller beforehand. Orders and system state outlive a call, so tests with several cases clear
 * what the previous case left. The final test goes through end_player_turn instead, which returns
 * its orders.
 */
#include "battle/unit/player_turn_end.h"

#include <limits>
#include <gtest/gtest.h>

#include "battle/act/context_orders.h"
#include "battle/act/down_orders.h"
#include "battle/turn_end_fixture.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::unit {
namespace {

using namespace test;

// Thirty turn ends give 29 counted turns, because the first one only starts the counts; hence the
// kTurns - 1 in the expectations below.
constexpr std::int32_t kTurns = 30;

class PlayerTurnEnd : public turn_end_fixture {
protected:
    void SetUp() override
    {
        turn_end_fixture::SetUp();
        // Entry 3 is the base of the maximum TP and entry 4 its ceiling. At 100 both leave room
        // for the 50 and 60 TP the tests set, so no clamping disturbs the counts.
        use_config({{3, 100}, {4, 100}});
    }

    // A player whose record speaks, so that its speech shows in the orders.
    std::shared_ptr<player_unit_t> make_speaking_player(std::int32_t tp)
    {
        auto player = std::make_shared<player_unit_t>(unit::make_unit_init(
            system_, find_unitinf(kSpeaker), {5, 5}, 0, unit::kPlayerSide, {1, 2, 3, 4}, nullptr));
        // The system shares ownership of the player, so a test that makes a second one must first
        // clear system_.units and the active player cache.
        system_.add_unit(player);
        player->player_set_tp(tp);
        player->player_set_hp(80.0);
        return player;
    }

    std::shared_ptr<player_unit_t> make_player_with(std::int32_t tp, double hp)
    {
        auto player = make_player();
        player->player_set_tp(tp);
        player->player_set_hp(hp);
        return player;
    }

    // Appends to the fixture's orders without clearing them, so a count taken afterwards is the
    // total over the whole run. The caller clears them first if earlier orders would disturb it.
    void run_turn_ends(player_unit_t& player, std::int32_t turns)
    {
        for (std::int32_t turn = 0; turn < turns; ++turn)
            player_turn_end(player, orders, nullptr);
    }
};

TEST_F(PlayerTurnEnd, HungerTakesATpPointEveryTenTurnsAndEverySevenWithACompanion)
{
    struct hunger_case_t {
        bool companion;
        std::int32_t tp_after;
    };
    // Of 30 turn ends 29 count. At one point per ten turns that is 2 points, 50 to 48; at one per
    // seven it is 4 points, 50 to 46.
    for (const hunger_case_t& c : {hunger_case_t{false, 48}, hunger_case_t{true, 46}}) {
        SCOPED_TRACE(c.companion);
        // Each case needs a fresh start: a leftover companion would speed up the hunger, a cached
        // player would be the previous case's, and a hunger count carried over would move the turn
        // at which a point falls.
        system_.units.clear();
        system_.valet_chain.clear();
        system_.active_player_cache.reset();
        reset_store();
        system_.turn_end = {};
        auto player = make_player_with(50, 150.0);
        if (c.companion)
            make_valet(kCompanion, {7, 7}, 0);
        orders.clear();
        run_turn_ends(*player, kTurns);
        EXPECT_EQ(player->player_tp(), c.tp_after) << "the first turn end only starts the count";
        // One order is expected for each lost point, not one for the whole fall.
        EXPECT_EQ(orders_of<act::change_tp_t>(orders).size(), static_cast<std::size_t>(50 - c.tp_after));
    }
}

TEST_F(PlayerTurnEnd, FallingTpSpeaksAtTwentyTenAndZero)
{
    struct speech_case_t {
        std::int32_t tp;
        std::int32_t occasion;  // 0: no speech
    };
    // The speech depends on the value reached, not the one left: 21 falls to 20 and 11 to 10 for
    // occasion 33, 1 falls to 0 for occasion 34, and 15 falls to 14 in silence.
    for (const speech_case_t& c : {speech_case_t{21, 33}, speech_case_t{11, 33}, speech_case_t{1, 34},
                                   speech_case_t{15, 0}}) {
        system_.units.clear();
        system_.active_player_cache.reset();
        auto player = make_speaking_player(c.tp);
        // With the turn already marked as ended once, the single call below charges hunger instead
        // of only starting the count.
        logic::controller_of(*player).turn_ended = true;
        // Matching last_tp to the player's TP shows the turn end no rise, which would restart the
        // hunger count as a meal does.
        dung2_instance().last_tp = c.tp;
        // One short of the 200 that costs a point: a turn adds 20, so this one turn end is certain
        // to take a TP.
        system_.turn_end.hunger = 199;
        orders.clear();
        player_turn_end(*player, orders, nullptr);
        EXPECT_EQ(player->player_tp(), c.tp - 1);
        const auto speeches = orders_of<act::speak_t>(orders);
        if (c.occasion == 0) {
            EXPECT_TRUE(speeches.empty()) << c.tp;
            continue;
        }
        ASSERT_EQ(speeches.size(), 1u) << c.tp;
        ASSERT_EQ(speeches.front()->speech->size(), 1u);
        EXPECT_EQ(speeches.front()->speech->front().kind, c.occasion) << c.tp;
    }
}

TEST_F(PlayerTurnEnd, EatingRestartsTheHungerCount)
{
    auto player = make_player_with(50, 150.0);
    run_turn_ends(*player, 2);
    // Two turn ends, one counted: 20 per turn, which makes ten turns to the 200 that cost a point.
    EXPECT_EQ(system_.turn_end.hunger, 20);
    // TP above what the last turn end saw counts as a meal. The count drops from 20 to 0, and that
    // turn adds nothing to it.
    player->player_set_tp(60);
    run_turn_ends(*player, 1);
    EXPECT_EQ(system_.turn_end.hunger, 0) << "fed: no cost this turn";
}

TEST_F(PlayerTurnEnd, RegenerationComesInWholeHpFromTheAccumulator)
{
    auto player = make_player_with(50, 100.0);
    run_turn_ends(*player, kTurns);
    // HP is gathered in ten-thousandths and only whole points are paid out. At level 1, for
    // example, a turn brings 199 * 75 = 14925 parts, 29 turns bring 432825, and the integer
    // division leaves 43 HP.
    const std::int64_t parts_per_turn = (200 - player->level()) * 75;  // (200 - level) x 1 x 0.5 x 150
    const std::int64_t regenerated = (kTurns - 1) * parts_per_turn / 10000;
    EXPECT_EQ(player->stored_hp(), 100.0 + regenerated);
    EXPECT_TRUE(orders_of<act::pop_hp_t>(orders).empty()) << "regeneration is not listed";
}

TEST_F(PlayerTurnEnd, AStarvingPlayerDrainsHalfAPercentPerTurn)
{
    auto player = make_player_with(0, 100.0);
    run_turn_ends(*player, kTurns);
    // A turn drains 0.75 HP, so 29 turns make 217500 parts, or 21 whole HP. No turn reaches two
    // whole points, so there are as many pop_hp_t orders as HP lost.
    const std::int64_t drained = (kTurns - 1) * 7500 / 10000;  // 0.05 x 150 x 1000 per turn
    EXPECT_EQ(player->stored_hp(), 100.0 - drained);
    EXPECT_EQ(orders_of<act::pop_hp_t>(orders).size(), static_cast<std::size_t>(drained));
}

TEST_F(PlayerTurnEnd, ADrainingFloorAddsTwiceTheDrainWhileTpLasts)
{
    auto player = make_player_with(50, 100.0);
    system_.turn_end.drain = true;
    run_turn_ends(*player, 5);
    // Four counted turns at 15000 parts take 6 HP, 100 to 94. The starving drain is 7500 a turn,
    // so this is twice that, although the player still has TP.
    EXPECT_EQ(player->stored_hp(), 100.0 - 4 * 15000 / 10000) << "no regeneration on a draining floor";
}

TEST_F(PlayerTurnEnd, TheSacrificeMarkStopsHealingFromTheNextTurnOn)
{
    auto player = make_player_with(50, 100.0);
    logic::controller_of(*player).turn_ended = true;
    // A mark of -1 is still pending. The turn end turns it into 1, copies it to store value 25 and
    // wipes the hunger count, here from 150 to 0.
    system_.turn_end.result_mark = -1;
    system_.turn_end.hunger = 150;
    player_turn_end(*player, orders, nullptr);
    EXPECT_EQ(system_.turn_end.result_mark, 1);
    EXPECT_EQ(get_ivalue(25), 1);
    EXPECT_EQ(system_.turn_end.hunger, 0);
    EXPECT_EQ(player->stored_hp(), 100.0) << "no regeneration that turn";

    // With the mark now at 1, a gain of 7 still yields its pop_hp_t order, but neither the stored
    // HP nor a change_hp_t order follows.
    grant(*player, kFixedGain7);
    orders.clear();
    player_turn_end(*player, orders, nullptr);
    EXPECT_EQ(player->stored_hp(), 100.0) << "the gain is shown but not kept";
    EXPECT_EQ(orders_of<act::pop_hp_t>(orders).size(), 1u);
    EXPECT_TRUE(orders_of<act::change_hp_t>(orders).empty());
}

TEST_F(PlayerTurnEnd, TheTimeStopEndsAtItsLastTurnEnd)
{
    auto player = make_player_with(50, 150.0);
    // The stop counts down even on the player's very first turn end, so a stop of 1 ends in a
    // single call. A stop of 3 is silent for two calls and ends on the third.
    for (const std::int32_t turns : {1, 3}) {
        system_.field_conditions.time_stop = turns;
        for (std::int32_t turn = 1; turn <= turns; ++turn) {
            orders.clear();
            player_turn_end(*player, orders, nullptr);
            const bool ends = turn == turns;
            EXPECT_EQ(orders_of<act::restore_the_world_t>(orders).size(), ends ? 1u : 0u) << turns << " " << turn;
        }
        EXPECT_EQ(log_lines(orders).back(), u"Time flows for [80ffff]Hero[]");
    }
    orders.clear();
    // The pending loss is an optional value that is shown once and then emptied, so the second
    // call has nothing to show.
    system_.field_conditions.loss = 1;
    player_turn_end(*player, orders, nullptr);
    EXPECT_EQ(orders_of<act::show_loss_t>(orders).size(), 1u);
    EXPECT_FALSE(system_.field_conditions.loss.has_value());
    orders.clear();
    player_turn_end(*player, orders, nullptr);
    EXPECT_TRUE(orders_of<act::show_loss_t>(orders).empty()) << "nothing pending, nothing shown";
}

TEST_F(PlayerTurnEnd, ADeadPlayerFallsWithTheCauseOfItsFirstLoss)
{
    // Clears the latest result first, so that the values checked below can only come from this
    // fall.
    reset_latest_result();
    auto player = make_player_with(50, 3.0);
    // A loss of 5 against 3 HP kills on the first turn end: granted gains and losses apply there,
    // although the hunger and regeneration counts only start.
    grant(*player, kFixedLoss5);
    player_turn_end(*player, orders, nullptr);
    EXPECT_EQ(log_lines(orders).back(), u"[80ffff]Hero[] has fallen");
    const result_t& result = result_section().get();
    EXPECT_EQ(result.result, 3);
    EXPECT_EQ(result.value, 0);
    EXPECT_EQ(result.flags & 0xFFu, 0x40u) << "a loss of its own: the player felled itself";
}

TEST_F(PlayerTurnEnd, PeriodicSummonsFirstScheduleThenSpawnUpToTheirCap)
{
    auto player = make_player_with(50, 150.0);
    // Zero means that no summons is scheduled, which is what makes the first case schedule instead
    // of spawn.
    set_next_summon_turn(dungeon_instance().for_update(), 0);
    std::vector<std::int32_t> spawned;
    system_.hooks.spawn_units.set([&](std::int32_t count, const std::shared_ptr<void>& token) {
        EXPECT_NE(token, nullptr);
        spawned.push_back(count);
        return count;
    });
    struct summons_case_t {
        const char* name;
        std::int32_t source;
        std::uint32_t turn;
        std::int32_t spawned;  // 0: nothing spawned
        std::int32_t next;
    };
    // The cases run in order and share the scheduled turn: turn 1 sets 4, turn 3 leaves it, turn 4
    // spawns 2 and sets 7. The capped source then finds 7 due, spawns nobody and still moves on to
    // 12. The last case adds 3 to a turn beyond the int range and must stop at its maximum instead
    // of wrapping.
    const std::vector<summons_case_t> cases{
        {"the first turn end only schedules", kSummonsEvery3, 1, 0, 4},
        {"before the scheduled turn nothing happens", kSummonsEvery3, 3, 0, 4},
        {"at the scheduled turn the step is spawned", kSummonsEvery3, 4, 2, 7},
        {"a cap already reached adds nothing", kSummonsCapped, 7, 0, 12},
        {"a turn past the int range keeps the next one at the last turn", kSummonsEvery3, 0xFFFFFFFFu, 2,
         std::numeric_limits<std::int32_t>::max()},
    };
    for (const summons_case_t& c : cases) {
        // Removes the previous case's passive, so that exactly one summons source is in force; the
        // scheduled turn stays, since it lives in the dungeon record.
        unit::clear_entries(*player);
        grant(*player, c.source);
        spawned.clear();
        orders.clear();
        system_.turn.current = c.turn;
        player_turn_end(*player, orders, nullptr);
        EXPECT_EQ(spawned, c.spawned == 0 ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{c.spawned})
            << c.name;
        const auto discards = orders_of<act::discard_t>(orders);
        ASSERT_EQ(discards.size(), c.spawned == 0 ? 0u : 1u) << c.name;
        if (!discards.empty()) {
            EXPECT_EQ(discards.front()->unit, 0) << "about nobody";
            EXPECT_TRUE(discards.front()->wait_units);
        }
        EXPECT_EQ(next_summon_turn(dungeon_instance().get()), c.next) << c.name;
    }
    unit::clear_entries(*player);
    player_turn_end(*player, orders, nullptr);
    EXPECT_EQ(next_summon_turn(dungeon_instance().get()), 0) << "without the passive nothing stays scheduled";
}

TEST_F(PlayerTurnEnd, AnEmptyDpGaugeSendsTheSummonedCompanionAway)
{
    // Without deviltry skills the gauge's cap is 0: a drain always empties it.
    struct drain_case_t {
        bool summoned;
        bool leaves;
    };
    for (const drain_case_t& c : {drain_case_t{false, false}, drain_case_t{true, true}}) {
        system_.units.clear();
        system_.valet_chain.clear();
        system_.active_player_cache.reset();
        auto player = make_player_with(50, 150.0);
        auto valet = make_valet(kCompanion, {6, 5}, 0);
        valet->summoned = c.summoned;
        // A companion that was not summoned costs no DP, so the gauge is not drained and it stays.
        // A summoned one takes the 0.5 down to the cap of 0 and is removed from the system.
        player->player_set_dp(0.5f);
        orders.clear();
        player_turn_end(*player, orders, nullptr);
        EXPECT_EQ(orders_of<act::change_dp_t>(orders).size(), c.leaves ? 1u : 0u) << c.summoned;
        EXPECT_EQ(system_.find_unit(valet->serial) == nullptr, c.leaves) << c.summoned;
        EXPECT_EQ(orders_of<act::dead_to_hide_t>(orders).size(), c.leaves ? 1u : 0u) << c.summoned;
    }
}

TEST_F(PlayerTurnEnd, TheTurnStepSkipsTheTurnEndInTheSlowPhase)
{
    auto player = make_player_with(50, 150.0);
    logic::controller_of(*player).slow_phase = 1;
    system_.field_conditions.time_stop = 1;
    // In the slow phase the turn is still marked as ended in both slots, but the time stop keeps
    // its last turn.
    end_player_turn(system_);
    EXPECT_EQ(system_.field_conditions.time_stop, 1) << "no turn end ran";
    EXPECT_EQ(system_.turn_end.ended[0], 1);
    EXPECT_EQ(system_.turn_end.ended[1], 1);
    logic::controller_of(*player).slow_phase = 0;
    // Out of the slow phase the same step runs the turn end, and the time stop still waiting at 1
    // ends at once.
    EXPECT_EQ(orders_of<act::restore_the_world_t>(end_player_turn(system_)).size(), 1u);
}

}  // namespace
}  // namespace rothmel::battle::unit
