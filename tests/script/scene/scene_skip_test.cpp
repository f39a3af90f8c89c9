// `_skip`: time moves on at once for the scene's effects, the process below the scene and the
// scene's pictures, and not at all during a restore (the fast-forward gets the time instead) or
// for a time that is no number.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/process.h"
#include "app/settings_values.h"
#include "framework/recording_device.h"
#include "framework/scene_links.h"
#include "framework/scene_model.h"
#include "script/scene/scene_draw.h"
#include "script/scene/scene_state.h"
#include "script/sprite/scene_list.h"
#include "script/script_test_support.h"

namespace {

// Keeps the length of each step it is given, so a test can tell one step of 0.5 from several short
// ones or from none.
class StepRecordingProcess : public CProcess
{
public:
    StepRecordingProcess() : CProcess("Field") {}
    std::int32_t Update(double delta) override
    {
        steps.push_back(delta);
        return 0;
    }
    std::vector<double> steps;
};

class SceneSkip : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        Start();
        ResetSceneState();
        // The setting is global, so its value is kept and put back in TearDown. Effects are
        // switched on because the tests below depend on them moving.
        effects_ = mainSettings.AdvEffectEnable;
        mainSettings.AdvEffectEnable = 1;
        // The test passes the process to nothing; constructing it is enough for `_skip` to reach
        // it.
        below_ = new StepRecordingProcess;
    }
    void TearDown() override
    {
        // The hooks of the effects test refer to its local variables, which are gone by now, so
        // they are removed before anything else can call them.
        rothmel::EffectLink() = {};
        mainSettings.AdvEffectEnable = effects_;
        SceneList().clear();
        ResetSceneState();
        ScriptTest::TearDown();
    }

    StepRecordingProcess* below_ = nullptr;
    std::int32_t effects_ = 0;
};

TEST_F(SceneSkip, TheProcessBelowTakesOneStep)
{
    Eval("_skip(0.5)");
    EXPECT_EQ(below_->steps, (std::vector<double>{0.5}));
}

TEST_F(SceneSkip, NothingMovesForANonFiniteTimeOrDuringARestore)
{
    // Division by zero gives infinity of either sign in Lua. Together with the restore case below,
    // the single check at the end covers four calls that must not step the process.
    Eval("_skip(QuietNaN) _skip(1/0) _skip(-1/0)");
    SceneState.replaying = true;
    Eval("_skip(0.5)");
    EXPECT_TRUE(below_->steps.empty());
}

// The scene as drawn: the vertices of every draw, which carry where and how opaque each
// picture is.
std::vector<std::vector<std::uint8_t>> DrawnScene(const rothmel::test::recording_device_t& device)
{
    // Without this the draws of the previous call would still be in the log and no two pictures
    // would compare equal.
    device.log().Clear();
    DrawScene(1.0);
    std::vector<std::vector<std::uint8_t>> picture;
    for (const auto& draw : device.log().draws) {
        std::vector<std::uint8_t> bytes = draw.vertices;
        if (draw.stream0 != nullptr) {
            D3DVERTEXBUFFER_DESC desc{};
            void* data = nullptr;
            // Vertices may come with the draw itself or from a vertex buffer. The whole buffer is
            // added, not just the range drawn. If it cannot be described or locked, the picture
            // keeps the draw's own bytes alone.
            if (SUCCEEDED(draw.stream0->GetDesc(&desc)) &&
                SUCCEEDED(draw.stream0->Lock(0, 0, &data, D3DLOCK_READONLY))) {
                const auto* first = static_cast<const std::uint8_t*>(data);
                bytes.insert(bytes.end(), first, first + desc.Size);
                draw.stream0->Unlock();
            }
        }
        picture.push_back(std::move(bytes));
    }
    return picture;
}

TEST_F(SceneSkip, TheScreenStaysForANonFiniteTimeOrDuringARestoreAndMovesOtherwise)
{
    rothmel::test::recording_device_t device;
    Eval("_layer('', 'box', 255, 255, 0, 0, 1, 64, 64)");
    Eval("_effect(3, 0.5, 0, 0, 0, 0, 0, nil, 1, 0) _effect(0, 0, 0, 0, 0, 0, 0, 'box', 1000, 1000)");
    const auto before = DrawnScene(device);
    // Two empty pictures would compare equal and make the checks below pass for nothing.
    ASSERT_FALSE(before.empty());

    Eval("_skip(QuietNaN) _skip(1/0)");
    EXPECT_EQ(DrawnScene(device), before);
    SceneState.replaying = true;
    // Starts from 0 so that the sum can be checked exactly: 0.25 is added, while -1 and the NaN
    // add nothing.
    queuedPageTime = 0;
    Eval("_skip(0.25) _skip(-1) _skip(QuietNaN)");
    EXPECT_EQ(DrawnScene(device), before);
    EXPECT_EQ(queuedPageTime, 0.25);  // the fast-forward's step runs the skipped time out
    queuedPageTime = 0;

    SceneState.replaying = false;
    // The same scene now changes, which shows that the equal pictures above were not due to
    // effects that stand still.
    Eval("_skip(0.5)");
    EXPECT_NE(DrawnScene(device), before);
}

TEST_F(SceneSkip, TheSceneEffectsStepWithTheirGroupMaskHeldAndPutBack)
{
    // One hook call with the update mask in force at that moment, since the mask is put back
    // before `_skip` returns and cannot be read afterwards.
    struct Call {
        std::string what;
        double seconds;
        std::int32_t mask;
    };
    std::vector<Call> calls;
    rothmel::EffectLink().capture_view = [&] { calls.push_back({"capture", 0, rothmel::effectUpdateMask}); };
    rothmel::EffectLink().bind_lights = [&] { calls.push_back({"lights", 0, rothmel::effectUpdateMask}); };
    rothmel::EffectLink().update = [&](double s) { calls.push_back({"update", s, rothmel::effectUpdateMask}); };
    const std::int32_t maskBefore = rothmel::effectUpdateMask;

    Eval("_skip(0.5)");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].what, "capture");
    EXPECT_EQ(calls[1].what, "lights");
    EXPECT_EQ(calls[2].what, "update");
    EXPECT_EQ(calls[2].seconds, 0.5);
    // The smallest integer has only the top bit set, so the update runs with that one group bit
    // and no other.
    EXPECT_EQ(calls[2].mask, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(rothmel::effectUpdateMask, maskBefore);

    calls.clear();
    SceneState.replaying = true;
    Eval("_skip(0.5)");
    Eval("_skip(QuietNaN)");
    SceneState.replaying = false;
    Eval("_skip(QuietNaN)");
    EXPECT_TRUE(calls.empty());
    // The skip during the restore queued 0.5 seconds in this global, which must not reach a later
    // test.
    queuedPageTime = 0;
}

}  // namespace
