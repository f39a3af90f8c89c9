// Units that move during a step: the held unit following its holder, the cached special-cell
// answer of a snapshot and the queue of units the skill execution looks at again.
#include "battle/logic/actions/unit_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/actions/attack_fixture.h"
#include "battle/unit/hold.h"

namespace rothmel::battle::test {

namespace unit_moves_test {

constexpr std::int32_t kWide = 0x21000405;  // two cells wide

// The pending queue is reached through a free function and outlives a single fixture, so it is
// emptied on both sides of each test; a leftover entry would shift the indexes the queue test
// reads.
class unit_moves_fixture : public attack_fixture {
protected:
    void SetUp() override
    {
        attack_fixture::SetUp();
        info::unitinf_t wide = stat_record(kWide, 80.0f, 10.0f, 10.0f);
        fields::write_at<std::int32_t>(wide, 16, 2);
        // The unit table is replaced by these three records, so tests here can make units of these
        // kinds only.
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    stat_record(kStriker, 100.0f, 40.0f, 10.0f),
                                    stat_record(kTarget350, 350.0f, 10.0f, 10.0f),
                                    wide,
                                }));
        logic::pending_units().clear();
    }
    void TearDown() override
    {
        logic::pending_units().clear();
        attack_fixture::TearDown();
    }
};

struct follow_case_t {
    std::string name;
    std::int32_t holder_race;
    stratum::horizontal_t holder_at;
    stratum::horizontal_t held_at;
    stratum::horizontal_t expected;
};

// The held unit's cell is clamped to the holder's area on each axis. A wide holder at (5, 5)
// covers 5 to 6 both ways: a partner at (8, 5) goes to (6, 5), and one at (2, 9) has x raised to 5
// and z lowered to 6.
TEST_F(unit_moves_fixture, a_held_unit_follows_to_its_holders_cell_or_the_nearest_column)
{
    const std::vector<follow_case_t> cases = {
        {"a one-cell holder puts its partner on its own cell", kStriker, {5, 5}, {7, 5}, {5, 5}},
        {"a wide holder with its partner east: the eastern column", kWide, {5, 5}, {8, 5}, {6, 5}},
        {"a wide holder with its partner south-west: the low corner", kWide, {5, 5}, {2, 9}, {5, 6}},
    };
    for (const follow_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const auto holder = make_enemy(c.holder_race, 1, 0x0100, c.holder_at);
        const auto held = make_enemy(kTarget350, 1, 0x0100, c.held_at);
        unit::make_hold(*holder, *held);
        // Copied before the update, because the callback must report the area the follower has
        // left, not the one it has now.
        const stratum::both_edge_t before = held->area();
        std::vector<stratum::both_edge_t> heard;
        logic::update_hold_after_move(*holder, [&](unit::unit_t& follower, const stratum::both_edge_t& old_area) {
            EXPECT_EQ(&follower, held.get());
            heard.push_back(old_area);
        });
        EXPECT_EQ(held->position(), c.expected);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], before);
        EXPECT_EQ(holder->hold->current, holder->position());
    }
}

// One counter serves both situations: the first call has no hold at all, the second a partner
// already on the holder's cell. Neither may report a move.
TEST_F(unit_moves_fixture, a_partner_already_in_place_or_no_partner_is_not_moved)
{
    const auto holder = make_enemy(kStriker, 1, 0x0100, {5, 5});
    int calls = 0;
    const logic::follower_moved_t count = [&](unit::unit_t&, const stratum::both_edge_t&) { ++calls; };
    logic::update_hold_after_move(*holder, count);
    const auto held = make_enemy(kTarget350, 1, 0x0100, {5, 5});
    unit::make_hold(*holder, *held);
    logic::update_hold_after_move(*holder, count);
    EXPECT_EQ(calls, 0);
}

TEST_F(unit_moves_fixture, the_cached_special_cell_answer_is_asked_again_only_after_a_move)
{
    const auto enemy = make_enemy(kStriker, 1, 0x0100, {3, 3});
    unit::unit_snapshot_t snapshot(enemy);
    // A cached yes for (3, 3), planted by hand although nothing special was put there. The first
    // answer can therefore only come from the cache; after the move the floor is asked, says no,
    // and the cache is filled again for x = 4.
    snapshot.trap_cell = {true, 3, 3, true};
    EXPECT_TRUE(logic::on_kind5_object(snapshot));
    enemy->move_to({4, 3});
    EXPECT_FALSE(logic::on_kind5_object(snapshot));
    EXPECT_TRUE(snapshot.trap_cell.valid);
    EXPECT_EQ(snapshot.trap_cell.x, 4);
}

TEST_F(unit_moves_fixture, a_wide_area_never_counts_as_a_special_cell)
{
    EXPECT_FALSE(logic::unit_on_kind5_object(system_, {{2, 2}, {4, 4}}));
    EXPECT_FALSE(logic::unit_on_kind5_object(system_, {{2, 2}, {3, 3}}));
}

TEST_F(unit_moves_fixture, pending_units_keep_their_order_and_let_gone_units_expire)
{
    auto first = make_enemy(kStriker, 1, 0x0100, {1, 1});
    const auto second = make_enemy(kTarget350, 1, 0x0100, {2, 1});
    logic::queue_pending_unit(first);
    logic::queue_pending_unit(second);
    ASSERT_EQ(logic::pending_units().size(), 2u);
    EXPECT_EQ(logic::pending_units()[1].lock(), second);
    // Clearing the units and resetting the local handle drops the owners of the first unit. The
    // queue keeps weak references: its entry stays at index 0 but expires, so whoever reads the
    // queue has to check each lock.
    system_.units.clear();
    first.reset();
    EXPECT_TRUE(logic::pending_units()[0].expired());
}

}  // namespace unit_moves_test

}  // namespace rothmel::battle::test
