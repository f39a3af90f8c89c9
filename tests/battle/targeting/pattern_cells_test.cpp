// The cell geometry of target entries: patterns laid around cells, the companions'
// neighbourhoods and the default aim with its one draw on ties.
#include <gtest/gtest.h>

#include "base/random.h"
#include "battle/logic/targeting/pattern_cells.h"

namespace rothmel::battle::test {
namespace {

using logic::range_points_t;
using stratum::horizontal_t;
using stratum::kMissing;

// The nine offsets of a full square, row by row in z with the cell itself in the middle.
const range_points_t kThreeByThree{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

TEST(PatternCells, PatternsAreLaidAroundEachCellInOrder)
{
    EXPECT_EQ(logic::pattern_at({4, 4}, {{0, 1}, {-1, 0}}), (range_points_t{{4, 5}, {3, 4}}));
    // 0x7FFFFFFF + 1 does not fit the coordinate, so both halves become kMissing, although z = 2 +
    // 0 alone would fit.
    EXPECT_EQ(logic::pattern_at({0x7FFFFFFF, 2}, {{1, 0}}), (range_points_t{{kMissing, kMissing}}))
        << "past the coordinate range";
    // The upper edge is excluded, so the rectangle holds (1, 1) and (2, 1). All offsets of one
    // cell come before the next cell, without sorting.
    EXPECT_EQ(logic::pattern_over({{1, 1}, {3, 2}}, {{0, 0}, {0, 1}}),
              (range_points_t{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    EXPECT_EQ(logic::pattern_over({{1, 1}, {1, 1}}, kThreeByThree), range_points_t{}) << "an empty rectangle";
}

TEST(PatternCells, FinishingAddsTheExtrasAtTheUserAndSorts)
{
    range_points_t cells{{3, 3}, {3, 3}, {1, 1}};
    // At the user's (5, 5) the extras become (6, 5) and (1, 1). The second is already listed, so
    // it is kept once, like the doubled (3, 3).
    logic::finish_pattern_cells(cells, {{1, 0}, {-4, -4}}, nullptr, {5, 5});
    EXPECT_EQ(cells, (range_points_t{{1, 1}, {3, 3}, {6, 5}}));
}

TEST(PatternCells, NeighbourhoodsCoverThreeByThreeOnce)
{
    range_points_t nine;
    for (std::int32_t z = 3; z <= 5; ++z)
        for (std::int32_t x = 3; x <= 5; ++x)
            nine.push_back({x, z});
    EXPECT_EQ(logic::neighbourhood_cells({{4, 4}}), nine);
    // The two squares together span x 3 to 6 and z 3 to 5, so 9 + 9 cells less the 6 shared ones
    // leave 12.
    EXPECT_EQ(logic::neighbourhood_cells({{4, 4}, {5, 4}}).size(), 12u) << "overlaps counted once";
    EXPECT_EQ(logic::neighbourhood_cells({}), range_points_t{});
}

TEST(PatternCells, TheDefaultAimTakesTheBestCellsAndDrawsOnceOnTies)
{
    const range_points_t cells{{4, 2}, {kMissing, 1}, {2, 0}, {2, 3}, {1, 2}};
    // Measured by cell coordinates from (2, 2), the valid cells lie 2, 2, 1 and 1 away. The flag
    // false keeps the nearest, true the farthest; ties stay in the given order and missing cells
    // are passed over.
    EXPECT_EQ(logic::best_aim_cells(cells, {2.0f, 2.0f}, false), (range_points_t{{2, 3}, {1, 2}}));
    EXPECT_EQ(logic::best_aim_cells(cells, {2.0f, 2.0f}, true), (range_points_t{{4, 2}, {2, 0}}));
    EXPECT_EQ(logic::best_aim_cells({{kMissing, 0}}, {2.0f, 2.0f}, false), range_points_t{});

    // The engine is global, so its state is put back at the end to keep this test from changing
    // the draws of others.
    const xorshift128_state_t saved = xorshift128State;
    xorshift128State = {1, 2, 3, 4};
    EXPECT_EQ(logic::pick_aim_cell({{7, 7}}), (horizontal_t{7, 7}));
    EXPECT_EQ(xorshift128State.x, 1u) << "no draw for a single cell";
    // Drawing from a copy foretells the next number without moving the engine that the pick uses.
    xorshift128_state_t copy = xorshift128State;
    const std::uint32_t draw = NextRandom(copy);
    const range_points_t tied{{1, 0}, {2, 0}, {3, 0}};
    EXPECT_EQ(logic::pick_aim_cell(tied), tied[draw % 3]);
    EXPECT_EQ(xorshift128State.w, copy.w) << "one draw";
    EXPECT_EQ(logic::pick_aim_cell({}), std::nullopt);
    xorshift128State = saved;
}

}  // namespace
}  // namespace rothmel::battle::test
