// The battle behind the units' battle view: the demo's saved battle put onto a floor of two rooms
// joined by a corridor, the player walked from room to room by the command steps (each a whole
// turn), an enemy dying of its turn loss, items put down and picked up, and the stage's conditions
// given and ended through the condition change, each read back from the orders it made. Headless.
#include "battle/units_stage_battle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/act/actor_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/level_orders.h"
#include "battle/act/move.h"
#include "battle/demo_battle_fixture.h"
#include "battle/support/cell_passing.h"
#include "battle/support/order_stamp.h"
#include "battle/support/unit_geometry.h"
#include "battle/text/battle_text_fixture.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_entries.h"
#include "dungeon/hand_made_floor.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::test {
namespace {

constexpr std::int32_t kFirstRoom = 0;
constexpr std::int32_t kSecondRoom = 1;
constexpr std::int32_t kDemoHerb = 0x00000101;
constexpr std::int32_t kDemoZone = 0x2b000001;

// Each call parses the bytes afresh, so the fixture's stage and the small stage of the two-room
// test get documents of their own. The end handed over is one past the last byte, which bounds the
// parse by the vector's size.
document_value_t saved_demo_battle(const std::vector<std::uint8_t>& bytes)
{
    document_value_t root;
    const std::uint8_t* cursor = bytes.data();
    parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
    return root;
}

// Keeps the orders whose dynamic type is Order or derives from it, in the list's sequence, and
// skips the rest, so an empty result means that no such order was made. The pointers are borrowed
// from the list: it must outlive them, which is why the tests hold each turn's orders in a local
// first.
template <class Order>
std::vector<const Order*> orders_of(const act::order_list_t& orders)
{
    std::vector<const Order*> found;
    for (const auto& order : orders)
        if (const auto* typed = dynamic_cast<const Order*>(order.get()))
            found.push_back(typed);
    return found;
}

// Cuts each UTF-16 unit down to one char, which is lossless for ASCII alone. That is enough for
// the "#39 " and "#76 " prefixes compared here.
std::string narrow_text(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// Copies the texts out of the log orders, so unlike the pointers of orders_of the strings stay
// valid after the list is gone.
std::vector<std::string> log_texts(const act::order_list_t& orders)
{
    std::vector<std::string> texts;
    for (const act::log_t* line : orders_of<act::log_t>(orders))
        texts.push_back(narrow_text(line->text.view()));
    return texts;
}

class UnitsStageBattle : public demo_battle_fixture {
protected:
    void SetUp() override
    {
        demo_battle_fixture::SetUp();
        // Each text opens with its own number, so a test can tell by the prefix which line was
        // logged, whatever name takes the place of the unit.
        folder_.write("btText", text_document(R"({"1": {}, "2": {"39": "#39 <unit>", "76": "#76 <unit>"}})"));
        stage_ = std::make_unique<units_stage_battle_t>(
            rothmel::test::two_halls(),
            saved_demo_battle(demo_battle()));
    }
    void TearDown() override
    {
        // The stage goes before the base's teardown, so the battle is destroyed while what the
        // fixture set up still stands. Left to the member's destructor, it would go only after
        // TearDown had finished.
        stage_.reset();
        demo_battle_fixture::TearDown();
    }

    // Asks for the room of the unit's position cell alone, so a unit wider than one cell counts
    // for the room that cell is in.
    std::int32_t room_of(const unit::unit_t& unit) const
    {
        return stage_->system().floor()->room_of_cell(stratum::to_grid_no(unit.position()));
    }
    std::unique_ptr<units_stage_battle_t> stage_;
    battle_text_scope_t texts_;
};

TEST_F(UnitsStageBattle, EveryUnitStandsOnOpenCellsOfItsOwnInTheRoomsOfItsGroup)
{
    system_t& system = stage_->system();
    ASSERT_EQ(11u, system.units.size());
    std::vector<stratum::both_edge_t> taken;
    // A multiset keeps repeats: with a plain set, a third thief in either room would go unseen in
    // the comparison at the end.
    std::multiset<std::int32_t> thief_rooms;
    for (const auto& [serial, unit] : system.units) {
        SCOPED_TRACE(unit->race());
        EXPECT_TRUE(rect_all_open(system.floor(), unit->area()));
        // Each unit is compared with those already taken, so every pair is checked once and no
        // unit is compared with itself.
        for (const stratum::both_edge_t& other : taken)
            EXPECT_FALSE(cells_overlap(other, unit->area()));
        taken.push_back(unit->area());
        // The hero stood beside the slime that holds the companion and beside one of the two
        // thieves; the other enemies apart.
        if (unit->race() == kDemoThief) {
            // Which of the two thieves stood by the hero isn't told by the race, so their rooms
            // are gathered and compared together after the loop: one in each, in either order.
            thief_rooms.insert(room_of(*unit));
            continue;
        }
        // The race alone doesn't settle a slime's room: the one with hold set belongs with the
        // party in the first room, while any other is expected in the second.
        const bool party_group = unit->race() == kDemoHero || unit->race() == kDemoCompanion ||
                                 (unit->race() == kDemoSlime && unit->hold);
        EXPECT_EQ(party_group ? kFirstRoom : kSecondRoom, room_of(*unit));
    }
    EXPECT_EQ((std::multiset<std::int32_t>{kFirstRoom, kSecondRoom}), thief_rooms);
    EXPECT_TRUE(system.lowers.entries().empty()) << "the saved floor objects lie off this floor";
}

TEST_F(UnitsStageBattle, AUnitWithoutRoomToStandIsLeftOut)
{
    // Rooms of 3 x 3 cells: the second takes the lone enemy with the thief beside it, the pair and
    // the three that stood by the boss, not the boss's 2 x 2.
    units_stage_battle_t small(rothmel::test::two_rooms(), saved_demo_battle(demo_battle()));
    system_t& system = small.system();
    // The same saved battle gives 11 units on the two halls. Here one is missing, and since no
    // unit left has the boss's race, the boss is the one left out.
    EXPECT_EQ(10u, system.units.size());
    std::vector<stratum::both_edge_t> taken;
    for (const auto& [serial, unit] : system.units) {
        SCOPED_TRACE(unit->race());
        EXPECT_NE(kDemoBoss, unit->race());
        EXPECT_TRUE(rect_all_open(system.floor(), unit->area()));
        for (const stratum::both_edge_t& other : taken)
            EXPECT_FALSE(cells_overlap(other, unit->area()));
        taken.push_back(unit->area());
    }
}

// The expected outcome of each step is asked from is_rect_passable beforehand, so the test doesn't
// depend on which neighbours of the player happen to be walls or units.
TEST_F(UnitsStageBattle, AStepIntoAWallOrAUnitMakesNoOrderRunsNoTurnAndLeavesThePlayer)
{
    const auto player = stage_->player();
    ASSERT_TRUE(player);
    for (std::int32_t direction : {0, 2, 4, 6}) {
        // Read anew in each round: the turns of the earlier rounds may have moved units, and the
        // player too if the step back was blocked.
        const stratum::horizontal_t before = player->position();
        const stratum::horizontal_t offset = stratum::dir_offset(direction);
        const stratum::horizontal_t to{before.x + offset.x, before.z + offset.z};
        const bool free = is_rect_passable(stage_->system(), to, player->race(), 1, kMoveWalk, false, nullptr,
                                           player->serial);
        // The orders alone can't show that no turn ran. An unchanged stamp can, since a turn moves
        // it on, as the stay and pass test checks.
        const std::uint64_t stamp = order_stamp();
        const act::order_list_t orders = stage_->step_player(direction);
        EXPECT_EQ(free, !orders.empty()) << direction;
        if (!free) {
            EXPECT_EQ(before.x, player->position().x);
            EXPECT_EQ(before.z, player->position().z);
            EXPECT_EQ(stamp, order_stamp()) << "no turn ran";
            continue;
        }
        const auto* move = dynamic_cast<const act::move_t*>(orders.front().get());
        ASSERT_NE(nullptr, move) << "the step's own move comes first";
        EXPECT_EQ(to.x, move->cell.x);
        EXPECT_EQ(to.z, move->cell.z);
        EXPECT_EQ(direction, move->direction);
        EXPECT_EQ(static_cast<std::int32_t>(player->serial), move->follow_unit);
        EXPECT_EQ(to.x, player->position().x);
        EXPECT_EQ(direction, player->dir);
        // Adding 4 of the 8 directions turns about, and the remainder keeps the result in 0 to 7:
        // 2 becomes 6, and 6 becomes 10 % 8 = 2.
        stage_->step_player((direction + 4) % 8);  // back again
    }
}

// In the corridor the player sees a square: the units left behind are covered (their actors fade)
// and the scope shows. In a room nothing stays covered, and the markers name the room's units.
TEST_F(UnitsStageBattle, WalkingIntoTheNextRoomCoversOnTheWayAndMarksTheRoomsUnits)
{
    const auto player = stage_->player();
    ASSERT_TRUE(player);
    stage_->first_view();
    // The enemy found at the start is held for the whole walk. Asking again on the way could name
    // another one, and the check for covering is about the one left behind.
    const auto near_enemy = stage_->nearest_enemy();
    ASSERT_TRUE(near_enemy);
    ASSERT_EQ(kFirstRoom, room_of(*near_enemy)) << "the holding slime stands beside the player";

    // The route is taken once and walked as it stands, so each step must still be free when its
    // turn comes. A blocked step makes no orders and ends the test at once.
    const std::vector<std::int32_t> route = stage_->route_to_next_room();
    ASSERT_GE(route.size(), 2u);
    bool scoped = false, left_covered = false;
    // Overwritten at each step, so after the loop it holds the orders of the step that ended in
    // the second room, where the markers are looked for.
    act::order_list_t last;
    for (std::size_t step = 0; step < route.size(); ++step) {
        last = stage_->step_player(route[step]);
        ASSERT_FALSE(last.empty()) << step;
        scoped = scoped || !orders_of<act::scope_t>(last).empty();
        // Covering counts only once the slime is more than 3 cells off, so a slime covered while
        // still near doesn't satisfy the test.
        const bool far_from_the_slime = area_distance(player->area(), near_enemy->area()) > 3;
        left_covered = left_covered || (far_from_the_slime && near_enemy->presentation != nullptr);
    }
    EXPECT_TRUE(scoped) << "the corridor shows the scope";
    EXPECT_TRUE(left_covered) << "the slime left behind is covered on the way";
    ASSERT_EQ(kSecondRoom, room_of(*player));

    // Serials are cast to std::int32_t because the marker order holds its units in that type, and
    // a set makes the comparison independent of the order of the units.
    std::set<std::int32_t> in_room;
    for (const auto& [serial, unit] : stage_->system().units) {
        EXPECT_EQ(nullptr, unit->presentation) << "uncovered in a room: " << unit->race();
        if (unit != player && room_of(*unit) == kSecondRoom)
            in_room.insert(static_cast<std::int32_t>(serial));
    }
    // One marker order carries all the units of the room, the player left out. A second one in the
    // same step would fail the test.
    const auto markers = orders_of<act::marker_t>(last);
    ASSERT_EQ(1u, markers.size());
    EXPECT_EQ(in_room, markers[0]->units);
    EXPECT_FALSE(stage_->route_to_next_room().empty()) << "the first room's enemies are the next";
}

// One row for each command that takes a turn without a step. The command is a pointer to a member
// function, so both rows run through the same checks.
struct command_case_t {
    const char* name;
    act::order_list_t (units_stage_battle_t::*command)();
    bool stays;   // the player's part is a still_t that runs in place
    bool passes;  // no part of the player's, the battle's pass flag set
};

TEST_F(UnitsStageBattle, StayAndPassAreWholeTurnsOfTheBattle)
{
    const auto player = stage_->player();
    ASSERT_TRUE(player);
    for (const command_case_t& c : {
             command_case_t{"stay", &units_stage_battle_t::stay_player, true, false},
             command_case_t{"pass", &units_stage_battle_t::pass_turn, false, true},
         }) {
        SCOPED_TRACE(c.name);
        // Both rows run on the same stage, so the flag and the count left by the row before are
        // cleared. Otherwise the turn end of "pass" would be counted on top of that of "stay".
        stage_->system().pass_flag = false;
        stage_->system().turn_end.ended[0] = 0;
        const stratum::horizontal_t before = player->position();
        const std::uint64_t stamp = order_stamp();
        act::order_list_t played;
        // The hook holds a reference to this round's played, so it is good for this round only,
        // and the next round puts in its own. Only the number of orders is compared with what the
        // command returned.
        stage_->driver().play = [&](const act::order_list_t& orders) { played = orders; };
        // std::unique_ptr has no ->* operator, so the stage is dereferenced first and the member
        // pointer applied to the result.
        const act::order_list_t orders = ((*stage_).*c.command)();
        EXPECT_GT(order_stamp(), stamp);
        EXPECT_EQ(1, stage_->system().turn_end.ended[0]) << "the player's turn end ran";
        EXPECT_EQ(orders.size(), played.size()) << "the turn's orders were played";
        EXPECT_EQ(c.passes, stage_->system().pass_flag);
        EXPECT_EQ(before.x, player->position().x);
        EXPECT_EQ(before.z, player->position().z);
        const auto stills = orders_of<act::still_t>(orders);
        // A row that doesn't stay must show no still_t at all. Being an assertion, the count also
        // guards the access to stills[0] below.
        ASSERT_EQ(c.stays ? 1u : 0u, stills.size());
        if (c.stays) {
            EXPECT_EQ(static_cast<std::int32_t>(player->serial), stills[0]->unit);
            EXPECT_EQ(player->dir, stills[0]->direction);
            EXPECT_TRUE(stills[0]->run_in_place);
        }
    }
}

TEST_F(UnitsStageBattle, AnEnemyLosingHpEachTurnDiesOfItAtItsTurnEnd)
{
    // The cast is needed for stored_hp and gives null for any unit that isn't an enemy_unit_t,
    // which the next assertion catches.
    const auto enemy = std::dynamic_pointer_cast<unit::enemy_unit_t>(stage_->nearest_enemy());
    ASSERT_TRUE(enemy);
    // A precondition of the saved battle: one turn is played below, so a single loss has to be
    // enough to beat the enemy.
    ASSERT_LE(enemy->stored_hp(), 5.0) << "the demo's slime beside the player is nearly beaten";
    ASSERT_FALSE(stage_->give_condition(*enemy, kStageTurnLoss).empty());
    const act::order_list_t turn = stage_->stay_player();
    // The battle no longer finds the unit, but the shared pointer held here keeps the object
    // alive, so its serial can still be read for the search through the orders.
    EXPECT_EQ(nullptr, stage_->system().find_unit(enemy->serial)) << "it died of its loss";
    const auto changes = orders_of<act::change_hp_t>(turn);
    EXPECT_TRUE(std::any_of(changes.begin(), changes.end(), [&](const act::change_hp_t* change) {
        return change->target == static_cast<std::int32_t>(enemy->serial) && change->hp.after <= 0.0;
    }));
}

TEST_F(UnitsStageBattle, TheEnemysDeathRaisesThePartysDpOnTheGauge)
{
    const auto enemy = stage_->nearest_enemy();
    ASSERT_TRUE(enemy);
    const auto player = stage_->player();
    ASSERT_TRUE(player);
    ASSERT_FALSE(stage_->give_condition(*enemy, kStageTurnLoss).empty());
    // Read after the condition is given, so only what the turn itself brings counts as the raise.
    const float before = player->player_dp_raw();
    const act::order_list_t turn = stage_->stay_player();
    ASSERT_EQ(nullptr, stage_->system().find_unit(enemy->serial));
    EXPECT_GT(player->player_dp_raw(), before) << "an ordinary defeat pays the demo's DP";
    // The last gauge shows where the party's DP ends.
    const auto gauges = orders_of<act::change_dp_t>(turn);
    ASSERT_FALSE(gauges.empty());
    // The raw DP is a float and the gauge a whole number, so the fraction is cut off before
    // comparing: 12.7 would have to show as 12.
    EXPECT_EQ(static_cast<std::int32_t>(player->player_dp_raw()), gauges.back()->dp);
}

struct pickup_case_t {
    const char* name;
    bool zone_under;  // an object that is not passed over lies under the item
    bool bag_full;
    bool taken;
};

// The three rows share one stage and one bag, so each round sets up the bag, the item and the zone
// itself, then steps back and clears the floor for the next.
TEST_F(UnitsStageBattle, TheStepOntoAnItemPicksItUpWhenNothingBlocksAndTheBagHasRoom)
{
    const auto player = stage_->player();
    ASSERT_TRUE(player);
    const info::unitinf_t* herb = find_unitinf(kDemoHerb);
    ASSERT_NE(nullptr, herb);
    system_t& system = stage_->system();
    for (const pickup_case_t& c : {
             pickup_case_t{"free", false, false, true},
             pickup_case_t{"on a zone", true, false, false},
             pickup_case_t{"bag full", false, true, false},
         }) {
        SCOPED_TRACE(c.name);
        item_container_t& bag = items_container().view_for_update();
        bag.records.clear();
        // A limit of 0 makes the empty bag count as full, so no records are needed to fill it.
        bag.limit = c.bag_full ? 0 : item_container_t::unlimited;
        // The first step towards the next room is a cell the player can enter, so a pick-up that
        // fails is due to the row's condition and not to a blocked step.
        const std::vector<std::int32_t> route = stage_->route_to_next_room();
        ASSERT_FALSE(route.empty());
        const stratum::horizontal_t offset = stratum::dir_offset(route[0]);
        const stratum::horizontal_t cell{player->position().x + offset.x, player->position().z + offset.z};
        // If no hook is set, call_or gives back the empty placement, and the assertion below stops
        // the test instead of letting it go on without an item.
        const floor_item_placement_t placed =
            system.hooks.add_floor_item.call_or(floor_item_placement_t{}, unit::make_carried_item(*herb), cell, 4, nullptr);
        ASSERT_TRUE(placed.item);
        if (c.zone_under)
            system.lowers.add(std::make_shared<unit::ltrap_t>(
                unit::object_init_t{&system, system.take_serial(), find_unitinf(kDemoZone), cell.x, cell.z},
                unit::trap_state_t{}));
        // The cell lies next to the player, so the route to it is that one direction, with the
        // item on it and, in the second row, the zone too.
        EXPECT_EQ(std::vector<std::int32_t>{route[0]}, stage_->route_to_cell(cell));

        const act::order_list_t turn = stage_->step_player(route[0]);
        EXPECT_EQ(c.taken ? 1u : 0u, orders_of<act::pop_item_t>(turn).size());
        // Taken means gone from the floor as well as added to the bag. In the other rows the item
        // must still be found by its serial.
        EXPECT_EQ(c.taken, system.lowers.find(placed.item->serial) == nullptr);
        EXPECT_EQ(c.taken ? 1u : 0u, items_container().view().records.size());
        stage_->step_player((route[0] + 4) % 8);
        system.lowers.erase_entries_with_key(placed.item->serial);
        // Clears whatever still lies on the floor, the zone of the second row included, which
        // would otherwise block the pick-up in a later round.
        for (const unit::lower_ptr& object : system.lowers.objects_where([](unit::lower_t&) { return true; }))
            system.lowers.erase_entries_with_key(object->serial);
    }
}

TEST_F(UnitsStageBattle, AnItemPutDownOnAClosedCellIsNotPlaced)
{
    const info::unitinf_t* herb = find_unitinf(kDemoHerb);
    ASSERT_NE(nullptr, herb);
    // The cells are one with negative coordinates, the floor's corner cell, and one whose x is far
    // beyond the floor. They go through the same hook as the pick-up test, so the refusal comes
    // from the cell and not from the item.
    for (const stratum::horizontal_t cell : {stratum::horizontal_t{-1, -1}, stratum::horizontal_t{0, 0},
                                             stratum::horizontal_t{100000, 3}}) {
        const floor_item_placement_t placed = stage_->system().hooks.add_floor_item.call_or(
            floor_item_placement_t{}, unit::make_carried_item(*herb), cell, 4, nullptr);
        EXPECT_EQ(nullptr, placed.item) << cell.x << "," << cell.z;
    }
    EXPECT_TRUE(stage_->system().lowers.entries().empty());
}

struct condition_case_t {
    std::int32_t id;
    bool on_player;
    std::int32_t shape;   // the form's btActor record; 0: no form change
    float side_scale;
    std::int32_t face;    // -1: none
    const char* end_line; // nullptr: its end is not told
};

// Every row ends its condition before the next begins, so the orders read in a round belong to
// that round's condition alone.
TEST_F(UnitsStageBattle, EachConditionShowsItsFormAndFaceAndTellsItsEnd)
{
    for (const condition_case_t& c : {
             condition_case_t{kStageTransformed, false, 0x21000080, 1.0f, 2, "#76 "},
             condition_case_t{kStageScaled, false, 0x21000030, 1.5f, 1, nullptr},
             condition_case_t{kStageBlind, true, 0, 1.0f, 7, "#39 "},
         }) {
        SCOPED_TRACE(c.id);
        const std::shared_ptr<unit::unit_t> unit =
            c.on_player ? std::shared_ptr<unit::unit_t>(stage_->player()) : stage_->nearest_enemy();
        ASSERT_TRUE(unit);
        const act::order_list_t given = stage_->give_condition(*unit, c.id);
        ASSERT_FALSE(given.empty());
        // Giving a condition the unit already has makes no orders, so the call inside the check
        // leaves the state as it was for the ending below.
        EXPECT_TRUE(stage_->give_condition(*unit, c.id).empty()) << "given once";
        const auto forms = orders_of<act::modify_actor_t>(given);
        if (c.shape == 0) {
            EXPECT_TRUE(forms.empty());
        } else {
            ASSERT_EQ(1u, forms.size());
            // The form change carries the record of the new form in race, and the scale of its
            // sides in dress_a.
            EXPECT_EQ(c.shape, forms[0]->race);
            EXPECT_FLOAT_EQ(c.side_scale, forms[0]->dress_a);
        }
        const auto faces = orders_of<act::change_face_t>(given);
        ASSERT_EQ(1u, faces.size());
        EXPECT_EQ(c.face, faces[0]->face);
        EXPECT_TRUE(log_texts(given).empty()) << "a condition that comes is not told";

        // Takes no unit and no id: it ends what the stage has given, whoever bears it, which is
        // why the second call must come back empty.
        const act::order_list_t ended = stage_->end_conditions();
        const std::vector<std::string> lines = log_texts(ended);
        if (c.end_line == nullptr) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(1u, lines.size());
            // Found at 0 means that the line begins with the prefix. The blank after the number
            // keeps 76 from matching a longer number such as 761.
            EXPECT_EQ(0u, lines[0].find(c.end_line)) << lines[0];
        }
        EXPECT_TRUE(stage_->end_conditions().empty()) << "nothing left to end";
    }
}

TEST_F(UnitsStageBattle, ADisguisedEnemyShowsOneOfItsListedRecordsMarked)
{
    const auto enemy = stage_->nearest_enemy();
    ASSERT_TRUE(enemy);
    const act::order_list_t given = stage_->give_condition(*enemy, kStageDisguised);
    const auto forms = orders_of<act::modify_actor_t>(given);
    ASSERT_EQ(1u, forms.size());
    // Which of the listed records is picked isn't fixed, so any of the three passes. A failure
    // prints the record in hex, as it is written here.
    EXPECT_TRUE(forms[0]->race == 0x21000030 || forms[0]->race == 0x21000040 || forms[0]->race == 0x21000050)
        << std::hex << forms[0]->race;
    EXPECT_EQ(3, forms[0]->dress_value) << "the disguise's marker";
    EXPECT_TRUE(forms[0]->no_show) << "a disguise comes quietly";
}

TEST_F(UnitsStageBattle, NoEnemyNoRoute)
{
    // The serials are gathered first and the units removed in a second loop, because taking
    // entries out of the units while walking over them could invalidate the iteration.
    std::vector<serial_t> enemies;
    for (const auto& [serial, unit] : stage_->system().units)
        if (unit::hostile_byte(unit->sides) != 0)
            enemies.push_back(serial);
    for (const serial_t serial : enemies)
        stage_->system().remove_unit(serial);
    // With no enemy there is no room to head for: the search gives null and the route comes back
    // empty, so callers must check both before use.
    EXPECT_EQ(nullptr, stage_->nearest_enemy());
    EXPECT_TRUE(stage_->route_to_next_room().empty());
}

}  // namespace
}  // namespace rothmel::battle::test
