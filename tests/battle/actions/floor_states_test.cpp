// The floor-wide states a use sets: darkness scaled by the terrain, time stop begun or kept, and
// the alert, anacoustic and loss states begun, renewed and ended, with their indicators, lines
// and AI tests; a trap's use that touches no target leaves every state alone.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "battle/act/hud_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/actions/floor_actions_fixture.h"
#include "battle/logic/actions/ai_test_kinds.h"
#include "battle/logic/actions/alarm_states.h"
#include "battle/logic/actions/floor_use_rules.h"
#include "battle/logic/actions/reaction_events.h"
#include "battle/logic/actions/world_state_actions.h"

namespace rothmel::battle::test {

namespace floor_states_test {

// These ids matter only as the link between the row a test installs with use_skill_rows and the
// use that names it. The tests give the row the kind they need, so kDealert stands for a row of
// kind 52 in one test and of kind 82 in another.
constexpr std::int32_t kDark = 0x220000e0;
constexpr std::int32_t kStopTime = 0x220000e1;
constexpr std::int32_t kAlert = 0x220000e2;
constexpr std::int32_t kDealert = 0x220000e3;
constexpr std::int32_t kSilence = 0x220000e4;
constexpr std::int32_t kLoss = 0x220000e5;
constexpr std::int32_t kPlainHit = 0x220000e6;
// The value does not fit a signed literal, so it is written unsigned and cast, which gives
// -2147483648. Rows left with this default text get the lines "Alert!" and "Alert renewed", while
// a row with text 500 gets its own line instead.
constexpr std::int32_t kTraitsText = static_cast<std::int32_t>(0x80000000u);

// What primary means depends on the kind: for an alert it is the count of turns, for the loss its
// value. Secondary and factor become the population bonus and arrival factor of an alert, so
// alarm_row(kAlert, 31, 4, 2, 0.5f) leaves a state of 4 turns, factor 0.5 and bonus 2.
info::skillinf_t alarm_row(std::int32_t id, std::int32_t kind, std::int32_t primary, std::int32_t secondary,
                           float factor, std::int32_t text = kTraitsText)
{
    info::skillinf_t row = effect_row(id, kind);
    fields::write_at<std::int32_t>(row, 0x20, primary);
    fields::write_at<std::int32_t>(row, 0x24, secondary);
    fields::write_at<std::int32_t>(row, 0x28, text);
    fields::write_at<float>(row, 0x34, factor);
    return row;
}

// Offset 52 is 0x34, the place where alarm_row writes its factor.
info::skillinf_t dark_row(float darkness)
{
    info::skillinf_t row = effect_row(kDark, 72);
    fields::write_at<float>(row, 52, darkness);
    return row;
}

// Offset 32 is 0x20, the place alarm_row calls primary; here it holds the turns asked for.
info::skillinf_t stop_row(std::int32_t turns)
{
    info::skillinf_t row = effect_row(kStopTime, 76);
    fields::write_at<std::int32_t>(row, 32, turns);
    return row;
}

// An empty scale stands for a floor without terrain data and differs from a scale of 0: the first
// shows the darkness unchanged, the second shows none.
struct darkness_case_t {
    std::string name;
    std::optional<float> scale;
    float shown;
};

// The row asks for 0.5 in each case and only the terrain scale moves, so two values must be kept
// apart: the stored darkness, which stays 0.5, and the one handed to the display, which is 1.0 at
// scale 2 and 0.0 at scale 0.
TEST_F(floor_actions_fixture, darkness_is_kept_as_set_and_shown_scaled_by_the_terrain)
{
    use_skill_rows({dark_row(0.5f)});
    const std::vector<darkness_case_t> cases = {
        {"no terrain data", std::nullopt, 0.5f},
        {"scale 1 shows the value", 1.0f, 0.5f},
        {"scale 2 doubles the middle", 2.0f, 1.0f},
        {"scale 0 shows nothing", 0.0f, 0.0f},
    };
    for (const darkness_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        system_.field_conditions.terrain_scale = c.scale;
        const auto run = use_skill(kDark, *goblin, {});
        const auto shown = suborders_of_class<act::show_dark_so>(run->order);
        // A fatal check, because the lines below read the first element and an empty list would be
        // read out of bounds.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_FLOAT_EQ(shown[0]->darkness, c.shown);
        EXPECT_EQ(shown[0]->key, 1);
        // The stored value is compared exactly, since 0.5 has an exact float form and must arrive
        // unscaled. Comparing the optional with a plain number also fails when no darkness was
        // set.
        EXPECT_EQ(system_.field_conditions.darkness, 0.5f);
        EXPECT_EQ(logic::outcome(run->order), 2);
    }
}

struct time_stop_case_t {
    std::string name;
    std::int32_t remaining;
    std::int32_t asked;
    std::int32_t after;
    std::u16string line;
};

// The count left is the larger of the remaining and the asked one: 5 and 3 leave 5, 2 and 3 leave
// 3. The line depends only on whether a stop was already running, so both of those cases say that
// time is kept still, although the count grew in just one of them.
TEST_F(floor_actions_fixture, a_time_stop_begins_or_keeps_the_longer_of_the_two_counts)
{
    const std::vector<time_stop_case_t> cases = {
        {"no stop yet", 0, 3, 3, u"[ff8000]Goblin[] stops time"},
        {"5 remain, 3 asked", 5, 3, 5, u"[ff8000]Goblin[] keeps time still"},
        {"2 remain, 3 asked", 2, 3, 3, u"[ff8000]Goblin[] keeps time still"},
    };
    for (const time_stop_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        use_skill_rows({stop_row(c.asked)});
        // Overwrites what the case before left behind; without it the second case would start from
        // 3 and not from 5.
        system_.field_conditions.time_stop = c.remaining;
        const auto run = use_skill(kStopTime, *goblin, {});
        EXPECT_EQ(system_.field_conditions.time_stop, c.after);
        EXPECT_EQ(kind4_lines(run->order), std::vector<std::u16string>{c.line});
        const auto stops = suborders_of_class<act::the_world_so>(run->order);
        ASSERT_EQ(stops.size(), 1u);
        // Compares addresses: the sub-order has to point at the fixture's own battle system and
        // not at a copy.
        EXPECT_EQ(stops[0]->owner, &system_);
    }
}

// Even with the last argument true, which lets an alert begin in a later test, these two kinds do
// nothing when a trap is the source. The order stays empty and its outcome is 1, where the
// darkness set by a plain use gives 2.
TEST_F(floor_actions_fixture, a_trap_use_neither_darkens_nor_stops_time)
{
    for (const info::skillinf_t& row : {dark_row(0.7f), stop_row(4)}) {
        SCOPED_TRACE(row.kind);
        use_skill_rows({row});
        const auto run = use_skill_from_trap(row.id, *goblin, {}, true);
        // Nothing in this test sets a darkness beforehand, so an empty optional shows that neither
        // pass of the loop wrote one.
        EXPECT_FALSE(system_.field_conditions.darkness.has_value());
        EXPECT_EQ(system_.field_conditions.time_stop, 0);
        EXPECT_TRUE(run->order.suborders.empty());
        EXPECT_EQ(logic::outcome(run->order), 1);
    }
}

// Two targets from different roles, the player and a companion, are both checked, so a hit on the
// first alone would not pass.
TEST_F(floor_actions_fixture, the_plain_hit_never_misses_a_hit_tested_row)
{
    use_skill_rows({effect_row(kPlainHit, 30, 0x10)});
    const auto run = use_skill(kPlainHit, *goblin, {hero.get(), companion.get()});
    EXPECT_EQ(run->hit_state_of(0), logic::kHit);
    EXPECT_EQ(run->hit_state_of(1), logic::kHit);
}

// The steps form a sequence: the state expected after one is the starting point of the next, so
// they can't be reordered or run alone.
struct alert_step_t {
    std::string name;
    info::skillinf_t row;
    timed_state_t after;
    std::u16string line;
};

// The three fields follow different rules. The count keeps the larger value: 4, then 4 when 2 is
// asked, then 9. The factor and the bonus are replaced at each renewal, even when the count is
// kept or the new value is smaller: 0.5, 0.25, 0.0 and 2, 7, 1.
TEST_F(floor_actions_fixture, an_alert_renewed_keeps_the_larger_count_and_takes_the_new_factor_and_bonus)
{
    const std::vector<alert_step_t> steps = {
        {"begins", alarm_row(kAlert, 31, 4, 2, 0.5f), {4, 0.5f, 2}, u"Alert!"},
        {"renewed smaller", alarm_row(kAlert, 31, 2, 7, 0.25f), {4, 0.25f, 7}, u"Alert renewed"},
        {"renewed larger, own text", alarm_row(kAlert, 31, 9, 1, 0.0f, 500), {9, 0.0f, 1}, u"Custom <unit>"},
    };
    for (const alert_step_t& step : steps) {
        SCOPED_TRACE(step.name);
        use_skill_rows({step.row});
        const auto run = use_skill(kAlert, *goblin, {});
        // Stops the test here when no alert is set, because the checks below dereference the
        // optional.
        ASSERT_TRUE(system_.turn_step.alert.has_value());
        EXPECT_EQ(system_.turn_step.alert->turns_left, step.after.turns_left);
        EXPECT_EQ(system_.turn_step.alert->arrival_factor, step.after.arrival_factor);
        EXPECT_EQ(system_.turn_step.alert->population_bonus, step.after.population_bonus);
        const auto shown = suborders_of_class<act::show_alert_so>(run->order);
        ASSERT_EQ(shown.size(), 1u);
        // The indicator is sent again on a renewal and not just when the alert begins.
        EXPECT_TRUE(shown[0]->show);
        EXPECT_EQ(kind4_lines(run->order), std::vector<std::u16string>{step.line});
    }
}

// Both halves use the same row and differ only in the floor's state: the first use finds an alert
// and ends it, the second finds the one just ended and must leave an empty order.
TEST_F(floor_actions_fixture, dealert_ends_the_alert_with_its_indicator_and_no_line_and_does_nothing_without_one)
{
    use_skill_rows({alarm_row(kDealert, 52, 0, 0, 0.0f)});
    // Set by hand, so that the test does not depend on the code that begins an alert.
    system_.turn_step.alert = timed_state_t{3, 0.5f, 1};
    const auto ended = use_skill(kDealert, *hero, {});
    EXPECT_FALSE(system_.turn_step.alert.has_value());
    const auto shown = suborders_of_class<act::show_alert_so>(ended->order);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0]->show);
    EXPECT_TRUE(kind4_lines(ended->order).empty());
    EXPECT_EQ(logic::outcome(ended->order), 2);

    // Relies on the use above having cleared the alert; with one still running the order would
    // hold an indicator.
    const auto idle = use_skill(kDealert, *hero, {});
    EXPECT_TRUE(idle->order.suborders.empty());
    EXPECT_EQ(logic::outcome(idle->order), 1);
}

// The four uses share one floor state and run in order: begin, renew, end, and end again with
// nothing left to end. The last two look alike from outside, as neither says a line and both leave
// the state off.
TEST_F(floor_actions_fixture, silence_begins_renews_and_ends_refreshing_the_condition_display_each_time)
{
    // Both rows are installed together because the steps switch from one skill to the other
    // without setting rows again.
    use_skill_rows({alarm_row(kSilence, 81, 3, 0, 0.0f), alarm_row(kDealert, 82, 0, 0, 0.0f)});
    const std::vector<std::pair<std::int32_t, std::vector<std::u16string>>> steps = {
        {kSilence, {u"Silence!"}}, {kSilence, {u"Silence renewed"}}, {kDealert, {}}, {kDealert, {}}};
    // Runs parallel to steps by index, so a step added there needs its entry here.
    const std::vector<bool> on_after = {true, true, false, false};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const auto run = use_skill(steps[i].first, *goblin, {});
        EXPECT_EQ(system_.turn_step.anacoustic.has_value(), on_after[i]);
        EXPECT_EQ(kind4_lines(run->order), steps[i].second);
        // One condition display per unit of the battle, also when nothing ended.
        EXPECT_EQ(suborders_of_class<act::actor_condition_so>(run->order).size(), system_.units.size());
    }
}

// The loss keeps the larger value: 3 asked gives 3, then 1 leaves it at 3, then 6 raises it to 6.
// The floor is not reset between the passes, which is what makes the second and third a deepening.
TEST_F(floor_actions_fixture, the_loss_begins_and_deepens_to_the_larger_value_naming_the_user)
{
    const std::vector<std::pair<std::int32_t, std::int32_t>> asked_after = {{3, 3}, {1, 3}, {6, 6}};
    for (std::size_t i = 0; i < asked_after.size(); ++i) {
        SCOPED_TRACE(i);
        use_skill_rows({alarm_row(kLoss, 56, asked_after[i].first, 0, 0.0f)});
        const auto run = use_skill(kLoss, *goblin, {});
        EXPECT_EQ(system_.field_conditions.loss, asked_after[i].second);
        // Only the first pass finds no loss yet. The second already says that the loss deepens,
        // although its smaller value changes nothing.
        const std::u16string line = i == 0 ? u"[ff8000]Goblin[] brings the loss" : u"[ff8000]Goblin[] deepens the loss";
        EXPECT_EQ(kind4_lines(run->order), std::vector<std::u16string>{line});
        EXPECT_EQ(suborders_of_class<act::show_loss_so>(run->order).size(), 1u);
    }
}

// The last argument is false here, the case of a trap that touched no target. Alert and loss then
// leave an empty order, but silence still refreshes the conditions, so it is checked apart from
// the loop.
TEST_F(floor_actions_fixture, a_trap_use_that_touches_no_target_leaves_the_alarm_states_alone)
{
    use_skill_rows({alarm_row(kAlert, 31, 4, 0, 0.0f), alarm_row(kLoss, 56, 2, 0, 0.0f),
                    alarm_row(kSilence, 81, 2, 0, 0.0f)});
    for (const std::int32_t skill : {kAlert, kLoss}) {
        const auto run = use_skill_from_trap(skill, *hero, {}, false);
        EXPECT_TRUE(run->order.suborders.empty());
    }
    const auto silence = use_skill_from_trap(kSilence, *hero, {}, false);
    EXPECT_EQ(suborders_of_class<act::actor_condition_so>(silence->order).size(), system_.units.size());
    // The refresh above is the only trace of the use; the silence indicator itself must stay out
    // of the order.
    EXPECT_TRUE(suborders_of_class<act::show_anacoustic_so>(silence->order).empty());
    EXPECT_FALSE(system_.turn_step.alert.has_value());
    EXPECT_FALSE(system_.turn_step.anacoustic.has_value());
    EXPECT_FALSE(system_.field_conditions.loss.has_value());
}

// Two conditions must hold for the mark: the use comes from a trap, and its user is the player.
// The goblin's trap use fails the second and the hero's plain use the first. The alert begun by
// the first use is still running for the other two, which matters only to lines not checked there.
TEST_F(floor_actions_fixture, a_trap_use_marks_the_player_user_record_only)
{
    use_skill_rows({alarm_row(kAlert, 31, 4, 0, 0.0f)});
    const auto by_player = use_skill_from_trap(kAlert, *hero, {}, true);
    EXPECT_EQ(by_player->order.user.voice_kinds, std::vector<std::int32_t>{logic::kTrapUseEvent});
    EXPECT_EQ(kind4_lines(by_player->order), std::vector<std::u16string>{u"Alert!"});
    const auto by_goblin = use_skill_from_trap(kAlert, *goblin, {}, true);
    EXPECT_TRUE(by_goblin->order.user.voice_kinds.empty());
    const auto plain = use_skill(kAlert, *hero, {});
    EXPECT_TRUE(plain->order.user.voice_kinds.empty());
}

// The test is a function pointer, so one table can mix the alert, dealert and loss tests. Actor
// and candidate are borrowed pointers, so their units have to outlive the loop. An answer of 0
// marks a use that suits the situation, 2 one that is turned down.
struct alarm_ai_case_t {
    std::string name;
    logic::ai_target_test_t test;
    unit::unit_t* actor;
    unit::unit_t* candidate;
    bool alerted;
    std::int32_t answer;
};

TEST_F(floor_actions_fixture, the_alarm_ai_tests_answer_by_side_distance_and_the_floor_state)
{
    const auto near_goblin = enemy_at({4, 2});
    // Stands far from the hero like the plain goblin, but the flag lets it sense far, which turns
    // the answer from 2 into 0.
    const auto far_sensing = enemy_at({9, 3}, kGoblin, 0x0200);
    const std::vector<alarm_ai_case_t> cases = {
        {"alert: an enemy next to the hero", logic::alert_ai_test, near_goblin.get(), companion.get(), false, 0},
        {"alert: far from the hero", logic::alert_ai_test, goblin.get(), hero.get(), false, 2},
        {"alert: far, but sensing far", logic::alert_ai_test, far_sensing.get(), hero.get(), false, 0},
        {"alert: already alerted", logic::alert_ai_test, near_goblin.get(), companion.get(), true, 2},
        {"alert: a hostile candidate", logic::alert_ai_test, second_goblin.get(), goblin.get(), false, 2},
        {"dealert: an enemy never", logic::dealert_ai_test, goblin.get(), hero.get(), true, 2},
        {"dealert: a companion, alerted", logic::dealert_ai_test, companion.get(), goblin.get(), true, 0},
        {"dealert: a companion, calm", logic::dealert_ai_test, companion.get(), goblin.get(), false, 2},
        {"loss: next to the hero", logic::loss_ai_test, near_goblin.get(), companion.get(), false, 0},
        {"loss: a hostile next to it", logic::loss_ai_test, goblin.get(), second_goblin.get(), false, 2},
        {"loss: the player's side acting", logic::loss_ai_test, companion.get(), hero.get(), false, 2},
    };
    // One row serves all the tests, even those for dealert and loss, so the answers can differ
    // only by the units and the floor's state.
    const info::skillinf_t row = effect_row(kAlert, 31, 0x10);
    for (const alarm_ai_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // The alert is set or cleared in each case, so no case inherits the one before it.
        if (c.alerted)
            system_.turn_step.alert = timed_state_t{1, 0.0f, 0};
        else
            system_.turn_step.alert.reset();
        EXPECT_EQ(c.test(*c.actor, *c.candidate, row, 0), c.answer);
    }
    // Set only after the loop, whose loss cases need a floor without one. The same pair that
    // answered 0 there now answers 2.
    system_.field_conditions.loss = 2;
    EXPECT_EQ(logic::loss_ai_test(*near_goblin, *companion, row, 0), 2);
    EXPECT_EQ(logic::ai_test_of_kind(31), &logic::alert_ai_test);
    EXPECT_EQ(logic::ai_test_of_kind(82), &logic::deanacoustic_ai_test);
}

}  // namespace floor_states_test

}  // namespace rothmel::battle::test
