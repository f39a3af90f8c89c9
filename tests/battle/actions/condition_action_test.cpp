// Conditions put by the condition action: resistances and their weakening, the durations the
// table and the relation give (an unlimited one stays unlimited), one roll per target, a
// condition turned back on the user, and rows that name no condition.
#include "battle/logic/actions/condition_action.h"
#include "battle/logic/actions/condition_ai_tests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle/actions/condition_fixture.h"
#include "battle/logic/actions/condition_landing.h"
#include "battle/logic/actions/condition_log.h"

namespace rothmel::battle::test {

namespace condition_action_test {

using namespace condition_fixture_values;

// Adds nothing to condition_fixture; it only gives the suite its name. Before each test SetUp
// writes poison (5 turns) and sleep (3 turns, adjustment 1) with the common passive rows. Tests
// that need other records or skill rows replace whole tables through use_tables and
// use_skill_rows.
class condition_action : public condition_fixture {};

// A draw is detected by comparing the seed word before and after the skill, so the test holds for
// whatever seed the dungeon record carries.
TEST_F(condition_action, resistances_decide_with_or_without_a_draw)
{
    struct case_t {
        const char* name;
        std::vector<std::int32_t> target_sources;
        std::vector<std::int32_t> user_sources;
        bool draws;
        bool lands;  // read only when nothing was drawn
    };
    // The row's chance is 1.0, so without resistance the outcome is certain and nothing is drawn.
    // Full resistance is equally certain, and breakers cannot lower it. Only a partial result,
    // such as 0.6 with no breaker, needs a roll; its outcome depends on the seed, so that case's
    // lands value is never read.
    const std::vector<case_t> cases{
        {"no resistance", {}, {}, false, true},
        {"resistance 1.0 is immune", {kFullWard}, {}, false, false},
        {"immune even against the breakers", {kFullWard}, {kBreakerA, kBreakerB}, false, false},
        {"two factor-2 breakers take 0.6 to 0.0", {kPartWard}, {kBreakerA, kBreakerB}, false, true},
        {"0.6 alone rolls", {kPartWard}, {}, true, false},
    };
    use_skill_rows({condition_row(kPoison, 1.0f)});
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share the two units, so sources and poison from the previous case must go first.
        // Otherwise kFullWard from the second case would still make the goblin immune in the
        // two-breaker case. The casts give the braced list one element type.
        for (unit::unit_t* unit : {static_cast<unit::unit_t*>(hero.get()), static_cast<unit::unit_t*>(goblin.get())}) {
            unit::clear_entries(*unit);
            unit->release_caches();
        }
        for (std::int32_t source : c.target_sources)
            grant(*goblin, source);
        for (std::int32_t source : c.user_sources)
            grant(*hero, source);
        // Read after the grants and right before the skill, so that only draws made by the use
        // itself can move the word.
        const std::uint32_t word = word_of(seed_role_t::condition_second);
        use_skill(kSkill, *hero, {goblin.get()});
        EXPECT_EQ(word_of(seed_role_t::condition_second), c.draws ? after_one_draw(word) : word);
        if (!c.draws) {
            EXPECT_EQ(logic::carries_condition(*goblin, kPoison), c.lands);
        }
    }
}

// Calls condition_duration directly, without a skill use, so the exact turn count can be compared
// for each record and bonus.
TEST_F(condition_action, durations_from_the_table_the_relation_and_the_doubling)
{
    struct case_t {
        const char* name;
        info::conditioninf_t record;
        std::int32_t bonus;
        std::int32_t turns;
    };
    // Bounds of 0x7fff mean unlimited, which becomes the int32 maximum. Additions and doubling
    // must stop at that value instead of overflowing, while a negative adjustment does lower it,
    // to 2147483645 for -2. Sleep gives (3 + 1) * 2 = 8 on a foe. A bonus of -5 on 2 turns would
    // give -3 and is raised to 1.
    const std::vector<case_t> cases{
        {"fixed range", condition_record(kPoison, 5, 5), 0, 5},
        {"unlimited", condition_record(kPoison, 0x7fff, 0x7fff), 0, kUnlimited},
        {"unlimited with a bonus and a favoured adjustment", condition_record(kPoison, 0x7fff, 0x7fff, 1), 3, kUnlimited},
        {"unlimited shortened by a negative adjustment", condition_record(kPoison, 0x7fff, 0x7fff, -2), 0, kUnlimited - 2},
        {"sleep of 3 plus 1 doubled on a foe", condition_record(kSleep, 3, 3, 1), 0, 8},
        {"unlimited sleep doubled", condition_record(kSleep, 0x7fff, 0x7fff, 1), 0, kUnlimited},
        {"a bonus keeps at least one turn", condition_record(kPoison, 2, 2), -5, 1},
    };
    for (const case_t& c : cases) {
        const std::uint32_t word = word_of(seed_role_t::duration);
        EXPECT_EQ(logic::condition_duration(*hero, *goblin, c.record, 0, logic::kDurationFromTable, c.bonus), c.turns)
            << c.name;
        EXPECT_EQ(word_of(seed_role_t::duration), word) << c.name << ": equal bounds draw nothing";
    }
}

// The flag alone is not enough: the unit must also be a valet. The same 5-turn poison gives 4 on
// the busy valet but stays 5 on a goblin with the flag set.
TEST_F(condition_action, a_busy_valet_carries_a_new_condition_one_turn_less)
{
    const auto valet = make_valet(kCompanion, {4, 2}, 0);
    const info::conditioninf_t poison = condition_record(kPoison, 5, 5);
    EXPECT_EQ(logic::condition_duration(*hero, *valet, poison, 0, logic::kDurationFromTable, 0), 5);
    valet->ai().valet_busy = true;
    EXPECT_EQ(logic::condition_duration(*hero, *valet, poison, 0, logic::kDurationFromTable, 0), 4);
    goblin->ai().valet_busy = true;
    EXPECT_EQ(logic::condition_duration(*hero, *goblin, poison, 0, logic::kDurationFromTable, 0), 5) << "not a valet";
}

// Counterpart of the equal-bounds cases: with bounds 2 and 6 the turns must come from a draw, so
// the duration word has to change. Both bounds are allowed results.
TEST_F(condition_action, a_range_draws_on_the_duration_word)
{
    const std::uint32_t word = word_of(seed_role_t::duration);
    const std::int32_t turns =
        logic::condition_duration(*hero, *goblin, condition_record(kPoison, 2, 6), 0, logic::kDurationFromTable, 0);
    EXPECT_GE(turns, 2);
    EXPECT_LE(turns, 6);
    EXPECT_NE(word_of(seed_role_t::duration), word);
}

// Runs the same duration rules through a whole skill use, and also checks what the action leaves
// on the unit and in the order.
TEST_F(condition_action, the_action_puts_sleep_for_eight_turns_and_unlimited_poison)
{
    use_tables({condition_record(kPoison, 0x7fff, 0x7fff, 1), condition_record(kSleep, 3, 3, 1)});
    // Without resistance a chance of 1.0 is already certain, so 100.0 keeps the roll out of this
    // test.
    use_skill_rows({condition_row(kSleep, 100.0f)});
    // Starts the counter at a nonzero value, since a reset to 0 would not show on a unit whose
    // count was 0 already.
    goblin->ai().condition_count = 5;
    use_skill(kSkill, *hero, {goblin.get()});
    EXPECT_EQ(remaining_turns(*goblin, kSleep), 8.0);
    EXPECT_EQ(goblin->ai().condition_count, 0) << "newly asleep: the counter starts again";

    use_skill_rows({condition_row(kPoison, 100.0f)});
    const std::uint32_t word = word_of(seed_role_t::duration);
    // The second goblin was not a target of the sleep, so its entries and its order state come
    // from the poison alone.
    auto run = use_skill(kSkill, *hero, {second_goblin.get()});
    EXPECT_EQ(remaining_turns(*second_goblin, kPoison), static_cast<double>(kUnlimited));
    EXPECT_EQ(word_of(seed_role_t::duration), word);
    EXPECT_EQ(run->hit_state_of(0), logic::kHit);
    EXPECT_TRUE(run->targets.front()->conditions_changed);
    EXPECT_EQ(run->targets.front()->reacted, 1);
}

// The row has both a hit test and an effect chance. Two targets must cost exactly two draws, one
// each; separate rolls would cost up to four and could report a hit on a target that does not
// carry the poison.
TEST_F(condition_action, the_hit_test_and_the_effect_roll_once_per_target)
{
    use_skill_rows({condition_row(kPoison, 0.5f, logic::kHitTestFlag)});
    const std::uint32_t first = word_of(seed_role_t::condition_second);
    auto run = use_skill(kSkill, *hero, {goblin.get(), second_goblin.get()});
    EXPECT_EQ(word_of(seed_role_t::condition_second), after_one_draw(after_one_draw(first)));
    // At a chance of 0.5 either outcome is valid, so only the agreement between hit state and
    // carried condition is checked, not which targets were hit.
    for (std::size_t i = 0; i < 2; ++i) {
        const bool carries = logic::carries_condition(*run->targets[i]->unit, kPoison);
        EXPECT_EQ(run->hit_state_of(i) == logic::kHit, carries) << i;
    }
}

// The goblin holds the mirror passive (kind 101) and the row carries kResistFlag. The poison must
// end up on the hero and not on the goblin, while the goblin's own hit state still reads as a hit.
TEST_F(condition_action, a_turned_back_condition_lands_on_the_user)
{
    info::conditioninf_t poison = condition_record(kPoison, 5, 5);
    // condition_record leaves this word blank, so the poison table is written again with the
    // record's own id in it.
    fields::write_at<std::int32_t>(poison, 0x10, kPoison);
    use_tables({poison});
    info::skillinf_t row = condition_row(kPoison, 100.0f, logic::kHitTestFlag);
    row.flags_84 = logic::kResistFlag;
    use_skill_rows({row});
    grant(*goblin, kMirror);
    auto run = use_skill(kSkill, *hero, {goblin.get()});
    EXPECT_TRUE(logic::carries_condition(*hero, kPoison));
    EXPECT_FALSE(logic::carries_condition(*goblin, kPoison));
    EXPECT_EQ(run->hit_state_of(0), logic::kHit) << "a target that turns the condition back counts as hit";
}

// Covers an id that has no record, with and without the hit test, and the id 0 with a NaN chance.
// The goblin is not cleared between the rows, so an entry left by an earlier row would also fail
// the later checks.
TEST_F(condition_action, rows_without_a_condition_record_do_nothing)
{
    for (const info::skillinf_t& row : {condition_row(kMissingCondition, 100.0f, logic::kHitTestFlag),
                                        condition_row(kMissingCondition, 100.0f), condition_row(0, kUnset)}) {
        use_skill_rows({row});
        auto run = use_skill(kSkill, *hero, {goblin.get()});
        EXPECT_TRUE(unit::entry_sources(*goblin).empty());
        EXPECT_FALSE(run->targets.front()->conditions_changed);
    }
}

TEST_F(condition_action, log_line_markers_show_when_forced_or_new)
{
    struct case_t {
        std::int32_t id;
        bool force;
        bool shown;
        bool before;
        std::int32_t marker;
    };
    // A marker needs a shown line, and then either force or a condition the unit did not carry
    // before. Poison carried before gives 0, but 18 when forced; forced without being shown it
    // gives 0 again. The last two ids have no marker even when forced and new.
    const std::vector<case_t> cases{
        {kPoison, false, true, false, 18}, {kPoison, false, true, true, 0},  {kPoison, true, true, true, 18},
        {kPoison, true, false, false, 0},  {kSleep, false, true, false, 25}, {0x24000005, true, true, false, 0},
        {0x24000013, true, true, false, 0},
    };
    for (const case_t& c : cases) {
        const info::conditioninf_t record = condition_record(c.id, 1, 1);
        EXPECT_EQ(logic::condition_log_line(record, *hero, c.force, c.shown, c.before).marker, c.marker)
            << std::hex << c.id << " " << c.force << c.shown << c.before;
    }
}

// Each kind has its own test function. The cases set up what the actor and the candidate carry and
// compare the answer for that pair.
TEST_F(condition_action, ai_target_tests_of_the_condition_kinds)
{
    using logic::kAiGood;
    using logic::kAiNotGood;
    constexpr std::int32_t kPut = 4;
    constexpr std::int32_t kCure = 5;
    constexpr std::int32_t kCopy = 61;
    info::conditioninf_t sleep = condition_record(kSleep, 3, 3);
    sleep.flags = 0x40;  // may be copied onto the other side
    use_tables({condition_record(kPoison, 5, 5), sleep});
    struct case_t {
        const char* name;
        std::int32_t kind;
        std::int32_t condition;
        // condition_row fills this word with kDurationFromTable for kind 4; in a cure row a
        // nonzero value marks a cure of the whole side, which is answered with kAiNotGood here.
        std::int32_t whole_side;  // row word 0x24
        unit::unit_t* candidate;
        std::vector<std::int32_t> actor_sources;
        std::vector<std::int32_t> candidate_sources;
        std::int32_t answer;
    };
    // Immunity counts for allies but not for foes. The ally case needs kAllyWard because kFullWard
    // has a rate of 0.0 for side 0. The int32 minimum as condition means any curable one: only
    // sleep's passive row has the curable flag, so poison is refused there, although a cure that
    // names poison is accepted. Copy rows name condition 0, as the candidates for copying come
    // from the actor's own entries.
    const std::vector<case_t> cases{
        {"a foe without the condition", kPut, kPoison, 0, goblin.get(), {}, {}, kAiGood},
        {"a foe's immunity is not asked", kPut, kPoison, 0, goblin.get(), {}, {kFullWard}, kAiGood},
        {"a foe that carries it", kPut, kPoison, 0, goblin.get(), {}, {kPoison}, kAiNotGood},
        {"an ally without it", kPut, kPoison, 0, companion.get(), {}, {}, kAiGood},
        {"an immune ally", kPut, kPoison, 0, companion.get(), {}, {kAllyWard}, kAiNotGood},
        {"cure what the unit carries", kCure, kPoison, 0, goblin.get(), {}, {kPoison}, kAiGood},
        {"cure what it lacks", kCure, kPoison, 0, goblin.get(), {}, {}, kAiNotGood},
        {"a cure of a whole side", kCure, kPoison, 1, goblin.get(), {}, {kPoison}, kAiNotGood},
        {"any curable condition", kCure, std::numeric_limits<std::int32_t>::min(), 0, goblin.get(), {}, {kSleep},
         kAiGood},
        {"no curable condition", kCure, std::numeric_limits<std::int32_t>::min(), 0, goblin.get(), {}, {kPoison},
         kAiNotGood},
        {"copy a condition the foe lacks", kCopy, 0, 0, goblin.get(), {kSleep}, {}, kAiGood},
        {"the foe has it already", kCopy, 0, 0, goblin.get(), {kSleep}, {kSleep}, kAiNotGood},
        {"nothing copyable to the same side", kCopy, 0, 0, companion.get(), {kSleep}, {}, kAiNotGood},
        {"nothing to copy", kCopy, 0, 0, goblin.get(), {}, {}, kAiNotGood},
    };
    for (const case_t& c : cases) {
        // The candidate changes between goblin and companion, so every unit is cleared, not just
        // the pair of the current case.
        for (unit::unit_t* unit : all_units()) {
            unit::clear_entries(*unit);
            unit->release_caches();
        }
        for (std::int32_t source : c.actor_sources)
            grant(*hero, source);
        for (std::int32_t source : c.candidate_sources)
            grant(*c.candidate, source);
        info::skillinf_t row = condition_row(c.condition, 1.0f);
        // The row is built as kind 4 and then changed, so the kind and the words at 0x24 and 0x28
        // must be written after condition_row, which would overwrite them.
        row.kind = c.kind;
        fields::write_at<std::int32_t>(row, 0x24, c.whole_side);
        fields::write_at<std::int32_t>(row, 0x28, 0);
        std::int32_t answer = -1;
        if (c.kind == kPut)
            answer = logic::condition_ai_test(*hero, *c.candidate, row, 0);
        else if (c.kind == kCure)
            answer = logic::refresh_ai_test(*hero, *c.candidate, row, 0);
        else
            answer = logic::copy_conditions_ai_test(*hero, *c.candidate, row, 0);
        EXPECT_EQ(answer, c.answer) << c.name;
    }
}

}  // namespace condition_action_test

}  // namespace rothmel::battle::test
