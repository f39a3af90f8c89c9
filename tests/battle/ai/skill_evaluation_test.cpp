// The NPCs' skill evaluation: nothing to use draws nothing, the last skill is not repeated from
// a list long enough while another can be used, skill sets expand by their weights, the forcing passive and the usage
// chance start from one skill engine state, the target among several keeps to other families,
// the passives that keep a skill to marked units narrow its targets, and a skill that needs an
// enemy in sight finds hidden ones only under a detection scope; the kind's test of a weighed row
// and the usage-rate rule keep a skill from a use; a use in the remembered direction forgets an
// enemy that no longer stands on the remembered cell.
#include <gtest/gtest.h>

#include "battle/logic/ai/facing_plans.h"
#include "battle/logic/ai/skill_candidates.h"
#include "battle/logic/targeting/meddling_scope.h"
#include "evaluation_fixture.h"
#include "zentlib/store/chance_rules.h"

namespace rothmel::battle::test {
namespace {

class SkillEvaluation : public evaluation_fixture {};

TEST_F(SkillEvaluation, NothingToUseReturnsZeroWithoutDrawing)
{
    struct case_t {
        std::int32_t kind;
        std::int32_t use_mode;
        const char* what;
    };
    const case_t cases[] = {
        {kStranger, 0, "no skills at all"},
        {kModeTwoHolder, 1, "its only skill is for the other use mode"},
    };
    for (const case_t& c : cases) {
        auto enemy = enemy_of(c.kind, {8, 1});
        enemy->ai().action_engine.set_state(0x00000001'00000001ull);  // an order draw would shuffle
        const engines_t before = engines_of(*enemy);
        EXPECT_EQ(0, evaluate(*enemy, c.use_mode)) << c.what;
        EXPECT_EQ(before, engines_of(*enemy)) << c.what;
        EXPECT_TRUE(orders.empty()) << c.what;
        EXPECT_EQ(nullptr, action) << c.what;
        system_.remove_unit(enemy->serial);
    }
}

TEST_F(SkillEvaluation, TheLastSkillIsAvoidedFromMinCandidatesOn)
{
    struct case_t {
        std::int32_t kind;
        std::uint32_t min_candidates;
        std::int32_t last_skill;
        std::int32_t used;
    };
    const case_t cases[] = {
        {kGoblin, 2, kFirstAttack, kSecondAttack},  // two candidates reach the minimum
        {kGoblin, 3, kFirstAttack, kFirstAttack},   // below it the last skill may come again
        {kGoblin, 2, 0, kFirstAttack},
        {kLazyGoblin, 3, 0, kSecondAttack},  // a minimum other than 2 drops the 0 percent skill
        {kLazyGoblin, 2, 0, kSecondAttack},  // kept, but its chance never lets it be used
        // Nothing else can be used: the last skill comes again rather than the unit standing idle.
        {kLazyGoblin, 2, kSecondAttack, kSecondAttack},
    };
    for (const case_t& c : cases) {
        auto enemy = enemy_of(c.kind, {8, 1});
        keep_list_order(*enemy);
        enemy->ai().last_skill = c.last_skill;
        hero->set_stored_hp(hero->max_hp(), false);
        action.reset();
        EXPECT_NE(0, evaluate(*enemy, 0, c.min_candidates)) << c.min_candidates << " " << c.last_skill;
        ASSERT_NE(nullptr, action);
        EXPECT_EQ(c.used, action->skill.id) << c.min_candidates << " " << c.last_skill;
        system_.remove_unit(enemy->serial);
    }
}

TEST_F(SkillEvaluation, ASuccessfulUseAdvancesTheActionAndSkillEnginesOnce)
{
    auto enemy = enemy_of(kGoblin, {8, 1});
    keep_list_order(*enemy);
    const engines_t before = engines_of(*enemy);
    ASSERT_NE(0, evaluate(*enemy));
    const engines_t after = engines_of(*enemy);
    Xorshift::xorshift_t<64> action_engine;
    action_engine.set_state(before.action);
    Xorshift::xorshift_t<64> skill_engine;
    skill_engine.set_state(before.skill);
    EXPECT_EQ(action_engine.discard(1).state(), after.action);
    EXPECT_EQ(skill_engine.discard(1).state(), after.skill);
    EXPECT_EQ(before.move, after.move);
    EXPECT_EQ(5, enemy->dir) << "turned south-west toward the hero";
}

TEST_F(SkillEvaluation, ASkillSetExpandsIntoItsMembersByWeight)
{
    auto holder = enemy_of(kSetHolder, {8, 1});
    keep_list_order(*holder);
    logic::warpable_t warp;
    logic::evaluation_state_t state(*holder, *hero, warp, 0, false, 2, -1, {});
    ASSERT_TRUE(logic::build_candidates(state));
    ASSERT_EQ(3u, state.candidates.size());
    const float percents[] = {50.0f, 50.0f, 25.0f};  // weights 1.0, none (NaN) and 0.5 of 50
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(kSetMembers[k], state.candidates[k].skill_id());
        EXPECT_EQ(percents[k], state.candidates[k].entry->factor) << k;
    }
}

TEST_F(SkillEvaluation, TheForcingPassiveAndTheFirstChanceDrawFromOneState)
{
    // Both draws have the chance 0.5: a forced first attack is used, and one not forced fails
    // its own usage chance from the same state, so the second attack is used.
    auto enemy = enemy_of(kEvenGoblin, {8, 1});
    unit::add_passives_of(*enemy, kForcingFirst, 1.0);
    enemy->release_caches();
    std::set<bool> outcomes;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const std::uint64_t state = seed * 0x9E3779B97F4A7C15ull;
        Xorshift::xorshift_t<64> probe;
        probe.set_state(state);
        const bool forced = xorshift64_chance(probe, 0.5);
        outcomes.insert(forced);
        keep_list_order(*enemy);
        enemy->ai().skill_engine.set_state(state);
        enemy->ai().last_skill = 0;
        hero->set_stored_hp(hero->max_hp(), false);
        action.reset();
        ASSERT_NE(0, evaluate(*enemy)) << seed;
        EXPECT_EQ(forced ? kFirstAttack : kSecondAttack, action->skill.id) << seed;
    }
    EXPECT_EQ(2u, outcomes.size()) << "the seeds give both outcomes";
}

TEST_F(SkillEvaluation, TheFamilyRuleAimsAtOtherFamiliesFirst)
{
    auto head = enemy_of(kFamilyHead, {8, 1});
    std::map<std::int32_t, std::shared_ptr<unit::unit_t>> by_number;
    std::int32_t x = 1;
    for (const std::int32_t number : {kFamilyLow, kFamilyHigh, kStranger, kOtherStranger})
        by_number[number] = enemy_of(number, {x++, 5});
    struct case_t {
        std::vector<std::int32_t> reached;
        bool blind;
        // Drawn among these; a single one is taken without a draw.
        std::vector<std::int32_t> among;
    };
    const case_t cases[] = {
        {{kFamilyLow, kStranger}, false, {kStranger}},  // 312's family is 110-119 and 310-319
        {{kStranger, kFamilyHigh, kOtherStranger}, false, {kStranger, kOtherStranger}},
        {{kFamilyLow, kFamilyHigh}, false, {kFamilyLow, kFamilyHigh}},
        {{kStranger, kOtherStranger}, false, {kStranger, kOtherStranger}},
        {{kFamilyLow, kStranger}, true, {kFamilyLow, kStranger}},  // a blind unit takes any
    };
    for (const case_t& c : cases) {
        if (c.blind)
            unit::add_passives_of(*head, kBlinding, 1.0);
        head->release_caches();
        logic::unit_list_t units;
        for (const std::int32_t number : c.reached)
            units.push_back(by_number[number]);
        logic::unit_list_t among;
        for (const std::int32_t number : c.among)
            among.push_back(by_number[number]);
        Xorshift::xorshift_t<64> expected = head->ai().pick_engine;
        const std::shared_ptr<unit::unit_t> wanted =
            among.size() == 1 ? among.front() : among[expected.next() % among.size()];
        logic::warpable_t warp;
        logic::evaluation_state_t state(*head, *hero, warp, 0, false, 2, -1, {});
        EXPECT_EQ(wanted, logic::pick_plan_target(state, units)) << c.reached.size() << c.blind;
        EXPECT_EQ(expected.state(), head->ai().pick_engine.state()) << c.reached.size() << c.blind;
    }
}

TEST_F(SkillEvaluation, PassivesKeepingASkillToMarkedUnitsNarrowItsTargets)
{
    struct case_t {
        std::int32_t rule;  // 0: none
        bool companion_marked;
        std::int32_t used;
        bool companion_struck;  // else the hero
    };
    // Unmarked cases first: a companion's passives stay with its kind's record.
    const case_t cases[] = {
        {kMarkRequired, false, kSecondAttack, false},  // nobody left for the first attack
        {kAnyMarkRequired, false, kSecondAttack, false},
        {0, true, kFirstAttack, false},  // the hero comes first
        {kMarkRequired, true, kFirstAttack, true},
        {kAnyMarkRequired, true, kFirstAttack, true},
    };
    for (const case_t& c : cases) {
        auto enemy = enemy_of(kGoblin, {8, 1});
        if (c.rule != 0)
            unit::add_passives_of(*enemy, c.rule, 1.0);
        enemy->release_caches();
        keep_list_order(*enemy);
        auto marked = make_valet(kCompanion, {10, 3}, 2);  // in the enemy's room
        if (c.companion_marked)
            unit::add_passives_of(*marked, kMarkHeld, 1.0);
        marked->release_caches();
        hero->set_stored_hp(hero->max_hp(), false);
        action.reset();
        ASSERT_NE(0, evaluate(*enemy)) << c.rule << " " << c.companion_marked;
        ASSERT_NE(nullptr, action);
        EXPECT_EQ(c.used, action->skill.id) << c.rule << " " << c.companion_marked;
        EXPECT_EQ(c.companion_struck, marked->stored_hp() < marked->max_hp()) << c.rule << " " << c.companion_marked;
        EXPECT_EQ(!c.companion_struck, hero->stored_hp() < hero->max_hp()) << c.rule << " " << c.companion_marked;
        system_.remove_unit(enemy->serial);
        system_.remove_unit(marked->serial);
    }
}

TEST_F(SkillEvaluation, FloorTypeAndWithholdingPassivesTakeASkillOffTheList)
{
    struct case_t {
        std::int32_t passive;
        std::uint32_t sides;
        std::uint8_t floor_type;
        bool first_kept;
        const char* what;
    };
    const case_t cases[] = {
        {kNoFirstOnFloorSeven, 0x0100, kFloorTypeSeven, false, "the floor type the entry names"},
        {kNoFirstOnFloorSeven, 0x0100, 3, true, "another floor type"},
        {kWithholdFirst, 0x0300, 0, false, "a boss withholds what its entry names"},
        {kWithholdFirst, 0x0100, 0, true, "only bosses withhold"},
    };
    for (const case_t& c : cases) {
        auto floor = rothmel::test::blank<info::floorinf_t>();
        floor.id = 0x101;
        fields::write_at<std::uint8_t>(floor, 2, c.floor_type);
        folder_.write("btFloorBrenmora", rothmel::test::fld1_of(std::vector<info::floorinf_t>{floor}));
        tables::btFloorBrenmora.invalidate();
        system_.floor_id = floor.id;
        auto enemy = make_enemy(kGoblin, 1, c.sides, {8, 1});
        unit::add_passives_of(*enemy, c.passive, 1.0);
        enemy->release_caches();
        keep_list_order(*enemy);
        logic::warpable_t warp;
        logic::evaluation_state_t state(*enemy, *hero, warp, 0, false, 2, -1, {});
        ASSERT_TRUE(logic::build_candidates(state)) << c.what;
        EXPECT_EQ(c.first_kept, find_candidate_by_id(state.candidates, kFirstAttack) != state.candidates.end())
            << c.what;
        EXPECT_NE(find_candidate_by_id(state.candidates, kSecondAttack), state.candidates.end()) << c.what;
        system_.remove_unit(enemy->serial);
    }
}

TEST_F(SkillEvaluation, ASkillNeedingAnEnemyInSightSeesHiddenOnesOnlyUnderADetectionScope)
{
    // The companion stands in the goblins' room; the hero is out of its sight.
    struct case_t {
        bool hidden;
        bool scope;
        bool used;
    };
    const case_t cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    for (const case_t& c : cases) {
        auto seeker = make_valet(kSightCompanion, {10, 3}, 2);
        for (unit::unit_t* foe : {static_cast<unit::unit_t*>(goblin.get()), static_cast<unit::unit_t*>(second_goblin.get())})
            foe->ai().hidden = c.hidden;
        const logic::meddling_ptr scope = c.scope ? logic::meddling_scope_all() : nullptr;
        action.reset();
        EXPECT_EQ(c.used, evaluate(*seeker) != 0) << c.hidden << c.scope;
        system_.remove_unit(seeker->serial);
    }
}

TEST_F(SkillEvaluation, ACompanionRefusesAWeighedAttackThatWouldWakeASleeper)
{
    constexpr std::int32_t kSleep = 0x24000002;
    struct case_t {
        bool asleep;
        std::int32_t used;
    };
    const case_t cases[] = {{false, kWeighedAttack}, {true, kSecondAttack}};
    for (const case_t& c : cases) {
        auto wary = make_valet(kWaryCompanion, {10, 3}, 2);
        keep_list_order(*wary);
        if (c.asleep)
            add_passive_entry(second_goblin->entries_for_update(), kSleep, 0, 5.0);
        action.reset();
        ASSERT_NE(0, evaluate(*wary)) << c.asleep;
        ASSERT_NE(nullptr, action);
        EXPECT_EQ(c.used, action->skill.id) << c.asleep;
        system_.remove_unit(wary->serial);
    }
}

TEST_F(SkillEvaluation, TheUsageRateHoldsASkillBackUntilTheUnitIsHurt)
{
    struct case_t {
        double hp;
        std::int32_t used;
    };
    const case_t cases[] = {{200.0, kSecondAttack}, {100.0, kSecondAttack}, {99.0, kRatedAttack}};
    for (const case_t& c : cases) {
        auto enemy = enemy_of(kCautiousGoblin, {8, 1});
        keep_list_order(*enemy);
        enemy->set_stored_hp(c.hp, false);
        hero->set_stored_hp(hero->max_hp(), false);
        action.reset();
        ASSERT_NE(0, evaluate(*enemy)) << c.hp;
        ASSERT_NE(nullptr, action);
        EXPECT_EQ(c.used, action->skill.id) << c.hp;
        system_.remove_unit(enemy->serial);
    }
}

TEST_F(SkillEvaluation, AUseInTheRememberedDirectionForgetsTheEnemyOnlyWhenItHasLeftTheCell)
{
    constexpr std::int32_t kRememberedDirection = 6;
    struct case_t {
        const char* what;
        stratum::horizontal_t remembered;
        logic::evaluation_flags_t flags;
        bool kept;
    };
    const case_t cases[] = {
        {"the hero still stands there", {7, 2}, {0, 0, 1}, true},
        {"the hero has gone from there", {5, 2}, {0, 0, 1}, false},
        {"without the watch the memory stays", {5, 2}, {0, 0, 0}, true},
    };
    for (const case_t& c : cases) {
        auto enemy = enemy_of(kGoblin, {8, 1});
        keep_list_order(*enemy);
        enemy->ai().seen_enemy.set(stratum::to_grid_no(c.remembered), kRememberedDirection, 0);
        hero->set_stored_hp(hero->max_hp(), false);
        action.reset();
        logic::warpable_t warp;
        ASSERT_NE(0, logic::evaluate_skill_use(orders, action, *enemy, *hero, 0, warp, false, nullptr, 2,
                                               kRememberedDirection, c.flags))
            << c.what;
        EXPECT_EQ(c.kept, enemy->ai().seen_enemy.is_set()) << c.what;
        system_.remove_unit(enemy->serial);
    }
}

}  // namespace
}  // namespace rothmel::battle::test
