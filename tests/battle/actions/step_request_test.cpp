// The step request: a use that robbed a target of items or money asks for one more step of its
// user, unless a boss still lives; the row answers true for every target, hit or not.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/actions/items_fixture.h"
#include "battle/logic/actions/action_factory.h"
#include "battle/logic/actions/step_request.h"
#include "battle/unit/enemy_unit.h"

namespace rothmel::battle::test {

namespace step_request_test {

// Checks the request row twice: alone, with the robbery flags set by hand on the target's
// snapshot, and behind a real steal row in one skill use. The two rows meet only in the target's
// snapshot, where the steal leaves its flags and the request reads them, so the steal has to run
// first. The outcome lands in the user's snapshot.
constexpr std::int32_t kStealAndRun = 0x220000d8;
// The skill's own id with one more bit set, 0x228000d8; the effect list picks this row up when the
// main skill is used.
constexpr std::int32_t kRequestRow = kStealAndRun | 0x00800000;

using step_request = items_fixture;

struct request_case_t {
    std::string name;
    bool items_changed;
    bool money_changed;
    bool boss_lives;
    bool requested;
};

TEST_F(step_request, a_robbed_target_asks_for_a_step_unless_a_boss_lives)
{
    const std::vector<request_case_t> cases = {
        {"items taken", true, false, false, true},
        {"money taken", false, true, false, true},
        {"nothing taken", false, false, false, false},
        {"items taken while a boss lives", true, false, true, false},
    };
    const info::skillinf_t row = effect_row(kRequestRow, 38);
    for (const request_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the branch so that the boss can still be removed at the end of the
        // case.
        std::shared_ptr<unit::enemy_unit_t> boss;
        if (c.boss_lives)
            boss = make_enemy(kGoblin, 1, 0x0200, {9, 3});
        act::action_t order;
        // Fresh snapshots for each case, so no request is left over from the one before.
        unit::unit_snapshot_t user(goblin->shared_unit());
        unit::unit_snapshot_t target(hero->shared_unit());
        target.items_changed = c.items_changed;
        target.money_changed = c.money_changed;
        logic::action_args_t args;
        args.order = &order;
        args.user = &user;
        args.effect = &row;
        const std::unique_ptr<logic::action_t> action = logic::create_action(args);
        ASSERT_NE(dynamic_cast<logic::req_step_t*>(action.get()), nullptr);
        const logic::subject_ref_t subject = logic::append_subject(order, *hero);
        // The answer is no sign of a request: it is true in all four cases, and only
        // step_requested tells them apart.
        EXPECT_TRUE(action->compute(subject, target)) << "true also for a target that was not hit";
        EXPECT_EQ(user.step_requested, c.requested);
        if (boss)
            system_.remove_unit(boss->serial);
    }
}

TEST_F(step_request, a_thief_that_robbed_the_party_asks_for_its_step)
{
    use_skill_rows({effect_row(kStealAndRun, 37, kItemRowHitTest), effect_row(kRequestRow, 38)});
    party_bag() = {stack_of(kBagPotion, 2)};
    const auto robbed = use_skill(kStealAndRun, *goblin, {hero.get()});
    EXPECT_TRUE(robbed->targets.front()->items_changed);
    EXPECT_TRUE(robbed->user->step_requested);

    party_bag() = {stack_of(kBagPebble, 2)};
    // The first goblin now carries the potion, and an enemy with loot does not steal again, so a
    // second, empty-handed one is used.
    const auto nothing = use_skill(kStealAndRun, *second_goblin, {hero.get()});
    EXPECT_FALSE(nothing->user->step_requested) << "a race without a theft weight is never taken";
}

}  // namespace step_request_test

}  // namespace rothmel::battle::test
