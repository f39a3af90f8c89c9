// The floor object: geometry conversions, rooms and doorways, routes over corridors, the grid
// listing, and building floors the way a battle does.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "dungeon/floor.h"
#include "dungeon/room_layouts.h"
#include "floor_fixture.h"
#include "hand_made_floor.h"

namespace rothmel {
namespace {

using namespace stratum;

// Unsigned arithmetic wraps, so any n will do. The last word has bit 4 set, which keeps the four
// words from all being zero.
seed_words_t seeds_for(std::uint32_t n) { return {0x2545F491u * (n + 3), 0x9E3779B9u ^ n, 0x6A09E667u + n, n | 0x10u}; }

TEST(FloorGeometry, ConversionsFollowTheCurrentFloorSize)
{
    set_current_floor_size(25, 20);
    EXPECT_EQ(to_grid_no(-1, 0), -1);
    // A cell's number is x + z * width, so this is 24 + 19 * 25 = 499, the last of 500. The next
    // case would come to 25, which is the number of (0, 1), so x must be checked and not just the
    // result.
    EXPECT_EQ(to_grid_no(24, 19), 25 * 20 - 1);
    EXPECT_EQ(to_grid_no(25, 0), -1);
    EXPECT_EQ(grid_point(26), (horizontal_t{1, 1}));
    EXPECT_EQ(grid_point(500), (horizontal_t{kMissing, kMissing}));
    const D3DXVECTOR3 p = world_position({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(p.x, -62.5f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 45.0f);
    EXPECT_TRUE(std::isnan(grid_world_position(-1).x));
    EXPECT_FLOAT_EQ(world_position_at_height({0.0f, 0.0f}, NAN).y, 0.0f);
}

TEST(FloorGeometry, RectangleCentres)
{
    // The high edge is exclusive, so a centre is (lo + hi - 1) / 2: (2 + 3 - 1) / 2 = 2 here and
    // (2 + 6 - 1) / 2 = 3.5 below. A missing edge makes its axis NaN.
    const float_point_t a = rect_center({{2, 3}, {3, 4}});
    EXPECT_FLOAT_EQ(a.x, 2.0f);
    EXPECT_FLOAT_EQ(a.z, 3.0f);
    const float_point_t b = rect_center({{2, 3}, {6, 4}});
    EXPECT_FLOAT_EQ(b.x, 3.5f);
    EXPECT_TRUE(std::isnan(rect_center({{kMissing, 3}, {6, 4}}).x));
    EXPECT_TRUE(std::isnan(rect_center({{2, 3}, {6, kMissingHigh}}).z));
    const float_point_t m = rects_midpoint({{0, 0}, {1, 1}}, {{4, 0}, {5, 1}});
    EXPECT_FLOAT_EQ(m.x, 2.0f);
    EXPECT_FLOAT_EQ(m.z, 0.0f);
}

TEST(FloorGeometry, Directions)
{
    // Directions run from 0 to 7 and wrap, so 6 + 3 = 9 becomes 1, while a start of 8 is refused
    // with -1.
    EXPECT_EQ(rotate_dir(0, -1), 7);
    EXPECT_EQ(rotate_dir(8, 1), -1);
    EXPECT_EQ(rotate_dir(6, 3), 1);
    EXPECT_EQ(dir_offset(9), (horizontal_t{0, 0}));
    EXPECT_EQ(dir_offset(3), (horizontal_t{1, 1}));
    EXPECT_NEAR(dir_vector(1).x, 0.70710677f, 1e-6f);
    // A zero vector points nowhere and has no angle. Otherwise the angle runs from +z towards +x,
    // so +x is a quarter turn.
    EXPECT_TRUE(std::isnan(heading({0, 0, 0})));
    EXPECT_FLOAT_EQ(heading({1, 0, 0}), 1.5707964f);
    EXPECT_NEAR(heading({0, 0, 1}), 0.0f, 1e-6f);
}

TEST(Floor, EmptyFillIsAnEmptyFunctionCall)
{
    EXPECT_THROW(floor_t(seed_words_t{}, nullptr, nullptr, floor_fill_t{}), std::bad_function_call);
}

TEST(Floor, RoomsDoorwaysAndQueriesOfAHandMadeFloor)
{
    auto floor = test::two_rooms();
    EXPECT_EQ(current_floor_size.width, 12u);
    EXPECT_EQ(floor->room_count(), 2);
    EXPECT_EQ(floor->room_rect(0), (both_edge_t{{1, 1}, {4, 4}}));
    EXPECT_EQ(floor->room_rect(2), (both_edge_t{}));
    // room_cells gives the room's doorway and not its nine floor cells. The doorway is the passage
    // cell just outside the room, and the corridor's path below starts and ends on these two
    // cells.
    EXPECT_EQ(floor->room_cells(0), (std::vector<grid_no>{to_grid_no(4, 2)}));
    EXPECT_EQ(floor->room_cells(1), (std::vector<grid_no>{to_grid_no(7, 2)}));
    EXPECT_TRUE(floor->room_cells(-1).empty());
    EXPECT_TRUE(floor->room_cells(2).empty());
    EXPECT_EQ(floor->room_index_at({9, 3}), (std::pair<std::int32_t, grid_no>{1, to_grid_no(9, 3)}));
    EXPECT_EQ(floor->room_index_at({5, 2}).first, -1);
    const std::int32_t outside_room = floor->cell(-1).room;
    EXPECT_EQ(outside_room, -1);
    ASSERT_EQ(floor->corridors().size(), 1u);
    const corridor_t& c = floor->corridors().begin()->second;
    EXPECT_EQ(c.room_a, 0);
    EXPECT_EQ(c.room_b, 1);
    EXPECT_EQ(c.path, (std::vector<grid_no>{to_grid_no(4, 2), to_grid_no(5, 2), to_grid_no(6, 2), to_grid_no(7, 2)}));
}

TEST(FloorRoutes, SameRoomCorridorAndBlockedCorridor)
{
    auto floor = test::two_rooms();
    const grid_no a = to_grid_no(1, 1), a2 = to_grid_no(3, 3), b = to_grid_no(10, 3);
    EXPECT_EQ(floor->find_route(a, a2, {}), (std::vector<grid_no>{a, a2}));
    // A route between rooms lists the start, both doorways and the goal, and leaves out the
    // corridor cells at x 5 and 6. Blocking one of those cuts the route, but a blocked cell inside
    // a room does not.
    EXPECT_EQ(floor->find_route(a, b, {}), (std::vector<grid_no>{a, to_grid_no(4, 2), to_grid_no(7, 2), b}));
    const grid_no corridor_cell = to_grid_no(5, 2);
    EXPECT_EQ(floor->find_route(corridor_cell, corridor_cell, {}), (std::vector<grid_no>{corridor_cell}));
    const std::vector<grid_no> blocked{corridor_cell};
    EXPECT_TRUE(floor->find_route(a, b, blocked).empty());
    const std::vector<grid_no> blocked_in_room{to_grid_no(2, 2)};
    EXPECT_FALSE(floor->find_route(a, b, blocked_in_room).empty());
}

TEST(FloorGrid, ListsEveryCell)
{
    auto floor = test::two_rooms();
    test::log_capture_t log;
    floor->print_grid();
    const auto lines = log.lines();
    const auto header = std::find(lines.begin(), lines.end(), "grid        (12,5)");
    // The rows follow the header from z = 0, so header + 3 is row 2, where the corridor shows as
    // four blanks.
    ASSERT_NE(header, lines.end());
    ASSERT_GE(lines.end() - header, 6);
    EXPECT_EQ(*(header + 1), "        ############");
    EXPECT_EQ(*(header + 3), "        #000    111#");
}

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class DemoFloors : public test::demo_floor_tables_t, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(DemoFloors, ThousandSeedsGiveFloorsWhoseRoomsAreAllRoutable)
{
    for (std::uint32_t s = 0; s < 1000; ++s) {
        // Each seed needs a new holder, because build_floor refuses one that already has a floor.
        floor_holder_t holder;
        ASSERT_TRUE(build_floor(holder, seeds_for(s), nullptr, nullptr, 0, GetParam(), nullptr));
        const floor_t& floor = *holder.floor;
        const grid_no start = to_grid_no(floor.room_rect(0).lo);
        for (std::int32_t r = 1; r < floor.room_count(); ++r) {
            const grid_no goal = to_grid_no(floor.room_rect(r).lo);
            const auto route = floor.find_route(start, goal, {});
            ASSERT_FALSE(route.empty()) << "seed " << s << " room " << r;
            EXPECT_EQ(route.front(), start);
            EXPECT_EQ(route.back(), goal);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Records, DemoFloors, ::testing::Values(1u, 2u));

using FloorBuild = test::demo_floor_tables_t;

TEST_F(FloorBuild, Modes)
{
    floor_holder_t holder;
    std::int32_t size[2] = {-1, -1};
    ASSERT_TRUE(build_floor(holder, seeds_for(1), nullptr, nullptr, 1, 1, size));
    EXPECT_EQ(size[0], 17);
    EXPECT_EQ(size[1], 13);
    // The grid is wider than the reported field: 17 + 4 = 21.
    EXPECT_EQ(holder.floor->width(), 21);
    // The holder still has the floor from the call before, so this build is refused. That is why
    // it is reset before each of the next ones.
    EXPECT_FALSE(build_floor(holder, seeds_for(1), nullptr, nullptr, 0, 1, size));
    holder.floor.reset();
    ASSERT_TRUE(build_floor(holder, seeds_for(1), nullptr, nullptr, 2, 1, size));
    EXPECT_TRUE(size[0] >= 10 && size[0] <= 20 && size[1] >= 10 && size[1] <= 20);
    holder.floor.reset();
    ASSERT_TRUE(build_floor(holder, seeds_for(1), nullptr, nullptr, 0, 2, size));
    // Mode 0 has to write 0 over the size the mode before left here, which was at least 10.
    EXPECT_EQ(size[0], 0);
}

TEST(FloorBuildFailure, LeavesNoFloor)
{
    test::data_folder_t folder;
    roominf_t bad = test::room_record(1, 5, 5);
    bad.room_min_w = 0;
    folder.write("btRoom", test::fld1_of(std::vector<roominf_t>{bad}));
    floor_holder_t holder;
    EXPECT_THROW(build_floor(holder, seeds_for(0), nullptr, nullptr, 0, 1, nullptr), std::domain_error);
    // The holder may receive a floor only after building has succeeded, so the exception must
    // leave it empty.
    EXPECT_EQ(holder.floor, nullptr);
}

}  // namespace
}  // namespace rothmel
