/*
 * Plays the end of a unit on a field with one actor: its down motion, the event raised for the
 * script host, the optional waits and the removal of the actor. present_down and present_down_like
 * return the last node of their chain, and the tests run frames of 0.1 s until it is finished.
 * Events wait in a queue that drain_events empties in the host's place; a chain that raised one
 * stands still until then. Waits are measured as the difference from a run without them, which
 * cancels the time both runs share.
 */
#include "battle/act/down.h"
#include "battle/act/down_orders.h"
#include "battle/act/motion.h"
#include "battle/act/timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "once_figure.h"
#include "presentation/interface/interface_fixture.h"
#include "script/host/script_variables.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::act {
namespace {

constexpr std::int32_t kDownUnit = 1;
// The id expected back in the script variable BtlParam once an event has been raised.
constexpr std::int32_t kDownSubId = 0x21000101;

// One unit on the field; the adventure host is played by draining the request queue each frame.
class down_test : public Interface::interface_test::InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        // looping_down_ is read here, so a test that sets it must call renew() before it has any
        // effect.
        if (!looping_down_)
            folder_.write("btPuppet", act_test::once_figure_document({"STAND", "DEAD"}));  // the down motion ends
        actor_ = add_unit(kDownUnit, 2, 2);
        events_.clear();
        // Both variables start at -1, which no down writes in these tests, so an untouched
        // variable can be told from a result of 0 or 1.
        SetVar("BtlParam", -1);
        SetVar("BtlResult", -1);
    }

    down_t make_down(std::int32_t kind) const
    {
        down_t down;
        down.unit = kDownUnit;
        down.sub_id = kDownSubId;
        down.cells = {{2, 2}, {3, 3}};
        down.token = std::make_shared<std::int32_t>(0);
        down.kind = kind;
        return down;
    }

    // Runs 0.1 s frames until the chain's end has played; the seconds it took (-1: not within 10 s).
    double play_to_end(const driver::node_ptr& end)
    {
        for (int count = 1; count <= 100; ++count) {
            drain_events();
            frame(0.1);
            if (end->finished)
                return count * 0.1;
        }
        return -1.0;
    }

    void drain_events()
    {
        while (!implement_->adv_requests.empty()) {
            Interface::adv_request_t request = implement_->adv_requests.front();
            // The request is copied and taken off the queue before its callback runs, so the
            // callback may queue another one, which the loop then handles too.
            implement_->adv_requests.pop_front();
            events_.push_back(request.text);
            if (request.first)
                request.first();
        }
    }

    // A fresh field for the next case of a table.
    void renew()
    {
        actor_.reset();
        TearDown();
        SetUp();
    }

    std::shared_ptr<Interface::actor_t> actor_;
    std::vector<std::u16string> events_;
    bool looping_down_ = false;  // keep the fixture's figure, whose "DEAD" loops
};

TEST_F(down_test, EventNameAndResultByKind)
{
    struct case_t {
        const char* name;
        std::int32_t kind;
        bool marked;
        bool result_flag;
        const char16_t* event;  // null: none
        std::int32_t result;
    };
    // A kind of 0 or -1 raises kill and passes result_flag on. Kinds 1, 2 and 4 raise seize and
    // ignore the flag: 2 gives 0, the others 1. A marked unit raises nothing, so BtlResult stays
    // at -1.
    const case_t cases[] = {
        {"a defeat hands on the result flag", 0, false, true, u"kill", 1},
        {"a defeat with the flag clear", -1, false, false, u"kill", 0},
        {"a capture of kind 1 succeeds", 1, false, false, u"seize", 1},
        {"a capture of kind 2 fails, whatever the flag", 2, false, true, u"seize", 0},
        {"a capture of kind 4 succeeds", 4, false, false, u"seize", 1},
        {"the marked unit raises nothing", 0, true, true, nullptr, -1},
    };
    for (const case_t& c : cases) {
        renew();
        down_t down = make_down(c.kind);
        down.marked = c.marked;
        down.result_flag = c.result_flag;
        const driver::node_ptr end = present_down(facade_->get_container(), *facade_, down);
        EXPECT_LT(0.0, play_to_end(end)) << c.name;
        if (c.event != nullptr) {
            ASSERT_EQ(1u, events_.size()) << c.name;
            EXPECT_EQ(std::u16string(c.event), events_.front()) << c.name;
            EXPECT_EQ(kDownSubId, GetVar("BtlParam")) << c.name;
        } else {
            EXPECT_TRUE(events_.empty()) << c.name;
        }
        EXPECT_EQ(c.result, GetVar("BtlResult")) << c.name;
        // The actor has left the field by now; its last animation can still be read because actor_
        // holds a reference.
        EXPECT_EQ("dead", part(actor_).animation) << c.name;
        EXPECT_EQ(nullptr, implement_->find_actor(kDownUnit)) << c.name << ": the actor is gone";
    }
}

// The event holds the chain until the host has processed it.
TEST_F(down_test, DeathWaitsForTheEvent)
{
    const driver::node_ptr end = present_down(facade_->get_container(), *facade_, make_down(0));
    // Ten frames pass without draining, so the request stays queued and the chain must still stand
    // before the removal after a whole second.
    frames(10, 0.1);
    EXPECT_EQ(1u, implement_->adv_requests.size());
    EXPECT_NE(nullptr, implement_->find_actor(kDownUnit));
    EXPECT_FALSE(end->finished);
    EXPECT_LT(0.0, play_to_end(end));
    EXPECT_EQ(nullptr, implement_->find_actor(kDownUnit));
}

TEST_F(down_test, VanishingSkipsMotionEventAndWaits)
{
    down_t down = make_down(0);
    down.vanish = true;
    // Asked for on purpose: vanishing has to win over the motion wait too, or the time limit below
    // would be missed.
    down.motion_wait = true;
    const driver::node_ptr end = present_down(facade_->get_container(), *facade_, down);
    const double took = play_to_end(end);
    EXPECT_TRUE(events_.empty());
    EXPECT_NE("dead", part(actor_).animation);
    EXPECT_EQ(nullptr, implement_->find_actor(kDownUnit));
    // At once: a plain death would fade for half a second.
    EXPECT_GT(0.25, took);
}

TEST_F(down_test, KindThreeSkipsTheDownMotion)
{
    const driver::node_ptr end = present_down(facade_->get_container(), *facade_, make_down(3));
    EXPECT_LT(0.0, play_to_end(end));
    EXPECT_NE("dead", part(actor_).animation);
    ASSERT_EQ(1u, events_.size());
    EXPECT_EQ(u"seize", events_.front());
}

// A 1.2 s down motion holds the death 1.7 s, or 1.2 s with the short wait.
TEST_F(down_test, MotionWaitHoldsTheChain)
{
    struct case_t {
        const char* name;
        bool motion_wait;
        bool short_wait;
        double hold;
    };
    const case_t cases[] = {
        {"no wait", false, false, 0.0},
        {"the motion and half a second", true, false, 1.7},
        {"the motion alone", true, true, 1.2},
        {"the short flag alone waits nothing", false, true, 0.0},
    };
    double plain = -1.0;
    for (const case_t& c : cases) {
        renew();
        part(actor_).lengths["dead"] = 1.2;
        down_t down = make_down(0);
        // A marked unit raises no event, so the measured time holds just the motion and its waits.
        down.marked = true;
        down.motion_wait = c.motion_wait;
        down.short_wait = c.short_wait;
        const double took = play_to_end(present_down(facade_->get_container(), *facade_, down));
        ASSERT_LT(0.0, took) << c.name;
        // The first case, without a wait, becomes the baseline; the others are compared with it.
        // With 1.2 s of motion the plain wait adds 1.2 + 0.5 = 1.7.
        if (plain < 0.0)
            plain = took;
        EXPECT_NEAR(c.hold, took - plain, 0.11) << c.name;  // within a frame
    }
}

// A down motion that never ends must not hold the battle for ever: it counts as no length.
TEST_F(down_test, EndlessDownMotionWaitsOnlyTheHalfSecond)
{
    looping_down_ = true;
    renew();
    // Makes sure the case is real: if this figure's down motion had an end, the test would pass
    // without touching the endless one.
    ASSERT_FALSE(std::isfinite(facade_->state_motion_time(kDownUnit, 7)));
    down_t down = make_down(0);
    down.marked = true;
    const double plain = play_to_end(present_down(facade_->get_container(), *facade_, down));
    renew();
    down.motion_wait = true;
    const double waited = play_to_end(present_down(facade_->get_container(), *facade_, down));
    ASSERT_LT(0.0, waited);
    // The motion counts as 0 and the half second is still added, so the wait is 0 + 0.5.
    EXPECT_NEAR(0.5, waited - plain, 0.11);
}

TEST_F(down_test, ReducedDownWaitsThenDies)
{
    part(actor_).lengths["dead"] = 1.2;
    const double plain = play_to_end(
        present_down_like(facade_->get_container(), *facade_, kDownUnit, false, std::make_shared<int>(0), false, false));
    renew();
    part(actor_).lengths["dead"] = 1.2;
    // The wait is again 1.2 + 0.5 = 1.7, although this way down never plays the motion: the length
    // is looked up, not observed.
    const double waited = play_to_end(
        present_down_like(facade_->get_container(), *facade_, kDownUnit, false, std::make_shared<int>(0), true, false));
    EXPECT_NEAR(1.7, waited - plain, 0.11);
    EXPECT_TRUE(events_.empty());
    EXPECT_NE("dead", part(actor_).animation);
    EXPECT_EQ(nullptr, implement_->find_actor(kDownUnit));
}

// In an action the down starts on the free track at the motion's latest time; the unit's row
// asks for the motion wait.
TEST_F(down_test, ActionDownWaitsForItsMotionOnTheFreeTrack)
{
    auto row = rothmel::test::blank<info::unitinf_t>();
    row.id = kDownSubId;
    // Bit 0x04 of byte 70 in the unit's row asks for the motion wait; the order below has no field
    // set for it.
    fields::write_at<std::uint8_t>(row, 70, 0x04);
    folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{row}));
    struct case_t {
        const char* name;
        bool with_motion;
    };
    double plain = -1.0;
    // The row is the same in both cases, so the 1.7 s difference shows that its bit counts only
    // when the order also plays the motion.
    for (const case_t c : {case_t{"without motion", false}, case_t{"with the motion and its wait", true}}) {
        renew();
        part(actor_).lengths["dead"] = 1.2;
        const driver::node_ptr base = facade_->wait_time(0.0);
        timelines_t timelines{timeline_t(*facade_, base), timeline_t(*facade_, base)};
        motion_clock_t clock;
        clock.latest = 0.3;
        dead_to_hide_like_so order;
        order.unit = kDownUnit;
        order.sub_id = kDownSubId;
        order.with_motion = c.with_motion;
        order.body(*facade_, timelines, clock);
        // The base node is pushed after body has chained the order behind it, so the frames below
        // play the complete chain.
        facade_->get_container()->push(base);
        double gone = -1.0;
        for (int count = 1; count <= 60 && gone < 0.0; ++count) {
            frame(0.1);
            if (implement_->find_actor(kDownUnit) == nullptr)
                gone = count * 0.1;
        }
        // The down starts at the clock's latest time of 0.3, so the actor cannot be gone earlier;
        // this also catches the -1 of a down that never ended.
        ASSERT_LT(0.3, gone) << c.name;
        EXPECT_EQ(c.with_motion, part(actor_).animation == "dead") << c.name;
        if (plain < 0.0)
            plain = gone;
        else
            EXPECT_NEAR(1.7, gone - plain, 0.11) << c.name;
    }
}

}  // namespace
}  // namespace rothmel::battle::act
