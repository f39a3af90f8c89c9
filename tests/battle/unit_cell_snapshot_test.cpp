#include "battle/unit/unit_cell_snapshot.h"

#include <gtest/gtest.h>

#include "battle/unit/unit_init.h"
#include "battle/unit_fixture.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::unit {
namespace {

class cell_snapshot_fixture : public test::unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        lay_two_rooms();  // 12 cells wide
        displaced_units().clear();
    }
    void TearDown() override
    {
        displaced_units().clear();
        unit_fixture::TearDown();
    }

    static std::vector<std::pair<serial_t, std::int32_t>> listed(const moved_units_t& moved)
    {
        std::vector<std::pair<serial_t, std::int32_t>> list;
        for (const auto& [unit, cell] : moved.old_cells)
            list.emplace_back(unit->serial, cell);
        return list;
    }
};

TEST_F(cell_snapshot_fixture, ASnapshotHoldsEveryUnitsCellInMapOrder)
{
    auto first = make_enemy(test::kGoblin, 1, 0x0100, {2, 3});
    auto second = make_enemy(test::kGoblin, 1, 0x0100, {20, 1});  // off the floor
    const unit_cell_snapshot_t snapshot = take_unit_cell_snapshot(system_);
    EXPECT_EQ(system_.units_revision, snapshot.revision);
    ASSERT_EQ(2u, snapshot.entries.size());
    EXPECT_EQ(first, snapshot.entries[0].unit.lock());
    EXPECT_EQ(2 + 3 * 12, snapshot.entries[0].cell);
    EXPECT_EQ(second, snapshot.entries[1].unit.lock());
    EXPECT_EQ(-1, snapshot.entries[1].cell);
}

TEST_F(cell_snapshot_fixture, MovedUnitsComeWithTheCellTheyLeft)
{
    auto walker = make_enemy(test::kGoblin, 1, 0x0100, {2, 2});
    auto stayer = make_enemy(test::kGoblin, 1, 0x0100, {3, 3});
    unit_cell_snapshot_t snapshot = take_unit_cell_snapshot(system_);

    walker->move_to({4, 2});
    const moved_units_t moved = collect_moved_units(snapshot);
    EXPECT_EQ((std::vector<std::pair<serial_t, std::int32_t>>{{walker->serial, 26}}), listed(moved));
    EXPECT_FALSE(moved.displaced);
    EXPECT_EQ(28, snapshot.entries[0].cell);  // the snapshot follows the move
    EXPECT_TRUE(collect_moved_units(snapshot).old_cells.empty());
}

TEST_F(cell_snapshot_fixture, DisplacedUnitsJoinAtTheirCurrentCell)
{
    auto walker = make_enemy(test::kGoblin, 1, 0x0100, {2, 2});
    auto pushed = make_enemy(test::kGoblin, 1, 0x0100, {3, 3});
    unit_cell_snapshot_t snapshot = take_unit_cell_snapshot(system_);

    walker->move_to({3, 2});
    displaced_units().push_back(walker);  // walked as well: keeps the cell it left
    displaced_units().push_back(pushed);  // did not walk: old cell = new cell
    const moved_units_t moved = collect_moved_units(snapshot);
    EXPECT_EQ((std::vector<std::pair<serial_t, std::int32_t>>{{walker->serial, 26}, {pushed->serial, 39}}),
              listed(moved));
    EXPECT_TRUE(moved.displaced);
    EXPECT_TRUE(displaced_units().empty());
}

TEST_F(cell_snapshot_fixture, GoneUnitsAreSkipped)
{
    auto doomed = make_enemy(test::kGoblin, 1, 0x0100, {2, 2});
    unit_cell_snapshot_t snapshot = take_unit_cell_snapshot(system_);
    displaced_units().push_back(doomed);
    doomed->move_to({3, 2});
    system_.remove_unit(doomed->serial);
    doomed.reset();
    const moved_units_t moved = collect_moved_units(snapshot);
    EXPECT_TRUE(moved.old_cells.empty());
    EXPECT_FALSE(moved.displaced);
}

TEST_F(cell_snapshot_fixture, RefreshRereadsOnlyAChangedUnitMap)
{
    auto walker = make_enemy(test::kGoblin, 1, 0x0100, {2, 2});
    unit_cell_snapshot_t snapshot = take_unit_cell_snapshot(system_);
    displaced_units().push_back(walker);

    // Same revision: the entries stay as they were, the displaced list is emptied.
    walker->move_to({3, 2});
    refresh_unit_cell_snapshot(snapshot, system_);
    EXPECT_TRUE(displaced_units().empty());
    ASSERT_EQ(1u, snapshot.entries.size());
    EXPECT_EQ(26, snapshot.entries[0].cell);

    // A unit joined: everything is read again.
    auto newcomer = make_enemy(test::kGoblin, 1, 0x0100, {1, 1});
    refresh_unit_cell_snapshot(snapshot, system_);
    EXPECT_EQ(system_.units_revision, snapshot.revision);
    ASSERT_EQ(2u, snapshot.entries.size());
    EXPECT_EQ(27, snapshot.entries[0].cell);
    EXPECT_EQ(13, snapshot.entries[1].cell);
    EXPECT_TRUE(collect_moved_units(snapshot).old_cells.empty());

    // A unit left: read again too.
    system_.remove_unit(newcomer->serial);
    refresh_unit_cell_snapshot(snapshot, system_);
    EXPECT_EQ(1u, snapshot.entries.size());
}

// A long run of moves between two reads: the unit that moved first is still found, the one that
// walked about and came back is not.
TEST_F(cell_snapshot_fixture, MovesLongBeforeTheReadAreFound)
{
    auto walker = make_enemy(test::kGoblin, 1, 0x0100, {2, 2});
    auto pacer = make_enemy(test::kGoblin, 1, 0x0100, {3, 3});
    unit_cell_snapshot_t snapshot = take_unit_cell_snapshot(system_);
    walker->move_to({4, 2});
    for (int i = 0; i < 10000; ++i)
        pacer->move_to({3 + i % 2, 3});
    pacer->move_to({3, 3});
    EXPECT_EQ((std::vector<std::pair<serial_t, std::int32_t>>{{walker->serial, 26}}),
              listed(collect_moved_units(snapshot)));
    pacer->move_to({4, 3});
    EXPECT_EQ((std::vector<std::pair<serial_t, std::int32_t>>{{pacer->serial, 39}}),
              listed(collect_moved_units(snapshot)));
}

// Cells are numbered by the floor's width: a floor of another width renumbers them, and every
// unit whose number changed counts as moved.
TEST_F(cell_snapshot_fixture, ARenumberedFloorMovesEveryUnitOffItsRow)
{
    auto corner = make_enemy(test::kGoblin, 1, 0x0100, {2, 0});
    auto inside = make_enemy(test::kGoblin, 1, 0x0100, {2, 3});
    unit_cell_snapshot_t snapshot = take_unit_cell_snapshot(system_);
    const stratum::floor_size_t before = stratum::current_floor_size;
    stratum::set_current_floor_size(20, static_cast<std::int32_t>(before.height));
    const moved_units_t moved = collect_moved_units(snapshot);
    stratum::set_current_floor_size(static_cast<std::int32_t>(before.width), static_cast<std::int32_t>(before.height));
    EXPECT_EQ((std::vector<std::pair<serial_t, std::int32_t>>{{inside->serial, 2 + 3 * 12}}), listed(moved));
}

// A unit of another battle standing in this one's map tells its moves to its own battle; the
// snapshot still sees them.
TEST_F(cell_snapshot_fixture, AUnitOfAnotherBattleIsSeenToMove)
{
    system_t elsewhere;
    auto stranger = std::make_shared<enemy_unit_t>(
        make_unit_init(elsewhere, find_unitinf(test::kGoblin), {2, 2}, 0, 0x0100, {1, 2, 3, 4}, nullptr));
    system_.add_unit(stranger);
    unit_cell_snapshot_t snapshot = take_unit_cell_snapshot(system_);
    stranger->move_to({3, 2});
    EXPECT_EQ((std::vector<std::pair<serial_t, std::int32_t>>{{stranger->serial, 26}}),
              listed(collect_moved_units(snapshot)));
    system_.remove_unit(stranger->serial);
}

// Replays must handle moved units in the same order on every run, whatever the heap does: the
// unit at the higher address gets the lower serial here, so an order by address would fail.
TEST_F(cell_snapshot_fixture, MovedUnitsAreOrderedBySerial)
{
    auto a = make_enemy(test::kGoblin, 1, 0x0100, {1, 1});
    auto b = make_enemy(test::kGoblin, 1, 0x0100, {2, 1});
    auto c = make_enemy(test::kGoblin, 1, 0x0100, {3, 1});
    std::vector<std::shared_ptr<enemy_unit_t>> by_address{a, b, c};
    std::sort(by_address.begin(), by_address.end(), [](const auto& l, const auto& r) { return l.get() < r.get(); });
    std::vector<serial_t> serials{a->serial, b->serial, c->serial};
    std::sort(serials.begin(), serials.end(), std::greater<>());
    system_.units.clear();
    for (std::size_t i = 0; i < by_address.size(); ++i) {
        by_address[i]->serial = serials[i];
        system_.add_unit(by_address[i]);
    }

    unit_cell_snapshot_t snapshot = take_unit_cell_snapshot(system_);
    for (const auto& unit : by_address)
        unit->move_to({unit->position().x, 2});
    const moved_units_t moved = collect_moved_units(snapshot);
    std::vector<serial_t> order;
    for (const auto& [unit, cell] : moved.old_cells)
        order.push_back(unit->serial);
    EXPECT_EQ((std::vector<serial_t>{serials[2], serials[1], serials[0]}), order);
    ASSERT_FALSE(moved.old_cells.empty());
    EXPECT_EQ(by_address.back(), moved.old_cells.begin()->first);
}

}  // namespace
}  // namespace rothmel::battle::unit
