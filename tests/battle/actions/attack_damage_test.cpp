// The attack's damage formula: the base value, defence, the row's fixed rules, the rounding and
// the lethal and critical rolls with the stored seeds they step.
#include "battle/logic/actions/attack_damage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/random.h"
#include "battle/actions/attack_fixture.h"

namespace rothmel::battle::test {

namespace attack_damage_test {

using logic::attack_damage;
using logic::condition_source_t;
using logic::damage_inputs_t;
using logic::damage_result_t;

// Calls the damage formula directly, without landing a blow, and compares the exact double it
// returns. strike builds a new attacker and target, wraps them in snapshots and passes on the HP
// to reckon with and whether to roll. The cases without rolls show the row's rules alone; those
// with rolls also compare the stored lethal and critical seeds before and after. Seeds outlast a
// strike, so each expectation starts from the seed read just before it.
class attack_damage_fixture : public attack_fixture {
protected:
    // target_hp is given apart from the unit, so a case can reckon with 1.5 HP for a kTarget50
    // without changing the unit.
    damage_result_t strike(const attack_row_values_t& values, std::int32_t race, double target_hp, bool with_rolls)
    {
        const auto attacker = striker();
        const auto defender = target(race);
        const unit::unit_snapshot_t user(attacker);
        const unit::unit_snapshot_t aimed(defender);
        condition_source_t source(*attacker);
        const info::skillinf_t row = attack_row(values);
        const damage_inputs_t inputs{user, source, aimed, row, nullptr, target_hp, false, false, with_rolls};
        return attack_damage(inputs);
    }
};

struct damage_case_t {
    std::string name;
    attack_row_values_t row;
    std::int32_t target;
    double target_hp;
    double damage;
};

TEST_F(attack_damage_fixture, the_row_rules_shape_the_damage_without_rolls)
{
    // The target's third stat is 10, so defence takes 5: 30 becomes 25, and 1.5 x 40 + 2 - 5 gives
    // 57. An addend of 2 would fall to -3 and is raised to 1. The exact lethal value lies just
    // under 58 for 57 HP; neither it nor the 0.4999999999999998 is truncated to a whole number.
    const std::vector<damage_case_t> cases = {
        {"a fixed 12.5 without defence truncates to 12", {.f0 = 0x91, .addend = 12.5f}, kTarget350, 350.0, 12.0},
        {"a fixed 30 loses half the target's third stat", {.f0 = 0x11, .addend = 30.0f}, kTarget350, 350.0, 25.0},
        {"scale x second stat + addend, less half the defence", {.f0 = 0x01, .scale = 1.5f, .addend = 2.0f},
         kTarget350, 350.0, 57.0},
        {"half damage", {.f0 = 0x91, .f1 = 0x04, .addend = 30.0f}, kTarget350, 350.0, 15.0},
        {"exactly one point", {.f0 = 0x91, .f1 = 0x40, .addend = 30.0f}, kTarget350, 350.0, 1.0},
        {"no damage", {.f0 = 0xB1, .addend = 30.0f}, kTarget350, 350.0, 0.0},
        {"defence never takes the damage below 1", {.f0 = 0x11, .addend = 2.0f}, kTarget350, 350.0, 1.0},
        {"exact lethal on 57 HP", {.f0 = 0x01, .f1 = 0x08}, kTarget57, 57.0, 57.99999999999999},
        {"non-lethal 80 on 50 HP keeps 1 HP", {.f0 = 0x91, .f2 = 0x01, .addend = 80.0f}, kTarget50, 50.0, 49.0},
        {"non-lethal on 1.5 HP", {.f0 = 0x91, .f2 = 0x01, .addend = 80.0f}, kTarget50, 1.5, 0.4999999999999998},
    };
    for (const damage_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const damage_result_t result = strike(c.row, c.target, c.target_hp, false);
        EXPECT_EQ(result.damage, c.damage);
        EXPECT_FALSE(result.lethal);
        EXPECT_FALSE(result.critical);
    }
}

TEST(attack_damage_rounding, truncates_toward_zero_and_holds_the_magnitude_at_two_to_the_31)
{
    // -3.7 gives -3, where rounding down would give -4, and NaN becomes 0. The limit 2147483648 is
    // one more than the largest signed 32-bit value; 3.0e9 and infinity both end there.
    const std::vector<std::pair<double, double>> cases = {
        {12.5, 12.0},
        {-3.7, -3.0},
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {3.0e9, 2147483648.0},
        {-3.0e9, -2147483648.0},
        {2147483647.9, 2147483647.0},
        {std::numeric_limits<double>::infinity(), 2147483648.0},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(logic::truncate_damage(in), out);
    }
}

TEST(attack_damage_rounding, lethal_values_are_all_nines_below_the_next_power_of_ten)
{
    // The result is the last double below the power of ten strictly above the HP: 350 and 123 both
    // give just under 1000, while 1000 itself goes on to just under 10000.
    EXPECT_EQ(logic::lethal_value(350.0), 999.9999999999999);
    EXPECT_EQ(logic::lethal_value(123.0), 999.9999999999999);
    EXPECT_EQ(logic::lethal_value(1000.0), 9999.999999999998);
    EXPECT_EQ(logic::lethal_value(1.0), 9.999999999999998);
}

TEST_F(attack_damage_fixture, a_sure_lethal_hit_on_350_hp_deals_the_all_nines_value_without_a_draw)
{
    const std::uint32_t lethal_seed = seed_now(seed_role_t::lethal);
    const std::uint32_t critical_seed = seed_now(seed_role_t::critical);
    const attack_row_values_t row{.f0 = 0x91, .f1 = 0x01, .addend = 40.0f, .listed_race = kListedRace};
    const damage_result_t result = strike(row, kTarget350, 350.0, true);
    EXPECT_TRUE(result.lethal);
    EXPECT_FALSE(result.critical);
    EXPECT_EQ(result.damage, 999.9999999999999);
    EXPECT_EQ(seed_now(seed_role_t::lethal), lethal_seed);
    EXPECT_EQ(seed_now(seed_role_t::critical), critical_seed);
}

TEST_F(attack_damage_fixture, no_damage_rows_deal_nothing_but_keep_the_lethal_result)
{
    const attack_row_values_t row{.f0 = 0xB1, .f1 = 0x01, .addend = 40.0f, .listed_race = kListedRace};
    const damage_result_t result = strike(row, kTarget350, 350.0, true);
    // The flag stands beside a damage of 0, so a caller cannot take lethal to mean that HP is
    // lost.
    EXPECT_TRUE(result.lethal);
    EXPECT_EQ(result.damage, 0.0);
}

struct critical_case_t {
    std::string name;
    std::uint8_t byte54;
    int critical_steps;
};

TEST_F(attack_damage_fixture, critical_30_hit_80_lethal_0_always_hits_hard_without_a_draw)
{
    const std::vector<critical_case_t> cases = {
        {"secondary class: the seed stays", 0x80, 0},
        {"otherwise the roll first steps its seed once", 0x00, 1},
    };
    for (const critical_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t critical_seed = seed_now(seed_role_t::critical);
        const std::uint32_t lethal_seed = seed_now(seed_role_t::lethal);
        // With lethal at 0 the lethal seed stays put. The critical is sure in both cases, yet
        // without the 0x80 in byte54 it still costs one step of its seed.
        const attack_row_values_t row{.f0 = 0x91, .critical = 30, .hit = 80, .addend = 20.0f, .byte54 = c.byte54};
        const damage_result_t result = strike(row, kTarget350, 350.0, true);
        EXPECT_TRUE(result.critical);
        EXPECT_FALSE(result.lethal);
        // The critical is reported by its flag alone: the addend of 20 comes back as 20.
        EXPECT_EQ(result.damage, 20.0);
        EXPECT_EQ(seed_now(seed_role_t::critical), stepped(critical_seed, c.critical_steps));
        EXPECT_EQ(seed_now(seed_role_t::lethal), lethal_seed);
    }
}

TEST_F(attack_damage_fixture, the_lethal_roll_comes_first_and_a_lethal_hit_skips_the_critical_roll)
{
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // Each pass sets the lethal seed, while the critical seed runs on from the pass before.
        // The multiplier is odd, so no product for 1 to 40 wraps to 0, the state an xorshift
        // generator cannot leave.
        stored_seed(seed_role_t::lethal) = seed * 0x9E3779B1u;
        const std::uint32_t lethal_seed = seed_now(seed_role_t::lethal);
        const std::uint32_t critical_seed = seed_now(seed_role_t::critical);
        // The draws are foretold on copies, so the stored seeds stay put until strike. A chance of
        // 10 is compared as 0.1, and strictly: a draw of exactly 0.1 does not count.
        xorshift32_t lethal_copy(lethal_seed);
        const bool lethal_expected = 0.1 > canonical_double(lethal_copy);
        xorshift32_t critical_copy(critical_seed);
        const bool critical_expected = !lethal_expected && 0.1 > canonical_double(critical_copy);

        const attack_row_values_t row{.f0 = 0x91, .critical = 10, .hit = 50, .lethal = 10, .addend = 20.0f};
        const damage_result_t result = strike(row, kTarget350, 350.0, true);
        EXPECT_EQ(result.lethal, lethal_expected);
        EXPECT_EQ(result.critical, critical_expected);
        EXPECT_EQ(seed_now(seed_role_t::lethal), stepped(lethal_seed, 2));
        // A roll made here moves its seed two steps; after a lethal hit the critical seed does not
        // move at all.
        EXPECT_EQ(seed_now(seed_role_t::critical), stepped(critical_seed, lethal_expected ? 0 : 2));
    }
}

TEST_F(attack_damage_fixture, estimates_and_partners_never_roll)
{
    const std::uint32_t lethal_seed = seed_now(seed_role_t::lethal);
    const std::uint32_t critical_seed = seed_now(seed_role_t::critical);
    // Each chance is 50, so only the missing rolls keep both flags false. The seeds must stay as
    // well, or asking for an estimate would change the rolls of later strikes.
    const attack_row_values_t row{.f0 = 0x91, .critical = 50, .hit = 50, .lethal = 50, .addend = 20.0f};
    const damage_result_t result = strike(row, kTarget350, 350.0, false);
    EXPECT_FALSE(result.lethal);
    EXPECT_FALSE(result.critical);
    EXPECT_EQ(result.damage, 20.0);
    EXPECT_EQ(seed_now(seed_role_t::lethal), lethal_seed);
    EXPECT_EQ(seed_now(seed_role_t::critical), critical_seed);
}

}  // namespace attack_damage_test

}  // namespace rothmel::battle::test
