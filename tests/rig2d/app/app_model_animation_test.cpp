// Playing the guide's mold through settings files written per test: motion sequencing with
// JumpIndex and EndDelay, a queued group, unreadable motions, lip-sync windows, dragging,
// breathing, blinking and expression slots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "rig2d/app/app_model.h"
#include "rig2d/app/rig2d_context.h"
#include "rig2d/app/rig2d_manager.h"
#include "rig2d/framework_support.h"
#include "tools/rigtool/rig_build.h"

namespace {

using namespace Rig2D::Facet::App;
using Rig2D::Facet::Framework::InternName;

// A 3-second motion of the guide that does not loop.
constexpr const char* kShortMotion = "motions/idle_01.rigmotion.json";

// Writes one motion entry as JSON. Both fades are zero so a motion acts at full strength from its
// first frame and timing checks need no allowance; extra adds further members after a comma.
std::string Entry(const std::string& extra, const char* file = kShortMotion)
{
    return std::string("{\"File\": \"") + file + "\", \"FadeInTime\": 0, \"FadeOutTime\": 0" +
           (extra.empty() ? "" : ", " + extra) + "}";
}

// The mold is built once for the suite, as that is the costly part, and each Load writes a fresh
// settings file beside it. Tests get raw model pointers and leave their release to TearDown.
class AppModelAnimationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps test processes running side by side out of each other's folder.
        folder = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                           ("rig2d_animation_test_" + std::to_string(::getpid())));
        // Clears what an earlier run with the same process id may have left.
        std::filesystem::remove_all(*folder);
        const std::string source = std::string(ROTHMEL_SOURCE_DIR) + "/demo/model/guide.rig.json";
        ASSERT_EQ(rigtool::BuildFolder({source, (*folder / "guide").string()}), 0);
    }
    static void TearDownTestSuite()
    {
        std::filesystem::remove_all(*folder);
        delete folder;
    }
    void SetUp() override
    {
        rig2d_testing::StartFramework();
        // A fixed seed makes random choices repeat from run to run.
        SeedRig2DRandom(12345);
    }
    void TearDown() override
    {
        // Models are released through the manager, so none carries over into the next test's
        // frames.
        AppRig2DManager* manager = AppRig2DManager::Instance();
        manager->RetireAllModels();
        manager->ProcessReleaseList();
        manager->ProcessReleaseList();
    }

    // A character over the guide's mold whose settings carry the motion groups given (JSON
    // members of "Motions") and the expressions given (JSON array elements).
    AppModel* Load(const std::string& motions, const std::string& expressions = "")
    {
        // The same file is overwritten by each call, so a model's settings have to be read by Load
        // before the next call.
        const std::filesystem::path path = *folder / "guide" / "test.rigmodel.json";
        // The stream is a temporary: it is closed at the end of this statement, so the text is on
        // disk before Load opens it. The EyeBlink group supplies the two ids the blink test
        // counts.
        std::ofstream(path) << "{\"Version\": 3, \"FileReferences\": {\"Mold\": \"guide.mold3\", \"Motions\": {"
                            << motions << "}, \"Expressions\": [" << expressions
                            << "]}, \"Groups\": [{\"Target\": \"Parameter\", \"Name\": \"EyeBlink\", "
                               "\"Ids\": [\"ParamEyeLOpen\", \"ParamEyeROpen\"]}]}";
        auto* model = new AppModel();
        const std::string text = path.string();
        // ASSERT cannot be used in a function that returns a value, so a failed load is reported
        // with the framework's log and the pointer is returned regardless.
        EXPECT_TRUE(model->Load(std::u16string(text.begin(), text.end()), 1)) << rig2d_testing::FrameworkLogText();
        return model;
    }

    // Runs frames of the step until the model has been updated for the time given.
    static void Run(AppModel* model, float seconds, double step = 0.05)
    {
        // The small margin absorbs rounding in the summed steps. One second at 0.05 is then 20
        // frames, not sometimes 21.
        for (double t = 0.0; t < seconds - 1e-6; t += step)
            model->UpdateFrame(step);
    }

    static float Parameter(AppModel* model, const char* name)
    {
        return model->ModelOf()->ReadParameter(InternName(name));
    }

    static std::filesystem::path* folder;
};

std::filesystem::path* AppModelAnimationTest::folder = nullptr;

struct SequenceCase {
    const char* name;
    std::string group;
    // currentIndex sampled every second of model time, from 1 s on.
    std::vector<int> indices;
};

// GoogleTest finds this by overload and prints the case's name instead of its bytes.
void PrintTo(const SequenceCase& c, std::ostream* out)
{
    *out << c.name;
}

class SequenceTest : public AppModelAnimationTest, public ::testing::WithParamInterface<SequenceCase> {};

// With two 3-second motions the samples at 1, 2 and 3 s read 0, those at 4 to 6 read 1, and the
// one at 7 is back at 0. An EndDelay of 2 moves the change to 5 s, so the sample at 5 still reads
// 0 and the one at 6 reads 1.
TEST_P(SequenceTest, IndicesFollowJumpIndexAndEndDelay)
{
    AppModel* model = Load(GetParam().group);
    model->SelectMotionGroup("Seq", 2);
    std::vector<int> seen;
    for (std::size_t i = 0; i < GetParam().indices.size(); ++i) {
        Run(model, 1.0f);
        seen.push_back(model->currentIndex);
    }
    EXPECT_EQ(seen, GetParam().indices);
}

// Each motion lasts 3 s; a motion started at t plays until t + 3 and the next one starts on the
// frame after.
INSTANTIATE_TEST_SUITE_P(
    Groups, SequenceTest,
    ::testing::Values(
        SequenceCase{"WrapsByCount", "\"Seq\": [" + Entry("") + ", " + Entry("") + "]",
                     {0, 0, 0, 1, 1, 1, 0}},
        SequenceCase{"JumpIndexLoopsFromTheFirst",
                     "\"Seq\": [" + Entry("") + ", " + Entry("\"JumpIndex\": 0") + ", " + Entry("") + "]",
                     {0, 0, 0, 1, 1, 1, 0}},
        SequenceCase{"EndDelayHoldsTheLastPose", "\"Seq\": [" + Entry("\"EndDelay\": 2.0") + ", " + Entry("") + "]",
                     {0, 0, 0, 0, 0, 1}},
        SequenceCase{"NegativeEndDelayHoldsForever",
                     "\"Seq\": [" + Entry("\"EndDelay\": -1") + ", " + Entry("") + "]",
                     {0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Next takes over from Base at 1 s without waiting for its motion to end. Its three motions fill 9
// s, so the samples show Next up to 10 s and then Base from index 0, not from where it was
// interrupted.
TEST_F(AppModelAnimationTest, AQueuedGroupPlaysThroughOnceThenThePlayedGroupResumesAtItsStart)
{
    AppModel* model = Load("\"Base\": [" + Entry("") + ", " + Entry("") + "], \"Next\": [" + Entry("") + ", " +
                           Entry("\"JumpIndex\": 0") + ", " + Entry("") + "]");
    model->SelectMotionGroup("Base", 2);
    Run(model, 1.0f);
    model->SelectMotionGroup("Next", 1);
    std::vector<std::string> seen;
    for (int second = 0; second < 12; ++second) {
        Run(model, 1.0f);
        seen.push_back(model->currentGroup + std::to_string(model->currentIndex));
    }
    // A JumpIndex not above the index is ignored in a queued group.
    const std::vector<std::string> expected{"Next0", "Next0", "Next0", "Next1", "Next1", "Next1",
                                            "Next2", "Next2", "Next2", "Base0", "Base0", "Base0"};
    EXPECT_EQ(seen, expected);
    // The queued name is used up, or Next would play again after Base.
    EXPECT_TRUE(model->nextGroup.empty());
}

// The broken entry names another lip id and breath weight on purpose: if its settings were applied
// before the file was read, the checks below would show it.
TEST_F(AppModelAnimationTest, AnUnreadableMotionStartsNothingAndChangesNoPlayingState)
{
    AppModel* model = Load("\"Idle\": [" + Entry("\"LipId\": [\"ParamMouthOpenY\"]") + "], \"Broken\": [" +
                           Entry("\"LipId\": [\"ParamMouthForm\"], \"BreathWeight\": 0.2", "motions/none.rigmotion.json") +
                           "]");
    model->SelectMotionGroup("Idle", 2);
    Run(model, 0.5f);
    // Taken before the failing call, because a reservation left behind at priority 3 could hold
    // back later motions of lower priority.
    const auto reserved = model->MotionQueue()->ReservedPriority();
    EXPECT_EQ(model->PlayMotion("Broken", 0, 3), Rig2D::Facet::Framework::kInvalidMotionHandle);
    EXPECT_EQ(model->currentGroup, "Idle");
    EXPECT_EQ(model->currentIndex, 0);
    ASSERT_EQ(model->LipParameterIds().Count(), 1);
    EXPECT_EQ(model->LipParameterIds()[0], InternName("ParamMouthOpenY"));
    // The Idle entry gives no BreathWeight, and 1.0 is what the model holds then.
    EXPECT_FLOAT_EQ(model->breathWeight, 1.0f);
    EXPECT_EQ(model->MotionQueue()->ReservedPriority(), reserved);
}

// The settings have no such group, so both calls must return their no-motion result rather than
// index into an empty list.
TEST_F(AppModelAnimationTest, AnEmptyGroupStartsNothing)
{
    AppModel* model = Load("\"Idle\": [" + Entry("") + "]");
    EXPECT_EQ(model->PlayMotion("Nothing", 0, 3), 0);
    EXPECT_EQ(model->PlayRandomMotion("Nothing", 3), Rig2D::Facet::Framework::kInvalidMotionHandle);
}

// settings are extra members for the motion entry, and time is when the three parameters are
// sampled.
struct LipCase {
    const char* name;
    const char* settings;
    float time;
    // Whether each of ParamMouthOpenY, ParamMouthForm and ParamEyeBallY is driven at that time.
    bool driven[3];
};

void PrintTo(const LipCase& c, std::ostream* out)
{
    *out << c.name;
}

class LipWindowTest : public AppModelAnimationTest, public ::testing::WithParamInterface<LipCase> {};

TEST_P(LipWindowTest, EachLipIdIsDrivenInItsWindow)
{
    AppModel* model = Load(std::string("\"Lip\": [") + Entry(GetParam().settings) + "]");
    // Dragging also drives ParamEyeBallY, one of the ids checked here, so its share is switched
    // off.
    model->dragWeight = 0.0f;
    model->SelectMotionGroup("Lip", 2);
    model->SetMouthValue(0.5f);
    Run(model, GetParam().time);
    const char* names[3] = {"ParamMouthOpenY", "ParamMouthForm", "ParamEyeBallY"};
    for (int k = 0; k < 3; ++k) {
        // A driven id must clearly exceed 0.2 with the mouth at 0.5, while an undriven one must
        // stay at zero within rounding.
        if (GetParam().driven[k])
            EXPECT_GT(std::abs(Parameter(model, names[k])), 0.2f) << names[k];
        else
            EXPECT_NEAR(Parameter(model, names[k]), 0.0f, 1e-4f) << names[k];
    }
}

constexpr const char* kTwoIds = "\"LipId\": [\"ParamMouthOpenY\", \"ParamMouthForm\"]";
constexpr const char* kThreeIds = "\"LipId\": [\"ParamMouthOpenY\", \"ParamMouthForm\", \"ParamEyeBallY\"]";

// A timer of 1.5 splits two ids: at 1 s only the first moves, at 2 s only the second. A third id
// has no timer before it, so it is already open at 1 s alongside the first.
INSTANTIATE_TEST_SUITE_P(
    Windows, LipWindowTest,
    ::testing::Values(
        LipCase{"FirstIdBeforeTheTimer", "\"LipId\": [\"ParamMouthOpenY\", \"ParamMouthForm\"], \"LipTimer\": [1.5]", 1.0f,
                {true, false, false}},
        LipCase{"SecondIdFromTheTimerOn", "\"LipId\": [\"ParamMouthOpenY\", \"ParamMouthForm\"], \"LipTimer\": [1.5]",
                2.0f, {false, true, false}},
        LipCase{"NegativeTimerDrivesBoth", "\"LipId\": [\"ParamMouthOpenY\", \"ParamMouthForm\"], \"LipTimer\": [-1]",
                1.0f, {true, true, false}},
        LipCase{"IdWithoutATimerBeforeItIsOpenFromTheStart",
                "\"LipId\": [\"ParamMouthOpenY\", \"ParamMouthForm\", \"ParamEyeBallY\"], \"LipTimer\": [1.5]", 1.0f,
                {true, false, true}},
        LipCase{"NoTimersDriveEveryId", kThreeIds, 1.0f, {true, true, true}},
        LipCase{"TwoIdsNoTimers", kTwoIds, 2.0f, {true, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the same gaze with weight 0 and 1. Two seconds give the eyes time to follow the target, so
// the zero result comes from the weight and not from a gaze still on its way.
TEST_F(AppModelAnimationTest, DragMovesTheHeadAndEyesByItsWeight)
{
    for (const float weight : {0.0f, 1.0f}) {
        AppModel* model = Load("\"Idle\": [" + Entry("") + "]");
        model->dragWeight = weight;
        model->SelectMotionGroup("Idle", 2);
        model->LookAt()->Aim(1.0f, 1.0f);
        Run(model, 2.0f);
        if (weight == 0.0f) {
            EXPECT_FLOAT_EQ(Parameter(model, "ParamEyeBallX"), 0.0f);
            EXPECT_FLOAT_EQ(Parameter(model, "ParamEyeBallY"), 0.0f);
        } else {
            EXPECT_GT(Parameter(model, "ParamEyeBallX"), 0.5f);
            EXPECT_GT(Parameter(model, "ParamEyeBallY"), 0.5f);
        }
    }
}

// The motion ends at 3 s and the negative EndDelay keeps another from starting. At 2 s breathing
// is off though its target weight is already set; at 3.5 s the fade is partly done; at 4.5 s it
// has stopped at exactly 1.
TEST_F(AppModelAnimationTest, BreathFadesInAfterTheMotionsEnd)
{
    AppModel* model = Load("\"Idle\": [" + Entry("\"EndDelay\": -1, \"BreathWeight\": 0.8") + "]");
    model->SelectMotionGroup("Idle", 2);
    BreathEx* breath = model->BreathAnimator();
    ASSERT_NE(breath, nullptr);
    Run(model, 2.0f);
    EXPECT_FALSE(breath->enabled);
    EXPECT_FLOAT_EQ(breath->targetWeight, 0.8f);
    Run(model, 1.5f);
    EXPECT_TRUE(breath->enabled);
    EXPECT_TRUE(model->finishHandled);
    EXPECT_GT(breath->fadeElapsed, 0.0f);
    EXPECT_LT(breath->fadeElapsed, 1.0f);
    Run(model, 1.0f);
    EXPECT_FLOAT_EQ(breath->fadeElapsed, 1.0f);
}

// Blinking waits for the end of the motion as breathing does: off at 2 s, on at 3.5 s.
TEST_F(AppModelAnimationTest, BlinkingRunsOnlyOnceTheMotionsHaveEnded)
{
    AppModel* model = Load("\"Idle\": [" + Entry("\"EndDelay\": -1") + "]");
    model->SelectMotionGroup("Idle", 2);
    EyeBlinkEx* blink = model->BlinkAnimator();
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->blinkIds.Count(), 2);
    Run(model, 2.0f);
    EXPECT_FALSE(blink->enabled);
    Run(model, 1.5f);
    EXPECT_TRUE(blink->enabled);
    EXPECT_EQ(blink->eyeOpenWeights.Count(), 2);
    EXPECT_NE(blink->blinkState, EyeBlinkEx::kFirst);
    // Shortens the interval and restarts the blink from its first state, so a blink falls within
    // the ten frames that follow, 0.3 s in all.
    blink->intervalSeconds = 0.5f;
    blink->blinkState = EyeBlinkEx::kFirst;
    float lowest = 1.0f;
    for (int frame = 0; frame < 10; ++frame) {
        model->UpdateFrame(0.03);
        // The eye is closed only briefly, so the smallest value over the frames is kept instead of
        // sampling once.
        lowest = std::min(lowest, Parameter(model, "ParamEyeLOpen"));
    }
    EXPECT_LT(lowest, 0.05f);
}

// PartsNo 40 is brought down to the last slot and -3 up to slot 0, so a bad setting cannot index
// outside the slots. Applying the highest one also stretches the name list to its full length.
TEST_F(AppModelAnimationTest, ExpressionSlotsOutsideTheRangeAreKeptToIt)
{
    AppModel* model = Load("\"Idle\": [" + Entry("") + "]",
                           "{\"Name\": \"high\", \"File\": \"expressions/smile.rigexp.json\", \"PartsNo\": 40}, "
                           "{\"Name\": \"low\", \"File\": \"expressions/smile.rigexp.json\", \"PartsNo\": -3}");
    EXPECT_EQ(model->ExpressionSlotOf("high"), AppModel::kExpressionSlots - 1);
    EXPECT_EQ(model->ExpressionSlotOf("low"), 0);
    model->ApplyExpression("high");
    EXPECT_EQ(model->SlotExpressionNames().size(), static_cast<std::size_t>(AppModel::kExpressionSlots));
}

TEST_F(AppModelAnimationTest, AnExpressionSetsItsSlotAndMovesTheFace)
{
    AppModel* model = Load("\"Idle\": [" + Entry("") + "]",
                           "{\"Name\": \"smile\", \"File\": \"expressions/smile.rigexp.json\", \"PartsNo\": 1}");
    model->SelectMotionGroup("Idle", 2);
    model->ApplyExpression("smile");
    // A name the settings lack must leave the slot just filled untouched.
    model->ApplyExpression("unknown");
    Run(model, 1.0f);
    // Fatal, because the next line indexes element 1.
    ASSERT_GE(model->SlotExpressionNames().size(), 2u);
    EXPECT_EQ(model->SlotExpressionNames()[1], "smile");
    EXPECT_GT(Parameter(model, "ParamMouthForm"), 0.9f);
}

// The event comes from the motion file and has to fire within the first 1.5 s. The log is where
// its arrival at the model can be seen.
TEST_F(AppModelAnimationTest, TheLanternEventReachesTheModel)
{
    AppModel* model = Load("\"Idle\": [" + Entry("") + "]");
    model->SelectMotionGroup("Idle", 2);
    Run(model, 1.5f);
    EXPECT_NE(rig2d_testing::FrameworkLogText().find("lantern_raised is fired on AppModel!!"), std::string::npos);
}

// Frames of 1 ms are gathered: the first call moves nothing, the second passes on both as 0.002 s,
// and the pattern repeats to 0.004. No time is lost by the calls that are skipped.
TEST_F(AppModelAnimationTest, MillisecondFramesAdvanceTheCharactersEverySecondFrame)
{
    AppModel* model = Load("\"Idle\": [" + Entry("") + "]");
    model->SelectMotionGroup("Idle", 2);
    Rig2DClock clock;
    std::vector<float> seen;
    for (int frame = 0; frame < 4; ++frame) {
        AppRig2DManager::Instance()->UpdateAllModels(clock, 0.001);
        seen.push_back(model->elapsedTime);
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen[0], 0.0f);
    EXPECT_FLOAT_EQ(seen[1], 0.002f);
    EXPECT_FLOAT_EQ(seen[2], 0.002f);
    EXPECT_FLOAT_EQ(seen[3], 0.004f);
}

}  // namespace
