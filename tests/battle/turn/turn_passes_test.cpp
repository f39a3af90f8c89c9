// The passes of a turn step: who is asked to act, in which pass and how often, what counts the
// step and the round, and the one turn end closing every step.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/move.h"
#include "battle/turn/turn_step_fixture.h"

namespace rothmel::battle::test {
namespace {

using logic::FLICK_WEAPON;

// Runs whole turn steps on a small battle of one player, one companion and one enemy, and reads
// the result from three places: the acts asked of each unit, the orders returned and the turn
// counters. The base fixture's hook stands in for the NPCs' acts, records each request and answers
// 0 unless a script is set for the unit's serial. Most tests therefore set passives or scripts
// first, call step(), and then compare the phase kinds a unit was asked with.
class TurnPasses : public turn_step_fixture {
protected:
    void SetUp() override
    {
        turn_step_fixture::SetUp();
        lay_two_rooms();
        player_ = make_living_player({1, 1});
        companion_ = make_companion(kCompanion, {2, 1}, 0);
        enemy_ = make_enemy(kGoblin, 3, 0x0100, {9, 1});
    }

    std::shared_ptr<unit::valet_unit_t> companion_;
    std::shared_ptr<unit::enemy_unit_t> enemy_;

    // A long acting list is sorted again after every act that added orders, from where its units
    // stand then: an enemy one act brought next to the player acts right after it, and everyone
    // else still acts once, nearest first. `serial_gap` serials are taken between the enemies, so
    // that the last order is matched both by the table of close serials and by the search of
    // scattered ones.
    void ExpectAnEnemyBroughtNearActsNext(std::uint32_t serial_gap)
    {
        // The enemies stand along x at 9, 11, 13 and so on up to 87, so creation order is also
        // nearest first, and the last one starts farthest away.
        std::vector<std::shared_ptr<unit::enemy_unit_t>> file{enemy_};
        for (std::int32_t i = 1; i < 40; ++i) {
            for (std::uint32_t skipped = 0; skipped < serial_gap; ++skipped)
                system_.take_serial();
            file.push_back(make_enemy(kGoblin, 3, 0x0100, {9 + 2 * i, 1}));
        }
        unit::enemy_unit_t& last = *file.back();
        // This replaces the fixture's hook, so scripts have no effect here. It pushes an order for
        // every act because only acts that add orders cause the list to be sorted again, and it
        // returns 1 so that each unit is done after one act.
        logic::turn_step_hooks().npc_act.set([&](act::order_list_t& orders, std::shared_ptr<act::action_t>&,
                                                 unit::unit_t& unit, std::int32_t, unit::unit_t&, std::int32_t kind,
                                                 bool, bool, bool) {
            asked.push_back({unit.serial, kind, 0, false});
            if (&unit == enemy_.get())
                last.move_to({1, 3});
            orders.push_back(std::make_shared<act::still_t>(id_of(unit), 0, false));
            return 1;
        });
        step();
        std::vector<serial_t> order;
        for (const asked_act_t& act : asked)
            if (act.unit != companion_->serial)
                order.push_back(act.unit);
        std::vector<serial_t> expected{enemy_->serial, last.serial};
        // Leaves out both ends of the file, which are already placed in front: 2 + 38 gives all 40
        // enemies. Comparing the full list also catches a unit that is skipped or asked twice
        // after a new sort.
        for (std::size_t i = 1; i + 1 < file.size(); ++i)
            expected.push_back(file[i]->serial);
        EXPECT_EQ(order, expected) << "serial gap " << serial_gap;
    }
};

TEST_F(TurnPasses, EveryStepEndsWithOneTurnEndCountingTheStepAndTheRound)
{
    const std::uint32_t steps = system_.turn.steps;
    const std::uint32_t round = system_.turn.current;
    const act::order_list_t orders = step();
    ASSERT_FALSE(orders.empty());
    EXPECT_EQ(count_turn_ends(orders), 1u);
    const auto* end = dynamic_cast<const act::turnend_t*>(orders.back().get());
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->first);
    EXPECT_TRUE(end->reset_rhythm);
    EXPECT_EQ(system_.turn.steps, steps + 1);
    EXPECT_EQ(system_.turn.current, round + 1);
}

TEST_F(TurnPasses, ActsAnsweringNothingAreAskedAgainInEveryPassOfTheirGroupAndNoExtraPassesRunWithoutSpeed)
{
    // No scripts are set, so each act answers 0, which leaves the unit free to be asked again in
    // its group's next pass.
    step();
    EXPECT_EQ(kinds_asked_of(*companion_), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(kinds_asked_of(*enemy_), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(TurnPasses, AnActThatReportsSomethingEndsTheUnitsTurnForTheStep)
{
    // Both signs end the turn but leave different marks: -1 sets passed, 1 sets acted.
    scripts[companion_->serial] = always(-1);
    scripts[enemy_->serial] = always(1);
    step();
    EXPECT_EQ(kinds_asked_of(*companion_), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(kinds_asked_of(*enemy_), (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(companion_->ai().passed);
    EXPECT_TRUE(enemy_->ai().acted);
}

TEST_F(TurnPasses, AFastCompanionIsReArmedForTheExtraPassesAndASlowOneThatActedIsNot)
{
    struct case_t {
        std::int32_t speed;
        std::vector<std::int32_t> kinds;
    };
    for (const case_t& c : {case_t{kFast, {1, 2}}, case_t{kSlow, {1}}}) {
        SCOPED_TRACE(c.speed);
        asked.clear();
        // Both cases share one companion, so the request log, the earlier speed passive and the
        // turn marks must all be cleared; otherwise the slow case would still carry the fast
        // passive and the acted mark of the step before.
        unit::clear_entries(*companion_);
        unit::add_passives_of(*companion_, c.speed, 1.0);
        companion_->ai().reset_turn();
        scripts[companion_->serial] = always(1);
        step();
        EXPECT_EQ(kinds_asked_of(*companion_), c.kinds);
    }
}

TEST_F(TurnPasses, AnExtraPassAsksWithUseModeTwo)
{
    unit::add_passives_of(*companion_, kFast, 1.0);
    scripts[companion_->serial] = always(1);
    step();
    // Two requests go to the fast companion and two to the enemy, whose unscripted 0 has it asked
    // in both of its passes. The assertion stops the test before the indexing below could run past
    // the end.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].use_mode, 1);
    EXPECT_EQ(asked[1].use_mode, 2);
}

TEST_F(TurnPasses, AFreeStepRunsOnlyTheCompanionsPassAndLeavesTheRoundOpen)
{
    // The free step is set up by a pickup result whose last field is true, together with a command
    // that moves the player and returns false.
    system_.hooks.pick_up_items.set([](unit::unit_t&) { return pickup_result_t{{}, {}, true}; });
    const std::uint32_t round = system_.turn.current;
    const act::order_list_t orders = step([this](act::order_list_t&, std::shared_ptr<act::action_t>&, FLICK_WEAPON&) {
        player_->move_to({1, 2});
        return false;
    });
    EXPECT_EQ(kinds_asked_of(*companion_), (std::vector<std::int32_t>{0}));
    EXPECT_TRUE(kinds_asked_of(*enemy_).empty());
    const auto* end = dynamic_cast<const act::turnend_t*>(orders.back().get());
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->first);
    EXPECT_FALSE(end->reset_rhythm);
    EXPECT_EQ(system_.turn.current, round);
    // Counters that differ mean the round is still open; the step that catches up brings them
    // level again.
    EXPECT_NE(system_.turn.steps, system_.turn.current);
}

TEST_F(TurnPasses, TheCatchUpStepAfterAFreeStepCountsTheRoundButNoStep)
{
    // unit::advance_turn reaches the turn step only through what is installed here, so the test
    // removes it again at the end.
    logic::install_turn_step();
    system_.hooks.pick_up_items.set([](unit::unit_t&) { return pickup_result_t{{}, {}, true}; });
    act::order_list_t orders;
    unit::advance_turn(system_, orders, [this](act::order_list_t&) { player_->move_to({1, 2}); });
    // Put back to a plain result before the second call, or that step would be set up as a free
    // one too.
    system_.hooks.pick_up_items.set([](unit::unit_t&) { return pickup_result_t{}; });
    act::order_list_t next;
    unit::advance_turn(system_, next, {});
    // The second call closes two steps, the catch-up and the ordinary one. Counting from the free
    // step, steps gains 1 + 0 + 1 and current gains 0 + 1 + 1, so both end 2 higher.
    EXPECT_EQ(count_turn_ends(next), 2u);
    EXPECT_EQ(system_.turn.steps, system_.turn.current);
    logic::remove_turn_step();
}

TEST_F(TurnPasses, AStepWithoutThePlayersCommandCountsTheRoundButNotTheStep)
{
    act::order_list_t orders;
    // Called directly because step() always passes false for the last argument, the one that
    // leaves the command out here. The counters are read after the round has begun, so only the
    // step itself is measured.
    logic::begin_round(orders, system_);
    const std::uint32_t steps = system_.turn.steps;
    const std::uint32_t round = system_.turn.current;
    bool ran = false;
    logic::advance_turn(*player_, [&](act::order_list_t&, std::shared_ptr<act::action_t>&, FLICK_WEAPON&) {
        ran = true;
        return true;
    }, false, true);
    EXPECT_FALSE(ran);
    EXPECT_EQ(system_.turn.steps, steps);
    EXPECT_EQ(system_.turn.current, round + 1);
}

TEST_F(TurnPasses, APlayersActionAnsweredByPassive127GivesTheUnitOneMoreAct)
{
    unit::add_passives_of(*companion_, kAnswering, 1.0);
    scripts[companion_->serial] = always(1);
    step([this](act::order_list_t&, std::shared_ptr<act::action_t>& action, FLICK_WEAPON&) {
        // The command hands its action back through the reference. Its skill is the one named in
        // the passive's row and its target is the companion, the pairing that passive answers.
        action = std::make_shared<act::action_t>();
        action->skill.id = kAnsweredSkill;
        act::subject_t target;
        target.unit = id_of(*companion_);
        action->targets.push_back(std::move(target));
        return true;
    });
    // The added act is of kind 1 again, unlike the kind 2 of a fast unit's extra pass.
    EXPECT_EQ(kinds_asked_of(*companion_), (std::vector<std::int32_t>{1, 1}));
}

TEST_F(TurnPasses, AUseAskingForOneMoreActIsFollowedByAnActOfKindTwo)
{
    // The script answers 2 every time, yet only one act follows: the 2 returned by the kind 2 act
    // asks for nothing more.
    scripts[enemy_->serial] = [](std::size_t) { return 2; };
    step();
    EXPECT_EQ(kinds_asked_of(*enemy_), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(TurnPasses, APassThatKeepsAddingOrdersWithoutReportingIsCutShort)
{
    // Adding an order while returning 0 is the case that could repeat without end: the pass has
    // produced something, but no unit is ever marked as done.
    logic::turn_step_hooks().npc_act.set([this](act::order_list_t& orders, std::shared_ptr<act::action_t>&,
                                                unit::unit_t& unit, std::int32_t, unit::unit_t&, std::int32_t kind,
                                                bool, bool, bool) {
        asked.push_back({unit.serial, kind, 0, false});
        orders.push_back(std::make_shared<act::still_t>(id_of(unit), 0, false));
        return 0;
    });
    const act::order_list_t orders = step();
    EXPECT_EQ(count_turn_ends(orders), 1u);
    // Four runs per unit of the battle (three here) for each pass that asks anyone.
    EXPECT_EQ(kinds_asked_of(*companion_).size(), 3u * 12u);
    // The enemy has two passes to the companion's three, so the limit gives 2 x 12 = 24 requests
    // against 36.
    EXPECT_EQ(kinds_asked_of(*enemy_).size(), 2u * 12u);
}

TEST_F(TurnPasses, InALongActingListAnEnemyBroughtNearActsNext)
{
    ExpectAnEnemyBroughtNearActsNext(0);
}

TEST_F(TurnPasses, InALongActingListOfScatteredSerialsAnEnemyBroughtNearActsNext)
{
    // A gap of 100 puts neighbouring serials more than 100 apart, so the same expected order is
    // checked through the search for scattered serials.
    ExpectAnEnemyBroughtNearActsNext(100);
}

}  // namespace
}  // namespace rothmel::battle::test
