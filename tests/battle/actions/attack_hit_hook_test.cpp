// The turn ends' hit of a held unit's or a special trap's attack row: filled at start-up with the
// attack's own hit test and damage formula, and never rolling the action's lethal or critical hits.
#include "battle/logic/actions/attack_hit_hook.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/actions/attack_fixture.h"
#include "battle/unit/turn_end_hooks.h"

namespace rothmel::battle::test {

namespace attack_hit_hook_test {

class attack_hit_hook_fixture : public attack_fixture {
protected:
    void SetUp() override
    {
        attack_fixture::SetUp();
        logic::install_attack_hit_hook();
    }
    void TearDown() override
    {
        unit::compute_hit_hook.set(nullptr);
        attack_fixture::TearDown();
    }
};

struct hook_case_t {
    std::string name;
    attack_row_values_t row;
    std::optional<double> damage;
};

TEST_F(attack_hit_hook_fixture, the_hook_answers_the_attacks_hit_and_damage)
{
    const std::vector<hook_case_t> cases = {
        {"a sure hit deals the fixed 30 less half the defence", {.f0 = 0x11, .hit = 100, .addend = 30.0f}, 25.0},
        {"a row that never hits misses", {.f0 = 0x11, .hit = 0, .addend = 30.0f}, std::nullopt},
        {"a sure lethal chance is not rolled outside a skill use",
         {.f0 = 0x11, .critical = 0, .hit = 100, .lethal = 100, .addend = 30.0f},
         25.0},
        {"a sure critical chance is not rolled either", {.f0 = 0x11, .critical = 100, .hit = 100, .addend = 30.0f},
         25.0},
    };
    for (const hook_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t lethal_seed = seed_now(seed_role_t::lethal);
        const std::uint32_t critical_seed = seed_now(seed_role_t::critical);
        const auto attacker = striker();
        const auto defender = target(kTarget350);
        const info::skillinf_t row = attack_row(c.row);
        const std::optional<double> damage =
            unit::compute_hit_hook.call_or(std::optional<double>{}, row, *attacker, *defender, nullptr);
        EXPECT_EQ(damage, c.damage);
        EXPECT_EQ(seed_now(seed_role_t::lethal), lethal_seed);
        EXPECT_EQ(seed_now(seed_role_t::critical), critical_seed);
        EXPECT_EQ(defender->stored_hp(), 350.0) << "the hook computes; the turn end applies";
    }
}

TEST_F(attack_hit_hook_fixture, a_unit_striking_itself_is_hit_at_its_own_hp)
{
    const auto unit = target(kTarget50);
    unit->set_stored_hp(20.0, false);
    const std::optional<double> damage = unit::compute_hit_hook.call_or(
        std::optional<double>{}, attack_row({.f0 = 0x91, .f2 = 0x01, .hit = 100, .addend = 80.0f}), *unit, *unit,
        nullptr);
    // The non-lethal rule works from the present 20 HP, not the maximum of 50.
    EXPECT_EQ(damage, std::optional<double>(19.0));
}

}  // namespace attack_hit_hook_test

}  // namespace rothmel::battle::test
