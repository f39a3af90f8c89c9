/*
 * Checks what a level step does to a unit and what it reports: the direction of the change, the
 * message, the level reached and the HP gained with it.
 */
#include "battle/unit/unit_level_change.h"

#include <gtest/gtest.h>

#include "battle/condition_fixture.h"

namespace rothmel::battle::unit {
namespace {

using test::condition_fixture;

TEST_F(condition_fixture, ALevelStepSaysWhichWayItWent)
{
    struct level_case_t {
        std::int32_t level;
        std::int32_t delta;
        bool changed;
        std::int32_t kind;
        std::int32_t after;
        const char* message;
    };
    // The message's leading number differs between a rise and a fall. A step that changes nothing,
    // such as -1 at level 1, gives kind 0 and an empty message.
    const level_case_t cases[] = {
        {3, +1, true, 2, 4, "#3 [ff8000]Goblin[]"},  // a new highest level
        {3, -1, true, -1, 2, "#4 [ff8000]Goblin[]"},
        {1, -1, false, 0, 1, ""},  // never below 1
        {1, 0, false, 0, 1, ""},
    };
    for (const level_case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.delta);
        auto enemy = make_enemy(test::kGoblin, c.level);
        const unit_level_change_t change = change_unit_level(*enemy, c.delta);
        EXPECT_EQ(c.changed, change.changed);
        EXPECT_EQ(c.kind, change.result.kind);
        EXPECT_EQ(c.after, enemy->level());
        EXPECT_EQ(c.message, test::narrow(change.message.view()));
        system_.units.clear();
    }
}

// The scaled form's maximum grows with the level: the whole points it gains are added.
TEST_F(condition_fixture, ALevelGainAddsTheWholePointsTheMaximumGrew)
{
    auto enemy = make_enemy(test::kLarge, 49, 0x0400);  // 40.7 x 1.49 = 60.643
    enemy->set_stored_hp(30.0, false);
    const double before = enemy->nominal_max_hp();
    change_unit_level(*enemy, +1);  // 40.7 x 1.50 = 61.05
    EXPECT_NEAR(61.05, enemy->nominal_max_hp(), 1e-4);
    // Each maximum is cut to whole points before subtracting: 61 - 60 adds 1 to the stored 30.
    // Adding the raw growth of 0.407 would give 30.407, and cutting that growth itself would add
    // nothing.
    EXPECT_DOUBLE_EQ(30.0 + 61.0 - 60.0, enemy->stored_hp());
    EXPECT_NEAR(60.643, before, 1e-4);
}

}  // namespace
}  // namespace rothmel::battle::unit
