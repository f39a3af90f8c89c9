// The battle logic's visiting orders: turn sorts that stay sound under any comparator, stable
// rank order, nearest-first cells with missing ones last, and the ordered searches.
#include "battle/support/battle_sorts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/unit_fixture.h"

namespace rothmel::battle::test {

namespace battle_sorts_test {

using stratum::horizontal_t;
using stratum::kMissing;

// A unit that is gone has no serial to read, so it counts as 0. The tests below rely on this,
// since gone units then show up in a serial list as interchangeable zeros.
serial_t serial_of(const std::weak_ptr<unit::unit_t>& unit)
{
    const auto locked = unit.lock();
    return locked ? locked->serial : 0;
}

std::vector<serial_t> serials_of(const weak_unit_list_t& units)
{
    std::vector<serial_t> serials;
    for (const auto& unit : units)
        serials.push_back(serial_of(unit));
    return serials;
}

class battle_sorts_fixture : public unit_fixture {
protected:
    // Units in serial order, every tenth one gone.
    weak_unit_list_t weak_units(std::size_t n)
    {
        // The list holds weak pointers in the order the units were made, and a gone unit keeps its
        // place as an expired entry. For n = 40 the entries 9, 19, 29 and 39 expire.
        weak_unit_list_t units;
        for (std::size_t i = 0; i < n; ++i) {
            auto enemy = make_enemy(kGoblin, 1);
            units.push_back(enemy);
            // Once the unit is out of the system, the local pointer is the last one held here, so
            // the entry expires when this pass of the loop ends.
            if (i % 10 == 9)
                system_.remove_unit(enemy->serial);
            else
                kept_.push_back(enemy);
        }
        return units;
    }

    // Holds the living units for the whole test, so that weak entries can still be locked and raw
    // pointers used as map keys stay valid.
    std::vector<std::shared_ptr<unit::unit_t>> kept_;
};

TEST_F(battle_sorts_fixture, turn_sorts_stay_in_range_and_repeat_under_inconsistent_comparators)
{
    const weak_unit_list_t input = weak_units(100);
    // Neither irreflexive nor transitive: the answers depend on the pair's serials only.
    const turn_order_less_t muddled = [](const auto& a, const auto& b) {
        // Serials 1 and 2 give 33 one way and 27 the other, both divisible by 3, so each is less
        // than the other. Serial 3 against itself gives 60 and is less than itself.
        return (serial_of(a) * 7 + serial_of(b) * 13) % 3 == 0;
    };
    const turn_order_less_t always = [](const auto&, const auto&) { return true; };
    for (const turn_order_less_t& less : {muddled, always}) {
        weak_unit_list_t first = input;
        weak_unit_list_t second = input;
        sort_turn_units_a(first, less);
        sort_turn_units_b(second, less);
        // Both sorts start from the same input and must end in the same order, even where the
        // comparator contradicts itself.
        EXPECT_EQ(serials_of(first), serials_of(second));
        std::vector<serial_t> sorted = serials_of(first);
        std::vector<serial_t> original = serials_of(input);
        // Plain integers are sorted here, so this comparison does not depend on the muddled
        // comparator. The ten gone units appear as ten zeros, so a lost or doubled entry would
        // change the list.
        std::sort(sorted.begin(), sorted.end());
        std::sort(original.begin(), original.end());
        EXPECT_EQ(sorted, original) << "the same units, each once";
    }
}

TEST_F(battle_sorts_fixture, turn_sorts_keep_serial_order_among_units_the_comparator_does_not_part)
{
    weak_unit_list_t units = weak_units(40);
    const weak_unit_list_t input = units;
    // Gone units last; the living ones all alike.
    sort_turn_units_b(units, [](const auto& a, const auto& b) { return !a.expired() && b.expired(); });
    std::vector<serial_t> expected;
    for (const auto& unit : input)
        if (!unit.expired())
            expected.push_back(serial_of(unit));
    // The gone units read as 0, so the tail is filled with zeros: 36 living serials, then four
    // zeros.
    expected.resize(input.size(), 0);
    EXPECT_EQ(serials_of(units), expected);
}

TEST_F(battle_sorts_fixture, rank_ties_keep_their_order_across_runs_of_32)
{
    snapshot_list_t snapshots;
    rank_map_t ranks;
    // 70 snapshots make two full runs of 32 and a rest of 6, so equal ranks have to keep their
    // order across the seams. Units 3, 10, 17 and so on get no rank.
    for (std::size_t i = 0; i < 70; ++i) {
        auto enemy = make_enemy(kGoblin, 1);
        kept_.push_back(enemy);
        if (i % 7 != 3)
            ranks[enemy.get()] = static_cast<std::int32_t>(i % 3);
        snapshots.push_back(std::make_unique<unit::unit_snapshot_t>(enemy));
    }
    std::vector<const unit::unit_t*> expected;
    // One pass per rank over the untouched list gives the stable order directly. A unit without a
    // rank counts as INT_MAX and comes last: the expected list starts with units 0, 6, 9, because
    // unit 3 has no rank.
    for (const std::int32_t rank : {0, 1, 2, INT_MAX})
        for (const auto& snapshot : snapshots) {
            const auto found = ranks.find(snapshot->unit.get());
            if ((found != ranks.end() ? found->second : INT_MAX) == rank)
                expected.push_back(snapshot->unit.get());
        }
    stable_sort_snapshots_by_rank(snapshots, ranks);
    std::vector<const unit::unit_t*> order;
    for (const auto& snapshot : snapshots)
        order.push_back(snapshot->unit.get());
    EXPECT_EQ(order, expected);

    // Without any rank everything stays where it was.
    const std::vector<const unit::unit_t*> before = order;
    stable_sort_snapshots_by_rank(snapshots, {});
    order.clear();
    for (const auto& snapshot : snapshots)
        order.push_back(snapshot->unit.get());
    EXPECT_EQ(order, before);
}

TEST_F(battle_sorts_fixture, marked_hostile_units_go_first_each_group_in_order)
{
    auto a = make_enemy(kGoblin, 1, 0x0100);
    auto b = make_enemy(kGoblin, 1, 0x2100);
    auto c = make_enemy(kGoblin, 1, 0x0100);
    auto d = make_enemy(kGoblin, 1, 0x2000);
    // b and d have the 0x2000 bit, a and c do not. b also carries 0x0100, so a test for one exact
    // value would miss it.
    std::vector<unit::unit_t*> units = {a.get(), b.get(), c.get(), d.get()};
    stable_partition_hostile_20(units);
    EXPECT_EQ(units, (std::vector<unit::unit_t*>{b.get(), d.get(), a.get(), c.get()}));
    std::vector<unit::unit_t*> plain = {a.get(), c.get()};
    stable_partition_hostile_20(plain);
    EXPECT_EQ(plain, (std::vector<unit::unit_t*>{a.get(), c.get()}));
}

TEST(battle_sorts, cells_nearest_first_with_missing_coordinates_last)
{
    std::vector<horizontal_t> cells = {{kMissing, 2}, {5, 5}, {1, 1}, {2, kMissing}, {0, 0}, {3, 1}};
    // The straight-line distances from (1, 1) are 0 for {1, 1}, about 1.4 for {0, 0}, 2 for {3, 1}
    // and about 5.7 for {5, 5}.
    sort_cells_nearest(cells, {1.0f, 1.0f});
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0], (horizontal_t{1, 1}));
    EXPECT_EQ(cells[1], (horizontal_t{0, 0}));
    EXPECT_EQ(cells[2], (horizontal_t{3, 1}));
    EXPECT_EQ(cells[3], (horizontal_t{5, 5}));
    // Which of the two incomplete cells comes first is left open; they just have to follow the
    // complete ones.
    EXPECT_TRUE(cells[4].x == kMissing || cells[4].z == kMissing);
    EXPECT_TRUE(cells[5].x == kMissing || cells[5].z == kMissing);
}

TEST(battle_sorts, farthest_cell_takes_the_first_of_the_farthest)
{
    const std::vector<horizontal_t> empty;
    EXPECT_EQ(farthest_cell(empty, {0.0f, 0.0f}), empty.end());
    const std::vector<horizontal_t> one = {{kMissing, 0}};
    // A lone cell is returned even when a coordinate is missing, so end() stands for an empty
    // list.
    EXPECT_EQ(farthest_cell(one, {0.0f, 0.0f}), one.begin());
    const std::vector<horizontal_t> cells = {{1, 0}, {3, 0}, {kMissing, 9}, {0, 3}, {2, 2}};
    // {3, 0} and {0, 3} are both 3 away and the earlier one wins. The cell with the missing
    // coordinate must not count as far away.
    EXPECT_EQ(farthest_cell(cells, {0.0f, 0.0f}) - cells.begin(), 1);
}

TEST(battle_sorts, ordered_searches)
{
    const std::vector<horizontal_t> by_zx = {{5, 1}, {0, 2}};
    // The order is by z, then x. {9, 1} falls after {5, 1} in the same row and before {0, 2} in
    // the next, hence index 1.
    EXPECT_EQ(lower_bound_cell_zx(by_zx, {9, 1}) - by_zx.begin(), 1);
    id_deque_t ids = {0x80000000u, 7, 0xFFFFFFFFu, 3};
    sort_ids(ids);
    // The ids compare as unsigned numbers. Read as signed, the two large ones would be negative
    // and come before 3.
    EXPECT_EQ(ids, (id_deque_t{3, 7, 0x80000000u, 0xFFFFFFFFu}));
    EXPECT_TRUE(contains_id(ids, 0x80000000u));
    EXPECT_FALSE(contains_id(ids, 8));
    EXPECT_EQ(find_id_in_deque(ids, 7) - ids.begin(), 1);
    const std::vector<std::uint32_t> values = {1, 4, 4, 4, 9};
    const auto [low, high] = equal_range_u32(values, 4);
    EXPECT_EQ(low - values.begin(), 1);
    EXPECT_EQ(high - values.begin(), 4);
}

TEST(battle_sorts, grid_numbers_past_the_floor_give_the_missing_cell)
{
    // The floor size is shared state, so it is put back before the result is checked and later
    // tests see the old one.
    const stratum::floor_size_t saved = stratum::current_floor_size;
    stratum::set_current_floor_size(4, 3);
    std::vector<horizontal_t> cells;
    // With 4 columns and 3 rows, a number n means x = n % 4 and z = n / 4: 6 becomes {2, 1} and 11
    // the last cell {3, 2}. 12 is the first number past the floor.
    cells_of_grid_numbers({0, 6, 11, 12, 0xFFFFFFFFu}, cells);
    stratum::current_floor_size = saved;
    EXPECT_EQ(cells, (std::vector<horizontal_t>{{0, 0}, {2, 1}, {3, 2}, {kMissing, kMissing}, {kMissing, kMissing}}));
}

}  // namespace battle_sorts_test

}  // namespace rothmel::battle::test
