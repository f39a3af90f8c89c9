// The stage switch's floor values.
#include <gtest/gtest.h>

#include "dungeon/floor_stage.h"

namespace rothmel {
namespace {

using stratum::ParseFloorStageValue;

TEST(FloorStageValue, LayoutAndSeed)
{
    const auto value = ParseFloorStageValue("floor:1000:4294967295");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->layout, 1000u);
    EXPECT_EQ(value->seeds.x, 4294967295u);
    // The one number given becomes x, yet y has to be filled as well.
    EXPECT_NE(value->seeds.y, 0u);
    EXPECT_EQ(ParseFloorStageValue("floor:2:0")->seeds.x, 0u);
}

TEST(FloorStageValue, OtherValuesAreNotFloors)
{
    // 4294967296 is one more than 32 bits can hold and must be refused, not wrapped to 0. The
    // prefix is case-sensitive, and nothing may follow the seed.
    for (const char* value : {"1", "floor:", "floor:1", "floor:1:", "floor::7", "floor:x:7", "floor:1:7:2", "floor:-1:7",
                              "floor:4294967296:1", "Floor:1:7"})
        EXPECT_FALSE(ParseFloorStageValue(value)) << value;
}

}  // namespace
}  // namespace rothmel
