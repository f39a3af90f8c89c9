// The demo's rows the uses read: a thrown potion, a skill with MP and TP costs, a two-step attack,
// the walkers' counter and the tuning keys of the TP pool and of breakage. Needs the demo data of
// the build (the demo_data target).
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/btConfig.h"
#include "battle/demo_battle_fixture.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {

namespace demo_use_rows_test {

constexpr std::int32_t kDemoPotionThrow = 0x03000050;
constexpr std::int32_t kDemoCostlySkill = 0x03000051;
constexpr std::int32_t kDemoTwoStepAttack = 0x03000052;
constexpr std::int32_t kDemoWalker = 0x01000102;

using DemoUseRows = demo_battle_fixture;

TEST_F(DemoUseRows, ThePotionFliesAndTheCostlySkillCostsMpAndAllTheTp)
{
    const info::skillinf_t* potion = find_skillinf(kDemoPotionThrow);
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(1, potion->kind);
    EXPECT_EQ(5, fields::read_at<std::int32_t>(*potion, 0x20));
    EXPECT_FLOAT_EQ(8.0f, fields::read_at<float>(*potion, 0x34));
    const info::skillinf_t* costly = find_skillinf(kDemoCostlySkill);
    ASSERT_NE(costly, nullptr);
    EXPECT_EQ(4, fields::read_at<std::int8_t>(*costly, 0x04));
    EXPECT_EQ(-3, fields::read_at<std::int8_t>(*costly, 0x05));
}

TEST_F(DemoUseRows, TheTwoStepAttackShowsTheAttackMotion)
{
    const info::skillinf_t* attack = find_skillinf(kDemoTwoStepAttack);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(2, attack->kind);
    EXPECT_EQ(0x23000001, fields::read_at<std::int32_t>(*attack, 0x08));
    EXPECT_EQ(0x80, fields::read_at<std::uint8_t>(*attack, 0x52));
}

TEST_F(DemoUseRows, WalkersCounterAndTheTuningKeysAreThere)
{
    const auto [first, last] = find_passiveinf_range(kDemoWalker);
    const bool counters = std::any_of(first, last, [](const info::passiveinf_t& row) {
        return fields::passive_kind(row) == 90 && row.rates[0] == 0.5f;
    });
    EXPECT_TRUE(counters);
    EXPECT_EQ(30, bt_config_int(3, -1));
    EXPECT_EQ(50, bt_config_int(4, -1));
    EXPECT_DOUBLE_EQ(0.25, bt_config_double(227, -1.0));
    EXPECT_DOUBLE_EQ(1.0, bt_config_double(229, -1.0));
}

}  // namespace demo_use_rows_test

}  // namespace rothmel::battle::test
