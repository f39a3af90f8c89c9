/*
 * Checks how step_t turns its parameters and part flags into steps. Some tests call hold, prepare,
 * step_params or step_by_params and compare numbers; others play the body onto fresh dummy nodes
 * and read back the chains queued on the tracks. They work on the fixture's shared action and
 * clock, so targets have to be made before they are filled or marked as struck, and unit rows have
 * to stay in place while the action points at them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "battle/act/parts/step_forms.h"
#include "battle/act/parts/step_part.h"
#include "tests/battle/act/strike_fixture.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::act::strike_test {
namespace {

// Bit 22 brings the targets in and leaves the acting unit out; with bit 21 set as well, the acting
// unit steps too.
constexpr std::uint32_t kOnlyTargets = 1u << 22;
constexpr std::uint32_t kBoth = (1u << 21) | (1u << 22);

class StepPart : public StrikeFixture {
protected:
    std::shared_ptr<const step_t> part(const std::string& params = "[]", std::uint32_t flags = 0) const
    {
        return make_strike_part<step_t>(1, params, flags);
    }
    const info::unitinf_t* row_of_size(std::int32_t size)
    {
        info::unitinf_t& row = rows_.emplace_back();
        row.size = size;
        return &row;
    }

    // A deque, because emplace_back leaves earlier elements where they are. Subjects keep plain
    // pointers to these rows, which a growing vector could move.
    std::deque<info::unitinf_t> rows_;
};

// The hold is the chosen anchor plus the lead, capped by latest, less the start time, and not
// below 0. For anchor 1 that is 0.5 + 0.1 + 0.25 = 0.85, less 0.3, so 0.55. A start at 1.4 is
// later than latest and gives 0 instead of -0.3.
TEST_F(StepPart, TheHoldEndsAtTheChosenAnchorAndNeverPastLatest)
{
    clock_.anchor_400 = 0.5;
    clock_.anchor_400_extra = 0.1;
    clock_.anchor_800 = 1.0;
    // With the lead this makes 0.95, still under latest, so index 3 can be told apart from the
    // capped cases.
    clock_.anchor_1000 = 0.7;
    clock_.latest = 1.1;
    struct case_t {
        std::int32_t anchor;
        double time;
        double expected;
    };
    for (const case_t& c : {
             case_t{2, 0.3, 0.8},   // 1.25 capped by latest
             case_t{2, 1.4, 0.0},   // past the end
             case_t{1, 0.3, 0.55},  // anchor_400 with its extra
             case_t{3, 0.3, 0.65},
             case_t{7, 0.3, 0.8},   // latest itself
         }) {
        SCOPED_TRACE(c.anchor);
        const auto step = part("[0, null, 0.1, null, 0.25, " + std::to_string(c.anchor) + "]");
        EXPECT_NEAR(step->hold(clock_, c.time), c.expected, 1e-12);
    }
}

TEST_F(StepPart, EntryFlagsChooseWhoSteps)
{
    make_targets(3);
    add_target(5, 3, 2);
    add_target(6, 4, 2);
    add_target(7, 5, 2);
    // Both lists hold pointers into action_.targets, so they are filled after make_targets;
    // calling it again would leave them dangling. Unit 5 is now struck, unit 6 secondary and unit
    // 7 plain.
    hard({0});
    secondary({1});
    struct case_t {
        const char* what;
        std::uint32_t flags;
        std::vector<std::string> expected;
    };
    // Bits 16 and 26 only widen the choice of targets that bit 22 has opened: by default struck
    // and secondary targets stay where they are, and each bit lets one of these groups step along
    // with the plain ones.
    for (const case_t& c : {
             case_t{"neither bit: the acting unit only", 0, {"step_t u1 > wait_time_t 0.1"}},
             case_t{"bit 22: plain targets only", kOnlyTargets, {"step_t u7"}},
             case_t{"bits 21 and 22: both", kBoth, {"step_t u1 > wait_time_t 0.1", "step_t u7"}},
             case_t{"bits 16 and 22: struck too", kOnlyTargets | (1u << 16), {"step_t u5", "step_t u7"}},
             case_t{"bits 26 and 22: marked too", kOnlyTargets | (1u << 26), {"step_t u6", "step_t u7"}},
             case_t{"bit 16 alone moves no target", 1u << 16, {"step_t u1 > wait_time_t 0.1"}},
         }) {
        SCOPED_TRACE(c.what);
        play_body(*part("[]", c.flags), 0.0);
        EXPECT_EQ(track_a(), c.expected);
        EXPECT_TRUE(track_b().empty());
    }
}

TEST_F(StepPart, NothingForASecondMotionOrWithoutAnAction)
{
    play_body(*part(), 0.0, true);
    EXPECT_TRUE(track_a().empty());
    // play_body would put action_ in place of a null action, so the body is called directly here,
    // on new nodes.
    drivers_ = {driver::make_dummy(), driver::make_dummy()};
    part()->body(drivers_, *context_, nullptr, 0.0, clock_, motion_, false);
    EXPECT_TRUE(track_a().empty());
}

TEST_F(StepPart, PrepareMarksTheClock)
{
    // needs_prepare is what makes a motion ask for the prepare walk; during it the step leaves its
    // mark on the clock before any body runs.
    const auto step = part();
    EXPECT_TRUE(step->needs_prepare());
    step->prepare(*context_, &action_, 0.0, clock_);
    EXPECT_TRUE(clock_.step_flag);
}

// The hop grows with the square root of the size. The reach grows away from zero, so at size 3
// 0.45 becomes 1.95 and at size 2 -0.2 becomes -0.7. A diagonal multiplies a size 1 reach by root
// 2, but a size 3 reach by a further 1.26 or so. Flag 0x400 raises the hop of a size 1 unit to
// that of size 2 and leaves its reach alone.
TEST_F(StepPart, LargeUnitsStepFurtherAndHopHigher)
{
    struct case_t {
        const char* what;
        std::int32_t size;
        std::int32_t flags;
        std::int32_t facing;
        const char* params;
        float distance;
        float hop;
    };
    const float diagonal = 1.4142135f;
    for (const case_t& c : {
             case_t{"size 1 keeps the reach", 1, 0, 2, "[1.0]", 0.45f, 1.0f},
             case_t{"size 1 facing a diagonal", 1, 0, 3, "[1.0]", 0.45f * diagonal, 1.0f},
             case_t{"size 3", 3, 0, 2, "[1.0]", 1.95f, std::sqrt(3.0f)},
             case_t{"size 3 facing a diagonal", 3, 0, 3, "[1.0]", 2.4568462f * diagonal, std::sqrt(3.0f)},
             case_t{"size 3 keeping its reach", 3, 0, 2, "[1.0, null, 0.1, null, 0.25, 1, 0.45]", 0.45f,
                    std::sqrt(3.0f)},
             case_t{"a negative reach stays negative", 2, 0, 2, "[1.0, null, 0.1, null, 0.25, 1, -0.2]", -0.7f,
                    std::sqrt(2.0f)},
             case_t{"a tall size-1 unit", 1, 0x400, 2, "[1.0]", 0.45f, std::sqrt(2.0f)},
         }) {
        SCOPED_TRACE(c.what);
        action_.user.row = row_of_size(c.size);
        action_.user.flags = c.flags;
        action_.user.facing = c.facing;
        // Bit 27 keeps the reach as given while the hop still grows. It is switched on by the word
        // "keeping" in the case's label, so rewording a label can change what is tested.
        const bool keeps = std::string(c.what).find("keeping") != std::string::npos;
        const auto step = part(c.params, keeps ? 1u << 27 : 0u);
        // Without an aim point the step is described by a distance along the facing; the hold of
        // 0.5 is passed through as it is.
        const Interface::step_params_t params =
            step->step_params(action_.user, c.facing, c.facing, 0.5, nullptr, std::nullopt);
        EXPECT_NEAR(params.distance, c.distance, 1e-5);
        EXPECT_NEAR(params.hop_out, c.hop, 1e-6);
        EXPECT_TRUE(std::isnan(params.hop_back)) << "the default second amount stays NaN";
        EXPECT_DOUBLE_EQ(params.hold, 0.5);
        EXPECT_DOUBLE_EQ(params.out_time, 0.1);
    }
}

TEST_F(StepPart, TargetsAimAtTheActingUnitByTheirSize)
{
    action_.user.cells2 = cell_at(2, 2);
    make_targets(1);
    subject_t& target = add_target(5, 4, 2, 2);
    target.row = row_of_size(2);
    const auto step = part("[0, null, 0.1, null, 0.25, 1, 0.5]", kOnlyTargets | (1u << 23));
    ASSERT_TRUE(step->aim_at_actor);
    // The aim point (2, 2) moves by -0.5 for the larger target; the target's centre is (4.5, 2.5).
    const Interface::step_params_t params =
        step->step_params(target, 6, 2, 0.5, nullptr, stratum::float_point_t{1.5f, 1.5f});
    // The reach of 0.5 acts as a share of the way from the target's centre to the aim point:
    // halfway from 4.5 to 1.5 is 3.0, and halfway from 2.5 to 1.5 is 2.0.
    ASSERT_TRUE(params.middle.has_value());
    EXPECT_FLOAT_EQ(params.middle->x, 3.0f);
    EXPECT_FLOAT_EQ(params.middle->y, 2.0f);
    play_body(*step, 0.0);
    EXPECT_EQ(track_a(), (std::vector<std::string>{"step_t u5"}));
}

TEST_F(StepPart, StepFormsWithoutADirectionHopInPlace)
{
    const step_form_t form{0.5f, 0.1, 0.3, 0.2, 0.25f, nullptr};
    // Direction -1 means none: the middle is the unit's own cell, and the angle must still be a
    // real number. A real direction leaves the middle empty and goes by distance instead.
    const Interface::step_params_t still = step_by_params(cell_at(3, 4), -1, 0.45f, form);
    ASSERT_TRUE(still.middle.has_value());
    EXPECT_FLOAT_EQ(still.middle->x, 3.0f);
    EXPECT_FLOAT_EQ(still.middle->y, 4.0f);
    EXPECT_FALSE(std::isnan(still.angle));

    const Interface::step_params_t east = step_by_params(cell_at(3, 4), 2, 0.45f, form);
    EXPECT_FALSE(east.middle.has_value());
    EXPECT_FLOAT_EQ(east.distance, 0.45f);
    EXPECT_FLOAT_EQ(east.x, 3.0f);
    EXPECT_FLOAT_EQ(east.hop_back, 0.25f);
    EXPECT_DOUBLE_EQ(east.back_time, 0.2);
}

TEST_F(StepPart, BadParametersFallBack)
{
    // Each slot falls back by itself, so one bad value does not spoil its neighbours. The second
    // amount and second time become NaN, which keeps "not given" apart from a real 0.
    const auto step = part(R"(["far", [1], "0.5", {"a": 1}, null, "x", "y"])");
    ASSERT_TRUE(step);
    EXPECT_FLOAT_EQ(step->amount_a, 0.0f);
    EXPECT_TRUE(std::isnan(step->amount_b));
    EXPECT_DOUBLE_EQ(step->time_a, 0.5) << "numeric text is read";
    EXPECT_TRUE(std::isnan(step->time_b));
    EXPECT_DOUBLE_EQ(step->lead, 0.25);
    EXPECT_EQ(step->end_anchor, 1);
    EXPECT_FLOAT_EQ(step->reach, 0.45f);
}

}  // namespace
}  // namespace rothmel::battle::act::strike_test
