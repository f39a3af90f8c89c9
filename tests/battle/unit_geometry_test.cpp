/*
 * Checks the grid arithmetic of battle areas and points: distances, wrapping, the outward spiral
 * of offsets, and the cell searches that walk it. Areas are given as a start corner and an
 * exclusive end corner, so the cell at (2, 2) ends at (3, 3). The searches take the test for a
 * usable cell as a callable, which lets a test steer a search or record the cells it visits. Their
 * expectations rest on the spiral's order: from (10, 10) with direction 0, index 1 is (10, 9).
 */
#include "battle/support/unit_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace rothmel::battle {
namespace {

both_edge_t cell(std::int32_t x, std::int32_t z) { return {{x, z}, {x + 1, z + 1}}; }
both_edge_t rect(std::int32_t x0, std::int32_t z0, std::int32_t x1, std::int32_t z1) { return {{x0, z0}, {x1, z1}}; }

TEST(UnitGeometry, AdjacencyAndDistances)
{
    struct case_t {
        const char* name;
        both_edge_t a, b;
        bool adjacent;
        std::int32_t chebyshev, manhattan;
    };
    // Distances run between corner cells, not between the nearest edges. The area (0, 0) to (5, 1)
    // has the corner cells (0, 0) and (4, 0), each 2 columns and 1 row from cell (2, 1), so the
    // results are 2 and 3 although the two areas touch.
    const case_t cases[] = {
        {"the same cell", cell(2, 2), cell(2, 2), true, 0, 0},
        {"diagonal neighbours", cell(2, 2), cell(3, 3), true, 1, 2},
        {"two apart", cell(2, 2), cell(4, 2), false, 2, 2},
        {"(0,0) and (3,1)", cell(0, 0), cell(3, 1), false, 3, 4},
        {"a cell above the middle of a long unit: corners count", cell(2, 1), rect(0, 0, 5, 1), true, 2, 3},
        {"the long unit first", rect(0, 0, 5, 1), cell(2, 1), true, 2, 3},
        {"two large units touching", rect(0, 0, 2, 2), rect(2, 0, 4, 2), true, 1, 1},
        {"two large units a cell apart", rect(0, 0, 2, 2), rect(3, 0, 5, 2), false, 2, 2},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(c.adjacent, areas_adjacent(c.a, c.b)) << c.name;
        EXPECT_EQ(c.chebyshev, area_distance(c.a, c.b)) << c.name;
        EXPECT_EQ(c.manhattan, area_distance_manhattan(c.a, c.b)) << c.name;
    }
    EXPECT_EQ(3, point_distance({0, 0}, {-3, 2}));
    EXPECT_EQ(1, corner_distance_chebyshev({1, 1}, rect(0, 0, 3, 3)));  // inside, yet not 0
    EXPECT_EQ(2, corner_distance_manhattan({1, 1}, rect(0, 0, 3, 3)));
}

TEST(UnitGeometry, WrapIntoRange)
{
    struct case_t {
        std::int32_t v, lo, hi, wrapped;
    };
    // The upper bound is exclusive, and values below the range must still land inside it: -9 goes
    // up by two widths of 8 to 7, where a plain % would leave -1. Between 2 and 5 the width is 3,
    // so 0 becomes 3.
    for (const case_t& c : {case_t{-1, 0, 8, 7}, {8, 0, 8, 0}, {3, 0, 8, 3}, {-9, 0, 8, 7}, {17, 0, 8, 1}, {0, 2, 5, 3}})
        EXPECT_EQ(c.wrapped, wrap_into_range(c.v, c.lo, c.hi)) << c.v;
}

TEST(UnitGeometry, SpiralOffsets)
{
    struct case_t {
        std::int32_t n, d;
        horizontal_t offset;
    };
    const horizontal_t missing{stratum::kMissing, stratum::kMissing};
    // Ring r begins at index (2r - 1) squared, hence 1, 9 and 25. The direction turns the ring's
    // first cell: 0 gives (0, -1), 2 gives (1, 0), and 8 gives the same cell as 0. Direction 9 and
    // index -1 are out of range and give the missing marker on both axes.
    const case_t cases[] = {
        {0, 0, {0, 0}},  {1, 0, {0, -1}}, {2, 0, {1, 0}},    {4, 0, {0, 1}},   {1, 1, {1, -1}},
        {5, 1, {1, 0}},  {9, 0, {0, -2}}, {9, 1, {2, -2}},   {25, 0, {0, -3}}, {3, 9, missing},
        {1, 8, {0, -1}}, {1, 4, {0, 1}},  {1, 2, {1, 0}},    {-1, 9, missing},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(c.offset, spiral_offset(c.n, c.d)) << c.n << " " << c.d;

    // Rings 1 to 6 are complete: indices 0..168 cover the 13 x 13 square once each, for every direction.
    for (std::int32_t d = 0; d <= 8; ++d) {
        std::set<std::pair<std::int32_t, std::int32_t>> seen;
        for (std::int32_t n = 0; n < 169; ++n) {
            const horizontal_t p = spiral_offset(n, d);
            EXPECT_LE(std::max(std::abs(p.x), std::abs(p.z)), 6) << n << " " << d;
            seen.insert({p.x, p.z});
        }
        // The bound of 6 leaves just 169 possible cells, so 169 distinct ones prove full coverage
        // without repeats.
        EXPECT_EQ(169u, seen.size()) << d;
    }
}

TEST(UnitGeometry, FreeCellSearches)
{
    const horizontal_t start{10, 10};
    const auto everywhere = [](horizontal_t) { return true; };
    const auto nowhere = [](horizontal_t) { return false; };
    std::int32_t calls = 0;
    const auto counting_nowhere = [&](horizontal_t) {
        ++calls;
        return false;
    };

    const cell_search_t self = find_passable_cell_near(start, 0, everywhere);
    EXPECT_EQ((cell_search_t{10, 10, true}.x), self.x);
    EXPECT_TRUE(self.found && self.z == 10);

    const cell_search_t front = find_free_cell_near(start, 0, everywhere, 1, std::nullopt);
    EXPECT_TRUE(front.found);
    EXPECT_EQ(10, front.x);
    EXPECT_EQ(9, front.z);  // index 1: the cell in front, never the start itself

    // With a target, the passable neighbour nearest to it wins over earlier ones.
    const cell_search_t toward = find_free_cell_near(start, 0, everywhere, 1, horizontal_t{15, 15});
    // (11, 11) is 4 away from (15, 15) on both axes, while the other neighbours are at least 5
    // away on one.
    EXPECT_TRUE(toward.found);
    EXPECT_EQ(11, toward.x);
    EXPECT_EQ(11, toward.z);

    // A failed search hands back the start position, so the found flag alone tells failure from
    // success.
    const cell_search_t none = find_free_cell_near(start, 0, counting_nowhere, 0, std::nullopt);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(10, none.x);
    EXPECT_EQ(10, none.z);
    EXPECT_EQ(kCellSearchLimit, calls);
    EXPECT_FALSE(find_free_cell_near(start, 3, nowhere, 1, horizontal_t{0, 0}).found);

    // Only a cell of ring 2 is free: the targeted pass over the first ring finds nothing and the
    // search goes on from index 9.
    const horizontal_t ring_two = {10 + spiral_offset(12, 0).x, 10 + spiral_offset(12, 0).z};
    const cell_search_t far = find_free_cell_near(start, 0, [&](horizontal_t c) { return c == ring_two; }, 1,
                                                  horizontal_t{0, 0});
    EXPECT_TRUE(far.found);
    EXPECT_EQ(ring_two.x, far.x);
    EXPECT_EQ(ring_two.z, far.z);
}

TEST(UnitGeometry, SearchesAroundTheEdgesOfTheRangeSaturate)
{
    // A script may ask around any int32 point: the spiral stops at the range's edge instead of
    // wrapping to the far side (which the sanitizers also report as an overflow).
    for (const horizontal_t start : {horizontal_t{INT32_MIN, INT32_MIN}, horizontal_t{INT32_MAX, INT32_MAX},
                                     horizontal_t{INT32_MIN, INT32_MAX}}) {
        std::int64_t farthest = 0;
        const auto nowhere = [&](horizontal_t c) {
            // Widened to 64 bits before subtracting, since a wrapped cell would lie 4294967295
            // away, more than int32 can hold.
            farthest = std::max<std::int64_t>({farthest, std::llabs(std::int64_t{c.x} - start.x),
                                               std::llabs(std::int64_t{c.z} - start.z)});
            return false;
        };
        EXPECT_FALSE(find_free_cell_near(start, 0, nowhere, 0, horizontal_t{0, 0}).found);
        EXPECT_LE(farthest, 8) << start.x << ", " << start.z;
    }
}

TEST(UnitGeometry, PartitionByFacingAndPointSearch)
{
    point_list_t points = {{5, 5}, {5, 4}, {6, 5}, {5, 3}, {4, 5}};
    // Direction 0 is north (smaller z): (5,4) and (5,3) lie ahead of the centre (5,5).
    const auto boundary = partition_by_facing(points, {5.0f, 5.0f}, 0);
    ASSERT_EQ(2, boundary - points.begin());
    for (auto it = points.begin(); it != boundary; ++it)
        EXPECT_EQ(5, it->x);
    // The loop above would also accept the centre, whose x is 5 too, so its absence is checked
    // separately.
    EXPECT_EQ(boundary, std::find(points.begin(), boundary, horizontal_t{5, 5}));

    // The order is by z first and then by x, which is why (3, 0) precedes (1, 1). Binary search
    // and equal range depend on it.
    point_list_t sorted = {{3, 0}, {1, 1}, {2, 1}, {2, 1}, {0, 2}};
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), point_less));
    EXPECT_TRUE(point_binary_search(sorted, {2, 1}));
    EXPECT_FALSE(point_binary_search(sorted, {1, 0}));
    const auto [first, last] = point_equal_range(sorted, {2, 1});
    EXPECT_EQ(2, last - first);

    point_list_t blocked = {{0, 0}, {1, 0}, {2, 0}};
    // Removal only moves the kept points forward and returns the new end; the caller has to erase
    // the tail.
    blocked.erase(remove_blocked_points(blocked, [](horizontal_t p) { return p.x == 1; }), blocked.end());
    EXPECT_EQ((point_list_t{{0, 0}, {2, 0}}), blocked);
}

}  // namespace
}  // namespace rothmel::battle
