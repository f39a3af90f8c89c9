/*
 * Gives hit mark parts an action with struck targets and checks which mark ids, units and cells
 * come out as shots. The targets reach the part through the action's hard_struck list, whose
 * entries point into targets. Mark 52 is exchanged according to result and strong_hit, while mark
 * 7 is kept as it is. Playing the body turns two shots into two callbacks on track_b.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/act/parts/hit_mark_part.h"
#include "tests/battle/act/strike_fixture.h"

namespace rothmel::battle::act::strike_test {
namespace {

class HitMarkPart : public StrikeFixture {
protected:
    std::vector<std::uint32_t> ids(const std::vector<hit_mark_shot_t>& shots) const
    {
        std::vector<std::uint32_t> out;
        for (const hit_mark_shot_t& shot : shots)
            out.push_back(shot.singly_id);
        return out;
    }
};

TEST_F(HitMarkPart, OneTargetGetsTheMarkOfItsHit)
{
    struct case_t {
        const char* what;
        std::int32_t result;
        std::uint8_t strong;
        std::uint32_t singly;
        std::uint32_t expected;
    };
    // A result of 2 keeps mark 52, a result of 3 turns it into 50, and strong_hit makes it 51 even
    // when the result is 1. Mark 7 ignores both fields.
    for (const case_t& c : {
             case_t{"struck twice", 2, 0, 52, 52},
             case_t{"struck three times", 3, 0, 52, 50},
             case_t{"a strong hit whatever the result", 1, 1, 52, 51},
             case_t{"a strong hit of three", 4, 1, 52, 51},
             case_t{"another mark stays", 4, 1, 7, 7},
         }) {
        SCOPED_TRACE(c.what);
        action_t action;
        action.targets = std::vector<subject_t>(1);
        action.targets[0].unit = 5;
        action.targets[0].cells = cell_at(4, 4);
        action.targets[0].cells2 = cell_at(6, 6);
        action.targets[0].result = c.result;
        action.targets[0].strong_hit = c.strong;
        // The list stores an address inside targets, so that vector must not be resized after
        // this.
        action.hard_struck.push_back(&action.targets[0]);
        const auto part = make_strike_part<hitmark_t>(4, "[" + std::to_string(c.singly) + "]");
        const std::vector<hit_mark_shot_t> shots = part->shots(action);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].singly_id, c.expected);
        EXPECT_TRUE(shots[0].single);
        EXPECT_EQ(shots[0].units, (std::vector<Interface::unit_id_t>{5}));
        EXPECT_EQ(shots[0].cells, (std::vector<stratum::both_edge_t>{cell_at(4, 4)})) << "its cells before";
    }
}

TEST_F(HitMarkPart, SeveralTargetsSplitLightFromHardHits)
{
    make_targets(2);
    // Results 2 and 4 lie on either side of the limit between 2 and 3, so one part yields two
    // shots, the light one first, each with only its own unit.
    add_target(5, 4, 4).result = 2;
    add_target(6, 5, 4).result = 4;
    hard({0, 1});
    const auto part = make_strike_part<hitmark_t>(4, "[52]");
    const std::vector<hit_mark_shot_t> shots = part->shots(action_);
    EXPECT_EQ(ids(shots), (std::vector<std::uint32_t>{52, 50}));
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].units, (std::vector<Interface::unit_id_t>{5}));
    EXPECT_EQ(shots[1].units, (std::vector<Interface::unit_id_t>{6}));
    EXPECT_FALSE(shots[0].single);

    play_body(*part, 0.5);
    EXPECT_EQ(track_b(), (std::vector<std::string>{"callback_t", "callback_t"}));
    EXPECT_TRUE(track_a().empty());
}

TEST_F(HitMarkPart, MarksAtTheSourceTakeTheActingUnitsCells)
{
    action_.user.cells2 = cell_at(9, 9);
    make_targets(3);
    add_target(5, 4, 4).result = 3;
    add_target(6, 5, 4);
    add_target(7, 6, 4);
    hard({0, 1, 2});
    const auto part = make_strike_part<hitmark_t>(4, "[7]", 1u << 21);
    ASSERT_TRUE(part->at_source);
    const std::vector<hit_mark_shot_t> shots = part->shots(action_);
    ASSERT_EQ(shots.size(), 1u) << "one command for all three";
    EXPECT_EQ(shots[0].singly_id, 7u);
    // The acting unit's cells2 is repeated once for each struck target.
    EXPECT_EQ(shots[0].cells, std::vector<stratum::both_edge_t>(3, cell_at(9, 9)));

    // Shrinking the list leaves unit 5 with its result of 3, hence mark 50. The new part lacks bit
    // 21, so the list form comes from the action's own marks_at_source; otherwise one target would
    // set single.
    action_.hard_struck.resize(1);
    const auto generic = make_strike_part<hitmark_t>(4, "[52]");
    action_.marks_at_source = 1;
    const std::vector<hit_mark_shot_t> one = generic->shots(action_);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FALSE(one[0].single) << "the list form, with no strong-hit choice";
    EXPECT_EQ(one[0].singly_id, 50u);
}

TEST_F(HitMarkPart, NoMarkOrNoTargets)
{
    make_targets(1);
    add_target(5, 4, 4);
    hard({0});
    EXPECT_TRUE(make_strike_part<hitmark_t>(4, "[0]")->shots(action_).empty());
    EXPECT_TRUE(make_strike_part<hitmark_t>(4, R"(["nonsense"])")->shots(action_).empty()) << "a bad id counts as 0";

    // targets still holds its unit, but hard_struck decides. With an empty list mark 7 keeps its
    // one shot, while 52 is split by result and has neither a light nor a hard group to show.
    action_.hard_struck.clear();
    const auto other = make_strike_part<hitmark_t>(4, "[7]");
    EXPECT_EQ(ids(other->shots(action_)), (std::vector<std::uint32_t>{7})) << "an empty list still plays";
    EXPECT_TRUE(make_strike_part<hitmark_t>(4, "[52]")->shots(action_).empty());

    drivers_ = {driver::make_dummy(), driver::make_dummy()};
    other->body(drivers_, *context_, nullptr, 0.0, clock_, motion_, false);
    EXPECT_TRUE(track_b().empty()) << "no action: nothing";
}

}  // namespace
}  // namespace rothmel::battle::act::strike_test
