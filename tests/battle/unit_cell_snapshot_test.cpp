#include "battle/unit/unit_cell_snapshot.h"

#include <gtest/gtest.h>

#include "battle/unit_fixture.h"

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
