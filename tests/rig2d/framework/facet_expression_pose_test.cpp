/*
 * Applies expressions and poses, written as inline JSON, to the fixture's sample model and
 * compares the parameter values and part opacities that come out. An expression is parsed, applied
 * once at a given weight and destroyed. A pose carries its fade from call to call, so it is
 * applied repeatedly with a time step. Text that does not parse must give null from both loaders.
 */
#include <gtest/gtest.h>

#include <string>

#include "rig2d/framework/facet_expression.h"
#include "rig2d/framework/facet_model.h"
#include "rig2d/framework/facet_pose.h"
#include "rig2d/framework_support.h"
#include "rig2d/mold3_builder.h"
#include "rig2d/sample_model_fixture.h"

using namespace Rig2D::Facet::Framework;

namespace {

const std::uint8_t* Bytes(const std::string& text)
{
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

using ExpressionPoseTest = rig2d_testing::SampleModelTest;

TEST_F(ExpressionPoseTest, BlendsAddMultiplyAndOverwrite)
{
    // With start s, value v and weight w, the default blend gives s + v * w, Multiply s * (1 + (v
    // - 1) * w) and Overwrite s * (1 - w) + v * w. So row two is 0.2 * 1.5 = 0.3 and row three 0.1
    // + 5 = 5.1. The 50 stops at the parameter's maximum of 30, and an unknown blend name acts
    // like the default.
    struct Case {
        const char* blend;
        float start, value, weight, expected;
    } cases[] = {
        {"", 0.2f, 0.5f, 1.0f, 0.7f},
        {", \"Blend\": \"Multiply\"", 0.2f, 2.0f, 0.5f, 0.3f},
        {", \"Blend\": \"Overwrite\"", 0.2f, 10.0f, 0.5f, 5.1f},
        {", \"Blend\": \"Overwrite\"", 0.0f, 50.0f, 1.0f, 30.0f},
        {", \"Blend\": \"Sideways\"", 0.2f, 0.5f, 1.0f, 0.7f},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("{\"Parameters\": [{\"Id\": \"ParamAngleX\", \"Value\": ")
            + std::to_string(c.value) + c.blend + "}]}";
        FacetExpressionMotion* expression = FacetExpressionMotion::FromJson(Bytes(text), text.size());
        ASSERT_NE(expression, nullptr) << text;
        EXPECT_EQ(expression->FadeInLength(), 1.0f);
        model->WriteParameter(0, c.start);
        expression->ApplyToModel(model, 0.0f, c.weight, nullptr);
        EXPECT_NEAR(model->ReadParameter(0), c.expected, 1e-5f) << text;
        AFacetMotion::Destroy(expression);
    }
}

TEST_F(ExpressionPoseTest, UnparsableFilesGiveNoObject)
{
    const std::string text = "{\"Parameters\": [";
    EXPECT_EQ(FacetExpressionMotion::FromJson(Bytes(text), text.size()), nullptr);
    EXPECT_EQ(FacetPose::FromJson(Bytes(text), text.size()), nullptr);
    EXPECT_NE(rig2d_testing::FrameworkLogText().find("Invalid Json document"), std::string::npos);
}

TEST_F(ExpressionPoseTest, PoseFadesTheSwitchedPartInAndCapsTheOthers)
{
    const std::string text = "{\"Groups\": [[{\"Id\": \"ArmA\"}, {\"Id\": \"ArmB\", \"Link\": [\"HandB\"]}, "
                             "{\"Id\": \"ArmC\"}]]}";
    FacetPose* pose = FacetPose::FromJson(Bytes(text), text.size());
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->SwitchTime(), 0.5f);
    // No time passes here, so this call just sets the starting state: the group's first part
    // opaque, the second hidden.
    pose->Apply(model, 0.0f);
    FacetId* a = InternName("ArmA");
    FacetId* b = InternName("ArmB");
    EXPECT_EQ(model->ReadPartOpacity(model->PartSlot(a)), 1.0f);
    EXPECT_EQ(model->ReadPartOpacity(model->PartSlot(b)), 0.0f);
    model->WriteParameter(a, 0.0f);
    model->WriteParameter(b, 1.0f);
    // Each 0.1 s step is a fifth of the 0.5 s switch time, so the chosen part gains 0.2 per call
    // and then stays at 1.
    const float expectedLead[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
    for (float lead : expectedLead) {
        pose->Apply(model, 0.1f);
        EXPECT_NEAR(model->ReadPartOpacity(model->PartSlot(b)), lead, 1e-5f);
        const float other = model->ReadPartOpacity(model->PartSlot(a));
        // Limits what shows through both parts while they cross: at a lead of 0.6 the outgoing
        // part must still be at least 0.625 opaque, as 0.375 * 0.4 is 0.15.
        EXPECT_LE((1.0f - other) * (1.0f - lead), 0.15f + 1e-5f);
        EXPECT_EQ(model->ReadPartOpacity(model->PartSlot(InternName("HandB"))), model->ReadPartOpacity(model->PartSlot(b)));
    }
    FacetPose::Destroy(pose);
}

}  // namespace
