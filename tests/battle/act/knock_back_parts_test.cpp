/*
 * Checks the timing and the queued animation of knock-backs, where a struck unit slides, bumps
 * into a blocker or pushes other units along, and of the toss of the acting unit. prepare works
 * out when each pushed unit is met and when it starts, writes that into the pile-up records and
 * moves the clock's latest and anchor_end back. play_body then queues moves, bumps and callbacks,
 * which shape_a and shape_b print for the two tracks. It takes the start times as it finds them,
 * so some tests set them by hand and leave prepare out.
 */
#include "battle/act/parts/knock_back_parts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/act/pileup_chain.h"
#include "presentation/interface/geometry.h"
#include "tests/battle/act/part_body_fixture.h"
#include "zentlib/data/data_fixture.h"

namespace rothmel::battle::act::act_test {
namespace {

constexpr double kClose = 1e-6;  // paces are read as floats

std::unique_ptr<crash_t> blocker_at(std::int32_t x, std::int32_t z, bool immovable)
{
    auto blocker = std::make_unique<crash_t>();
    blocker->from_cells = cell_area(x, z);
    blocker->immovable = immovable ? 1 : 0;
    return blocker;
}

// cells is where the unit stands when it is met and cells2 where it ends up; equal areas make a
// unit that keeps its cell. Records are shared pointers because a chain links them through
// pileups, which a test may also bend into a loop.
std::shared_ptr<pileup_t> pileup(std::int32_t unit, const stratum::both_edge_t& from, const stratum::both_edge_t& to)
{
    auto record = std::make_shared<pileup_t>();
    record->unit = unit;
    record->cells = from;
    record->cells2 = to;
    return record;
}

class KnockBackParts : public PartBody {
protected:
    void prepare(const blow_t& part) { part.prepare(*context_, &action_, 0.0, clock_); }
    // The only target, sliding east from (0, 0), that runs into unit 3 standing at (2, 0).
    subject_t& pushing_target(std::int32_t end_x, std::int32_t pushed_end_x, double pushed_start)
    {
        make_targets(1);
        subject_t& target = set_target(0, 2, cell_area(0, 0), cell_area(end_x, 0));
        target.pileups = pileup(3, cell_area(2, 0), cell_area(pushed_end_x, 0));
        target.pileups->start_time = pushed_start;
        return target;
    }
};

TEST_F(KnockBackParts, APileUpHalfWayAlongIsHitHalfWayThroughTheSlideAndStartsJustAfterTheGap)
{
    action_.user.facing = 2;
    subject_t& target = pushing_target(4, 3, 0.0);
    // Both times start above zero to show that prepare adds to them: 1.0 and 2.0 each grow by 0.4
    // + 0.15 = 0.55.
    clock_.latest = 1.0;
    clock_.anchor_end = 2.0;
    prepare(*part_from<blow_t>("[0.2]"));
    const pileup_t& hit = *target.pileups;
    // Unit 3 is met 2 cells into a slide of 4, a ratio of 0.5. The slide takes 4 * 0.2 = 0.8 s, so
    // the crash falls at 0.4 s. Unit 3 starts at 0.4 + 0.15 less 5 % of the slide's time, 0.04,
    // which gives 0.51.
    EXPECT_DOUBLE_EQ(hit.crash_ratio, 0.5);
    EXPECT_NEAR(hit.travel_time, 0.8, kClose);
    EXPECT_NEAR(hit.crash_time, 0.4, kClose);
    EXPECT_NEAR(hit.start_time, 0.51, kClose);
    EXPECT_NEAR(clock_.latest, 1.55, kClose);
    EXPECT_NEAR(clock_.anchor_end, 2.55, kClose);
}

TEST_F(KnockBackParts, ATargetWithoutPileUpLengthensTheActionUntilItsCrash)
{
    struct case_t {
        const char* what;
        stratum::both_edge_t to;
        bool blocked;
        bool immovable;
        std::int32_t blocker_x;
        std::int32_t facing;
        double added;
    };
    const double allowance = 0.9f * 0.05;
    // A slide of 4 cells takes 0.8 s. Before an immovable blocker the slide, the allowance of
    // about 0.045 and the gap of 0.15 all count, 0.995 s. Before a movable one the crash comes
    // after 0.9 of the slide, 0.72 + 0.15 = 0.87 s. A unit that cannot leave its cell adds
    // allowance and gap, 0.195 s. Facing 9 is no direction, so the allowance drops out and 0.95 s
    // remain.
    const case_t cases[] = {
        {"free slide", cell_area(4, 0), false, false, 0, 2, 0.0},
        {"immovable ahead", cell_area(4, 0), true, true, 5, 2, allowance + 0.8 + 0.15},
        {"movable ahead", cell_area(4, 0), true, false, 3, 2, 0.9 * 0.8 + 0.15},
        {"blocked in place", cell_area(0, 0), true, false, 1, 2, allowance + 0.15},
        {"no facing", cell_area(4, 0), true, true, 5, 9, 0.8 + 0.15},
    };
    for (const case_t& c : cases) {
        make_targets(1);
        action_.user.facing = c.facing;
        subject_t& target = set_target(0, 2, cell_area(0, 0), c.to);
        if (c.blocked)
            target.crash = blocker_at(c.blocker_x, 0, c.immovable);
        // prepare adds to the clock, so without this the time of the case before would count in
        // the next.
        clock_ = {};
        prepare(*part_from<blow_t>("[0.2]"));
        EXPECT_NEAR(clock_.latest, c.added, kClose) << c.what;
        EXPECT_NEAR(clock_.anchor_end, c.added, kClose) << c.what;
    }
}

TEST_F(KnockBackParts, ChainsTimeEachCrashFromTheLastAndTargetsAddUp)
{
    action_.user.facing = 2;
    // 0.9f stays a float because the part's bump_reach is one; a double 0.9 would be further off
    // than EXPECT_DOUBLE_EQ allows below.
    const double allowance = 0.9f * 0.05;
    make_targets(3);
    // At 0.5 s a cell the pusher needs 1.0 s for its two cells and meets unit 3 at the end. Unit 3
    // keeps its cell and only bumps, so unit 4 is timed from that bump: it begins at 1.0 + 0.15 =
    // 1.15 s, lasts the allowance of 0.045 s and ends in a crash at 1.195 s.
    subject_t& pusher = set_target(0, 2, cell_area(0, 0), cell_area(2, 0));
    auto stopped = pileup(3, cell_area(2, 0), cell_area(2, 0));
    stopped->crash = blocker_at(3, 0, true);
    auto last = pileup(4, cell_area(3, 0), cell_area(3, 0));
    stopped->pileups = last;
    pusher.pileups = stopped;
    set_target(1, 5, cell_area(6, 6), cell_area(7, 6));  // slides freely: adds nothing
    set_target(2, 6, cell_area(8, 8), cell_area(8, 8)).crash = blocker_at(8, 7, true);
    prepare(*part_from<blow_t>("[0.5]"));

    EXPECT_DOUBLE_EQ(stopped->crash_ratio, 1.0) << "met at the pusher's end cell";
    EXPECT_DOUBLE_EQ(stopped->travel_time, 1.0);
    EXPECT_DOUBLE_EQ(stopped->crash_time, 1.0);
    EXPECT_DOUBLE_EQ(stopped->start_time, 1.15 - 0.05);
    EXPECT_DOUBLE_EQ(last->crash_ratio, 1.0) << "its pusher bumped";
    EXPECT_DOUBLE_EQ(last->travel_time, allowance);
    EXPECT_DOUBLE_EQ(last->crash_time, 1.15 + allowance);
    EXPECT_DOUBLE_EQ(last->start_time, 1.15 + allowance + 0.15 - allowance * 0.05);
    // The chain is over at 1.345 s and the third target, blocked in place, adds allowance and gap,
    // 0.195 s, for 1.54 s in all. Targets are summed; taking the longest would give 1.345.
    EXPECT_NEAR(clock_.latest, (1.15 + allowance + 0.15) + (allowance + 0.15), kClose);
}

TEST_F(KnockBackParts, TheCubeRootCountsEightCellsAsTwo)
{
    // With the third parameter set, 8 cells count as their cube root, 2, and take 2 * 0.25 = 0.5
    // s; without it they take 8 * 0.25 = 2 s.
    const auto straight = part_from<blow_t>("[0.25]");
    const auto rooted = part_from<blow_t>("[0.25, false, true]");
    EXPECT_DOUBLE_EQ(straight->distance_time({0, 0}, {8, 0}), 2.0);
    EXPECT_DOUBLE_EQ(rooted->distance_time({0, 0}, {8, 0}), 0.5);
    EXPECT_DOUBLE_EQ(rooted->distance_time({1, 1}, {1, 1}), 0.0);
    // The allowance is the same for facings 1 and 4, while -1 and 8 are not directions and give
    // exactly 0.
    EXPECT_DOUBLE_EQ(straight->bump_allowance(1), straight->bump_allowance(4));
    EXPECT_EQ(straight->bump_allowance(-1), 0.0);
    EXPECT_EQ(straight->bump_allowance(8), 0.0);
}

TEST_F(KnockBackParts, ParametersFallBackAndAPaceThatIsNoNumberIsLogged)
{
    struct case_t {
        const char* parameters;
        double pace;
        bool turn;
        bool cube_root;
        bool logged;
    };
    // A number given as text is read, and 1 and "yes" count as true. A list, null or an object
    // falls back without a log line; text that reads as nan or an infinity is logged, and the
    // parameters after it are still taken.
    for (const case_t& c : {case_t{"[]", 0.0, false, false, false}, case_t{"[\"0.5\", 1, \"yes\"]", 0.5, true, true, false},
                            case_t{"[[0.5], null, {}]", 0.0, false, false, false},
                            case_t{"[\"nan\", true]", 0.0, true, false, true},
                            case_t{"[\"-inf\"]", 0.0, false, false, true}}) {
        rothmel::test::log_capture_t logged;
        const auto part = part_from<blow_t>(c.parameters);
        EXPECT_EQ(part->seconds_per_cell, c.pace) << c.parameters;
        EXPECT_EQ(part->turn, c.turn) << c.parameters;
        EXPECT_EQ(part->cube_root, c.cube_root) << c.parameters;
        EXPECT_FLOAT_EQ(part->bump_reach, 0.9f);
        EXPECT_EQ(part->crash_gap, 0.15);
        EXPECT_EQ(logged.lines().size(), c.logged ? 1u : 0u) << c.parameters;
    }
}

// The walk follows the pileups pointers and stops at a record it has met before, so a loop can
// neither hang prepare nor queue a unit's slide twice.
TEST_F(KnockBackParts, AChainRunningBackIntoItselfIsWalkedOnceAndLogged)
{
    make_targets(1);
    subject_t& target = set_target(0, 2, cell_area(0, 0), cell_area(4, 0));
    auto first = pileup(3, cell_area(2, 0), cell_area(3, 0));
    auto second = pileup(4, cell_area(3, 0), cell_area(5, 0));
    target.pileups = first;
    first->pileups = second;
    second->pileups = first;
    {
        // The scope ends the capture before prepare and play_body walk the same loop, so the one
        // line counted belongs to this call alone.
        rothmel::test::log_capture_t logged;
        EXPECT_EQ(pileup_chain(target), (std::vector<pileup_t*>{first.get(), second.get()}));
        ASSERT_EQ(logged.lines().size(), 1u);
        EXPECT_NE(logged.lines()[0].find("runs back into unit 3"), std::string::npos) << logged.lines()[0];
    }
    const auto part = part_from<blow_t>("[0.2]");
    prepare(*part);
    play_body(*part);
    EXPECT_EQ(find("move2_t", 3).size(), 1u);
    EXPECT_EQ(find("move2_t", 4).size(), 1u);
    second->pileups.reset();  // the records would keep one another alive

    // The shortest loop, a record that leads to itself, must also give one entry and one log line.
    first->pileups = first;
    target.pileups = first;
    rothmel::test::log_capture_t logged;
    EXPECT_EQ(pileup_chain(target).size(), 1u);
    EXPECT_EQ(logged.lines().size(), 1u);
    // A record that owns itself would never be freed, so this link is cut by hand too.
    first->pileups.reset();
}

// strike_class gives the facing after the hit: 6 turns unit 2 to that angle, -1 leaves unit 3 as
// it stood. A still target turns even though the part's turn parameter is off.
TEST_F(KnockBackParts, AStillTargetWithoutBlockerOnlyTurnsToItsAfterHitFacing)
{
    const auto turned = add_unit(2, 3, 3);
    const auto kept = add_unit(3, 4, 4);
    turned->face(0.0f);
    kept->face(1.0f);
    make_targets(2);
    set_target(0, 2, cell_area(3, 3), cell_area(3, 3)).strike_class = 6;
    set_target(1, 3, cell_area(4, 4), cell_area(4, 4)).strike_class = -1;
    play_body(*part_from<blow_t>("[0.2]"));
    // In these strings > joins steps that follow one another, | joins steps that run side by side,
    // and the number after a colon is the unit. The turn is queued work, so the facings are read
    // after step().
    EXPECT_EQ(shape_a(), "(actor_callback_t:2 | actor_callback_t:3)");
    EXPECT_EQ(shape_b(), "");
    step();
    EXPECT_FLOAT_EQ(turned->facing, Interface::direction_angle(6));
    EXPECT_FLOAT_EQ(kept->facing, 1.0f);
}

TEST_F(KnockBackParts, ABlockedTargetBumpsAndAFreeOneSlides)
{
    struct case_t {
        const char* what;
        bool blocked;
        bool immovable;
        bool moved;
        const char* shape;
        const char* turning_shape;
    };
    // A bump (step_t) comes when the blocker is immovable or the unit kept its cell; before a
    // movable blocker a unit that did move slides like a free one. With the turn parameter a bump
    // gets a turning callback in front, while a slide keeps its shape and turns without an extra
    // step.
    const case_t cases[] = {
        {"free slide", false, false, true, "move2_t:2", "move2_t:2"},
        {"movable blocker, moved", true, false, true, "move2_t:2", "move2_t:2"},
        {"movable blocker, stayed", true, false, false, "step_t:2", "actor_callback_t:2 > step_t:2"},
        {"immovable blocker, moved", true, true, true, "step_t:2", "actor_callback_t:2 > step_t:2"},
        {"immovable blocker, stayed", true, true, false, "step_t:2", "actor_callback_t:2 > step_t:2"},
    };
    for (const case_t& c : cases) {
        make_targets(1);
        subject_t& target = set_target(0, 2, cell_area(1, 1), c.moved ? cell_area(3, 1) : cell_area(1, 1));
        if (c.blocked)
            target.crash = blocker_at(4, 1, c.immovable);
        play_body(*part_from<blow_t>("[0.2]"));
        EXPECT_EQ(shape_a(), c.shape) << c.what;
        play_body(*part_from<blow_t>("[0.2, true]"));
        EXPECT_EQ(shape_a(), c.turning_shape) << c.what;
    }
}

TEST_F(KnockBackParts, ASlideTakesItsDistanceTimeAndTurnsOnlyWhenAsked)
{
    struct case_t {
        const char* parameters;
        float facing;
    };
    std::int32_t unit = 10;
    // A unit number of its own gives each case a fresh actor at (1, 1) with facing 1.0, untouched
    // by the slide before.
    for (const case_t& c : {case_t{"[0.25]", 1.0f}, case_t{"[0.25, true]", Interface::direction_angle(4)}}) {
        const auto actor = add_unit(++unit, 1, 1);
        actor->face(1.0f);
        make_targets(1);
        set_target(0, unit, cell_area(1, 1), cell_area(3, 1)).strike_class = 4;
        play_body(*part_from<blow_t>(c.parameters));
        // This frame is not part of the 0.4 s named below, which the next eight frames of 0.05 s
        // make up. Four more reach 0.6 s, past the 0.545 s of the slide.
        step(1, 0.05);
        step(8, 0.05);
        EXPECT_LT(actor->base_position().x, world(3, 1).x) << "0.4 s of 0.545";
        step(4, 0.05);
        EXPECT_EQ(actor->base_position(), world(3, 1)) << c.parameters;
        EXPECT_FLOAT_EQ(actor->facing, c.facing) << c.parameters;
    }
}

TEST_F(KnockBackParts, PileUpsStartAtTheirStartTimeWithTheKnockSound)
{
    subject_t& target = pushing_target(4, 3, 0.5);
    target.pileups->pileups = pileup(4, cell_area(3, 0), cell_area(4, 0));
    // A start this close to zero counts as at once: unit 4 gets neither wait nor callback, while
    // unit 3 waits 0.5 s and runs the callback before it slides. The slides of a chain hang side
    // by side, each timed by its own record, not one behind the other.
    target.pileups->pileups->start_time = 2.220446049250313e-16;
    play_body(*part_from<blow_t>("[0.2]"));
    EXPECT_EQ(shape_a(), "(move2_t:2 | wait_time_t=0.5 > callback_t > move2_t:3 | move2_t:4)");
    EXPECT_EQ(shape_b(), "") << "nothing to show, nothing to watch";
}

TEST_F(KnockBackParts, AUnitPushedOnBumpsTheWayItsPusherSlid)
{
    const auto pushed = add_unit(3, 3, 3);
    // The user's facing of 0 and the pusher's slide to the east are different directions. Unit 3
    // must move along x with z unchanged, which shows that its bump follows the slide of its
    // pusher and not the user.
    action_.user.facing = 0;
    make_targets(1);
    subject_t& target = set_target(0, 2, cell_area(1, 3), cell_area(2, 3));  // east
    target.pileups = pileup(3, cell_area(3, 3), cell_area(3, 3));
    target.pileups->crash = blocker_at(4, 3, true);
    play_body(*part_from<blow_t>("[0.2]"));
    step(2, 0.05);
    EXPECT_GT(pushed->base_position().x, world(3, 3).x);
    EXPECT_FLOAT_EQ(pushed->base_position().z, world(3, 3).z);
}

TEST_F(KnockBackParts, AHiddenTargetIsShownUntilHalfASecondAfterItsLastSlide)
{
    make_targets(1);
    subject_t& alone = set_target(0, 2, cell_area(0, 0), cell_area(2, 0));
    // With no pile-up, the wait of 0.5 s and the closing callback hang directly behind the
    // target's own move, and track B stays empty.
    alone.hidden = 1;
    play_body(*part_from<blow_t>("[0.2]"));
    EXPECT_EQ(shape_a(), "(actor_callback_t:2 | move2_t:2 > wait_time_t=0.5 > callback_t)");
    EXPECT_EQ(shape_b(), "");

    // The mark is on the target, yet unit 3 gets a callback of its own as well, once its start has
    // come. The last slide may now belong to another unit than the target, and the end is timed by
    // a watch on track B instead of the target's move.
    pushing_target(4, 3, 0.51).masked = 1;
    play_body(*part_from<blow_t>("[0.2]"));
    EXPECT_EQ(shape_a(),
              "(actor_callback_t:2 | move2_t:2 | wait_time_t=0.51 > callback_t > (actor_callback_t:3 | move2_t:3))");
    EXPECT_EQ(shape_b(), "waits_watch_t > wait_time_t=0.5 > callback_t");

    motion_.lead_value = 1;  // the motion shows no knock-backs of hidden units
    play_body(*part_from<blow_t>("[0.2]"));
    EXPECT_EQ(shape_a(), "(move2_t:2 | wait_time_t=0.51 > callback_t > move2_t:3)");
    EXPECT_EQ(shape_b(), "");
}

TEST_F(KnockBackParts, TheWatchEndsWithTheLastSlideOfTheChain)
{
    add_unit(2, 0, 0);
    add_unit(3, 2, 0);
    // The target slides 1 cell in 0.25 s; unit 3 starts at 0.25 s and needs 1 s for its 4 cells,
    // so it is still moving long after the target has stopped. A watch bound to the target's move
    // alone would fail the first comparison.
    pushing_target(1, 6, 0.25).hidden = 1;
    play_body(*part_from<blow_t>("[0.25]"));
    step(40);
    ASSERT_EQ(find("waits_watch_t").size(), 1u);
    ASSERT_EQ(find("move2_t", 3).size(), 1u);
    EXPECT_GE(find("waits_watch_t").front()->ended, find("move2_t", 3).front()->ended);
    EXPECT_GT(find("waits_watch_t").front()->ended, find("move2_t", 2).front()->ended);
}

TEST_F(KnockBackParts, NothingHappensWithoutTargetsOrAction)
{
    const auto part = part_from<blow_t>("[0.2]");
    // The clock's default is 0, so starting from 1.0 shows a clock that was reset as well as one
    // that was lengthened.
    clock_.latest = 1.0;
    prepare(*part);
    play_body(*part);
    EXPECT_EQ(clock_.latest, 1.0);
    EXPECT_EQ(shape_a(), "");
    make_targets(1);
    // This target slides into an immovable blocker and would add time if it were looked at; only
    // the null action keeps the clock at 1.0 and the track empty.
    set_target(0, 2, cell_area(0, 0), cell_area(4, 0)).crash = blocker_at(5, 0, true);
    part->prepare(*context_, nullptr, 0.0, clock_);
    play_body(*part, nullptr);
    EXPECT_EQ(clock_.latest, 1.0);
    EXPECT_EQ(shape_a(), "");
}

TEST_F(KnockBackParts, TossSendsTheUserAlongItsArcForItsFirstTime)
{
    struct case_t {
        const char* parameters;
        bool landed;  // after 0.75 s
    };
    std::int32_t user = 10;
    // The second value is the first time. Half a second is over after six frames, 0.75 s, even
    // though a second time of 1.0 follows; the default of 1 s is not. Text that is no number and
    // null fall back to the defaults.
    for (const case_t& c : {case_t{"[]", false}, case_t{"[2.0, 0.5, 1.0, 7, 8]", true}, case_t{"[\"x\", null]", false}}) {
        add_unit(++user, 2, 2);
        action_.user.unit = user;
        play_body(*part_from<toss_t>(c.parameters));
        EXPECT_EQ(shape_a(), "") << c.parameters;
        EXPECT_EQ(shape_b(), "toss_t:" + std::to_string(user)) << c.parameters;
        step(6);
        // ended is negative until the node has ended.
        EXPECT_EQ(find("toss_t", user).front()->ended >= 0, c.landed) << c.parameters;
    }
    const auto defaults = part_from<toss_t>("[]");
    EXPECT_EQ(defaults->height, 1.0f);
    EXPECT_EQ(defaults->first_time, 1.0);
    EXPECT_EQ(defaults->second_time, 1.0);
    play_body(*defaults, nullptr);
    EXPECT_EQ(shape_b(), "");
}

TEST_F(KnockBackParts, TheGameRegistersKnockBackAndToss)
{
    const motion_test::motion_document_t document("[0.5]");
    part_params_t blow_params(*document.root.as_array(), 0);
    // The parts are made through the registry by their kind numbers, 16 and 30, and the casts show
    // that each number leads to the right class.
    const auto blow = (*part_kinds().find(16))(blow_params);
    ASSERT_NE(dynamic_cast<const blow_t*>(blow.get()), nullptr);
    EXPECT_FALSE(blow->needs_prepare()) << "prepares only when another part asks";
    part_params_t toss_params(*document.root.as_array(), 0);
    EXPECT_NE(dynamic_cast<const toss_t*>((*part_kinds().find(30))(toss_params).get()), nullptr);
}

}  // namespace
}  // namespace rothmel::battle::act::act_test
