// Range cells: offsets placed at the user and cut by the range's flags on a floor of two rooms,
// a pillar and a corridor (range_fixture.h).
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "battle/battle_system.h"
#include "battle/logic/targeting/range_cells.h"
#include "battle/logic/targeting/sphere_centre.h"
#include "battle/targeting/range_fixture.h"

namespace rothmel::battle::test {
namespace {

using logic::range_points_t;
using stratum::both_edge_t;
using stratum::horizontal_t;
using stratum::kMissing;

both_edge_t cell_at(std::int32_t x, std::int32_t z) { return {{x, z}, {x + 1, z + 1}}; }

struct cells_case_t {
    std::string name;
    std::uint32_t flags;
    both_edge_t area;
    range_points_t offsets;
    range_points_t expected;
    std::int32_t link_flag = 0;
};

class RangeCells : public ::testing::TestWithParam<cells_case_t> {
protected:
    void SetUp() override { system_.floor_holder.floor = range_floor(); }
    system_t system_;
};

TEST_P(RangeCells, CutTheOffsetsToWhatTheFloorAllows)
{
    const cells_case_t& c = GetParam();
    logic::rangeinf_t record;
    record.flags = c.flags;
    EXPECT_EQ(logic::range_cells(c.offsets, &record, system_, nullptr, c.area, c.link_flag, 1), c.expected) << c.name;
}

constexpr std::int32_t kFar = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Table, RangeCells,
    ::testing::Values(
        // Flags that cut nothing leave the placed offsets as they are, solid cells and repeats too.
        cells_case_t{"no cut", 0x1000, cell_at(1, 1), {{1, 0}, {2, 0}, {1, 0}, {-1, -1}},
                     {{2, 1}, {3, 1}, {2, 1}, {0, 0}}},
        // Open cells only: the pillar in the middle of the line goes, the cell behind it stays.
        cells_case_t{"open only", 0x200, cell_at(1, 1), {{1, 0}, {2, 0}, {3, 0}}, {{2, 1}, {4, 1}}},
        // The continuity cut keeps cells nearest first up to the first one that cannot step back
        // toward the user; the open cell in the other room is farther, so it goes too.
        cells_case_t{"continuity cut", 0x800, cell_at(1, 1), {{7, 2}, {2, 5}, {1, 0}}, {{2, 1}}},
        cells_case_t{"open only keeps the far room", 0x200, cell_at(1, 1), {{7, 2}, {2, 5}, {1, 0}},
                     {{8, 3}, {2, 1}}},
        // Through earlier cells: the corridor counts only while the cells before it lead there.
        cells_case_t{"through earlier cells", 0x900, cell_at(4, 3), {{1, 0}, {2, 0}, {3, 0}},
                     {{5, 3}, {6, 3}, {7, 3}}},
        cells_case_t{"through earlier cells, a gap", 0x900, cell_at(4, 3), {{2, 0}, {3, 0}}, {}},
        // A solid cell beside the user survives the open-cell filter; one two steps away does not,
        // nor do cells far off the floor, which read as solid.
        cells_case_t{"solid beside the user", 0x8200, cell_at(2, 2), {{1, -1}, {-2, -2}, {1, 0}, {kFar, 0}, {0, kFar}},
                     {{3, 2}, {3, 1}}},
        cells_case_t{"off the floor beside the user", 0x8200, cell_at(0, 2), {{1, 0}, {-1, 0}}, {{-1, 2}, {1, 2}}},
        // The user's room: the corridor leaving it and the other room are dropped.
        cells_case_t{"own room", 0x600, cell_at(4, 3), {{1, 0}, {2, 0}, {3, 0}, {-1, 0}}, {{3, 3}}},
        // In a corridor: only cells connected to the user through range cells, in (z, x) order.
        cells_case_t{"corridor", 0x600, cell_at(5, 3), {{3, 0}, {2, 0}, {1, 0}, {-1, 0}, {-4, -2}},
                     {{4, 3}, {6, 3}, {7, 3}, {8, 3}}},
        // The user's own cell is reached only by a neighbour, unless a held unit stands there.
        cells_case_t{"own cell alone", 0x300, cell_at(2, 2), {{0, 0}}, {}},
        cells_case_t{"own cell of a holder", 0x300, cell_at(2, 2), {{0, 0}}, {{2, 2}}, 1},
        cells_case_t{"connected cells keep repeats", 0x300, cell_at(2, 2), {{1, 0}, {1, 0}, {3, 3}}, {{3, 2}, {3, 2}}}),
    [](const ::testing::TestParamInfo<cells_case_t>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(RangeCellsPlacing, ANullRecordOnlyPlacesAndFarSumsGoOffTheFloor)
{
    system_t system;
    const range_points_t cells =
        logic::range_cells({{1, 0}, {kFar, 0}, {0, std::numeric_limits<std::int32_t>::min()}}, nullptr, system,
                           nullptr, cell_at(5, -1), 0, 1);
    EXPECT_EQ(cells, (range_points_t{{6, -1}, {kMissing, kMissing}, {kMissing, kMissing}}));
}

TEST(RangeCellsPlacing, TiesInDistanceKeepTheirOrderAtAnyLength)
{
    // Forty cells, two places at the same distance from the user's centre, both open and beside
    // the user: the continuity cut sorts by distance and must keep them as given.
    system_t system;
    system.floor_holder.floor = range_floor();
    range_points_t ring;
    for (std::int32_t i = 0; i < 40; ++i)
        ring.push_back(i % 2 == 0 ? horizontal_t{1, 0} : horizontal_t{0, 1});
    logic::rangeinf_t record;
    record.flags = 0x8800;
    const range_points_t cut = logic::range_cells(ring, &record, system, nullptr, cell_at(1, 2), 0, 1);
    range_points_t expected;
    for (std::int32_t i = 0; i < 40; ++i)
        expected.push_back(i % 2 == 0 ? horizontal_t{2, 2} : horizontal_t{1, 3});
    EXPECT_EQ(cut, expected);
}

TEST(SphereCentre, TheMeanOfTheCellMiddlesTruncated)
{
    EXPECT_EQ(logic::sphere_centre_cell(std::vector<horizontal_t>{{2, 3}, {4, 3}}), (horizontal_t{3, 3}));
    EXPECT_EQ(logic::sphere_centre_cell(std::vector<horizontal_t>{{-3, 0}}), (horizontal_t{-2, 0}))
        << "toward zero: -2.5 gives -2";
    EXPECT_EQ(logic::sphere_centre_cell({}), std::nullopt);
    EXPECT_EQ(logic::sphere_centre_cell(std::vector<horizontal_t>{{kFar, 0}}), std::nullopt)
        << "a centre past the coordinate range is no cell";
}

}  // namespace
}  // namespace rothmel::battle::test
