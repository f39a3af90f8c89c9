/*
 * Checks when suborders act and what they leave on an action's two tracks. A suborder's body turns
 * its timing into a time on the clock, takes the free track's node for that time and queues its
 * work behind it. Nothing runs until the tracks are started and frames pass, so most tests only
 * inspect the queued nodes, while the discard test plays them. The fixture's anchors all differ,
 * so a wrong anchor shows up as a wrong time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "battle/act/hud_suborders.h"
#include "battle/act/suborder.h"
#include "battle/act/suborder_fixture.h"

namespace rothmel::battle::act::suborder_test {
namespace {

// Records the node its timing resolved to.
class suborder_probe_t final : public timing_suborder_t<0> {
public:
    // The index is given at run time, so one class can try every timing, including values outside
    // the known range.
    explicit suborder_probe_t(std::int32_t index) : timing_suborder_t<0>(index) {}
    // Called by body with the node it has chosen; keeping the node lets the test compare identity
    // and not just time.
    void at_time(Interface::interface_t&, const driver::node_ptr& node) override { reached = node; }

    driver::node_ptr reached;
};

using Suborders = act_test::SuborderFixture;

// Indices 1 to 7 follow the clock's anchors from anchor_200 to latest, with motion_base as index
// 2. Index 8 is a thirtieth of a second after latest, and 9 and -1 fall back to time 0. The eleven
// cases thus give nine distinct times.
TEST_F(Suborders, TimingIndexChoosesTheFreeTracksNode)
{
    struct timing_case_t {
        std::int32_t timing;
        double t;
    };
    for (const timing_case_t& c : {timing_case_t{0, 0.0}, timing_case_t{1, 0.2}, timing_case_t{2, 0.3},
                                   timing_case_t{3, 0.4}, timing_case_t{4, 0.8}, timing_case_t{5, 1.0},
                                   timing_case_t{6, 1.2}, timing_case_t{7, 1.5},
                                   timing_case_t{8, 1.5 + 0.03333333333333333}, timing_case_t{9, 0.0},
                                   timing_case_t{-1, 0.0}}) {
        SCOPED_TRACE(c.timing);
        suborder_probe_t probe(c.timing);
        probe.body(*facade_, *timelines_, clock_);
        EXPECT_EQ(probe.reached, timelines_->free.at(c.t));
    }
    // A wait is asked for also at 0, and nothing goes onto the action track.
    EXPECT_EQ(timelines_->free.base()->followers.size(), 9u);  // one wait per distinct time
    EXPECT_TRUE(timelines_->action.base()->followers.empty());
}

// discard_object_t<7> gets nothing but a null object and still reports 7, so the timing comes from
// the template argument.
TEST_F(Suborders, InstancesCarryTheirTimingIndex)
{
    EXPECT_EQ(show_log_t<8>(1, basic_string_t<char16_t>(u"hit"), nullptr).timing, 8);
    EXPECT_EQ(show_log_t<0>(0, 1, basic_string_t<char16_t>(u"hit"), nullptr).timing, 0);
    EXPECT_EQ(discard_object_t<7>(nullptr).timing, 7);
    EXPECT_EQ(discard_objects_t<4>({}).timing, 4);
}

TEST_F(Suborders, DiscardLetsGoOfItsOwnReferenceAtItsTime)
{
    auto shared = std::make_shared<int>(1);
    auto listed = std::make_shared<int>(2);
    // A weak_ptr, so that watching does not keep the object alive: once listed is moved away, the
    // suborder is the only owner.
    std::weak_ptr<int> listed_watch = listed;
    discard_object_t<6> one(shared);
    discard_objects_t<4> list({std::move(listed)});
    one.body(*facade_, *timelines_, clock_);
    list.body(*facade_, *timelines_, clock_);
    // The body hands the reference on to the queued command. If the suborder kept it, the count
    // could not fall to 1 while the suborder is still in scope.
    EXPECT_EQ(one.object, nullptr);
    EXPECT_TRUE(list.objects.empty());
    start_tracks();
    frames(6, 0.1);  // 0.6 s: before anchor_800 and anchor_end
    EXPECT_FALSE(listed_watch.expired());
    EXPECT_EQ(shared.use_count(), 2);
    // Now at 1.0 s: timing 4 (0.8) has passed and timing 6 (1.2) has not, so only the listed
    // object is gone. Four more frames reach 1.4 s and release the other.
    frames(4, 0.1);
    EXPECT_TRUE(listed_watch.expired());
    EXPECT_EQ(shared.use_count(), 2);
    frames(4, 0.1);
    // Held elsewhere: only the suborder's own reference went.
    EXPECT_EQ(shared.use_count(), 1);
}

// Two suborders of timing 3 share a single wait of 0.4 s, and both commands hang behind it.
TEST_F(Suborders, SameTimeSharesOneNodeInBodyOrder)
{
    discard_object_t<3> first(std::make_shared<int>(1));
    discard_object_t<3> second(std::make_shared<int>(2));
    first.body(*facade_, *timelines_, clock_);
    second.body(*facade_, *timelines_, clock_);
    ASSERT_EQ(timelines_->free.base()->followers.size(), 1u);
    EXPECT_EQ(timelines_->free.at(0.4)->followers.size(), 2u);
}

TEST_F(Suborders, HudMembersQueueAtTheirAnchors)
{
    auto target = std::make_shared<int>(0);
    struct member_case_t {
        const char* name;
        // A factory and not a finished suborder, since a braced vector copies its elements and a
        // unique_ptr cannot be copied.
        std::function<std::unique_ptr<suborder_t>()> make;
        double t;
    };
    // The three condition cases differ in their two flags: both false gives anchor_800, the first
    // alone anchor_end, and both together latest.
    const std::vector<member_case_t> cases = {
        {"scope", [&] { return std::make_unique<scope_so>(2, target, false); }, 0.8},
        {"passive", [] { return std::make_unique<set_pasive_so>(1, 3, true, false); }, 0.4},
        {"face", [] { return std::make_unique<change_face_so>(1, 2); }, 1.2},
        {"valet", [] { return std::make_unique<add_valet_cockpit_so>(10, 3, 20.0, 30.0, 2, Interface::valet_order_t{}); }, 0.8},
        {"dp", [] { return std::make_unique<show_dp_t>(40); }, 1.5},
        {"tp", [] { return std::make_unique<show_tp_t>(1, 50, 100, false); }, 1.5},
        {"alert", [] { return std::make_unique<show_alert_so>(true); }, 0.4},
        {"no sound", [] { return std::make_unique<show_anacoustic_so>(true); }, 0.4},
        {"loss", [] { return std::make_unique<show_loss_so>(true); }, 0.4},
        {"dark", [] { return std::make_unique<show_dark_so>(0.5f, 3); }, 0.4},
        {"conditions", [] { return std::make_unique<actor_condition_so>(1, false, false, std::vector<std::int32_t>{3}, std::vector<Interface::condition_aura_entry_t>{}); }, 0.8},
        {"conditions at end", [] { return std::make_unique<actor_condition_so>(1, true, false, std::vector<std::int32_t>{}, std::vector<Interface::condition_aura_entry_t>{}); }, 1.2},
        {"conditions at latest", [] { return std::make_unique<actor_condition_so>(1, true, true, std::vector<std::int32_t>{}, std::vector<Interface::condition_aura_entry_t>{}); }, 1.5},
        {"aura", [] { return std::make_unique<change_aura_so>(1, Interface::condition_aura_entry_t{2, 0.5f, 1.0f}, true); }, 0.8},
    };
    for (const member_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        timelines_ = std::make_unique<timelines_t>(
            timelines_t{timeline_t(*facade_, driver::make_dummy()), timeline_t(*facade_, driver::make_dummy())});
        // The suborder is destroyed at the end of this statement; the checks below see only what
        // it left on the tracks.
        c.make()->body(*facade_, *timelines_, clock_);
        ASSERT_EQ(timelines_->free.base()->followers.size(), 1u);
        EXPECT_EQ(timelines_->free.at(c.t)->followers.size(), 1u);
        // Counted again after at(), because a lookup at a time the body did not use would show up
        // as a second wait.
        EXPECT_EQ(timelines_->free.base()->followers.size(), 1u);
        EXPECT_TRUE(timelines_->action.base()->followers.empty());
    }
}

TEST_F(Suborders, ValetTurnQueuesNothing)
{
    // Not even a wait at 0 is asked for, unlike a suborder with timing 0.
    show_valet_turn_t().body(*facade_, *timelines_, clock_);
    EXPECT_TRUE(timelines_->free.base()->followers.empty());
}

}  // namespace
}  // namespace rothmel::battle::act::suborder_test
