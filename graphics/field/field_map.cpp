/*
 * Keeps the list of live field maps and the render state they share. The constructor and
 * destructor do the bookkeeping: the first map clears the state, each map adds and removes itself,
 * and the last one to go releases what the state holds. The lookups walk that list in creation
 * order. The capability mask is worked out afresh on each call from the shader and stencil
 * queries.
 */
#include "graphics/field/field_map.h"

#include <algorithm>
#include <stdexcept>

#include "graphics/device/d3d_application.h"
#include "graphics/device/shader.h"
#include "graphics/device/texture.h"
#include "graphics/field/field_glare.h"
#include "graphics/field/field_map_models.h"
#include "graphics/field/field_shader.h"
#include "graphics/field/model.h"
#include "graphics/field/shadow_map.h"
#include "graphics/model/d3d_object.h"

namespace {

constexpr std::size_t kMaxFieldMaps = 0x15555555;

std::vector<CFieldMap*>& MapList()
{
    static std::vector<CFieldMap*> maps;
    return maps;
}

} // namespace

std::int32_t TextureQualityLevel = 0;

SFieldRenderState::SFieldRenderState() = default;

SFieldRenderState::~SFieldRenderState() = default;
SFieldRenderState::SFieldRenderState(SFieldRenderState&&) noexcept = default;
SFieldRenderState& SFieldRenderState::operator=(SFieldRenderState&&) noexcept = default;

void SFieldRenderState::ReleaseAll()
{
    for (D3DTexture*& target : targets) ReleaseTextureRef(target);
    if (targetDepth != nullptr) targetDepth->Release();
    targetDepth = nullptr;
    shadowMap.reset();
    normalMapShader.reset();
    glare.reset();
}

SFieldRenderState& FieldRenderState()
{
    static SFieldRenderState state;
    return state;
}

CFieldMap::CFieldMap()
{
    std::vector<CFieldMap*>& maps = MapList();
    if (maps.size() >= kMaxFieldMaps) throw std::length_error("list too long");
    if (maps.empty()) {
        SFieldRenderState& state = FieldRenderState();
        // Released before the assignment because the targets and the depth buffer are raw
        // pointers, which the move assignment would overwrite without dropping their references.
        state.ReleaseAll();
        state = SFieldRenderState();
    }
    maps.push_back(this);
}

CFieldMap::~CFieldMap()
{
    if (model != nullptr) model->Release();
    std::vector<CFieldMap*>& maps = MapList();
    maps.erase(std::remove(maps.begin(), maps.end(), this), maps.end());
    if (maps.empty()) FieldRenderState().ReleaseAll();
}

std::int32_t CFieldMap::Release()
{
    const std::int32_t left = --refCount;
    // The count is returned from the local copy, as the object may be gone by then.
    if (left <= 0) delete this;
    return left;
}

const std::vector<CFieldMap*>& FieldMapList() { return MapList(); }

CFieldMap* CurrentFieldMap()
{
    const std::vector<CFieldMap*>& maps = MapList();
    return maps.empty() ? nullptr : maps.front();
}

CFieldMap* FindFieldMap(const char16_t* path)
{
    if (path == nullptr) return nullptr;
    const std::u16string wanted = D3DObjectNameKey(path);
    for (CFieldMap* map : MapList()) {
        // A map whose load failed stays listed without a model and is passed over here.
        const D3DObject* object = map->model != nullptr ? map->model->object : nullptr;
        if (object != nullptr && object->path && D3DObjectNameKey(object->path->c_str()) == wanted) return map;
    }
    return nullptr;
}

std::uint32_t FieldCapabilityMask()
{
    // Starts from all bits and clears whole groups: with shaders but no stencil the result is
    // 0xFFFFFFF9.
    std::uint32_t mask = 0xFFFFFFFFu;
    if (!FieldCanUseShaders()) mask &= ~static_cast<std::uint32_t>(kFieldPixelShaderFeatures);
    if (!FieldCanUseVertexShaders()) mask &= ~static_cast<std::uint32_t>(kFieldVertexShaderFeatures);
    if (!DepthFormatHasStencil()) mask &= ~static_cast<std::uint32_t>(kFieldStencil);
    return mask;
}
