// Level rows by the target's class (never the player's side, never below 1 or past the cap) and
// the oust: the user takes the target's transferable conditions over.
#include "battle/logic/actions/level_action.h"
#include "battle/logic/actions/oust_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/act/value_suborders.h"
#include "battle/actions/vitals_fixture.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle::test {

namespace level_oust_test {

// Runs a level row and an oust row through the skill-use harness and reads back the units, the hit
// state of each target and the order's display suborders. The level tests give one row a separate
// amount for each class of target and check where the change stops. The oust tests grant
// conditions first, then check which of them change hands and whether both sides are flagged as
// changed. Two tests call the rule functions directly, without a skill use.
constexpr std::int32_t kLevelShift = 0x22000310;
constexpr std::int32_t kOust = 0x22000311;
constexpr std::uint8_t kHitTested = 0x10;

bool carries(unit::unit_t& unit, std::int32_t condition)
{
    // The binary search needs ascending ids, so this helper relies on entry_sources returning them
    // sorted.
    const std::vector<std::int32_t> ids = unit::entry_sources(unit);
    return std::ranges::binary_search(ids, condition);
}

// The level-up mark of every level display the order carries.
std::vector<std::int32_t> level_marks(const act::action_t& order)
{
    std::vector<std::int32_t> marks;
    // Suborders of other classes cast to null and are skipped, so the result holds one mark per
    // level display, in the order's sequence.
    for (const auto& suborder : order.suborders)
        if (const auto* level = dynamic_cast<const act::show_levelup_t*>(suborder.get()))
            marks.push_back(level->mark_count);
    return marks;
}

// The target is a bare pointer: the test's own shared pointers must keep the unit alive until the
// last check.
struct level_case_t {
    std::string name;
    unit::unit_t* target;
    std::int32_t level_after;
    std::int32_t hit_state;
};

TEST_F(vitals_fixture, level_rows_change_each_class_by_its_own_amount_within_the_bounds)
{
    info::skillinf_t row = effect_row(kLevelShift, 8, kHitTested);
    // The three words are amounts by class: 0 for class 0, -1 for an ordinary hostile unit and 2
    // for a boss.
    fields::write_at<std::int32_t>(row, 0x20, 0);
    fields::write_at<std::int32_t>(row, 0x24, -1);
    fields::write_at<std::int32_t>(row, 0x28, 2);
    use_skill_rows({row});
    const auto lowered = make_enemy(kGoblin, 3, 0x0100, {8, 3});
    const auto at_floor = make_enemy(kGoblin, 1, 0x0100, {9, 3});
    const auto boss = make_enemy(kGoblin, 5, kBossSides, {8, 4});
    // One below the cap plus 2 would end one past it, so the level gains only 1; a shortened
    // change still counts as a hit.
    const auto near_cap = make_enemy(kGoblin, unit::kEnemyLevelCap - 1, kBossSides, {9, 4});
    // Read before the skill runs, so that the check compares against the old level.
    const std::int32_t companion_level = companion->level();
    const std::vector<level_case_t> cases = {
        {"class 0 moves by 0: not hit", companion.get(), companion_level, logic::kMissed},
        {"hostile: one down", lowered.get(), 2, logic::kHit},
        {"hostile at level 1: not hit", at_floor.get(), 1, logic::kMissed},
        {"boss: two up", boss.get(), 7, logic::kHit},
        {"boss near the cap stops at it", near_cap.get(), unit::kEnemyLevelCap, logic::kHit},
        {"the player's side: not hit", hero.get(), hero->level(), logic::kMissed},
    };
    // Targets keep the order of the cases, because hit_state_of(i) is looked up by the same index.
    std::vector<unit::unit_t*> targets;
    for (const level_case_t& c : cases)
        targets.push_back(c.target);
    const auto run = use_skill(kLevelShift, *goblin, targets);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].target->level(), cases[i].level_after);
        EXPECT_EQ(run->hit_state_of(i), cases[i].hit_state);
    }
    // A level a skill moved shows without the level-up mark, up or down.
    EXPECT_EQ(level_marks(run->order), (std::vector<std::int32_t>{-1, -1, -1}));
}

TEST_F(vitals_fixture, a_level_change_that_moves_nothing_is_not_done)
{
    const auto enemy = make_enemy(kGoblin, 1, 0x0100, {8, 3});
    // Level 1 cannot go down, so the result reports the change really made, 0, and not the -3
    // asked for.
    const logic::level_change_result result = logic::level_change(*enemy, -3);
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.difference, 0);
    EXPECT_EQ(enemy->level(), 1);
}

TEST_F(vitals_fixture, an_oust_moves_only_transferable_conditions_to_the_user)
{
    use_skill_rows({effect_row(kOust, 23, kHitTested)});
    grant(*second_goblin, kTakenCondition);
    grant(*second_goblin, kStuckCondition);
    const auto run = use_skill(kOust, *goblin, {second_goblin.get()});
    // One transferable condition is enough for a hit, even though the stuck one stays behind.
    EXPECT_EQ(run->hit_state_of(0), logic::kHit);
    EXPECT_TRUE(carries(*goblin, kTakenCondition));
    EXPECT_FALSE(carries(*second_goblin, kTakenCondition));
    EXPECT_TRUE(carries(*second_goblin, kStuckCondition));
    EXPECT_FALSE(carries(*goblin, kStuckCondition));
    EXPECT_TRUE(run->targets.at(0)->conditions_changed);
    EXPECT_TRUE(run->user->conditions_changed);
}

TEST_F(vitals_fixture, a_companion_takes_no_condition_barred_to_its_side)
{
    grant(*goblin, kBondCondition);
    // The user comes first, the target second. The bond condition is barred to the companion's
    // side but open to another goblin; once the target also holds a condition the companion can
    // take, the same call succeeds.
    EXPECT_FALSE(logic::oust_target_ok(*companion, *goblin));
    EXPECT_TRUE(logic::oust_target_ok(*second_goblin, *goblin));
    grant(*goblin, kTakenCondition);
    EXPECT_TRUE(logic::oust_target_ok(*companion, *goblin));
}

TEST_F(vitals_fixture, a_target_without_transferable_conditions_is_not_affected_and_a_self_oust_moves_nothing)
{
    use_skill_rows({effect_row(kOust, 23, kHitTested)});
    grant(*second_goblin, kStuckCondition);
    const auto missed = use_skill(kOust, *goblin, {second_goblin.get()});
    EXPECT_EQ(missed->hit_state_of(0), logic::kNotAffected);
    EXPECT_TRUE(carries(*second_goblin, kStuckCondition));

    grant(*goblin, kTakenCondition);
    // User and target are the same unit here: the use counts as a hit, yet nothing moves and the
    // target is not flagged as changed.
    const auto self = use_skill(kOust, *goblin, {goblin.get()});
    EXPECT_EQ(self->hit_state_of(0), logic::kHit);
    EXPECT_TRUE(carries(*goblin, kTakenCondition));
    EXPECT_FALSE(self->targets.at(0)->conditions_changed);
}

}  // namespace level_oust_test

}  // namespace rothmel::battle::test
