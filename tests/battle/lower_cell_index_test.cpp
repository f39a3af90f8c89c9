/*
 * Exercises an index that finds floor objects by cell, rectangle, area or predicate. Entries are
 * appended as they come and put in cell order by a later query, so whoever moves an object has to
 * touch the index before asking again. Cell numbers depend on the global floor size, which the
 * fixture sets to 8 by 6, giving z * 8 + x. A last test, apart from the index, covers the names of
 * traps and the kind derived from a record's type.
 */
#include "battle/unit/lower_cell_index.h"

#include <gtest/gtest.h>

#include "battle/battle_system.h"

namespace rothmel::battle::unit {
namespace {

class LowerCellIndex : public ::testing::Test {
protected:
    void SetUp() override { stratum::set_current_floor_size(8, 6); }
    // The floor size is global, so it is set back to keep it from reaching other tests.
    void TearDown() override { stratum::set_current_floor_size(0, 0); }

    lower_ptr place(std::int32_t x, std::int32_t z)
    {
        auto object = std::make_shared<lower_t>(object_init_t{&system_, system_.take_serial(), nullptr, x, z});
        index_.add(object);
        return object;
    }

    // The visitor returns false to keep the search going, so every object on the cell is
    // collected.
    std::vector<serial_t> serials_at(stratum::grid_no cell)
    {
        std::vector<serial_t> seen;
        index_.any_at(cell, [&](lower_t& object) {
            seen.push_back(object.serial);
            return false;
        });
        return seen;
    }

    system_t system_;
    lower_cell_index_t index_;
};

TEST_F(LowerCellIndex, ObjectsOffTheFloorAreFoundByNoRectangle)
{
    // Plain arithmetic would give these two the cells 2 * 8 - 1 = 15 and 8, both of which exist on
    // the floor. They must get -1 instead, or they would turn up in the wrong row.
    place(-1, 2);
    place(8, 0);
    const stratum::both_edge_t everything{{-5, -5}, {20, 20}};
    EXPECT_FALSE(index_.occupied(everything));
    EXPECT_TRUE(index_.objects_in_rect(everything).empty());
    EXPECT_FALSE(index_.any_in_rect(everything, [](lower_t&) { return true; }));
    // Such objects stay in the index; they are just not found by place.
    EXPECT_EQ(2u, index_.entries().size());
    EXPECT_EQ(-1, index_.entries().front().cell);
}

TEST_F(LowerCellIndex, MovedObjectsAreSortedAtTheNextQuery)
{
    const lower_ptr first = place(3, 1);
    const lower_ptr second = place(0, 0);
    second->move_to({5, 2});
    // The index isn't told of the move by the object itself; this marks its order as stale.
    index_.touch();
    EXPECT_EQ(std::vector<serial_t>{second->serial}, serials_at(stratum::to_grid_no(5, 2)));
    EXPECT_TRUE(serials_at(0).empty());
    EXPECT_EQ(first, index_.entries().front().object);  // cell 11 before cell 21
}

TEST_F(LowerCellIndex, ObjectsOnOneCellKeepTheirOrder)
{
    std::vector<serial_t> added;
    for (int i = 0; i < 12; ++i) {
        place(i % 3, 0);
        // entries() doesn't sort, so the newest object is still at the back as long as no query
        // runs inside this loop.
        added.push_back(index_.entries().back().object->serial);
    }
    // Cell 1 received the objects with i % 3 == 1, and sorting by cell must not change their order
    // among themselves.
    const std::vector<serial_t> expected = {added[1], added[4], added[7], added[10]};
    EXPECT_EQ(expected, serials_at(1));

    index_.erase_entries_with_key(added[4]);
    EXPECT_EQ((std::vector<serial_t>{added[1], added[7], added[10]}), serials_at(1));
}

TEST_F(LowerCellIndex, AreaQueriesVisitEachObjectOnceBySerial)
{
    const lower_ptr late = place(1, 1);
    const lower_ptr early = place(0, 0);
    // Visiting by serial now gives the reverse of the order of placing.
    std::swap(late->serial, early->serial);  // the later-placed one now has the lower serial
    place(5, 5);
    std::vector<serial_t> seen;
    EXPECT_FALSE(index_.any_in_area({{0, 0}, {2, 2}}, [&](lower_t& object) {
        seen.push_back(object.serial);
        return false;
    }));
    EXPECT_EQ((std::vector<serial_t>{early->serial, late->serial}), seen);
    EXPECT_TRUE(index_.any_on_cells({stratum::to_grid_no(5, 5)}, [](lower_t&) { return true; }));
    // Cell 9 is (1, 1), at 1 * 8 + 1. It is listed twice, but its object is returned once.
    EXPECT_EQ(2u, index_.objects_on_cells({0, 9, 9}).size());
    EXPECT_EQ(1u, index_.objects_where([&](lower_t& object) { return object.serial == early->serial; }).size());
    EXPECT_FALSE(index_.add(nullptr));
}

TEST(FloorObjects, TrapNamesAndKinds)
{
    auto record = info::unitinf_t{};
    record.id = 0x21000300;
    ltrap_t limited({nullptr, 0x20000000u, &record, 0, 0}, {0, false, 0});
    // Without a text for the record the name falls back to its id in decimal, here R(553648896).
    EXPECT_EQ(u"R(" + [] {
                  const std::string id = std::to_string(0x21000300);
                  return std::u16string(id.begin(), id.end());
              }() + u")",
              limited.name());
    EXPECT_EQ(u"(0)", limited.detailed_name());  // no text for the record: an empty name, then the count
    ltrap_t unlimited({nullptr, 0x20000001u, &record, 0, 0}, {});
    EXPECT_EQ(u"", unlimited.detailed_name());

    struct kind_case_t {
        std::int32_t type;
        lower_kind_t kind;
    };
    // Types 2 and 13 lie just outside the listed values and fall through to plain.
    for (const kind_case_t& c : {kind_case_t{6, lower_kind_t::item}, {11, lower_kind_t::item}, {3, lower_kind_t::trap},
                                 {5, lower_kind_t::trap}, {12, lower_kind_t::trap}, {2, lower_kind_t::plain},
                                 {13, lower_kind_t::plain}}) {
        record.type = c.type;
        EXPECT_EQ(c.kind, lower_kind_of(record)) << c.type;
    }
}

}  // namespace
}  // namespace rothmel::battle::unit
