/*
 * Checks the per-unit record that freezes a unit's statistics, maximum HP, side and state at
 * construction. The snapshot shares ownership of its unit, so current HP can still be read and
 * written through it while the copied figures stay as they were. The tests therefore change the
 * unit after taking a snapshot and look at which values follow. Writing HP through the snapshot is
 * the one path here that may refresh its maximum.
 */
#include "battle/unit/unit_snapshot.h"

#include <gtest/gtest.h>

#include "battle/unit_fixture.h"

namespace rothmel::battle::unit {
namespace {

using test::unit_fixture;

TEST_F(unit_fixture, SnapshotFieldsAtConstruction)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    // Read before the snapshot exists, so that the one reference it adds can be told apart from
    // those already held.
    const long references = enemy.use_count();
    const unit_snapshot_t snapshot(enemy);

    EXPECT_EQ(enemy, snapshot.unit);
    EXPECT_EQ(references + 1, enemy.use_count());
    EXPECT_EQ(enemy.get(), snapshot.subject);
    EXPECT_EQ(200.0, snapshot.max_hp);
    EXPECT_EQ((std::array<std::uint8_t, 10>{}), snapshot.marks);
    EXPECT_EQ(0, snapshot.count);
    EXPECT_EQ(enemy->base_statistics(), snapshot.base_stats);
    // No passive of kind 1: the sum is the base.
    EXPECT_EQ(snapshot.base_stats, snapshot.stats);
    EXPECT_EQ(stat_block_t{}, snapshot.adjustments);
    EXPECT_EQ((std::array<std::uint8_t, 3>{}), snapshot.results.avoidance);
    EXPECT_EQ(0, snapshot.result_flag);
    EXPECT_EQ(0, snapshot.dying);
    EXPECT_EQ(0, snapshot.hidden);
    EXPECT_EQ((std::array<std::uint8_t, 2>{}), snapshot.extra_bytes);
    EXPECT_EQ((std::array<std::int32_t, 2>{}), snapshot.extra_words);
    EXPECT_FALSE(snapshot.avoided());
}

TEST_F(unit_fixture, SnapshotSideColumns)
{
    struct side_case {
        std::uint32_t sides;
        std::int32_t hostile;
        std::int32_t column;
    };
    // The boss bit 0x0200 decides the column even when 0x0100 is set with it, so 0x0300 gives 2,
    // not 1.
    const side_case cases[] = {
        {0x0200, 1, 2},  // a boss
        {0x0100, 1, 1},
        {0x0300, 1, 2},
        {0x0002, 0, 0},  // friendly
    };
    for (const side_case& c : cases) {
        const unit_snapshot_t snapshot(make_enemy(test::kGoblin, 1, c.sides));
        EXPECT_EQ(c.hostile, snapshot.hostile) << c.sides;
        EXPECT_EQ(c.column, snapshot.side_column) << c.sides;
    }
}

TEST_F(unit_fixture, SnapshotStatsAreThePlainSumAndStayFrozen)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    add_passive_entry(enemy->entries_for_update(), test::kWeakening, 0, 0.0);
    // The entries were edited directly, so cached results are dropped before anything reads the
    // statistics again.
    enemy->release_caches();
    const unit_snapshot_t snapshot(enemy);
    // Not raised to 1 as the unit's own statistics are.
    EXPECT_EQ(200.0 - 1000.0, snapshot.stats[0]);
    EXPECT_EQ(200.0, snapshot.base_stats[0]);
    EXPECT_EQ(1.0, enemy->statistics()[0]);

    enemy->entries_for_update().clear();
    enemy->release_caches();
    // The passive is gone from the unit by now, yet the snapshot keeps its sum of -800.
    EXPECT_EQ(200.0 - 1000.0, snapshot.stats[0]);
}

TEST_F(unit_fixture, SnapshotDyingAndHiddenBytes)
{
    auto weak = make_enemy(test::kGoblin, 1);
    weak->set_stored_hp(0.5, false);
    EXPECT_EQ(1, unit_snapshot_t(weak).dying);

    auto switched = make_enemy(test::kGoblin, 1);
    switched->record_switch = 1;
    EXPECT_EQ(1, unit_snapshot_t(switched).hidden);
}

// The snapshot works the statistics out once; its maximum HP and dying state must still be the
// unit's own, for every kind of unit and whether or not it is dying.
TEST_F(unit_fixture, SnapshotMaximumAndDyingAgreeWithTheUnit)
{
    auto hurt = make_enemy(test::kGoblin, 1);
    hurt->set_stored_hp(3.0, false);
    auto boss = make_enemy(test::kGoblin, 1, 0x0200);
    boss->set_stored_hp(3.0, false);
    auto above = make_enemy(test::kGoblin, 1);
    above->set_stored_hp(500.0, false);  // an enemy's maximum is at least its stored HP
    auto player = make_player();
    // The list mixes a full, a hurt and an over-full enemy with a boss and the player, because the
    // maximum and the dying rule differ between them.
    const std::shared_ptr<unit_t> units[] = {make_enemy(test::kGoblin, 1), hurt, boss, above, player};
    for (const std::shared_ptr<unit_t>& unit : units) {
        const unit_snapshot_t snapshot(unit);
        EXPECT_EQ(unit->max_hp(), snapshot.max_hp) << unit->stored_hp();
        EXPECT_EQ(unit->is_dying() ? 1 : 0, snapshot.dying) << unit->stored_hp();
    }
    // Agreement alone would also hold if both sides were wrong in the same way, so two results are
    // fixed outright.
    EXPECT_EQ(500.0, unit_snapshot_t(above).max_hp);
    EXPECT_EQ(1, unit_snapshot_t(hurt).dying);
}

TEST_F(unit_fixture, SnapshotHpQueries)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    unit_snapshot_t snapshot(enemy);

    // Set after the snapshot was taken: HP is read live from the unit, and a stored value below 1
    // counts as 0.
    enemy->set_stored_hp(0.5, false);
    EXPECT_TRUE(snapshot.is_down());
    EXPECT_EQ(0.0, snapshot.hp_now());

    enemy->set_stored_hp(80.0, false);
    // The live HP is limited by the snapshot's own maximum, so 80 reads as 50 although the unit's
    // maximum is 200.
    snapshot.max_hp = 50.0;
    EXPECT_FALSE(snapshot.is_down());
    EXPECT_EQ(50.0, snapshot.hp_now());
}

TEST_F(unit_fixture, SnapshotSetHpRereadsTheMaximumOnlyWhenTheUnitSaysSo)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    unit_snapshot_t snapshot(enemy);
    snapshot.max_hp = 50.0;  // as if the unit's maximum had changed since

    snapshot.set_hp(40.0);  // within the cap: the unit reports no change
    EXPECT_EQ(40.0, enemy->stored_hp());
    EXPECT_EQ(50.0, snapshot.max_hp);

    // The cap handed to the unit is the snapshot's stale 50. 120 is stored whole rather than cut
    // to 50, and the fresh maximum of 200 replaces the stale one.
    snapshot.set_hp(120.0);  // above the cap: the maximum is read again
    EXPECT_EQ(120.0, enemy->stored_hp());
    EXPECT_EQ(200.0, snapshot.max_hp);
}

TEST_F(unit_fixture, SnapshotAvoidedReadsTheSecondAndThirdMarks)
{
    const unit_snapshot_t base(make_enemy(test::kGoblin, 1));
    for (std::size_t mark = 0; mark < 3; ++mark) {
        // A fresh copy for each mark, so that a mark set in one round cannot influence the next.
        unit_snapshot_t snapshot = base;
        snapshot.results.avoidance[mark] = 1;
        EXPECT_EQ(mark != 0, snapshot.avoided()) << mark;
    }
}

}  // namespace
}  // namespace rothmel::battle::unit
