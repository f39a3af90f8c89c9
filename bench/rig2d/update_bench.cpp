// fctUpdateModel when one parameter moved against when all moved, on a model of the guide's
// shape: twelve parameters, each turning a rotation that carries three meshes of 64 vertices
// under one warp.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "rig2d/core/facet_core.h"
#include "tools/rigtool/mold3_writer.h"

using namespace mold3;

namespace {

constexpr int kParameterCount = 12;
constexpr int kMeshesPerParameter = 3;
constexpr int kVertices = 64;

rigtool::Mold3Builder GuideShapedMold()
{
    const int meshes = kParameterCount * kMeshesPerParameter;
    rigtool::Mold3Builder b;
    b.Canvas(100.0f, 1.0f, 1.0f, 200.0f, 200.0f, 1);
    b.Ids(kPartId, {"Body"});
    b.Ints(kPartIdRef, {0});
    b.Ints(kPartKeyformBinding, {kParameterCount});
    b.Ints(kPartFirstKeyform, {0});
    b.Ints(kPartKeyformCount, {1});
    b.Ints(kPartVisible, {1});
    b.Ints(kPartEnabled, {1});
    b.Ints(kPartParentPart, {-1});
    b.Floats(kPartKeyformDrawOrder, {500.0f});

    std::vector<std::string> parameterIds, deformerIds{"Warp"}, meshIds;
    std::vector<std::int32_t> deformerBinding{kParameterCount}, deformerParent{-1}, deformerType{0}, deformerIndex{0};
    std::vector<std::int32_t> rotationBinding, rotationFirst, rotationCount;
    std::vector<float> rotationAngles, positions{0, 0, 2, 0, 0, 2, 2, 2};
    std::vector<std::int32_t> meshBinding, meshFirst, meshParent, meshFirstUv, meshFirstIndex, keyformFirstPosition;
    std::vector<float> keys, uvs, meshOpacity, meshDrawOrder;
    std::vector<std::uint16_t> indices;
    for (int p = 0; p < kParameterCount; ++p) {
        parameterIds.push_back("Param" + std::to_string(p));
        keys.insert(keys.end(), {-30.0f, 0.0f, 30.0f});
        deformerIds.push_back("Rotation" + std::to_string(p));
        deformerBinding.push_back(p);
        deformerParent.push_back(0);
        deformerType.push_back(1);
        deformerIndex.push_back(p);
        rotationBinding.push_back(p);
        rotationFirst.push_back(3 * p);
        rotationCount.push_back(3);
        rotationAngles.insert(rotationAngles.end(), {-20.0f, 0.0f, 20.0f});
    }
    for (int m = 0; m < meshes; ++m) {
        const int p = m / kMeshesPerParameter;
        meshIds.push_back("Mesh" + std::to_string(m));
        meshBinding.push_back(p);
        meshFirst.push_back(3 * m);
        meshParent.push_back(1 + p);
        meshFirstUv.push_back(static_cast<std::int32_t>(uvs.size()));
        meshFirstIndex.push_back(static_cast<std::int32_t>(indices.size()));
        for (int k = 0; k < 3; ++k) {
            keyformFirstPosition.push_back(static_cast<std::int32_t>(positions.size()));
            meshOpacity.push_back(1.0f);
            meshDrawOrder.push_back(500.0f + k);
            for (int v = 0; v < kVertices; ++v)
                positions.insert(positions.end(), {0.01f * v + 0.1f * k, 0.02f * v});
        }
        for (int v = 0; v < kVertices; ++v)
            uvs.insert(uvs.end(), {v / float(kVertices), 0.5f});
        for (int t = 0; t + 2 < kVertices; ++t)
            indices.insert(indices.end(), {std::uint16_t(t), std::uint16_t(t + 1), std::uint16_t(t + 2)});
    }
    std::vector<std::int32_t> bindingIndices, firstIndex, indexCount, firstKey, keyCount;
    for (int p = 0; p < kParameterCount; ++p) {
        bindingIndices.push_back(p);
        firstIndex.push_back(p);
        indexCount.push_back(1);
        firstKey.push_back(3 * p);
        keyCount.push_back(3);
    }
    firstIndex.push_back(0);
    indexCount.push_back(0);
    b.Ids(kParameterId, parameterIds);
    b.Ints(kParameterIdRef, std::vector<std::int32_t>(kParameterCount));
    b.Floats(kParameterMaximum, std::vector<float>(kParameterCount, 30.0f));
    b.Floats(kParameterMinimum, std::vector<float>(kParameterCount, -30.0f));
    b.Floats(kParameterDefault, std::vector<float>(kParameterCount, 0.0f));
    b.Ints(kParameterRepeat, std::vector<std::int32_t>(kParameterCount));
    b.Ints(kParameterPrecision, std::vector<std::int32_t>(kParameterCount, 1));
    b.Ints(kParameterFirstBinding, bindingIndices);
    b.Ints(kParameterBindingCount, std::vector<std::int32_t>(kParameterCount, 1));
    b.Ints(kParameterBindingIndex, bindingIndices);
    b.Ints(kKeyformBindingFirstIndex, firstIndex);
    b.Ints(kKeyformBindingIndexCount, indexCount);
    b.Ints(kParameterBindingFirstKey, firstKey);
    b.Ints(kParameterBindingKeyCount, keyCount);
    b.Floats(kKey, keys);

    const int deformers = kParameterCount + 1;
    b.Ids(kDeformerId, deformerIds);
    b.Ints(kDeformerIdRef, std::vector<std::int32_t>(deformers));
    b.Ints(kDeformerKeyformBinding, deformerBinding);
    b.Ints(kDeformerVisible, std::vector<std::int32_t>(deformers, 1));
    b.Ints(kDeformerEnabled, std::vector<std::int32_t>(deformers, 1));
    b.Ints(kDeformerParentPart, std::vector<std::int32_t>(deformers, 0));
    b.Ints(kDeformerParentDeformer, deformerParent);
    b.Ints(kDeformerType, deformerType);
    b.Ints(kDeformerSpecificIndex, deformerIndex);
    b.Ints(kWarpKeyformBinding, {kParameterCount});
    b.Ints(kWarpFirstKeyform, {0});
    b.Ints(kWarpKeyformCount, {1});
    b.Ints(kWarpPointCount, {4});
    b.Ints(kWarpRows, {1});
    b.Ints(kWarpColumns, {1});
    b.Floats(kWarpKeyformOpacity, {1.0f});
    b.Ints(kWarpKeyformFirstPosition, {0});
    b.Ints(kRotationKeyformBinding, rotationBinding);
    b.Ints(kRotationFirstKeyform, rotationFirst);
    b.Ints(kRotationKeyformCount, rotationCount);
    b.Floats(kRotationBaseAngle, std::vector<float>(kParameterCount, 0.0f));
    const int rotationKeyforms = 3 * kParameterCount;
    b.Floats(kRotationKeyformOpacity, std::vector<float>(rotationKeyforms, 1.0f));
    b.Floats(kRotationKeyformAngle, rotationAngles);
    b.Floats(kRotationKeyformOriginX, std::vector<float>(rotationKeyforms, 0.5f));
    b.Floats(kRotationKeyformOriginY, std::vector<float>(rotationKeyforms, 0.5f));
    b.Floats(kRotationKeyformScale, std::vector<float>(rotationKeyforms, 1.0f));
    b.Ints(kRotationKeyformReflectX, std::vector<std::int32_t>(rotationKeyforms));
    b.Ints(kRotationKeyformReflectY, std::vector<std::int32_t>(rotationKeyforms));

    b.Ids(kArtMeshId, meshIds);
    for (int entry : {kArtMeshIdRef, kArtMeshUvRef, kArtMeshIndexRef, kArtMeshMaskRef, kArtMeshFirstMask,
                      kArtMeshMaskCount, kArtMeshTexture})
        b.Ints(entry, std::vector<std::int32_t>(meshes));
    b.Ints(kArtMeshKeyformBinding, meshBinding);
    b.Ints(kArtMeshFirstKeyform, meshFirst);
    b.Ints(kArtMeshKeyformCount, std::vector<std::int32_t>(meshes, 3));
    b.Ints(kArtMeshVisible, std::vector<std::int32_t>(meshes, 1));
    b.Ints(kArtMeshEnabled, std::vector<std::int32_t>(meshes, 1));
    b.Ints(kArtMeshParentPart, std::vector<std::int32_t>(meshes, 0));
    b.Ints(kArtMeshParentDeformer, meshParent);
    b.Bytes(kArtMeshConstantFlags, std::vector<std::uint8_t>(meshes));
    b.Ints(kArtMeshVertexCount, std::vector<std::int32_t>(meshes, kVertices));
    b.Ints(kArtMeshFirstUv, meshFirstUv);
    b.Ints(kArtMeshFirstIndex, meshFirstIndex);
    b.Ints(kArtMeshIndexCount, std::vector<std::int32_t>(meshes, 3 * (kVertices - 2)));
    b.Floats(kArtMeshKeyformOpacity, meshOpacity);
    b.Floats(kArtMeshKeyformDrawOrder, meshDrawOrder);
    b.Ints(kArtMeshKeyformFirstPosition, keyformFirstPosition);
    b.Floats(kPositionValue, positions);
    b.Floats(kUvValue, uvs);
    b.Halves(kPositionIndex, indices);

    std::vector<std::int32_t> objectIndex;
    for (int m = 0; m < meshes; ++m)
        objectIndex.push_back(m);
    b.Ints(kGroupFirstObject, {0});
    b.Ints(kGroupObjectCount, {meshes});
    b.Ints(kGroupSlotCount, {meshes});
    b.Ints(kGroupMaximum, {1000});
    b.Ints(kGroupMinimum, {0});
    b.Ints(kGroupObjectType, std::vector<std::int32_t>(meshes));
    b.Ints(kGroupObjectIndex, objectIndex);
    b.Ints(kGroupObjectOwnGroup, std::vector<std::int32_t>(meshes, -1));
    b.Ints(kWarpQuadSource, {0});
    return b;
}

struct PlacedGuide {
    rigtool::MoldImage image = GuideShapedMold().Build(3);
    std::unique_ptr<std::uint8_t[], rigtool::FreeBlock> block;
    fctModel* model = nullptr;

    PlacedGuide()
    {
        const fctMold* mold = fctReviveMoldInPlace(image.data(), image.size);
        const unsigned size = mold ? fctGetSizeofModel(mold) : 0;
        block.reset(static_cast<std::uint8_t*>(std::aligned_alloc(kModelAlignment, (size + 15) / 16 * 16 + 16)));
        model = mold ? fctInitializeModelInPlace(mold, block.get(), size) : nullptr;
    }
};

void UpdateWithChangedParameters(benchmark::State& state)
{
    PlacedGuide guide;
    if (!guide.model) {
        state.SkipWithError("the benchmark model was refused");
        return;
    }
    float* values = fctGetParameterValues(guide.model);
    const int changed = static_cast<int>(state.range(0));
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.5f;
        if (t > 25.0f)
            t = -25.0f;
        for (int p = 0; p < changed; ++p)
            values[p] = t;
        fctUpdateModel(guide.model);
        benchmark::DoNotOptimize(fctGetDrawableVertexPositions(guide.model)[0][0]);
    }
}

}  // namespace

BENCHMARK(UpdateWithChangedParameters)->Arg(1)->Arg(kParameterCount);
