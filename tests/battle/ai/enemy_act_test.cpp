// The enemy's act: the back step counters a unit next to it at most once in three turns, a patrol
// of its room lasts 10 to 30 steps (one with the short-patrol bit), either way round, and a thief
// held back by its loot steps away from the hero where with empty hands, or while a boss lives, it strikes;
// toward a remembered direction it strikes at hidden units too.
#include <gtest/gtest.h>

#include "base/random.h"
#include "battle/support/unit_geometry.h"
#include "evaluation_fixture.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/chance_rules.h"

namespace rothmel::battle::test {
namespace {

class EnemyAct : public evaluation_fixture {
protected:
    std::int32_t act(unit::unit_t& enemy, std::int32_t use_mode, std::int32_t phase_kind, bool free_move)
    {
        action.reset();
        return logic::enemy_act(orders, action, enemy, use_mode, *hero, phase_kind, true, free_move);
    }
};

TEST_F(EnemyAct, TheBackStepComesOnceInThreeTurns)
{
    companion->move_to({10, 6});
    auto stepper = enemy_of(kStranger, {2, 2});
    unit::add_passives_of(*stepper, kBackStepSure, 1.0);
    stepper->release_caches();
    auto pusher = enemy_of(kStranger, {2, 1});  // north of it: the back step faces it
    for (std::uint32_t turn = 5; turn <= 11; ++turn) {
        system_.turn.current = turn;
        const std::int32_t result = act(*stepper, 1, 1, false);
        const bool expected = turn == 5 || turn == 8 || turn == 11;
        const bool stepped = action && action->skill.id == logic::kBackStepSkill;
        EXPECT_EQ(expected, stepped) << turn;
        EXPECT_EQ(expected, result != 0) << turn;
        if (expected) {
            EXPECT_EQ(static_cast<std::int32_t>(turn), stepper->ai().last_back_step_turn);
            EXPECT_EQ(0, stepper->dir) << "turned to the unit it steps from";
        }
    }
}

TEST_F(EnemyAct, APatrolLastsTenToThirtyStepsEitherWayRound)
{
    hero->move_to({2, 2});
    struct case_t {
        std::int32_t kind;
        std::uint64_t state;
        std::int32_t shortest, longest;
    };
    const case_t cases[] = {
        {kStranger, 0x0123456789ABCDEFull, 10, 30},      {kStranger, 0x2545F4914F6CDD1Dull, 10, 30},
        {kStranger, 0x9E3779B97F4A7C15ull, 10, 30},      {kStranger, 0x00000001DEADBEEFull, 10, 30},
        {kStranger, 0x7F4A7C159E3779B9ull, 10, 30},      {kShortPatroller, 0x0123456789ABCDEFull, 1, 1},
    };
    std::set<bool> senses;
    for (const case_t& c : cases) {
        auto patroller = enemy_of(c.kind, {10, 1});
        patroller->ai().move_engine.set_state(c.state);
        Xorshift::xorshift_t<64> expected = patroller->ai().move_engine;
        std::int32_t length = c.kind == kShortPatroller ? 1 : 10 + static_cast<std::int32_t>(random_index(expected, 21));
        if (xorshift64_chance(expected, 0.5))
            length = -length;
        senses.insert(length > 0);
        act(*patroller, 0, 2, true);
        EXPECT_LE(c.shortest, std::abs(length)) << c.state;
        EXPECT_GE(c.longest, std::abs(length)) << c.state;
        EXPECT_EQ(length > 0 ? length - 1 : length + 1, patroller->ai().drift) << c.state;
        system_.remove_unit(patroller->serial);
    }
    EXPECT_EQ(2u, senses.size()) << "the seeds turn both ways";
}

TEST_F(EnemyAct, AThiefWithLootStepsAwayFromTheHeroAndWithEmptyHandsStrikes)
{
    hero->move_to({8, 2});
    struct case_t {
        const char* name;
        bool loot;
        bool boss_stands;
        bool uses_skill;
        std::int32_t turns_left;
    };
    const case_t cases[] = {
        {"loot in hand: a turn of keeping away spent on a step away", true, false, false, 9},
        {"empty hands: free to fight", false, false, true, 0},
        {"loot in hand before a living boss: free to fight", true, true, true, 10},
    };
    constexpr std::uint32_t kBossSides = 0x0200;
    const std::uint32_t ordinary_sides = second_goblin->sides;
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        second_goblin->sides = c.boss_stands ? kBossSides : ordinary_sides;
        system_.boss_units.clear();
        if (c.boss_stands)
            system_.boss_units.push_back(second_goblin);
        auto thief = enemy_of(kGoblin, {9, 2});
        unit::add_passives_of(*thief, kKeepsAwayWithLoot, 1.0);
        thief->release_caches();
        if (c.loot) {
            thief->give_item(make_item_ref(kGoblin, 0));  // any carried record is loot
            thief->ai().loot_turns = 10;
        }
        const std::int32_t before = area_distance(hero->area(), thief->area());
        const std::int32_t result = act(*thief, 0, 2, true);
        EXPECT_EQ(c.uses_skill, result > 0) << result;
        EXPECT_EQ(c.uses_skill, action != nullptr);
        const std::int32_t after = area_distance(hero->area(), thief->area());
        if (c.uses_skill)
            EXPECT_EQ(before, after);
        else
            EXPECT_GT(after, before) << "the thief stepped away";
        EXPECT_EQ(c.turns_left, thief->ai().loot_turns);
        system_.remove_unit(thief->serial);
    }
}

TEST_F(EnemyAct, TheRememberedDirectionIsWeighedWithHiddenUnitsInSight)
{
    // Nobody the enemy can see is left: the hero is down and the companion hides. Only the use
    // toward the remembered enemy strikes the hidden companion.
    constexpr std::int32_t kRememberedDirection = 6;
    system_.turn.current = 5;
    hero->set_stored_hp(0.0, false);
    companion->ai().hidden = true;
    const double before = companion->stored_hp();
    struct case_t {
        bool remembered;
        bool struck;
    };
    for (const case_t c : {case_t{false, false}, case_t{true, true}}) {
        auto enemy = enemy_of(kGoblin, {8, 1});
        keep_list_order(*enemy);
        if (c.remembered)
            enemy->ai().seen_enemy.set(stratum::to_grid_no(companion->position()), kRememberedDirection, 3);
        act(*enemy, 0, 2, false);
        EXPECT_EQ(c.struck, companion->stored_hp() < before) << c.remembered;
        system_.remove_unit(enemy->serial);
    }
}

}  // namespace
}  // namespace rothmel::battle::test
