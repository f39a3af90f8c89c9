// The attack's hit test: the fixed rules before the roll, the percentage roll on the attack's
// own seed, and the memo that answers a second question about a unit without a draw.
#include "battle/logic/actions/attack_hit.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/actions/attack_fixture.h"

namespace rothmel::battle::test {

namespace attack_hit_test {

// Checks both the answer of the hit test and what it costs in draws. Each case runs against a new
// 350-HP target with an empty memo, then asks again with the same memo and expects the same answer
// from an unmoved seed. A last test marks the target in its snapshot and expects a hit that leaves
// the memo empty.
struct hit_case_t {
    std::string name;
    attack_row_values_t row;
    double stored_hp;
    bool stats_record;
    bool hit;
    int steps;  // -1: whatever the roll gives, two steps
};

TEST_F(attack_fixture, the_hit_test_rolls_only_what_the_rules_leave_open)
{
    const std::vector<hit_case_t> cases = {
        {"hit 0 misses without a draw", {.hit = 0}, 350.0, false, false, 0},
        {"hit 100 hits without a draw", {.hit = 100}, 350.0, false, true, 0},
        {"a fallen target is hit", {.hit = 0}, 0.5, false, true, 0},
        {"exact lethal rows miss the living", {.f1 = 0x08, .hit = 100}, 350.0, false, false, 0},
        {"a use on fixed statistics misses", {.hit = 100}, 350.0, true, false, 0},
        {"hit 50 draws twice from the attack's seed", {.hit = 50}, 350.0, false, false, -1},
    };
    for (const hit_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, because the hit 50 case moves the stored seed.
        const std::uint32_t seed = seed_now(seed_role_t::attack_hit);
        const auto defender = target(kTarget350);
        // The fallen case stores 0.5, not 0: a remainder that small already counts as fallen and
        // beats the row's hit of 0.
        defender->set_stored_hp(c.stored_hp, false);
        unit::unit_snapshot_t aimed(defender);
        hit_memo_t memo;
        const info::skillinf_t row = attack_row(c.row);
        const bool hit = logic::attack_hit_test(memo, aimed, row, c.stats_record, nullptr);
        // The rolled case has no fixed answer, so its hit field is not compared; its two steps of
        // the seed are checked below.
        if (c.steps >= 0) {
            EXPECT_EQ(hit, c.hit);
        }
        EXPECT_EQ(seed_now(seed_role_t::attack_hit), stepped(seed, c.steps < 0 ? 2 : c.steps));
        const std::uint32_t after = seed_now(seed_role_t::attack_hit);
        EXPECT_EQ(logic::attack_hit_test(memo, aimed, row, c.stats_record, nullptr), hit);
        EXPECT_EQ(seed_now(seed_role_t::attack_hit), after);
    }
}

TEST_F(attack_fixture, a_target_marked_by_its_passives_is_hit_at_once)
{
    const auto defender = target(kTarget350);
    unit::unit_snapshot_t aimed(defender);
    // The mark is set on the snapshot, not on the unit, and it outweighs a row that would
    // otherwise miss.
    aimed.results.avoidance[kResistedBy105] = 1;
    hit_memo_t memo;
    EXPECT_TRUE(logic::attack_hit_test(memo, aimed, attack_row({.hit = 0}), false, nullptr));
    EXPECT_TRUE(memo.empty());
}

}  // namespace attack_hit_test

}  // namespace rothmel::battle::test
