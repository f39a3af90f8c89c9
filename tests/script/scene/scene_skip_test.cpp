// `_skip`: time moves on at once for the process below the scene, and not at all during a
// restore or for a time that is no number.
#include <gtest/gtest.h>

#include <vector>

#include "app/process.h"
#include "script/scene/scene_state.h"
#include "script/script_test_support.h"

namespace {

class CountingProcess : public CProcess
{
public:
    CountingProcess() : CProcess("Field") {}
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
        below_ = new CountingProcess;
    }
    void TearDown() override
    {
        ResetSceneState();
        ScriptTest::TearDown();
    }

    CountingProcess* below_ = nullptr;
};

TEST_F(SceneSkip, TheProcessBelowTakesOneStep)
{
    Eval("_skip(0.5)");
    EXPECT_EQ(below_->steps, (std::vector<double>{0.5}));
}

TEST_F(SceneSkip, NothingMovesForANonFiniteTimeOrDuringARestore)
{
    Eval("_skip(QuietNaN) _skip(1/0) _skip(-1/0)");
    SceneState.replaying = true;
    Eval("_skip(0.5)");
    EXPECT_TRUE(below_->steps.empty());
}

}  // namespace
