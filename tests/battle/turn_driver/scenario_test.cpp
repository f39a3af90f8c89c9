// Scenario files over the demo's tables: bad files are refused with a logged error naming the
// fault, each command kind goes through the turn step as the game takes it, and the duel's 50
// commands (a walker falls) dump the same twice in one process, in the tool run twice, and in
// both alike.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/move.h"
#include "battle/text/battle_texts.h"
#include "battle/text/text_table.h"
#include "battle/demo_battle_fixture.h"
#include "battle/turn_driver/turn_driver.h"
#include "battle/unit/player_unit.h"
#include "tools/battlesim/battle_dump.h"
#include "tools/battlesim/scenario.h"
#include "tools/battlesim/scenario_battle.h"
#include "zentlib/data/data_fixture.h"

// Scenarios come from JSON text or a file, are read by battlesim, and are then played either
// command by command or whole, as a text dump. The first tests check only the reader, one changed
// key or value at a time against a small valid scenario. The next ones keep a battle open and look
// at the orders each command returns and at the units afterwards. The last ones compare dumps, in
// this process and from the spawned tool, and check which battle texts outlive a battle. The
// fixture's SetUp puts the demo's tables in place before each of them.
extern char** environ;

namespace rothmel::battle::test {
namespace {

using battlesim::command_kind_t;
using battlesim::scenario_command_t;

constexpr std::int32_t kDemoAimedStrike = 0x03000090;
// The read in this process and the spawned tool both take this path, so the dumps compared come
// from one file.
const std::filesystem::path kDuel = std::filesystem::path(ROTHMEL_SOURCE_DIR) / "tests/battle/turn_driver/scenarios/duel.json";

// A hero facing a walker on a small floor, with the commands given.
std::string small_scenario(const std::string& commands)
{
    // The bad cases below edit this text by searching for exact pieces such as "7", "enemy" or
    // "\"x\": 5" and changing the first match. Keep the spelling, the spacing and the order: the
    // first 7 must stay the battle seed, and a piece that is no longer found makes replace throw
    // std::out_of_range. The walker's id is decimal on purpose of coverage: 16777474 is
    // 0x01000102, while the hero's is a hex string.
    return R"({"seeds": {"battle": 7, "store": 9}, "floor": {"width": 8, "height": 6},
               "units": [{"id": "0x01000001", "side": "player", "x": 4, "z": 4, "dir": 2},
                         {"id": 16777474, "side": "enemy", "x": 5, "z": 4, "dir": 6, "level": 2}],
               "commands": [)" +
           commands + "]}";
}

class Scenario : public demo_battle_fixture {
protected:
    void SetUp() override
    {
        demo_battle_fixture::SetUp();
        // Each table is stored under its file name without the extension. The iteration order is
        // unspecified, so no table may rely on another being written first.
        for (const auto& entry : std::filesystem::directory_iterator(demo_stage() / "data"))
            folder_.write(entry.path().stem().string(), demo_file_bytes(entry.path()));
        // The loop above walks only the data folder and does not descend, so the texts of the
        // language folder are added by hand.
        folder_.write("btText", demo_file_bytes(demo_stage() / "en-US" / "data" / "btText.dat"));
    }

    // The fields are filled by position, so the order here must follow the struct's. Skill and
    // item have the same type, and swapping them would still compile. A dir of -1 stands for no
    // direction given.
    static scenario_command_t command(command_kind_t kind, std::int32_t dir = -1, std::int32_t skill = 0,
                                      std::int32_t item = 0)
    {
        return {kind, dir, skill, item};
    }
};

// The text is a std::string because most cases are put together at run time, while the name and
// the fault are literals.
struct bad_case_t {
    const char* name;
    std::string text;
    const char* fault;  // a part of the logged error
};

// Each case must give exactly one log line, so a new case should carry a single fault, or one the
// reader meets before any other.
TEST_F(Scenario, BadFilesAreRefusedWithALoggedErrorNamingTheFault)
{
    // The bound is inclusive, which gives one unit more than allowed: 65 for a limit of 64. They
    // stand at x 2 to 66 in one row, each on its own cell and inside the 100 wide floor, so that
    // neither place nor overlap is at fault. There is no player among them either, yet the count
    // is the error expected.
    std::string many_units;
    for (int i = 0; i <= static_cast<int>(battlesim::kMaxUnits); ++i)
        many_units += std::string(i == 0 ? "" : ",") + R"({"id": "0x01000101", "side": "enemy", "x": )" +
                      std::to_string(i + 2) + R"(, "z": 2})";
    // Again one over the limit, 1001 commands for 1000. A pass takes no other key, so each entry
    // is valid by itself.
    std::string many_commands;
    for (int i = 0; i <= static_cast<int>(battlesim::kMaxCommands); ++i)
        many_commands += std::string(i == 0 ? "" : ",") + R"({"command": "pass"})";
    const std::string player = R"({"id": "0x01000001", "side": "player", "x": 2, "z": 2})";
    // The cells inside the walls run from 2 to the width plus 1, here 2 to 101. The boss at x 101
    // therefore has a valid cell of its own and is refused for the cells it covers beyond it.
    const auto with_units = [](const std::string& units) {
        return R"({"seeds": {"battle": 1, "store": 1}, "floor": {"width": 100, "height": 3}, "units": [)" + units +
               R"(], "commands": []})";
    };
    // Replacing the first character swaps the opening brace for a brace and a new key, and the
    // rest of the object follows unchanged. The edge values sit just outside their range: with a
    // width of 8 a unit may stand at x 2 to 9, so 1 and 10 are tried. Ids are reported in hex
    // whatever form they had, so 16777999 comes back as 0x0100030f.
    const std::vector<bad_case_t> cases{
        {"not JSON", "{\"seeds\": ", "error"},
        {"not an object", "[1, 2]", "scenario: not an object"},
        {"unknown top key", small_scenario("").replace(0, 1, R"({"turns": 3, )"), "unknown key \"turns\""},
        {"missing seeds", R"({"floor": {"width": 4, "height": 4}, "units": [], "commands": []})", "missing \"seeds\""},
        {"zero seed", small_scenario("").replace(small_scenario("").find("7"), 1, "0"), "seeds.battle: a seed of 0"},
        {"seed text", small_scenario("").replace(small_scenario("").find("7"), 1, "\"0xZZ\""), "not a whole number"},
        {"floor too wide", small_scenario("").replace(small_scenario("").find("\"width\": 8"), 10, "\"width\": 257"),
         "floor.width: 257 is outside 1 to 256"},
        {"empty floor", small_scenario("").replace(small_scenario("").find("\"height\": 6"), 11, "\"height\": 0"),
         "floor.height: 0 is outside"},
        {"unit on the wall", small_scenario("").replace(small_scenario("").find("\"x\": 5"), 6, "\"x\": 1"),
         "units[1].x: 1 is outside 2 to 9"},
        {"unit off the floor", small_scenario("").replace(small_scenario("").find("\"x\": 5"), 6, "\"x\": 10"),
         "units[1].x: 10 is outside 2 to 9"},
        {"unit facing nowhere", small_scenario("").replace(small_scenario("").find("\"dir\": 6"), 8, "\"dir\": 8"),
         "units[1].dir: 8 is outside 0 to 7"},
        {"unknown unit key", small_scenario("").replace(small_scenario("").find("\"level\""), 7, "\"hp\""),
         "units[1]: unknown key \"hp\""},
        {"unknown side", small_scenario("").replace(small_scenario("").find("enemy"), 5, "neutral"),
         "unknown side \"neutral\""},
        {"no unit row", small_scenario("").replace(small_scenario("").find("16777474"), 8, "16777999"),
         "units[1].id: no unit table row 0x0100030f"},
        {"two units on a cell", small_scenario("").replace(small_scenario("").find("\"x\": 5"), 6, "\"x\": 4"),
         "units[1]: stands on units[0]"},
        {"a boss over the edge", with_units(player + R"(, {"id": "0x01000180", "side": "boss", "x": 101, "z": 2})"),
         "runs off the field"},
        {"no player", with_units(R"({"id": "0x01000101", "side": "enemy", "x": 3, "z": 3})"), "0 player units"},
        {"two players", with_units(player + R"(, {"id": "0x01000001", "side": "player", "x": 4, "z": 4})"),
         "2 player units"},
        {"a player's level", with_units(R"({"id": "0x01000001", "side": "player", "x": 2, "z": 2, "level": 3})"),
         "\"level\" is for enemies"},
        {"too many units", with_units(many_units), "more than the 64 allowed"},
        {"too many commands", small_scenario(many_commands), "more than the 1000 allowed"},
        {"unknown command", small_scenario(R"({"command": "fly"})"), "commands[0].command: unknown command \"fly\""},
        {"a step with no direction", small_scenario(R"({"command": "step"})"), "commands[0]: missing \"dir\""},
        {"a pass with a direction", small_scenario(R"({"command": "pass", "dir": 2})"), "unknown key \"dir\""},
        {"an attack off the compass", small_scenario(R"({"command": "attack", "dir": -1})"),
         "commands[0].dir: -1 is outside 0 to 7"},
        {"no skill row", small_scenario(R"({"command": "skill", "skill": "0x03000fff", "dir": 2})"),
         "commands[0].skill: no skill table row 0x03000fff"},
        {"no item row", small_scenario(R"({"command": "throw", "item": 1, "skill": "0x03000050", "dir": 2})"),
         "commands[0].item: no unit table row 0x00000001"},
        {"no row for the chosen unit",
         small_scenario(R"({"command": "skill", "skill": "0x03000150", "dir": 2, "chosen": 2})"),
         "commands[0].chosen: no unit table row 0x00000002"},
        {"a choice with a step", small_scenario(R"({"command": "step", "dir": 2, "chosen": "0x01000010"})"),
         "unknown key \"chosen\""},
        {"a skill on a place the bag lacks",
         small_scenario(R"({"command": "skill", "skill": "0x030000d3", "dir": 2, "on": 0})"),
         "commands[0].on: 0 is outside the bag's 0 items"},
        {"a step on a carried item", small_scenario(R"({"command": "step", "dir": 2, "on": 0})"), "unknown key \"on\""},
        {"a bag that is no list", small_scenario("").replace(0, 1, R"({"bag": "0x00000101", )"),
         "bag: missing or not a list"},
        {"no row for a bag item", small_scenario("").replace(0, 1, R"({"bag": ["0x00000101", 1], )"),
         "bag[1]: no unit table row 0x00000001"},
        {"a worn herb", small_scenario("").replace(0, 1, R"({"worn": ["0x00000101"], )"),
         "worn[0]: 0x00000101 is of type 10, not worn"},
        {"a collected herb", small_scenario("").replace(0, 1, R"({"collected": ["0x00000101"], )"),
         "collected[0]: 0x00000101 is of type 10, no companion"},
        {"no row for the floor", small_scenario("").replace(small_scenario("").find("\"height\": 6}"), 12, R"("height": 6, "record": 1})"),
         "floor.record: no floor table row 0x00000001"},
        {"money below 0", small_scenario("").replace(0, 1, R"({"money": -1, )"), "scenario.money: -1 is outside 0 to 99999999"},
        {"money over the cap", small_scenario("").replace(0, 1, R"({"money": 100000000, )"),
         "scenario.money: 100000000 is outside 0 to 99999999"},
    };
    for (const bad_case_t& bad : cases) {
        SCOPED_TRACE(bad.name);
        // The capture lives for one pass of the loop, so the line count below is that of this case
        // alone.
        rothmel::test::log_capture_t log;
        EXPECT_FALSE(battlesim::read_scenario("case.json", bad.text).has_value());
        const std::vector<std::string> lines = log.lines();
        // This stops the test before lines[0] is read from an empty list; the cases after the
        // failing one are then not run.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("error"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(bad.fault), std::string::npos) << lines[0];
    }
}

// The two commands cover what may be left out and what may be written short: a wait without a
// direction, and an item id of three hex digits.
TEST_F(Scenario, AFileIsReadWithItsIdsDefaultsAndCommands)
{
    const auto scenario = battlesim::read_scenario(
        "small.json", small_scenario(R"({"command": "wait"}, {"command": "throw", "item": "0x101", "skill": "0x03000050", "dir": 5})"));
    ASSERT_TRUE(scenario.has_value());
    EXPECT_EQ(scenario->battle_seed, 7u);
    EXPECT_EQ(scenario->width, 8);
    ASSERT_EQ(scenario->units.size(), 2u);
    EXPECT_EQ(scenario->units[0].id, kDemoHero);
    // The hero has no "level" key, so this is the default; the walker's 2 further down is read
    // from the text.
    EXPECT_EQ(scenario->units[0].level, 1);
    EXPECT_EQ(scenario->units[1].side, battlesim::side_t::enemy);
    EXPECT_EQ(scenario->units[1].level, 2);
    ASSERT_EQ(scenario->commands.size(), 2u);
    EXPECT_EQ(battlesim::describe(scenario->commands[0]), "wait");
    // The id written as 0x101 is printed with all eight digits, so the description does not depend
    // on how the file spelled it.
    EXPECT_EQ(battlesim::describe(scenario->commands[1]), "throw dir 5 skill 0x03000050 item 0x00000101");
}

// The cast gives null for an order of another type, and for a null entry, so neither is counted.
// Types derived from Order do count.
template <class Order>
std::size_t count_of(const act::order_list_t& orders)
{
    return static_cast<std::size_t>(std::count_if(orders.begin(), orders.end(), [](const auto& order) {
        return dynamic_cast<const Order*>(order.get()) != nullptr;
    }));
}

// The pointer returned belongs to the list's order and is valid only as long as that order lives,
// so keep the list in a variable while using it. Null means no such order, which callers must
// check before reading a field.
template <class Order>
const Order* first_of(const act::order_list_t& orders)
{
    for (const auto& order : orders)
        if (const auto* found = dynamic_cast<const Order*>(order.get()))
            return found;
    return nullptr;
}

// The commands share one battle and build on each other, so their order matters. Direction 2 is
// one cell along x and 4 is one cell along z. The step takes the hero from (4, 4) to (4, 5), and
// from there direction 1, x plus 1 and z minus 1, points at the walker's cell (5, 4), which the
// attack and the strike need.
TEST_F(Scenario, EachCommandIsOneStepOfTheTurnLogic)
{
    const auto scenario = battlesim::read_scenario("small.json", small_scenario(""));
    ASSERT_TRUE(scenario.has_value());
    battlesim::scenario_battle_t played(*scenario);
    const std::shared_ptr<unit::player_unit_t> hero = played.battle.active_player();
    ASSERT_NE(hero, nullptr);
    std::shared_ptr<unit::unit_t> walker;
    // The scenario has two units, so the one that is not the hero is the walker.
    for (const auto& [serial, unit] : played.battle.units)
        if (unit != hero)
            walker = unit;
    ASSERT_NE(walker, nullptr);

    // Into the walker: refused, no turn.
    EXPECT_TRUE(played.run(command(command_kind_t::step, 2)).empty());
    EXPECT_EQ(hero->position(), (stratum::horizontal_t{4, 4}));

    const act::order_list_t step = played.run(command(command_kind_t::step, 4));
    EXPECT_EQ(hero->position(), (stratum::horizontal_t{4, 5}));
    EXPECT_EQ(count_of<act::move_t>(step), 1u);
    EXPECT_EQ(count_of<act::turnend_t>(step), 1u);

    const act::order_list_t wait = played.run(command(command_kind_t::wait, 1));
    // The order must exist before its direction is read on the next line.
    ASSERT_NE(first_of<act::still_t>(wait), nullptr);
    EXPECT_EQ(first_of<act::still_t>(wait)->direction, 1);
    EXPECT_EQ(count_of<act::turnend_t>(wait), 1u);

    // Read before the attack and compared after the strike, so the loss checked there is that of
    // both commands together.
    const double before = walker->stored_hp();
    // Taken before the attack, so that the check after it shows that the command itself moved the
    // stamp on.
    const std::uint64_t stamp = order_stamp();
    const act::order_list_t attack = played.run(command(command_kind_t::attack, 1));
    const act::action_t* use = first_of<act::action_t>(attack);
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->user.unit, static_cast<std::int32_t>(hero->serial));
    EXPECT_EQ(hero->dir, 1);
    EXPECT_GT(order_stamp(), stamp);
    EXPECT_EQ(count_of<act::turnend_t>(attack), 1u);

    // The strike aimed at opponents reaches the walker.
    const act::order_list_t strike = played.run(command(command_kind_t::skill, 1, kDemoAimedStrike));
    const act::action_t* strike_use = first_of<act::action_t>(strike);
    ASSERT_NE(strike_use, nullptr);
    ASSERT_EQ(strike_use->targets.size(), 1u);
    EXPECT_EQ(strike_use->targets[0].unit, static_cast<std::int32_t>(walker->serial));
    EXPECT_LT(walker->stored_hp(), before);

    // Counted before the throw, because a thrown item adds one object to the floor if it comes to
    // rest there and none if it is used up; the check below allows both.
    const std::size_t floor_objects = played.battle.lowers.entries().size();
    const act::order_list_t thrown = played.run(command(command_kind_t::throw_item, 1, 0x03000050, 0x00000101));
    const act::action_t* throw_use = first_of<act::action_t>(thrown);
    ASSERT_NE(throw_use, nullptr);
    EXPECT_EQ(throw_use->skill.id, 0x03000050);
    ASSERT_NE(throw_use->thrown, nullptr);
    // The potion flew off the player's cell: it lies elsewhere, broke or hit.
    for (const auto& entry : played.battle.lowers.entries())
        EXPECT_NE(entry.object->position(), hero->position());
    EXPECT_LE(played.battle.lowers.entries().size(), floor_objects + 1);

    // A pass has no direction, yet it ends the turn with one turnend_t as the other commands do,
    // and leaves its mark in the battle's pass_flag.
    const act::order_list_t pass = played.run(command(command_kind_t::pass));
    EXPECT_TRUE(played.battle.pass_flag);
    EXPECT_EQ(count_of<act::turnend_t>(pass), 1u);
}

TEST_F(Scenario, TheTurnDriverTakesThePlayersCommandsThroughTheStep)
{
    // Declared before the driver and so destroyed after it: the start-up object outlives the
    // battle the driver holds.
    const battlesim::battle_start_up_t start_up;
    reset_demo_store();
    turn_driver_t driver(demo_battle());
    const std::shared_ptr<unit::player_unit_t> hero = driver.battle.active_player();
    ASSERT_NE(hero, nullptr);
    // A copy of the cell at the start, so the step is checked as a move of one cell along z
    // wherever the demo battle places the hero.
    const stratum::horizontal_t start = hero->position();
    driver.command(command(command_kind_t::step, 4));
    driver.command(command(command_kind_t::wait));
    // The loop and the last check index into the turns, so a wrong count has to end the test here.
    ASSERT_EQ(driver.turns.size(), 2u);
    EXPECT_EQ(hero->position(), (stratum::horizontal_t{start.x, start.z + 1}));
    for (const driven_turn_t& turn : driver.turns) {
        // back() on an empty list is undefined, hence the assertion first. The end of the turn
        // must be the last order, not just one among them.
        ASSERT_FALSE(turn.orders.empty());
        EXPECT_NE(dynamic_cast<const act::turnend_t*>(turn.orders.back().get()), nullptr);
        EXPECT_FALSE(turn.store.empty());
    }
    EXPECT_NE(first_of<act::still_t>(driver.turns[1].orders), nullptr);
}

// The tool's output for the duel, from a process of its own.
std::string tool_dump(const std::filesystem::path& data)
{
    // The process id in the name keeps test processes running side by side out of each other's
    // file. Two calls in one process share the name, which works because each call waits for its
    // child and removes the file before returning.
    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("rothmel_battlesim_" + std::to_string(getpid()) + ".txt");
    // These strings are named because argv keeps pointers into them until the spawn; c_str() of a
    // temporary would dangle by then.
    const std::string data_text = data.string();
    const std::string scenario = kDuel.string();
    const std::string out_text = out.string();
    // posix_spawn wants an array of non-const pointers closed by a null, and the casts only
    // satisfy that type. The first entry is the program's own path by convention.
    char* argv[] = {const_cast<char*>(ROTHMEL_BATTLESIM), const_cast<char*>("--data"), const_cast<char*>(data_text.c_str()),
                    const_cast<char*>("run"), const_cast<char*>(scenario.c_str()), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The file is opened in the child as its standard output, so this process's own output is left
    // alone. O_TRUNC drops whatever an earlier run may have left under the name.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out_text.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    // posix_spawn returns the error number itself rather than setting errno, so 0 is success. It
    // takes the path as given, without a search, and the child inherits this process's environment
    // through environ.
    const int spawned = posix_spawn(&child, ROTHMEL_BATTLESIM, &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    EXPECT_EQ(spawned, 0);
    int status = 0;
    // Waiting for the child to end also makes sure that its output is complete before it is read.
    // The checks are EXPECT and not ASSERT because the fatal kind can be used only in a function
    // returning void.
    EXPECT_EQ(waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended by itself and not by a signal, so that
    // is asked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(out, std::ios::binary);
    // The extra parentheses around the first argument keep the line from being parsed as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(out);
    return text;
}

TEST_F(Scenario, TheDuelDumpsTheSameTwiceInOneProcessAndInTwoOthers)
{
    const auto duel = battlesim::read_scenario_file(kDuel.string());
    ASSERT_TRUE(duel.has_value());
    ASSERT_EQ(duel->commands.size(), 50u);
    const std::string first = battlesim::play_and_dump(*duel);
    // The second play runs after the first in the same process, so a table, cache or stream left
    // changed by the first would show up as a difference here.
    EXPECT_EQ(battlesim::play_and_dump(*duel), first);
    // The duel plays: its uses reach their targets and say so, and the first walker falls.
    EXPECT_NE(first.find("subject unit u2 race 0x01000102 result 2 strike 6 down 1"), std::string::npos);
    // These checks pin fixed results of the duel. A change to its file, to the demo's tables or to
    // the damage rules can shift them even while all the dumps still agree with each other.
    EXPECT_NE(first.find("took 9 damage."), std::string::npos);
    EXPECT_NE(first.find("section dungeon"), std::string::npos);
    EXPECT_NE(first.find("section battle-objects"), std::string::npos);
    // A step at the default pace says so instead of printing a NaN.
    EXPECT_NE(first.find("duration unset"), std::string::npos);
    // The word is looked for with a space before it and a space or line end after it, so a longer
    // word that contains these letters does not count.
    EXPECT_EQ(first.find(" nan "), std::string::npos);
    EXPECT_EQ(first.find(" nan\n"), std::string::npos);

    const std::string tool = tool_dump(demo_stage());
    EXPECT_EQ(tool_dump(demo_stage()), tool);
    // The two comparisons above hold within one process and between two; this one ties both sides
    // together, so the fixture's tables and the tool's own reading of the data must lead to the
    // same battle.
    EXPECT_EQ(tool, first);
}

// A companion bound by summoning drains the DP gauge each turn and goes back once it is empty:
// the battle starts with the gauge full, so after the third turn it is still on the floor.
TEST_F(Scenario, ACompanionIsStillOnTheFloorAfterThreeTurns)
{
    // The enemy stands at (9, 7), the far corner of an 8 by 6 floor whose cells start at 2, well
    // away from the hero and the companion.
    const auto scenario = battlesim::read_scenario("companion", R"({"seeds": {"battle": 7, "store": 9},
        "floor": {"width": 8, "height": 6},
        "units": [{"id": "0x01000001", "side": "player", "x": 4, "z": 4, "dir": 2},
                  {"id": "0x01000103", "side": "companion", "x": 3, "z": 4, "dir": 2},
                  {"id": 16777474, "side": "enemy", "x": 9, "z": 7, "dir": 6, "level": 2}],
        "commands": [{"command": "wait"}, {"command": "wait"}, {"command": "wait"}]})");
    ASSERT_TRUE(scenario.has_value());
    const std::string dump = battlesim::play_and_dump(*scenario);
    // Commands are numbered from 0 in the dump, so this is where the third turn begins. The
    // searches that start here cannot be satisfied by the first two turns.
    const std::size_t third = dump.find("command 2 wait");
    ASSERT_NE(third, std::string::npos) << dump;
    EXPECT_EQ(dump.find("went back."), std::string::npos) << dump;
    EXPECT_NE(dump.find("change_dp_t", third), std::string::npos) << "the third turn still drains the gauge\n" << dump;
    // The line breaks on both sides make the whole line match, so u1 is not found inside a name
    // such as u10.
    EXPECT_NE(dump.find("\nfootprints u1\n", third), std::string::npos) << dump;
}

// A battle asked to keep the texts keeps what an earlier battle read, converted forms and all;
// otherwise it reads them afresh.
TEST_F(Scenario, ABattleKeepsTheTextsAnEarlierOneReadOnlyWhenAsked)
{
    const auto scenario = battlesim::read_scenario("texts", small_scenario(R"({"command": "wait"})"));
    ASSERT_TRUE(scenario.has_value());
    constexpr std::int32_t kLogMessages = 2;
    // The address is kept across the first two battles on purpose: comparing it later shows that
    // the very same entry is still there, and not an equal one read again.
    const bttext_entry_t* entry = nullptr;
    {
        battlesim::scenario_battle_t first(*scenario);
        ASSERT_TRUE(bttext_needs_load());
        bttext_load();
        const bttext_group_t* group = bttext_find_group(kLogMessages);
        ASSERT_NE(group, nullptr);
        ASSERT_FALSE(group->entries.empty());
        entry = &group->entries.begin()->second;
        // Called for its effect on the entry, whose wide form is then expected to be present in
        // the next battle.
        bttext_wide_text(entry);
    }
    {
        // The first battle has ended with its scope, so what is found here was kept beyond a
        // battle's life and not borrowed from a running one.
        battlesim::scenario_battle_t kept(*scenario, {}, battlesim::texts_t::keep_read);
        EXPECT_FALSE(bttext_needs_load());
        const bttext_group_t* group = bttext_find_group(kLogMessages);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(&group->entries.begin()->second, entry);
        EXPECT_NE(entry->wide, nullptr);
    }
    // Without the request the texts count as unread again, so entry must not be used from here on.
    battlesim::scenario_battle_t afresh(*scenario);
    EXPECT_TRUE(bttext_needs_load());
}

}  // namespace
}  // namespace rothmel::battle::test
