/*
 * Tests the user model on a sample mold built in memory, then the target point and the matrices it
 * works with. The fixture starts the framework, builds the mold image and reads it into a
 * FacetUserModel, so its tests begin with a loaded model. They cover reloading without leaks, user
 * data, hit testing and the renderer that is not attached. The remaining tests need no model and
 * use plain TEST cases with worked numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "rig2d/framework/facet_user_model.h"
#include "rig2d/framework_support.h"
#include "rig2d/mold3_builder.h"

using namespace Rig2D::Facet::Framework;

namespace {

// Points into the string without copying, so the string must outlive the use of the result.
const std::uint8_t* Bytes(const std::string& text)
{
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

class FacetUserModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig2d_testing::StartFramework();
        image = rig2d_testing::SampleMold().Build(4);
        user = std::make_unique<FacetUserModel>();
        user->ReadModel(image.data(), image.size, true);
        ASSERT_NE(user->ModelOf(), nullptr);
    }

    // Declared before the user model, so it is destroyed after it and the bytes the model was read
    // from outlast the model.
    rig2d_testing::MoldImage image;
    // Made once the framework runs: the user model allocates through it.
    std::unique_ptr<FacetUserModel> user;
};

TEST_F(FacetUserModelTest, LoadersReleaseTheObjectTheyReplace)
{
    const std::string pose = "{\"Groups\": [[{\"Id\": \"ArmA\"}, {\"Id\": \"ArmB\"}]]}";
    const std::string data = "{\"Meta\": {\"UserDataCount\": 1}, \"UserData\": [{\"Target\": \"ArtMesh\", \"Id\": "
                             "\"MeshA\", \"Value\": \"glow\"}]}";
    user->ReadPose(Bytes(pose), pose.size());
    user->ReadUserData(Bytes(data), data.size());
    // Counted after the first load of both files. Loading the same texts again must end on the
    // same number; a replaced object that was not released would leave it higher.
    const long once = rig2d_testing::LiveBlocks();
    user->ReadPose(Bytes(pose), pose.size());
    user->ReadUserData(Bytes(data), data.size());
    EXPECT_EQ(rig2d_testing::LiveBlocks(), once);
}

TEST_F(FacetUserModelTest, UserDataListsArtMeshEntriesApart)
{
    const std::string data = "{\"Meta\": {\"UserDataCount\": 2}, \"UserData\": [{\"Target\": \"ArtMesh\", \"Id\": "
                             "\"MeshA\", \"Value\": \"glow\"}, {\"Target\": \"Part\", \"Id\": \"PartRoot\", \"Value\": "
                             "\"x\"}]}";
    FacetModelUserData* userData = user->ReadUserData(Bytes(data), data.size());
    ASSERT_NE(userData, nullptr);
    // Entries lists both targets, while ArtMeshEntries leaves out the one aimed at a part.
    EXPECT_EQ(userData->Entries().Count(), 2);
    ASSERT_EQ(userData->ArtMeshEntries().Count(), 1);
    EXPECT_TRUE(userData->ArtMeshEntries()[0]->value == "glow");
}

TEST_F(FacetUserModelTest, HitTestUsesTheVertexBoundsEdgesIncluded)
{
    FacetModel* model = user->ModelOf();
    model->Evaluate();
    // Positions are x and y pairs, so vertex v has its x at p[2 * v]. They are read after
    // Evaluate, which brings them up to date.
    const float* p = model->DrawablePositions(1);
    float right = p[0];
    for (int v = 1; v < model->DrawableVertexTotal(1); ++v)
        right = std::max(right, p[2 * v]);
    // HitTest takes points after the model's placement, so the vertex positions are mapped through
    // the same matrix first.
    const FacetModelMatrix* placement = user->PlacementOf();
    FacetId* meshB = InternName("MeshB");
    // The point lies exactly on the right edge, at the height of the first vertex, and must count
    // as a hit. The next check moves 0.01 past the edge and must miss.
    EXPECT_TRUE(user->HitTest(meshB, placement->MapX(right), placement->MapY(p[1])));
    EXPECT_FALSE(user->HitTest(meshB, placement->MapX(right + 0.01f), placement->MapY(p[1])));
    // An id that no drawable has gives a miss.
    EXPECT_FALSE(user->HitTest(InternName("NoMesh"), 0.0f, 0.0f));
}

TEST_F(FacetUserModelTest, WithoutABackendNoRendererIsAttached)
{
    user->AttachRenderer(1);
    EXPECT_EQ(user->RendererOf(), nullptr);
}

TEST(FacetTargetPointTest, ApproachesWithLimitedSpeedAndStopsInTheDeadZone)
{
    FacetTargetPoint point;
    point.Aim(1.0f, 0.0f);
    point.Step(1.0f / 30.0f);
    EXPECT_EQ(point.FaceX(), 0.0f);  // the first step only starts the clock
    float last = 0.0f, fastest = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        point.Step(1.0f / 30.0f);
        fastest = std::max(fastest, point.FaceX() - last);
        last = point.FaceX();
    }
    // The greatest move in one frame is 0.1333, which at 30 frames a second is 4 units a second.
    // The small extra allows for float rounding.
    EXPECT_LE(fastest, 0.13333334f + 1e-6f);
    // After 120 frames, or 4 seconds, the point may rest slightly short of the target, because it
    // stops once it is close enough.
    EXPECT_NEAR(point.FaceX(), 1.0f, 0.011f);
    // The new target is 0.005 away, inside the dead zone, so the next step must not move the point
    // at all.
    point.Aim(point.FaceX() + 0.005f, 0.0f);
    const float before = point.FaceX();
    point.Step(1.0f / 30.0f);
    EXPECT_EQ(point.FaceX(), before);
}

TEST(FacetMatrixTest, LayoutAppliesSizeFirstThenPositions)
{
    rig2d_testing::StartFramework();
    FacetModelMatrix matrix(1.0f, 1.0f);
    fctMap<fctString, float> layout;
    // The centre is put in before the width, yet the width has to take effect first, because
    // centring depends on the scaled size.
    layout[fctString("center_x")] = 0.0f;
    layout[fctString("width")] = 2.0f;
    matrix.ApplyLayout(layout);
    EXPECT_EQ(matrix.ScaleX(), 2.0f);
    // Element 12 is the x offset. A canvas of width 1 scaled to 2 and centred on 0 starts at 0 - 2
    // / 2 = -1.
    EXPECT_EQ(matrix.Values()[12], -1.0f);
    EXPECT_FLOAT_EQ(matrix.UnmapX(matrix.MapX(0.3f)), 0.3f);
}

TEST(FacetMatrixTest, ProductIntoAnOperandMatchesASeparateDestination)
{
    FacetMatrix44 a, b;
    a.SetScale(2.0f, 3.0f);
    a.SetOffsetX(1.0f);
    b.SetScale(0.5f, 4.0f);
    b.SetOffsetY(-2.0f);
    float separate[16], inPlace[16];
    FacetMatrix44::Product(a.Values(), b.Values(), separate);
    std::copy(a.Values(), a.Values() + 16, inPlace);
    // The destination is also the first operand. Writing results straight into it would spoil
    // values still needed for later elements.
    FacetMatrix44::Product(inPlace, b.Values(), inPlace);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(inPlace[i], separate[i]) << i;
}

TEST(FacetMatrixTest, PrintfStringGrowsPastItsFirstBuffer)
{
    rig2d_testing::StartFramework();
    const std::string longText(600, 'z');
    // 600 letters, the underscore and the digit make 602, so nothing was cut off.
    EXPECT_EQ(PrintfString("%s_%d", longText.c_str(), 7).Length(), 602);
}

}  // namespace
