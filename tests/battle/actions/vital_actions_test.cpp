// The restore and drain rows: amounts truncated but at least one point, a restore by the
// maximum that stops there, TP drains with their reaction events, and the TP given after a use
// that dealt damage.
#include "battle/logic/actions/vital_actions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/act/hp_display.h"
#include "battle/actions/vitals_fixture.h"
#include "battle/logic/actions/snapshot_vitals.h"

namespace rothmel::battle::test {

namespace vital_actions_test {

// With no source stat, and the scale left at 0 by repair_row, the addend alone decides the amount.
constexpr std::int32_t kRestore = 0x22000300;
constexpr std::int32_t kDrain = 0x22000301;
constexpr std::int32_t kNoStat = 0;

struct restore_case_t {
    std::string name;
    std::int32_t source;
    float addend;
    double expected_hp;
};

TEST_F(vitals_fixture, restores_truncate_give_at_least_one_point_and_stop_at_the_maximum)
{
    // Each case starts from 100 of the goblin's 200 HP. 2.7 is cut to 2; 0.4 would be cut to 0 and
    // is raised to 1, as is -5; the restore by the maximum ends at 200.
    const std::vector<restore_case_t> cases = {
        {"2.7 adds 2", kNoStat, 2.7f, 102.0},
        {"0.4 adds 1", kNoStat, 0.4f, 101.0},
        {"a negative amount still adds 1", kNoStat, -5.0f, 101.0},
        {"the maximum's source fills up to the maximum and no further", logic::kVitalMaximum, 0.0f, 200.0},
    };
    for (const restore_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Source and addend live in the row, so it is rewritten for each case, and the HP is put
        // back to 100 to keep the cases independent.
        use_skill_rows({repair_row(kRestore, logic::kVitalHp, c.source, c.addend)});
        goblin->set_stored_hp(100.0, false);
        const auto run = use_skill(kRestore, *second_goblin, {goblin.get()});
        EXPECT_EQ(goblin->stored_hp(), c.expected_hp);
        ASSERT_TRUE(run->order.targets.at(0).hp_change);
        EXPECT_EQ(run->order.targets.at(0).hp_change->before, 100.0);
        // The shown and logged amount is what the unit gained.
        EXPECT_EQ(act::hp_change_amount(*run->order.targets.at(0).hp_change),
                  static_cast<std::int64_t>(c.expected_hp - 100.0));
    }
}

TEST_F(vitals_fixture, a_restore_leaves_a_fallen_or_missed_target_alone)
{
    use_skill_rows({repair_row(kRestore, logic::kVitalHp, kNoStat, 10.0f)});
    // Half a point is more than zero but less than one whole point, and the unit already counts as
    // fallen: the 10 points are not given.
    goblin->set_stored_hp(0.5, false);
    use_skill(kRestore, *second_goblin, {goblin.get()});
    EXPECT_EQ(goblin->stored_hp(), 0.5);

    // Back at 100 HP the goblin could be restored, so only the hook that excludes it can be the
    // reason nothing changes. It keeps its entry among the order's targets, without an HP change.
    goblin->set_stored_hp(100.0, false);
    logic::target_pass_hooks_t excluding;
    excluding.excluded = [](unit::unit_snapshot_t&) { return true; };
    const auto run = use_skill(kRestore, *second_goblin, {goblin.get()}, excluding);
    EXPECT_EQ(goblin->stored_hp(), 100.0);
    EXPECT_FALSE(run->order.targets.at(0).hp_change);
}

struct drain_case_t {
    std::string name;
    std::int32_t tp_before;
    float amount;
    std::int32_t tp_after;
    std::optional<std::int32_t> event;
};

TEST_F(vitals_fixture, tp_drains_lower_the_players_tp_and_note_the_gauge_running_low_or_empty)
{
    // 25 - 6 = 19 and 15 - 6 = 9 both give event 33, so it is noted again for a gauge that started
    // under 19. Reaching 0 gives 34 alone, and 40 - 10 = 30 gives none.
    const std::vector<drain_case_t> cases = {
        {"25 to 19 runs low", 25, 6.0f, 19, 33},
        {"5 to 0 runs empty", 5, 5.0f, 0, 34},
        {"15 to 9 runs low", 15, 6.0f, 9, 33},
        {"40 to 30 is no event", 40, 10.0f, 30, std::nullopt},
    };
    for (const drain_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        use_skill_rows({drain_row(kDrain, logic::kVitalTp, c.amount)});
        hero->player_set_tp(c.tp_before);
        const auto run = use_skill(kDrain, *goblin, {hero.get()});
        EXPECT_EQ(hero->player_tp_raw(), c.tp_after);
        const act::subject_t& subject = run->order.targets.at(0);
        ASSERT_TRUE(subject.costs);
        // The order keeps both ends of the change: marker holds the TP before the drain, first the
        // TP after it.
        EXPECT_EQ(subject.costs->tp.marker, c.tp_before);
        EXPECT_EQ(subject.costs->tp.first, c.tp_after);
        // The whole list is compared, so an extra event fails the test as much as a missing one.
        const std::vector<std::int32_t> events = c.event ? std::vector<std::int32_t>{*c.event}
                                                         : std::vector<std::int32_t>{};
        EXPECT_EQ(subject.voice_kinds, events);
        // The target counts as having reacted even in the case without an event.
        EXPECT_EQ(run->targets.at(0)->reacted, 1);
    }
}

TEST_F(vitals_fixture, a_drain_guard_keeps_the_tp)
{
    // The fixture's own row gives this condition 999; here it becomes 142, the guard. The table is
    // replaced before the condition is granted, so the grant can find the new row.
    folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                   passive_row(kTakenCondition, 142, 0),
                               }));
    tables::btPassive.invalidate();
    grant(*hero, kTakenCondition);
    use_skill_rows({drain_row(kDrain, logic::kVitalTp, 6.0f)});
    hero->player_set_tp(25);
    const auto run = use_skill(kDrain, *goblin, {hero.get()});
    EXPECT_EQ(hero->player_tp_raw(), 25);
    // A guarded drain records no cost at all, rather than a cost of zero.
    EXPECT_FALSE(run->order.targets.at(0).costs);
}

TEST_F(vitals_fixture, tp_is_given_after_a_use_that_dealt_damage_even_to_a_player_not_among_the_targets)
{
    constexpr std::int32_t kGiveTp = 0x22000302;
    info::skillinf_t give = effect_row(kGiveTp, 58);
    fields::write_at<std::int32_t>(give, 0x20, 7);
    use_skill_rows({give});
    hero->player_set_tp(10);

    // The companion uses the skill on the goblin, so the hero is neither user nor target in either
    // use.
    use_skill(kGiveTp, *companion, {goblin.get()});
    EXPECT_EQ(hero->player_tp_raw(), 10) << "no damage, no TP";

    // The damage an earlier row of the use dealt to the target.
    logic::target_pass_hooks_t damaging;
    // The exclusion hook serves here to plant damage on the target's snapshot. It must return
    // false, or the goblin would be left out as missed.
    damaging.excluded = [](unit::unit_snapshot_t& target) {
        target.damage_total = 12.0;
        return false;
    };
    const auto run = use_skill(kGiveTp, *companion, {goblin.get()}, damaging);
    // 10 + 7 from the row's 0x20 = 17. The hero is appended behind the goblin as a second target,
    // which is where the cost is recorded.
    EXPECT_EQ(hero->player_tp_raw(), 17);
    ASSERT_EQ(run->targets.size(), 2u);
    EXPECT_EQ(run->targets.back()->unit, hero);
    ASSERT_TRUE(run->order.targets.back().costs);
    EXPECT_EQ(run->order.targets.back().costs->tp.first, 17);
}

}  // namespace vital_actions_test

}  // namespace rothmel::battle::test
