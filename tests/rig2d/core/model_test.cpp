/*
 * Checks the evaluation of mold3 models, from single steps to whole updates. Key lookup, keyform
 * combination and the deformer transforms are called directly with small arrays; the other tests
 * overwrite columns of a sample mold, turn it into a model with Place, and use Set to write one
 * parameter and update. The expected values are worked out by hand or come from a second model
 * that reaches the same inputs in one update or with full recomputation. The blend sample extends
 * the plain sample, and the hidden warp sample extends the blend sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "rig2d/core/deformers.h"
#include "rig2d/core/keyform_binding.h"
#include "rig2d/core/model.h"
#include "rig2d/demo_guide.h"
#include "rig2d/log_capture.h"
#include "rig2d/model_support.h"

using namespace mold3;
using namespace rig2d_testing;
using facet_core::ModelOf;

namespace {

using ModelTest = rig2d_testing::LogCaptureTest;

void ExpectNear(fctVector2 actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
}

// The sample with a parameter range wider than its keys, so values can leave the keys.
Mold3Builder WideSample()
{
    // The keys still end at -30 and 30, so values up to 10 beyond them pass the range clamp and
    // reach the key lookup.
    Mold3Builder source = SampleMold();
    source.Floats(kParameterMinimum, {-40.0f});
    source.Floats(kParameterMaximum, {40.0f});
    return source;
}

TEST(KeyformBindingTest, ValuesOnKeysWithTolerance)
{
    const float keys[] = {-30.0f, 0.0f, 30.0f};
    struct Case {
        float value;
        int index;
        float weight;
        bool outOfRange;
    } cases[] = {
        {15.0f, 1, 0.5f, false}, {0.05f, 1, 0.0f, false},  {30.2f, 2, 0.0f, true},  {-30.05f, 0, 0.0f, false},
        {-30.2f, 0, 0.0f, true}, {-15.0f, 0, 0.5f, false}, {29.95f, 2, 0.0f, false},
    };
    for (const Case& c : cases) {
        const facet_core::KeyPosition at = facet_core::LocateOnKeys(keys, 3, c.value, 0.1f, 0.15f);
        EXPECT_EQ(at.index, c.index) << c.value;
        EXPECT_FLOAT_EQ(at.weight, c.weight) << c.value;
        EXPECT_EQ(at.outOfRange, c.outOfRange) << c.value;
    }
    // A single key has no interval, so values count as in range only near that key, here -30.
    EXPECT_TRUE(facet_core::LocateOnKeys(keys, 1, 0.2f, 0.1f, 0.15f).outOfRange);
    EXPECT_FALSE(facet_core::LocateOnKeys(keys, 1, -29.95f, 0.1f, 0.15f).outOfRange);
    // Without keys there is nothing to leave, whatever the value.
    EXPECT_FALSE(facet_core::LocateOnKeys(keys, 0, 99.0f, 0.1f, 0.15f).outOfRange);
}

// Each binding contributes its lower and upper key, which gives 2 * 2 combinations. The first
// binding varies fastest, so the keyform index is i0 + 3 * i1: 1, 2, then 1 + 3 and 2 + 3.
TEST(KeyformBindingTest, TwoBindingsOfThreeAndTwoKeysGiveFourCombinations)
{
    facet_core::BindingState bindings[2]{};
    bindings[0].keyCount = 3;
    bindings[0].index = 1;
    bindings[0].weight = 0.25f;
    bindings[1].keyCount = 2;
    bindings[1].index = 0;
    bindings[1].weight = 0.5f;
    const std::int32_t order[] = {0, 1};
    std::int32_t indices[4];
    float weights[4];
    // Combine writes its results through the two arrays given here, which need room for 4 entries.
    facet_core::KeyformBindingState keyform{order, 2, 0, indices, weights, false, false, false};
    facet_core::Combine(keyform, bindings);
    ASSERT_EQ(keyform.combinationCount, 4);
    const int expectedIndices[] = {1, 2, 4, 5};
    // Products of the two bindings' weights: 0.75 * 0.5 and 0.25 * 0.5, twice, because the second
    // binding stands halfway. They add up to 1.
    const float expectedWeights[] = {0.375f, 0.125f, 0.375f, 0.125f};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(indices[j], expectedIndices[j]);
        EXPECT_FLOAT_EQ(weights[j], expectedWeights[j]);
    }
}

TEST(DeformerTest, RotationTurnsScalesAndReflects)
{
    const fctVector2 point{1.0f, 0.0f};
    fctVector2 out;
    // The point is scaled to (2, 0), turned by 90 degrees to (0, 2) and then moved by the origin
    // (1, 1).
    facet_core::TransformByRotation({90.0f, 2.0f, 1.0f, 1.0f, false, false}, &point, &out, 1);
    ExpectNear(out, 1.0f, 3.0f);
    // The reflection comes before the turn: (1, 0) becomes (-1, 0), then (-2, 0), then (0, -2),
    // and the origin takes it to (1, -1).
    facet_core::TransformByRotation({90.0f, 2.0f, 1.0f, 1.0f, true, false}, &point, &out, 1);
    ExpectNear(out, 1.0f, -1.0f);
}

TEST(DeformerTest, WarpInsideInTheBandAndOnThePlane)
{
    // Four corners of one cell, row by row. The grid doubles the unit square evenly, so inside and
    // outside alike the right answer is twice the input.
    const fctVector2 corners[] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    const facet_core::WarpGrid grid{corners, 1, 1, false};
    // The first two points lie on either side of the cell's diagonal, the next is one unit left of
    // the grid, then one far off beyond both edges, and the last is below or above it in y alone.
    const fctVector2 in[] = {{0.25f, 0.25f}, {0.75f, 0.75f}, {-1.0f, 0.5f}, {5.0f, 5.0f}, {0.5f, 2.0f}};
    fctVector2 out[5];
    facet_core::TransformByWarp(grid, in, out, 5);
    ExpectNear(out[0], 0.5f, 0.5f);
    ExpectNear(out[1], 1.5f, 1.5f);
    ExpectNear(out[2], -2.0f, 1.0f);
    ExpectNear(out[3], 10.0f, 10.0f);
    ExpectNear(out[4], 1.0f, 4.0f);
}

TEST(DeformerTest, BentWarpBandMeetsTheGridEdge)
{
    // A grid whose right edge is pulled out: points just outside the edge continue from it.
    const fctVector2 corners[] = {{0, 0}, {3, 0}, {0, 2}, {3, 2}};
    const facet_core::WarpGrid grid{corners, 1, 1, true};
    // One point on the edge and one just inside it. Their exact images are 0.003 apart in x, so a
    // jump at the edge would exceed the 0.01 allowed.
    const fctVector2 in[] = {{1.0f, 0.5f}, {0.999f, 0.5f}};
    fctVector2 out[2];
    facet_core::TransformByWarp(grid, in, out, 2);
    EXPECT_NEAR(out[0].x, out[1].x, 0.01f);
    EXPECT_NEAR(out[0].y, out[1].y, 0.01f);
}

// Follows one value through the whole chain: parameter, keyforms, rotation, warp and canvas.
TEST_F(ModelTest, SampleAt15EvaluatesToHandComputedVertices)
{
    PlacedModel placed = Place(SampleMold());
    ASSERT_NE(placed.model, nullptr) << Logged();
    placed.Set(0, 15.0f);
    // Mesh B sits in the warp's unit square; the warp doubles it.
    ExpectNear(placed.Vertex(1, 0), 0.5f, 0.5f);
    // The mesh's own points are (0.25, 0.25), (0.75, 0.25) and (0.5, 0.75).
    ExpectNear(placed.Vertex(1, 1), 1.5f, 0.5f);
    ExpectNear(placed.Vertex(1, 2), 1.0f, 1.5f);
    // Mesh A: halfway between its keyforms at 0 and 30, turned by 15 degrees about the rotation's
    // origin (0.5, 0.5) carried by the warp to (1, 1).
    const float c = std::cos(15.0f * facet_core::kPi / 180.0f), s = std::sin(15.0f * facet_core::kPi / 180.0f);
    // Means of the keyforms at 0 and 30, before the turn: the first x is (-0.1 + 0) / 2 = -0.05
    // and the second is (0.1 + 0.4) / 2 = 0.25.
    const fctVector2 local[] = {{-0.05f, 0.0f}, {0.25f, 0.0f}, {0.1f, 0.15f}};
    for (int v = 0; v < 3; ++v)
        ExpectNear(placed.Vertex(0, v), c * local[v].x - s * local[v].y + 1.0f, s * local[v].x + c * local[v].y + 1.0f);
    EXPECT_FLOAT_EQ(fctGetDrawableOpacities(placed.model)[0], 1.0f);
    // Loading and updating a good mold logs nothing.
    EXPECT_EQ(Logged(), "");
}

TEST_F(ModelTest, EveryVersionAndByteOrderEvaluatesToTheSameVertices)
{
    PlacedModel reference = Place(SampleMold());
    ASSERT_NE(reference.model, nullptr);
    // A value between two keys, so that the vertices depend on keys, weights and positions read
    // from the file.
    reference.Set(0, -12.0f);
    for (int version = 1; version <= 4; ++version) {
        for (bool bigEndian : {false, true}) {
            PlacedModel placed = Place(SampleMold(), version, bigEndian);
            ASSERT_NE(placed.model, nullptr) << version;
            placed.Set(0, -12.0f);
            for (int d = 0; d < 2; ++d) {
                for (int v = 0; v < 3; ++v) {
                    // Exact comparison: version and byte order change how the numbers are stored,
                    // not the numbers, so no rounding difference is allowed.
                    EXPECT_EQ(placed.Vertex(d, v).x, reference.Vertex(d, v).x) << version << bigEndian;
                    EXPECT_EQ(placed.Vertex(d, v).y, reference.Vertex(d, v).y) << version << bigEndian;
                }
            }
        }
    }
}

TEST_F(ModelTest, UpdatesThatSkipUnchangedObjectsMatchAFreshEvaluation)
{
    PlacedModel fresh = Place(WideSample());
    fresh.Set(0, 15.0f);
    PlacedModel travelled = Place(WideSample());
    // Passes through 35, which lies beyond the keys and disables mesh A, so coming back has to
    // restore it. The repeated 15 at the end is an update in which nothing changed.
    for (float value : {15.0f, -10.0f, 35.0f, 15.0f, 15.0f})
        travelled.Set(0, value);
    for (int d = 0; d < 2; ++d) {
        for (int v = 0; v < 3; ++v) {
            // Exact, because a skipped step must leave the very bits that computing it would give.
            EXPECT_EQ(travelled.Vertex(d, v).x, fresh.Vertex(d, v).x) << d << v;
            EXPECT_EQ(travelled.Vertex(d, v).y, fresh.Vertex(d, v).y) << d << v;
        }
    }
}

TEST_F(ModelTest, ValueBeyondTheKeysHidesTheObjectsBoundThroughThem)
{
    PlacedModel placed = Place(WideSample());
    ASSERT_NE(placed.model, nullptr);
    // The pointer is fetched once and read again after each update, since the updates write the
    // flags in place.
    const std::uint8_t* flags = fctGetDrawableDynamicFlags(placed.model);
    // After the first update each of the seven flag bits is set, because there is nothing earlier
    // to compare with.
    EXPECT_EQ(flags[0], 0x7F);
    EXPECT_EQ(flags[1], 0x7F);
    // The reset clears the change bits, so what is read next belongs to the following update
    // alone.
    fctResetDrawableDynamicFlags(placed.model);
    placed.Set(0, 30.2f);
    // The visible bit is gone and the change of visibility is reported, without any other change
    // for the hidden mesh.
    EXPECT_EQ(flags[0], kFctVisibilityChanged);
    // Mesh B does not use the parameter and stays visible. It is glued to mesh A and rebuilt with
    // it, so its vertices are reported as changed.
    EXPECT_EQ(flags[1], kFctVisible | kFctVertexPositionsChanged);
    fctResetDrawableDynamicFlags(placed.model);
    fctUpdateModel(placed.model);
    // Staying hidden is no change, so not even the visibility bit returns.
    EXPECT_EQ(flags[0], 0x00);
    placed.Set(0, 29.0f);
    EXPECT_EQ(flags[0] & kFctVisible, kFctVisible);
}

TEST_F(ModelTest, InterpolatedDrawOrderRoundsWithinAThousandth)
{
    struct Case {
        float atZero, atThirty;
        // At 15 the order is the mean of the two: 499.9995 is within a thousandth of 500 and
        // becomes 500, while 499.998 is not and is cut to 499.
        int expected;
    } cases[] = {{499.999f, 500.0f, 500}, {499.996f, 500.0f, 499}};
    for (const Case& c : cases) {
        Mold3Builder source = SampleMold();
        // Mesh A has the first three entries, for keys -30, 0 and 30; the last one is mesh B's.
        source.Floats(kArtMeshKeyformDrawOrder, {400.0f, c.atZero, c.atThirty, 500.0f});
        PlacedModel placed = Place(source);
        ASSERT_NE(placed.model, nullptr);
        placed.Set(0, 15.0f);
        EXPECT_EQ(ModelOf(placed.model)->drawables[0].drawOrder, c.expected) << c.atZero;
    }
}

TEST_F(ModelTest, DrawOrdersBeyondTheIntegerRangeSaturate)
{
    Mold3Builder source = SampleMold();
    // Converting a float outside the range of int is undefined in C++, so the value has to be
    // limited before it is converted.
    source.Floats(kArtMeshKeyformDrawOrder, {-1e20f, 1e20f, 1e20f, 500.0f});
    PlacedModel placed = Place(source);
    ASSERT_NE(placed.model, nullptr) << Logged();
    // Place leaves the parameter at its default of 0, where mesh A's order is 1e20.
    EXPECT_EQ(ModelOf(placed.model)->drawables[0].drawOrder, 2147483647);
    placed.Set(0, -30.0f);
    // Written as a difference because 2147483648 does not fit an int, so its negation would not be
    // an int constant.
    EXPECT_EQ(ModelOf(placed.model)->drawables[0].drawOrder, -2147483647 - 1);
    // The limited order still sorts as the lowest, ahead of mesh B at 500.
    EXPECT_EQ(fctGetDrawableRenderOrders(placed.model)[0], 0);
}

TEST_F(ModelTest, RenderOrdersFollowDrawOrdersAndKeepGroupOrderOnTies)
{
    PlacedModel placed = Place(SampleMold());
    ASSERT_NE(placed.model, nullptr);
    const int* orders = fctGetDrawableRenderOrders(placed.model);
    EXPECT_EQ(orders[0], 0);  // both at 500: group object order
    EXPECT_EQ(orders[1], 1);
    // Halfway between 500 and 600, and so behind mesh B in the order, which stays at 500.
    placed.Set(0, 15.0f);  // mesh A at 550
    EXPECT_EQ(orders[0], 1);
    EXPECT_EQ(orders[1], 0);
}

TEST_F(ModelTest, RepeatingParameterWrapsAndOthersAreClampedBack)
{
    struct Case {
        float minimum, maximum;
        int repeat;
        // What the caller writes, what the model computes with, and what the caller's array holds
        // after the update. A repeating parameter wraps 370 to 10 for itself and leaves 370 in the
        // array; an ordinary one writes its limit back.
        float written, evaluated, readBack;
    } cases[] = {
        {0.0f, 360.0f, 1, 370.0f, 10.0f, 370.0f},
        {0.0f, 360.0f, 0, 400.0f, 360.0f, 360.0f},
        {5.0f, 5.0f, 1, 7.0f, 5.0f, 5.0f},  // an empty range cannot wrap
    };
    for (const Case& c : cases) {
        Mold3Builder source = SampleMold();
        source.Floats(kParameterMinimum, {c.minimum});
        source.Floats(kParameterMaximum, {c.maximum});
        // The default moves along with the range, so that it does not lie outside the new limits.
        source.Floats(kParameterDefault, {c.minimum});
        source.Ints(kParameterRepeat, {c.repeat});
        PlacedModel placed = Place(source);
        ASSERT_NE(placed.model, nullptr);
        placed.Set(0, c.written);
        EXPECT_NEAR(ModelOf(placed.model)->parameters[0].value, c.evaluated, 1e-4f) << c.written;
        EXPECT_FLOAT_EQ(fctGetParameterValues(placed.model)[0], c.readBack) << c.written;
    }
}

TEST_F(ModelTest, FullGlueMovesBothVerticesToTheirMidpoint)
{
    PlacedModel loose = Place(SampleMold());
    Mold3Builder source = SampleMold();
    // Intensity 1 pulls the glued pair, vertex 0 of each mesh, fully together. The sample's own
    // intensity leaves them where their meshes put them, so the loose model supplies the two end
    // points.
    source.Floats(kGlueKeyformIntensity, {1.0f});
    PlacedModel glued = Place(source);
    ASSERT_NE(glued.model, nullptr);
    const fctVector2 a = loose.Vertex(0, 0), b = loose.Vertex(1, 0);
    ExpectNear(glued.Vertex(0, 0), (a.x + b.x) / 2, (a.y + b.y) / 2);
    ExpectNear(glued.Vertex(1, 0), (a.x + b.x) / 2, (a.y + b.y) / 2);
}

TEST_F(ModelTest, WithoutKeepVerticalTheVerticesAreMirrored)
{
    PlacedModel upright = Place(SampleMold());
    Mold3Builder source = SampleMold();
    // The last argument is the flag under test. Without it y is negated on the way out, so mesh
    // B's vertex 2 goes from y 1.5 to -1.5, and x stays.
    source.Canvas(100.0f, 1.0f, 1.0f, 200.0f, 200.0f, 0);
    PlacedModel mirrored = Place(source);
    ASSERT_NE(mirrored.model, nullptr);
    ExpectNear(mirrored.Vertex(1, 2), upright.Vertex(1, 2).x, -upright.Vertex(1, 2).y);
}

TEST_F(ModelTest, ChildRotationFollowsItsTurnedParentRotation)
{
    // Rewrites the deformer tables column by column. The columns of one kind of object have to
    // keep the same length, which is why a second rotation touches each rotation column.
    Mold3Builder source = SampleMold();
    // The warp becomes a rotation at (1, 1) turned by 30 degrees; the child keeps its keyforms.
    source.Ints(kDeformerType, {1, 1});
    // Deformer 0, the former warp, uses rotation 1, and deformer 1 keeps rotation 0 with its three
    // keyforms.
    source.Ints(kDeformerSpecificIndex, {1, 0});
    source.Ints(kRotationKeyformBinding, {0, 1});
    source.Ints(kRotationFirstKeyform, {0, 3});
    source.Ints(kRotationKeyformCount, {3, 1});
    // The parent's 30 degrees come from its base angle, as its single keyform has angle 0.
    source.Floats(kRotationBaseAngle, {0.0f, 30.0f});
    source.Floats(kRotationKeyformOpacity, {1, 1, 1, 1});
    source.Floats(kRotationKeyformAngle, {-30, 0, 30, 0});
    source.Floats(kRotationKeyformOriginX, {0.5f, 0.5f, 0.5f, 1.0f});
    source.Floats(kRotationKeyformOriginY, {0.5f, 0.5f, 0.5f, 1.0f});
    source.Floats(kRotationKeyformScale, {1, 1, 1, 1});
    source.Ints(kRotationKeyformReflectX, {0, 0, 0, 0});
    source.Ints(kRotationKeyformReflectY, {0, 0, 0, 0});
    source.Ints(kRotationFirstColor, {1, 0});
    // No deformer names a warp any more, so the warp columns are emptied together.
    source.Ints(kWarpKeyformBinding, {});
    source.Ints(kWarpFirstKeyform, {});
    source.Ints(kWarpKeyformCount, {});
    source.Ints(kWarpPointCount, {});
    source.Ints(kWarpRows, {});
    source.Ints(kWarpColumns, {});
    source.Ints(kWarpQuadSource, {});
    source.Ints(kWarpFirstColor, {});
    // Mesh A stays under the child rotation, while mesh B, which stood in the warp, gets no
    // parent.
    source.Ints(kArtMeshParentDeformer, {1, -1});
    source.Floats(kWarpKeyformOpacity, {});
    source.Ints(kWarpKeyformFirstPosition, {});
    PlacedModel placed = Place(source);
    ASSERT_NE(placed.model, nullptr) << Logged();
    const facet_core::RotationState& child = ModelOf(placed.model)->rotations[0];
    // The child's own angle is 0 at the default parameter, so the whole turn is the parent's.
    EXPECT_NEAR(child.movedAngle, 30.0f, 1e-3f);
    const float c = std::cos(30.0f * facet_core::kPi / 180.0f), s = std::sin(30.0f * facet_core::kPi / 180.0f);
    // The child's origin (0.5, 0.5) is turned by 30 degrees and moved by (1, 1), to about (1.183,
    // 1.683).
    EXPECT_NEAR(child.movedOriginX, c * 0.5f - s * 0.5f + 1.0f, 1e-5f);
    EXPECT_NEAR(child.movedOriginY, s * 0.5f + c * 0.5f + 1.0f, 1e-5f);
}

// The sample with a blend shape parameter ParamGlow (keys 0 and 1, base key 0) whose keyform at
// key 1 moves mesh B by 0.1 along x in the warp's unit square.
Mold3Builder BlendSample(int constraintParameter)
{
    Mold3Builder source = SampleMold();
    // A second parameter means a second entry in each parameter column below, even where it is
    // just 0.
    source.Ids(kParameterId, {"ParamAngleX", "ParamGlow"});
    source.Ints(kParameterIdRef, {0, 0});
    source.Floats(kParameterMaximum, {30.0f, 1.0f});
    source.Floats(kParameterMinimum, {-30.0f, 0.0f});
    source.Floats(kParameterDefault, {0.0f, 0.0f});
    source.Ints(kParameterRepeat, {0, 0});
    source.Ints(kParameterPrecision, {1, 1});
    source.Ints(kParameterFirstBinding, {0, 0});
    source.Ints(kParameterBindingCount, {1, 0});
    source.Ints(kParameterKeysRef, {0, 0});
    // The new parameter's keys follow the first one's three in the shared key list, so they start
    // at index 3.
    source.Ints(kParameterFirstKey, {0, 3});
    source.Ints(kParameterKeyCount, {3, 2});
    // Type 1 marks the blend shape parameter. It has no ordinary binding but one blend binding
    // instead.
    source.Ints(kParameterType, {0, 1});
    source.Ints(kParameterFirstBlendBinding, {0, 0});
    source.Ints(kParameterBlendBindingCount, {0, 1});
    source.Floats(kKey, {-30.0f, 0.0f, 30.0f, 0.0f, 1.0f});
    source.Floats(kArtMeshKeyformOpacity, {1, 1, 1, 1, 1, 1});
    source.Floats(kArtMeshKeyformDrawOrder, {400, 500, 600, 500, 500, 500});
    // Offsets into the position list, counted in floats: 8 for the warp's corners, then 6 for each
    // three-vertex keyform. The last two entries are the blend keyforms.
    source.Ints(kArtMeshKeyformFirstPosition, {8, 14, 20, 26, 32, 38});
    // The last two rows of six are offsets and not positions: zeros for the base key, and 0.1 in
    // each x for key 1.
    source.Floats(kPositionValue, {0, 0, 2, 0, 0, 2, 2, 2, -0.2f, 0, 0.2f, 0, 0, 0.2f, -0.1f, 0, 0.1f, 0, 0, 0.1f,
                                   0, 0, 0.4f, 0, 0.2f, 0.2f, 0.25f, 0.25f, 0.75f, 0.25f, 0.5f, 0.75f,
                                   0, 0, 0, 0, 0, 0, 0.1f, 0, 0.1f, 0, 0.1f, 0});
    source.Ints(kBlendBindingFirstKey, {3});
    source.Ints(kBlendBindingKeyCount, {2});
    source.Ints(kBlendBindingBaseKey, {0});
    source.Ints(kBlendKeyformParameterBinding, {0});
    // The mesh keyforms 4 and 5, right after the four ordinary ones.
    source.Ints(kBlendKeyformFirst, {4});
    source.Ints(kBlendKeyformCount, {2});
    source.Ints(kBlendKeyformFirstConstraint, {0});
    source.Ints(kBlendKeyformConstraintCount, {1});
    // Mesh B.
    source.Ints(kBlendArtMeshTarget, {1});
    source.Ints(kBlendArtMeshFirstBinding, {0});
    source.Ints(kBlendArtMeshBindingCount, {1});
    source.Ints(kBlendConstraintIndex, {0});
    // The constraint weighs 0.5 at ParamAngleX 0 and 1 at 30 (1 without a parameter).
    source.Ints(kConstraintParameter, {constraintParameter});
    source.Ints(kConstraintFirstValue, {0});
    source.Ints(kConstraintValueCount, {2});
    source.Floats(kConstraintValueKey, {0.0f, 30.0f});
    source.Floats(kConstraintValueWeight, {0.5f, 1.0f});
    return source;
}

// The shift is glow * constraint weight * 0.1 * 2. With glow 1, the constraint on angle 0 weighs
// 0.5 and gives 0.1; at angle 30 it weighs 1 and gives 0.2.
TEST_F(ModelTest, BlendShapeAddsItsKeyformOffsetsScaledByTheConstraint)
{
    PlacedModel plain = Place(SampleMold());
    struct Case {
        int constraintParameter;
        float glow, angle, shift;  // canvas shift along x: the warp doubles the offsets
    } cases[] = {
        {-1, 0.0f, 0.0f, 0.0f},
        {-1, 0.5f, 0.0f, 0.1f},
        {-1, 1.0f, 0.0f, 0.2f},
        {0, 1.0f, 0.0f, 0.1f},
        {0, 1.0f, 30.0f, 0.2f},
    };
    for (const Case& c : cases) {
        PlacedModel placed = Place(BlendSample(c.constraintParameter));
        ASSERT_NE(placed.model, nullptr) << Logged();
        // Written without an update, so that the Set below evaluates both values at once.
        fctGetParameterValues(placed.model)[0] = c.angle;
        placed.Set(1, c.glow);
        for (int v = 0; v < 3; ++v)
            ExpectNear(placed.Vertex(1, v), plain.Vertex(1, v).x + c.shift, plain.Vertex(1, v).y);
    }
    // The blend shape parameter leaves the keyforms of mesh A alone.
    PlacedModel placed = Place(BlendSample(-1));
    placed.Set(1, 1.0f);
    ExpectNear(placed.Vertex(0, 0), plain.Vertex(0, 0).x, plain.Vertex(0, 0).y);
}

// Values moved one parameter at a time, with blend shapes and their constraint, end where one
// update of the final values does.
TEST_F(ModelTest, BlendShapeUpdatesThatSkipUnchangedObjectsMatchAFreshEvaluation)
{
    PlacedModel fresh = Place(BlendSample(0));
    ASSERT_NE(fresh.model, nullptr) << Logged();
    fctGetParameterValues(fresh.model)[0] = 10.0f;
    fresh.Set(1, 0.25f);
    PlacedModel travelled = Place(BlendSample(0));
    // Ends on the fresh model's values, 10 and 0.25, and repeats two writes so that some updates
    // find nothing new.
    const struct {
        int parameter;
        float value;
    } steps[] = {{1, 1.0f}, {0, 30.0f}, {1, 0.5f}, {0, 10.0f}, {0, 10.0f}, {1, 0.25f}, {1, 0.25f}};
    for (const auto& step : steps)
        travelled.Set(step.parameter, step.value);
    for (int d = 0; d < 2; ++d) {
        for (int v = 0; v < 3; ++v) {
            // Exact again: offsets added onto an already blended form, instead of a new one, would
            // show up here.
            EXPECT_EQ(travelled.Vertex(d, v).x, fresh.Vertex(d, v).x) << d << v;
            EXPECT_EQ(travelled.Vertex(d, v).y, fresh.Vertex(d, v).y) << d << v;
        }
    }
}

// The blend sample with its warp bound to ParamAngleX, whose range passes its keys: beyond them
// the warp, and mesh B under it, are disabled while mesh B's blend shape may still move.
Mold3Builder HiddenWarpSample()
{
    Mold3Builder source = BlendSample(-1);
    source.Floats(kParameterMinimum, {-40.0f, 0.0f});
    source.Floats(kParameterMaximum, {40.0f, 1.0f});
    // Both deformers now read binding 0, the one ParamAngleX drives.
    source.Ints(kDeformerKeyformBinding, {0, 0});
    source.Ints(kWarpKeyformBinding, {0});
    source.Ints(kWarpKeyformCount, {3});
    source.Floats(kWarpKeyformOpacity, {1.0f, 1.0f, 1.0f});
    // The three keyforms share one set of corners, so the warp keeps its shape and the parameter
    // matters to it only by switching it off beyond the keys.
    source.Ints(kWarpKeyformFirstPosition, {0, 0, 0});
    return source;
}

// What an update computes for the caller, bit for bit, of the drawables it enabled (the others
// keep what they had); the dynamic flags aside, as a first update sets all of theirs.
void ExpectSameOutputs(fctModel* actual, fctModel* expected)
{
    // Compares bytes, which is stricter than ==: 0 and -0 count as different.
    const auto same = [](const void* a, const void* b, std::size_t size) { return std::memcmp(a, b, size) == 0; };
    for (int d = 0; d < fctGetDrawableCount(expected); ++d) {
        const bool enabled = ModelOf(expected)->drawables[d].enabled;
        // Stops at a difference, since the outputs of a drawable enabled in one model alone cannot
        // be compared.
        ASSERT_EQ(ModelOf(actual)->drawables[d].enabled, enabled) << "drawable " << d;
        if (!enabled)
            continue;
        const std::size_t vertices = sizeof(fctVector2) * fctGetDrawableVertexCounts(expected)[d];
        EXPECT_TRUE(same(fctGetDrawableVertexPositions(actual)[d], fctGetDrawableVertexPositions(expected)[d], vertices))
            << "drawable " << d << " vertices";
        EXPECT_TRUE(same(&fctGetDrawableOpacities(actual)[d], &fctGetDrawableOpacities(expected)[d], sizeof(float)))
            << "drawable " << d << " opacity";
        EXPECT_EQ(fctGetDrawableRenderOrders(actual)[d], fctGetDrawableRenderOrders(expected)[d]) << "drawable " << d;
        EXPECT_TRUE(same(&fctGetDrawableMultiplyColors(actual)[d], &fctGetDrawableMultiplyColors(expected)[d],
                         sizeof(fctVector4)) && same(&fctGetDrawableScreenColors(actual)[d],
                                                     &fctGetDrawableScreenColors(expected)[d], sizeof(fctVector4)))
            << "drawable " << d << " colours";
    }
}

// The outputs the change flags of an update after a reset compare against.
struct FlaggedOutputs {
    std::vector<float> opacities;
    std::vector<fctVector4> colours;  // multiply and screen of each drawable

    explicit FlaggedOutputs(const fctModel* model)
    {
        const int drawables = fctGetDrawableCount(model);
        opacities.assign(fctGetDrawableOpacities(model), fctGetDrawableOpacities(model) + drawables);
        // Two entries per drawable: multiply at 2 * d and screen at 2 * d + 1.
        for (int d = 0; d < drawables; ++d)
            colours.insert(colours.end(), {fctGetDrawableMultiplyColors(model)[d], fctGetDrawableScreenColors(model)[d]});
    }
};

// The opacity and colour bits tell which of those the update changed.
void ExpectChangeFlags(const fctModel* model, const FlaggedOutputs& before)
{
    const FlaggedOutputs after(model);
    // Compares by value, so a change from 0 to -0 is no change here.
    const auto differ = [](const fctVector4& a, const fctVector4& b) {
        return a.x != b.x || a.y != b.y || a.z != b.z || a.w != b.w;
    };
    for (int d = 0; d < fctGetDrawableCount(model); ++d) {
        const std::uint8_t flags = fctGetDrawableDynamicFlags(model)[d];
        // Tested both ways: a change without its bit fails, and so does a bit without a change.
        EXPECT_EQ((flags & kFctOpacityChanged) != 0, after.opacities[d] != before.opacities[d]) << "drawable " << d;
        const bool coloured = differ(after.colours[2 * d], before.colours[2 * d])
            || differ(after.colours[2 * d + 1], before.colours[2 * d + 1]);
        // One bit serves both colours, so a change in either of them sets it.
        EXPECT_EQ((flags & kFctBlendColorChanged) != 0, coloured) << "drawable " << d;
    }
}

// Updates that keep what unchanged inputs gave (blended forms, the cells of points in their
// parent warps) end, over seeded random moves of parameters and part opacities, where a full
// evaluation of the same values does: a first update, which recomputes everything, without cells.
// Their change flags tell what each changed.
TEST_F(ModelTest, IncrementalUpdatesOverRandomMovesMatchAFullEvaluation)
{
    const struct {
        const char* name;
        // A lambda without captures converts to this plain function pointer, and the mold is built
        // when it is called.
        MoldImage (*build)();
    } sources[] = {
        {"guide", [] { return DemoGuideMold(); }},
        {"hidden warp", [] { return HiddenWarpSample().Build(4, false); }},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        // This model lives through the whole walk, so anything stale it keeps can surface in a
        // later step; the other one recomputes from nothing each time.
        PlacedModel travelled = Place(source.build());
        PlacedModel full = Place(source.build());
        ASSERT_NE(travelled.model, nullptr) << Logged();
        ASSERT_NE(full.model, nullptr);
        // The full evaluation transforms every point through its parent afresh.
        facet_core::Model& reference = *ModelOf(full.model);
        for (int d = 0; d < reference.drawableCount; ++d)
            reference.drawables[d].cells = nullptr;
        for (int d = 0; d < reference.deformerCount; ++d)
            reference.deformers[d].cells = nullptr;
        fctModel* model = travelled.model;
        // A fixed seed makes the same build repeat the same walk, so the step number in a failure
        // can be reached again.
        std::mt19937 random(116);
        const int parameters = fctGetParameterCount(model);
        // Ends at the first failing step, as the steps after it would mostly repeat the same
        // message.
        for (int step = 0; step < 400 && !HasFailure(); ++step) {
            // Moves no, one or two parameters, so some updates have nothing to do and must raise
            // no change bits.
            for (int moves = random() % 3; moves > 0; --moves) {
                const int p = static_cast<int>(random() % parameters);
                const float low = fctGetParameterMinimumValues(model)[p], high = fctGetParameterMaximumValues(model)[p];
                fctGetParameterValues(model)[p] = std::uniform_real_distribution<float>(low, high)(random);
            }
            // About one step in eight sets a part's opacity to 0, 0.5 or 1.
            if (random() % 8 == 0)
                fctGetPartOpacities(model)[random() % fctGetPartCount(model)] = static_cast<float>(random() % 3) / 2;
            // The order matters: copy the outputs, clear the flags, then update, so that the flags
            // and the copies describe the same step.
            const FlaggedOutputs before(model);
            fctResetDrawableDynamicFlags(model);
            fctUpdateModel(model);
            // Copied after the update, so the reference starts from the values the walking model
            // has left in its arrays.
            std::memcpy(fctGetParameterValues(full.model), fctGetParameterValues(model), sizeof(float) * parameters);
            std::memcpy(fctGetPartOpacities(full.model), fctGetPartOpacities(model),
                        sizeof(float) * fctGetPartCount(model));
            // Set again for each step, to make this update recompute everything as if it were the
            // first.
            reference.firstUpdate = true;
            fctUpdateModel(full.model);
            SCOPED_TRACE("step " + std::to_string(step));
            ExpectSameOutputs(model, full.model);
            ExpectChangeFlags(model, before);
        }
    }
}

// The sample without its glue between mesh A and mesh B.
Mold3Builder Unglued(Mold3Builder source)
{
    // The builder is passed by value, so the caller's copy keeps its glue. The columns go
    // together, because a glue with some of them missing would not be a whole entry.
    source.Ids(kGlueId, {});
    for (int entry : {kGlueIdRef, kGlueKeyformBinding, kGlueFirstKeyform, kGlueKeyformCount, kGlueMeshA, kGlueMeshB,
                      kGlueFirstInfo, kGlueInfoCount})
        source.Ints(entry, {});
    source.Floats(kGlueInfoWeight, {});
    source.Halves(kGlueInfoVertex, {});
    source.Floats(kGlueKeyformIntensity, {});
    return source;
}

// Mesh A hangs on the rotation ParamAngleX turns; mesh B carries the ParamGlow blend shape,
// whose constraint may read ParamAngleX; glued meshes are rebuilt together.
TEST_F(ModelTest, AnUpdateRebuildsOnlyTheMeshesTheChangedParameterReaches)
{
    const struct {
        bool glued;
        int constraintParameter;
        int parameter;
        float value;
        bool meshA, meshB;
    } cases[] = {
        {false, -1, 1, 0.5f, false, true},
        {false, -1, 0, 10.0f, true, false},
        {false, 0, 0, 10.0f, true, true},
        {false, 0, 1, 1.0f, false, false},
        {true, -1, 1, 0.5f, true, true},
        {true, -1, 1, 1.0f, false, false},
    };
    for (const auto& c : cases) {
        const Mold3Builder source = BlendSample(c.constraintParameter);
        PlacedModel placed = Place(c.glued ? source : Unglued(source));
        ASSERT_NE(placed.model, nullptr) << Logged();
        // Brings the model past its first update and gives the blend shape a weight, so that a
        // change of the constraint has an effect on mesh B.
        placed.Set(1, 1.0f);
        placed.Set(c.parameter, c.value);
        const facet_core::Model& m = *ModelOf(placed.model);
        EXPECT_EQ(m.drawables[0].refresh, c.meshA) << c.glued << " " << c.constraintParameter << " " << c.parameter;
        EXPECT_EQ(m.drawables[1].refresh, c.meshB) << c.glued << " " << c.constraintParameter << " " << c.parameter;
    }
}

TEST_F(ModelTest, ArgumentFaultsLogAndFail)
{
    // A count cannot be negative, so -1 is distinct from a model without drawables.
    EXPECT_EQ(fctGetDrawableCount(nullptr), -1);
    EXPECT_EQ(Logged(), "[FCT] [E]fctGetDrawableCount: \"model\" is invalid.\n");
    PlacedModel placed = Place(SampleMold());
    ASSERT_NE(placed.model, nullptr);
    const fctMold* mold = reinterpret_cast<const fctMold*>(placed.image.data());
    // Aligned to 16, so that block + 8 is certainly misaligned and block itself is not. It is
    // static to keep 64 KiB off the stack.
    alignas(16) static std::uint8_t block[1 << 16];
    Logged().clear();
    EXPECT_EQ(fctInitializeModelInPlace(mold, block + 8, sizeof block - 8), nullptr);
    // One byte less than the model needs, at a good address, so the size alone is refused.
    EXPECT_EQ(fctInitializeModelInPlace(mold, block, fctGetSizeofModel(mold) - 1), nullptr);
    EXPECT_EQ(Logged(), "[FCT] [E]fctInitializeModelInPlace: \"address\" alignment is invalid.\n"
                      "[FCT] [E]fctInitializeModelInPlace: \"size\" is invalid\n");
    // Start values the canvas cannot have, to show whether a failing call wrote anything.
    fctVector2 size{-1, -1}, origin{-1, -1};
    Logged().clear();
    fctReadCanvasInfo(placed.model, &size, &origin, nullptr);
    EXPECT_EQ(Logged(), "[FCT] [E]fctReadCanvasInfo: \"outPixelsPerUnit\" is null.\n");
    // The missing output is noticed before the first write, so the other two are left alone.
    EXPECT_EQ(size.x, -1.0f);
    float pixelsPerUnit = 0;
    fctReadCanvasInfo(placed.model, &size, &origin, &pixelsPerUnit);
    EXPECT_EQ(pixelsPerUnit, 100.0f);
    EXPECT_EQ(size.x, 200.0f);
}

}  // namespace
