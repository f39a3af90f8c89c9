// Characters loaded from the guide rigtool builds: every companion file read, motion groups
// loaded once, names leaving the character's folder refused, and retired characters deleted two
// frames later.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "graphics/graphics_test_support.h"
#include "rig2d/app/app_model.h"
#include "rig2d/app/rig2d_context.h"
#include "rig2d/app/rig2d_manager.h"
#include "rig2d/core/facet_core.h"
#include "rig2d/framework_support.h"
#include "tools/rigtool/rig_build.h"

namespace {

using namespace Rig2D::Facet::App;

// Shared by the whole process and raised by the destructor below, so a test sets it to 0 before
// the deletions it wants to count.
int deletions = 0;

// AppModel's destructor is virtual, so deleting one of these through the manager's AppModel
// pointers still reaches the counter.
class CountedModel : public AppModel {
public:
    ~CountedModel() override { ++deletions; }
};

class AppModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Each test runs in a process of its own under ctest, side by side.
        folder = new std::filesystem::path(std::filesystem::temp_directory_path()
                                           / ("rig2d_app_model_test_" + std::to_string(::getpid())));
        // A folder left under the same process number would mix its old files with the new build.
        std::filesystem::remove_all(*folder);
        const std::string source = std::string(ROTHMEL_SOURCE_DIR) + "/demo/model/guide.rig.json";
        // The tests share this one build of the guide and add their own settings files beside it
        // under other names.
        ASSERT_EQ(rigtool::BuildFolder({source, (*folder / "guide").string()}), 0);
    }
    static void TearDownTestSuite()
    {
        std::filesystem::remove_all(*folder);
        delete folder;
    }
    void SetUp() override { rig2d_testing::StartFramework(); }
    void TearDown() override
    {
        // The manager outlives a single test, so its models are retired here. Deletion comes at
        // the second pass over the release list, hence two calls; with one, the models would still
        // be alive when the next test starts.
        AppRig2DManager* manager = AppRig2DManager::Instance();
        manager->RetireAllModels();
        manager->ProcessReleaseList();
        manager->ProcessReleaseList();
    }

    // Turns each byte of the path into one UTF-16 unit. That equals the real path for ASCII names,
    // so the temporary folder must have one.
    static std::u16string PathOf(const std::filesystem::path& path)
    {
        const std::string text = path.string();
        return std::u16string(text.begin(), text.end());
    }
    static std::u16string GuideSettings() { return PathOf(*folder / "guide" / "guide.rigmodel.json"); }

    // Held by pointer: made in SetUpTestSuite, deleted in TearDownTestSuite, and not to be used
    // outside that span.
    static std::filesystem::path* folder;
};

std::filesystem::path* AppModelTest::folder = nullptr;

TEST_F(AppModelTest, TheGuideLoadsWithEveryCompanionFile)
{
    // The test does not delete the model. A successful Load puts it in the manager's list, as the
    // check on models.back() shows, and TearDown deletes it from there.
    auto* model = new AppModel();
    ASSERT_TRUE(model->Load(GuideSettings(), 1)) << rig2d_testing::FrameworkLogText();
    ASSERT_NE(model->ModelOf(), nullptr);
    EXPECT_EQ(model->ModelOf()->ParameterTotal(), 15);
    EXPECT_NE(model->ExpressionNamed("smile"), nullptr);
    EXPECT_EQ(model->ExpressionSlotOf("smile"), 1);
    EXPECT_NE(model->Physics(), nullptr);
    EXPECT_NE(model->Pose(), nullptr);
    EXPECT_NE(model->UserData(), nullptr);
    EXPECT_EQ(model->BlinkParameterIds().Count(), 2);
    // Loading alone leaves the character busy and not ready, as no motion has been started yet.
    EXPECT_TRUE(model->IsBusy());
    EXPECT_FALSE(model->IsReady());
    EXPECT_EQ(AppRig2DManager::Instance()->models.back(), model);
    // The folder is kept with a slash at its end.
    EXPECT_EQ(model->SettingsFolder(), PathOf(*folder / "guide") + u"/");
}

TEST_F(AppModelTest, AMotionGroupIsLoadedOnce)
{
    auto* model = new AppModel();
    ASSERT_TRUE(model->Load(GuideSettings(), 1));
    // Load reads the settings but no motions of the group: the lookup gives null until
    // LoadMotionGroup has run.
    EXPECT_EQ(model->MotionNamed("Idle_0"), nullptr);
    // The result is the number of motions in the group, stored under the group name, an underscore
    // and the index: Idle_0 and Idle_1.
    EXPECT_EQ(model->LoadMotionGroup("Idle"), 2);
    Rig2D::Facet::Framework::AFacetMotion* first = model->MotionNamed("Idle_0");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(model->MotionNamed("Idle_1"), nullptr);
    // A repeated call reports 2 again, yet the pointer stays the same. Had the group been read
    // anew, pointers taken earlier would no longer match.
    EXPECT_EQ(model->LoadMotionGroup("Idle"), 2);
    EXPECT_EQ(model->MotionNamed("Idle_0"), first);
    // A group the settings do not have counts 0 and is no failure.
    EXPECT_EQ(model->LoadMotionGroup("Missing"), 0);
}

TEST_F(AppModelTest, NamesLeavingTheCharacterFolderAreNotRead)
{
    const std::filesystem::path guide = *folder / "guide";
    // The copy is a real physics file, so the null result further down comes from refusing the
    // name and not from a missing file.
    std::filesystem::copy_file(guide / "guide.rigphysics.json", *folder / "outside.rigphysics.json",
                               std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path pose = std::filesystem::absolute(guide / "guide.rigpose.json");
    // Three ways out of the folder: a parent step, an absolute path, and a parent step in the
    // middle. The last two name files that do lie in the guide's folder, so it is the form of the
    // name that decides.
    std::ofstream(guide / "escape.rigmodel.json")
        << R"({"FileReferences": {"Mold": "guide.mold3", "Physics": "../outside.rigphysics.json", "Pose": ")"
        << pose.string() << R"(", "UserData": "motions/../guide.riguserdata.json"}})";
    auto* model = new AppModel();
    // Refused companions do not fail the load; the character is made without them.
    ASSERT_TRUE(model->Load(PathOf(guide / "escape.rigmodel.json"), 1));
    EXPECT_EQ(model->Physics(), nullptr);
    EXPECT_EQ(model->Pose(), nullptr);
    EXPECT_EQ(model->UserData(), nullptr);
}

// With the game's sink, the refusal's line starts with the name of the file refused.
TEST_F(AppModelTest, ARefusedCompanionFileIsNamedOnItsLine)
{
    const std::filesystem::path guide = *folder / "guide";
    // The JSON is well formed, so the refusal comes from the Fps value alone.
    std::ofstream(guide / "fast.rigphysics.json") << R"({"Meta": {"Fps": 1e30, "PhysicsSettingCount": 0}})";
    std::ofstream(guide / "fast.rigmodel.json")
        << R"({"FileReferences": {"Mold": "guide.mold3", "Physics": "fast.rigphysics.json"}})";
    rothmel::test::ResetDebugLog();
    // The test's own sink is kept and put back before the first assertion, because a failing
    // ASSERT returns at once and would leave the game's sink installed.
    const fctLogFunction testSink = fctQueryLogSink();
    fctInstallLogSink(FrameworkLogLine);
    auto* model = new AppModel();
    const bool loaded = model->Load(PathOf(guide / "fast.rigmodel.json"), 1);
    fctInstallLogSink(testSink);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(model->Physics(), nullptr);
    const std::string log = rothmel::test::DebugLogText();
    EXPECT_NE(log.find("fast.rigphysics.json: [FCT][E]Physics Fps 1e+30 is outside 0 to 1000."), std::string::npos)
        << log;
}

TEST_F(AppModelTest, ASettingsFileThatDoesNotParseMakesNoCharacter)
{
    std::ofstream(*folder / "guide" / "broken.rigmodel.json") << R"({"FileReferences": {"Mold": )";
    const std::size_t before = AppRig2DManager::Instance()->models.size();
    // On the stack, which is fine only because the load fails: a model the manager had taken would
    // later be deleted by it. The unchanged list size confirms that it was not taken.
    AppModel model;
    EXPECT_FALSE(model.Load(PathOf(*folder / "guide" / "broken.rigmodel.json"), 1));
    EXPECT_EQ(AppRig2DManager::Instance()->models.size(), before);
    EXPECT_NE(rig2d_testing::FrameworkLogText().find("[FCT][E][FacetJsonHolder] Invalid Json document."),
              std::string::npos);
}

TEST_F(AppModelTest, RetiredCharactersAreDeletedAtTheSecondFrame)
{
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE((new CountedModel())->Load(GuideSettings(), 1));
    AppRig2DManager* manager = AppRig2DManager::Instance();
    AppModel* first = manager->models.front();
    deletions = 0;
    // Retiring empties the model list and marks the models but deletes none, so first can still be
    // read on the following lines.
    manager->RetireAllModels();
    EXPECT_TRUE(manager->models.empty());
    EXPECT_TRUE(first->releaseRequested);
    // The first pass deletes nothing and the second deletes both, so a model retired during a
    // frame lives through one more pass.
    manager->ProcessReleaseList();
    EXPECT_EQ(deletions, 0);
    manager->ProcessReleaseList();
    EXPECT_EQ(deletions, 2);
    EXPECT_TRUE(manager->releaseList.empty());
    // A pass over the empty list changes nothing: the count stays at 2, so no model is deleted
    // twice.
    manager->ProcessReleaseList();
    EXPECT_EQ(deletions, 2);
}

}  // namespace
