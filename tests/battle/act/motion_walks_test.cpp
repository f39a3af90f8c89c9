/*
 * Runs the prepare and play walks over hand-made motions and checks which parts are called, in
 * what order, at which resolved times and on which timeline nodes. Probes write each call to a
 * shared log, which the tests compare with expected lists. Both walks take a schedule choice and a
 * clock; prepare may move the clock's anchors, and play turns the anchors into nodes. The last
 * test goes further and drives the tracks frame by frame, to see when pushed commands really
 * start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/act/motion.h"
#include "battle/act/play_context.h"
#include "battle/act/timeline.h"
#include "presentation/interface/interface_fixture.h"
#include "tests/battle/act/motion_fixture.h"

namespace rothmel::battle::act::motion_test {
namespace {

// The context and the timelines are built on the base fixture's facade, so they are made after its
// SetUp and released before its TearDown.
class MotionWalks : public Interface::interface_test::InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        context_ = std::make_unique<play_context_t>(facade_.get());
        timelines_ = std::make_unique<timelines_t>(
            timelines_t{timeline_t(*facade_, driver::make_dummy()), timeline_t(*facade_, driver::make_dummy())});
    }
    void TearDown() override
    {
        timelines_.reset();
        context_.reset();
        InterfaceFixture::TearDown();
    }

    // A probe at (mode, time) of the schedule, made through the factory as the table makes it.
    void add_probe(motion_t& motion, part_schedule_t& schedule, std::int32_t mode, double time, const char* label,
                   std::int32_t answers = 0, double raise_to = std::numeric_limits<double>::quiet_NaN())
    {
        // JSON cannot hold NaN, so "no raise" is written as null, which the probe reads back as
        // its NaN default. The document has to live through make_part, because the parameters are
        // read from its elements.
        const motion_document_t document("[" + std::to_string(answers) + ", \"" + label + "\", " +
                                         (std::isnan(raise_to) ? std::string("null") : std::to_string(raise_to)) + "]");
        make_part(schedule, kinds_, kProbeKind, part_params_t(*document.root.as_array(), 0), mode, time, motion);
    }

    std::vector<std::string> labels(const char* what) const
    {
        std::vector<std::string> out;
        for (const probe_call_t& call : *log_)
            if (call.what == what)
                out.push_back(call.label + "@" + std::to_string(call.time));
        return out;
    }

    std::shared_ptr<probe_log_t> log_ = std::make_shared<probe_log_t>();
    part_kinds_t kinds_ = probe_kinds(log_);
    std::unique_ptr<play_context_t> context_;
    std::unique_ptr<timelines_t> timelines_;
    motion_clock_t clock_;
};

// Times are resolved just before each call, not up front. "raise" runs at 0.5 + 0.1 and lifts
// anchor_400 to 1.0, so "after" runs at 1.0 + 0.2. The choice {1, false, false} leaves parts_b16
// out, so "struck" is missing.
TEST_F(MotionWalks, PrepareRunsOnlyWhenAskedAndSeesRaisedAnchors)
{
    motion_t motion;
    add_probe(motion, motion.parts, kMode400, 0.1, "raise", kProbePrepares, 1.0);
    add_probe(motion, motion.parts, kMode400, 0.2, "after");
    add_probe(motion, motion.parts_b16, kModeStart, 0.3, "struck");
    add_probe(motion, motion.parts_b20, kModeStart, 0.4, "stayed");
    clock_.anchor_400 = 0.5;
    prepare_motion_parts(motion, *context_, nullptr, {1, false, false}, clock_);
    EXPECT_EQ(labels("prepare"), (std::vector<std::string>{"raise@0.600000", "after@1.200000", "stayed@0.400000"}));

    // The question is asked per motion, not per part: "after" did not ask for prepare and still
    // got it, because "raise" did. Here no part asks, so the walk makes no calls.
    motion_t quiet;
    add_probe(quiet, quiet.parts, kMode400, 0.1, "plain");
    log_->clear();
    prepare_motion_parts(quiet, *context_, nullptr, {}, clock_);
    EXPECT_TRUE(log_->empty());
}

TEST_F(MotionWalks, EndMarkerRaisesTheEndsTable)
{
    struct end_case_t {
        std::uint32_t flags;
        schedule_choice_t choice;
        double start_end;   // anchor_end before
        double start_rest;  // anchor_1000 and latest before
        double end;         // anchor_end after
        double rest;        // anchor_1000 and latest after
    };
    // The marker's flags do not follow the schedule choice. kFlagUnmarked lifts the rest for {2,
    // true} but not for {2, false}, and kFlagMarked does so for {3, true} but not for {1, true},
    // the choice that would play parts_b26.
    for (const end_case_t& c : {
             end_case_t{0, {}, 0.5, 0.5, 1.2, 1.2},
             end_case_t{0, {}, 2.0, 0.5, 2.0, 0.5},
             end_case_t{0, {}, 0.5, 3.0, 1.2, 3.0},
             end_case_t{kFlagStruck, {1, true, false}, 0.5, 0.5, 1.2, 0.5},
             end_case_t{kFlagStruck, {2, false, false}, 0.5, 0.5, 1.2, 1.2},
             end_case_t{kFlagUnmarked, {2, false, false}, 0.5, 0.5, 1.2, 0.5},
             end_case_t{kFlagUnmarked, {2, true, false}, 0.5, 0.5, 1.2, 1.2},
             end_case_t{kFlagMarked, {3, true, false}, 0.5, 0.5, 1.2, 1.2},
             end_case_t{kFlagMarked, {1, true, false}, 0.5, 0.5, 1.2, 0.5},
         }) {
        SCOPED_TRACE(c.flags);
        motion_t motion;
        motion.end_mode = kModeStart;
        motion.end_time = 1.2;
        motion.end_flags = static_cast<std::int32_t>(c.flags);
        motion_clock_t clock;
        clock.anchor_end = c.start_end;
        clock.anchor_1000 = c.start_rest;
        clock.latest = c.start_rest;
        prepare_motion_parts(motion, *context_, nullptr, c.choice, clock);
        EXPECT_EQ(clock.anchor_end, c.end);
        EXPECT_EQ(clock.anchor_1000, c.rest);
        EXPECT_EQ(clock.latest, c.rest);
    }
}

// Parts are walked schedule by schedule, and within one by mode and then time, so "unmarked" at
// 0.5 comes after "a800" at 1.0. A resolved time of zero or less gets the base nodes: "early" is
// 0.5 - 1.0.
TEST_F(MotionWalks, PlayGivesEachPartTheNodesOfItsTime)
{
    motion_t motion;
    clock_.anchor_200 = 0.2;
    clock_.anchor_400 = 0.5;
    clock_.anchor_800 = 0.9;
    add_probe(motion, motion.parts, kModeStart, 0.0, "zero");
    add_probe(motion, motion.parts, kMode200, 0.3, "a200");
    add_probe(motion, motion.parts, kMode400, -1.0, "early");
    add_probe(motion, motion.parts, kMode400, 0.0, "a400");
    add_probe(motion, motion.parts, kMode800, 0.1, "a800");
    add_probe(motion, motion.parts_b16, kModeStart, 0.0, "struck");
    add_probe(motion, motion.parts_b17, kModeStart, 0.5, "unmarked");
    add_probe(motion, motion.parts_b20, kModeStart, 0.0, "stayed");
    play_motion_parts(motion, *timelines_, *context_, nullptr, {1, false, false}, clock_, false);
    EXPECT_EQ(labels("body"), (std::vector<std::string>{"zero@0.000000", "a200@0.500000", "early@-0.500000",
                                                        "a400@0.500000", "a800@1.000000", "unmarked@0.500000",
                                                        "stayed@0.000000"}));
    // Looked up after the walk, so at() has to return the node the walk used. Three parts reach
    // 0.5 by different routes and must share one pair.
    const auto nodes_of = [&](double t) {
        return std::pair{timelines_->action.at(t).get(), timelines_->free.at(t).get()};
    };
    const std::pair bases{timelines_->action.base().get(), timelines_->free.base().get()};
    const std::vector<std::pair<driver::node_t*, driver::node_t*>> expected = {
        bases, nodes_of(0.5), bases, nodes_of(0.5), nodes_of(1.0), nodes_of(0.5), bases};
    ASSERT_EQ(log_->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE((*log_)[i].label);
        EXPECT_EQ((*log_)[i].track_a, expected[i].first);
        EXPECT_EQ((*log_)[i].track_b, expected[i].second);
    }
}

// Pushes a command that notes the test's running time when the track reaches it.
class motion_walks_timed_part_t final : public part_t {
public:
    // Both pointers are borrowed; the test's locals must outlive the frames that run the commands.
    motion_walks_timed_part_t(const double* now, std::vector<double>* starts) : now_(now), starts_(starts) {}
    void body(part_drivers_t& drivers, play_context_t& context, action_t*, double, motion_clock_t&, const motion_t&,
              bool) const override
    {
        // Copied to locals so the command captures the two pointers and not the part, whose
        // lifetime it then does not depend on.
        const double* now = now_;
        std::vector<double>* starts = starts_;
        drivers.track_a->push(context.facade->call([now, starts] { starts->push_back(*now); }));
    }

private:
    const double* now_;
    std::vector<double>* starts_;
};

TEST_F(MotionWalks, PartsStartAtTheirTimeOnTheDrivenTracks)
{
    double now = 0.0;
    std::vector<double> starts;
    motion_t motion;
    // Added in reverse order of time on purpose of neither walk nor result: the starts are noted
    // when the commands run, so the earlier part still comes first.
    motion.parts[kMode400][0.0].push_back(std::make_shared<motion_walks_timed_part_t>(&now, &starts));
    motion.parts[kModeStart][0.0].push_back(std::make_shared<motion_walks_timed_part_t>(&now, &starts));
    clock_.anchor_400 = 0.5;
    play_motion_parts(motion, *timelines_, *context_, nullptr, {}, clock_, false);
    // play_motion_parts only fills the tracks; they advance once their bases are pushed onto a
    // node that the frames drive.
    implement_->back->push(timelines_->action.base());
    implement_->back->push(timelines_->free.base());
    for (int i = 1; i <= 10; ++i) {
        // Set before the frame, so a command started in it notes that frame's time. Ten frames
        // reach 1.0, well past the later start at 0.5.
        now = 0.1 * i;
        frame(0.1);
    }
    ASSERT_EQ(starts.size(), 2u);
    // One frame of slack: a command started in a pass counts time from the next one.
    EXPECT_NEAR(starts[1] - starts[0], 0.5, 0.1 + 1e-9);
}

}  // namespace
}  // namespace rothmel::battle::act::motion_test
