// The geometry of a ranged shot: offsets as lengths and angles, and the cells the shot passes
// over on its way to the aimed cells.
#include "battle/logic/turn/ranged_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/logic/turn/offset_polar.h"

namespace rothmel::battle::test {

namespace ranged_path_test {

using stratum::horizontal_t;

TEST(OffsetPolar, LengthsAndAnglesOfOffsets)
{
    struct case_t {
        float dx, dz;
        float length, angle;
    };
    const float pi = std::numbers::pi_v<float>;
    const case_t cases[] = {
        {3.0f, 4.0f, 5.0f, 0.9272952f},
        {-1.0f, 0.0f, 1.0f, pi},
        {0.0f, -2.0f, 2.0f, -pi / 2},
        {1.0f, 1.0f, std::sqrt(2.0f), pi / 4},
    };
    for (const case_t& c : cases) {
        logic::polar_t polar;
        EXPECT_EQ(&logic::offset_to_polar(polar, {c.dx, c.dz}), &polar);
        EXPECT_FLOAT_EQ(polar.length, c.length) << c.dx << "," << c.dz;
        EXPECT_FLOAT_EQ(polar.angle, c.angle) << c.dx << "," << c.dz;
        EXPECT_EQ(logic::offset_length(c.dx, c.dz), polar.length);
    }
    EXPECT_EQ(logic::offset_length(0.0f, 0.0f), 0.0f);
    EXPECT_TRUE(std::isnan(logic::offset_length(NAN, 1.0f)));
}

TEST(OffsetPolar, LengthIsFormedInSinglePrecision)
{
    // The float sum of the squares drops low bits that a double sum keeps, which moves the root.
    EXPECT_EQ(logic::offset_length(4099.0f, 37.0f), 4099.16650390625f);
    EXPECT_NE(logic::offset_length(4099.0f, 37.0f), static_cast<float>(std::sqrt(4099.0 * 4099.0 + 37.0 * 37.0)));
}

class RangedPath : public ::testing::Test {
protected:
    void SetUp() override { stratum::set_current_floor_size(16, 16); }
    void TearDown() override { stratum::set_current_floor_size(0, 0); }

    static stratum::both_edge_t cell_area(horizontal_t p) { return {p, {p.x + 1, p.z + 1}}; }
    static std::vector<stratum::grid_no> numbers(std::vector<horizontal_t> cells)
    {
        std::vector<stratum::grid_no> out;
        for (const horizontal_t cell : cells)
            out.push_back(stratum::to_grid_no(cell));
        return out;
    }
};

TEST_F(RangedPath, CellsBetweenTheUserAndTheAim)
{
    struct case_t {
        const char* name;
        stratum::both_edge_t user;
        std::vector<horizontal_t> aimed;
        std::vector<horizontal_t> path;
    };
    const case_t cases[] = {
        {"straight south", cell_area({1, 1}), {{1, 5}}, {{1, 2}, {1, 3}, {1, 4}}},
        {"straight west", cell_area({6, 2}), {{3, 2}}, {{4, 2}, {5, 2}}},
        {"diagonal", cell_area({1, 1}), {{4, 4}}, {{2, 2}, {3, 3}}},
        {"next to the user", cell_area({1, 1}), {{2, 2}}, {}},
        // Off every line: sampled every quarter cell from the user's centre.
        {"sampled", cell_area({2, 2}), {{5, 3}}, {{3, 2}, {4, 3}}},
        {"from a big user", {{1, 1}, {3, 3}}, {{1, 5}}, {{1, 3}, {1, 4}}},
        // Two aimed cells are sampled too, and a cell one line reaches another aims at is dropped.
        {"two aimed cells", cell_area({1, 1}), {{1, 4}, {1, 3}}, {{1, 2}}},
        {"off the floor", cell_area({0, 0}), {{-3, 0}}, {}},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(logic::ranged_path(c.user, c.aimed), numbers(c.path)) << c.name;
}

TEST_F(RangedPath, NumbersComeSortedWithoutRepeats)
{
    const std::vector<stratum::grid_no> path = logic::ranged_path(cell_area({8, 8}), {{2, 3}, {2, 4}, {14, 13}});
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::is_sorted(path.begin(), path.end(), stratum::grid_less{}));
    EXPECT_EQ(std::adjacent_find(path.begin(), path.end()), path.end());
    EXPECT_EQ(std::ranges::find(path, stratum::to_grid_no(8, 8)), path.end());
}

}  // namespace ranged_path_test

}  // namespace rothmel::battle::test
