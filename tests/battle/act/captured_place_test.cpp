/*
 * Checks an order that remembers where a unit stood and faced when the order was made, and later
 * runs a step with the unit put back there. The fixture makes the order between two placements of
 * a goblin, so the captured and the current place differ. Each test then looks at the unit during
 * the step, after it, or both, including steps that throw or resize the unit and orders whose unit
 * is gone.
 */
#include "battle/act/captured_place.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "battle/unit_fixture.h"

namespace rothmel::battle::test {
namespace {

// What a step saw, copied out while it ran, because the placement is changed back before the call
// returns. The -1 cannot be mistaken for a direction the goblin was given.
struct captured_place_seen_t {
    stratum::both_edge_t area{};
    std::int32_t dir = -1;
    int runs = 0;
};

class captured_place_test : public unit_fixture {
protected:
    // A goblin of size 2 at (4, 7) facing 3, whose order is made there, then moved to (10, 1)
    // facing 6.
    std::shared_ptr<unit::enemy_unit_t> make_moved_goblin()
    {
        auto goblin = make_enemy(kGoblin, 1);
        // The size is set before move_to because the area's high corner is derived from it: 4 + 2
        // = 6 and 7 + 2 = 9.
        goblin->size = 2;
        goblin->move_to({4, 7});
        goblin->dir = 3;
        // The constructor copies position and direction, so it has to run before the second
        // move_to; the moves below must not alter the captured values.
        order_ = std::make_unique<act::base_add_unit_actor_t>(goblin);
        goblin->move_to({10, 1});
        goblin->dir = 6;
        return goblin;
    }

    static void expect_area(const stratum::both_edge_t& area, std::int32_t lo_x, std::int32_t lo_z, std::int32_t hi_x,
                            std::int32_t hi_z, const char* when)
    {
        EXPECT_EQ(lo_x, area.lo.x) << when;
        EXPECT_EQ(lo_z, area.lo.z) << when;
        EXPECT_EQ(hi_x, area.hi.x) << when;
        EXPECT_EQ(hi_z, area.hi.z) << when;
    }

    std::unique_ptr<act::base_add_unit_actor_t> order_;
};

TEST_F(captured_place_test, StepSeesTheCapturedPlacementThenTheUnitsOwn)
{
    const auto goblin = make_moved_goblin();
    EXPECT_EQ(4, order_->captured_x);
    EXPECT_EQ(7, order_->captured_z);
    EXPECT_EQ(3, order_->captured_dir);

    captured_place_seen_t seen;
    order_->run_at_captured_place([&seen](unit::unit_t& unit) {
        seen.area = unit.area();
        seen.dir = unit.dir;
        ++seen.runs;
    });
    EXPECT_EQ(1, seen.runs);
    expect_area(seen.area, 4, 7, 6, 9, "during the step");
    EXPECT_EQ(3, seen.dir);
    expect_area(goblin->area(), 10, 1, 12, 3, "afterwards");
    EXPECT_EQ(6, goblin->dir);
}

// Whatever leaves the step, the caller returns normally and the unit stands where it stood.
TEST_F(captured_place_test, ThrowingStepsLeaveThePlacementRestored)
{
    struct case_t {
        const char* name;
        // A plain function pointer is enough, as none of the steps below captures anything.
        void (*step)(unit::unit_t&);
    };
    const case_t cases[] = {
        {"a standard exception", [](unit::unit_t&) { throw std::runtime_error("no actor"); }},
        {"an int", [](unit::unit_t&) { throw 7; }},
        {"after moving the unit further",
         [](unit::unit_t& unit) {
             // Restoring must put back the saved place, not undo a known shift: here the step
             // itself has moved the unit to a third place.
             unit.move_to({20, 20});
             unit.dir = 1;
             throw std::logic_error("moved");
         }},
    };
    for (const case_t& c : cases) {
        const auto goblin = make_moved_goblin();
        ::testing::internal::CaptureStderr();
        // The exception, even one that is no std::exception, is swallowed and reported on stderr,
        // so a caller learns of a failed step only from that text.
        EXPECT_NO_THROW(order_->run_at_captured_place(c.step)) << c.name;
        EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("captured place failed")) << c.name;
        expect_area(goblin->area(), 10, 1, 12, 3, c.name);
        EXPECT_EQ(6, goblin->dir) << c.name;
    }
}

TEST_F(captured_place_test, DestroyedUnitSkipsTheStep)
{
    {
        auto goblin = make_moved_goblin();
        // The order holds no ownership. Clearing the system's list and leaving this block, which
        // ends the local pointer, lets the unit die; the assert below confirms it.
        system_.units.clear();
    }
    ASSERT_TRUE(order_->unit.expired());
    int runs = 0;
    order_->run_at_captured_place([&runs](unit::unit_t&) { ++runs; });
    EXPECT_EQ(0, runs);
}

TEST_F(captured_place_test, EmptyReferenceCapturesZeros)
{
    // An order without a unit can be built and run: it captures zeros and leaves the step out.
    const act::base_add_unit_actor_t order(nullptr);
    EXPECT_EQ(0, order.captured_x);
    EXPECT_EQ(0, order.captured_z);
    EXPECT_EQ(0, order.captured_dir);
    int runs = 0;
    order.run_at_captured_place([&runs](unit::unit_t&) { ++runs; });
    EXPECT_EQ(0, runs);
}

// The restored high corner follows the size the step left.
TEST_F(captured_place_test, SizeChangedByTheStepSetsTheRestoredHighCorner)
{
    const auto goblin = make_moved_goblin();
    // The low corner comes back as (10, 1), but the high one is computed anew from the current
    // size: 10 + 3 = 13 and 1 + 3 = 4.
    order_->run_at_captured_place([](unit::unit_t& unit) { unit.size = 3; });
    expect_area(goblin->area(), 10, 1, 13, 4, "after growing to 3");
    EXPECT_EQ(6, goblin->dir);
}

}  // namespace
}  // namespace rothmel::battle::test
