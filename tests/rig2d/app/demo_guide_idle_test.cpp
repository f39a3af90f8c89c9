// The demo's guide idling as the scenes play it, over the length of a long scene: the lantern
// comes back down to the hand after each raise, the eyes blink every few seconds, and the mouth
// follows a voice in every idle motion.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "rig2d/app/app_model.h"
#include "rig2d/app/rig2d_context.h"
#include "rig2d/app/rig2d_manager.h"
#include "rig2d/demo_guide.h"
#include "rig2d/framework_support.h"

namespace {

using namespace Rig2D::Facet::App;
using Rig2D::Facet::Framework::InternName;

class DemoGuideIdle : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() / ("demo_guide_idle_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        ASSERT_EQ(rig2d_testing::BuildDemoGuide(folder_), 0);
        rig2d_testing::StartFramework();
        // A fixed seed makes the layer's random choices repeat from run to run, so the blink
        // limits below are checked against the same scene.
        SeedRig2DRandom(7);
    }
    void TearDown() override
    {
        // The models are deleted by the second pass, before their folder is removed.
        AppRig2DManager* manager = AppRig2DManager::Instance();
        manager->RetireAllModels();
        manager->ProcessReleaseList();
        manager->ProcessReleaseList();
        std::filesystem::remove_all(folder_);
    }
    float Parameter(const char* name) const { return model_->ModelOf()->ReadParameter(InternName(name)); }

    std::filesystem::path folder_;
    AppModel* model_ = nullptr;
};

TEST_F(DemoGuideIdle, TheLanternRestsTheEyesBlinkAndTheMouthSpeaksThroughALongScene)
{
    model_ = new AppModel();
    const std::string settings = (folder_ / "guide.rigmodel.json").string();
    ASSERT_TRUE(model_->Load(std::u16string(settings.begin(), settings.end()), 1)) << rig2d_testing::FrameworkLogText();
    model_->SelectMotionGroup("Idle", 2);
    // Set once and left at full for the whole scene, as if the voice did not pause.
    model_->SetMouthValue(1.0f);
    constexpr double kStep = 1.0 / 30.0;
    constexpr double kSceneSeconds = 165.0;
    double inRestingMotion = 0.0;
    float highestResting = 0.0f;
    bool raised = false;
    int blinks = 0;
    bool eyesOpen = true;
    int silentFrames = 0;
    // About 4950 steps, 165 seconds at 30 a second.
    for (double t = 0.0; t < kSceneSeconds; t += kStep) {
        model_->UpdateFrame(kStep);
        // Stays true after the first raise. Frames before it are left out of the resting check,
        // since an arm not yet raised proves nothing about coming down.
        raised = raised || Parameter("ParamArmRaise") > 0.9f;
        // Time since motion 0 was last entered; another motion sets it back to 0, so each return
        // to rest gets its fade-in again.
        inRestingMotion = model_->currentIndex == 0 ? inRestingMotion + kStep : 0.0;
        // Past its fade-in the resting motion holds the lantern low.
        if (raised && inRestingMotion > 1.0)
            highestResting = std::max(highestResting, Parameter("ParamArmRaise"));
        const float eyes = Parameter("ParamEyeLOpen");
        // Must run before the next statement, which marks the eyes closed and would hide the
        // change.
        if (eyesOpen && eyes < 0.2f)
            ++blinks;
        // Between 0.2 and 0.8 the old state holds, so a wavering lid counts once: 1.0, 0.1, 0.3,
        // 0.1, 0.9 is one blink, as the eye must pass 0.8 before the next can count.
        eyesOpen = eyes > 0.8f ? true : eyes < 0.2f ? false : eyesOpen;
        // The first second is left out. After that a frame is silent if the model has no mouth
        // sync or the mouth is less than half open.
        if (t > 1.0 && (!model_->MouthSync() || Parameter("ParamMouthOpenY") < 0.5f))
            ++silentFrames;
    }
    // Without a raise highestResting would stay at 0 and the next check would pass without having
    // tested anything.
    EXPECT_TRUE(raised) << "the guide raised its lantern at least once";
    EXPECT_LT(highestResting, 0.02f) << "the lantern comes back down to the hand";
    // Over 165 seconds, 25 to 60 blinks means one every 6.6 to 2.75 seconds on average.
    EXPECT_GE(blinks, 25) << "a blink every few seconds";
    EXPECT_LE(blinks, 60);
    EXPECT_EQ(silentFrames, 0) << "the mouth follows the voice in every idle motion";
}

}  // namespace
