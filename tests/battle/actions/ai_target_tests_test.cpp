// The AI's weighing of effect rows: answers remembered per unit across directions, the acting
// unit's direction while its candidates are judged, the player's side judged first for thefts,
// the tests by kind, the restore test's chance and the usage-rate rule over "btParam".
#include "battle/logic/actions/ai_target_tests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/actions/vitals_fixture.h"
#include "battle/logic/actions/ai_test_kinds.h"
#include "battle/logic/actions/repair_ai.h"
#include "battle/logic/actions/usage_rate.h"
#include "battle/support/unit_geometry.h"
#include "zentlib/store/chance_rules.h"

namespace rothmel::battle::test {

namespace ai_target_tests_test {

constexpr std::int32_t kWeighed = 0x22000320;
// Bit of the row's first flag byte. Without it ai_target_test_for finds no test for the row,
// whatever its kind.
constexpr std::uint8_t kHitTested = 0x10;

// What the counting test saw: the units in the order asked and the actor's direction each time.
struct seen_t {
    // Borrowed pointers, kept for comparing identity; the fixture's units must outlive the check.
    std::vector<const unit::unit_t*> units;
    std::vector<std::int32_t> directions;
    std::vector<std::int32_t> priors;
};
// Shared state at namespace scope because counting_test is passed as a plain function and can
// capture nothing. SetUp empties it, so a test sees its own calls alone.
seen_t seen;

// Good for goblins, direction worth noting for the rest.
std::int32_t counting_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t&, std::int32_t prior)
{
    seen.units.push_back(&candidate);
    seen.directions.push_back(actor.dir);
    seen.priors.push_back(prior);
    // The two answers differ by side, so one pass over a goblin and the hero exercises both the
    // good count and the noted directions.
    return unit::hostile_byte(candidate.sides) != 0 ? logic::kAiGood : logic::kAiNoteDirection;
}

class ai_tests_fixture : public vitals_fixture {
protected:
    void SetUp() override
    {
        vitals_fixture::SetUp();
        seen = {};
        // Kind 63 maps to the always-good test, but the direction tests pass counting_test
        // themselves, so the kind matters there only as a filler. The usage-rate tests overwrite
        // it with 65.
        row = effect_row(kWeighed, 63, kHitTested);
    }

    info::skillinf_t row;
};

// The second goblin stands under directions 2 and 3 but is asked once, while facing 2; direction 3
// takes the remembered good answer and still counts 1. The hero's answer puts direction 2 into the
// noted set. The empty direction 4 adds nothing.
TEST_F(ai_tests_fixture, a_unit_under_several_directions_is_judged_once_and_its_answer_counts_each_time)
{
    goblin->dir = 6;
    std::vector<logic::direction_candidate_t> candidates = {
        {2, 0, {second_goblin, hero}},
        {3, 0, {second_goblin}},
        {4, 0, {}},
    };
    // The memo starts empty in each test. A memo that already held these units would answer for
    // them, and the counting test would not be called.
    logic::ai_answer_memo memo;
    logic::direction_set_t noted;
    EXPECT_TRUE(logic::ai_test_directions(*goblin, candidates, row, memo, counting_test, &noted, false));
    EXPECT_EQ(seen.units, (std::vector<const unit::unit_t*>{second_goblin.get(), hero.get()}));
    EXPECT_EQ(seen.directions, (std::vector<std::int32_t>{2, 2}));
    // The first unit asked gets 0 as the prior verdict, and the next gets 1 after the goblin's
    // good answer.
    EXPECT_EQ(seen.priors, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(candidates[0].good_count, 1);
    EXPECT_EQ(candidates[1].good_count, 1);
    EXPECT_EQ(noted, (logic::direction_set_t{2}));
    EXPECT_EQ(goblin->dir, 6) << "the direction is put back";
}

// A null unit pointer is skipped like an empty list, and a null set for noted directions is
// accepted. The false result means that no unit was judged.
TEST_F(ai_tests_fixture, no_unit_seen_gives_false_and_still_puts_the_direction_back)
{
    goblin->dir = 1;
    std::vector<logic::direction_candidate_t> candidates = {{5, 0, {nullptr}}, {7, 0, {}}};
    logic::ai_answer_memo memo;
    EXPECT_FALSE(logic::ai_test_directions(*goblin, candidates, row, memo, counting_test, nullptr, false));
    EXPECT_TRUE(seen.units.empty());
    EXPECT_EQ(goblin->dir, 1);
}

// The last argument switches the order on. From goblin, companion, hero, goblin only the hero
// moves to the front; the companion keeps its place between the two goblins.
TEST_F(ai_tests_fixture, thefts_judge_the_players_side_first_keeping_each_sides_order)
{
    const auto first_goblin = enemy_at({8, 4});
    std::vector<logic::direction_candidate_t> candidates = {{0, 0, {first_goblin, companion, hero, second_goblin}}};
    logic::ai_answer_memo memo;
    logic::ai_test_directions(*goblin, candidates, row, memo, counting_test, nullptr, true);
    EXPECT_EQ(seen.units, (std::vector<const unit::unit_t*>{hero.get(), first_goblin.get(), companion.get(),
                                                            second_goblin.get()}));
}

// The return value tells whether the candidate was judged, while the good member holds the
// verdict. The hero is judged but not good, so the call gives true with good false; the filtered
// goblin gives false for both, although the counting test would have called it good.
TEST_F(ai_tests_fixture, a_filtered_unit_is_not_applicable_and_a_single_candidate_reports_its_verdict)
{
    row.target_filter = 0x01 | 0x02;  // the player only
    logic::ai_answer_memo memo;
    logic::single_candidate_t foe{second_goblin};
    EXPECT_FALSE(logic::ai_test_single(*goblin, foe, row, memo, counting_test, nullptr));
    EXPECT_FALSE(foe.good);
    logic::single_candidate_t player{hero};
    logic::direction_set_t noted;
    // A single candidate carries no direction of its own, so the one noted is the direction the
    // actor faces at the time of the call.
    goblin->dir = 3;
    EXPECT_TRUE(logic::ai_test_single(*goblin, player, row, memo, counting_test, &noted));
    EXPECT_FALSE(player.good);
    EXPECT_EQ(noted, (logic::direction_set_t{3}));
}

struct kind_case_t {
    std::string name;
    std::int32_t kind;
    std::uint8_t byte85;
    std::uint8_t byte86;
    // Compared as a function pointer; null means that the AI does not weigh the row.
    logic::ai_target_test_t expected;
};

// Kind 3 appears three times with different flag bytes, which shows that the flags can take the
// test away from a kind that has one.
TEST_F(ai_tests_fixture, the_test_comes_from_the_rows_kind_for_weighed_rows_only)
{
    const std::vector<kind_case_t> cases = {
        {"restore", 3, kHitTested, 0, logic::repair_ai_test},
        {"always good", 63, kHitTested, 0, logic::always_good_ai_test},
        {"usage rate", 65, kHitTested, 0, logic::check_usage_rate},
        {"no hit test: not weighed", 3, 0, 0, nullptr},
        {"kept from the AI", 3, kHitTested, 0x20, nullptr},
        {"a kind without a test", 24, kHitTested, 0, nullptr},
    };
    for (const kind_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        info::skillinf_t weighed = effect_row(kWeighed, c.kind, c.byte85);
        // effect_row is given the first flag byte only, so the second is written afterwards. Its
        // bit 0x20 takes the row away from the AI.
        weighed.flags_85[1] = c.byte86;
        EXPECT_EQ(logic::ai_target_test_for(weighed), c.expected);
    }
}

TEST_F(ai_tests_fixture, the_restore_chance_at_half_hp_is_the_half_to_the_power_one_and_a_half)
{
    EXPECT_DOUBLE_EQ(logic::repair_ai_chance(0.5), 0.3535533905932738);
    info::skillinf_t heal = repair_row(kWeighed, 23, 27, 0.0f);
    // 100 is half of the goblin's full 200 HP, which gives the chance of 0.5 to the power 1.5 used
    // below.
    second_goblin->set_stored_hp(100.0, false);
    // Replays the engine on a copy: the attack engine starts from the unit's seeds, moves on three
    // steps and then makes the draw. Working on a copy leaves the goblin's own seeds as they were.
    Xorshift::xorshift_t<64> expected = goblin->seeds;
    expected.discard(3);
    const bool wanted = xorshift64_chance(expected, std::pow(0.5, 1.5));
    EXPECT_EQ(logic::repair_ai_wants(*goblin, *second_goblin, heal), wanted);
    ASSERT_TRUE(goblin->ai().attack_engine);
    // Equal states prove that the decision took exactly this one draw; an extra draw would shift
    // every later roll of the engine.
    EXPECT_EQ(goblin->ai().attack_engine->state(), expected.state());
}

// 190 of 200 HP is 95 percent. The refusal comes before the attack engine is created, so a
// hopeless candidate uses up no random numbers.
TEST_F(ai_tests_fixture, a_unit_near_full_hp_is_not_worth_a_restore_and_no_engine_is_made)
{
    info::skillinf_t heal = repair_row(kWeighed, 23, 27, 0.0f);
    second_goblin->set_stored_hp(190.0, false);
    EXPECT_EQ(logic::repair_ai_test(*goblin, *second_goblin, heal, 0), logic::kAiNotGood);
    EXPECT_FALSE(goblin->ai().attack_engine);
}

// A state whose first chance draw fails at p.
std::uint64_t failing_state(double p)
{
    // There is no upper bound on the search, so p must be below 1; a certain chance would never
    // fail and the loop would not end.
    for (std::uint64_t seed = 1;; ++seed) {
        Xorshift::xorshift_t<64> engine;
        // Seeds start at 1 because a xorshift engine with an all-zero state produces nothing but
        // zeros.
        engine.set_state(seed * 0x9E3779B97F4A7C15ull);
        // The draw is made on a copy, so the state returned is the one before the failing draw and
        // the caller's engine will meet that failure first.
        Xorshift::xorshift_t<64> probe = engine;
        if (!xorshift64_chance(probe, p))
            return engine.state();
    }
}

// With the trap rule a draw that succeeds at 0.3 notes the direction and one that fails is good;
// for the other rules success is the good answer. The expected value is worked out from a copy of
// the engine, so the test holds for any seed.
TEST_F(ai_tests_fixture, the_trap_chance_is_inverted_against_the_others)
{
    use_usage_rate(kWeighed, [](tagged_writer_t& rule) {
        rule.put_string("trap");
        rule.put_double(0.3);
    });
    row.kind = 65;
    const Xorshift::xorshift_t<64> before = goblin->ai().action_engine;
    Xorshift::xorshift_t<64> probe = before;
    const std::int32_t expected = xorshift64_chance(probe, 0.3) ? logic::kAiNoteDirection : logic::kAiGood;
    EXPECT_EQ(logic::check_usage_rate(*goblin, *hero, row, 0), expected);
    // A second copy moved on by one step checks that the rule spent a single draw.
    Xorshift::xorshift_t<64> stepped = before;
    stepped.discard(1);
    EXPECT_EQ(goblin->ai().action_engine.state(), stepped.state());
}

// At 100 of 200 HP the ratio is exactly 0.5 and the use is held back; at 99 it is allowed, so the
// comparison includes the limit itself.
TEST_F(ai_tests_fixture, life_holds_a_use_back_at_exactly_the_ratio)
{
    use_usage_rate(kWeighed, [](tagged_writer_t& rule) {
        rule.put_string("life");
        rule.put_double(0.5);
        // A chance of 1.0 takes luck out of the result and leaves the life rule alone to decide.
        rule.put_string("friendly-unit");
        rule.put_double(1.0);
    });
    row.kind = 65;
    goblin->set_stored_hp(100.0, false);
    EXPECT_EQ(logic::check_usage_rate(*goblin, *hero, row, 0), logic::kAiNoteDirection);
    goblin->set_stored_hp(99.0, false);
    EXPECT_EQ(logic::check_usage_rate(*goblin, *hero, row, 0), logic::kAiGood);
}

// At five cells the second entry applies, so the chance of 1.0 becomes 1.0 * 0.5 = 0.5.
TEST_F(ai_tests_fixture, the_distance_array_halves_the_chances_five_cells_from_the_player)
{
    use_usage_rate(kWeighed, [](tagged_writer_t& rule) {
        rule.put_string("distance");
        auto by_distance = rule.begin_array();
        by_distance.put_double(1.0);
        by_distance.put_double(0.5);
        by_distance.close();
        rule.put_string("friendly-unit");
        rule.put_double(1.0);
    });
    row.kind = 65;
    const auto far_goblin = enemy_at({7, 2});
    // The distance is measured between areas, not read off the cells, so it is confirmed before
    // the result relies on it.
    ASSERT_EQ(area_distance(hero->area(), far_goblin->area()), 5);
    // The next draw is sure to fail at 0.5 but would pass at 1.0, so the verdict reveals which
    // chance was used.
    far_goblin->ai().action_engine.set_state(failing_state(0.5));
    EXPECT_EQ(logic::check_usage_rate(*far_goblin, *hero, row, 0), logic::kAiNoteDirection)
        << "a chance of 1 would have allowed the use";
}

// No rule is written here. A prior of 1 or 2 is answered straight away with the matching verdict,
// and a prior of 0 without a rule is good. The engine's state stays the same through the three
// calls.
TEST_F(ai_tests_fixture, later_units_repeat_the_first_verdict_and_a_missing_rule_always_allows)
{
    row.kind = 65;
    const std::uint64_t state = goblin->ai().action_engine.state();
    EXPECT_EQ(logic::check_usage_rate(*goblin, *hero, row, 1), logic::kAiGood);
    EXPECT_EQ(logic::check_usage_rate(*goblin, *hero, row, 2), logic::kAiNoteDirection);
    EXPECT_EQ(logic::check_usage_rate(*goblin, *hero, row, 0), logic::kAiGood) << "no btParam entry";
    EXPECT_EQ(goblin->ai().action_engine.state(), state);
}

// The unit itself is included: two goblins on one side, the hero and the companion on the other.
TEST_F(ai_tests_fixture, side_units_count_the_living_on_the_units_own_side)
{
    EXPECT_EQ(logic::count_side_units(*goblin, system_), 2);
    EXPECT_EQ(logic::count_side_units(*hero, system_), 2);
    // Half a point of HP is above zero but below one, and such a unit no longer counts as living.
    second_goblin->set_stored_hp(0.5, false);
    EXPECT_EQ(logic::count_side_units(*goblin, system_), 1);
}

}  // namespace ai_target_tests_test

}  // namespace rothmel::battle::test
