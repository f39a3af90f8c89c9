// The demo's actor records and puppet definitions fit together: definitions are found by exact
// name and a model actor asks for its upper-cased model path, so the demo keys its model
// definitions that way.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "base/file_names.h"
#include "framework/recording_device.h"
#include "graphics/model/d3d_object.h"
#include "platform/fs.h"
#include "presentation/interface/actor_shape.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/fly.h"
#include "presentation/puppet/definition.h"
#include "presentation/puppet/sprite_part.h"
#include "zentlib/data/tables.h"

namespace rothmel::Interface {
namespace {

// Runs after the program folder is set and again before it is cleared, so that rows read from one
// folder do not serve a test that uses another.
void demo_actor_forget_tables()
{
    for (fld_base_t* table : tables::fld_catalogue())
        table->invalidate();
}

class DemoActorData : public ::testing::Test {
protected:
    // The folder has to be set before the file name tables are built and the data tables
    // invalidated. If the data is absent, the fatal assertion leaves SetUp, GoogleTest skips the
    // test body and TearDown still runs.
    void SetUp() override
    {
        const std::filesystem::path stage = std::filesystem::path(ROTHMEL_BINARY_DIR) / "demo/stage";
        ASSERT_TRUE(std::filesystem::exists(stage / "data/btPuppet.dat")) << "the demo data is not built";
        platform::SetProgramFolder(platform::FromHostPath(stage.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        demo_actor_forget_tables();
    }
    void TearDown() override
    {
        demo_actor_forget_tables();
        platform::SetProgramFolder(u"");
    }
};

TEST_F(DemoActorData, TheWalkerActorsFindTheWalkersDefinition)
{
    const std::shared_ptr<puppet::shared_t> definitions = puppet::acquire_definitions();
    for (const std::int32_t id : {0x01000101, 0x01000102}) {
        const actorinf_t* record = find_actor_record(id);
        ASSERT_NE(record, nullptr) << id;
        const std::string name = shape_name(*record);
        EXPECT_EQ(name, "ENEMY\\WALKER");
        // The kind letter is part of the lookup: 'M' here for a model, 'S' below for the thrown
        // item's picture.
        const puppet::definition_t& walker = definitions->definition('M', puppet::name_t(name.c_str()));
        EXPECT_FALSE(walker.points.empty()) << name;
        EXPECT_FALSE(walker.motions.empty()) << name;
    }
    // An unknown name yields a definition with no motions instead of an error, so a wrongly cased
    // key would go unnoticed without this check.
    EXPECT_TRUE(definitions->definition('M', puppet::name_t("ENEMY\\walker")).motions.empty())
        << "definition names match exactly";
}

TEST_F(DemoActorData, ThrownItemAndBallHaveTheirPictureAndModel)
{
    // Declared first so that it is destroyed last, after the sprite that was loaded with it.
    const test::recording_device_t device;  // the picture and the model load onto a device
    const std::shared_ptr<puppet::shared_t> definitions = puppet::acquire_definitions();
    const puppet::definition_t& item = definitions->definition('S', puppet::name_t(kFlyItemShape));
    EXPECT_TRUE(item.motions.contains(puppet::name_t(kFlyItemMotion)));
    const std::unique_ptr<puppet::sprite_part_t> sprite = puppet::sprite_part_t::load(puppet::name_t(kFlyItemShape), 1);
    // The motion must exist twice: as an entry in the definition and as an animation with a length
    // in the picture itself.
    EXPECT_GT(sprite->length(puppet::name_t(kFlyItemMotion)), 0.0) << "the picture's own animation";

    std::string ball;
    ASSERT_TRUE(normalise_below_mesh(kFlyBallShape, ball));
    EXPECT_EQ(ball, "ENEMY\\CH490ZASHIKIW_WEAPON");
    // Copying char by char into UTF-16 is enough because the name is plain ASCII, as the
    // comparison above has shown.
    const std::u16string wide(ball.begin(), ball.end());
    D3DObject* model = nullptr;
    ASSERT_TRUE(SUCCEEDED(D3D_LoadObject(&model, CreateFileName(20, wide.c_str()).c_str(), 0)));
    // The loader hands over a counted reference, which the test has to give back while the device
    // still exists.
    model->Release();
}

}  // namespace
}  // namespace rothmel::Interface
