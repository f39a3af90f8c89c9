// The demo's conditions, its poison strike and the condition passives of its units, read back
// from the built tables (the demo_data target).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "battle/demo_battle_fixture.h"
#include "battle/logic/actions/condition_put.h"
#include "battle/logic/actions/effect_list.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {

namespace condition_demo_test {

constexpr std::int32_t kPoison = 0x24000001;
constexpr std::int32_t kConfusion = 0x24000004;
constexpr std::int32_t kHug = 0x24000007;
constexpr std::int32_t kSleep = 0x24000008;
constexpr std::int32_t kPoisonStrike = 0x03000030;

using demo_conditions = demo_battle_fixture;

// Reads the ranges for all three side slots, because a record may hold different bounds per side
// and the demo is expected to use the same ones everywhere.
TEST_F(demo_conditions, the_conditions_carry_their_ranges_flags_and_rows)
{
    struct case_t {
        std::int32_t id;
        std::int16_t lo;
        std::int16_t hi;
        std::int32_t first_passive_kind;
    };
    // Poison, confusion and hug have equal bounds and so a fixed length; hug's 0x7fff is the
    // unlimited value. Only sleep, with 3 to 5, leaves a range to draw from.
    for (const case_t& c : {case_t{kPoison, 10, 10, 22}, case_t{kConfusion, 4, 4, 7}, case_t{kHug, 0x7fff, 0x7fff, 7},
                            case_t{kSleep, 3, 5, 54}}) {
        const info::conditioninf_t* record = find_conditioninf(c.id);
        ASSERT_NE(record, nullptr) << std::hex << c.id;
        for (int side = 0; side < 3; ++side) {
            EXPECT_EQ(fields::condition_duration_bound(*record, 1, side, 0), c.lo) << std::hex << c.id;
            EXPECT_EQ(fields::condition_duration_bound(*record, 1, side, 1), c.hi) << std::hex << c.id;
        }
        const auto [first, last] = find_passiveinf_range(c.id);
        // An empty range has no first row, so this must stop the test before first is
        // dereferenced.
        ASSERT_NE(first, last) << std::hex << c.id;
        EXPECT_EQ(fields::passive_kind(*first), c.first_passive_kind) << std::hex << c.id;
    }
    EXPECT_EQ(find_conditioninf(kPoison)->flags & 0x10, 0x10) << "poison is a bad condition";
    EXPECT_EQ(fields::condition_adjustment(*find_conditioninf(kSleep), true), 1);
}

// The row order matters: the attack (kind 2) has to come before the row that puts the condition
// (kind 4). The size is asserted first because both rows are then read by index.
TEST_F(demo_conditions, the_poison_strike_attacks_then_poisons)
{
    const info::skillinf_t* strike = find_skillinf(kPoisonStrike);
    ASSERT_NE(strike, nullptr);
    const std::vector<const info::skillinf_t*> rows = logic::build_effect_list(*strike);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->kind, 2);
    EXPECT_EQ(rows[1]->kind, 4);
    const info::skillinf_t& poisoning = *rows[1];
    EXPECT_EQ(fields::read_at<std::int32_t>(poisoning, 0x20), kPoison);
    // All three duration words defer to the condition record, so the strike's poison takes the 10
    // turns set there.
    for (std::size_t offset : {0x24, 0x28, 0x2c})
        EXPECT_EQ(fields::read_at<std::int32_t>(poisoning, offset), logic::kDurationFromTable) << offset;
    EXPECT_EQ(fields::read_at<float>(poisoning, 0x34), 0.5f);
    // NaN marks a chance that is not set. It compares unequal even to itself, so it needs isnan
    // rather than an equality check.
    EXPECT_TRUE(std::isnan(fields::read_at<float>(poisoning, 0x38))) << "the adjacent chance applies everywhere";
}

// The hero's kind 100 row is a breaker with factor 2 for poison, and the slime's kind 3 row a
// resistance of 0.5.
TEST_F(demo_conditions, the_units_carry_the_condition_passives)
{
    struct case_t {
        std::int32_t source;
        std::int32_t kind;
        float first_rate;
    };
    for (const case_t& c : {case_t{kDemoHero, 100, 2.0f}, case_t{kDemoSlime, 3, 0.5f}, case_t{kDemoBoss, 2, 0.25f}}) {
        const auto [first, last] = find_passiveinf_range(c.source);
        // A source may own several passive rows, so the row is searched by kind and its position
        // is left open. If none matches, found equals last and must not be dereferenced.
        const auto found = std::find_if(first, last, [&](const info::passiveinf_t& row) {
            return fields::passive_kind(row) == c.kind;
        });
        ASSERT_NE(found, last) << std::hex << c.source << " kind " << std::dec << c.kind;
        EXPECT_EQ(fields::passive_param(*found, 0), kPoison);
        // Exact comparison works because 2.0, 0.5 and 0.25 have exact binary float values.
        EXPECT_EQ(found->rates[0], c.first_rate);
    }
}

}  // namespace condition_demo_test

}  // namespace rothmel::battle::test
