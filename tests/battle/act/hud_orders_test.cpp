/*
 * Plays a log order and an alert order against the HUD fixture and checks what the cockpit then
 * holds. An order's body queues its work behind a given start node and hands a node back; the line
 * or the overlay is there only after frames have run.
 */
#include "battle/act/hud_orders.h"

#include <gtest/gtest.h>

#include <memory>

#include "presentation/hud/hud_fixture.h"

namespace rothmel::battle::act {
namespace {

class hud_orders_test : public Interface::hud_test::HudFixture {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        cockpit().make_drawers(kWalkerRecord, 1, Interface::drawer_values_t{1.0, 0, 0},
                               Interface::drawer_values_t{1.0, 0, 0}, 1);
    }
    std::size_t logged() { return cockpit().sorted_log_history().size(); }
};

// The line waits for its delay behind the start; the order itself takes no time on the track.
TEST_F(hud_orders_test, LogLineWaitsForItsDelay)
{
    struct case_t {
        double delay;
        int frames_before;  // 0.1 s frames after which the line is not there yet
    };
    for (const case_t c : {case_t{0.0, 0}, case_t{0.5, 4}}) {
        const std::size_t before = logged();
        log_t order;
        // The history keeps the first case's line, so the key is built from the current count and
        // differs from case to case.
        order.order_key = 7 + before;
        order.text = u"Hit";
        order.delay = c.delay;
        auto holder = std::make_shared<int>(0);
        order.holder = holder;
        const driver::node_ptr start = facade_->wait_time(0.0);
        driver::node_ptr out;
        order.body(out, *facade_, start);
        EXPECT_EQ(start, out);
        play(start);
        // With a delay of 0.5 s, four frames reach 0.4 s and the count must still stand; the three
        // below bring it to 0.7 s. A delay of 0 skips the first check.
        frames(c.frames_before, 0.1);
        if (c.frames_before > 0) {
            EXPECT_EQ(before, logged()) << c.delay;
        }
        frames(3, 0.1);
        EXPECT_EQ(before + 1, logged()) << c.delay;
    }
}

TEST_F(hud_orders_test, AlertOrderShowsTheOverlay)
{
    show_alert_t order;
    order.show = true;
    driver::node_ptr out;
    order.body(out, *facade_, facade_->get_container());
    frame(1.0 / 30.0);
    EXPECT_FALSE(cockpit().alert.expired());
}

}  // namespace
}  // namespace rothmel::battle::act
