// Where a thrown item comes down and how many fragile things break: the breakage word moves one
// step per call whatever is drawn, the weights of the count, and the landing cell's order.
#include "battle/logic/turn/thrown_items.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/actions/attack_fixture.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::test {

namespace thrown_items_test {

// Checks the two results of a throw separately. The count tests start from a fixed breakage word
// and compare it before and after a call, or configure a single weight so that the draw cannot
// change the answer. The landing tests need no battle, so they pass areas, cells and positions
// straight in.
class break_count_fixture : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        stored_seed(seed_role_t::breakage) = 0x13579BDu;
    }
};

TEST_F(break_count_fixture, without_a_break_chance_nothing_breaks_and_the_word_still_moves_one_step)
{
    // The word is not reset between the two sizes, so each is measured from where the last call
    // left it. Three items still cost one step, not three.
    for (std::int32_t n : {1, 3}) {
        const std::uint32_t before = seed_now(seed_role_t::breakage);
        EXPECT_EQ(logic::break_count(n), 0);
        EXPECT_EQ(seed_now(seed_role_t::breakage), stepped(before, 1));
    }
}

TEST_F(break_count_fixture, nothing_to_break_draws_nothing)
{
    const std::uint32_t before = seed_now(seed_role_t::breakage);
    EXPECT_EQ(logic::break_count(0), 0);
    EXPECT_EQ(seed_now(seed_role_t::breakage), before);
}

TEST_F(break_count_fixture, the_only_weight_decides_the_count_capped_by_n)
{
    // With 229 as the only weight the count is 2 whatever is drawn; five items leave it at 2, one
    // item caps it at 1.
    use_config({{227, 1}, {229, 1}});
    EXPECT_EQ(logic::break_count(5), 2);
    EXPECT_EQ(logic::break_count(1), 1);
    use_config({{227, 1}, {230, 1}});
    EXPECT_EQ(logic::break_count(2), 2);
}

TEST_F(break_count_fixture, a_sure_chance_without_weights_breaks_one)
{
    use_config({{227, 1}});
    EXPECT_EQ(logic::break_count(4), 1);
}

TEST(landing_cell, a_single_cell_area_is_the_landing_point)
{
    // The far edge is exclusive, so {4, 6} to {5, 7} holds one cell, and the answer is that cell's
    // own coordinates, not its middle.
    const stratum::float_point_t point = logic::pick_landing_cell({{4, 6}, {5, 7}}, {1, 1}, {1.5f, 1.5f}, 2);
    EXPECT_EQ(point.x, 4.0f);
    EXPECT_EQ(point.z, 6.0f);
}

TEST(landing_cell, cells_on_the_throwers_line_come_before_nearer_ones)
{
    struct row_t {
        std::int32_t facing;
        float x;
        float z;
    };
    // A 3 x 3 area from (3, 1); the thrower stands on (1, 2).
    for (const row_t& row : {row_t{2, 3.0f, 2.0f}, row_t{3, 3.0f, 0.0f}}) {
        // Facing 3 is the telling case: from (1, 2) its diagonal meets the area at (3, 0), which
        // wins although (3, 2) is nearer.
        const stratum::both_edge_t area = row.facing == 2 ? stratum::both_edge_t{{3, 1}, {6, 4}}
                                                          : stratum::both_edge_t{{3, 0}, {6, 3}};
        const stratum::float_point_t point = logic::pick_landing_cell(area, {1, 2}, {1.5f, 2.5f}, row.facing);
        EXPECT_EQ(point.x, row.x) << "facing " << row.facing;
        EXPECT_EQ(point.z, row.z) << "facing " << row.facing;
    }
}

TEST(landing_cell, the_tiebreak_takes_the_smaller_walk_then_the_nearer_cell)
{
    EXPECT_TRUE(logic::landing_tiebreak({2, 1}, {3, 3}, {1, 1}, {1.5f, 1.5f}));
    EXPECT_FALSE(logic::landing_tiebreak({3, 3}, {2, 1}, {1, 1}, {1.5f, 1.5f}));
    // A cell never comes before itself, as a strict sort order requires.
    EXPECT_FALSE(logic::landing_tiebreak({2, 1}, {2, 1}, {1, 1}, {1.5f, 1.5f}));
}

TEST(landing_cell, an_empty_area_gives_its_centre)
{
    const stratum::both_edge_t empty{{4, 4}, {4, 4}};
    const stratum::float_point_t point = logic::pick_landing_cell(empty, {1, 1}, {1.5f, 1.5f}, 0);
    EXPECT_EQ(point.x, stratum::rect_center(empty).x);
    EXPECT_EQ(point.z, stratum::rect_center(empty).z);
}

}  // namespace thrown_items_test

}  // namespace rothmel::battle::test
