#include "effects/framework/effect_field_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects/framework/effect_resources.h"
#include "graphics/field/field_map.h"
#include "graphics/field/field_map_models.h"
#include "graphics/field/model.h"
#include "graphics/model/d3d_mesh.h"
#include "graphics/model/skinning_pool.h"

namespace {

float Coordinate(const D3DXVECTOR3& v, std::int32_t axis) { return axis == 0 ? v.x : axis == 2 ? v.z : v.y; }

// The alpha of a vertex with the given first alpha at a coordinate along the ramp's axis.
std::uint32_t RampAlpha(const EffectFieldModel& model, std::uint32_t firstAlpha, float coordinate)
{
    const float low = Coordinate(model.BoxMin, model.Axis);
    const float extent = Coordinate(model.BoxMax, model.Axis) - low;
    // A box without extent on the axis keeps the start alpha.
    const float k = extent > 0.0f ? model.Ease((coordinate - low) / extent) : 0.0f;
    const float factor = std::clamp(model.Alpha0 + (model.Alpha1 - model.Alpha0) * k, 0.0f, 1.0f);
    const float alpha = static_cast<float>(firstAlpha) * factor;
    return std::isfinite(alpha) ? static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, 255.0f)) : 0u;
}

// Writes the ramp into every vertex of the container from its first colours.
void ApplyRamp(const EffectFieldModel& model, D3DMesh& container)
{
    const auto drawnMesh = [&container] {
        return container.IsSkinned() && container.sourceMesh != nullptr ? container.sourceMesh
                                                                        : container.MeshData.pMesh;
    };
    // A mesh without colours gets them once; one with colours is written in a single pass, once
    // the skinning that reads it is done.
    if (drawnMesh() == nullptr) return;
    if (container.IsSkinned() && container.sourceMesh != nullptr) D3D_FinishSkinning();
    if (D3D_FindDeclElement(drawnMesh(), D3DDECLUSAGE_COLOR, 0) < 0 &&
        FAILED(container.SetAlpha(255, FieldCanUseShaders())))
        return;
    ID3DXMesh* mesh = drawnMesh();
    const std::int32_t colour = D3D_FindDeclElement(mesh, D3DDECLUSAGE_COLOR, 0);
    const std::int32_t position = D3D_FindDeclElement(mesh, D3DDECLUSAGE_POSITION, 0);
    void* data = nullptr;
    if (colour < 0 || position < 0 || FAILED(mesh->LockVertexBuffer(0, &data))) return;
    const std::uint32_t stride = mesh->GetNumBytesPerVertex();
    auto* bytes = static_cast<std::uint8_t*>(data);
    if (container.savedColors.size() != mesh->GetNumVertices()) {
        // Never faded yet: the colours as they stand are the first ones.
        container.savedColors.resize(mesh->GetNumVertices());
        for (std::uint32_t v = 0; v < mesh->GetNumVertices(); ++v)
            std::memcpy(&container.savedColors[v], bytes + v * stride + colour, 4);
    }
    const auto count = static_cast<std::uint32_t>(container.savedColors.size());
    for (std::uint32_t v = 0; v < count; ++v) {
        D3DXVECTOR3 at;
        std::memcpy(&at, bytes + v * stride + position, sizeof at);
        const std::uint32_t first = container.savedColors[v];
        const std::uint32_t written = RampAlpha(model, first >> 24, Coordinate(at, model.Axis)) << 24 | (first & 0xFFFFFFu);
        std::memcpy(bytes + v * stride + colour, &written, sizeof written);
    }
    mesh->UnlockVertexBuffer();
    // No single alpha holds now: a later one alpha is written whatever its value.
    container.alpha = 256;
}

std::int32_t ApplyMeshAlpha(CModel*, D3DFrame*, D3DMesh* container, SModelMaterial*, void* context)
{
    if (container == nullptr) return 1;
    const auto& model = *static_cast<const EffectFieldModel*>(context);
    if (model.Ease == nullptr) {
        const float alpha = model.Alpha0 * 255.0f;
        container->SetAlpha(std::isfinite(alpha) ? static_cast<std::int32_t>(std::clamp(alpha, 0.0f, 255.0f)) : 0,
                            FieldCanUseShaders());
    } else {
        ApplyRamp(model, *container);
    }
    return -1;  // the material records need nothing
}

}  // namespace

bool EffectFieldModel::LoadEffectFieldMap(std::u16string_view name, std::int32_t kind, bool unshared)
{
    Release();
    Map = LoadEffectFieldMapPath(name, kind, unshared);
    if (Map == nullptr) return false;
    BoxMin = {3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    BoxMax = -BoxMin;
    if (Map->model->object != nullptr) ComputeBoundingBoxMesh(Map->model->object->frameRoot, &BoxMin, &BoxMax);
    return true;
}

void EffectFieldModel::SetAlpha(float alpha)
{
    if (Alpha0 == alpha && Alpha1 == alpha) return;
    Alpha0 = Alpha1 = alpha;
    Ease = nullptr;
    Apply();
}

void EffectFieldModel::SetAlphaGradient(float alpha0, float alpha1)
{
    if (Alpha0 == alpha0 && Alpha1 == alpha1) return;
    Alpha0 = alpha0;
    Alpha1 = alpha1;
    Ease = EaseLinear;
    Axis = 1;
    Apply();
}

void EffectFieldModel::Apply()
{
    if (CModel* model = Model()) model->EnumerateMeshes(ApplyMeshAlpha, this);
}

void EffectFieldModel::Release()
{
    if (Map != nullptr) Map->Release();
    Map = nullptr;
}

CModel* EffectFieldModel::Model() const { return Map != nullptr ? Map->model : nullptr; }
