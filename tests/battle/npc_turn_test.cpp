/*
 * Checks what units decide and count down from turn to turn: whether an NPC stays idle, gives
 * notice or acts, how well a companion hides, how passives, traps and field effects run out, and
 * when an enemy counts as present. The decisions go through step_decision, whose answer depends on
 * the active and notice_pending flags, the distance to an opponent, the current turn and two
 * hooks. The countdowns go through advance_conditions, which for the player returns a result
 * listing what changed.
 */
#include <gtest/gtest.h>

#include "battle/unit/lower.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::unit {
namespace {

using test::unit_fixture;

struct notice_case_t {
    std::int32_t distance;
    std::optional<std::int32_t> reach;  // btConfig 83
    std::int32_t decision;
};

TEST_F(unit_fixture, EnemyNoticesThePlayerWithinReach)
{
    // The rows sit on both sides of the limit: 4 against 5 without a setting, 6 against 7 with a
    // setting of 10. Those without one come first, since nothing in the loop takes a setting back.
    const notice_case_t cases[] = {
        {4, std::nullopt, kStepQuiet}, {5, std::nullopt, kStepNothing}, {6, 10, kStepQuiet}, {7, 10, kStepNothing}};
    for (const notice_case_t& c : cases) {
        system_.units.clear();
        if (c.reach)
            use_config({{83, *c.reach}});
        make_player({5, 5});
        auto enemy = make_enemy(test::kGoblin, 1, 0x0100, {5 + c.distance, 5});
        enemy->active = true;
        enemy->notice_pending = true;
        EXPECT_EQ(c.decision, enemy->step_decision(false)) << c.distance;
        // The flag is used up whatever the decision was, so a failed notice is not tried again on
        // its account.
        EXPECT_FALSE(enemy->notice_pending);
        EXPECT_EQ(c.decision == kStepQuiet ? 1u : 0u, enemy->ai().last_notice) << c.distance;
    }
}

TEST_F(unit_fixture, EnemyActsFromTheSecondTurnAfterNoticing)
{
    auto player = make_player({5, 5});
    auto enemy = make_enemy(test::kGoblin, 1, 0x0100, {7, 5});
    enemy->active = true;
    system_.turn.current = 2;
    EXPECT_EQ(kStepQuiet, enemy->step_decision(false));
    // The player goes far away right after being noticed on turn 2. Acting on turn 4 therefore
    // rests on the remembered notice and not on the distance at that time.
    player->move_to({30, 30});
    system_.turn.current = 3;
    EXPECT_EQ(kStepNothing, enemy->step_decision(false));
    system_.turn.current = 4;
    EXPECT_EQ(kStepAct, enemy->step_decision(false));

    // Being inactive outweighs the argument: true makes an active enemy act in the next test, but
    // not this one.
    enemy->active = false;
    EXPECT_EQ(kStepNothing, enemy->step_decision(true));
}

TEST_F(unit_fixture, EarlyTurnsOnlyUpdateUnlessTheHookNotices)
{
    auto enemy = make_enemy(test::kGoblin, 1, 0x0100, {7, 5});
    make_player({5, 5});
    enemy->active = true;
    std::int32_t updates = 0;
    system_.hooks.npc_turn_update.set([&](npc_unit_t&) { ++updates; });
    // The player is 2 cells away, yet the enemy stays idle: notice_pending was not set and the
    // turn has not been moved on.
    EXPECT_EQ(kStepNothing, enemy->step_decision(false));
    EXPECT_EQ(kStepAct, enemy->step_decision(true));
    // The update hook runs on both calls, the idle one and the one that acts.
    EXPECT_EQ(2, updates);
    system_.hooks.npc_notice_test.set([](npc_unit_t&) { return true; });
    EXPECT_EQ(kStepQuiet, enemy->step_decision(false));
}

TEST_F(unit_fixture, CompanionNoticesItsTargetOrTheFirstOpponent)
{
    make_player({5, 5});
    auto valet = make_valet(test::kCompanion, {6, 6}, 0);
    valet->active = true;
    const auto decide = [&] {
        // Set again for each decision, because a decision uses the flag up, as the enemy test
        // above shows.
        valet->notice_pending = true;
        return valet->step_decision(false);
    };
    EXPECT_EQ(kStepNothing, decide());  // the player is no opponent
    // The companion stands at {6, 6}, so this enemy is 4 cells away and is noticed; the move to
    // {11, 6} makes it 5.
    auto target = make_enemy(test::kGoblin, 1, 0x0100, {10, 6});
    EXPECT_EQ(kStepQuiet, decide());
    target->move_to({11, 6});
    EXPECT_EQ(kStepNothing, decide());
    valet->remembered_target = target;
    EXPECT_EQ(kStepNothing, decide());  // the target too is beyond 4
}

TEST_F(unit_fixture, CompanionHideLevelIsItsLargestRate)
{
    auto player = make_player();
    auto valet = make_valet(test::kCompanion, {6, 6}, 0);
    add_passives_of(*valet, test::kHiding, 9.0);
    add_passives_of(*valet, test::kHidingMore, 9.0);
    EXPECT_EQ(0.0, valet->hide_level());  // not active
    valet->active = true;
    // Two hiding passives give the larger rate, not a sum. The expected value is a float literal
    // on purpose: 0.7f widened to double differs from 0.7 by about 1e-8, more than
    // EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(0.7f, valet->hide_level());
    // This passive sits on the player and still brings the companion's level to 0.
    add_passives_of(*player, test::kBlinding, 9.0);
    EXPECT_EQ(0.0, valet->hide_level());
}

TEST_F(unit_fixture, Passive28AlternatesEachTurn)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    add_passives_of(*enemy, test::kAlternate28, 20.0);
    std::vector<std::int32_t> phases;
    for (int turn = 0; turn < 4; ++turn) {
        enemy->advance_conditions();
        phases.push_back(enemy->passive_28_counter());
    }
    EXPECT_EQ((std::vector<std::int32_t>{1, 0, 1, 0}), phases);
    // A fifth turn brings the counter back to 1, so the 0 expected below can come only from
    // clearing the entries.
    enemy->advance_conditions();
    clear_entries(*enemy);
    EXPECT_EQ(0, enemy->passive_28_counter());  // gone with the passive
}

TEST_F(unit_fixture, PlayerTurnCountsDownTrapsAndEndsFieldEffects)
{
    auto player = make_player();
    const auto trap = [&](std::int32_t rem) {
        auto object = std::make_shared<ltrap_t>(
            object_init_t{&system_, system_.take_serial(), find_unitinf(test::kHerb), 1, 1}, trap_state_t{0, false, rem});
        system_.lowers.add(object);
        return object;
    };
    auto short_lived = trap(1);
    auto lasting = trap(3);
    auto unlimited = trap(kTrapUnlimited);
    system_.field_conditions.flag_words[0] = 0x01;
    system_.field_conditions.effects = {{-1, 0x10}, {2, 0x20}};
    std::int32_t pending_list_clears = 0;
    system_.hooks.clear_dungeon_pending_list.set([&] { ++pending_list_clears; });

    auto first = player->advance_conditions();
    // The cast to a reference throws if another result type comes back. The object belongs to
    // first, which has to outlive this reference.
    auto& result = dynamic_cast<player_advance_result_t&>(*first);
    EXPECT_TRUE(result.traps_expired);
    // The trap with 1 turn left expires and the one with 3 goes on counting; the unlimited trap
    // appears in neither list.
    EXPECT_EQ(std::vector<std::shared_ptr<ltrap_t>>{short_lived}, result.expired_traps);
    EXPECT_EQ(std::vector<std::shared_ptr<ltrap_t>>{lasting}, result.counting_traps);
    EXPECT_EQ(nullptr, system_.lowers.find(short_lived->serial));
    EXPECT_TRUE(result.field_changed);
    // The flags before are those of the two effects, 0x10 | 0x20 = 0x30, without the flag word.
    // Afterwards the effect of -1 has ended, and the word joins the one that remains: 0x01 | 0x20
    // = 0x21.
    EXPECT_EQ(0x30u, result.field_flags_before);
    EXPECT_EQ(0x21u, system_.field_conditions.combined_flags);
    EXPECT_EQ(1u, system_.turn.counted);
    EXPECT_EQ(1, get_ivalue(32));
    EXPECT_EQ(1, pending_list_clears);

    auto second = player->advance_conditions();
    auto& again = dynamic_cast<player_advance_result_t&>(*second);
    EXPECT_TRUE(again.expired_traps.empty());
    EXPECT_FALSE(again.field_changed);
    EXPECT_EQ(kTrapUnlimited, unlimited->state.rem);
    // Two turns have passed: 3, then 2, then 1.
    EXPECT_EQ(1, lasting->state.rem);
    EXPECT_EQ(2, pending_list_clears);
}

TEST_F(unit_fixture, EnemyOffTheFloorIsNotPresent)
{
    // Same cell as the next enemy but another type: x below 0 makes this one absent, while type
    // 0x0100 is present there.
    auto waiting = make_enemy(test::kGoblin, 1, 0x0800, {-1, 3});
    EXPECT_FALSE(waiting->is_present());
    auto placed_side = make_enemy(test::kGoblin, 1, 0x0100, {-1, 3});
    EXPECT_TRUE(placed_side->is_present());
    auto placed = make_enemy(test::kGoblin, 1, 0x0100, {4, 3});
    EXPECT_TRUE(placed->is_present());
    placed->active = true;
    // The hidden flag makes an enemy absent even though it has a cell on the floor.
    placed->ai().hidden = true;
    EXPECT_FALSE(placed->is_present());
}

}  // namespace
}  // namespace rothmel::battle::unit
