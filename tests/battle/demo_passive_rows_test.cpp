// The demo enemy's passive rows of the logic's callback kinds, read from the built tables and
// answered by their named functions. Needs the demo data of the build (the demo_data target).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "battle/demo_battle_fixture.h"
#include "battle/support/action_passive_callbacks.h"
#include "battle/support/turn_passive_callbacks.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {
namespace {

constexpr std::int32_t kDemoArmoured = 0x01000103;

using DemoPassiveRows = demo_battle_fixture;

TEST_F(DemoPassiveRows, EachCallbackKindOfTheDemoEnemyAnswersByItsRule)
{
    const auto [first, last] = find_passiveinf_range(kDemoArmoured);
    std::map<std::int32_t, const info::passiveinf_t*> by_kind;
    for (const info::passiveinf_t* row = first; row != last; ++row)
        by_kind[row->kind] = row;
    for (const std::int32_t kind : {104, 106, 121, 126, 134, 139, 140})
        ASSERT_TRUE(by_kind.contains(kind)) << kind;

    std::int32_t value = 0;
    bool flag = false;
    EXPECT_TRUE(target_rule_104(*by_kind[104], 0x03000001, value, flag));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(target_rule_106(*by_kind[106], 0x03000002, value, flag));
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(flag);

    bool found = false;
    EXPECT_TRUE(target_number_121_named(*by_kind[121], 0x03000001, 6, found));
    EXPECT_TRUE(found);

    skill_bonus_map_t bonuses;
    gather_skill_bonus_126(*by_kind[126], bonuses);
    ASSERT_EQ(bonuses.size(), 1u);
    EXPECT_EQ(bonuses.begin()->first, 1u);
    EXPECT_EQ(bonuses.begin()->second.size(), 2u);

    std::set<std::int32_t> conditions;
    add_summoned_condition(*by_kind[134], conditions);
    add_summoned_condition(*by_kind[134], conditions);
    EXPECT_EQ(conditions, std::set<std::int32_t>{kSummonedCondition});

    EXPECT_TRUE(skill_passes_by_139(*by_kind[139], 0x03000003));

    xorshift32_t engine(5);
    std::vector<const info::passiveinf_t*> drawn;
    gather_drawn_rows_140(*by_kind[140], rate_index_140(0x00, 0x02), engine, drawn);
    EXPECT_EQ(drawn.size(), 1u);
    EXPECT_EQ(engine.x, 5u);
}

}  // namespace
}  // namespace rothmel::battle::test
