/*
 * Checks what the damage part queues on track_b for the targets of an action: turns, reaction
 * motions, falls, flinching steps and the waits that release their tokens. The entry's first
 * number is a set of bits that choose among these, and the times come from clock_ and from each
 * target's own offsets. Tests fill in targets, list them as struck or secondary, play the body and
 * compare the chains as text, in the order they were queued. Some also read the reacted mark the
 * body leaves on a target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/act/parts/damage_part.h"
#include "tests/battle/act/strike_fixture.h"

namespace rothmel::battle::act::strike_test {
namespace {

using chains_t = std::vector<std::string>;

class DamagePart : public StrikeFixture {
protected:
    void SetUp() override
    {
        StrikeFixture::SetUp();
        clock_.anchor_400 = 0.4;
        clock_.anchor_1000 = 0.2;  // the hold is its floor of 0.5 at time 0
        clock_.anchor_end = 0.2;
    }
    // Builds the entry from a reaction and a motion offset; the default reaction 3 is bits 1 and 2
    // together, the motion and the turn.
    std::shared_ptr<const damage_t> part(std::int32_t reaction = 3, std::int32_t offset = 0) const
    {
        return make_strike_part<damage_t>(2, "[" + std::to_string(reaction) + ", " + std::to_string(offset) + "]");
    }
};

TEST_F(DamagePart, TheReactionMotionStaysWithinItsRange)
{
    struct case_t {
        const char* params;
        std::int32_t expected;
    };
    // The motion is 11 plus the offset, with the offset kept between 0 and 100: -20 gives 11, 5
    // gives 16, 200 gives 111. The largest 32-bit offset must be cut before it is added, or the
    // sum would overflow.
    for (const case_t& c : {case_t{"[3, -20]", 11}, case_t{"[3, 200]", 111}, case_t{"[3, 5]", 16},
                            case_t{"[3, 2147483647]", 111}, case_t{R"(["x", "y"])", 11}, case_t{"[]", 11}}) {
        SCOPED_TRACE(c.params);
        const auto damage = make_strike_part<damage_t>(2, c.params);
        ASSERT_TRUE(damage);
        EXPECT_EQ(damage->reaction_motion(), c.expected);
        EXPECT_TRUE(damage->marks_damage());
        EXPECT_FALSE(damage->needs_prepare());
    }
    EXPECT_EQ(make_strike_part<damage_t>(2, "[]")->reaction, 3);
}

TEST_F(DamagePart, AStruckTargetTurnsReactsAndItsTokenGoesAfterTheHold)
{
    struct case_t {
        double anchor_1000;
        const char* release;
    };
    // The token is held until anchor_1000, less the part's time, but for at least 0.5 s: 0.2 is
    // raised to 0.5, and 1.3 stays.
    for (const case_t& c : {case_t{0.2, "wait_time_t 0.5 > callback_t"}, case_t{1.3, "wait_time_t 1.3 > callback_t"}}) {
        SCOPED_TRACE(c.anchor_1000);
        action_t action;
        action.targets = std::vector<subject_t>(1);
        action.targets[0].unit = 5;
        action.targets[0].strike_class = 1;
        // hard_struck points into action.targets, so that vector must not grow or be moved from
        // here on.
        action.hard_struck.push_back(&action.targets[0]);
        clock_.anchor_1000 = c.anchor_1000;
        play_body(*part(), 0.0, false, &action);
        // The two actor callbacks are the turn and the reaction motion; with bit 2 left out, as in
        // the tests below, a single one remains.
        EXPECT_EQ(track_b(), (chains_t{"actor_callback_t u5", "actor_callback_t u5", c.release}));
        EXPECT_TRUE(track_a().empty());
        EXPECT_EQ(action.targets[0].reacted, 1);
    }
}

TEST_F(DamagePart, FallingTargetsGoDownUnlessTheEntrySaysNo)
{
    make_targets(1);
    // down_mark makes the target fall, which shows as an extra chain of two callbacks behind the
    // reaction.
    add_target(5, 4, 4).down_mark = 1;
    hard({0});
    play_body(*part(1), 0.0);
    EXPECT_EQ(track_b(), (chains_t{"actor_callback_t u5", "actor_callback_t u5 > actor_callback_t u5",
                                   "wait_time_t 0.5 > callback_t"}));
    // Bit 8 takes the fall away and leaves the reaction as it was.
    play_body(*part(1 | 8), 0.0);
    EXPECT_EQ(track_b(), (chains_t{"actor_callback_t u5", "wait_time_t 0.5 > callback_t"}));
}

TEST_F(DamagePart, FlagsThatDoNothing)
{
    make_targets(1);
    subject_t& target = add_target(5, 4, 4);
    target.strike_class = 1;
    target.down_mark = 1;
    hard({0});
    play_body(*part(8), 0.0);
    EXPECT_EQ(track_b(), (chains_t{"wait_time_t 0.5 > callback_t"})) << "8 alone: no turn, motion or down";
    EXPECT_EQ(action_.targets[0].reacted, 0);

    action_.targets[0].down_mark = 0;
    // With this mark a target without a crash is skipped even though bit 1 asks for a motion;
    // giving it a crash below brings the reaction back.
    action_.targets[0].crash_react_only = 1;
    play_body(*part(1), 0.0);
    EXPECT_EQ(track_b(), (chains_t{"wait_time_t 0.5 > callback_t"})) << "neither falls nor reacts";
    EXPECT_EQ(action_.targets[0].reacted, 0);

    action_.targets[0].crash = std::make_unique<crash_t>();
    play_body(*part(1), 0.0);
    EXPECT_EQ(track_b(), (chains_t{"actor_callback_t u5", "wait_time_t 0.5 > callback_t"})) << "a crash reacts";
}

// A target's token time is latest plus its offset: 0.5 + 0.2 = 0.7 for units 5 and 6, which share
// one wait, and 0.5 + 0.4 = 0.9 for unit 7. The common hold of 0.5 is queued beside them.
TEST_F(DamagePart, TargetsOfOneReactionTimeShareOneToken)
{
    clock_.latest = 0.5;
    make_targets(3);
    add_target(5, 4, 4).reaction_offset = 0.2;
    add_target(6, 5, 4).reaction_offset = 0.2;
    add_target(7, 6, 4).reaction_offset = 0.4;
    hard({0, 1, 2});
    play_body(*part(1), 0.0);
    EXPECT_EQ(track_b(), (chains_t{"actor_callback_t u5", "actor_callback_t u6", "actor_callback_t u7",
                                   "wait_time_t 0.5 > callback_t", "wait_time_t 0.7 > callback_t",
                                   "wait_time_t 0.9 > callback_t"}));
}

TEST_F(DamagePart, TheActingUnitHoldsItsOwnReaction)
{
    clock_.latest = 0.5;
    make_targets(1);
    // The target is the acting unit itself. Its reaction is followed by a wait of 0.5 + 0.3 = 0.8
    // and one more callback in the same chain, in place of a separate token.
    add_target(kUser, 2, 2).reaction_offset = 0.3;
    hard({0});
    play_body(*part(1), 0.0);
    EXPECT_EQ(track_b(), (chains_t{"actor_callback_t u1 > wait_time_t 0.8 > actor_callback_t u1",
                                   "wait_time_t 0.5 > callback_t"}));
}

TEST_F(DamagePart, APileUpReactsAfterItsCrash)
{
    auto pileup = std::make_shared<pileup_t>();
    pileup->unit = 7;
    // The crash comes 0.3 s in: the pile-up's callbacks wait slightly longer than that, and the
    // common hold grows from 0.5 to 0.8.
    pileup->crash_time = 0.3;
    pileup->crash = std::make_unique<crash_t>();
    pileup->crash->unit = 7;
    pileup->crash->down_mark = 1;
    pileup->pileups = pileup;  // a chain that comes back on itself is walked once
    make_targets(1);
    subject_t& target = add_target(5, 4, 4);
    target.pileups = pileup;
    hard({0});
    play_body(*part(1), 0.0);
    EXPECT_EQ(track_b(), (chains_t{"actor_callback_t u5", "wait_time_t 0.366667 > actor_callback_t u7",
                                   "wait_time_t 0.366667 > actor_callback_t u7 > actor_callback_t u7",
                                   "wait_time_t 0.8 > callback_t", "wait_time_t 0.5 > callback_t"}))
        << "the struck unit, the fallen pile-up unit, the longer common hold, the pile-up's time token";
    EXPECT_EQ(pileup->reacted, 1);
    // The record owns itself through pileups, so the cycle has to be broken by hand or it would
    // never be freed.
    pileup->pileups.reset();
}

TEST_F(DamagePart, SideTargetsFlinchAwayFromTheBlow)
{
    make_targets(2);
    add_target(6, 4, 4).strike_class = 6;
    // Without a direction of the blow there is nothing to turn to: unit 7 gets its motion and its
    // step, but one callback fewer than unit 6.
    add_target(7, 5, 4).strike_class = -1;
    secondary({0, 1});
    play_body(*part(3), 0.0);
    EXPECT_EQ(track_b(), (chains_t{"actor_callback_t u6", "actor_callback_t u6", "step_t u6", "actor_callback_t u7",
                                   "step_t u7", "wait_time_t 0.5 > callback_t"}));

    struct case_t {
        std::int32_t strike_class;
        double offset;
        double held;
        float angle;
        float distance;
    };
    clock_.anchor_400 = 0.2;
    clock_.anchor_1000 = 0.6;
    clock_.latest = 1.0;
    const float pi = 3.14159265f;
    // With an offset the hold is 1.0 + 0.5 less the anchor_400 of 0.2, so 1.3. The angle is the
    // blow's direction plus half a turn: class 6 is 270 + 180 = 450, or 90 degrees, and class 1 is
    // 45 + 180 = 225. A diagonal is longer by the square root of two.
    for (const case_t& c : {
             case_t{6, std::nan(""), 0.625, pi / 2, 0.3f},  // 0.4 from anchor_1000 holds the floor
             case_t{6, 0.5, 1.3, pi / 2, 0.3f},            // latest + offset
             case_t{1, std::nan(""), 0.625, 5 * pi / 4, 0.3f * 1.4142135f},
         }) {
        SCOPED_TRACE(c.strike_class);
        subject_t side;
        side.strike_class = c.strike_class;
        side.reaction_offset = c.offset;
        side.cells2 = cell_at(4, 4);
        const Interface::step_params_t step = damage_t::flinch_step(side, clock_);
        EXPECT_NEAR(step.hold, c.held, 1e-12);
        EXPECT_FLOAT_EQ(step.angle, c.angle);
        EXPECT_FLOAT_EQ(step.distance, c.distance);
        EXPECT_DOUBLE_EQ(step.out_time, 0.1);
        EXPECT_DOUBLE_EQ(step.back_time, 0.2);
    }
    subject_t still;
    still.cells2 = cell_at(4, 4);
    const Interface::step_params_t in_place = damage_t::flinch_step(still, clock_);
    ASSERT_TRUE(in_place.middle.has_value()) << "no direction: the flinch stays on its cell";
    EXPECT_FLOAT_EQ(in_place.middle->x, 4.0f);
}

TEST_F(DamagePart, HiddenTargetsShowAgainBeforeTheHit)
{
    clock_.anchor_400 = 0.6;
    clock_.anchor_1000 = 0.9;
    clock_.anchor_end = 1.0;
    make_targets(3);
    add_target(5, 4, 4).hidden = 1;
    add_target(6, 5, 4).masked = 1;
    add_target(7, 6, 4);
    // Only the first target is struck, yet unit 6 is shown again as well; unit 7, neither hidden
    // nor masked, gets no callback.
    hard({0});
    // Starting at 0.1, the common hold is 0.9 - 0.1 = 0.8.
    play_body(*part(0), 0.1);
    EXPECT_EQ(track_b(), (chains_t{"wait_time_t 0.25 > actor_callback_t u5", "wait_time_t 0.25 > actor_callback_t u6",
                                   "wait_time_t 0.725 > callback_t", "wait_time_t 0.8 > callback_t"}))
        << "plain mode shows every hidden target; the show lasts until min(0.9, 0.8 - 0.075)";
}

TEST_F(DamagePart, NobodyToReachQueuesNothing)
{
    play_body(*part(0), 0.0);
    EXPECT_TRUE(track_b().empty());
    make_targets(1);
    add_target(5, 4, 4);
    play_body(*part(3), 0.0);
    EXPECT_TRUE(track_b().empty()) << "targets, but neither struck nor secondary";
    // The body is called directly here, so fresh drivers are put in first; what track_b then shows
    // can only come from this call.
    drivers_ = {driver::make_dummy(), driver::make_dummy()};
    part()->body(drivers_, *context_, nullptr, 0.0, clock_, motion_, false);
    EXPECT_TRUE(track_b().empty());
}

}  // namespace
}  // namespace rothmel::battle::act::strike_test
