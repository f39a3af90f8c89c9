/*
 * Checks when the marker suborders act and what they leave on markers, map and battle. A
 * suborder's body picks a time from the clock and hangs its work on the free track's node for that
 * time; the effect comes once the tracks are started and frames run. Some of them share the
 * interface's marker_value, which one sets and a later one applies, so their order counts. Several
 * suborders are temporaries that are gone before the tracks start, so queued work must not refer
 * back to them.
 */
#include "battle/act/marker_suborders.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "battle/act/hud_orders.h"
#include "battle/act/suborder_fixture.h"
#include "battle/battle_system.h"
#include "presentation/interface/marker.h"

namespace rothmel::battle::act::marker_suborders_test {
namespace {

class MarkerSuborders : public act_test::SuborderFixture {
protected:
    void TearDown() override
    {
        // The flag is not part of the fixture and would carry the blindness into later tests.
        Interface::marker_blind = false;
        SuborderFixture::TearDown();
    }
};

// Each suborder asks the free track for the node of its time, and nothing goes onto the action
// track.
TEST_F(MarkerSuborders, EachQueuesAtItsTime)
{
    auto alive = std::make_shared<int>(0);
    struct case_t {
        const char* name;
        std::function<std::unique_ptr<suborder_t>()> make;
        double anchor_400;
        double wait;
    };
    // A delay of 0 is not the same as no delay: with it the update waits until 1.5 s, without it
    // until anchor_400. The detection takes the double just below its anchor, 0.49999999999999994
    // for 0.5, and stays at 0 for an anchor of 0. The hidden marker goes 0.1 s ahead of the
    // anchor, 0.4 - 0.1, and 0.05 - 0.1 is raised to 0.
    const std::vector<case_t> cases = {
        {"marker early", [] { return std::make_unique<marker_so>(std::set<std::int32_t>{1}, true); }, 0.4, 0.4},
        {"marker late", [] { return std::make_unique<marker_so>(std::set<std::int32_t>{1}, false); }, 0.4, 0.8},
        {"blind", [] { return std::make_unique<marker_blind_so>(true); }, 0.4, 0.8},
        {"reset", [] { return std::make_unique<reset_marker_t>(true, 1, std::set<std::int32_t>{1}); }, 0.4, 0.4},
        {"update without delay", [] { return std::make_unique<update_marker_t>(true, 1, false); }, 0.4, 0.4},
        {"update with a delay of 0", [] { return std::make_unique<update_marker_t>(false, 1, false, 0.0); }, 0.4, 1.5},
        {"detect", [] { return std::make_unique<update_detect_so>(1); }, 0.5, 0.49999999999999994},
        {"detect at 0", [] { return std::make_unique<update_detect_so>(1); }, 0.0, 0.0},
        {"radar", [] { return std::make_unique<touch_ladar_so>(std::vector<std::int32_t>{3}); }, 0.4, 0.9999999999999999},
        {"hidden marker", [&] { return std::make_unique<hide_marker_t>(1, alive); }, 0.4, 0.30000000000000004},
        {"hidden marker clamped", [&] { return std::make_unique<hide_marker_t>(1, alive); }, 0.05, 0.0},
        {"time stop", [] { return std::make_unique<the_world_so>(nullptr); }, 0.4, 1.2},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_tracks();
        clock_.anchor_400 = c.anchor_400;
        c.make()->body(*facade_, *timelines_, clock_);
        // The times are compared exactly, since the detection differs from its anchor only in the
        // last digit and a tolerance would hide that.
        EXPECT_EQ(only_free_wait(), c.wait);
        EXPECT_TRUE(timelines_->action.base()->followers.empty());
    }
}

// The detection's value is in place before anything at anchor_400 runs, even in the same frame.
TEST_F(MarkerSuborders, DetectionResetsTheValueBeforeTheAnchor)
{
    std::int32_t seen = -1;
    // The reader is queued before the detection, so at equal times it could run first and see the
    // old value. It sees 5 because the detection's time is a hair earlier.
    timelines_->free.at(clock_.anchor_400)->push(facade_->call([&] { seen = implement_->marker_value; }));
    update_detect_so(5).body(*facade_, *timelines_, clock_);
    start_tracks();
    frames(10, 0.1);
    EXPECT_EQ(seen, 5);
}

// With reset the value changes first and the markers are applied behind it; without, only the
// application runs.
TEST_F(MarkerSuborders, ResetThenApply)
{
    ROGUE::CRogueMap map;
    map.cells.resize(1);
    implement_->minimap = &map;
    auto marked = add_unit(1, 2, 2);
    marked->marker.set_kind(8, 0);
    marked->marker.marked = true;
    struct case_t {
        bool reset;
        bool shown_after;
    };
    for (const case_t c : {case_t{false, false}, case_t{true, true}}) {
        SCOPED_TRACE(c.reset);
        fresh_tracks();
        // Both cases use the same unit and interface, so what the first one changed is set back
        // here.
        implement_->marker_value = 0;
        implement_->shown_marker_state = false;
        marked->marker.visible = false;
        reset_marker_t(c.reset, 1, {1}).body(*facade_, *timelines_, clock_);
        update_marker_t(c.reset, 1, false, 0.1).body(*facade_, *timelines_, clock_);
        start_tracks();
        // Four frames make 0.4 s, but a wait ends in the frame after its time, so the work at
        // anchor_400 has not run yet.
        frames(4, 0.1);
        EXPECT_EQ(implement_->marker_value, 0) << "nothing before anchor_400";
        frames(2, 0.1);
        EXPECT_EQ(implement_->marker_value, c.reset ? 1 : 0);
        EXPECT_TRUE(marked->marker.visible) << "the unit's marker was refreshed";
        // These frames reach 2.2 s and pass the delayed application. A value of 1 sets both the
        // shown state and bit 0x04 of the cell; a value of 0 leaves both unset.
        frames(16, 0.1);
        EXPECT_EQ(implement_->shown_marker_state, c.shown_after);
        EXPECT_EQ(map.cells[0].marks & 0x04, c.shown_after ? 0x04 : 0);
    }
    // The map is a local variable, so the interface must not keep a pointer to it beyond this
    // test.
    implement_->minimap = nullptr;
}

TEST_F(MarkerSuborders, MarkingAndBlindnessTakeEffectAtTheirAnchors)
{
    auto first = add_unit(1, 2, 2);
    auto second = add_unit(2, 4, 4);
    // Unit 2 starts out marked and is not in the set {1}. It must lose its mark, which shows that
    // the set replaces the marks instead of adding to them.
    second->marker.marked = true;
    marker_so({1}, true).body(*facade_, *timelines_, clock_);
    marker_blind_so(true).body(*facade_, *timelines_, clock_);
    start_tracks();
    frames(6, 0.1);  // past anchor_400 (a wait ends in the frame after its time)
    EXPECT_TRUE(first->marker.marked);
    EXPECT_FALSE(second->marker.marked);
    EXPECT_FALSE(Interface::marker_blind);
    // Ten frames, 1 s, pass the 0.8 s at which the blindness is due.
    frames(4, 0.1);
    EXPECT_TRUE(Interface::marker_blind);
}

TEST_F(MarkerSuborders, RadarCellsAreTouchedInOrder)
{
    std::vector<std::int32_t> touched;
    // The cells arrive as one list, neither sorted nor rid of the -1.
    implement_->touch_cells = [&](const std::vector<std::int32_t>& cells) { touched = cells; };
    touch_ladar_so order({7, -1, 3});
    order.body(*facade_, *timelines_, clock_);
    start_tracks();
    frames(12, 0.1);
    EXPECT_EQ(touched, (std::vector<std::int32_t>{7, -1, 3}));
}

// A gone object queues nothing; a living one hides the marker while it lives and is let go by the
// suborder.
TEST_F(MarkerSuborders, HiddenMarkerNeedsALivingObject)
{
    auto actor = add_unit(1, 2, 2);
    // The object dies with this statement because the suborder does not keep it alive, so body
    // finds it gone.
    hide_marker_t gone(1, std::make_shared<int>(0));
    gone.body(*facade_, *timelines_, clock_);
    EXPECT_TRUE(timelines_->free.base()->followers.empty());
    auto object = std::make_shared<int>(0);
    hide_marker_t order(1, object);
    order.body(*facade_, *timelines_, clock_);
    // The object still lives here, so expired means that body has let go of the suborder's own
    // reference.
    EXPECT_TRUE(order.object.expired());
    EXPECT_EQ(object.use_count(), 1) << "the command does not keep the object alive";
    start_tracks();
    frames(5, 0.1);
    EXPECT_EQ(actor->marker.hide_tokens.size(), 1u);
}

// The stop is handed to the battle's record of stopped time; without a record (or a battle) the
// stop ends at once.
TEST_F(MarkerSuborders, TimeStopIsKeptOnlyWhileTheBattleRecordsIt)
{
    struct case_t {
        const char* name;
        bool battle;
        std::int32_t time_stop;
        bool kept;
    };
    for (const case_t c : {case_t{"recorded", true, 2, true}, case_t{"no record", true, 0, false},
                           case_t{"no battle", false, 0, false}}) {
        SCOPED_TRACE(c.name);
        fresh_tracks();
        system_t battle;
        battle.field_conditions.time_stop = c.time_stop;
        the_world_so(c.battle ? &battle : nullptr).body(*facade_, *timelines_, clock_);
        start_tracks();
        // These frames reach 1.5 s, past the 1.2 s at which the stop begins.
        frames(15, 0.1);
        EXPECT_EQ(battle.field_conditions.time_stop_handle != nullptr, c.kept);
        EXPECT_EQ(!implement_->stop_token.expired(), c.kept);
        // In the recorded case this handle is what keeps the stop alive; in the other two it is
        // already null and the reset changes nothing.
        battle.field_conditions.time_stop_handle.reset();
        EXPECT_TRUE(implement_->stop_token.expired()) << "letting go of the record ends the stop";
    }
}

// The toppable form resets the value when asked, then applies it; its units wait for the update.
TEST_F(MarkerSuborders, UpdateOrderAppliesBehindItsReset)
{
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset);
        implement_->marker_value = 0;
        implement_->shown_marker_state = false;
        upd_marker_t order;
        order.reset = reset;
        order.marker_value = 1;
        const driver::node_ptr start = facade_->wait_time(0.0);
        driver::node_ptr out;
        // The order hangs its work behind start and hands back a later node to wait for. Pushing
        // start onto the container afterwards brings that work along.
        order.body(out, *facade_, start);
        EXPECT_NE(out, start);
        facade_->get_container()->push(start);
        frames(2, 0.1);
        EXPECT_TRUE(out->finished);
        EXPECT_EQ(implement_->shown_marker_state, reset);
    }
}

}  // namespace
}  // namespace rothmel::battle::act::marker_suborders_test
