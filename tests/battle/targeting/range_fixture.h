// Test support for ranges: "btRange" documents written from JSON, and a 12 x 8 floor whose every
// cell the tests know.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/json.h"
#include "battle/logic/targeting/range_table.h"
#include "dungeon/floor.h"
#include "tools/datatool/value_commands.h"
#include "zentlib/data/data_fixture.h"

namespace rothmel::battle::test {

inline std::vector<std::uint8_t> range_document_bytes(const std::string& json)
{
    picojson::value source;
    const std::string error = picojson::parse(source, json);
    EXPECT_EQ("", error) << json;
    return datatool::build_value_document(source);
}

//   x: 0 1 2 3 4 5 6 7 8 9 10 11
//   z=0  # # # # # # # # # # #  #
//   z=1  # A A o A # # # # # #  #     o: a pillar (solid) inside room A
//   z=2  # A A A A # # B B B #  #
//   z=3  # A A A A - - B B B #  #     -: the corridor
//   z=4  # A A A A # # B B B #  #
//   z=5..7 solid
inline void fill_range_floor(ROGUE::CRogueMap& map)
{
    constexpr std::int32_t kWidth = 12;
    map.columns = 2;
    map.rows = 1;
    map.blocks.assign(2, ROGUE::rogue_block_t{});
    map.blocks[0] = {ROGUE::kRoom, 1, 0, {9, 9, 3, 9}, {}};
    map.blocks[0].door[ROGUE::kEast] = {5, 3};
    map.blocks[1] = {ROGUE::kRoom, 2, 0, {10, 9, 9, 9}, {}};
    map.blocks[1].door[ROGUE::kWest] = {6, 3};
    map.rooms = {{0, 0, 1, 1}, {1, 0, 1, 1}};
    map.cells_w = kWidth;
    map.cells_h = 8;
    map.cells.assign(kWidth * 8, ROGUE::floor_cell_t{});
    const auto at = [&map](std::int32_t x, std::int32_t z) -> ROGUE::floor_cell_t& {
        return map.cells[static_cast<std::size_t>(x + z * kWidth)];
    };
    for (std::int32_t z = 1; z <= 4; ++z)
        for (std::int32_t x = 1; x <= 4; ++x)
            at(x, z) = {0, ROGUE::kCellRoom, 1, 1};
    at(3, 1) = ROGUE::floor_cell_t{};
    for (std::int32_t z = 2; z <= 4; ++z)
        for (std::int32_t x = 7; x <= 9; ++x)
            at(x, z) = {1, ROGUE::kCellRoom, 2, 1};
    for (std::int32_t x = 5; x <= 6; ++x)
        at(x, 3) = {0, ROGUE::kCellPassage, -1, 1};
    map.cell_rooms = {{1, 1, 4, 4}, {7, 2, 3, 3}};
}

inline std::unique_ptr<stratum::floor_t> range_floor()
{
    return std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr, fill_range_floor);
}

// A data folder whose "btRange" the test writes; the table is read again for every test.
class range_table_fixture : public ::testing::Test {
protected:
    void SetUp() override { logic::unload_range_table(); }
    void TearDown() override { logic::unload_range_table(); }

    void use_ranges(const std::string& json)
    {
        folder_.write("btRange", range_document_bytes(json));
        logic::unload_range_table();
    }

    rothmel::test::data_folder_t folder_;
};

}  // namespace rothmel::battle::test
