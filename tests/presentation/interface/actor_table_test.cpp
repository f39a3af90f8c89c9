/*
 * Checks the text helpers of the actor table, the lookup of records by id in a table file, and the
 * cell, curve and direction arithmetic used to place actors. The text tests build their records in
 * memory through table_model_record or interface_record and need no file. The lookup tests set up
 * a data folder first, because find_actor_record reads the table from there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "interface_fixture.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/geometry.h"

namespace rothmel::Interface::interface_test {
namespace {

// Copies at most the field's width and writes no terminator of its own, so a shorter name relies
// on the zeros interface_record leaves behind it.
actorinf_t table_model_record(const char* name, float folder)
{
    actorinf_t record = interface_record(1, 'M');
    std::memcpy(record.model_name, name, std::min(std::strlen(name), sizeof record.model_name));
    record.folder_value = folder;
    return record;
}

TEST(ActorTableText, FieldsWithoutTerminatorReadTheirWidthOnly)
{
    actorinf_t record = interface_record(1, 'M');
    std::memset(record.model_name, 'A', sizeof record.model_name);
    std::memset(record.motion_name, 'B', sizeof record.motion_name);
    EXPECT_EQ(record_model_name(record), std::string(32, 'A'));
    EXPECT_EQ(record_motion_name(record), std::string(12, 'B'));
    // Writes five bytes, the last one zero, and leaves 'B' in the rest, so the reader has to stop
    // at the first zero and not at the width.
    std::strcpy(record.motion_name, "SPIN");
    EXPECT_EQ(record_motion_name(record), "SPIN");
}

TEST(ActorTableText, ModelPathsStayInsideTheDataFolder)
{
    struct case_t {
        const char* name;
        float folder;
        const char16_t* path;  // null: refused
    };
    // The expected paths are relative to the folder that holds ENEMY and OBJ. A name that opens
    // with ".." starts in that folder, so "..\bmp\sky" is already one level up. Other names start
    // one folder deeper: "a\..\..\..\x" cancels a, leaves its class folder, then climbs once to
    // "..\X", and one more ".." is refused.
    const case_t cases[] = {
        {"ch100wolf", 0.0f, u"ENEMY\\CH100WOLF"},
        {"chest", -0.5f, u"OBJ\\CHEST"},
        {"chest", kNaNf, u"OBJ\\CHEST"},
        {"..\\MESH\\ENEMY\\CH490BALL", 0.0f, u"ENEMY\\CH490BALL"},
        {"..\\bmp\\sky", 0.0f, u"..\\BMP\\SKY"},
        {"..\\..\\..\\etc\\passwd", 0.0f, nullptr},
        {"a\\..\\..\\..\\x", 1.0f, u"..\\X"},
        {"a\\..\\..\\..\\..\\x", 1.0f, nullptr},
        {"..\\c:\\x", 1.0f, nullptr},
    };
    for (const case_t& c : cases) {
        const std::optional<std::u16string> path = model_path(table_model_record(c.name, c.folder));
        if (c.path == nullptr) {
            EXPECT_FALSE(path) << c.name;
        } else {
            // Stops the test before an empty optional would be dereferenced below.
            ASSERT_TRUE(path) << c.name;
            EXPECT_EQ(*path, c.path) << c.name;
        }
    }
}

TEST(ActorTableText, RefusedModelPathIsLogged)
{
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(model_path(table_model_record("..\\..\\..\\x", 0.0f)));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("btActor 1: model \"..\\..\\..\\x\" leaves the data folder; not loaded"), std::string::npos) << log;
}

TEST(ActorTableText, ShapeNamesByKind)
{
    EXPECT_EQ(shape_name(interface_record(1, 'S', 7)), "UNIT\\CH007");
    EXPECT_EQ(shape_name(interface_record(1, 'S', -1)), "BATTLE\\ITEM");
    // The sign counts towards the three places, so -1 becomes "-01"; only kind 'S' turns a
    // negative number into the item shape.
    EXPECT_EQ(shape_name(interface_record(1, 'X', -1)), "UNIT\\CH-01");
    // A refused model path comes out as an empty name here.
    EXPECT_EQ(shape_name(table_model_record("..\\..\\..\\x", 0.0f)), "");
}

TEST(ActorTableText, StateMotionsAndTheirFaces)
{
    EXPECT_STREQ(motion_of_state(111).name, "RUN");
    EXPECT_EQ(motion_of_state(111).face, 5);
    EXPECT_STREQ(motion_of_state(50).name, "DAMAGE");
    EXPECT_EQ(motion_of_state(50).face, 0);
    // States without a motion give an empty string and not a null pointer, since EXPECT_STREQ
    // tells the two apart.
    EXPECT_STREQ(motion_of_state(200).name, "");
    EXPECT_STREQ(motion_of_state(-3).name, "");
    EXPECT_STREQ(motion_of_state(4).name, "FREEZE");
}

TEST(ActorTableFile, LookupsHitExactIdsAndATrailingPartRecordIsIgnored)
{
    test::data_folder_t folder;
    test::bytes_t records = test::record_bytes(std::vector<actorinf_t>{interface_record(3), interface_record(8)});
    records.insert(records.end(), 40, 0x41);  // a cut-off third record
    folder.write("btActor", test::fld1_image(sizeof(actorinf_t), records, 2));
    EXPECT_NE(find_actor_record(3), nullptr);
    EXPECT_NE(find_actor_record(8), nullptr);
    // The ids 2, 5 and 9 lie before, between and after the stored 3 and 8, so a search that
    // settles for a neighbour fails here.
    EXPECT_EQ(find_actor_record(2), nullptr);
    EXPECT_EQ(find_actor_record(5), nullptr);
    EXPECT_EQ(find_actor_record(9), nullptr);
}

TEST(ActorTableFile, MissingTableGivesNoRecords)
{
    test::data_folder_t folder;
    EXPECT_EQ(find_actor_record(1), nullptr);
}

TEST(PresentationGeometry, CellsToWorldOnATenByTenFloor)
{
    const floor_extent_t floor{10, 10};
    // Cells are 5 units wide: x is (cell - 5) * 5, so cell 3 gives -10. z runs the other way as (4
    // - cell) * 5, from 20 down to -25.
    EXPECT_EQ(floor.cell_to_world_x(0), -25.0f);
    EXPECT_EQ(floor.cell_to_world_x(3), -10.0f);
    EXPECT_EQ(floor.cell_to_world_z(0), 20.0f);
    EXPECT_EQ(floor.cell_to_world_z(9), -25.0f);
    EXPECT_TRUE(std::isnan(floor.cell_to_world_x(kMissingCell)));
    EXPECT_EQ(floor.cell_to_world_x(2.5), -12.5f);
}

TEST(PresentationGeometry, ParabolaThroughThreePoints)
{
    // The curve is 0 at both ends and 3 halfway, the same as 12x(1 - x).
    const parabola_t hop = hop_curve(3.0);
    EXPECT_EQ(hop.shift, 1.0f);  // x = 0 is shifted away
    EXPECT_NEAR(hop.at(0.0), 0.0f, 1e-5);
    EXPECT_NEAR(hop.at(0.5), 3.0f, 1e-5);
    EXPECT_NEAR(hop.at(1.0), 0.0f, 1e-5);
    const parabola_t fitted = fit_parabola(-1.0, 2.0, 1.0, 2.0, 2.0, 5.0);  // y = x² + 1
    EXPECT_EQ(fitted.shift, 0.0f);
    EXPECT_NEAR(fitted.at(3.0), 10.0f, 1e-4);
}

TEST(PresentationGeometry, DirectionsAboveSevenHaveNoAngle)
{
    EXPECT_FLOAT_EQ(direction_angle(2), 1.5707964f);
    EXPECT_TRUE(std::isnan(direction_angle(8)));
    EXPECT_TRUE(std::isnan(direction_angle(-1)));
    // Start values that no step would produce, so an output touched by the refused call shows.
    std::int32_t dx = 9, dz = 9;
    EXPECT_FALSE(direction_step(12, dx, dz));
    EXPECT_EQ(dx, 9);
    ASSERT_TRUE(direction_step(1, dx, dz));
    // Cell z grows against world z, hence the minus sign before the two angles can agree.
    EXPECT_FLOAT_EQ(facing_angle(static_cast<float>(dx), static_cast<float>(-dz)), direction_angle(1));
    EXPECT_TRUE(std::isnan(facing_angle(0.0f, 0.0f)));
    const D3DXVECTOR3 a{1, 2, 3};
    EXPECT_EQ(lerp3(a, a, 0.37f), a);
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
