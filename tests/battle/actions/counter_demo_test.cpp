// The demo's thorn walker, read back from the built tables (the demo_data target): it pricks back
// at whoever strikes it, may wake up from a blow, and the tuning values of falling low and of
// the countdown condition hold the demo's numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "battle/act/hp_display.h"
#include "battle/btConfig.h"
#include "battle/demo_battle_fixture.h"
#include "battle/actions/struck_order.h"
#include "battle/logic/actions/condition_landing.h"
#include "battle/logic/actions/damage_cures.h"
#include "battle/support/seed_roles.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/unit_init.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {

namespace counter_demo_test {

// Ties the numbers in the demo's tables to what the battle code does with them. The first test
// only reads rows, while the later ones build units from the same tables and strike, hurt or
// weaken them. Expected values such as the prick's 3 or the share of 0.2 are demo data, so they
// have to change together with the tables.
constexpr std::int32_t kThornWalker = 0x01000110;
constexpr std::int32_t kThornPrick = 0x03000060;
constexpr std::int32_t kSword = 0x03000020;
constexpr std::int32_t kSleep = 0x24000008;

class demo_counter : public demo_battle_fixture {
protected:
    // The default sides value serves the counter and waking tests; the last test passes another
    // one to get a different hostility class.
    std::shared_ptr<unit::enemy_unit_t> thorn_walker(std::uint32_t sides = 0x0100)
    {
        return std::make_shared<unit::enemy_unit_t>(
            unit::make_unit_init(system_, find_unitinf(kThornWalker), {4, 3}, 0, sides, {1, 2, 3, 4}, nullptr));
    }

    // Gives the first passive row of that kind, or null when the walker has none, so callers
    // assert on the result before reading it.
    const info::passiveinf_t* walker_row(std::int32_t kind)
    {
        const auto [first, last] = find_passiveinf_range(kThornWalker);
        const auto found =
            std::find_if(first, last, [&](const info::passiveinf_t& row) { return fields::passive_kind(row) == kind; });
        return found != last ? &*found : nullptr;
    }

    system_t system_;
};

TEST_F(demo_counter, the_thorn_walker_counters_with_its_prick_and_may_wake_from_a_blow)
{
    const info::passiveinf_t* counter = walker_row(46);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(fields::passive_param(*counter, 0), kThornPrick);
    EXPECT_EQ(fields::read_at<std::uint8_t>(*counter, 0x1c), 1) << "logs the counter's damage";
    EXPECT_EQ(fields::read_at<std::uint8_t>(*counter, 0x1d), 1) << "remembers a defeat";
    EXPECT_EQ(fields::read_at<std::uint8_t>(*counter, 0x1e), 0) << "only a blow that hurts";
    const info::passiveinf_t* wakes = walker_row(55);
    ASSERT_NE(wakes, nullptr);
    EXPECT_EQ(fields::passive_param(*wakes, 0), kSleep);
    // The second rate is the one that applies to a hostile unit, so the walker wakes from half of
    // the blows.
    EXPECT_EQ(wakes->rates[1], 0.5f);
    const info::skillinf_t* prick = find_skillinf(kThornPrick);
    ASSERT_NE(prick, nullptr);
    EXPECT_EQ(prick->kind, 2);
}

TEST_F(demo_counter, the_heros_sword_on_the_thorn_walker_is_pricked_back)
{
    auto hero = std::make_shared<unit::player_unit_t>(
        unit::make_unit_init(system_, find_unitinf(kDemoHero), {3, 3}, 0, unit::kPlayerSide, {1, 2, 3, 4}, nullptr));
    hero->set_stored_hp(100.0, false);
    const auto walker = thorn_walker();
    unit::unit_snapshot_t user(hero);
    logic::target_list targets;
    targets.push_back(std::make_unique<unit::unit_snapshot_t>(walker));
    // The sword as the table has it, sure to hit for the test.
    info::skillinf_t sword = *find_skillinf(kSword);
    // This changes a local copy of the row, so the sword in the table keeps its own hit value.
    fields::write_at<std::int8_t>(sword, 0x29, 100);
    act::action_t order;
    ASSERT_TRUE(strike_first_target(order, user, targets, sword));
    // The sword's damage is only bounded here, while the prick is checked exactly: 100 less 3
    // leaves 97.
    EXPECT_LT(walker->stored_hp(), 45.0);
    EXPECT_EQ(hero->stored_hp(), 97.0) << "the prick's fixed 3";
    // The counter's loss is stored on the user's side of the order, as a negative amount, and is
    // present only if the counter happened.
    ASSERT_TRUE(order.user.hp_change);
    EXPECT_EQ(act::hp_change_amount(*order.user.hp_change), -3);
}

TEST_F(demo_counter, a_blow_gives_the_sleeping_walker_its_one_chance_to_wake)
{
    const auto walker = thorn_walker();
    unit::add_passives_of(*walker, kSleep, 3.0);
    ASSERT_TRUE(logic::carries_condition(*walker, kSleep));
    // The seed word must be read before the call, or there would be nothing to compare the draw
    // with.
    const std::uint32_t before = dungeon_instance().get().words[seed_position(seed_role_t::cure_second)];
    unit::unit_snapshot_t damaged(walker);
    act::action_t order;
    const bool woke = logic::cure_conditions_on_damage(order, damaged, nullptr);
    EXPECT_NE(dungeon_instance().get().words[seed_position(seed_role_t::cure_second)], before)
        << "a hostile unit's chance is drawn on the second cure word";
    // At a chance of one half either result is right, so the test asks only that the returned
    // value agrees with the condition being gone.
    EXPECT_EQ(woke, !logic::carries_condition(*walker, kSleep));
}

TEST_F(demo_counter, a_leading_walker_at_a_fifth_of_its_hp_is_dying_and_the_countdown_lasts_twelve_turns)
{
    // The fallback of -1 differs from the expected number, so a missing entry fails the test
    // instead of passing unseen.
    EXPECT_EQ(bt_config_double(26, -1.0), 0.2);
    // Tuning value 26 is the share of units outside the ordinary enemies' own rule: here a walker
    // of the second hostility class.
    const auto walker = thorn_walker(0x0300);
    const double fifth = 0.2 * walker->max_hp();
    walker->set_stored_hp(fifth, false);
    // The limit itself counts as dying. With a maximum of 50, for example, 10 would be dying and
    // 11 would not.
    EXPECT_TRUE(walker->is_dying()) << "at a fifth of " << walker->max_hp();
    walker->set_stored_hp(fifth + 1.0, false);
    EXPECT_FALSE(walker->is_dying());
    EXPECT_EQ(bt_config_int(180, -1), 12);
}

}  // namespace counter_demo_test

}  // namespace rothmel::battle::test
