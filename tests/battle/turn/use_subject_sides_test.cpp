// A use's target records carry the target's side: the presentation reads it to move the HUD panel
// that shows the target's HP (the player's, a companion's) and the turn step reads it to judge the
// player's act.
#include <gtest/gtest.h>

#include "battle/act/hp_display.h"
#include "battle/turn/use_fixture.h"

namespace rothmel::battle::test {

namespace use_subject_sides_test {

using UseSubjectSides = use_fixture;

TEST_F(UseSubjectSides, EachTargetRecordCarriesItsUnitsSide)
{
    struct case_t {
        const char* name;
        std::shared_ptr<unit::unit_t> user;
        std::shared_ptr<unit::unit_t> target;
        std::uint8_t panel;
    };
    const case_t cases[] = {
        {"an enemy strikes the player", goblin, hero, act::kPlayerPanel},
        {"an enemy strikes a companion", goblin, companion, act::kValetPanel},
        {"the player strikes an enemy", hero, goblin, 0},
    };
    for (const case_t& c : cases) {
        act::order_list_t orders;
        std::shared_ptr<act::action_t> order;
        ASSERT_EQ(use_at(strike_row, *c.user, {c.target}, orders, order), logic::kUseExecuted) << c.name;
        ASSERT_EQ(order->targets.size(), 1u) << c.name;
        const act::subject_t& subject = order->targets.front();
        EXPECT_EQ(static_cast<std::uint32_t>(subject.flags), c.target->sides) << c.name;
        EXPECT_EQ(static_cast<std::uint8_t>(subject.flags) & (act::kPlayerPanel | act::kValetPanel), c.panel) << c.name;
    }
}

}  // namespace use_subject_sides_test

}  // namespace rothmel::battle::test
