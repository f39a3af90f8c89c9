// Rig2D model entries through the Rig2D link, with a stand-in model: none while the layer is
// not running, loads and copies by name, placement, and drawing in the scene's order.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/startup.h"
#include "base/file_names.h"
#include "framework/recording_device.h"
#include "framework/scene_links.h"
#include "script/scene/anime_page.h"
#include "script/scene/scene_draw.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_state.h"

namespace {

class StandInModel : public rothmel::scene_model_t {
public:
    void start_motion(std::u16string_view, std::int32_t) override {}
    void draw() override { ++draws; }
    std::u16string file;
    std::int32_t mode = 0;
    int draws = 0;
};

class SceneModelEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ComputeLetterbox(1280, 960);
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        auto& link = rothmel::Rig2DLink();
        link.running = [this] { return running_; };
        link.load_model = [this](const std::u16string& file, std::int32_t mode) -> rothmel::scene_model_t* {
            if (file.find(u"missing") != std::u16string::npos)
                return nullptr;
            auto& model = models_.emplace_back(std::make_unique<StandInModel>());
            model->file = file;
            model->mode = mode;
            return model.get();
        };
        link.copy_model = [this](rothmel::scene_model_t* source, std::int32_t mode) -> rothmel::scene_model_t* {
            auto& model = models_.emplace_back(std::make_unique<StandInModel>());
            model->file = static_cast<StandInModel*>(source)->file;
            model->mode = mode;
            return model.get();
        };
    }
    void TearDown() override
    {
        SceneList().clear();
        rothmel::Rig2DLink() = rothmel::rig2d_link_t{};
        ComputeLetterbox(1280, 720);
    }
    bool running_ = true;
    std::vector<std::unique_ptr<StandInModel>> models_;
    rothmel::test::recording_device_t device_;
};

TEST_F(SceneModelEntryTest, NoModelEntryWhileTheRigLayerIsNotRunning)
{
    running_ = false;
    EXPECT_EQ(CreateModelEntry(u"girl", 3, u"girl", 10), nullptr);
    rothmel::Rig2DLink() = rothmel::rig2d_link_t{};
    EXPECT_EQ(CreateModelEntry(u"girl", 3, u"girl", 10), nullptr);
    EXPECT_TRUE(SceneList().empty());
}

TEST_F(SceneModelEntryTest, ABackgroundModelIsBGAtTheVisualCorner)
{
    rothmel::scene_model_t* model = CreateModelEntry(u"", kEntryBackgroundModel, u"hall", 0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(static_cast<StandInModel*>(model)->mode, 1);
    EXPECT_NE(static_cast<StandInModel*>(model)->file.find(u"model\\hall"), std::u16string::npos);
    EXPECT_EQ(model->name, u"BG");
    EXPECT_FLOAT_EQ(model->position.y, 120.0f);
    EXPECT_EQ(FindModel(u"bg"), model);
}

TEST_F(SceneModelEntryTest, ACharacterNeedsANameAndCopiesByName)
{
    EXPECT_EQ(CreateModelEntry(u"", 3, u"girl", 10), nullptr);
    rothmel::scene_model_t* girl = CreateModelEntry(u"girl", 3, u"girl", 10);
    ASSERT_NE(girl, nullptr);
    EXPECT_EQ(static_cast<StandInModel*>(girl)->mode, 3);
    rothmel::scene_model_t* twin = CreateModelEntry(u"twin", 3, u"#girl", 11);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(static_cast<StandInModel*>(twin)->file, static_cast<StandInModel*>(girl)->file);
    EXPECT_EQ(CreateModelEntry(u"other", 3, u"#nobody", 11), nullptr);
    EXPECT_EQ(CreateModelEntry(u"gone", 3, u"missing", 11), nullptr);
    EXPECT_EQ(SceneList().size(), 2u);
}

TEST_F(SceneModelEntryTest, ModelsAreDrawnMarkedAndStepped)
{
    rothmel::scene_model_t* model = CreateModelEntry(u"girl", 3, u"girl", 10);
    ASSERT_NE(model, nullptr);
    std::vector<AnimePageItem> page{AnimePageItem(kItemAlpha, 0, 1.0)};
    SetModelAnimePage(model, page, 0);
    StepSceneEntries(0.0);
    StepSceneEntries(0.5);
    EXPECT_NEAR(model->opacity, 0.5f, 1e-6);
    DrawScene(1.0);
    EXPECT_EQ(static_cast<StandInModel*>(model)->draws, 1);
    EXPECT_TRUE(model->drawn);
    // An opacity that is not a number is drawn as transparent, not converted as it stands.
    model->opacity = std::nanf("");
    DrawScene(1.0);
    EXPECT_EQ(static_cast<StandInModel*>(model)->draws, 2);
    // Removing the entry leaves the model to the Rig2D manager.
    ClearSceneEntries(u"girl");
    EXPECT_EQ(models_.size(), 1u);
    EXPECT_EQ(model->name, u"girl");
}

TEST_F(SceneModelEntryTest, WhileSkippingModelsNotDrawnYetAreCaughtUpOnce)
{
    int catchUps = 0;
    rothmel::Rig2DLink().catch_up = [&] { ++catchUps; };
    ASSERT_NE(CreateModelEntry(u"girl", 3, u"girl", 10), nullptr);
    DrawScene(1.0);
    EXPECT_EQ(catchUps, 0) << "not skipping";
    FindModel(u"girl")->drawn = false;
    SceneState.skipping = true;
    DrawScene(1.0);
    DrawScene(1.0);
    SceneState.skipping = false;
    EXPECT_EQ(catchUps, 1) << "drawn after the first";
}

}  // namespace
