// A model character of the field: the demo walker loaded as a field model, its animation sets
// started without a blend the first time, played once or looping, placed and faded.
#include "presentation/field/field_model.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/file_names.h"
#include "framework/recording_device.h"
#include "graphics/field/field_map.h"
#include "graphics/field/model.h"
#include "graphics/model/d3d_mesh.h"
#include "graphics/model/d3d_object.h"
#include "platform/fs.h"
#include "presentation/field/field_character.h"
#include "presentation/field/field_timeline.h"

namespace senvaro {
namespace {

const std::filesystem::path kFieldModelStage = std::filesystem::path(ROTHMEL_BINARY_DIR) / "demo/stage";

class FieldModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(kFieldModelStage / "mesh/enemy/walker.x")) << "the demo data is not built";
        rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(kFieldModelStage.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        // The cast gives null both for a failed load and for an object of another kind, and the
        // check below stops the test in either case.
        walker_ = std::dynamic_pointer_cast<CModelObj>(CreateFieldObject(kModelObject, u"ENEMY\\walker"));
        ASSERT_NE(walker_, nullptr);
    }
    void TearDown() override
    {
        // The fixture's own reference goes first, so that it does not keep the model alive once
        // the lists are cleared. This is harmless if SetUp stopped before loading.
        walker_.reset();
        FieldObjectList().clear();
        ObjectTimelineList().clear();
        rothmel::platform::SetProgramFolder(u"");
    }
    // Goes straight to the animated object inside the model, where the tests can see which set is
    // playing and how.
    D3DObject& object() const { return *walker_->map()->model->object; }

    rothmel::test::recording_device_t device_;
    std::shared_ptr<CModelObj> walker_;
};

TEST_F(FieldModel, LoadsAdvancesByItselfAndKnowsItsSets)
{
    EXPECT_EQ(FieldObjectList().back(), walker_);
    EXPECT_EQ(walker_->map()->model->flags & (kModelAdvanced | kModelFollowsClock), 0);
    EXPECT_TRUE(walker_->HasMotion("walk"));
    EXPECT_FALSE(walker_->HasMotion("fly"));
    EXPECT_FALSE(walker_->HasMotion(nullptr));
    EXPECT_GT(walker_->GetMotionLength("attack"), 0.0);
    EXPECT_EQ(walker_->GetMotionLength("fly"), 0.0);
    EXPECT_EQ(CreateFieldObject(kModelObject, u"ENEMY\\nobody"), nullptr);
    // The failed creation must add nothing to the list, so the walker remains its one entry.
    EXPECT_EQ(FieldObjectList().size(), 1u);
}

TEST_F(FieldModel, MotionsStartOncePlayedOnceOrLooping)
{
    walker_->SetMotion("attack", false, 0.5);
    EXPECT_EQ(walker_->applied_motion(), "attack");
    EXPECT_EQ(object().currentAnimation, object().FindAnimation("attack"));
    // The play mode sits in the flag bits from kObjectPlayModeShift up: 1 plays the set once, 0
    // loops it.
    EXPECT_EQ(object().flags >> kObjectPlayModeShift, 1u) << "played once";
    walker_->Update(0.1);
    EXPECT_EQ(object().currentAnimation, object().FindAnimation("attack"));
    walker_->SetMotion("walk", true, 0.0);
    EXPECT_EQ(walker_->applied_motion(), "walk");
    EXPECT_EQ(object().currentAnimation, object().FindAnimation("walk"));
    EXPECT_EQ(object().flags >> kObjectPlayModeShift, 0u);
}

TEST_F(FieldModel, PlacedAndFadedByTheObject)
{
    walker_->SetPosition(10.0f, 0.0f, 20.0f);
    walker_->SetColor(1.0f, 1.0f, 1.0f, 0.5f);
    // The placement and the opacity are checked in the model after an update, so the setters alone
    // are not relied on to reach it.
    walker_->Update(1.0 / 60);
    // _41 and _43 are the x and z of the translation in a Direct3D matrix.
    EXPECT_FLOAT_EQ(walker_->map()->model->placement._41, 10.0f);
    EXPECT_FLOAT_EQ(walker_->map()->model->placement._43, 20.0f);
    D3DMesh* skin = nullptr;
    // The visitor captures nothing, so the container it finds is handed out through the untyped
    // pointer. The null check below catches a model without a mesh.
    object().ForEachMeshContainer(
        object().frameRoot,
        [](D3DObject*, D3DFrame*, D3DMesh* container, void* out) {
            *static_cast<D3DMesh**>(out) = container;
            return false;
        },
        &skin);
    ASSERT_NE(skin, nullptr);
    // Half of 255 is 127.5, so 128 is the value rounded up, where cutting off the fraction would
    // give 127.
    EXPECT_EQ(skin->alpha, 128u);
}

}  // namespace
}  // namespace senvaro
