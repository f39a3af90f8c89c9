// The floor's population over the demo's own tables: the Lantern Caves' first floors built
// headless from their records (the generated map, the party), then filled with enemies, traps,
// stops and items; the same seeds fill a floor the same way, and counts from a script or the data
// stay within the floor's cells. The floor record's youkon and youriki drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>
#include <vector>

#include "battle/battle_floor.h"
#include "battle/battle_seeds.h"
#include "battle/battle_spawns.h"
#include "battle/defeat_drops.h"
#include "battle/populated_floor_fixture.h"
#include "battle/enemy_distributer.h"
#include "battle/floor_objects.h"
#include "battle/floor_placement.h"
#include "battle/floor_population.h"
#include "battle/player_placement.h"
#include "battle/unit/lower.h"
#include "battle/unit/npc_unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tables.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::test {

namespace floor_population_test {

constexpr std::int32_t kPopulatedFirst = 0x24000001;
constexpr std::int32_t kPopulatedSecond = 0x24000002;
constexpr std::int32_t kPopulatedTrap = 0x2b000001;
constexpr std::int32_t kPopulatedHerb = 0x00000101;
constexpr std::uint64_t kPopulationSeed = 0x9E3779B97F4A7C15ull;

class floor_population : public populated_floor_fixture {};

TEST_F(floor_population, the_same_seeds_fill_a_floor_the_same_way)
{
    // Each floor is built and filled in two separate systems, so equal lists can only come from
    // the seeds and the records, not from state carried over.
    for (const std::int32_t floor : {kPopulatedFirst, kPopulatedSecond}) {
        system_t first;
        build(first, floor);
        populate(first);
        system_t second;
        build(second, floor);
        populate(second);
        const placed_t list = placed(first);
        EXPECT_EQ(list, placed(second)) << std::hex << floor;
        // The party of two, the floor's enemies (its record's count at least), traps and items.
        const info::floorinf_t* record = find_floor_record(floor);
        // Only a lower bound can be tested, since the record gives a range: a minimum of 3 would
        // ask for at least 5 units, the party's two included.
        EXPECT_GE(first.units.size(), 2u + static_cast<std::size_t>(record->enemy_count.min));
        EXPECT_GE(count_of(first, unit::lower_kind_t::trap), 1u);
        EXPECT_GE(count_of(first, unit::lower_kind_t::item), 1u);
        for (const auto& [serial, unit] : first.units)
            EXPECT_NE(find_unitinf(unit->record->id), nullptr);
        // One object a cell: a pass never hands a cell out twice.
        std::vector<stratum::grid_no> cells;
        // An object's cell is taken from the low corner of its area. After the sort, equal numbers
        // lie side by side, so adjacent_find sees each cell used twice.
        for (const auto& entry : first.lowers.entries())
            cells.push_back(stratum::to_grid_no(entry.object->area().lo));
        std::sort(cells.begin(), cells.end());
        EXPECT_EQ(std::adjacent_find(cells.begin(), cells.end()), cells.end()) << std::hex << floor;
    }
}

TEST_F(floor_population, an_enemy_count_takes_at_most_five_and_a_half_more_attempts)
{
    // The limit is count + 5 + count / 2 in whole numbers: 1 gives 1 + 5 + 0 = 6, 3 gives 3 + 5 +
    // 1 = 9 and 4 gives 4 + 5 + 2 = 11.
    struct case_t {
        std::int32_t count;
        std::size_t attempts;
    };
    // With each spawn refused, the count is never reached and the loop runs to its attempt limit,
    // which is what the recorded requests then show.
    refuse_spawns_ = true;
    for (const case_t c : {case_t{1, 6}, case_t{3, 9}, case_t{4, 11}}) {
        requests_.clear();
        system_t system;
        build(system, kPopulatedFirst);
        // Cleared again after the build, so that only the requests of add_initial_enemy are
        // counted.
        requests_.clear();
        // No unit came of the attempts, and the return value has to say so.
        EXPECT_FALSE(add_initial_enemy(system, 0, c.count));
        EXPECT_EQ(requests_.size(), c.attempts) << c.count;
    }
}

TEST_F(floor_population, the_first_enemy_of_kind_1_is_a_mutant_and_no_other)
{
    system_t system;
    build(system, kPopulatedFirst);
    requests_.clear();
    ASSERT_TRUE(add_initial_enemy(system, kMutantFirst, 3));
    // Three requests for three enemies: no spawn is refused here, so no extra attempt blurs which
    // request was the first.
    ASSERT_EQ(requests_.size(), 3u);
    EXPECT_TRUE(requests_[0].variant);
    EXPECT_FALSE(requests_[1].variant);
    EXPECT_FALSE(requests_[2].variant);
}

TEST_F(floor_population, counts_from_a_script_or_the_data_stay_within_the_cells)
{
    system_t system;
    build(system, kPopulatedFirst);
    // The party already stands on the floor, so the spawns are measured as a difference from this
    // number.
    const std::size_t before = system.units.size();
    EXPECT_FALSE(add_initial_enemy(system, 0, -5));
    EXPECT_FALSE(add_initial_enemy(system, 0, 0));
    EXPECT_EQ(system.units.size(), before);
    // Taken before the enemies come, as their upper bound: one unit a cell means that no more can
    // be placed than there are cells.
    const std::vector<stratum::grid_no> cells = placement_cells(system, {6, false, false, true, nullptr});
    // For the largest count, count + 5 + count / 2 exceeds 32 bits, and so many attempts would
    // take far too long; the floor's cells have to bound the work.
    EXPECT_TRUE(add_initial_enemy(system, 0, std::numeric_limits<std::int32_t>::max()));
    EXPECT_LE(system.units.size() - before, cells.size());
    // How many traps fit depends on the generated floor, so this asks only that a huge count
    // neither hangs nor gives a negative result.
    EXPECT_GE(place_traps(system, std::numeric_limits<std::int32_t>::max(), false, false), 0);
    EXPECT_EQ(place_traps(system, -1, false, false), 0);
}

TEST_F(floor_population, a_floor_object_takes_the_next_serial_and_an_item_record_takes_none)
{
    system_t system;
    build(system, kPopulatedFirst);
    const stratum::horizontal_t cell = system.active_player()->position();
    // The last value of the 24-bit counter: the next floor object gets 0x20000000 + 0x00FFFFFF =
    // 0x20FFFFFF, and the one after it has to wrap.
    system.object_counter = 0x00FFFFFF;
    EXPECT_EQ(add_floor_trap(system, *find_unitinf(kPopulatedHerb), cell, 0), nullptr);
    EXPECT_EQ(system.object_counter, 0x00FFFFFFu) << "an item record is refused before a serial is taken";
    // The objects here are all put on the player's own cell; add_floor_trap checks the grid but
    // does not refuse a cell that is taken.
    const std::shared_ptr<unit::lower_t> trap = add_floor_trap(system, *find_unitinf(kPopulatedTrap), cell, 0);
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(trap->serial, 0x20FFFFFFu);
    EXPECT_NE(dynamic_cast<unit::ltrap_t*>(trap.get()), nullptr);
    // The second object shows the wrap: its serial keeps the 0x20000000 part but falls below the
    // first one's instead of running on to 0x21000000.
    const std::shared_ptr<unit::lower_t> next = add_floor_trap(system, *find_unitinf(1011), cell, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_GE(next->serial, 0x20000000u) << "the counter wraps to the first serial no unit holds";
    EXPECT_LT(next->serial, trap->serial);
    EXPECT_EQ(dynamic_cast<unit::ltrap_t*>(next.get()), nullptr) << "a stalagmite is a plain object";
    // The coordinates themselves must be tested: numbered row by row, (-1, 3) would turn into the
    // last cell of row 2 and look valid.
    EXPECT_EQ(add_floor_trap(system, *find_unitinf(kPopulatedTrap), {-1, 3}, 0), nullptr) << "off the grid";
    EXPECT_EQ(add_floor_item(system, make_item_ref(kPopulatedHerb, 0), {3, 100000}), nullptr) << "off the grid";
}

// Arrivals stop once the floor's hostile units reach the room count (tuning 95 of 1.0 a room).
TEST_F(floor_population, reinforcements_arrive_until_the_floor_holds_a_hostile_unit_a_room)
{
    system_t system;
    build(system, kPopulatedFirst);
    // The room count times the tuning value, rounded to the nearest whole number: at 1.0, a floor
    // of six rooms holds six hostile units.
    const std::int32_t cap =
        static_cast<std::int32_t>(std::lround(system.floor()->room_count() * config::tuning_float(95, 1.0f)));
    EXPECT_EQ(spawn_reinforcements(system, 0), 0);
    // The floor was built but not populated, so the whole cap is free and the return value, the
    // number that arrived, equals it exactly.
    EXPECT_EQ(spawn_reinforcements(system, 1000), cap);
    EXPECT_EQ(spawn_reinforcements(system, 1000), 0) << "the floor is full";
}

// The turn's upkeep has decided that one more enemy wanders in: no population cap holds it back; it
// comes anywhere away from the player, or near the cell asked for, and never off the grid.
TEST_F(floor_population, wanderers_come_anywhere_or_near_the_cell_asked_for_however_full_the_floor)
{
    system_t system;
    build(system, kPopulatedFirst);
    // Fills the floor to its cap first; the next line confirms that an ordinary reinforcement
    // would now be turned away.
    spawn_reinforcements(system, 1000);
    ASSERT_EQ(spawn_reinforcements(system, 1), 0) << "the floor is full";
    // Both coordinates missing means that no cell is asked for, unlike a negative coordinate such
    // as -1, which is a cell off the grid.
    const stratum::horizontal_t anywhere{stratum::kMissing, stratum::kMissing};
    const std::vector<std::shared_ptr<unit::unit_t>> came = spawn_wanderers(system, anywhere, 4, 2);
    ASSERT_EQ(came.size(), 2u);
    for (const std::shared_ptr<unit::unit_t>& unit : came) {
        // A returned unit must also be registered with the system under its serial, not merely
        // created.
        EXPECT_EQ(system.find_unit(unit->serial), unit);
        EXPECT_NE(unit::hostile_byte(unit->sides), 0u);
    }
    // A count of zero or less gives an empty list, even though the cell request itself is valid.
    EXPECT_TRUE(spawn_wanderers(system, anywhere, 4, 0).empty());
    EXPECT_TRUE(spawn_wanderers(system, anywhere, 4, -3).empty());
    EXPECT_TRUE(spawn_wanderers(system, {-1, 3}, 4, 1).empty()) << "off the grid";
    // One step beyond the largest coordinate would overflow, so such a cell has to be refused
    // before its neighbours are worked out.
    EXPECT_TRUE(spawn_wanderers(system, {3, std::numeric_limits<std::int32_t>::max()}, 4, 1).empty()) << "off the grid";
}

// Near a cell, wanderers stand on the free cells nearest it, one each, facing it; the movement
// kind 4 keeps them off a trap's cell as well as off other units.
TEST_F(floor_population, wanderers_near_a_cell_take_the_free_cells_nearest_it_for_their_movement_kind)
{
    system_t system;
    build(system, kPopulatedFirst);
    const std::vector<stratum::grid_no> cells = placement_cells(system, {6, false, false, true, nullptr});
    ASSERT_FALSE(cells.empty());
    // A cell that the placement itself offers is free at this point, so the first wanderer can
    // stand exactly on it.
    const stratum::horizontal_t asked = stratum::grid_point(cells.back());
    const std::vector<std::shared_ptr<unit::unit_t>> three = spawn_wanderers(system, asked, 1, 3);
    ASSERT_EQ(three.size(), 3u) << "one cell asked for, three come around it";
    EXPECT_EQ(three.front()->position().x, asked.x);
    EXPECT_EQ(three.front()->position().z, asked.z);
    // emplace reports false for a pair already in the set, which exposes two units sharing a cell.
    std::set<std::tuple<std::int32_t, std::int32_t>> taken;
    for (const std::shared_ptr<unit::unit_t>& unit : three) {
        EXPECT_TRUE(taken.emplace(unit->position().x, unit->position().z).second) << "two on one cell";
        // The larger of the two axis distances, so a diagonal step counts as one: (2, 1) away is
        // distance 2. The limit spans a block of 5 x 5 cells, which leaves room for walls.
        EXPECT_LE(std::max(std::abs(unit->position().x - asked.x), std::abs(unit->position().z - asked.z)), 2);
    }
    // The first stands on the cell asked for and has no direction towards it, so only the other
    // two are compared.
    EXPECT_NE(three[1]->dir, three[2]->dir) << "each faces the cell asked for from its own side";

    // Each movement kind gets a floor of its own, built from the same record, so that the asked
    // cell is free again and holds nothing but the trap.
    system_t objects;
    build(objects, kPopulatedFirst);
    ASSERT_NE(add_floor_trap(objects, *find_unitinf(kPopulatedTrap), asked, 0), nullptr);
    const std::vector<std::shared_ptr<unit::unit_t>> walker = spawn_wanderers(objects, asked, 1, 1);
    ASSERT_EQ(walker.size(), 1u);
    EXPECT_EQ(walker.front()->position().x, asked.x) << "a walk passes over the trap";
    system_t kept;
    build(kept, kPopulatedFirst);
    ASSERT_NE(add_floor_trap(kept, *find_unitinf(kPopulatedTrap), asked, 0), nullptr);
    // The same request as before with movement kind 4 in place of 1; the trap and the cell are
    // unchanged, so the kind alone explains the different cell.
    const std::vector<std::shared_ptr<unit::unit_t>> off = spawn_wanderers(kept, asked, 4, 1);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_FALSE(off.front()->position().x == asked.x && off.front()->position().z == asked.z)
        << "movement kind 4 keeps off the trap's cell";
}

// A script's cell far off the grid saturates and places nothing; only a missing one asks for any cell.
TEST_F(floor_population, a_script_cell_near_the_largest_coordinate_places_nothing)
{
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    // script_cell adds 2 to each coordinate that is given: 3 becomes 5, while the largest value
    // less 1 would overflow and stops at the largest value.
    EXPECT_EQ(script_cell({kLargest - 1, 3}), (stratum::horizontal_t{kLargest, 5}));
    // A missing coordinate passes through unshifted; with the 2 added it would no longer be
    // recognised as missing.
    EXPECT_EQ(script_cell({kLargest, stratum::kMissing}), (stratum::horizontal_t{kLargest, stratum::kMissing}));
    system_t system;
    build(system, kPopulatedFirst);
    // A race from the floor's own weights, so that the refusals below are due to the cell and not
    // to an unknown record.
    const std::int32_t race = floor_enemy_distributer(system).pick(0);
    const std::size_t before = system.units.size();
    // The first cell saturates in x; the second reaches the largest z exactly, as (largest - 2) +
    // 2, without saturating. Both lie off the grid.
    const stratum::horizontal_t far_cells[] = {{kLargest - 1, 3}, {3, kLargest - 2}};
    for (const stratum::horizontal_t far : far_cells)
        EXPECT_EQ(add_unit_by_script(system, race, script_cell(far), 4, stratum::kMissing, 0), 0u)
            << far.x << "," << far.z;
    EXPECT_EQ(system.units.size(), before);
    const stratum::horizontal_t missing{stratum::kMissing, stratum::kMissing};
    // The counterpart to the refusals: the same race and movement kind do give a serial other than
    // 0 once the cell is missing.
    EXPECT_NE(add_unit_by_script(system, race, script_cell(missing), 4, stratum::kMissing, 0), 0u)
        << "a missing cell asks for any";
}

TEST_F(floor_population, a_breaking_object_leaves_one_of_the_floors_items)
{
    system_t system;
    build(system, kPopulatedFirst);
    // The pick is drawn, so one good answer proves little; twenty in a row must each name an
    // existing record of the item kind.
    for (int i = 0; i < 20; ++i) {
        const info::unitinf_t* item = find_unitinf(floor_item_pick(system));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(unit::lower_kind_of(*item), unit::lower_kind_t::item) << std::hex << item->id;
    }
}

// The floor record's drop bytes: the first floor gives 1 for an ordinary grade and 3 for a boss's.
TEST_F(floor_population, youkon_grades_follow_the_switches_the_cap_and_the_floor_record)
{
    system_t system;
    build(system, kPopulatedFirst);
    // A fresh state has the boss switch on, as the first expectation needs; the lines below turn
    // one condition at a time against the drop.
    defeat_drop_state_t state;
    EXPECT_EQ(youkon_drop_grade(system, state, true, false), 2) << "a boss always gives";
    // The grade selects the amount: 0 gives nothing, 1 the ordinary byte and 2 the boss's byte of
    // the floor record.
    EXPECT_EQ(drop_amount(system, 0), 0);
    EXPECT_EQ(drop_amount(system, 1), 1);
    EXPECT_EQ(drop_amount(system, 2), 3);
    state.boss_youkon = false;
    EXPECT_EQ(youkon_drop_grade(system, state, true, false), 0) << "switched off";
    state.boss_youkon = true;
    set_ivalue(4, 999);
    EXPECT_EQ(youkon_drop_grade(system, state, true, false), 0) << "the gathered youkon reached the cap";
    // Brought back below the cap, so that the missing record is the only reason left for the next
    // refusal.
    set_ivalue(4, 0);
    system.floor_state.record = nullptr;
    EXPECT_EQ(youkon_drop_grade(system, state, true, false), 0) << "no floor record";
    // The amount has a fallback of its own: without a record, grade 2 gives 1 instead of the 3
    // read above.
    EXPECT_EQ(drop_amount(system, 2), 1);
}

TEST_F(floor_population, a_boss_outside_a_counted_family_is_always_the_last_and_others_never)
{
    system_t system;
    build(system, kPopulatedFirst);
    unit_spawn_t boss;
    boss.record = find_unitinf(kDemoBoss);
    boss.cell = {stratum::kMissing, stratum::kMissing};
    boss.boss = true;
    stratum::horizontal_t cell{stratum::kMissing, stratum::kMissing};
    std::int32_t facing = 4;
    // place_on_floor fills in the missing cell through its reference argument, so the cell has to
    // be copied into the spawn request afterwards.
    ASSERT_TRUE(place_on_floor(system, *boss.record, cell, facing, 0, false, 0.0));
    boss.cell = cell;
    const std::shared_ptr<unit::npc_unit_t> warden = spawn_npc(system, boss);
    ASSERT_NE(warden, nullptr);
    std::set<std::int32_t> families;
    // Asked twice with the same set: an uncounted family is not remembered, so the second answer
    // is the same as the first.
    EXPECT_TRUE(unique_family_test(system, families, *warden));
    EXPECT_TRUE(unique_family_test(system, families, *warden)) << "its record leaves its family out";
    EXPECT_FALSE(unique_family_test(system, families, *system.active_player())) << "no boss";
    defeat_drop_state_t state;
    EXPECT_EQ(youriki_drop_grade(system, state, 0, *warden, false), 0) << "no family";
}
// The floor's type-4 traps of subtypes 3 and 4 are laid on ordinary floors only: a floor of types 1
// to 5 (or a caller asking so) leaves them out and lays the others.
TEST_F(floor_population, special_traps_stay_off_floors_of_the_special_types)
{
    // The rows are copied, changed and written out as a whole table; the invalidate afterwards is
    // needed so that lookups read the new file and not the rows already loaded.
    std::vector<info::unitinf_t> units(tables::btUnit.begin(), tables::btUnit.end());
    for (info::unitinf_t& unit : units)
        if (unit.id == kPopulatedTrap) {
            // Only this one record becomes a special trap. The other traps keep their types, so an
            // excluded special trap still leaves something to lay.
            unit.type = 4;
            unit.word_20 = 3;  // the subtype
        }
    folder_.write("btUnit", rothmel::test::fld1_of(units));
    tables::btUnit.invalidate();
    // Counts the changed record by its id among the objects on the floor.
    const auto laid_special = [](const system_t& system) {
        std::size_t n = 0;
        for (const auto& entry : system.lowers.entries())
            n += entry.object->record->id == kPopulatedTrap ? 1 : 0;
        return n;
    };
    system_t ordinary;
    build(ordinary, kPopulatedFirst);
    // Kinds are drawn at random, so thirty are asked for: with only one or two, the special trap
    // could be absent by chance.
    ASSERT_GT(place_traps(ordinary, 30, false, false), 0);
    EXPECT_GE(laid_special(ordinary), 1u) << "an ordinary floor lays them";
    for (const std::uint32_t type : {1u, 2u, 3u, 4u, 5u}) {
        system_t special;
        build(special, kPopulatedFirst);
        // Only the type within the floor word is replaced after the build, so the map and its
        // cells stay those of the ordinary floor.
        special.floor_state.word = with_floor_type(special.floor_state.word, type);
        EXPECT_GT(place_traps(special, 30, false, false), 0) << type;
        EXPECT_EQ(laid_special(special), 0u) << type;
    }
    system_t asked;
    build(asked, kPopulatedFirst);
    // The third argument asks for the exclusion directly, here on a floor whose type would allow
    // the special traps.
    EXPECT_GT(place_traps(asked, 30, true, false), 0);
    EXPECT_EQ(laid_special(asked), 0u) << "excluded by the caller";
}

// Bosses of a counted family: one falling while another of its family lives gives grade 1, the
// last of them grade 2, and one of the family met later in the battle grade 1 again.
TEST_F(floor_population, a_counted_boss_family_gives_its_second_grade_once_with_its_last_boss)
{
    // Points at the row of the loaded table, so it is read only for the copies made before the
    // table is invalidated.
    const info::unitinf_t* demo_boss = find_unitinf(kDemoBoss);
    ASSERT_NE(demo_boss, nullptr);
    std::vector<info::unitinf_t> units(tables::btUnit.begin(), tables::btUnit.end());
    constexpr std::int32_t kFirstKin = kDemoBoss + 1;
    constexpr std::int32_t kSecondKin = kDemoBoss + 5;
    // The kin are copies of the demo boss that differ from it in their id and in byte 71, so
    // nothing else can change the outcome.
    for (const std::int32_t id : {kFirstKin, kSecondKin}) {
        info::unitinf_t kin = *demo_boss;
        kin.id = id;
        fields::write_at<std::uint8_t>(kin, 71, 0x20);  // the family counts
        units.push_back(kin);
    }
    folder_.write("btUnit", rothmel::test::fld1_of(units));
    tables::btUnit.invalidate();

    system_t system;
    build(system, kPopulatedFirst);
    // Finds a free cell for a boss and spawns it there. It returns a value, so it cannot use the
    // ASSERT macros, which return nothing; a missing record fails the expectation and gives a null
    // pointer for the caller to assert on.
    const auto boss_of = [&](std::int32_t id) {
        unit_spawn_t boss;
        boss.record = find_unitinf(id);
        boss.boss = true;
        stratum::horizontal_t cell{stratum::kMissing, stratum::kMissing};
        std::int32_t facing = 4;
        EXPECT_TRUE(boss.record != nullptr && place_on_floor(system, *boss.record, cell, facing, 0, false, 0.0));
        boss.cell = cell;
        return boss.record != nullptr ? spawn_npc(system, boss) : nullptr;
    };
    const std::shared_ptr<unit::npc_unit_t> first = boss_of(kFirstKin);
    const std::shared_ptr<unit::npc_unit_t> second = boss_of(kSecondKin);
    ASSERT_TRUE(first && second);
    // The set has to be the same one through all the calls below: it is the battle's memory of
    // which families have already given their grade 2.
    std::set<std::int32_t> families;
    EXPECT_FALSE(unique_family_test(system, families, *first)) << "its kin lives: grade 1";
    // The first boss stays in the system with no hit points left, so a living relative is judged
    // by its hit points, not by its presence.
    first->set_stored_hp(0.0, false);
    EXPECT_TRUE(unique_family_test(system, families, *second)) << "the last of its family: grade 2";
    second->set_stored_hp(0.0, false);
    const std::shared_ptr<unit::npc_unit_t> later = boss_of(kFirstKin);
    ASSERT_NE(later, nullptr);
    // It is the only living boss of its family, as the second was, yet the answer is false because
    // the set already holds the family.
    EXPECT_FALSE(unique_family_test(system, families, *later)) << "the family gave its grade 2: grade 1";
}

TEST(floor_population_rules, stops_1013_to_1016_are_room_stops_and_1011_follows_its_switch)
{
    struct case_t {
        std::uint32_t switches;
        std::int32_t id;
        bool excluded;
    };
    // 0x1B is 0x1F without 0x04, and that one missing switch is enough to leave 1014 out, whereas
    // 1012 stays in with no switch set at all.
    for (const case_t c : {case_t{0x1F, 1011, false}, case_t{0x01, 1013, true}, case_t{0x01, 1016, true},
                           case_t{0x00, 1011, true}, case_t{0x00, 1012, false}, case_t{0x1E, 1015, false},
                           case_t{0x1B, 1014, true}})
        EXPECT_EQ(stop_excluded(c.switches, c.id), c.excluded) << c.switches << " " << c.id;
}

TEST(floor_population_rules, a_count_pair_draws_within_its_bounds_and_an_inverted_one_gives_its_minimum)
{
    Xorshift::xorshift_t<64> engine;
    engine.set_state(kPopulationSeed);
    // An inverted pair must not reach the random range, where 2 - 4 would give a negative width.
    EXPECT_EQ(draw_count(engine, {4, 2}), 4);
    const info::floor_count_pair_t pair{1, 3};
    // Indexed by the drawn count itself, so slot 0 stays unused; the two assertions in the loop
    // keep the index within the four slots.
    std::vector<bool> seen(4, false);
    for (int i = 0; i < 200; ++i) {
        const std::int32_t n = draw_count(engine, pair);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 3);
        seen[static_cast<std::size_t>(n)] = true;
    }
    // Both bounds are included: 1 and 3 have to turn up as well as 2.
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

// Weights are shares of the floor's enemies: each race is picked, not only the first, and a
// weight that is no positive number is never kept.
TEST(floor_population_rules, every_weighted_race_is_picked)
{
    Xorshift::xorshift_t<64> engine;
    engine.set_state(kPopulationSeed);
    race_distributer_t races(engine);
    races.add(0.5, 1);
    races.add(0.3, 2);
    races.add(0.2, 3);
    // Each comparison with a NaN is false, so a filter that only drops weights <= 0 would let it
    // in; the weight has to be tested as greater than zero.
    races.add(std::numeric_limits<double>::quiet_NaN(), 4);
    races.add(-1.0, 5);
    // Closes the list after the last add; the picks come only after it, for an empty list too.
    races.finish();
    ASSERT_EQ(races.entries().size(), 3u);
    // One slot for each id from 0 to 5: slot 0 counts the fallback given to pick, slots 4 and 5
    // the two rejected races.
    std::vector<int> picks(6, 0);
    for (int i = 0; i < 300; ++i)
        ++picks[static_cast<std::size_t>(races.pick(0))];
    EXPECT_EQ(picks[0], 0);
    // The smallest share, 0.2 of 300 picks, should come to about 60, so a bound of 20 leaves a
    // wide margin.
    for (const int race : {1, 2, 3})
        EXPECT_GT(picks[static_cast<std::size_t>(race)], 20) << race;
    EXPECT_EQ(picks[4] + picks[5], 0);
    race_distributer_t none(engine);
    none.finish();
    // With no race to choose from, pick hands back its argument, which is why 7 comes out.
    EXPECT_EQ(none.pick(7), 7);
}

}  // namespace floor_population_test

}  // namespace rothmel::battle::test
