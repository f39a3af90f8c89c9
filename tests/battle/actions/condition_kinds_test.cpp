// The smaller condition kinds through the skill-use harness: on-hit inflictions, cures of one
// target or of a whole side, the condition display, greed, copies, and the reactions to bad
// conditions and to a hug that the use began.
#include "battle/logic/actions/condition_gifts.h"
#include "battle/logic/actions/condition_inflict.h"
#include "battle/logic/actions/condition_reactions.h"
#include "battle/logic/actions/condition_refresh.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/act/actor_suborders.h"
#include "battle/act/hud_suborders.h"
#include "battle/actions/condition_fixture.h"
#include "battle/logic/actions/condition_landing.h"
#include "battle/unit/hold.h"

namespace rothmel::battle::test {

namespace condition_kinds_test {

using namespace condition_fixture_values;

// Checks effect rows other than the plain condition row, and passives that answer them. A test
// loads its rows with use_skill_rows, grants the passives that matter and calls use_skill, then
// looks at who carries what, the turns left and the suborders of the order. SetUp empties the
// units first, so a condition found afterwards comes from the test's own grants or from the skill.
constexpr std::int32_t kHug = 0x24000007;
constexpr std::int32_t kEmptyCondition = 0x24000009;  // a record without passive rows
// The lowest 32-bit value stands in the place of a condition id in a cure row and means whatever
// is curable.
constexpr std::int32_t kWildcard = std::numeric_limits<std::int32_t>::min();
// Passive sources of these tests.
constexpr std::int32_t kPoisonStrike = 0x24000090;   // kind 2: poison on hit, chance by side
constexpr std::int32_t kSelfSleep = 0x24000091;      // kind 62: sleep on the user
constexpr std::int32_t kGreedy = 0x24000092;         // kind 78
constexpr std::int32_t kSpite = 0x24000093;          // kind 114: sleep answers a bad condition
constexpr std::int32_t kHugSleep = 0x24000094;       // kind 120: sleep on a user that began a hug

// The four words lie side by side from 0x20, and their meaning depends on the kind. A kind 5 row
// holds a condition, an own-side switch and an other-side switch; a kind 47 row holds the turns
// and then three conditions to try.
info::skillinf_t kind_row(std::int32_t kind, std::int32_t p0, std::int32_t p1 = 0, std::int32_t p2 = 0,
                          std::int32_t p3 = 0)
{
    info::skillinf_t row = effect_row(kSkill, kind);
    fields::write_at<std::int32_t>(row, 0x20, p0);
    fields::write_at<std::int32_t>(row, 0x24, p1);
    fields::write_at<std::int32_t>(row, 0x28, p2);
    fields::write_at<std::int32_t>(row, 0x2c, p3);
    return row;
}

// The row as a further effect row of the skill, after its main row.
info::skillinf_t further(info::skillinf_t row)
{
    // The id stays that of the skill with one more bit set, which marks the row as an addition to
    // the main one. The row was passed by value, so the caller's copy keeps its id.
    row.id = kSkill | logic::kEffectRowBit;
    return row;
}

// Suborders of other types give null in the cast and are not counted. The serial is cast because
// the display stores it as a signed number.
std::size_t displays_of(const act::action_t& order, const unit::unit_t& unit)
{
    return static_cast<std::size_t>(std::ranges::count_if(order.suborders, [&](const auto& suborder) {
        const auto* display = dynamic_cast<const act::actor_condition_so*>(suborder.get());
        return display != nullptr && display->unit == static_cast<std::int32_t>(unit.serial);
    }));
}

class condition_kinds : public condition_fixture {
protected:
    void SetUp() override
    {
        condition_fixture::SetUp();
        info::conditioninf_t poison = condition_record(kPoison, 5, 5);
        poison.flags = 0x10 | 0x40;  // a bad condition that may pass to the other side
        use_tables({poison, condition_record(kSleep, 3, 3), condition_record(kHug, 2, 2),
                    condition_record(kEmptyCondition, 2, 2)},
                   {
                       passive_row(kHug, 7, 0),
                       rated_row(kPoisonStrike, 2, kPoison, 100.0f, 100.0f),
                       rated_row(kSelfSleep, 62, kSleep, 100.0f, 100.0f),
                       passive_row(kGreedy, 78, 0),
                       passive_row(kSpite, 114, kSleep),
                       passive_row(kHugSleep, 120, kSleep),
                   });
        // Entries left from the shared set-up would make the checks on who carries a condition
        // meaningless.
        for (unit::unit_t* unit : all_units())
            unit::clear_entries(*unit);
    }

    bool carries(unit::unit_t& unit, std::int32_t id) { return logic::carries_condition(unit, id); }
};

TEST_F(condition_kinds, an_infliction_lands_on_hit_targets_only)
{
    // The main row misses the target (chance 0 under the hit test), so the infliction after it
    // puts nothing on it.
    info::skillinf_t missing = condition_row(kPoison, 0.0f, logic::kHitTestFlag);
    // The order matters: the main row settles the miss first, and the kind 28 row after it then
    // finds a target that was not hit.
    use_skill_rows({missing, further(kind_row(28, 1))});
    // With the passive granted before the first use, the miss is the only thing that can stop the
    // poison.
    grant(*hero, kPoisonStrike);
    auto run = use_skill(kSkill, *hero, {goblin.get()});
    EXPECT_EQ(run->hit_state_of(0), logic::kMissed);
    EXPECT_FALSE(carries(*goblin, kPoison));

    // Without the missing main row the same infliction lands, and its 5 turns are those of the
    // poison record.
    use_skill_rows({kind_row(28, 1)});
    run = use_skill(kSkill, *hero, {goblin.get()});
    EXPECT_TRUE(carries(*goblin, kPoison));
    EXPECT_EQ(remaining_turns(*goblin, kPoison), 5.0);
    EXPECT_TRUE(run->targets.front()->conditions_changed) << "the row's first word asks for the display";
}

TEST_F(condition_kinds, an_infliction_needs_an_entry_and_a_target_that_is_not_immune)
{
    use_skill_rows({kind_row(28, 1)});
    auto run = use_skill(kSkill, *hero, {goblin.get()});
    EXPECT_FALSE(carries(*goblin, kPoison)) << "no passive-2 entry";
    // The strike is granted before the ward is tried, so the second failure can only come from the
    // ward.
    grant(*hero, kPoisonStrike);
    grant(*goblin, kFullWard);
    run = use_skill(kSkill, *hero, {goblin.get()});
    EXPECT_FALSE(carries(*goblin, kPoison)) << "the goblin's ward makes it immune";
}

TEST_F(condition_kinds, passive_62_puts_its_condition_on_the_user_before_the_targets)
{
    // The first word is 0 here, yet the user is still marked as changed by the sleep it receives.
    use_skill_rows({kind_row(28, 0)});
    grant(*hero, kSelfSleep);
    auto run = use_skill(kSkill, *hero, {goblin.get()});
    EXPECT_TRUE(carries(*hero, kSleep));
    EXPECT_TRUE(run->user->conditions_changed);
    EXPECT_FALSE(carries(*goblin, kSleep));
    EXPECT_EQ(logic::outcome(run->order), 2) << "the target's hit, not the before hook, sets the outcome";
}

TEST_F(condition_kinds, cures_of_one_target_and_of_sides)
{
    // The two side switches widen the cure beyond the target list. The last member counts the
    // run's targets afterwards, because units cured off the list are added to it.
    struct case_t {
        const char* name;
        std::int32_t condition;
        std::int32_t own_side;
        std::int32_t other_side;
        // Who carries the condition afterwards: hero, companion, goblin, second goblin.
        std::array<bool, 4> left;
        std::size_t targets_after;
    };
    // With only the own side switched on, hero and companion join the listed goblin, which makes 3
    // targets, but the goblin keeps its poison. With only the other side on, the second goblin
    // joins the first, which makes 2. Both switches reach all 4 units.
    const std::vector<case_t> cases{
        {"the target alone", kPoison, 0, 0, {true, true, false, true}, 1},
        {"the user's side, also off the list", kPoison, 1, 0, {false, false, true, true}, 3},
        {"the other side", kPoison, 0, 1, {true, true, false, false}, 2},
        {"every side", kPoison, 1, 1, {false, false, false, false}, 4},
        {"every curable condition, and poison is not", kWildcard, 0, 0, {true, true, true, true}, 1},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unit::unit_t*> units = all_units();
        for (unit::unit_t* unit : units) {
            // Each case needs all four units poisoned again, since the case before may have cured
            // some of them.
            unit::clear_entries(*unit);
            grant(*unit, kPoison);
        }
        use_skill_rows({kind_row(5, c.condition, c.own_side, c.other_side)});
        auto run = use_skill(kSkill, *hero, {goblin.get()});
        for (std::size_t i = 0; i < units.size(); ++i)
            EXPECT_EQ(carries(*units[i], kPoison), c.left[i]) << i;
        EXPECT_EQ(run->targets.size(), c.targets_after);
    }
}

TEST_F(condition_kinds, a_wildcard_cure_takes_the_curable_conditions)
{
    // Both conditions sit on one unit, so a single use shows the wildcard choosing between them.
    // Poison has its flags overwritten in SetUp, while sleep keeps the ones condition_record gives
    // it.
    grant(*goblin, kPoison);
    grant(*goblin, kSleep);
    use_skill_rows({kind_row(5, kWildcard)});
    auto run = use_skill(kSkill, *hero, {goblin.get()});
    EXPECT_FALSE(carries(*goblin, kSleep));
    EXPECT_TRUE(carries(*goblin, kPoison));
    EXPECT_TRUE(run->targets.front()->conditions_changed);
}

TEST_F(condition_kinds, the_display_refresh_reaches_a_missed_target_and_the_user)
{
    // The same missing main row stops an infliction, but the kind 6 row after it still adds one
    // display for the goblin and one for the user.
    use_skill_rows({condition_row(kPoison, 0.0f, logic::kHitTestFlag), further(kind_row(6, 1))});
    auto run = use_skill(kSkill, *hero, {goblin.get()});
    EXPECT_EQ(run->hit_state_of(0), logic::kMissed);
    EXPECT_EQ(displays_of(run->order, *goblin), 1u);
    EXPECT_EQ(displays_of(run->order, *hero), 1u);
}

TEST_F(condition_kinds, greed_needs_passive_78_and_tries_the_conditions_until_one_goes_on)
{
    // Of the three conditions only sleep can go on: the first has no passive rows and the second
    // has no record. The result is therefore the same in whatever order they are tried.
    use_skill_rows({kind_row(47, 4, kEmptyCondition, kMissingCondition, kSleep)});
    use_skill(kSkill, *hero, {goblin.get()});
    EXPECT_FALSE(carries(*goblin, kSleep)) << "no passive 78";

    // The passive belongs on the target; the user has none in either use.
    grant(*goblin, kGreedy);
    // The word is saved just before the use, so a change in it shows that a random draw was made.
    const std::uint32_t word = word_of(seed_role_t::duration);
    auto run = use_skill(kSkill, *hero, {goblin.get()});
    EXPECT_TRUE(carries(*goblin, kSleep));
    // The turns come from the row and not from the sleep record: 4 doubled is 8, where the record
    // says 3.
    EXPECT_EQ(remaining_turns(*goblin, kSleep), 8.0) << "the row's 4 turns, doubled on a foe";
    EXPECT_NE(word_of(seed_role_t::duration), word) << "two records are shuffled";
    EXPECT_TRUE(run->targets.front()->conditions_changed);
}

TEST_F(condition_kinds, a_copy_gives_the_conditions_that_may_pass_to_the_target_side)
{
    grant(*hero, kPoison);  // may pass to the other side only
    grant(*hero, kSleep);   // may not pass at all
    use_skill_rows({kind_row(61, 0)});
    // The list holds a foe, an ally and the user itself, so one use shows the side test both ways
    // and that the source loses nothing.
    auto run = use_skill(kSkill, *hero, {goblin.get(), companion.get(), hero.get()});
    EXPECT_TRUE(carries(*goblin, kPoison));
    EXPECT_FALSE(carries(*goblin, kSleep));
    EXPECT_FALSE(carries(*companion, kPoison)) << "same side";
    EXPECT_TRUE(carries(*hero, kPoison)) << "the user keeps its own";
    // The copy takes over the turns the user has left.
    EXPECT_EQ(remaining_turns(*goblin, kPoison), remaining_turns(*hero, kPoison));
}

TEST_F(condition_kinds, a_bad_condition_is_answered_by_passive_114)
{
    // The passive sits on the unit that receives the poison, and the sleep it answers with lands
    // on that same unit, not on the one that used the skill.
    grant(*goblin, kSpite);
    use_skill_rows({condition_row(kPoison, 100.0f)});
    auto run = use_skill(kSkill, *hero, {goblin.get()});
    ASSERT_TRUE(carries(*goblin, kPoison));
    EXPECT_EQ(run->targets.front()->bad_condition_id, kPoison);
    EXPECT_EQ(run->targets.front()->bad_condition_count, 1);
    EXPECT_TRUE(carries(*goblin, kSleep));
    EXPECT_FALSE(carries(*hero, kSleep));
    EXPECT_GE(displays_of(run->order, *goblin), 1u);
}

TEST_F(condition_kinds, a_hug_begins_and_passive_120_answers_it_on_the_user)
{
    grant(*hero, kHugSleep);
    use_skill_rows({condition_row(kHug, 100.0f)});
    auto run = use_skill(kSkill, *hero, {goblin.get()});
    ASSERT_TRUE(carries(*goblin, kHug));
    EXPECT_TRUE(run->user->hug_started);
    // This has to stop the test on null, because the next check dereferences the hold.
    ASSERT_NE(hero->hold, nullptr);
    // The hold hangs on the user and names the unit it holds, while the hug condition is carried
    // by the held goblin.
    EXPECT_EQ(unit::held_of(*hero->hold), goblin);
    EXPECT_TRUE(std::ranges::any_of(run->order.suborders, [](const auto& suborder) {
        return dynamic_cast<const act::begin_hug_so*>(suborder.get()) != nullptr;
    }));
    EXPECT_TRUE(carries(*hero, kSleep));

    // The hero still holds the first goblin from the use above, which is what blocks the hug on
    // the second one.
    use_skill_rows({condition_row(kHug, 100.0f)});
    use_skill(kSkill, *hero, {second_goblin.get()});
    EXPECT_FALSE(carries(*second_goblin, kHug)) << "a unit in a hug puts no second one";
}

}  // namespace condition_kinds_test

}  // namespace rothmel::battle::test
