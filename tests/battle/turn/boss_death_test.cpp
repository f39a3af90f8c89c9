// A boss's defeat at a turn's end: while another boss lives only its own reserved records run; once none
// lives, every other hostile unit leaves the battle with its collapse after the boss's death
// animation, addressed with the killer when there is one, and the party stays.
#include "battle/logic/turn/boss_fall.h"

#include <gtest/gtest.h>

#include "battle/act/down_orders.h"
#include "battle/battle_system.h"
#include "battle/support/reservations.h"
#include "zentlib/store/save_document.h"
#include "battle/turn/use_fixture.h"

namespace rothmel::battle::test {

namespace boss_death_test {

constexpr std::uint32_t kBossSides = 0x0300;
constexpr double kDeathDelay = 0.75;

class BossDeath : public use_fixture {
public:
    system_t& battle() { return system_; }
};

std::vector<const act::dead_to_hide_like_t*> collapses(const act::order_list_t& orders)
{
    std::vector<const act::dead_to_hide_like_t*> found;
    for (const auto& order : orders)
        if (const auto* collapse = dynamic_cast<const act::dead_to_hide_like_t*>(order.get()))
            found.push_back(collapse);
    return found;
}

TEST_F(BossDeath, WhileAnotherBossLivesNobodyCollapses)
{
    goblin->sides = kBossSides;
    second_goblin->sides = kBossSides;
    goblin->set_stored_hp(0.0, false);
    act::order_list_t orders;
    logic::resolve_boss_death(orders, *goblin, hero.get(), kDeathDelay);
    EXPECT_TRUE(orders.empty());
    EXPECT_NE(nullptr, system_.find_unit(second_goblin->serial));
}

// The last boss falls: its minion collapses after the boss's death animation.
void expect_minion_collapse(BossDeath& test, unit::unit_t& boss, unit::unit_t& minion, unit::unit_t* killer)
{
    boss.sides = kBossSides;
    boss.set_stored_hp(0.0, false);
    act::order_list_t orders;
    logic::resolve_boss_death(orders, boss, killer, kDeathDelay);

    const std::vector<const act::dead_to_hide_like_t*> found = collapses(orders);
    ASSERT_EQ(1u, found.size());
    const act::dead_to_hide_like_t& collapse = *found[0];
    EXPECT_EQ(id_of(minion), collapse.target);
    EXPECT_EQ(minion.race(), collapse.sub_id);
    EXPECT_EQ(1, collapse.value);
    EXPECT_FALSE(collapse.vanish);
    EXPECT_DOUBLE_EQ(kDeathDelay, collapse.delay);
    if (killer != nullptr) {
        EXPECT_EQ((std::vector<std::int32_t>{id_of(minion), id_of(*killer)}), collapse.targets);
    } else {
        EXPECT_EQ(id_of(minion), collapse.unit);
        EXPECT_TRUE(collapse.targets.empty());
    }
    EXPECT_EQ(nullptr, test.battle().find_unit(minion.serial));
    EXPECT_NE(nullptr, test.battle().find_unit(boss.serial)) << "the boss is left to its own death";
}

// Each reserved record is run through the expiry step, which tells here whose record it was.
void reserve_for(const unit::unit_t& owner)
{
    std::unique_ptr<data::reserve_t> record = data::reserve_t::make(kDepartureReservation);
    record->a = id_of(owner);
    record->c = 9;
    dung2_instance().reserves.emplace(kDepartureReservation, std::move(record));
}

TEST_F(BossDeath, ABossRunsItsOwnReservationsAndTheLastOneRunsEveryRecord)
{
    dung2_instance().reserves.clear();
    goblin->sides = kBossSides;
    second_goblin->sides = kBossSides;
    reserve_for(*goblin);
    reserve_for(*second_goblin);
    std::vector<std::int32_t> ran;
    system_.hooks.reservation_expired.set(
        [&](const data::reserve_t& record, act::order_list_t&) { ran.push_back(record.a); });

    goblin->set_stored_hp(0.0, false);
    act::order_list_t orders;
    logic::resolve_boss_death(orders, *goblin, hero.get(), kDeathDelay);
    EXPECT_EQ((std::vector<std::int32_t>{id_of(*goblin)}), ran);
    EXPECT_EQ(1u, dung2_instance().reserves.size());

    ran.clear();
    second_goblin->set_stored_hp(0.0, false);
    logic::resolve_boss_death(orders, *second_goblin, hero.get(), kDeathDelay);
    EXPECT_EQ((std::vector<std::int32_t>{id_of(*second_goblin)}), ran);
    EXPECT_TRUE(dung2_instance().reserves.empty());
    system_.hooks.reservation_expired.set(nullptr);
}

TEST_F(BossDeath, TheLastBossKilledTakesItsMinionAlongWithTheKiller)
{
    expect_minion_collapse(*this, *goblin, *second_goblin, hero.get());
    EXPECT_NE(nullptr, system_.find_unit(hero->serial));
    EXPECT_NE(nullptr, system_.find_unit(companion->serial));
}

TEST_F(BossDeath, TheLastBossFallenByItselfTakesItsMinionAlone)
{
    expect_minion_collapse(*this, *goblin, *second_goblin, nullptr);
}

}  // namespace boss_death_test

}  // namespace rothmel::battle::test
