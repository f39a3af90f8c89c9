/*
 * Tests the model wrapper's parameter writes, its slots for unknown ids, its snapshots, the
 * drawable flags and the failures of creating molds and models. Most tests work on the fixture's
 * sample model, whose single parameter ParamAngleX has slot 0. The failure tests build a mold
 * image of their own and compare live blocks before and after, so a refused creation may leave
 * nothing allocated.
 */
#include <gtest/gtest.h>

#include "rig2d/framework/facet_model.h"
#include "rig2d/framework_support.h"
#include "rig2d/mold3_builder.h"
#include "rig2d/sample_model_fixture.h"

using namespace Rig2D::Facet::Framework;
using rig2d_testing::FrameworkLogText;

namespace {

using FacetModelTest = rig2d_testing::SampleModelTest;

TEST_F(FacetModelTest, WritesClampThenBlend)
{
    // The maximum is 30, so 40 is stored as 30. Writing 30 over 10 at half weight gives 20, adding
    // 2 at half weight to 1 gives 2, and scaling that by 3 at half weight multiplies by 2 and
    // gives 4.
    FacetId* angle = InternName("ParamAngleX");
    model->WriteParameter(angle, 40.0f);
    EXPECT_EQ(model->ReadParameter(angle), 30.0f);
    model->WriteParameter(angle, 10.0f);
    model->WriteParameter(angle, 30.0f, 0.5f);
    EXPECT_EQ(model->ReadParameter(angle), 20.0f);
    model->WriteParameter(angle, 1.0f);
    model->AddToParameter(angle, 2.0f, 0.5f);
    EXPECT_EQ(model->ReadParameter(angle), 2.0f);
    model->ScaleParameter(angle, 3.0f, 0.5f);
    EXPECT_EQ(model->ReadParameter(angle), 4.0f);
}

TEST_F(FacetModelTest, IdsTheMoldLacksGetUnclampedVirtualSlots)
{
    // Unknown parameter ids get slots after the mold's own, here 1 and 2, and asking again returns
    // the same slot. They start at 0 and have no range, so 500 is kept. Unknown parts get a slot
    // as well, but an unknown drawable gives -1.
    const std::int32_t first = model->ParameterSlot(InternName("ParamNotThere"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(model->ParameterSlot(InternName("ParamAlsoMissing")), 2);
    EXPECT_EQ(model->ParameterSlot(InternName("ParamNotThere")), first);
    EXPECT_EQ(model->ReadParameter(first), 0.0f);
    model->WriteParameter(first, 500.0f);
    EXPECT_EQ(model->ReadParameter(first), 500.0f);
    EXPECT_EQ(model->DrawableSlot(InternName("NoMesh")), -1);
    EXPECT_EQ(model->DrawableSlot(InternName("MeshB")), 1);
    EXPECT_EQ(model->PartSlot(InternName("PartElsewhere")), 1);
}

TEST_F(FacetModelTest, RestoreBringsBackSnapshotValuesUnclamped)
{
    // Writing through the core's own array passes by the clamp in WriteParameter. A restore that
    // went through that clamp would give 30 instead of 99.
    float* live = fctGetParameterValues(model->CoreModel());
    live[0] = 99.0f;  // outside the range, as a caller may leave it
    model->SnapshotParameters();
    model->WriteParameter(0, -5.0f);
    model->RestoreParameters();
    EXPECT_EQ(model->ReadParameter(0), 99.0f);
}

TEST_F(FacetModelTest, DrawableFlagsForTheRenderer)
{
    model->Evaluate();
    EXPECT_TRUE(model->DrawableShown(0));
    EXPECT_TRUE(model->DrawableMaskInverted(1));
    EXPECT_EQ(model->DrawableBlending(0), 0);
    EXPECT_TRUE(model->AnyDrawableMasked());
    EXPECT_FLOAT_EQ(model->CanvasWidthUnits(), 2.0f);
}

TEST_F(FacetModelTest, RefusedBytesGiveNullAndTheLine)
{
    rig2d_testing::MoldImage image = rig2d_testing::SampleMold().Build(4);
    // Spoils one value of an otherwise valid image, so that creation fails on the content and not
    // on the allocation.
    image.At<std::int32_t>(mold3::kGroupMinimum)[0] = 2000;
    const long before = rig2d_testing::LiveBlocks();
    EXPECT_EQ(FacetMold::Create(image.data(), image.size, true), nullptr);
    EXPECT_NE(FrameworkLogText().find("[FCT][E]Inconsistent MLD3.\n"), std::string::npos);
    EXPECT_EQ(rig2d_testing::LiveBlocks(), before);
}

TEST_F(FacetModelTest, BlocksTheAllocatorRefusesGiveNullAndALine)
{
    const rig2d_testing::MoldImage image = rig2d_testing::SampleMold().Build(4);
    const long before = rig2d_testing::LiveBlocks();
    rig2d_testing::RefuseAlignedBlocks(1);
    EXPECT_EQ(FacetMold::Create(image.data(), image.size, true), nullptr);
    EXPECT_NE(FrameworkLogText().find("[FCT][E]No memory for a mold of "), std::string::npos);
    // The refusal is armed again because the first one was used up by the mold. The model is made
    // from the fixture's existing mold, so here it is the model's own block that is refused.
    rig2d_testing::RefuseAlignedBlocks(1);
    EXPECT_EQ(mold->CreateModel(), nullptr);
    EXPECT_NE(FrameworkLogText().find("[FCT][E]No memory for a model of "), std::string::npos);
    EXPECT_EQ(rig2d_testing::LiveBlocks(), before);
}

}  // namespace
