// Each action kind's demo skill in a small battle of its own (scenarios/kinds/kind-N.json): the
// battle dumps the same twice, and the dump shows what the kind exists to do.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "battle/demo_battle_fixture.h"
#include "battle/logic/actions/action_kinds.h"
#include "tools/battlesim/battle_dump.h"
#include "tools/battlesim/scenario.h"

namespace rothmel::battle::test {
namespace {

const std::filesystem::path kKinds = std::filesystem::path(ROTHMEL_SOURCE_DIR) / "tests/battle/turn_driver/scenarios/kinds";

// The skill whose row counts as a hit and changes nothing: a kind without an effect of its own
// shows the same orders as this skill used in its place.
constexpr std::int32_t kPlainHitSkill = 0x03000210;

struct kind_case_t {
    int kind;
    std::vector<std::string> shown;  // parts of the dump the kind's use must give, in this order
    std::string tail = {};  // set: how the dump ends (nothing of the kind's target is left after it)
    std::int32_t no_effect_skill = 0;  // set: this skill's uses give the orders of the plain hit
};

std::string hex_id(std::int32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<std::uint32_t>(id));
    return text;
}

// The commands and their orders, without the store's hashes and the end state.
std::string orders_of(const std::string& dump) { return dump.substr(0, dump.find("\nsection ")); }

// The orders of the scenario with the plain hit used in place of the skill, named as the skill.
std::string orders_with_plain_hit(battlesim::scenario_t scenario, std::int32_t skill)
{
    for (battlesim::scenario_command_t& command : scenario.commands)
        if (command.skill == skill)
            command.skill = kPlainHitSkill;
    std::string orders = orders_of(battlesim::play_and_dump(scenario));
    const std::string plain = hex_id(kPlainHitSkill);
    for (std::size_t at = orders.find(plain); at != std::string::npos; at = orders.find(plain, at))
        orders.replace(at, plain.size(), hex_id(skill));
    return orders;
}

class KindScenario : public demo_battle_fixture, public ::testing::WithParamInterface<kind_case_t> {
protected:
    void SetUp() override
    {
        demo_battle_fixture::SetUp();
        for (const auto& entry : std::filesystem::directory_iterator(demo_stage() / "data"))
            folder_.write(entry.path().stem().string(), demo_file_bytes(entry.path()));
        folder_.write("btText", demo_file_bytes(demo_stage() / "en-US" / "data" / "btText.dat"));
    }
};

TEST_P(KindScenario, DumpsTheSameTwiceAndShowsTheKindsEffect)
{
    const kind_case_t& c = GetParam();
    const std::filesystem::path file = kKinds / ("kind-" + std::to_string(c.kind) + ".json");
    const auto scenario = battlesim::read_scenario_file(file.string());
    ASSERT_TRUE(scenario.has_value()) << file;
    const std::string first = battlesim::play_and_dump(*scenario);
    EXPECT_EQ(battlesim::play_and_dump(*scenario), first);
    std::size_t from = 0;
    for (const std::string& part : c.shown) {
        const std::size_t at = first.find(part, from);
        ASSERT_NE(at, std::string::npos) << "kind " << c.kind << " lacks, in order: " << part << "\n" << first;
        from = at + part.size();
    }
    if (!c.tail.empty()) {
        EXPECT_TRUE(first.ends_with(c.tail)) << "kind " << c.kind << " does not end with: " << c.tail << "\n" << first;
    }
    if (c.no_effect_skill != 0) {
        EXPECT_EQ(orders_of(first), orders_with_plain_hit(*scenario, c.no_effect_skill)) << "kind " << c.kind;
    }
}

const kind_case_t kKindCases[] = {
    // The blow takes 9 of the walker's 55 HP and the log says so.
    {2, {"skill 0x03000001", "subject unit u1 race 0x01000102 result 2 strike 4 down 0 down_text 0x00000000 counter 0 hp  55 > 46 of 55 by -9",
         "Lantern Walker[] took 9 damage."}},
    // The herb, eaten by the hero the walker has hurt, heals him up to his maximum.
    {3, {"command 3 skill dir 2 skill 0x00000101", "subject unit u0 race 0x01000001 result 2", "hp  107 > 120 of 120 by 13"}},
    // The walker takes the mark for the table's ten turns (one ticked off by the end).
    {4, {"skill 0x03000229", "subject unit u1 race 0x01000102 result 2", "actor_condition_so", "conditions u1 0x24000042 turns 9\n"}},
    // The mark put on the walker is cured: its display changes again and the walker holds no
    // condition at the end.
    {5, {"skill 0x03000229", "actor_condition_so", "skill 0x03000235", "subject unit u1 race 0x01000102 result 2",
         "actor_condition_so"}, "footprints u1\n"},
    // The condition display shows the walker's new condition once more.
    {6, {"skill 0x0300020b", "actor_condition_so"}},
    // The walker is whisked from (4, 3) to a free cell of the floor, (8, 7), its marker hidden
    // meanwhile, and the log says so; it walks on to (7, 6) (footprints newest first).
    {7, {"skill 0x03000130", "subject unit u1 race 0x01000102 result 2", "hide_marker_t", "discard_object_t<6>",
         "show_log_t<3> key s3 text \"[ff8000]Lantern Walker[] was whisked away!\"", "footprints u1 79 92 40\n"}},
    // The drain lowers the walker by a level, shown at once, and the log says so.
    {8, {"skill 0x03000041", "subject unit u1 race 0x01000102 result 2", "show_levelup_t", "Lantern Walker[] went down a level..."}},
    // Two attempts fail; the third, the row's last, takes the walker into the party's collection.
    {11, {"The capture of [ff8000]Cave Walker[] failed.", "The capture of [ff8000]Cave Walker[] failed.",
          "skill 0x030000a0 motion 0x00000000 facing 0 outcome 2", "Cave Walker[] was captured!"}},
    // The companion the player chose is summoned to the floor.
    {12, {"skill 0x03000150 chosen 0x01000010", "subject unit u2 race 0x01000010", "add_valet_cockpit_so",
          "Vevuzaz[] joined the party.", "footprints u2\n"}},
    // The hex curses every piece the hero wears (flag 0x20) and the log says so.
    {9, {"skill 0x03000236", "The equipment of [80ffff]Ribane[] was cursed.",
         "bag 0x26000101 flags 0x21 worn by 0x01000001\nbag 0x2a000101 flags 0x21 worn by 0x01000001\n"
         "bag 0x2c000101 flags 0x21 worn by 0x01000001\n"}},
    // The hero's call brings the row's two units, of the kinds the floor's weights give, beside the
    // walker it reached, and the log says so.
    {13, {"skill 0x030000b0", "subject unit u1 race 0x01000102 result 2", "add_actor_t", "add_actor_t",
          "Help came running!", "footprints u2", "footprints u3"}},
    // The weapon the hero wears is refined by the row's one step.
    {14, {"skill 0x030000d4", "] was refined by 1."}},
    // The hero's worn weapon takes the curse attribute (flag 0x20) and the log says so.
    {15, {"skill 0x03000223", "A curse settles on ", "bag 0x26000101 flags 0x21 worn by 0x01000001\n"}},
    // The whole map is detected: the markers show it and the log says so.
    {16, {"skill 0x03000211", "update_marker_t value 1", "The whole floor comes into view."}},
    // The retreat hands the presentation its request.
    {17, {"skill 0x0300020d", "discard_object_t<0>"}},
    // The hero's breath burns the tinder, the one burnable item of the bag, and the log names it.
    {18, {"skill 0x03000237", "[80ffff]Ribane[]'s [ffff40]Dry Tinder[] burned up (1).", "burn_item_t<3>",
          "bag 0x00000101 flags 0x00\nbag 0x00000102 flags 0x00\nfootprints"}},
    // The banished walker vanishes.
    {19, {"skill 0x03000206", "down -2147483648", "hide_actor_t"}},
    // The hero rushes the row's three cells north, from (4, 7) to (4, 4).
    {20, {"skill 0x030000c1", "dash_actor_t unit u0 dir 0 x 4 z 4\n"}},
    // The bolt's blow throws the walker two cells away, from (4, 6) to (4, 4); it comes back to (4, 5).
    {21, {"Lantern Walker[] took 9 damage.", "Lantern Walker[] was blown away!", "footprints u1 64 52 76\n"}},
    // The partner, called from (9, 7), is set down at (7, 6) beyond the walker (footprint 79; a step
    // of its own reaches 80) and walks on to (6, 5).
    {22, {"skill 0x03000224", "combine_t", "move_t unit u2 x 6 z 5", "footprints u2 66 79 93\n"}},
    // The mark put on the walker is taken over by the hero: the walker holds no condition after.
    {23, {"skill 0x03000042", "subject unit u1 race 0x01000102 result 2", "actor_condition_so", "actor_condition_so",
          "footprints u1\nconditions u0 0x24000042 turns 9\n"}},
    // The row reaches the walker and changes nothing: the orders are those of the plain hit.
    {24, {"skill 0x03000238", "subject unit u1 race 0x01000102 result 2"}, {}, 0x03000238},
    // The walker's trail (cells 53 to 56 without the skill) gives way to the eight cells around it.
    {25, {"skill 0x0300021d", "footprints u1 41 42 54 66 65 64 52 40\n"}},
    {26, {"hp  55 > 43 of 55 by -12", "Lantern Walker[] took 12 damage."}},
    // The party forgets the floor's map: the radar is shown anew and the log says so.
    {27, {"skill 0x03000216", "update_detect_so", "The map of this floor slips from memory."}},
    // The blade the hero wears poisons whoever its wearer's touch hits, for ten turns (nine left).
    {28, {"skill 0x03000226", "Lantern Walker[] took 3 damage from poison.", "conditions u1 0x24000001 turns 9\n"}},
    // The bag's three items that are not always known are marked forgotten (0x08).
    {29, {"skill 0x03000220", "The names of some items were forgotten.",
          "bag 0x00000101 flags 0x00\nbag 0x00000102 flags 0x08\nbag 0x00000103 flags 0x08\n"
          "bag 0x000001d1 flags 0x08\nbag 0x000001d2 flags 0x00\n"}},
    // Counted as hit, the walker keeps its HP.
    {30, {"skill 0x0300020f", "subject unit u1 race 0x01000102 result 2 strike -1 down 0 down_text 0x00000000 counter 0\n"}},
    // The hero rings the alarm over the floor: its indicator comes on and the log says so.
    {31, {"skill 0x030000e1", "show_alert_so", "An alarm rings out across the floor!"}},
    // Two of the bag's three items fall onto free cells beside the hero and leave the bag.
    {32, {"subject unit u0", "Items were knocked out of the bag.", "bag 0x00000103 flags 0x00\n",
          "floor object 0x00000101 cell 53\nfloor object 0x00000102 cell 64\n"}},
    {34, {"hp  55 > 1.0000000000000002 of 55 by -54", "was brought to the brink at 1 HP."}},
    // A pitfall is laid under the hero: cell 52 is (4, 4) on the walled floor 12 cells wide.
    {35, {"skill 0x0300021c", "discard_object_t<3>", "Ribane[] spread a zone.", "floor object 0x2b000002 cell 52\n"}},
    // The stack of potions nobody knew is identified (0x10) and named.
    {36, {"skill 0x030000d2", "It was [ffff40]{00}Fragile Potion[].", "bag 0x010001b3 flags 0x10\n"}},
    // The thief takes the herb, the first of the bag's two items, out of the bag.
    {37, {"use user u1 skill 0x030000d0", "Healing Herb[] was stolen!", "bag 0x00000102 flags 0x00\nfootprints"}},
    // The cutpurse robs the hero and, asking for one more step, gets away in the same turn: its
    // move comes before the first turn's end (a pilferer without the request moves only the turn after).
    {38, {"command 0", "use user u1 skill 0x03000230", "Healing Herb[] was stolen!", "move_t unit u1", "turnend_t",
          "command 1"}},
    // The boss summons a pack of two from the floor's summon list around the hero.
    {41, {"use user u1 skill 0x030000b1", "add_actor_t", "add_actor_t", "Help came running!", "footprints u2",
          "footprints u3"}},
    // A quarter of the walker's 55 HP and 2 more go to the hurt hero.
    {42, {"skill 0x03000201", "Ribane[] recovered 15 HP."}},
    // The thrower drops a bomb, which comes onto the floor as a unit of its own.
    {45, {"use user u1 skill 0x03000234", "add_actor_t", "Bomb Thrower[] dropped Walker Bomb!", "footprints u2\n"}},
    // The mark gives the walker the greed passive; the price then puts the first of its conditions on
    // it, poison for five turns (one turn already ticked off by the end).
    {47, {"skill 0x03000229", "skill 0x0300022a", "took 3 damage from poison.",
          "conditions u1 0x24000001 turns 4 0x24000042 turns 8\n"}},
    // The hero and the walker change places: the hero to (4, 3), the walker to (4, 4) (cell 52).
    {49, {"skill 0x030000c2", "dash_actor_t unit u0 dir 0 x 4 z 3\n", "footprints u1 52 40\n"}},
    // The hero dashes along its facing.
    {51, {"skill 0x0300020c", "dash_actor_t"}},
    // The alarm rung first is ended: its indicator goes off with no line.
    {52, {"An alarm rings out across the floor!", "skill 0x03000207 motion 0x00000000 facing 2 outcome 2", "show_alert_so"}},
    // The companion summoned in front of the hero at (4, 5) is gathered into the fan in front of
    // him once he faces south: it stands at (4, 7) after (cell 88 on the walled floor 12 cells wide).
    {55, {"skill 0x030000c3", "subject unit u2 race 0x01000010 result 2", "footprints u2 88 64\n"}},
    {56, {"show_loss_so", "Ribane[] brought a loss over the floor."}},
    // The cut's further row gives the hero TP once the cut dealt damage.
    {58, {"hp  55 > 46 of 55 by -9", "Ribane[] gained 5 TP."}},
    // The setter lays the row's two traps of its second ring, within two cells of it at (4, 4).
    {59, {"use user u1 skill 0x03000231", "discard_object_t<4>",
          "floor object 0x010001b1 cell 29\nfloor object 0x010001b1 cell 75\n"}},
    // The poison of the hero's blade makes the spiteful walker spiteful: the fixed row appended to the
    // use puts the burden of its reaction on it as well (both ticked once by the end).
    {60, {"skill 0x03000226", "subject unit u1 race 0x010001a9 result 2", "actor_condition_so",
          "Spite Walker[] turns spiteful under its ailments!", "actor_condition_so",
          "conditions u1 0x24000041 turns 9 0x24000001 turns 9\n"}},
    // The ring the hero wears lays its burden on him as he strikes; the share passes it, with its
    // turns, to the walker, whose next blow then lands weaker (4 damage against 6).
    {61, {"skill 0x03000228", "actor_condition_so", "Ribane[] took 4 damage.",
          "conditions u0 0x24000041 turns 9\nconditions u1 0x24000041 turns 8\n"}},
    // The clinging walker hugs the waiting hero; the fixed row appended to its use then lays the
    // burden of its hug on the walker itself, for the table's ten turns.
    {64, {"use user u1 skill 0x0300023a", "subject unit u0 race 0x01000001 result 2",
          "subject unit u1 race 0x010001aa result 2", "begin_hug_so", "actor_condition_so", "actor_condition_so",
          "conditions u1 0x24000041 turns 10\n"}},
    // The purse snatcher takes the row's 25 gold of the party's 100, then keeps away from the hero.
    {62, {"use user u1 skill 0x0300023b", "subject unit u0 race 0x01000001 result 2", "25 gold was taken!", "turnend_t",
          "move_t unit u1"}},
    // The sower lays a sixteenth of the 48 floor cells, three traps, at each of its two uses.
    {63, {"use user u1 skill 0x0300022d", "Trap Sower[] sowed traps across the floor.",
          "use user u1 skill 0x0300022d", "Trap Sower[] sowed traps across the floor.",
          "floor object 0x2b000001 cell 28\nfloor object 0x2b000001 cell 44\nfloor object 0x2b000001 cell 62\n"
          "floor object 0x2b000001 cell 63\nfloor object 0x2b000001 cell 65\nfloor object 0x2b000001 cell 74\n"}},
    // A usage-rate row only steers which skills an NPC picks; used, it changes nothing: the orders
    // are those of the plain hit.
    {65, {"skill 0x03000239", "subject unit u1 race 0x01000102 result 2"}, {}, 0x03000239},
    // The weaver lays traps of its deck over a tenth of the 48 room cells: five.
    {66, {"use user u1 skill 0x03000232", "discard_object_t<4>",
          "floor object 0x010001b1 cell 31\nfloor object 0x010001b0 cell 42\nfloor object 0x010001b1 cell 54\n"
          "floor object 0x010001b1 cell 75\nfloor object 0x010001b1 cell 89\n"}},
    // The fog takes the detection the far sight gave away again.
    {67, {"update_marker_t value 1", "skill 0x03000212", "update_marker_t value 0"}},
    // The slots of the mask (weapon and shield) are stripped and their pieces dropped beside the
    // hero; the ring of the third slot stays worn.
    {68, {"Dropped ", "Dropped ", "bag 0x2c000101 flags 0x01 worn by 0x01000001\n",
          "floor object 0x2a000101 cell 52\nfloor object 0x26000101 cell 53\n"}},
    {69, {"show_log_t<0>", "Ribane[] chanted a warding verse."}},
    // All three slots are taken off; the pieces stay in the bag, worn by nobody.
    {70, {"Took off ", "Took off ", "Took off ",
          "bag 0x26000101 flags 0x01\nbag 0x2a000101 flags 0x01\nbag 0x2c000101 flags 0x01\n"}},
    // The party's one collected companion not on the floor joins it.
    {71, {"skill 0x0300022f", "subject unit u2 race 0x01000010", "add_valet_cockpit_so", "Vevuzaz[] joined the party.",
          "footprints u2\n"}},
    // Darkness falls over the floor.
    {72, {"skill 0x030000e2", "show_dark_so"}},
    // The caller summons two of the floor's kinds beside it.
    {73, {"use user u1 skill 0x03000233", "subject unit u2 race 0x01000122", "subject unit u3 race 0x01000120",
          "add_actor_t", "add_actor_t", "Help came running!"}},
    // The hero's fourth hit (its fourth blow misses) fells the walker, whose kind the party has no
    // companion of yet: the fixed row appended to the hero's use takes it into the collection (a
    // quarter's chance, drawn on the capture's own word), and the new companion lends the hero a
    // skill.
    {74, {"command 4 attack dir 0", "subject unit u1 race 0x01000101 result 2 strike 4 down 1",
          "The companions lend you [ff80ff]Strike[].", "A fallen foe joined the collection!"}},
    // The row's companion is called in: none was on the floor to recall.
    {75, {"skill 0x0300022c", "subject unit u2 race 0x01000010", "add_valet_cockpit_so", "Vevuzaz[] joined the party.",
          "footprints u2\n"}},
    // The walker stands still through the stopped turns and strikes once time flows again.
    {76, {"the_world_so", "Ribane[] stopped time!",
          "on_enemy_t unit 0 chain 0 wait_units 0 wait_mode 0 targets [  u1  u0 ]\n  turnend_t",
          "on_enemy_t unit u1 chain 0 wait_units 1 wait_mode 0 targets [ ]\n  turnend_t",
          "on_enemy_t unit u1 chain 0 wait_units 1 wait_mode 0 targets [ ]\n  turnend_t", "Time flows again.",
          "use user u1 skill 0x03000100"}},
    // The caller brings two walkers, up to its three live hostiles; at its next use nobody more comes.
    {77, {"use user u1 skill 0x0300022e", "subject unit u2 race 0x01000102", "subject unit u3 race 0x01000102",
          "add_actor_t", "add_actor_t", "Help came running!", "use user u1 skill 0x0300022e",
          "footprints u2", "footprints u3"}},
    // The sweets turn the carried item the hero used the skill on, the second of the bag, into the
    // pool's one kind, identified (0x10); the first stays as it was.
    {78, {"skill 0x030000d3 on 1", " turned into ", "bag 0x00000101 flags 0x00\nbag 0x000001d2 flags 0x10\n"}},
    // The user's own curses are lifted; the log names the user once.
    {79, {"skill 0x03000217", "The curses on [80ffff]Ribane[] were lifted."}},
    // The hero's maximum HP rises by 10 (shown at once) and his maximum TP by 5.
    {80, {"The maximum HP of [80ffff]Ribane[] rose by 10.", "show_hp_t unit u0 hp 120 max_hp 130",
          "The maximum TP of [80ffff]Ribane[] rose by 5."}},
    {81, {"show_anacoustic_so", "All sound fades from the floor."}},
    {82, {"skill 0x03000209", "show_anacoustic_so"}},
    // Three turns' hunger (60 without it) is gone after the breath.
    {83, {"skill 0x03000218", "hunger 0\n"}},
    // The chant is handed over to run later, at the verse's priority.
    {84, {"skill 0x0300021a", "handover skill 0x03000203 priority 2\n"}},
    // The chant is queued to follow the player's verse, the queue's first.
    {86, {"skill 0x03000219", "follow-up skill 0x03000203 first 1\n"}},
    // A plain reservation of the row's effect for one turn: three counts, two gone by the turn's end.
    {87, {"skill 0x0300000c", "reservation 1 owner u0 effect 0x0300000d remaining 1\n"}},
    // A reservation of the traps of its record for three turns: seven counts, five left.
    {88, {"skill 0x0300000b", "reservation 2 owner u0 effect 0x0300000b remaining 5\n"}},
    // The user's departure for two turns: five counts, three left.
    {89, {"skill 0x0300000a", "reservation 3 owner u0 effect 0x0300000a remaining 3\n"}},
    // A trap is laid on the skill's cell, (4, 3), and the log names its layer.
    {90, {"skill 0x0300021b", "discard_object_t<4>", "Ribane[] set traps ahead.", "floor object 0x2b000001 cell 40\n"}},
    {91, {"skill 0x03000210", "subject unit u1 race 0x01000102 result 2 strike -1 down 0 down_text 0x00000000 counter 0\n"}},
};

// A kind added to the factory, or one it makes on a fixed row, comes with its scenario and case.
TEST(KindScenarios, EveryKindTheFactoryMakesHasItsScenarioAndCase)
{
    std::set<int> cased;
    for (const kind_case_t& c : kKindCases)
        cased.insert(c.kind);
    for (const auto table : {logic::action_kind_table(), logic::fixed_action_kind_table()})
        for (const logic::action_kind_t& entry : table) {
            EXPECT_TRUE(cased.contains(entry.kind)) << "kind " << entry.kind << " has no case";
            EXPECT_TRUE(std::filesystem::exists(kKinds / ("kind-" + std::to_string(entry.kind) + ".json")))
                << "kind " << entry.kind << " has no scenario";
        }
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindScenario, ::testing::ValuesIn(kKindCases),
                         [](const ::testing::TestParamInfo<kind_case_t>& info) {
                             return "Kind" + std::to_string(info.param.kind);
                         });

}  // namespace
}  // namespace rothmel::battle::test
