// The demo's restore, level and oust skills, the restore test's tuning keys and the level
// drain's usage rate, read back from the built demo tables (the demo_data target).
#include <gtest/gtest.h>

#include "battle/btConfig.h"
#include "battle/demo_battle_fixture.h"
#include "battle/logic/actions/effect_list.h"
#include "zentlib/data/battle_params.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {

namespace demo_vitals_test {

// All three are ids of skill rows. The level drain's id also finds its entry in the battle
// parameters, so the row and the entry must keep the same id.
constexpr std::int32_t kDemoHeal = 0x03000040;
constexpr std::int32_t kDemoLevelDrain = 0x03000041;
constexpr std::int32_t kDemoOust = 0x03000042;

using demo_vitals = demo_battle_fixture;

TEST_F(demo_vitals, the_heros_heal_restores_thirty_hp_to_the_party)
{
    const info::skillinf_t* heal = find_skillinf(kDemoHeal);
    ASSERT_NE(heal, nullptr);
    EXPECT_EQ(heal->kind, 3);
    EXPECT_EQ(fields::read_at<std::int32_t>(*heal, 0x24), 23);
    EXPECT_EQ(fields::read_at<float>(*heal, 0x38), 30.0f);
    EXPECT_EQ(fields::read_at<float>(*heal, 0x3c), 1.0f);
    // The whole filter is compared, so a bit set beyond the lowest three fails as well.
    EXPECT_EQ(heal->target_filter, 0x07);
}

TEST_F(demo_vitals, the_level_drain_lowers_every_class_and_carries_its_usage_rate_row)
{
    const info::skillinf_t* drain = find_skillinf(kDemoLevelDrain);
    ASSERT_NE(drain, nullptr);
    EXPECT_EQ(drain->kind, 8);
    EXPECT_EQ((std::array{drain->params[0], drain->params[1], drain->params[2]}), (std::array{-1, -1, -1}));
    // The drain's row expands to two effects, and the one of kind 65 must come second. The size is
    // asserted first because the second entry is read right after it.
    const std::vector<const info::skillinf_t*> effects = logic::build_effect_list(*drain);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[1]->kind, 65);

    const info::skillinf_t* oust = find_skillinf(kDemoOust);
    ASSERT_NE(oust, nullptr);
    EXPECT_EQ(oust->kind, 23);
}

TEST_F(demo_vitals, the_restore_tests_tuning_keys_and_the_usage_rate_read_back)
{
    // Key 36 really holds zero; the fallback of -1 tells that stored zero from a missing key.
    EXPECT_DOUBLE_EQ(bt_config_double(34, -1.0), 0.9);
    EXPECT_DOUBLE_EQ(bt_config_double(35, -1.0), 1.5);
    EXPECT_DOUBLE_EQ(bt_config_double(36, -1.0), 0.0);
    EXPECT_DOUBLE_EQ(bt_config_double(37, -1.0), 1.0);

    folder_.write("btParam", demo_file_bytes(demo_stage() / "data" / "btParam.dat"));
    set_bt_param(nullptr);
    // The entry's members and the rule inside them both come back as pointers, so each is asserted
    // before it is followed.
    const document_object_t* members = bt_param_lookup(kDemoLevelDrain).as_object();
    ASSERT_NE(members, nullptr);
    const document_value_t* rule = members->find("usage-rate");
    ASSERT_NE(rule, nullptr);
    EXPECT_DOUBLE_EQ(bt_param_number(*rule, "life", 0.0), 0.9);
    // The position comes from a callable: 7 under "distance" gives 0.5 and 1 under "friendly-unit"
    // gives 0.25. The fallbacks 1.0 and 0.0 differ from both results.
    EXPECT_DOUBLE_EQ(bt_param_number_at(*rule, "distance", [] { return 7u; }, 1.0), 0.5);
    EXPECT_DOUBLE_EQ(bt_param_number_at(*rule, "friendly-unit", [] { return 1u; }, 0.0), 0.25);
    set_bt_param(nullptr);
}

}  // namespace demo_vitals_test

}  // namespace rothmel::battle::test
