// Walks used through the whole execution: the walker and the allies it passed end where the plan
// put them, with their dash records, and nobody is left on another unit's cell.
#include "battle/logic/actions/walk_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/logic/controllers.h"
#include "battle/turn/use_fixture.h"
#include "battle/units_moved/moves_fixture.h"

namespace rothmel::battle::test {

namespace walk_use_test {

// Carries walks out in full and compares the end cells with the dash records of the returned
// order. Most of the work goes through walk(), which installs a one-row skill and uses it; the
// last test installs two rows itself. Records of passed allies come before the walker's own.
constexpr std::int32_t kWalk = 51;
constexpr std::int32_t kDash = 20;
constexpr std::int32_t kEast = 2;

class walk_use_fixture : public use_fixture {
protected:
    // One walk of `cells` by the walker, through the execution; the use's order.
    std::shared_ptr<act::action_t> walk(unit::unit_t& walker, std::int32_t cells)
    {
        const info::skillinf_t row = move_row(kWalk, {cells});
        use_skill_rows({row});
        act::order_list_t orders;
        std::shared_ptr<act::action_t> order;
        use_at(row, walker, {}, orders, order);
        return order;
    }

    static std::int32_t number_of(const unit::unit_t& unit) { return static_cast<std::int32_t>(unit.serial); }
};

// Borrows the unit, so the test's own handles must outlive the case list.
struct placed_t {
    unit::unit_t* unit;
    stratum::horizontal_t before;
    stratum::horizontal_t after;
};

struct walk_case_t {
    std::string name;
    unit::unit_t* walker;
    std::int32_t cells;
    std::vector<placed_t> units;
    std::vector<dash_seen_t> dashes;
};

TEST_F(walk_use_fixture, a_walk_moves_the_walker_and_the_allies_it_passed_with_their_dashes)
{
    const auto second = make_valet(kSecondCompanion, {1, 1}, 2);
    const auto goblin_in_the_way = enemy_at({1, 3});
    const std::int32_t h = number_of(*hero), c = number_of(*companion), s = number_of(*second);
    // In the second case the hero goes from column 3 to 5 while the companion drops back from 4 to
    // 3 and second from 5 to 4, so no two units share a cell. A foe or the player in the way stops
    // the walk instead, and a walk of no steps leaves no records.
    const std::vector<walk_case_t> cases = {
        {"the player in the open", hero.get(), 4, {{hero.get(), {2, 6}, {6, 6}}}, {{h, kEast, {6, 6}, true}}},
        {"the player takes the places of two companions",
         hero.get(),
         2,
         {{hero.get(), {3, 6}, {5, 6}}, {companion.get(), {4, 6}, {3, 6}}, {second.get(), {5, 6}, {4, 6}}},
         {{c, kEast, {3, 6}, false}, {s, kEast, {4, 6}, false}, {h, kEast, {5, 6}, true}}},
        {"a companion passes a busy one",
         companion.get(),
         2,
         {{companion.get(), {3, 6}, {5, 6}}, {second.get(), {4, 6}, {3, 6}}},
         {{s, kEast, {3, 6}, false}, {c, kEast, {5, 6}, false}}},
        {"a foe is not passed: the walk stops before it",
         hero.get(),
         2,
         {{hero.get(), {3, 6}, {4, 6}}, {goblin_in_the_way.get(), {5, 6}, {5, 6}}},
         {{h, kEast, {4, 6}, true}}},
        {"the player is not passed by a companion",
         companion.get(),
         1,
         {{companion.get(), {3, 6}, {3, 6}}, {hero.get(), {4, 6}, {4, 6}}},
         {}},
    };
    // Inside the loop c is the case and hides the companion's number of the same name, which the
    // list above has already used.
    for (const walk_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears row 6 before each case. After the second one the hero stands on {5, 6}, where it
        // would block the companion's walk in the third, which does not place the hero itself.
        hero->move_to({2, 2});
        companion->move_to({3, 2});
        second->move_to({1, 1});
        goblin_in_the_way->move_to({1, 3});
        for (const placed_t& placed : c.units) {
            placed.unit->move_to(placed.before);
            placed.unit->dir = kEast;
        }
        // The third case depends on this mark: the companion changes places with an ally that has
        // already moved.
        logic::controller_of(*second).moved = true;
        const std::shared_ptr<act::action_t> order = walk(*c.walker, c.cells);
        ASSERT_NE(order, nullptr);
        for (const placed_t& placed : c.units)
            EXPECT_EQ(placed.unit->position(), placed.after) << number_of(*placed.unit);
        EXPECT_EQ(dashes_of(*order), c.dashes);
        if (!c.dashes.empty()) {
            EXPECT_EQ(order->user.cells2, c.walker->area());
        }
    }
}

TEST_F(walk_use_fixture, a_walker_moved_by_a_later_row_of_the_same_skill_does_not_walk_as_well)
{
    info::skillinf_t walk_row = move_row(kWalk, {3});
    info::skillinf_t dash_row = move_row(kDash, {-1, 0});
    // The added bit gives the dash a row id of its own but keeps it in the walk's skill, so one
    // use runs both.
    dash_row.id = walk_row.id | 0x00800000;
    use_skill_rows({walk_row, dash_row});
    hero->move_to({4, 6});
    hero->dir = kEast;
    act::order_list_t orders;
    std::shared_ptr<act::action_t> order;
    use_at(walk_row, *hero, {}, orders, order);
    // From {4, 6} the dash goes back one cell to {3, 6}. Had the walk been carried out too, its
    // three steps would have put the hero further east.
    EXPECT_EQ(hero->position(), (stratum::horizontal_t{3, 6})) << "only the dash's step back";
}

}  // namespace walk_use_test

}  // namespace rothmel::battle::test
