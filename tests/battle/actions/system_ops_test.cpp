// The battle's unit operations: unset they place and erase nothing; the stages' plain stand-in
// fills them over the unit map (the fixture builds on it), keeping off the floor's closed cells.
#include <gtest/gtest.h>

#include "battle/unit_fixture.h"
#include "battle/actions/system_ops_fixture.h"
#include "battle/units_stage_unit_ops.h"

namespace rothmel::battle::test {
namespace {

unit_spawn_t spawn_at(const info::unitinf_t* record, stratum::horizontal_t cell)
{
    unit_spawn_t request;
    request.record = record;
    request.cell = cell;
    return request;
}

valet_spawn_t valet_of(std::int32_t kind)
{
    valet_spawn_t request;
    request.kind = kind;
    return request;
}

// Starts with the hooks unset; a test that needs operations installs them itself.
class system_ops_test : public unit_fixture {};

TEST_F(system_ops_test, UnsetOperationsBringNobodyAndEraseNothing)
{
    const auto enemy = make_enemy(kGoblin, 3);
    const info::unitinf_t* goblin = find_unitinf(kGoblin);
    const system_hooks_t& hooks = system_.hooks;

    EXPECT_EQ(hooks.spawn_unit.call_or(nullptr, spawn_at(goblin, {4, 4})), nullptr);
    EXPECT_EQ(hooks.spawn_valet.call_or(nullptr, valet_of(kCompanion)), nullptr);
    EXPECT_TRUE(hooks.call_units_near.call_or(std::vector<unit_ptr>{}, enemy->area(), 0, 3, true, 1.0f).empty());
    EXPECT_EQ(hooks.add_floor_trap.call_or(nullptr, *goblin, stratum::horizontal_t{1, 1}, 0, 0, nullptr, false), nullptr);
    hooks.erase_unit.call(enemy->serial);

    EXPECT_EQ(system_.units.size(), 1u);
    EXPECT_EQ(system_.find_unit(enemy->serial), enemy);
}

TEST_F(system_ops_test, SpawnTakesAFreeCellAndRefusesAnOccupiedOne)
{
    // The hooks installed here call back into this object, so it has to live as long as they are
    // used.
    system_ops_fixture ops(system_);
    const auto enemy = make_enemy(kGoblin, 3, 0x0100, {2, 3});
    const info::unitinf_t* goblin = find_unitinf(kGoblin);

    unit_spawn_t boss = spawn_at(goblin, {4, 4});
    boss.facing = 6;
    boss.level = 7;
    boss.boss = true;
    const auto placed = system_.hooks.spawn_unit.call_or(nullptr, boss);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->area().lo, (stratum::horizontal_t{4, 4}));
    EXPECT_EQ(placed->level(), 7);
    // The request's boss flag ends up as 0x02 in the hostile byte, the same mark make_enemy gets
    // from 0x0200.
    EXPECT_EQ(unit::hostile_byte(placed->sides), 0x02u);
    EXPECT_EQ(system_.find_unit(placed->serial), placed);

    EXPECT_EQ(system_.hooks.spawn_unit.call_or(nullptr, spawn_at(goblin, {2, 3})), nullptr);
    // The set is consulted at each spawn, so a cell added after the installation is closed too.
    ops.full_cells.insert({6, 6});
    EXPECT_EQ(system_.hooks.spawn_unit.call_or(nullptr, spawn_at(goblin, {6, 6})), nullptr);
    // One unit was placed and two requests were refused, on the occupied and on the full cell; all
    // three are recorded.
    EXPECT_EQ(ops.spawns.size(), 3u);
}

TEST_F(system_ops_test, CalledUnitsTakeTheRingCellsInTurn)
{
    system_ops_fixture ops(system_);
    const auto enemy = make_enemy(kGoblin, 3, 0x0100, {2, 3});
    // Two kinds for three units: the list starts over, giving goblin, speaker, goblin.
    ops.pool_kinds = {kGoblin, kSpeaker};

    const auto called = system_.hooks.call_units_near.call_or(std::vector<unit_ptr>{}, enemy->area(), 2, 3, true, 1.0f);

    ASSERT_EQ(called.size(), 3u);
    // The ring around {2, 3} starts at its corner {1, 2} and runs along x.
    EXPECT_EQ(called[0]->area().lo, (stratum::horizontal_t{1, 2}));
    EXPECT_EQ(called[1]->area().lo, (stratum::horizontal_t{2, 2}));
    EXPECT_EQ(called[2]->area().lo, (stratum::horizontal_t{3, 2}));
    EXPECT_EQ(called[1]->base_record->id, kSpeaker);
    EXPECT_EQ(called[0]->dir, 2);
}

TEST_F(system_ops_test, ValetsEraseAndTrapsGoThroughTheMaps)
{
    system_ops_fixture ops(system_);
    const auto player = make_player({5, 5});

    valet_spawn_t request = valet_of(kCompanion);
    request.source_id = 0x22000999;
    request.position = player->area();
    const auto valet = system_.hooks.spawn_valet.call_or(nullptr, request);
    ASSERT_NE(valet, nullptr);
    // No spawn cell was asked for, so the companion takes the first ring cell around the player's
    // {5, 5}.
    EXPECT_EQ(valet->area().lo, (stratum::horizontal_t{4, 4}));
    EXPECT_EQ(valet->summon_source_id, 0x22000999);
    EXPECT_EQ(system_.valet_chain.size(), 1u);
    EXPECT_EQ(system_.hooks.spawn_valet.call_or(nullptr, valet_of(0x21777777)), nullptr);

    system_.hooks.erase_unit.call(valet->serial);
    // The local pointer keeps the companion alive after the erase, so its serial can still be
    // read.
    EXPECT_EQ(system_.find_unit(valet->serial), nullptr);
    EXPECT_EQ(ops.erased, std::vector<serial_t>{valet->serial});

    const auto trap = system_.hooks.add_floor_trap.call_or(nullptr, *find_unitinf(kCrate), stratum::horizontal_t{1, 1},
                                                           0, 1, nullptr, true);
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(system_.lowers.entries().size(), 1u);
    // This record is refused as a trap: the floor keeps its single object, while the request is
    // still recorded.
    EXPECT_EQ(system_.hooks.add_floor_trap.call_or(nullptr, *find_unitinf(kHerb), stratum::horizontal_t{1, 2}, 0, 0,
                                                   nullptr, false),
              nullptr);
    ASSERT_EQ(ops.traps.size(), 2u);
    EXPECT_EQ(ops.traps[0].mark, 1);
}

TEST_F(system_ops_test, TheStandInKeepsOffClosedCellsAndShowsTheCompanionsItBringsIn)
{
    lay_two_rooms();
    const auto player = make_player({2, 2});
    stage_unit_ops_t ops(system_);
    ops.install();
    ops.pool_kinds = {kGoblin};
    std::vector<serial_t> shown;
    ops.show_valet = [&](unit::valet_unit_t& valet) { shown.push_back(valet.serial); };
    const info::unitinf_t* goblin = find_unitinf(kGoblin);

    EXPECT_EQ(system_.hooks.spawn_unit.call_or(nullptr, spawn_at(goblin, {0, 0})), nullptr) << "a wall";
    EXPECT_EQ(system_.hooks.spawn_unit.call_or(nullptr, spawn_at(goblin, {5, 1})), nullptr) << "outside the corridor";
    // This goblin stays on {1, 1}, the first ring cell around the player at {2, 2}, so the units
    // called next start at {2, 1}.
    ASSERT_NE(system_.hooks.spawn_unit.call_or(nullptr, spawn_at(goblin, {1, 1})), nullptr);
    const auto called = system_.hooks.call_units_near.call_or(std::vector<unit_ptr>{}, player->area(), 0, 2, true, 1.0f);
    ASSERT_EQ(called.size(), 2u);
    EXPECT_EQ(called[0]->area().lo, (stratum::horizontal_t{2, 1}));
    EXPECT_EQ(called[1]->area().lo, (stratum::horizontal_t{3, 1}));

    valet_spawn_t request = valet_of(kCompanion);
    request.position = player->area();
    request.spawn_cell = stratum::horizontal_t{0, 2};
    const auto valet = system_.hooks.spawn_valet.call_or(nullptr, request);
    ASSERT_NE(valet, nullptr);
    // {1, 1}, {2, 1} and {3, 1} are occupied by now, and {1, 2} is the next free floor cell.
    EXPECT_EQ(valet->area().lo, (stratum::horizontal_t{1, 2})) << "the wall asked for is passed over";
    // The three goblins were not shown; the callback runs for companions only.
    EXPECT_EQ(shown, std::vector<serial_t>{valet->serial});
    system_.hooks = system_hooks_t{};
}

}  // namespace
}  // namespace rothmel::battle::test
