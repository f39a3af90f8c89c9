// The demo's floor-wide uses read back from the built demo tables (the demo_data target): the
// trapper's ring traps of two kinds with their deck in the tuning values, the boss's alert and
// darkness, the traps laid over the rooms from the battle parameters, and the fragile potion
// stack with the tuning values of its breaking.
#include <gtest/gtest.h>

#include <array>

#include "battle/btConfig.h"
#include "battle/demo_battle_fixture.h"
#include "zentlib/data/battle_params.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {

namespace demo_floor_test {

// The ids that begin with 0x03 are looked up as skill rows and those that begin with 0x01 as unit
// rows. Each test asserts the looked-up row against null first, because the field reads after it
// go straight through the pointer.
constexpr std::int32_t kDemoRingTraps = 0x030000e0;
constexpr std::int32_t kDemoAlert = 0x030000e1;
constexpr std::int32_t kDemoDarkness = 0x030000e2;
constexpr std::int32_t kDemoRoomTraps = 0x030000e3;
constexpr std::int32_t kDemoSnare = 0x010001b0;
constexpr std::int32_t kDemoSpikes = 0x010001b1;
constexpr std::int32_t kDemoPotionStack = 0x010001b3;

using demo_floor = demo_battle_fixture;

TEST_F(demo_floor, the_trapper_rings_itself_with_two_kinds_of_trap_from_the_tuning_deck)
{
    const info::skillinf_t* rings = find_skillinf(kDemoRingTraps);
    ASSERT_NE(rings, nullptr);
    EXPECT_EQ(rings->kind, 59);
    // These fields are read by byte offset, so the type given must have the stored width. The
    // bytes 0, 2, 0, 0 from 0x24 on are four separate values; read as one little-endian word they
    // would give 512.
    EXPECT_EQ(fields::read_at<std::int16_t>(*rings, 0x20), 1);
    EXPECT_EQ((std::array{fields::read_at<std::int8_t>(*rings, 0x24), fields::read_at<std::int8_t>(*rings, 0x25),
                          fields::read_at<std::int8_t>(*rings, 0x26), fields::read_at<std::int8_t>(*rings, 0x27)}),
              (std::array<std::int8_t, 4>{0, 2, 0, 0}));
    EXPECT_EQ(fields::read_at<float>(*rings, 0x38), 1.0f);
    // Keys 205 and 207 hold the two trap ids, and 206 and 208 the number that goes with each.
    // Every default differs from the expected value, so a missing key fails: 209 should be 0 and
    // so falls back to -1.
    EXPECT_EQ(bt_config_int(205, 0), kDemoSnare);
    EXPECT_DOUBLE_EQ(bt_config_double(206, 0.0), 1.0);
    EXPECT_EQ(bt_config_int(207, 0), kDemoSpikes);
    EXPECT_DOUBLE_EQ(bt_config_double(208, 0.0), 2.0);
    EXPECT_EQ(bt_config_int(209, -1), 0);
    for (const std::int32_t trap : {kDemoSnare, kDemoSpikes}) {
        const info::unitinf_t* record = find_unitinf(trap);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->type, 4);
        // Only bit 0x04 of the byte is checked; the other bits may take any value.
        EXPECT_EQ(fields::read_at<std::uint8_t>(*record, 71) & 0x04, 0x04);
    }
}

TEST_F(demo_floor, the_boss_raises_the_alert_with_the_traits_texts_and_darkens_the_floor)
{
    const info::skillinf_t* alert = find_skillinf(kDemoAlert);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->kind, 31);
    // The cast turns the unsigned literal into the lowest 32-bit integer, -2147483648, and gives
    // the three elements one type, which the array's type deduction needs.
    EXPECT_EQ((std::array{alert->params[0], alert->params[1], alert->params[2]}),
              (std::array{20, 2, static_cast<std::int32_t>(0x80000000u)}));
    EXPECT_EQ(fields::read_at<float>(*alert, 0x34), 0.5f);
    const info::skillinf_t* darkness = find_skillinf(kDemoDarkness);
    ASSERT_NE(darkness, nullptr);
    EXPECT_EQ(darkness->kind, 72);
    // 52 is 0x34, the offset the alert's float is read from above.
    EXPECT_EQ(fields::read_at<float>(*darkness, 52), 0.5f);
}

TEST_F(demo_floor, the_room_traps_read_their_area_ratio_and_deck_from_the_battle_parameters)
{
    const info::skillinf_t* traps = find_skillinf(kDemoRoomTraps);
    ASSERT_NE(traps, nullptr);
    EXPECT_EQ(traps->kind, 66);
    // The order counts: the built file goes into the fixture's folder, the current parameters are
    // cleared, and only then is the skill's entry looked up.
    folder_.write("btParam", demo_file_bytes(demo_stage() / "data" / "btParam.dat"));
    set_bt_param(nullptr);
    const document_value_t& param = bt_param_lookup(kDemoRoomTraps);
    // The fallback of 0.25 would show up as a failure if the entry had no ratio of its own.
    EXPECT_DOUBLE_EQ(bt_param_number(param, "area-ratio", 0.25), 0.1);
    const deliverable_units_t deck = deliverable_list(param, 0);
    ASSERT_EQ(deck.entries.size(), 2u);
    EXPECT_EQ(deck.entries[0].second->id, kDemoSnare);
    EXPECT_EQ(deck.entries[1].second->id, kDemoSpikes);
    // Past the last deck the counter keeps drawing from it.
    EXPECT_EQ(deliverable_list(param, 5).entries.size(), 2u);
    // The entry is held by reference, so the parameters are cleared only after its last use.
    set_bt_param(nullptr);
}

TEST_F(demo_floor, the_potion_stack_is_fragile_and_its_breaking_is_tuned)
{
    const info::unitinf_t* potion = find_unitinf(kDemoPotionStack);
    ASSERT_NE(potion, nullptr);
    EXPECT_TRUE(potion->is_race_0x21000061());
    EXPECT_EQ(potion->stack_init, 3);
    // No expected value is negative, so the fallback of -1 marks a key that is not in the tuning
    // values.
    EXPECT_DOUBLE_EQ(bt_config_double(227, -1.0), 0.25);
    EXPECT_DOUBLE_EQ(bt_config_double(228, -1.0), 3.0);
    EXPECT_DOUBLE_EQ(bt_config_double(229, -1.0), 1.0);
    EXPECT_DOUBLE_EQ(bt_config_double(230, -1.0), 0.5);
}

}  // namespace demo_floor_test

}  // namespace rothmel::battle::test
