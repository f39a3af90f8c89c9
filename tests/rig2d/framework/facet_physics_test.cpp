/*
 * Builds small physics JSON texts, loads them with FacetPhysics::FromJson and steps the result
 * against the sample model. The step counter StepsRun shows how frame times turn into fixed steps:
 * halves carry over, overlong frames are cut or dropped. Other tests change the declared counts,
 * the rate or the ids, and check whether the loader returns an object or null. A loaded object
 * belongs to the test, which ends by passing it to FacetPhysics::Destroy.
 */
#include <gtest/gtest.h>

#include <string>

#include "rig2d/framework/facet_model.h"
#include "rig2d/framework/facet_physics.h"
#include "rig2d/framework_support.h"
#include "rig2d/mold3_builder.h"
#include "rig2d/sample_model_fixture.h"

using namespace Rig2D::Facet::Framework;
using rig2d_testing::FrameworkLogText;

namespace {

// The body is fixed: one setting with one input, one output on vertex 1 and two vertices. The meta
// text goes between the braces unchecked, so a caller can declare counts that disagree with the
// body. By default the output drives the same parameter that the input reads.
std::string PhysicsText(const std::string& meta, const std::string& inputType = "X",
                        const std::string& outputId = "ParamAngleX")
{
    return "{\"Meta\": {" + meta
        + "}, \"PhysicsSettings\": [{\"Normalization\": {\"Position\": {\"Minimum\": -10, \"Maximum\": 10, "
          "\"Default\": 0}, \"Angle\": {\"Minimum\": -10, \"Maximum\": 10, \"Default\": 0}}, "
          "\"Input\": [{\"Source\": {\"Id\": \"ParamAngleX\"}, \"Weight\": 100, \"Type\": \""
        + inputType
        + "\", \"Reflect\": false}], \"Output\": [{\"Destination\": {\"Id\": \"" + outputId
        + "\"}, \"VertexIndex\": 1, \"Scale\": 1, \"Weight\": 100, \"Type\": \"Angle\", \"Reflect\": false}], "
          "\"Vertices\": [{\"Position\": {\"X\": 0, \"Y\": 0}, \"Mobility\": 1, \"Delay\": 1, \"Acceleration\": 1, "
          "\"Radius\": 0}, {\"Position\": {\"X\": 0, \"Y\": 3}, \"Mobility\": 0.95, \"Delay\": 0.9, "
          "\"Acceleration\": 1.5, \"Radius\": 3}]}]}";
}

// These counts agree with the body PhysicsText writes. There is no trailing comma, so further
// members are appended as ", \"Fps\": 30".
const std::string kCounts = "\"PhysicsSettingCount\": 1, \"TotalInputCount\": 1, \"TotalOutputCount\": 1, "
                            "\"VertexCount\": 2";

// Returns null when the loader refuses the text. The caller owns the result.
FacetPhysics* PhysicsFrom(const std::string& text)
{
    return FacetPhysics::FromJson(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

using FacetPhysicsTest = rig2d_testing::SampleModelTest;

TEST_F(FacetPhysicsTest, ThirtyStepsASecondRunEverySecondSixtiethFrame)
{
    FacetPhysics* physics = PhysicsFrom(PhysicsText(kCounts + ", \"Fps\": 30"));
    ASSERT_NE(physics, nullptr);
    // A frame of 1/60 s is half a step of 1/30 s. The first frame leaves half a step over, the
    // second completes it, and so on: six frames make three steps.
    const int expectedSteps[] = {0, 1, 1, 2, 2, 3};
    for (int expected : expectedSteps) {
        physics->Simulate(model, 1.0f / 60.0f);
        EXPECT_EQ(physics->StepsRun(), expected);
    }
    // Zero and negative times must neither run a step nor change the count.
    physics->Simulate(model, 0.0f);
    physics->Simulate(model, -1.0f);
    EXPECT_EQ(physics->StepsRun(), 3);
    // Six seconds would be 180 steps at this rate, yet none run: a frame this long is dropped
    // whole, unlike the 4 seconds in the step cap test.
    physics->Simulate(model, 6.0f);
    EXPECT_EQ(physics->StepsRun(), 3);
    FacetPhysics::Destroy(physics);
}

TEST_F(FacetPhysicsTest, RatesThatAreNotNumbersFromZeroToTheLimitAreRefused)
{
    // Both ends of the range load, 0 and 1000, while 1001 is just past it. 1e39 is also beyond the
    // largest finite float.
    struct Case {
        const char* fps;
        bool loads;
    } cases[] = {{"1e30", false}, {"1e9", false}, {"1e39", false}, {"-30", false}, {"1001", false},
                 {"1000", true},  {"0", true}};
    for (const Case& c : cases) {
        // Starting the framework again empties the collected log, so a message from the previous
        // rate can't satisfy the check below.
        rig2d_testing::StartFramework();
        FacetPhysics* physics = PhysicsFrom(PhysicsText(kCounts + ", \"Fps\": " + c.fps));
        EXPECT_EQ(physics != nullptr, c.loads) << c.fps;
        // The error line must appear exactly when the load is refused.
        EXPECT_EQ(FrameworkLogText().find("[FCT][E]Physics Fps ") != std::string::npos, !c.loads)
            << c.fps << FrameworkLogText();
        FacetPhysics::Destroy(physics);
    }
}

TEST_F(FacetPhysicsTest, OneUpdateRunsAtMostItsStepCap)
{
    FacetPhysics* physics = PhysicsFrom(PhysicsText(kCounts + ", \"Fps\": 1000"));
    ASSERT_NE(physics, nullptr);
    // Four seconds at 1000 steps a second ask for 4000 steps, and the count stops at the cap.
    physics->Simulate(model, 4.0f);
    EXPECT_EQ(physics->StepsRun(), FacetPhysics::kMaxStepsPerUpdate);
    // The time past the cap is dropped: the next frame runs its own steps only.
    physics->Simulate(model, 1.0f / 60.0f);
    const std::int32_t next = physics->StepsRun() - FacetPhysics::kMaxStepsPerUpdate;
    // 1/60 s at 1000 steps a second is 16.67 steps, so 16 or 17 depending on the fraction carried
    // in. A kept backlog would push this far higher.
    EXPECT_GE(next, 16);
    EXPECT_LE(next, 17);
    FacetPhysics::Destroy(physics);
}

TEST_F(FacetPhysicsTest, SwingsTheOutputWhenTheInputMoves)
{
    // The output goes to a different parameter from the input, so the physics result does not
    // overwrite the value that drives it.
    FacetPhysics* physics = PhysicsFrom(PhysicsText(kCounts + ", \"Fps\": 30", "X", "ParamHairFront"));
    ASSERT_NE(physics, nullptr);
    model->WriteParameter(InternName("ParamAngleX"), 30.0f);
    for (int frame = 0; frame < 6; ++frame)
        physics->Simulate(model, 1.0f / 30.0f);
    // Both vertices are given X 0 in the text, so a nonzero x on the second one shows that the
    // input moved it.
    EXPECT_NE(physics->Description().particles[1].position.x, 0.0f);
    FacetPhysics::Destroy(physics);
}

TEST_F(FacetPhysicsTest, BadTablesAndEntriesAreRefusedOrSkipped)
{
    // The first three cases change one declared count against the fixed body and must be refused.
    // An unknown input type or a missing output id does not stop the load.
    struct Case {
        const char* name;
        std::string text;
        bool loads;
    } cases[] = {
        {"fewer inputs declared", PhysicsText("\"PhysicsSettingCount\": 1, \"TotalInputCount\": 0, "
                                              "\"TotalOutputCount\": 1, \"VertexCount\": 2"),
         false},
        {"fewer particles declared", PhysicsText("\"PhysicsSettingCount\": 1, \"TotalInputCount\": 1, "
                                                 "\"TotalOutputCount\": 1, \"VertexCount\": 1"),
         false},
        {"count beyond the text", PhysicsText("\"PhysicsSettingCount\": 1, \"TotalInputCount\": 1, "
                                              "\"TotalOutputCount\": 1, \"VertexCount\": 900000000"),
         false},
        {"not JSON", "{\"Meta\": [", false},
        {"unknown input type", PhysicsText(kCounts, "Sideways"), true},
        {"output to an id the model lacks", PhysicsText(kCounts, "X", "ParamNotInModel"), true},
    };
    for (const Case& c : cases) {
        FacetPhysics* physics = PhysicsFrom(c.text);
        EXPECT_EQ(physics != nullptr, c.loads) << c.name;
        if (physics) {
            for (int frame = 0; frame < 3; ++frame)
                physics->Simulate(model, 1.0f / 60.0f);
            // These texts give no Fps. Three frames must still run at least one step, even with an
            // entry that has nothing to act on.
            EXPECT_GT(physics->StepsRun(), 0) << c.name;
        }
        FacetPhysics::Destroy(physics);
    }
}

}  // namespace
