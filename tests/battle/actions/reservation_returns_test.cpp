// What a reservation leaves for later: the reserving unit leaves the grid, comes back on its
// saved cell or the first free spiral cell around it (on the saved cell after 99 failures), and
// the floor objects of a kind go with one removal order each.
#include "battle/logic/actions/reservation_returns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/act/move.h"
#include "battle/actions/skill_use_harness.h"
#include "battle/support/reservations.h"
#include "battle/support/unit_geometry.h"

namespace rothmel::battle::test {

namespace reservation_returns_test {

// Builds reserve records by hand and feeds them to the battle's hooks, so no turns have to pass
// before a reservation falls due. The fixture installs the reservation steps over the harness
// floor; a test then calls the departure, expiry or return hook and reads the unit, the floor
// objects and the orders. A record names its unit by serial in `a` and keeps the saved cell as x,
// z in `more`; for floor objects `more` starts with the kind instead. A departure has to come
// before a return that is meant to move the unit.
std::unique_ptr<data::reserve_t> unit_reservation(const unit::unit_t& owner, stratum::horizontal_t saved)
{
    auto record = data::reserve_t::make(kDepartureReservation);
    record->a = static_cast<std::int32_t>(owner.serial);
    record->more = {saved.x, saved.z};
    return record;
}

class reservation_returns : public skill_use_harness {
protected:
    void SetUp() override
    {
        skill_use_harness::SetUp();
        // The tests call the reservation hooks directly, so the steps must be in place before a
        // test body runs.
        logic::install_reservation_steps(system_);
    }

    // Adds the object straight to the battle's floor list under a fresh serial, without going
    // through the add_floor_trap hook.
    void lay_trap(std::int32_t record, stratum::horizontal_t cell)
    {
        system_.lowers.add(std::make_shared<unit::ltrap_t>(
            unit::object_init_t{&system_, system_.take_serial(), find_unitinf(record), cell.x, cell.z},
            unit::trap_state_t{}));
    }
};

struct landing_case_t {
    std::string name;
    stratum::horizontal_t saved;
    std::vector<stratum::horizontal_t> taken;
    stratum::horizontal_t landing;
};

TEST_F(reservation_returns, a_reserved_unit_lands_on_its_cell_or_the_first_free_spiral_cell)
{
    // Taken from the spiral itself, so the expected landing follows the spiral's own order and not
    // a cell written down here.
    const stratum::horizontal_t first_ring = spiral_offset(1, 0);
    // {40, 40} lies far outside the 12 x 8 floor, so the search around it meets no free cell and
    // runs into its failure limit.
    const std::vector<landing_case_t> cases = {
        {"its cell is free", {4, 6}, {}, {4, 6}},
        {"its cell is taken: the first spiral cell", {4, 6}, {{4, 6}}, {4 + first_ring.x, 6 + first_ring.z}},
        {"99 failures off the floor: its own cell after all", {40, 40}, {}, {40, 40}},
    };
    for (const landing_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<unit::enemy_unit_t>> blockers;
        for (const stratum::horizontal_t cell : c.taken)
            blockers.push_back(enemy_at(cell));
        const auto record = unit_reservation(*goblin, c.saved);
        act::action_t departure;
        // The goblin carries over between cases: it ends the first on {4, 6}, and this departure
        // takes it off that cell, so in the second case only the blocker stands there.
        system_.hooks.reservation_depart.call(*goblin, departure);
        EXPECT_LT(goblin->area().lo.x, 0) << "off the grid while reserved";
        EXPECT_EQ(departure.user.cells2, goblin->area());

        act::order_list_t orders;
        system_.hooks.reservation_expired.call(*record, orders);
        EXPECT_EQ(goblin->area().lo, c.landing);
        ASSERT_EQ(orders.size(), 1u);
        const auto* move = dynamic_cast<const act::imm_move_t*>(orders.front().get());
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->mover, static_cast<std::int32_t>(goblin->serial));
        EXPECT_EQ(move->cell.x, c.landing.x);
        EXPECT_EQ(move->cell.z, c.landing.z);
        // A blocker left behind would still hold its cell in the next case.
        for (const auto& blocker : blockers)
            system_.remove_unit(blocker->serial);
    }
}

TEST_F(reservation_returns, a_unit_on_the_floor_stays_and_only_turns_toward_a_wanted_area)
{
    const auto record = unit_reservation(*goblin, {4, 6});
    // Differs from the expected 3, so that the turn shows.
    goblin->dir = 0;
    const logic::return_placement_t placement =
        logic::place_returning_unit(*record, system_, *goblin, stratum::both_edge_t{{10, 4}, {11, 5}});
    EXPECT_FALSE(placement.moved);
    EXPECT_TRUE(placement.turned);
    // The harness put the goblin on {8, 2}; the saved {4, 6} goes unused because it never
    // departed.
    EXPECT_EQ(goblin->area().lo, (stratum::horizontal_t{8, 2}));
    // From {8, 2} to an area starting at {10, 4} both x and z grow, which is direction 3.
    EXPECT_EQ(goblin->dir, 3) << "toward the south-east";

    act::action_t order;
    system_.hooks.reservation_return.call(*record, order);
    EXPECT_EQ(goblin->area().lo, (stratum::horizontal_t{8, 2})) << "brought back early, it was never away";
}

TEST_F(reservation_returns, the_objects_of_a_kind_go_each_with_a_removal_order)
{
    // The dagger lies between the herbs, so the removal must take entries on both sides of one
    // that stays.
    lay_trap(kHerb, {1, 6});
    lay_trap(kDagger, {2, 6});
    lay_trap(kHerb, {3, 6});
    auto record = data::reserve_t::make(kObjectReservation);
    record->more = {kHerb};
    act::order_list_t orders;
    system_.hooks.reservation_expired.call(*record, orders);
    EXPECT_EQ(orders.size(), 2u);
    ASSERT_EQ(system_.lowers.entries().size(), 1u);
    EXPECT_EQ(system_.lowers.entries().front().object->record->id, kDagger);

    // With no herb left, a second removal answers with an empty result.
    const logic::removed_objects_t none = logic::remove_floor_objects_of_kind(system_, kHerb);
    EXPECT_FALSE(none.any);
    EXPECT_TRUE(none.numbers.empty());
}

}  // namespace reservation_returns_test

}  // namespace rothmel::battle::test
