// The placement test of unit squares: open cells, units, floor objects and entrances, and the
// free-cell searches that ask it.
#include "battle/support/cell_passing.h"

#include <gtest/gtest.h>

#include "battle/support/unit_geometry.h"
#include "battle/unit/lower.h"
#include "unit_fixture.h"

namespace rothmel::battle::test {
namespace {

using stratum::both_edge_t;
using stratum::horizontal_t;

//   x: 0 1 2 3 4 5 6 7 8 9 10 11
//   z=1  # A A A # # # # B B B  #
//   z=2  # A A A - - - - B B B  #
//   z=3  # A A A # # # # B B B  #
class CellPassing : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        lay_two_rooms();
    }

    std::shared_ptr<unit::lower_t> drop_object(horizontal_t p)
    {
        auto object = std::make_shared<unit::lower_t>(unit::object_init_t{&system_, system_.take_serial(), nullptr, p.x, p.z});
        system_.lowers.add(object);
        return object;
    }

    bool passable(horizontal_t p, std::int32_t size, std::int32_t kind, std::int32_t mover = kGoblin, bool entrance = false)
    {
        return is_rect_passable(system_, p, mover, size, kind, entrance, nullptr);
    }
};

TEST_F(CellPassing, OpenCellsAreTheOnesTheGeneratorMade)
{
    const stratum::floor_t* floor = system_.floor();
    struct case_t {
        both_edge_t rect;
        bool open;
    };
    const case_t cases[] = {
        {{{1, 1}, {4, 4}}, true},     // room A whole
        {{{3, 2}, {9, 3}}, true},     // room A's edge, the corridor, room B's edge
        {{{1, 1}, {5, 4}}, false},    // reaches the wall beside the corridor
        {{{-1, 1}, {1, 2}}, false},   // off the floor to the west
        {{{10, 3}, {13, 4}}, false},  // off the floor to the east
        {{{2, 2}, {2, 5}}, true},     // empty
    };
    for (const case_t& c : cases)
        EXPECT_EQ(rect_all_open(floor, c.rect), c.open) << c.rect.lo.x << "," << c.rect.lo.z;
    EXPECT_FALSE(rect_all_open(nullptr, {{1, 1}, {2, 2}}));
}

TEST_F(CellPassing, MovementKindsDecideWhatElseKeepsAUnitOff)
{
    make_enemy(kGoblin, 1, 0x0100, {2, 2});
    make_enemy(kCrate, 1, 0x0100, {8, 1});
    drop_object({9, 3});
    struct case_t {
        horizontal_t p;
        std::int32_t size;
        std::int32_t kind;
        std::int32_t mover;
        bool passes;
    };
    const case_t cases[] = {
        {{1, 1}, 1, kMoveWalk, kGoblin, true},
        {{1, 1}, 2, kMoveWalk, kGoblin, false},  // the enemy at (2, 2) is under the square
        {{1, 1}, 2, 0, kGoblin, true},           // other kinds look at cells only
        {{1, 1}, 2, 2, kGoblin, true},
        {{1, 1}, 4, 2, kGoblin, false},          // cells still count
        {{8, 1}, 1, kMoveWalk, kGoblin, false},  // a free-target unit blocks walkers
        {{8, 1}, 1, kMoveWalk, kClimber, true},  // unless the mover's record lets it stand there
        {{8, 1}, 1, kMoveWalk, 0x21777777, false},  // an unknown mover does not
        {{8, 1}, 1, kMovePlaceFirst, kClimber, false},  // placements keep off free-target units
        {{9, 3}, 1, kMoveWalk, kGoblin, true},          // walking ignores floor objects
        {{9, 3}, 1, kMovePlaceLast, kGoblin, false},    // placing does not
        {{9, 3}, 1, kMovePlaceLast + 1, kGoblin, true},
        {{2, 2}, 1, kMovePlaceFirst, kGoblin, true},    // placements ignore ordinary units
        {{2, 2}, 0x7FFFFFFF, 0, kGoblin, false},        // a square past the coordinate range
    };
    for (const case_t& c : cases)
        EXPECT_EQ(passable(c.p, c.size, c.kind, c.mover), c.passes)
            << c.p.x << "," << c.p.z << " size " << c.size << " kind " << c.kind;
}

TEST_F(CellPassing, AFilterChoosesTheFloorObjectsThatBlock)
{
    const auto object = drop_object({9, 3});
    const floor_object_filter_t none = [](unit::lower_t&) { return false; };
    const floor_object_filter_t this_one = [&](unit::lower_t& o) { return &o == object.get(); };
    EXPECT_TRUE(is_rect_passable(system_, {9, 3}, kGoblin, 1, 5, false, &none));
    EXPECT_FALSE(is_rect_passable(system_, {9, 3}, kGoblin, 1, 5, false, &this_one));
    EXPECT_FALSE(is_rect_passable(system_, {8, 2}, kGoblin, 2, 5, false, &this_one));
}

TEST_F(CellPassing, AnEntranceKeepsClearOfRoomsAndDoorways)
{
    struct case_t {
        horizontal_t p;
        bool passes;
    };
    const case_t cases[] = {
        {{4, 2}, false},  // corridor cell beside room A, and room A's doorway
        {{5, 2}, true},   // corridor cell with no room around it
        {{6, 2}, true},
        {{7, 2}, false},  // beside room B
        {{3, 2}, false},  // room cell next to the doorway
        {{2, 2}, true},   // two steps from it
        {{3, 1}, true},   // diagonal to it
        {{8, 2}, false},  // next to room B's doorway at (7, 2)
        {{10, 3}, true},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(passable(c.p, 1, 0, kGoblin, true), c.passes) << c.p.x << "," << c.p.z;
        EXPECT_TRUE(passable(c.p, 1, 0, kGoblin, false)) << c.p.x << "," << c.p.z;
    }
}

TEST_F(CellPassing, SearchesAskThePlacementTestWithTheBattlesFilter)
{
    drop_object({2, 1});
    const placement_query_t query{false, kMovePlaceFirst, 1, kGoblin, &system_};
    // Unset, the filter lets every object block: the cell in front of (2, 2) facing north is
    // (2, 1), so the search goes on round the ring.
    const cell_search_t blocked = find_free_cell_near({2, 2}, 0, query, 1, std::nullopt);
    ASSERT_TRUE(blocked.found);
    EXPECT_NE((horizontal_t{blocked.x, blocked.z}), (horizontal_t{2, 1}));
    system_.hooks.floor_object_blocks.set([](const unit::lower_t&) { return false; });
    const cell_search_t front = find_free_cell_near({2, 2}, 0, query, 1, std::nullopt);
    EXPECT_EQ((horizontal_t{front.x, front.z}), (horizontal_t{2, 1}));
    // Nothing on the floor at all fits a square larger than the rooms.
    const cell_search_t too_big = find_passable_cell_near({2, 2}, 0, placement_query_t{false, 0, 4, kGoblin, &system_});
    EXPECT_FALSE(too_big.found);
    EXPECT_EQ((horizontal_t{too_big.x, too_big.z}), (horizontal_t{2, 2}));
    EXPECT_FALSE(find_passable_cell_near({2, 2}, 0, placement_query_t{}).found);
}

}  // namespace
}  // namespace rothmel::battle::test
