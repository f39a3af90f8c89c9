// The stage object of a field scene: the demo's cave room and its environment, meshes placed on
// it, and what its render-pass handler draws of the scene's objects at each pass.
#include "presentation/field/field_stage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/file_names.h"
#include "framework/recording_device.h"
#include "graphics/field/field_map.h"
#include "graphics/field/field_setting.h"
#include "platform/fs.h"

namespace senvaro {
namespace {

// Checks the stage object in two ways: what it loads, and what it draws when a render pass reaches
// it. Loading is split, since LoadFieldEnvironment fills the global stage setting while Load and
// AddModel fill the stage's own meshes. HandlePass turns a pass number and phase into Draw calls
// on the objects of the global list, where a probe writes them down. The setting, the list and the
// program folder are global, so the fixture puts them back after a test.
const std::filesystem::path kFieldStageData = std::filesystem::path(ROTHMEL_BINARY_DIR) / "demo/stage";

// Records the sub-passes and layers it is drawn in.
class stage_probe_t final : public CObject {
public:
    stage_probe_t() : CObject(SObjectInfo{}) {}
    void Draw(std::int32_t subpass, std::int32_t layer) override { draws.emplace_back(subpass, layer); }
    std::vector<std::pair<std::int32_t, std::int32_t>> draws;
};

class FieldStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(kFieldStageData.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        SObjectInfo info;
        InitObjectInfo(info, kFieldObject);
        field_ = std::make_shared<CFieldObj>(info);
        probe_ = std::make_shared<stage_probe_t>();
        // HandlePass finds its objects through this list. The stage itself is not in it and is
        // held by the fixture alone.
        FieldObjectList().push_back(probe_);
    }
    void TearDown() override
    {
        FieldObjectList().clear();
        field_.reset();
        // One test reads the cave's environment and another changes the camera distance; both
        // would otherwise carry over.
        FieldStageSetting() = SFieldSetting();
        rothmel::platform::SetProgramFolder(u"");
    }

    rothmel::test::recording_device_t device_;
    std::shared_ptr<CFieldObj> field_;
    std::shared_ptr<stage_probe_t> probe_;
};

TEST_F(FieldStage, TheCaveLoadsWithItsEnvironmentAndTakesPlacedMeshes)
{
    ASSERT_TRUE(std::filesystem::exists(kFieldStageData / "mesh/map/cave/cave_room.x")) << "the demo data is not built";
    EXPECT_TRUE(LoadFieldEnvironment(u"map\\cave\\cave_room"));
    // Comparing with a fresh default shows that the file really changed the setting, which the
    // return value alone would not.
    EXPECT_NE(FieldStageSetting().bgForm, SFieldSetting().bgForm) << "the cave's environment was read";
    ASSERT_TRUE(field_->Load(u"map\\cave\\cave_room"));
    EXPECT_EQ(field_->models().size(), 1u);
    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, 5.0f, 0.0f, 5.0f);
    // AddModel hands out a weak reference and the stage owns the mesh. A mesh that cannot be
    // loaded gives an expired reference and adds nothing, so the room and the sword make 2.
    EXPECT_FALSE(field_->AddModel(CreateFileName(20, u"ENEMY\\sword").c_str(), placement).expired());
    EXPECT_TRUE(field_->AddModel(CreateFileName(20, u"ENEMY\\no_sword").c_str(), placement).expired());
    EXPECT_EQ(field_->models().size(), 2u);
    EXPECT_TRUE(field_->Load(u"map\\cave\\cave_room"));
    EXPECT_EQ(field_->models().size(), 1u) << "loading again replaces the meshes";
}

TEST_F(FieldStage, AMissingFieldOrEnvironmentFailsWithTheDefaults)
{
    // The changed distance shows that a failed read sets the defaults again rather than leaving
    // the previous values.
    FieldStageSetting().cameraDistance = 5.0f;
    EXPECT_FALSE(LoadFieldEnvironment(u"map\\cave\\no_room"));
    EXPECT_EQ(FieldStageSetting().cameraDistance, SFieldSetting().cameraDistance);
    EXPECT_FALSE(field_->Load(u"map\\cave\\no_room"));
    // The name climbs out of the data folder with "..", so it is refused.
    EXPECT_FALSE(field_->Load(u"..\\..\\cave_room")) << "names may not leave the data";
    EXPECT_TRUE(field_->models().empty());
}

// The expected draws are pairs of sub-pass and layer, in the order they are made.
struct stage_pass_case_t {
    std::int32_t pass;
    std::uint32_t phase;
    std::vector<std::pair<std::int32_t, std::int32_t>> draws;
};

class FieldStagePass : public FieldStage, public ::testing::WithParamInterface<stage_pass_case_t> {};

TEST_P(FieldStagePass, DrawsTheObjectsAtTheirPasses)
{
    // The handler reports true also where it draws nothing, so the recorded draws are what tells
    // the cases apart.
    EXPECT_TRUE(field_->HandlePass(GetParam().pass, GetParam().phase));
    EXPECT_EQ(probe_->draws, GetParam().draws);
}

// Pass 9 draws sub-passes 0 and 1 in one go, 13 draws 2 and 14 draws 3, all in layer 1. The
// neighbours 8 and 15 draw nothing, and a non-zero phase silences even passes 9 and 13.
INSTANTIATE_TEST_SUITE_P(
    Passes, FieldStagePass,
    ::testing::Values(stage_pass_case_t{9, 0, {{0, 1}, {1, 1}}}, stage_pass_case_t{13, 0, {{2, 1}}},
                      stage_pass_case_t{14, 0, {{3, 1}}}, stage_pass_case_t{8, 0, {}}, stage_pass_case_t{15, 0, {}},
                      stage_pass_case_t{9, 0x10000000u, {}}, stage_pass_case_t{13, 0x20000000u, {}}));

}  // namespace
}  // namespace senvaro
