// The duel list of the test stage: the demo's own list reads into a walker that always counters,
// a boss one blow from its fall and its minions; a list that is not understood is refused with
// the reason on the log; the duel leaves the player alone with the listed units, and a unit whose
// cells are closed stays out.
#include "battle/duel_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/demo_battle_fixture.h"
#include "battle/targeting/range_fixture.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_init.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {

namespace duel_setup_test {

// The passive kind whose rates counter_chance adds up.
constexpr std::int32_t kCounterPassive = 90;
constexpr std::uint32_t kBossSides = 0x0200u;
// The attack that aims at opponents, which the duel's units and its hero strike with.
constexpr std::int32_t kDuelAttack = 0x03000070;
// One bit of the byte at kRelationByte in a skill record. It is tested with a mask, since the
// other bits may be set too.
constexpr std::int32_t kAimsAtOpponents = 0x20;
constexpr std::size_t kRelationByte = 84;
// A floor record's type is its byte 2; 3 marks a boss floor.
constexpr std::size_t kFloorTypeByte = 2;
constexpr std::uint8_t kBossFloor = 3;

using DuelSetup = demo_battle_fixture;

std::string demo_duel_text()
{
    const std::vector<std::uint8_t> bytes = demo_file_bytes(demo_stage() / "stage" / "duel.json");
    return {bytes.begin(), bytes.end()};
}

// The captured lines that report an error or a warning.
std::vector<std::string> reports(const rothmel::test::log_capture_t& log)
{
    // Keeps a line if it holds either marker. The closing bracket in the markers belongs to the
    // position in front, as in "duel.json(1)", so a message that merely mentions an error is not
    // taken for one.
    std::vector<std::string> lines = log.lines();
    std::erase_if(lines, [](const std::string& line) {
        return line.find("): error: ") == std::string::npos && line.find("): warning: ") == std::string::npos;
    });
    return lines;
}

float counter_chance(std::int32_t record)
{
    const auto [first, last] = find_passiveinf_range(record);
    // The rates of all counter rows are added, so two rows of 0.5 make 1.0, a certain counter. A
    // record without such rows gives 0.
    float chance = 0.0f;
    std::for_each(first, last, [&](const info::passiveinf_t& row) {
        if (fields::passive_kind(row) == kCounterPassive)
            chance += row.rates[0];
    });
    return chance;
}

TEST_F(DuelSetup, TheDemoDuelHasAWalkerThatAlwaysCountersAndABossOneBlowFromItsFall)
{
    // The capture has to exist before the list is read, or the reason for a refusal would not be
    // caught for the failure message below.
    rothmel::test::log_capture_t log;
    const std::optional<duel_t> duel = read_duel("duel.json", demo_duel_text());
    ASSERT_TRUE(duel) << (reports(log).empty() ? "" : reports(log).front());
    ASSERT_TRUE(duel->floor);
    const info::floorinf_t* floor = find_floor_record(*duel->floor);
    ASSERT_NE(nullptr, floor);
    // Reads the type as a raw byte of the record, so this depends on the record's layout and not
    // on a named field.
    EXPECT_EQ(kBossFloor, reinterpret_cast<const std::uint8_t*>(floor)[kFloorTypeByte]) << "the duel is a boss's floor";
    EXPECT_EQ(2, duel->facing);
    ASSERT_EQ(4u, duel->units.size());
    // The demo list is read by position: the walker first, the boss second, and the minions from
    // index 2 on. Reordering duel.json would break these checks.
    const duel_unit_t& walker = duel->units[0];
    EXPECT_EQ((stratum::horizontal_t{1, 0}), walker.at) << "the walker stands in the player's way";
    // At least 1 and not exactly 1, because several rows may add up to more than certainty.
    EXPECT_GE(counter_chance(walker.record), 1.0f);
    const info::skillinf_t* attack = find_skillinf(kDuelAttack);
    ASSERT_NE(nullptr, attack);
    EXPECT_EQ(kAimsAtOpponents, fields::read_at<std::uint8_t>(*attack, kRelationByte) & kAimsAtOpponents)
        << "the counter must reach the hero";
    const duel_unit_t& boss = duel->units[1];
    EXPECT_EQ(kBossSides, boss.sides);
    EXPECT_EQ((stratum::horizontal_t{2, 0}), boss.at) << "the boss stands behind the walker";
    // The HP is optional in a list. Its presence is asserted before the value is read, since
    // dereferencing an empty optional is undefined.
    ASSERT_TRUE(boss.hp);
    EXPECT_EQ(1.0, *boss.hp);
    for (std::size_t minion = 2; minion < duel->units.size(); ++minion) {
        EXPECT_NE(kBossSides, duel->units[minion].sides);
        EXPECT_EQ(0.0f, counter_chance(duel->units[minion].record)) << "minion " << minion;
    }
    EXPECT_TRUE(reports(log).empty());
}

// The texts are borrowed pointers. The two long lists built in the test must therefore outlive the
// loop that reads them.
struct bad_duel_t {
    const char* name;
    const char* text;
    const char* reason;
};

// A list of `count` copies of `item`, comma-separated.
std::string repeated(const std::string& item, std::size_t count)
{
    // No comma goes before the first item, so "7" three times gives 7,7,7 and a count of 0 gives
    // an empty text.
    std::string list;
    for (std::size_t i = 0; i < count; ++i)
        list += (i == 0 ? "" : ",") + item;
    return list;
}

TEST_F(DuelSetup, AListThatIsNotUnderstoodIsRefusedWithItsReason)
{
    // More units than the square around the player has cells, more passives than a duel takes:
    // refused before any unit is read.
    const std::string crowd = "{\"units\": [" + repeated("{}", 1681) + "]}";
    // One id more than the 64 that the message allows. The id 7 has no passive rows, as a case
    // below shows, so a reader that looked at the ids first would give a different reason.
    const std::string passives = "{\"player\": {\"passives\": [" + repeated("7", 65) + "]}, \"units\": []}";
    // The crowd of 1681 is one over its limit too: offsets up to 20 each way span 41 x 41 = 1681
    // cells, and leaving out the player's own makes 1680. Each other case breaks one rule, so that
    // the reason found can only be the one it names.
    for (const bad_duel_t& c : {
             bad_duel_t{"broken JSON", "{\"units\": [", "duel.json(1)"},
             bad_duel_t{"no object", "[]", "the duel: no object"},
             bad_duel_t{"no units", "{}", "\"units\" is no list"},
             bad_duel_t{"an unknown record", R"({"units": [{"record": 5, "side": "enemy", "at": [1, 0]}]})",
                        "unit 0: no unit record 5"},
             bad_duel_t{"no record", R"({"units": [{"side": "enemy", "at": [1, 0]}]})", "unit 0: \"record\" is missing"},
             bad_duel_t{"an unknown side", R"({"units": [{"record": 16777504, "side": "friend", "at": [1, 0]}]})",
                        "\"side\" is neither"},
             bad_duel_t{"a far offset", R"({"units": [{"record": 16777504, "side": "enemy", "at": [21, 0]}]})",
                        "\"at\" is no [x, z]"},
             bad_duel_t{"a short offset", R"({"units": [{"record": 16777504, "side": "enemy", "at": [1]}]})",
                        "\"at\" is no [x, z]"},
             bad_duel_t{"the player's cell", R"({"units": [{"record": 16777504, "side": "enemy", "at": [0, 0]}]})",
                        "the player's own cell"},
             bad_duel_t{"a facing of 8",
                        R"({"units": [{"record": 16777504, "side": "enemy", "at": [1, 0], "facing": 8}]})",
                        "\"facing\" is no whole number from 0 to 7"},
             bad_duel_t{"no HP", R"({"units": [{"record": 16777504, "side": "enemy", "at": [1, 0], "hp": 0}]})",
                        "\"hp\" is no number above 0"},
             bad_duel_t{"level 0", R"({"units": [{"record": 16777504, "side": "enemy", "at": [1, 0], "level": 0}]})",
                        "\"level\" is no whole number from 1 to 99"},
             bad_duel_t{"a negative MP", R"({"player": {"mp": -1}, "units": []})", "the player: \"mp\""},
             bad_duel_t{"a player that is no object", R"({"player": 2, "units": []})", "the player: no object"},
             bad_duel_t{"an unknown passive", R"({"player": {"passives": [7]}, "units": []})",
                        "the player: no passive rows 7"},
             bad_duel_t{"passives that are no list", R"({"player": {"passives": 7}, "units": []})",
                        "\"passives\" is no list"},
             bad_duel_t{"an unknown floor", R"({"floor": 7, "units": []})", "the duel: no floor record 7"},
             bad_duel_t{"a crowd", crowd.c_str(), "\"units\" holds more than 1680 units"},
             bad_duel_t{"too many passives", passives.c_str(), "\"passives\" holds more than 64 ids"},
         }) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so that the single line expected below belongs to this
        // case alone.
        rothmel::test::log_capture_t log;
        EXPECT_FALSE(read_duel("duel.json", c.text));
        const std::vector<std::string> lines = reports(log);
        // Exactly one report: reading must not go on to complain about consequences of the first
        // error. The assertion also guards the index used next.
        ASSERT_EQ(1u, lines.size());
        EXPECT_NE(std::string::npos, lines[0].find("): error: ")) << lines[0];
        EXPECT_NE(std::string::npos, lines[0].find(c.reason)) << lines[0];
    }
}

TEST_F(DuelSetup, ThePlayerStaysAloneWithTheUnitsThatFindTheirCellsOpen)
{
    system_t system;
    system.floor_holder.floor = range_floor();
    // The player starts at 1,2 and faces 4. The duel's facing of 2 has to replace that, while the
    // cell stays and serves as the origin for the offsets.
    auto player = std::make_shared<unit::player_unit_t>(
        unit::make_unit_init(system, find_unitinf(kDemoHero), {1, 2}, 4, unit::kPlayerSide, {1, 2, 3, 4}, nullptr));
    system.add_unit(player);
    // A unit that is not in the list, added only to show that arranging the duel removes it.
    auto bystander = std::make_shared<unit::enemy_unit_t>(
        unit::make_unit_init(system, find_unitinf(kDemoSlime), {4, 4}, 0, 0x0100u, {1, 2, 3, 4}, nullptr));
    system.add_unit(bystander);

    rothmel::test::log_capture_t log;
    // Room A spans x 1 to 4 and z 1 to 4 with a pillar at 3,1.
    const std::optional<duel_t> duel = read_duel("duel.json", R"({
        "floor": 604176385,
        "player": {"facing": 2, "mp": 7, "passives": [50331775]},
        "units": [
            {"record": 16777504, "side": "enemy", "at": [1, 0], "facing": 6, "hp": 12.5},
            {"record": 16777505, "side": "boss", "at": [2, 1], "level": 3},
            {"record": 16777506, "side": "enemy", "at": [2, -1]},
            {"record": 16777506, "side": "enemy", "at": [10, 0]}
        ]})");
    // Offsets are added to the player's cell 1,2 without turning them by its facing: 1,0 gives 2,2
    // and 2,1 gives 3,3. The other two give 3,1, which is the pillar, and 11,2, which lies outside
    // the room.
    ASSERT_TRUE(duel);
    // Units that find no open cell do not make the duel fail, and the next line shows that they
    // raise no warning either.
    ASSERT_TRUE(arrange_duel(system, *duel));
    EXPECT_TRUE(reports(log).empty());

    EXPECT_EQ(nullptr, system.find_unit(bystander->serial)) << "the saved battle's units leave";
    // JSON has no hexadecimal numbers, so the list writes ids in decimal; this one is 0x24030001.
    EXPECT_EQ(604176385, system.floor_id);
    EXPECT_EQ(2, player->dir);
    EXPECT_EQ(7, player->player_mp());
    // The requested skill is not the passive's own id, 50331775 or 0x0300007F, but the attack that
    // the passive's row leads to.
    EXPECT_EQ(kDuelAttack, player->attack_skill().requested) << "the duel's passive gives the hero its attack";
    std::vector<std::shared_ptr<unit::unit_t>> placed;
    for (const auto& [serial, unit] : system.units)
        if (unit != player)
            placed.push_back(unit);
    // The two that remain are compared by position below, which relies on the battle keeping its
    // units in the order the list placed them.
    ASSERT_EQ(2u, placed.size()) << "the pillar's cell and the solid rock keep two out";
    EXPECT_EQ((stratum::horizontal_t{2, 2}), placed[0]->position());
    EXPECT_EQ(6, placed[0]->dir);
    EXPECT_DOUBLE_EQ(12.5, placed[0]->hp());
    EXPECT_EQ((stratum::horizontal_t{3, 3}), placed[1]->position());
    EXPECT_EQ(kBossSides, placed[1]->sides);
    EXPECT_EQ(3, placed[1]->level());
}

TEST_F(DuelSetup, ABattleWithoutAPlayerHasNoDuel)
{
    system_t system;
    rothmel::test::log_capture_t log;
    // Even an empty duel is refused when the battle has no player, since the offsets would have no
    // origin.
    EXPECT_FALSE(arrange_duel(system, duel_t{}));
    const std::vector<std::string> lines = reports(log);
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("a duel without a player"));
}

}  // namespace duel_setup_test

}  // namespace rothmel::battle::test
