// The factory lines and AI-test lines of the item, money, detection and follow-up kinds.
#include <gtest/gtest.h>

#include <typeinfo>

#include "battle/logic/actions/action_factory.h"
#include "battle/logic/actions/ai_test_kinds.h"
#include "battle/logic/actions/appraise_action.h"
#include "battle/logic/actions/curse_actions.h"
#include "battle/logic/actions/detection_actions.h"
#include "battle/logic/actions/effect_list.h"
#include "battle/logic/actions/follow_up_actions.h"
#include "battle/logic/actions/item_effects.h"
#include "battle/logic/actions/retreat_cremation.h"
#include "battle/logic/actions/steal_action.h"
#include "battle/logic/actions/take_money_action.h"

namespace rothmel::battle::test {

namespace item_kinds_test {

// Checks two lookups keyed by a row's kind number: the factory that builds an action object and
// the one that gives a kind's AI test. The first test compares the class built from a bare row,
// the second the function handed back; neither runs an action.
TEST(item_kinds, each_kind_makes_its_class)
{
    struct case_t {
        std::int32_t kind;
        const std::type_info& type;
    };
    const case_t cases[] = {
        {9, typeid(logic::curse_t)},          {14, typeid(logic::refine_t)},      {15, typeid(logic::append_t)},
        {16, typeid(logic::detector_t)},      {17, typeid(logic::retreat_t)},     {18, typeid(logic::cremation_t)},
        {36, typeid(logic::appraise_t)},      {37, typeid(logic::steal_t)},       {62, typeid(logic::take_t)},
        {67, typeid(logic::jamming_t)},       {78, typeid(logic::sweets_t)},      {79, typeid(logic::decurse_t)},
        {80, typeid(logic::append_vital_t)},  {83, typeid(logic::reset_hunger_t)}, {84, typeid(logic::handover_t)},
        {86, typeid(logic::ensuite_t)},
    };
    for (const case_t& c : cases) {
        info::skillinf_t row = logic::make_fixed_row(c.kind);
        // The action is given the address of row, so row is declared first and outlives it.
        const std::unique_ptr<logic::action_t> action = logic::create_action(logic::action_args_t{.effect = &row});
        ASSERT_NE(action, nullptr) << c.kind;
        // The dereference makes typeid report the class that was really built, such as curse_t for
        // kind 9, and not the base action_t; a class derived from the expected one would fail too.
        EXPECT_EQ(typeid(*action), c.type) << c.kind;
    }
}

TEST(item_kinds, the_weighed_kinds_have_their_ai_tests)
{
    EXPECT_EQ(logic::ai_test_of_kind(9), logic::curse_ai_test);
    EXPECT_EQ(logic::ai_test_of_kind(16), logic::detector_ai_test);
    EXPECT_EQ(logic::ai_test_of_kind(37), logic::steal_ai_test);
    EXPECT_EQ(logic::ai_test_of_kind(62), logic::take_ai_test);
    // Kind 36 has an action class in the table above but no AI test, which the lookup reports as
    // null.
    EXPECT_EQ(logic::ai_test_of_kind(36), nullptr) << "appraisal is not weighed";
}

}  // namespace item_kinds_test

}  // namespace rothmel::battle::test
