#include "battle/act/level_orders.h"

#include <gtest/gtest.h>

#include <vector>

#include "presentation/hud/hp_drawer.h"
#include "presentation/hud/hud_fixture.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/interface_fixture.h"

namespace rothmel::battle::act {
namespace {

constexpr std::int32_t kLevelUnit = 1;

class level_orders_test : public Interface::interface_test::InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        actor_ = add_unit(kLevelUnit, 2, 2);
    }

    // The 0.1 s frames until the node has played (-1: not within 5 s).
    double play_to(const driver::node_ptr& end)
    {
        for (int count = 1; count <= 50; ++count) {
            frame(0.1);
            if (end->finished)
                return count * 0.1;
        }
        return -1.0;
    }

    std::shared_ptr<Interface::actor_t> actor_;
};

// An enemy's level away from the party: the camera visits its cells, the effect plays, and the
// unit's later work waits for the whole visit. Focus -1 leaves the camera there.
TEST_F(level_orders_test, EnemyLevelVisitsTheUnit)
{
    struct case_t {
        const char* name;
        std::int32_t focus;
        bool following;
    };
    for (const case_t c : {case_t{"focus -1", -1, false}, case_t{"back to the unit", kLevelUnit, true}}) {
        implement_->end_follow();
        change_lv_t order;
        order.target = kLevelUnit;
        order.level = 4;
        order.to = 30.0;
        order.max = 40.0;
        order.cells = {{2, 2}, {3, 3}};
        order.focus = c.focus;
        driver::node_ptr out;
        order.body(out, *facade_, facade_->get_container());
        ASSERT_NE(nullptr, out) << c.name;
        const double took = play_to(out);
        EXPECT_LE(1.25, took) << c.name << ": half a second of look and 0.75 s of effect";
        EXPECT_GT(1.6, took) << c.name;
        EXPECT_EQ(c.following, implement_->is_following()) << c.name;
    }
}

// A level of the player or a valet changes panels only: no camera visit, nothing to wait for.
TEST_F(level_orders_test, PanelLevelsDoNotVisit)
{
    change_lv_t order;
    order.target = kLevelUnit;
    order.player = true;
    order.pops = 1;
    order.cells = {{2, 2}, {3, 3}};
    driver::node_ptr out;
    order.body(out, *facade_, facade_->get_container());
    ASSERT_NE(nullptr, out);
    EXPECT_GT(0.25, play_to(out));
    EXPECT_FALSE(implement_->is_following());
}

// Shown, the change pauses twice for half a second, or for next to nothing when instant; not
// shown, it does not pause at all.
TEST_F(level_orders_test, ModifyPausesUnlessInstantOrNotShown)
{
    struct case_t {
        const char* name;
        bool instant;
        bool no_show;
    };
    const case_t cases[] = {
        {"shown, instant pauses", true, false},
        {"shown, half-second pauses", false, false},
        {"not shown", false, true},
    };
    std::vector<double> took;
    for (const case_t& c : cases) {
        modify_actor_t order;
        order.actor_unit = kLevelUnit;
        order.cells = {{2, 2}, {3, 3}};
        order.race = kWalkerRecord;
        order.instant = c.instant;
        order.no_show = c.no_show;
        order.to = 10.0;
        order.max = 20.0;
        const driver::node_ptr start = facade_->wait_time(0.0);
        driver::node_ptr out;
        order.body(out, *facade_, start);
        EXPECT_EQ(start, out) << c.name;
        facade_->get_container()->push(start);
        took.push_back(play_to(facade_->get_container()->collect()));
        ASSERT_LT(0.0, took.back()) << c.name;
    }
    EXPECT_NEAR(1.0, took[1] - took[0], 0.11);
    EXPECT_GT(took[0], took[2]);
}

class change_hp_order_test : public Interface::hud_test::HudFixture {};

// With both panel flags the player's panel takes the HP; the footer is updated in every case.
TEST_F(change_hp_order_test, PlayerPanelAndFooter)
{
    cockpit().make_drawers(kWalkerRecord, 1, Interface::drawer_values_t{10.0, 0, 0},
                           Interface::drawer_values_t{1.0, 0, 0}, 1);
    const auto actor = add_unit(kLevelUnit, 2, 2);
    change_hp_t order;
    order.target = kLevelUnit;
    order.hp = hp_ex(10.0, 6.0, 80.0, -4.0);
    order.player = true;
    order.valet = true;
    order.pop = true;
    order.cells = {{2, 2}, {3, 3}};
    driver::node_ptr out;
    order.body(out, *facade_, facade_->get_container());
    frames(2, 0.1);
    ASSERT_NE(nullptr, cockpit().pc_drawer);
    EXPECT_EQ(80, cockpit().pc_drawer->maximum);
    EXPECT_NE(nullptr, actor->footer_node);
}

}  // namespace
}  // namespace rothmel::battle::act
