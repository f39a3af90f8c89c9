// The numbered values of a snapshot pair, the vitals an action sets and the records that carry
// their changes to the presentation.
#include "battle/logic/actions/snapshot_vitals.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/actions/attack_fixture.h"

namespace rothmel::battle::test {

namespace snapshot_vitals_test {

using logic::kVitalDp;
using logic::kVitalHp;
using logic::kVitalMp;
using logic::kVitalTp;

// Checks how values are read from, written through and reported for unit snapshots. Reading goes
// by number over a pair of snapshots, with a fallback for numbers that name nothing. Writing goes
// through a snapshot to the live unit, so the tests set a vital on the snapshot and read it back
// from the player or enemy behind it. The reporting tests call the emitters twice on one subject,
// because the merging of successive changes is what they check.
struct stat_case_t {
    std::string name;
    std::int32_t id;
    double expected;
};

TEST_F(attack_fixture, snapshot_stats_read_self_then_the_other_snapshot_by_id)
{
    const auto attacker = striker();
    const auto defender = target(kTarget350);
    const unit::unit_snapshot_t user(attacker);
    const unit::unit_snapshot_t aimed(defender);
    // Number 2 reads index 1 of the stats plus its adjustment. The other snapshot's numbers lie 13
    // higher in these cases: 19 - 13 = 6, the recorded maximum HP. The units differ in HP, 100
    // against 350, so a read from the wrong one shows.
    const std::vector<stat_case_t> cases = {
        {"second stat of self", 2, user.stats[1] + user.adjustments[1]},
        {"recorded maximum HP", 6, 100.0},
        {"current HP", 10, 100.0},
        {"16 is the other's third stat", 16, aimed.stats[2] + aimed.adjustments[2]},
        {"19 is the other's recorded maximum HP", 19, 350.0},
        {"28 is self's level", 28, 1.0},
        {"27 gives the fallback", 27, -5.0},
        {"29 gives the fallback", 29, -5.0},
        {"0 gives the fallback", 0, -5.0},
        {"no player: DP is 0", 13, 0.0},
    };
    for (const stat_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(logic::snapshot_stat(user, aimed, c.id, -5.0), c.expected);
    }
}

TEST_F(attack_fixture, the_players_vitals_truncate_except_dp)
{
    const auto player = make_player();
    unit::unit_snapshot_t snapshot(player);
    EXPECT_FALSE(logic::set_vital(snapshot, kVitalMp, 12.9));
    EXPECT_EQ(player->player_mp_raw(), 12);
    EXPECT_FALSE(logic::set_vital(snapshot, kVitalTp, 7.99));
    EXPECT_EQ(player->player_tp_raw(), 7);
    EXPECT_FALSE(logic::set_vital(snapshot, kVitalDp, 12.9));
    EXPECT_EQ(player->player_dp_raw(), 12.9f);
    // Converting NaN to an integer is undefined in C++, so the setter has to catch it; it stores
    // 0.
    EXPECT_FALSE(logic::set_vital(snapshot, kVitalMp, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(player->player_mp_raw(), 0);
    // 1.0e12 is beyond the 32-bit range and ends at its top; the player's maximum MP does not
    // limit the raw value here.
    EXPECT_FALSE(logic::set_vital(snapshot, kVitalMp, 1.0e12));
    EXPECT_EQ(player->player_mp_raw(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(attack_fixture, only_hp_is_set_on_an_enemy_and_a_companion_sets_the_players_tp)
{
    const auto player = make_player();
    // Nonzero values, so that a write meant for the enemy but reaching the player would show.
    player->player_set_mp(30);
    player->player_set_tp(9);
    const auto enemy = target(kTarget350);
    unit::unit_snapshot_t aimed(enemy);
    EXPECT_FALSE(logic::set_vital(aimed, kVitalMp, 5.0));
    EXPECT_FALSE(logic::set_vital(aimed, kVitalTp, 5.0));
    EXPECT_EQ(player->player_mp_raw(), 30);
    EXPECT_EQ(player->player_tp_raw(), 9);
    // HP keeps its fraction, unlike the player's MP and TP, and is the one vital here whose set
    // answers true.
    EXPECT_TRUE(logic::set_vital(aimed, kVitalHp, 120.5));
    EXPECT_EQ(enemy->stored_hp(), 120.5);

    const auto valet = make_valet(kCompanion, {4, 4}, 1);
    unit::unit_snapshot_t companion(valet);
    EXPECT_FALSE(logic::set_vital(companion, kVitalTp, 4.0));
    EXPECT_EQ(player->player_tp_raw(), 4);
}

TEST_F(attack_fixture, a_subject_keeps_the_first_old_value_and_the_latest_new_one)
{
    const auto player = make_player();
    unit::unit_snapshot_t snapshot(player);
    act::subject_t subject;
    // The values after the vital are new, change, old: 30 - 10 = 20, then 20 - 5 = 15. The merged
    // record runs from 30 to 15.
    logic::emit_stat_change(subject, snapshot, kVitalMp, 20.0, -10.0, 30.0);
    logic::emit_stat_change(subject, snapshot, kVitalMp, 15.0, -5.0, 20.0);
    ASSERT_TRUE(subject.costs);
    EXPECT_EQ(subject.costs->mp.marker, 30);
    EXPECT_EQ(subject.costs->mp.first, 15);
    EXPECT_EQ(subject.costs->mp.second, player->player_max_mp());
    EXPECT_FALSE(subject.costs->tp.present());
    EXPECT_FALSE(subject.costs->dp.present());
}

TEST_F(attack_fixture, hp_changes_merge_into_the_record_and_a_fall_below_one_marks_it_down)
{
    const auto enemy = target(kTarget350);
    unit::unit_snapshot_t snapshot(enemy);
    act::subject_t subject;
    // The order here is before, after, change, unlike emit_stat_change. The changes add up: -50 -
    // 299.5 = -349.5.
    logic::record_hp_change(subject, snapshot, 350.0, 300.0, -50.0);
    EXPECT_EQ(subject.down_mark, 0);
    // 0.5 is still above zero, yet it sets the down mark, because the limit is 1.
    logic::record_hp_change(subject, snapshot, 300.0, 0.5, -299.5);
    ASSERT_TRUE(subject.hp_change);
    EXPECT_EQ(subject.hp_change->before, 350.0);
    EXPECT_EQ(subject.hp_change->after, 0.5);
    EXPECT_EQ(subject.hp_change->delta, -349.5);
    EXPECT_EQ(subject.down_mark, 1);
}

}  // namespace snapshot_vitals_test

}  // namespace rothmel::battle::test
