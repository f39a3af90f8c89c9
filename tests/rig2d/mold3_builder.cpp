/*
 * Fills a builder, table by table, with one small model whose numbers can be followed by hand.
 * Parts, deformers, meshes and the glue name a keyform binding, and through it either the three
 * keys of the parameter or one fixed keyform. First-and-count columns then cut each owner's rows
 * out of shared tables, so a row added in one place moves the starts that follow it.
 */
#include "rig2d/mold3_builder.h"

using namespace mold3;

namespace rig2d_testing {

Mold3Builder SampleMold()
{
    Mold3Builder b;
    b.Canvas(100.0f, 1.0f, 1.0f, 200.0f, 200.0f, 1);
    b.Ids(kPartId, {"PartRoot"});
    b.Ints(kPartIdRef, {0});
    b.Ints(kPartKeyformBinding, {1});
    b.Ints(kPartFirstKeyform, {0});
    b.Ints(kPartKeyformCount, {1});
    b.Ints(kPartVisible, {1});
    b.Ints(kPartEnabled, {1});
    b.Ints(kPartParentPart, {-1});

    b.Ids(kDeformerId, {"Warp", "Rotation"});
    b.Ints(kDeformerIdRef, {0, 0});
    // Binding 0 follows the parameter and goes with three keyforms, binding 1 follows nothing and
    // goes with one; the keyform counts further down have to agree.
    b.Ints(kDeformerKeyformBinding, {1, 0});
    b.Ints(kDeformerVisible, {1, 1});
    b.Ints(kDeformerEnabled, {1, 1});
    b.Ints(kDeformerParentPart, {0, 0});
    b.Ints(kDeformerParentDeformer, {-1, 0});
    b.Ints(kDeformerType, {0, 1});
    // Both are 0 because each index counts within its own type: the first warp and the first
    // rotation.
    b.Ints(kDeformerSpecificIndex, {0, 0});

    b.Ints(kWarpKeyformBinding, {1});
    b.Ints(kWarpFirstKeyform, {0});
    b.Ints(kWarpKeyformCount, {1});
    // A 1 x 1 grid has (1 + 1) * (1 + 1) = 4 points.
    b.Ints(kWarpPointCount, {4});
    b.Ints(kWarpRows, {1});
    b.Ints(kWarpColumns, {1});
    b.Ints(kWarpQuadSource, {0});

    b.Ints(kRotationKeyformBinding, {0});
    b.Ints(kRotationFirstKeyform, {0});
    b.Ints(kRotationKeyformCount, {3});
    b.Floats(kRotationBaseAngle, {0.0f});

    b.Ids(kArtMeshId, {"MeshA", "MeshB"});
    b.Ints(kArtMeshIdRef, {0, 0});
    b.Ints(kArtMeshUvRef, {0, 0});
    b.Ints(kArtMeshIndexRef, {0, 0});
    b.Ints(kArtMeshMaskRef, {0, 0});
    b.Ints(kArtMeshKeyformBinding, {0, 1});
    // Mesh A takes keyforms 0 to 2 and mesh B keyform 3, so the mesh keyform columns below hold
    // four values.
    b.Ints(kArtMeshFirstKeyform, {0, 3});
    b.Ints(kArtMeshKeyformCount, {3, 1});
    b.Ints(kArtMeshVisible, {1, 1});
    b.Ints(kArtMeshEnabled, {1, 1});
    b.Ints(kArtMeshParentPart, {0, 0});
    b.Ints(kArtMeshParentDeformer, {1, 0});
    b.Ints(kArtMeshTexture, {0, 0});
    b.Bytes(kArtMeshConstantFlags, {0, 0x08});
    b.Ints(kArtMeshVertexCount, {3, 3});
    // Counted in floats, not vertices: three vertices take six.
    b.Ints(kArtMeshFirstUv, {0, 6});
    b.Ints(kArtMeshFirstIndex, {0, 3});
    b.Ints(kArtMeshIndexCount, {3, 3});
    b.Ints(kArtMeshFirstMask, {0, 0});
    b.Ints(kArtMeshMaskCount, {0, 2});

    b.Ids(kParameterId, {"ParamAngleX"});
    b.Ints(kParameterIdRef, {0});
    b.Floats(kParameterMaximum, {30.0f});
    b.Floats(kParameterMinimum, {-30.0f});
    b.Floats(kParameterDefault, {0.0f});
    b.Ints(kParameterRepeat, {0});
    b.Ints(kParameterPrecision, {1});
    b.Ints(kParameterFirstBinding, {0});
    b.Ints(kParameterBindingCount, {1});
    b.Ints(kParameterKeysRef, {0});
    b.Ints(kParameterFirstKey, {0});
    b.Ints(kParameterKeyCount, {3});
    b.Ints(kParameterType, {0});
    b.Ints(kParameterFirstBlendBinding, {0});
    b.Ints(kParameterBlendBindingCount, {0});

    b.Floats(kPartKeyformDrawOrder, {500.0f});
    b.Floats(kWarpKeyformOpacity, {1.0f});
    b.Ints(kWarpKeyformFirstPosition, {0});
    b.Floats(kRotationKeyformOpacity, {1.0f, 1.0f, 1.0f});
    b.Floats(kRotationKeyformAngle, {-30.0f, 0.0f, 30.0f});
    // The origin is in the warp's unit square; on a grid from 0 to 2 its middle is the point (1,
    // 1).
    b.Floats(kRotationKeyformOriginX, {0.5f, 0.5f, 0.5f});
    b.Floats(kRotationKeyformOriginY, {0.5f, 0.5f, 0.5f});
    b.Floats(kRotationKeyformScale, {1.0f, 1.0f, 1.0f});
    b.Ints(kRotationKeyformReflectX, {0, 0, 0});
    b.Ints(kRotationKeyformReflectY, {0, 0, 0});
    b.Floats(kArtMeshKeyformOpacity, {1.0f, 1.0f, 1.0f, 1.0f});
    b.Floats(kArtMeshKeyformDrawOrder, {400.0f, 500.0f, 600.0f, 500.0f});
    // Offsets in floats: the warp grid fills 0 to 7, and each mesh keyform takes 3 * 2 = 6 more,
    // hence 8, 14, 20 and 26.
    b.Ints(kArtMeshKeyformFirstPosition, {8, 14, 20, 26});
    b.Floats(kPositionValue, {
        0, 0, 2, 0, 0, 2, 2, 2,                 // warp grid
        -0.2f, 0, 0.2f, 0, 0, 0.2f,             // mesh A at -30
        -0.1f, 0, 0.1f, 0, 0, 0.1f,             // mesh A at 0
        0, 0, 0.4f, 0, 0.2f, 0.2f,              // mesh A at 30
        0.25f, 0.25f, 0.75f, 0.25f, 0.5f, 0.75f // mesh B, in the warp's unit square
    });
    b.Ints(kParameterBindingIndex, {0});
    b.Ints(kKeyformBindingFirstIndex, {0, 0});
    // The count of 0 is what makes binding 1 fixed.
    b.Ints(kKeyformBindingIndexCount, {1, 0});
    b.Ints(kParameterBindingFirstKey, {0});
    b.Ints(kParameterBindingKeyCount, {3});
    b.Floats(kKey, {-30.0f, 0.0f, 30.0f});
    b.Floats(kUvValue, {0, 0, 1, 0, 0, 1, 0.25f, 0.1f, 1, 0, 0, 1});
    b.Halves(kPositionIndex, {0, 1, 2, 0, 1, 2});
    b.Ints(kMaskEntry, {-1, 0});

    b.Ints(kGroupFirstObject, {0});
    b.Ints(kGroupObjectCount, {2});
    b.Ints(kGroupSlotCount, {2});
    b.Ints(kGroupMaximum, {1000});
    b.Ints(kGroupMinimum, {0});
    b.Ints(kGroupObjectType, {0, 0});
    b.Ints(kGroupObjectIndex, {0, 1});
    b.Ints(kGroupObjectOwnGroup, {-1, -1});

    b.Ids(kGlueId, {"Glue"});
    b.Ints(kGlueIdRef, {0});
    b.Ints(kGlueKeyformBinding, {1});
    b.Ints(kGlueFirstKeyform, {0});
    b.Ints(kGlueKeyformCount, {1});
    b.Ints(kGlueMeshA, {0});
    b.Ints(kGlueMeshB, {1});
    b.Ints(kGlueFirstInfo, {0});
    b.Ints(kGlueInfoCount, {2});
    // Two entries make one pair, vertex 0 of each mesh at equal weight.
    b.Floats(kGlueInfoWeight, {0.5f, 0.5f});
    b.Halves(kGlueInfoVertex, {0, 0});
    b.Floats(kGlueKeyformIntensity, {0.0f});

    b.Ints(kWarpFirstColor, {0});
    b.Ints(kRotationFirstColor, {1});
    // Colours go by keyform: entry 0 for the warp, 1 to 3 for the rotation, 4 to 6 for mesh A and
    // 7 for mesh B, which is why the vectors below have eight.
    b.Ints(kArtMeshFirstColor, {4, 7});
    for (int entry : {kMultiplyRed, kMultiplyGreen, kMultiplyBlue})
        b.Floats(entry, std::vector<float>(8, 1.0f));
    for (int entry : {kScreenRed, kScreenGreen, kScreenBlue})
        b.Floats(entry, std::vector<float>(8, 0.0f));
    return b;
}

}  // namespace rig2d_testing
