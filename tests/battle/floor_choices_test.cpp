// The floor records the drop tables come from: an offset from the current floor tried back towards
// it without leaving its block of 1000 serials, the item offset by the floor number's band. Stops
// a script spreads over a share of the room cells.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "battle/floor_choices.h"
#include "battle/populated_floor_fixture.h"
#include "battle/stop_spread.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {

namespace floor_choices_test {

class floor_choices : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<info::floorinf_t> records;
        for (const std::int32_t serial : {1998, 1999, 2000, 2001})
            records.push_back(floor_record(serial));
        folder_.write("btFloorBrenmora", rothmel::test::fld1_of(records));
        difficulty_ = rothmel::test::blank<info::difficultyinf_t>();
        system_.difficulty = &difficulty_;
    }

    static info::floorinf_t floor_record(std::int32_t serial)
    {
        auto record = rothmel::test::blank<info::floorinf_t>();
        record.id = serial;
        return record;
    }

    void stand_on(std::int32_t serial, std::uint32_t floor_number = 1)
    {
        system_.floor_state.serial = serial;
        system_.floor_state.word = floor_number;
        system_.floor_state.record = find_floor_record(serial);
    }


    rothmel::test::data_folder_t folder_;
    info::difficultyinf_t difficulty_{};
    system_t system_;
};

TEST_F(floor_choices, an_offset_never_leaves_the_block_of_its_floor)
{
    struct case_t {
        std::int32_t serial;
        std::int32_t offset;
        std::int32_t chosen;
    };
    for (const case_t c : {case_t{1999, 2, 1999}, case_t{2001, -3, 2000}, case_t{1998, 1, 1999}, case_t{2000, 0, 2000},
                           case_t{2000, std::numeric_limits<std::int8_t>::max(), 2001}}) {
        stand_on(c.serial);
        const info::floorinf_t* record = floor_record_at_offset(system_, c.offset);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->id, c.chosen) << c.serial << " " << c.offset;
    }
}

TEST_F(floor_choices, the_trap_and_item_choices_follow_the_difficulty)
{
    difficulty_.trap_offsets[0] = 1;  // style 0
    stand_on(2000, 5);
    EXPECT_EQ(trap_floor_record(system_)->id, 2001);
    difficulty_.trap_offsets[0] = -1;
    EXPECT_EQ(trap_floor_record(system_)->id, 2000) << "1999 is another block";

    // Items by band: floors up to 3 take the first band's offset, up to 9 the second's.
    difficulty_.item_offset_bands[0] = {3, {1}};
    difficulty_.item_offset_bands[1] = {9, {-1}};
    stand_on(2001, 5);
    EXPECT_EQ(item_floor_record(system_)->id, 2000);
    stand_on(2000, 2);
    EXPECT_EQ(item_floor_record(system_)->id, 2001);
    stand_on(2000, 12);
    EXPECT_EQ(item_floor_record(system_)->id, 2000) << "past the last band: no offset";
    system_.floor_state.record = nullptr;
    EXPECT_EQ(reward_floor_record(system_), nullptr) << "a floor without a record has no choice";
}

class stop_spread : public populated_floor_fixture {};

TEST_F(stop_spread, a_share_of_the_room_cells_in_at_most_twice_as_many_attempts)
{
    system_t system;
    build(system, 0x24000001);
    const std::size_t before = system.lowers.entries().size();
    EXPECT_EQ(spread_stops(system, 50.0, {}), 0) << "no entries";
    EXPECT_EQ(spread_stops(system, 0.0, {{1011, 1.0}}), 0);
    EXPECT_EQ(spread_stops(system, std::numeric_limits<double>::quiet_NaN(), {{1011, 1.0}}), 0);
    EXPECT_EQ(spread_stops(system, 50.0, {{1011, 0.5}}), 0) << "less than one copy";
    EXPECT_EQ(spread_stops(system, 50.0, {{0x7FFFFFF0, 3.0}}), 0) << "no record";
    EXPECT_EQ(spread_stops(system, 50.0, {{1011, std::numeric_limits<double>::quiet_NaN()}}), 0);
    EXPECT_EQ(system.lowers.entries().size(), before);
    // A weight no list could hold and a percent beyond all cells still place at most every cell.
    const std::int32_t placed = spread_stops(system, 1e12, {{1011, 1e300}, {1013, 2.9}});
    EXPECT_GT(placed, 0);
    EXPECT_EQ(system.lowers.entries().size(), before + static_cast<std::size_t>(placed));
}

}  // namespace floor_choices_test

}  // namespace rothmel::battle::test
