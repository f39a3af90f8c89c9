/*
 * Checks the amount worked out for an HP change, then the numbers that pop up when such a change
 * is played on a track. The table test calls the calculation directly; the fixture tests queue a
 * sequence, play it in fixed steps and read the pops from the effect recorder. play_hp_change
 * moves the node it is given, so the tests pass a copy and keep track_ as the start to play from.
 * The player's HP panel is covered as well.
 */
#include "battle/act/hp_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "presentation/hud/hp_drawer.h"
#include "presentation/hud/hud_fixture.h"
#include "presentation/interface/effect_recorder.h"
#include "presentation/interface/unit_effects.h"

namespace rothmel::battle::act {
namespace {

constexpr double kHpNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kHpInf = std::numeric_limits<double>::infinity();

hp_ex hp_display_record(double before, double after, double max_hp, double delta, bool forced)
{
    hp_ex record(before, after, max_hp, delta);
    record.forced = forced ? 1 : 0;
    return record;
}

TEST(HpChangeAmount, ShowsTheRealChangeOrMoreWhereTheUnitHitAnEnd)
{
    struct case_t {
        double before, after, max_hp, delta;
        bool forced;
        std::int64_t amount;
    };
    // These are 64-bit so that big - low, which is 4294967295, can be written without overflow.
    const std::int64_t big = std::numeric_limits<std::int32_t>::max();
    const std::int64_t low = std::numeric_limits<std::int32_t>::min();
    // Between the ends the difference counts, whatever delta says: NaN to 5 with delta -1 gives 5.
    // At 0 the larger loss of delta and the HP before wins, so 10 to 0 gives -25 for delta -25 but
    // -10 for delta -4. At full, a delta of 30 beats the difference of 10. Forced takes the whole
    // way to the end the change points at, so 20 to 25 of 50 gives 30.
    for (const case_t& c : {
             case_t{10, 7, 50, -3, false, -3},     // a plain loss
             case_t{10, 0, 50, -25, false, -25},   // overkill shows the whole change
             case_t{10, 0, 50, -4, false, -10},    // dropped to 0: at least what it had
             case_t{10, 7, 50, -3, true, -10},     // forced: the whole HP left
             case_t{40, 50, 50, 30, false, 30},    // a heal that reached full
             case_t{20, 30, 50, 10, false, 10},    // a heal below full
             case_t{20, 25, 50, 5, true, 30},      // forced: the distance to full
             case_t{20, 26, 50, kHpNaN, false, 6}, // no delta: the difference
             case_t{20, 20, 50, 0, true, 0},       // forced without a change
             case_t{10.9, 7.9, 50, -3.5, false, -3},  // truncated before subtracting
             // Values no int holds saturate, NaN counts as 0, and no difference overflows.
             case_t{kHpNaN, kHpNaN, kHpNaN, kHpNaN, false, 0},
             case_t{kHpNaN, 5, 50, -1, false, 5},
             case_t{-kHpInf, kHpInf, 50, kHpNaN, false, big - low},
             case_t{1e300, -1e300, 50, -kHpInf, false, low},
             case_t{kHpInf, 1, 50, -1, false, 1 - big},
             case_t{low, 0, kHpInf, kHpInf, true, big - low},
         }) {
        EXPECT_EQ(hp_change_amount(hp_display_record(c.before, c.after, c.max_hp, c.delta, c.forced)), c.amount)
            << c.before << " -> " << c.after << " max " << c.max_hp << " delta " << c.delta << " forced " << c.forced;
    }
}

stratum::both_edge_t hp_display_cell(std::int32_t x, std::int32_t z) { return {{x, z}, {x + 1, z + 1}}; }

// The pop-up numbers a sequence shows, with the time each started.
class HpDisplay : public Interface::hud_test::HudFixture {
protected:
    static constexpr double kStep = 0.02;

    void SetUp() override
    {
        HudFixture::SetUp();
        recorder_ = std::make_unique<Interface::interface_test::effect_recorder_t>();
        add_unit(kUnit, 2, 3);
        track_ = driver::make_dummy();
    }
    void TearDown() override
    {
        // The recorder was made after the base SetUp, so it goes before the base is torn down.
        recorder_.reset();
        HudFixture::TearDown();
    }
    // Starts the track and steps until nothing runs; records when each number popped.
    void play_track()
    {
        play(track_);
        // 150 steps of 0.02 cover 3 seconds. Requests that are new after a frame get that frame's
        // start as their time, so a time is only exact to one step; this is why the tests allow
        // kStep of tolerance.
        for (int i = 0; i < 150; ++i) {
            const std::size_t seen = recorder_->requests.size();
            frame(kStep);
            for (std::size_t k = seen; k < recorder_->requests.size(); ++k)
                pops_.push_back({recorder_->requests[k].number, recorder_->requests[k].params[1], i * kStep});
        }
    }

    struct pop_t {
        std::int32_t figure;
        std::int32_t shown;
        double time;
    };
    static constexpr std::int32_t kUnit = 7;
    std::unique_ptr<Interface::interface_test::effect_recorder_t> recorder_;
    driver::node_ptr track_;
    std::vector<pop_t> pops_;
};

TEST_F(HpDisplay, AnExtraEqualToTheAmountShowsOnlyTheExtraAfterTheTrack)
{
    // The change of +5 less the extra 5 leaves 0, and without a style that 0 is not shown. Only
    // the extra pops, 0.4 seconds in.
    const hp_ex change(10, 15, 50, 5);
    driver::node_ptr track = track_;
    const driver::node_ptr end =
        play_hp_change(*facade_, track, kUnit, 0, hp_display_cell(2, 3), hp_display_cell(2, 3), &change, 0, 5.0);
    EXPECT_EQ(end, track_) << "no first number: the track does not move";
    play_track();
    ASSERT_EQ(pops_.size(), 1u);
    EXPECT_EQ(pops_[0].figure, Interface::kGainFigure);
    EXPECT_EQ(pops_[0].shown, 5);
    EXPECT_NEAR(pops_[0].time, 0.4, kStep + 1e-9);
}

TEST_F(HpDisplay, ALossWithAnExtraPopsBothNumbersApart)
{
    // The first number is the change without the extra: -5 - 5 = -10, shown as a loss of 10. The
    // extra then pops as a gain of 5, so the two add up to the real change of -5.
    const hp_ex change(20, 15, 50, -5);
    driver::node_ptr track = track_;
    const driver::node_ptr end =
        play_hp_change(*facade_, track, kUnit, 0, hp_display_cell(2, 3), hp_display_cell(2, 3), &change, 0, 5.0);
    EXPECT_NE(end, track_) << "the track continues after the first number";
    EXPECT_EQ(end, track);
    play_track();
    ASSERT_EQ(pops_.size(), 2u);
    EXPECT_EQ(pops_[0].figure, Interface::kLossFigure);
    EXPECT_EQ(pops_[0].shown, 10);
    EXPECT_EQ(pops_[1].figure, Interface::kGainFigure);
    EXPECT_EQ(pops_[1].shown, 5);
    EXPECT_NEAR(pops_[1].time - pops_[0].time, 0.4, kStep + 1e-9);
}

TEST_F(HpDisplay, WithoutARecordOnlyTheExtraShows)
{
    driver::node_ptr track = track_;
    play_hp_change(*facade_, track, kUnit, kPlayerPanel, hp_display_cell(2, 3), hp_display_cell(2, 3), nullptr, 1,
                   3.0);
    play_track();
    ASSERT_EQ(pops_.size(), 1u);
    EXPECT_EQ(pops_[0].shown, 3);
    EXPECT_EQ(pops_[0].figure, Interface::kGainFigure) << "the extra pops without the style";
}

TEST_F(HpDisplay, AZeroChangeWithAStyleShowsTheLossFigure)
{
    const hp_ex change(20, 20, 50, 0);
    driver::node_ptr track = track_;
    // The style of 1 lets a 0 pop, unlike the remainder of 0 in the test with an equal extra. A 0
    // takes the loss figure, not the gain figure.
    play_hp_change(*facade_, track, kUnit, 0, hp_display_cell(2, 3), hp_display_cell(2, 3), &change, 1, 0.0);
    play_track();
    ASSERT_EQ(pops_.size(), 1u);
    EXPECT_EQ(pops_[0].figure, Interface::kLossFigure);
    EXPECT_EQ(pops_[0].shown, 0);
}

TEST_F(HpDisplay, ThePlayersChangeMovesItsPanel)
{
    cockpit().make_drawers(kWalkerRecord, 5, Interface::drawer_values_t{100.0, 3, 50},
                           Interface::drawer_values_t{100.0, 5, 100}, 2);
    const hp_ex change(100, 40, 100, -60);
    driver::node_ptr track = track_;
    // kPlayerPanel ties the change to the player's drawer, which ends on the new HP of 40, while
    // the pop shows the size of the change, 100 - 40 = 60.
    play_hp_change(*facade_, track, kUnit, kPlayerPanel, hp_display_cell(2, 3), hp_display_cell(2, 3), &change, 0,
                   0.0);
    play_track();
    EXPECT_EQ(cockpit().pc_drawer->hp.shown, 40.0);
    ASSERT_EQ(pops_.size(), 1u);
    EXPECT_EQ(pops_[0].shown, 60);
}

}  // namespace
}  // namespace rothmel::battle::act
