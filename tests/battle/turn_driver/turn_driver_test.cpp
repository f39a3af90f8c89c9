// Whole headless turns of the demo's saved battle on the open field of the demo's first floor
// layout: a defeat through a turn end, a reservation counted down by the turns across a save,
// and the same turns giving the same orders and the same saved bytes in one process and in
// another.
#include "battle/turn_driver/turn_driver.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>

#include "battle/act/actor_orders.h"
#include "battle/act/context_orders.h"
#include "battle/act/down_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/level_orders.h"
#include "battle/demo_battle_fixture.h"
#include "battle/logic/ai/npc_act.h"
#include "battle/logic/turn/turn_start.h"
#include "battle/support/order_stamp.h"
#include "battle/support/reservations.h"
#include "battle/text/battle_text_fixture.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/npc_turn_end.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/game_store.h"

// Runs the demo's saved battle headless and compares what comes out: the order lists and the saved
// bytes of store and battle. The fixture supplies the demo's tables, and replay_record folds
// twenty turns into one string, so two runs can be compared with a single equality. The other
// tests build a turn_driver_t themselves and change the battle through passives or reservations.
// The store and the order stamp outlive a driver, so a run that has to be reproducible resets both
// before it restores the battle. For the comparison across processes the executable starts itself
// again, and ReplayIntoFile hands its record back through a file.
extern char** environ;

namespace rothmel::battle::test {
namespace {

constexpr std::int32_t kDemoLossCondition = 0x04000002;  // kind 22: 5 HP a turn
constexpr std::int32_t kDemoDepartureSkill = 0x0300000a;  // kind 89 for two turns
constexpr std::int32_t kReplayTurns = 20;
constexpr const char* kReplayFileVariable = "ROTHMEL_TURN_REPLAY_FILE";

// What a turn's orders say, field by field, as text.
std::string fingerprint(const act::order_list_t& orders)
{
    // One line per order, so the sequence counts as well as the content. An order of a kind not
    // tested below adds its type name alone.
    std::ostringstream out;
    for (const auto& order : orders) {
        const act::order_t& o = *order;
        // The name is whatever the compiler gives the type, which is enough here because both
        // processes run the same executable.
        out << typeid(o).name();
        // These are separate ifs rather than a chain, so an order that matches several of the
        // types writes the fields of each.
        if (const auto* top = dynamic_cast<const act::toppable_t*>(&o)) {
            out << " u" << top->unit << " c" << top->chain << " w" << top->wait_units << " t";
            for (const std::int32_t target : top->targets)
                out << target << ',';
        }
        if (const auto* line = dynamic_cast<const act::log_t*>(&o)) {
            // Each UTF-16 unit is narrowed to one char. ASCII comes through unchanged, which the
            // search for "was destroyed." relies on; the result is meant for comparing, not for
            // display.
            const std::u16string text(line->text.view());
            out << " \"" << std::string(text.begin(), text.end()) << "\" " << line->delay << ' ' << line->order_key;
        }
        if (const auto* change = dynamic_cast<const act::change_hp_t*>(&o))
            out << ' ' << change->target << ' ' << change->hp.before << '>' << change->hp.after << ' ' << change->delay;
        if (const auto* pop = dynamic_cast<const act::pop_hp_t*>(&o))
            out << ' ' << pop->target << ' ' << pop->hp.delta << '@' << pop->delay;
        out << '\n';
    }
    return out.str();
}

class TurnDriver : public demo_battle_fixture {
protected:
    void SetUp() override
    {
        demo_battle_fixture::SetUp();
        folder_.write("btRoom", demo_file_bytes(demo_stage() / "data" / "btRoom.dat"));
        // The English texts are what let a test look for an English phrase in a fingerprint.
        folder_.write("btText", demo_file_bytes(demo_stage() / "en-US" / "data" / "btText.dat"));
    }
    // The turns' fingerprints and the bytes after the last, as one text.
    static std::string replay_record()
    {
        // What outlives a battle has to start equal: the store, its drop streaks and the order
        // stamp. Otherwise a second replay in this process would go on from where the first one
        // stopped.
        reset_demo_store();
        // The store's drop streaks are seeded at random when it is made; a replay starts them alike.
        for (streak_t& streak : rdrp_section())
            streak.engine.set_state(0x2545F4914F6CDD1Dull);
        order_stamp() = 0;
        // Built only after the resets, so the battle is restored onto the fresh store.
        turn_driver_t driver(demo_battle());
        driver.run(kReplayTurns);
        std::string record;
        // The "--" line closes a turn, so an order that slips into the next turn changes the
        // record even if the overall sequence stays the same.
        for (const driven_turn_t& turn : driver.turns)
            record += fingerprint(turn.orders) + "--\n";
        const driven_turn_t& last = driver.turns.back();
        // The saved bytes may contain zeros; appending by iterators keeps them, and string
        // equality compares them too.
        record.append(last.store.begin(), last.store.end());
        record.append(last.battle.begin(), last.battle.end());
        return record;
    }

    battle_text_scope_t texts_;
};

TEST_F(TurnDriver, AnEnemyDyingOfItsTurnLossIsPresentedAndProcessed)
{
    turn_driver_t driver(demo_battle());
    // This pointer keeps the enemy alive after the turn end has taken it out of the battle, so its
    // serial can still be read for the lookup below.
    std::shared_ptr<unit::enemy_unit_t> slime;
    for (const auto& [serial, unit] : driver.battle.units)
        if (unit->race() == kDemoSlime && !slime)
            slime = std::dynamic_pointer_cast<unit::enemy_unit_t>(unit);
    ASSERT_NE(slime, nullptr);
    // With 3 HP left and a loss of 5, a single turn end is enough to kill it.
    slime->set_stored_hp(3.0, false);
    unit::add_passives_of(*slime, kDemoLossCondition, 10.0);

    act::order_list_t orders;
    unit::enemy_turn_end(*slime, orders, nullptr);
    EXPECT_EQ(driver.battle.find_unit(slime->serial), nullptr);
    // Only four kinds are collected, so log lines and other orders in between do not disturb the
    // check that the HP change comes first, then its number, the death and the hiding.
    std::vector<std::string> kinds;
    for (const auto& order : orders)
        if (dynamic_cast<act::change_hp_t*>(order.get()) || dynamic_cast<act::pop_hp_t*>(order.get()) ||
            dynamic_cast<act::dead_anime_t*>(order.get()) || dynamic_cast<act::dead_to_hide_t*>(order.get()))
            kinds.push_back(typeid(*order).name());
    EXPECT_EQ(kinds, (std::vector<std::string>{typeid(act::change_hp_t).name(), typeid(act::pop_hp_t).name(),
                                               typeid(act::dead_anime_t).name(), typeid(act::dead_to_hide_t).name()}));
    const std::string all = fingerprint(orders);
    EXPECT_NE(all.find("was destroyed."), std::string::npos) << all;
}

// Returns the first match in the map's own order, or null when no unit has the race, so callers
// assert on the result before using it.
std::shared_ptr<unit::unit_t> first_of_race(const system_t& battle, std::int32_t race)
{
    for (const auto& [serial, unit] : battle.units)
        if (unit->race() == race)
            return unit;
    return nullptr;
}

// The turns at whose end a reservation fell due, with its owner then.
struct expiries_t {
    // The hook keeps this object's address and a reference to the caller's turn counter, so both
    // must outlive the battle's use of it. The counter is read when a reservation ends, not when
    // watch is called, which is how one hook can serve a whole loop of turns.
    void watch(system_t& battle, const std::int32_t& turn)
    {
        battle.hooks.reservation_expired.set([this, &turn](const data::reserve_t& record, act::order_list_t&) {
            ended.emplace_back(turn, reservation_owner(record));
        });
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> ended;
};

TEST_F(TurnDriver, AReservationForTwoTurnsEndsInTheThirdAcrossASaveOrAtOnceWhenCancelled)
{
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled after the first turn" : "left to end");
        reset_demo_store();
        // A load resets the game data and its tables: the record is looked up again after one.
        const info::skillinf_t* departure = find_skillinf(kDemoDepartureSkill);
        ASSERT_NE(departure, nullptr);
        // The two watches share this counter; it stands at 1 while the first battle runs its
        // single turn.
        std::int32_t turn = 1;
        expiries_t expiries;
        turn_driver_t before(demo_battle());
        expiries.watch(before.battle, turn);
        const std::shared_ptr<unit::unit_t> slime = first_of_race(before.battle, kDemoSlime);
        ASSERT_NE(slime, nullptr);
        act::action_t use;
        reserve_before_compute(kDepartureReservation, *departure, before.battle, *slime, use);
        before.run(1);

        // Saved after the first turn and loaded into a battle that numbers its objects elsewhere.
        const driven_turn_t& saved = before.turns.back();
        // Emptying the store first means that the reservation found below can only have come from
        // the saved bytes. They are read in before the battle is restored, so the reservation is
        // already there when the units get their new serials.
        reset_demo_store();
        ASSERT_TRUE(ReadGameDataSections(saved.store.data(), saved.store.data() + saved.store.size()));
        turn_driver_t after(saved.battle, 0x40);
        expiries.watch(after.battle, turn);
        const std::shared_ptr<unit::unit_t> owner = first_of_race(after.battle, kDemoSlime);
        ASSERT_NE(owner, nullptr);
        // If both serials were equal, the owner check below would pass even with a reservation
        // still pointing at the old number.
        ASSERT_NE(owner->serial, slime->serial);
        const std::int32_t relinked = static_cast<std::int32_t>(owner->serial);
        ASSERT_EQ(dung2_instance().reserves.size(), 1u);
        EXPECT_EQ(reservation_owner(*dung2_instance().reserves.begin()->second), relinked);
        if (cancelled) {
            departure = find_skillinf(kDemoDepartureSkill);
            ASSERT_NE(departure, nullptr);
            // The cancelling form is a copy of the skill's row with -1 in params[1] and the
            // standing reservation's effect in params[0]. Working on a copy leaves the table's row
            // as it was.
            auto cancel = *departure;
            cancel.params[1] = -1;
            cancel.params[0] = reservation_effect(*dung2_instance().reserves.begin()->second);
            reserve_before_compute(kDepartureReservation, cancel, after.battle, *owner, use);
        }
        // The loop variable is the counter the hook reads. Reserved before turn 1 for two turns,
        // the effect falls due at the end of turn 3, giving the one entry {3, relinked}; turn 4
        // shows that it does not fire again. A cancelled one leaves the list empty.
        for (turn = 2; turn <= 4; ++turn)
            after.run(1);

        const auto expected = cancelled ? std::vector<std::pair<std::int32_t, std::int32_t>>{}
                                        : std::vector<std::pair<std::int32_t, std::int32_t>>{{3, relinked}};
        EXPECT_EQ(expiries.ended, expected);
        EXPECT_TRUE(dung2_instance().reserves.empty());
    }
}

// The turn logic's own step and the NPCs' acts in place of the stand-ins for as long as it
// lives.
struct turn_step_installed_t {
    turn_step_installed_t()
    {
        logic::install_turn_step();
        logic::install_npc_act();
    }
    ~turn_step_installed_t()
    {
        // Removed in the reverse order of installing. Being in a destructor, this also runs when a
        // failed ASSERT leaves the test early.
        logic::remove_npc_act();
        logic::remove_turn_step();
    }
};

TEST_F(TurnDriver, TwentyTurnsOfTheTurnStepRunTheSameTwiceAndEachEndsOnce)
{
    const turn_step_installed_t installed;
    const std::string first = replay_record();
    EXPECT_EQ(replay_record(), first);
    reset_demo_store();
    order_stamp() = 0;
    turn_driver_t driver(demo_battle());
    driver.run(3);
    for (const driven_turn_t& turn : driver.turns) {
        // Checked with ASSERT because back() on an empty list is undefined. The last order being a
        // turn end, and the count being 1, together rule out one in the middle.
        ASSERT_FALSE(turn.orders.empty());
        EXPECT_NE(dynamic_cast<const act::turnend_t*>(turn.orders.back().get()), nullptr);
        EXPECT_EQ(std::count_if(turn.orders.begin(), turn.orders.end(),
                                [](const auto& order) { return dynamic_cast<const act::turnend_t*>(order.get()) != nullptr; }),
                  1);
    }
}

TEST_F(TurnDriver, TwentyTurnsRunTheSameTwiceInOneProcessAndInAnother)
{
    const std::string first = replay_record();
    EXPECT_EQ(replay_record(), first);

    // The process id keeps test processes running side by side from sharing a file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("rothmel_turn_replay_" + std::to_string(getpid()) + ".bin");
    std::filesystem::remove(file);
    const std::string filter = "--gtest_filter=TurnDriver.ReplayIntoFile";
    const std::string variable = std::string(kReplayFileVariable) + "=" + file.string();
    char* argv[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(filter.c_str()), nullptr};
    // The child runs the one test whatever shard this process runs in.
    const auto shard_setting = [](std::string_view entry) {
        // Both prefixes are needed: the first covers GTEST_SHARD_INDEX but not GTEST_TOTAL_SHARDS.
        // With sharding left on, the child could run no test at all and still exit with 0.
        return entry.starts_with("GTEST_SHARD") || entry.starts_with("GTEST_TOTAL_SHARDS");
    };
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (!shard_setting(*e))
            env.push_back(*e);
    env.push_back(const_cast<char*>(variable.c_str()));
    // The environment array must end in a null pointer, and the strings it points to must live
    // until the spawn returns.
    env.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, env.data()), 0);
    int status = 0;
    // Waiting here ensures that the child has finished writing before the file is read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A skipped test also exits with 0, so this alone does not prove that a record was written; a
    // missing file reads as an empty string and fails the comparison below.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(file, std::ios::binary);
    const std::string other((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(other, first);
    std::filesystem::remove(file);
}

// The other process's half of the replay test; skipped unless that test starts it.
TEST_F(TurnDriver, ReplayIntoFile)
{
    const char* path = std::getenv(kReplayFileVariable);
    if (path == nullptr)
        GTEST_SKIP() << "run by TwentyTurnsRunTheSameTwiceInOneProcessAndInAnother";
    // The temporary stream closes at the end of the statement, which writes out the record before
    // the test returns.
    std::ofstream(path, std::ios::binary) << replay_record();
}

}  // namespace
}  // namespace rothmel::battle::test
