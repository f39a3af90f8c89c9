// Placements without a given cell on the 12 x 8 targeting floor: which room cells are offered, in
// which order, and the pick among them.
#include "battle/floor_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "base/random.h"
#include "battle/targeting/targeting_fixture.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/lower.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::test {

namespace floor_placement_test {

// Each test starts from this state, so a state still equal to it at the end proves that nothing
// was drawn.
constexpr std::uint64_t kLocateSeed = 0x9E3779B97F4A7C15ull;

// Cells are numbered row by row: on a floor 12 wide, (9, 2) is 9 + 2 * 12 = 33.
stratum::grid_no number_of(stratum::horizontal_t p) { return p.x + p.z * kFloorWidth; }

class floor_placement : public targeting_fixture {
protected:
    void SetUp() override
    {
        targeting_fixture::SetUp();
        system_.rng_locate.set_state(kLocateSeed);
    }

    // Replays one step from the seed on a separate engine; comparing states counts the draws made
    // without exposing them.
    std::uint64_t one_step_on() const
    {
        Xorshift::xorshift_t<64> engine;
        engine.set_state(kLocateSeed);
        engine.discard(1);
        return engine.state();
    }
};

TEST_F(floor_placement, the_rooms_cells_less_the_doorways_and_the_rectangle_with_units_first)
{
    enemy_at({9, 2});
    // The upper corner is exclusive, so this rectangle covers (1, 1) alone and 11 of the 12
    // offered cells remain.
    const stratum::both_edge_t kept_off{{1, 1}, {2, 2}};
    const std::vector<stratum::grid_no> cells = floor_cells(system_, &kept_off);
    // The cells beside the doorways (4, 2) and (7, 2) are left out of both rooms.
    std::set<stratum::grid_no> expected;
    for (std::int32_t z = 1; z <= 3; ++z)
        for (const std::int32_t x : {1, 2, 9, 10})
            if (x != 1 || z != 1)
                expected.insert(number_of({x, z}));
    EXPECT_EQ(std::set<stratum::grid_no>(cells.begin(), cells.end()), expected);
    // The set comparison would hide a cell listed twice; equal sizes rule that out.
    ASSERT_EQ(cells.size(), expected.size());
    EXPECT_EQ(cells.front(), number_of({9, 2})) << "the covered cells come first, taken last";
    EXPECT_EQ(system_.rng_locate.state(), one_step_on());
}

TEST_F(floor_placement, fewer_than_ten_cells_offer_none_and_draw_nothing)
{
    // This covers the first room's 3 x 3 cells, which leaves the second room's 2 x 3 = 6, below
    // the ten needed.
    const stratum::both_edge_t room_a{{1, 1}, {4, 4}};
    EXPECT_TRUE(floor_cells(system_, &room_a).empty());
    EXPECT_EQ(system_.rng_locate.state(), kLocateSeed);
}

TEST_F(floor_placement, the_pick_takes_the_last_cell_that_passes_and_draws_a_missing_facing)
{
    enemy_at({10, 3});
    const info::unitinf_t& walker = *find_unitinf(kCompanion);
    // The list is tried from its back: the wall (0, 0), then the enemy's (10, 3), then (9, 1).
    const std::vector<stratum::grid_no> cells{number_of({9, 1}), number_of({10, 3}), number_of({0, 0})};
    // Facings run from 0 to 7, so 8 stands for a missing one and is replaced by a draw.
    std::int32_t facing = 8;
    EXPECT_EQ(pick_free_cell(system_, walker, facing, cells), (stratum::horizontal_t{9, 1}))
        << "a wall and a unit's cell pass over";
    Xorshift::xorshift_t<64> engine;
    engine.set_state(kLocateSeed);
    EXPECT_EQ(facing, static_cast<std::int32_t>(random_index(engine, 8)));
    EXPECT_EQ(system_.rng_locate.state(), engine.state());

    facing = 3;
    // With no cell left to take, the caller's facing must come back untouched.
    EXPECT_EQ(pick_free_cell(system_, walker, facing, {number_of({0, 0})}), std::nullopt);
    EXPECT_EQ(facing, 3);
    EXPECT_EQ(system_.rng_locate.state(), engine.state()) << "a given facing draws nothing";
}

TEST_F(floor_placement, a_record_without_a_size_passes_over_a_cell_where_an_item_lies)
{
    // The caves' stairs: a floor object whose record gives no size.
    info::unitinf_t stairs = unit_record(0x2b000010, 3, 0.0f, 0);
    // The size is written by byte offset; the assertion below confirms that offset 16 is that
    // field.
    fields::write_at<std::int32_t>(stairs, 16, 0);
    ASSERT_EQ(stairs.size, 0);
    const info::unitinf_t& herb = *find_unitinf(kHerb);
    system_.lowers.add(std::make_shared<unit::litem_t>(unit::object_init_t{&system_, system_.take_serial(), &herb, 9, 1},
                                                       unit::make_carried_item(herb)));
    std::int32_t facing = 3;
    // (9, 1) stands last and is tried first, so the answer (10, 1) shows that the herb's cell was
    // refused.
    EXPECT_EQ(pick_free_cell(system_, stairs, facing, {number_of({10, 1}), number_of({9, 1})}),
              (stratum::horizontal_t{10, 1}));
}

}  // namespace floor_placement_test

}  // namespace rothmel::battle::test
