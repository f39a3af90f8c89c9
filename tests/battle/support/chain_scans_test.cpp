// The chain and unit-map scans of the turn step and the NPCs, their cell and area tests, and the
// 64-bit uniform draw.
#include "battle/support/chain_scans.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "battle/support/battle_random.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::test {
namespace {

TEST(cell_tests, adjacency_and_nearness_by_one_cell)
{
    EXPECT_TRUE(cells_adjacent({3, 3}, {3, 3}));
    EXPECT_TRUE(cells_adjacent({3, 3}, {4, 2}));
    EXPECT_FALSE(cells_adjacent({3, 3}, {5, 3}));
    // The difference of these two does not fit in 32 bits; wrapped around it would be 1 or -1 and
    // the cells would pass as neighbours.
    EXPECT_FALSE(cells_adjacent({INT32_MIN, 0}, {INT32_MAX, 0}));

    const stratum::both_edge_t rect{{2, 2}, {4, 4}};  // cells 2 and 3 on both axes
    // One cell of nearness around cells 2 to 3 admits 1 to 4 on each axis, diagonals included. {5,
    // 3} is one too far in x, {3, 0} one too low in z.
    EXPECT_TRUE(cell_near_rect({1, 1}, rect));
    EXPECT_TRUE(cell_near_rect({4, 4}, rect));
    EXPECT_FALSE(cell_near_rect({5, 3}, rect));
    EXPECT_FALSE(cell_near_rect({3, 0}, rect));
}

TEST(uniform_u64_test, inverted_and_empty_ranges_give_lo_without_a_draw_and_wide_ranges_take_two_outputs)
{
    Xorshift::xorshift_t<64> engine;
    engine.set_state(0x123456789ABCDEFull);
    EXPECT_EQ(uniform_u64(engine, 9, 3), 9u);
    EXPECT_EQ(uniform_u64(engine, 7, 7), 7u);
    // An unchanged state shows that neither call used up a number, which would shift the draws
    // that follow.
    EXPECT_EQ(engine.state(), 0x123456789ABCDEFull);

    Xorshift::xorshift_t<64> copy = engine;
    // The first output becomes the upper half. It is drawn in its own statement because two calls
    // within one expression could run in either order.
    const std::uint64_t high = copy.next();
    const std::uint64_t gathered = high << 32 | copy.next();
    EXPECT_EQ(uniform_u64(engine, 5, 4), 5u);
    // The full range holds 2^64 values, a count that wraps to 0 in 64 bits, so the two joined
    // outputs are expected unchanged.
    EXPECT_EQ(uniform_u64(engine, 0, ~std::uint64_t{0}), gathered);
    EXPECT_EQ(engine.state(), copy.state());

    const std::uint64_t lo = 1000;
    // A span of 2^40 is more than 32 bits can cover, so the copy has to step twice to keep level
    // with the engine.
    const std::uint64_t hi = lo + (std::uint64_t{1} << 40);
    const std::uint64_t wide = uniform_u64(engine, lo, hi);
    copy.next();
    copy.next();
    EXPECT_EQ(engine.state(), copy.state());
    EXPECT_GE(wide, lo);
    EXPECT_LE(wide, hi);

    // Both ends belong to the range, so 10, 11 and 12 are allowed.
    for (int draw = 0; draw < 200; ++draw) {
        const std::uint64_t value = uniform_u64(engine, 10, 12);
        EXPECT_GE(value, 10u);
        EXPECT_LE(value, 12u);
    }
}

class chain_scans_test : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        lay_two_rooms();
    }
};

TEST_F(chain_scans_test, a_companion_touching_only_at_the_high_edge_is_not_near_with_margin_zero)
{
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {2, 2});
    auto valet = make_valet(kCompanion, {3, 2}, 1);
    // The enemy's cell runs from x 2 to 3 and the companion's starts at 3, so they share an edge
    // but no area. A margin of 1 makes them overlap.
    EXPECT_FALSE(chain_member_near_area(system_, *enemy, 0));
    EXPECT_TRUE(chain_member_near_area(system_, *enemy, 1));
    valet->move_to({2, 2});
    EXPECT_TRUE(chain_member_near_area(system_, *enemy, 0));
    // With the switch set the companion no longer counts, although it stands on the enemy's own
    // cell.
    valet->record_switch = 1;
    EXPECT_FALSE(chain_member_near_area(system_, *enemy, 5));
}

TEST_F(chain_scans_test, companions_in_a_room_or_within_the_margin_by_their_rooms)
{
    // Room 0 holds x 1-3, room 1 x 8-10 (z 1-3); the corridor runs along z 2 between them.
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {2, 2});
    auto in_far_room = make_valet(kCompanion, {9, 2}, 1);
    auto in_corridor = make_valet(kSecondCompanion, {5, 2}, 2);
    struct case_t {
        const char* name;
        std::int32_t room;
        logic::area_options_t options;
        std::multimap<std::int32_t, unit_ptr> members;
    };
    // The options are the margin and whether the given room is left out. From x 2 a margin of 3
    // reaches the companion at x 5 but not the one at x 9. Members are keyed by the room they
    // stand in, with -1 for the corridor, and not by the room asked for.
    const std::vector<case_t> cases = {
        {"no room, no margin", -1, {0, false}, {}},
        {"the far room", 1, {0, false}, {{1, in_far_room}}},
        {"the far room left out", 1, {0, true}, {}},
        {"a margin that reaches the corridor", 0, {3, false}, {{-1, in_corridor}}},
        {"both", 1, {3, false}, {{-1, in_corridor}, {1, in_far_room}}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        std::multimap<std::int32_t, unit_ptr> members;
        chain_members_by_room(system_, *enemy, c.room, c.options, members);
        EXPECT_EQ(members, c.members);
        // The yes-or-no form must agree with the collecting form in each case.
        EXPECT_EQ(chain_member_in_area(system_, *enemy, c.room, c.options), !c.members.empty());
    }
    in_far_room->record_switch = 1;
    in_corridor->record_switch = 1;
    std::multimap<std::int32_t, unit_ptr> hidden;
    chain_members_by_room(system_, *enemy, 1, {3, false}, hidden);
    EXPECT_TRUE(hidden.empty());
    EXPECT_FALSE(chain_member_in_area(system_, *enemy, 1, {3, false}));
}

TEST_F(chain_scans_test, chain_lists_and_unit_map_searches)
{
    auto first = make_valet(kCompanion, {2, 2}, 1);
    auto second = make_valet(kSecondCompanion, {2, 2}, 2);
    auto fallen = make_valet(kThirdCompanion, {1, 1}, 3);
    // Half a point is left, not zero, yet the list of the living must leave this one out.
    fallen->set_stored_hp(0.5, false);

    std::vector<std::int32_t> living;
    collect_living_valets(system_, living);
    EXPECT_EQ(living, (std::vector<std::int32_t>{id_of(*first), id_of(*second)}));

    std::vector<unit_ptr> sharing;
    chain_members_sharing_cell(system_, *first, sharing);
    EXPECT_EQ(sharing, (std::vector<unit_ptr>{second}));

    std::vector<stratum::float_point_t> centres;
    chain_centres(system_, centres);
    // Unlike the list of the living, the centres include the fallen companion, in its place in the
    // chain.
    ASSERT_EQ(centres.size(), 3u);
    EXPECT_EQ(centres[2].x, stratum::rect_center(fallen->area()).x);
    EXPECT_EQ(centres[0].x, stratum::rect_center(first->area()).x);

    auto far = make_enemy(kGoblin, 1, 0x0100, {9, 2});
    const unit_test_t enemies = [](const unit::unit_t& unit) { return unit::hostile_byte(unit.sides) != 0; };
    EXPECT_EQ(find_unit_matching(system_.units, enemies), far);
    // The goblin at x 9 is 7 cells from the first companion: a margin of 3 falls short, 7 just
    // reaches it.
    EXPECT_EQ(find_unit_matching_in_rect(system_.units, enemies, *first, 3), nullptr);
    EXPECT_EQ(find_unit_matching_in_rect(system_.units, enemies, *first, 7), far);
    auto adjacent = make_enemy(kGoblin, 1, 0x0100, {3, 2});
    // A goblin now stands on the very next cell, so a margin of 0 still finds nothing while 1
    // finds it.
    EXPECT_EQ(find_unit_matching_in_rect(system_.units, enemies, *first, -4), nullptr);  // counts as 0
    EXPECT_EQ(find_unit_matching_in_rect(system_.units, enemies, *first, 1), adjacent);
}

}  // namespace
}  // namespace rothmel::battle::test
