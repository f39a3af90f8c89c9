/*
 * Checks that an add_unit_actor_t order queues the actor's build behind a given start node, using
 * the placement captured when the order was made, and queues nothing once the unit is gone.
 */
#include "battle/act/add_unit_actor.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/act/actor_entry_fixture.h"

namespace rothmel::battle::test {
namespace {

using add_unit_actor_test = actor_entry_fixture;

TEST_F(add_unit_actor_test, ActorIsBuiltWhereTheUnitStoodAndEntryOneDropsIn)
{
    struct case_t {
        std::int32_t entry;
        std::size_t followers;  // the build, and the drop-in chain for entry 1
    };
    for (const case_t c : {case_t{0, 1}, case_t{1, 2}}) {
        SCOPED_TRACE(c.entry);
        seen_ = {};
        const auto order = made_before_a_move([&](const std::shared_ptr<unit::enemy_unit_t>& unit) {
            auto made = std::make_shared<act::add_unit_actor_t>(unit);
            made->entry = c.entry;
            return made;
        });
        const driver::node_ptr start = facade_->wait_time(1.0);
        driver::node_ptr out;
        order->body(out, *facade_, start);
        // The entry runs inside body, not when the track is played; start is never stepped here.
        EXPECT_EQ(1, seen_.calls);
        expect_built_at_the_captured_place();
        EXPECT_EQ(start, out) << "the order takes no time on the track";
        EXPECT_EQ(c.followers, start->followers.size());
    }
}

TEST_F(add_unit_actor_test, GoneUnitQueuesNothing)
{
    const auto order = made_before_a_move(
        [](const std::shared_ptr<unit::enemy_unit_t>& unit) { return std::make_shared<act::add_unit_actor_t>(unit); });
    order->entry = 1;
    // The order does not keep the unit alive, so dropping the fixture's pointer and the system's
    // list ends it. With the unit present, entry 1 would queue two followers.
    goblin_.reset();
    system_.units.clear();
    const driver::node_ptr start = facade_->wait_time(1.0);
    driver::node_ptr out;
    order->body(out, *facade_, start);
    EXPECT_EQ(0, seen_.calls);
    EXPECT_TRUE(start->followers.empty());
}

}  // namespace
}  // namespace rothmel::battle::test
