// The scene layer's link to the Rig2D layer with the guide: filled while the layer runs, models
// loaded, copied, started, advanced and released through it, and cleared when the layer stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "framework/scene_links.h"
#include "platform/fs.h"
#include "rig2d/app/cr2d_model.h"
#include "rig2d/app/rig2d_layer.h"
#include "rig2d/app/rig2d_manager.h"
#include "rig2d/framework/facet_renderer.h"
#include "rig2d/demo_guide.h"
#include "rig2d/framework_support.h"

namespace {

using namespace Rig2D::Facet::App;

class Rig2DLinkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                           ("rig2d_link_test_" + std::to_string(::getpid())));
        std::filesystem::remove_all(*folder);
        ASSERT_EQ(rig2d_testing::BuildDemoGuide(*folder), 0);
    }
    static void TearDownTestSuite()
    {
        std::filesystem::remove_all(*folder);
        delete folder;
    }
    void SetUp() override
    {
        // The framework is started before the layer that runs on it; StartRig2D then fills the
        // link.
        rig2d_testing::StartFramework();
        StartRig2D();
    }
    void TearDown() override
    {
        StopRig2D();
        // The renderer factory is process-wide, so it is cleared after the layer has stopped.
        Rig2D::Facet::Framework::FacetRenderer::InstallFactory(nullptr);
    }

    static std::u16string GuidePath()
    {
        return rothmel::platform::FromHostPath((*folder / "guide.rigmodel.json").string());
    }

    // Points at the guide built once for the suite; the tests only read from it.
    static std::filesystem::path* folder;
};

std::filesystem::path* Rig2DLinkTest::folder = nullptr;

TEST_F(Rig2DLinkTest, TheGuideLoadsStartsAndAdvancesThroughTheLink)
{
    rothmel::rig2d_link_t& link = rothmel::Rig2DLink();
    ASSERT_TRUE(rothmel::Rig2DRunning());
    // The link's entries can be tested like pointers: set while the layer runs, empty after it
    // stops.
    ASSERT_TRUE(link.load_model);
    rothmel::scene_model_t* model = link.load_model(GuidePath(), 3);
    ASSERT_NE(model, nullptr);
    // The link hands out the scene layer's base type. The cast reaches the Rig2D side, so that
    // state the link does not show can be checked.
    auto* guide = dynamic_cast<CR2DModel*>(model);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(AppRig2DManager::Existing()->models.back(), guide);
    EXPECT_TRUE(guide->IsBusy());

    model->start_motion(u"Idle", 2);
    // Starting a motion group is what ends the busy state that loading leaves.
    EXPECT_FALSE(guide->IsBusy());
    EXPECT_EQ(guide->baseGroup, "Idle");
    link.update_models(0.5);
    // At update speed 1.0 a step of 0.5 adds exactly 0.5 to the model's own time.
    EXPECT_FLOAT_EQ(guide->elapsedTime, 0.5f);
    EXPECT_DOUBLE_EQ(link.update_speed(), 1.0);

    rothmel::scene_model_t* copy = link.copy_model(model, 3);
    ASSERT_NE(copy, nullptr);
    auto* second = dynamic_cast<CR2DModel*>(copy);
    // The copy takes over the started group: it is not busy, though start_motion was not called on
    // it.
    EXPECT_EQ(second->baseGroup, "Idle");
    EXPECT_FALSE(second->IsBusy());
    EXPECT_EQ(AppRig2DManager::Existing()->models.size(), 2u);

    link.catch_up();
    // The copy was made after the update, so the time it shows here comes from the copying or from
    // catch_up.
    EXPECT_GT(second->elapsedTime, 0.0f);
    link.end_frame();
}

TEST_F(Rig2DLinkTest, AMissingFileGivesNoModel)
{
    // A failed load gives null and leaves no model behind in the manager's list.
    EXPECT_EQ(rothmel::Rig2DLink().load_model(u"no_such_folder\\none.rigmodel.json", 3), nullptr);
    EXPECT_TRUE(AppRig2DManager::Existing()->models.empty());
}

TEST_F(Rig2DLinkTest, StoppingTheLayerClearsTheLink)
{
    // TearDown stops the layer once more after this, so StopRig2D has to bear being called twice.
    StopRig2D();
    EXPECT_FALSE(rothmel::Rig2DRunning());
    EXPECT_FALSE(rothmel::Rig2DLink().load_model);
}

}  // namespace
