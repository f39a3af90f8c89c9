/*
 * Queues an add_valet_cockpit_t order and checks when the valet's panel appears in the cockpit and
 * what comes back as the track's end: a start node delays the join until it has played, while a
 * container runs it at once.
 */
#include "battle/act/value_orders.h"

#include <gtest/gtest.h>

#include <memory>

#include "presentation/hud/hp_drawer.h"
#include "presentation/hud/hud_fixture.h"

namespace rothmel::battle::act {
namespace {

class ValueOrders : public Interface::hud_test::HudFixture {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        cockpit().max_dp = 300;
    }
    std::shared_ptr<add_valet_cockpit_t> valet_order(std::int32_t valet)
    {
        auto order = std::make_shared<add_valet_cockpit_t>(valet, 0);
        order->actor_id = kWalkerRecord;
        order->level = 4;
        order->hp = 30.0;
        order->max_hp = 60.0;
        order->valet_unit = valet;
        order->valet_order = {1, false};
        return order;
    }
};

TEST_F(ValueOrders, AValetsPanelJoinsWhenTheTrackReachesItWithoutHoldingTheTrack)
{
    const driver::node_ptr start = facade_->wait_time(0.2);
    driver::node_ptr out;
    valet_order(101)->body(out, *facade_, start);
    EXPECT_EQ(out, start) << "what follows on the track starts together with the join";
    play(start);
    frame(0.1);
    EXPECT_FALSE(cockpit().find_valet_drawer_by_unit(101)) << "not before the track reaches it";
    // 0.1 + 0.15 = 0.25 s passes the 0.2 s start; the frame of 0.0 then gives due work another
    // pass without moving time on.
    frame(0.15);
    frame(0.0);
    const std::shared_ptr<Interface::vl_drawer_t> panel = cockpit().find_valet_drawer_by_unit(101);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->level, 4);
}

TEST_F(ValueOrders, StartedInAContainerTheJoinRunsAtOnceAndHoldsNothing)
{
    // out begins non-null, so the null below shows that body() itself cleared it.
    driver::node_ptr out = facade_->wait_time(1.0);
    valet_order(102)->body(out, *facade_, implement_->back);
    EXPECT_EQ(out, nullptr);
    frame(0.0);
    EXPECT_TRUE(cockpit().find_valet_drawer_by_unit(102));
}

}  // namespace
}  // namespace rothmel::battle::act
