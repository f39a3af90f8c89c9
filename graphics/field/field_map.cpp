#include "graphics/field/field_map.h"

#include <algorithm>
#include <stdexcept>

#include "graphics/device/d3d_application.h"
#include "graphics/device/path_key.h"
#include "graphics/device/texture.h"
#include "graphics/field/field_shader.h"
#include "graphics/field/model.h"
#include "graphics/field/shadow_map.h"

namespace {

constexpr std::size_t kMaxFieldMaps = 0x15555555;

std::vector<CFieldMap*>& MapList()
{
    static std::vector<CFieldMap*> maps;
    return maps;
}

bool StencilDepthFormat()
{
    if (d3dApplication == nullptr) return false;
    const D3DFORMAT format = d3dApplication->presentParams.AutoDepthStencilFormat;
    return format == D3DFMT_D15S1 || format == D3DFMT_D24S8 || format == D3DFMT_D24X4S4;
}

} // namespace

std::int32_t TextureQualityLevel = 0;

field_render_state_t::field_render_state_t() = default;

field_render_state_t::~field_render_state_t() = default;
field_render_state_t::field_render_state_t(field_render_state_t&&) noexcept = default;
field_render_state_t& field_render_state_t::operator=(field_render_state_t&&) noexcept = default;

void field_render_state_t::ReleaseAll()
{
    for (D3DTexture*& target : targets) ReleaseTextureRef(target);
    shadowMap.reset();
    normalMapShader.reset();
}

field_render_state_t& FieldRenderState()
{
    static field_render_state_t state;
    return state;
}

CFieldMap::CFieldMap()
{
    std::vector<CFieldMap*>& maps = MapList();
    if (maps.size() >= kMaxFieldMaps) throw std::length_error("list too long");
    if (maps.empty()) {
        field_render_state_t& state = FieldRenderState();
        state.ReleaseAll();
        state = field_render_state_t();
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
    if (left <= 0) delete this;
    return left;
}

const std::vector<CFieldMap*>& FieldMaps() { return MapList(); }

CFieldMap* CurrentFieldMap()
{
    const std::vector<CFieldMap*>& maps = MapList();
    return maps.empty() ? nullptr : maps.front();
}

CFieldMap* FindFieldMap(const char16_t* path)
{
    const std::u16string key = MakeTextureKey(path);
    for (CFieldMap* map : MapList()) {
        if (map->model == nullptr || map->model->object == nullptr || !map->model->object->path) continue;
        if (MakeTextureKey(*map->model->object->path) == key) return map;
    }
    return nullptr;
}

field_shader_caps_t& FieldShaderCaps()
{
    static field_shader_caps_t caps;
    return caps;
}

bool FieldPixelShaders()
{
    const field_shader_caps_t& caps = FieldShaderCaps();
    return caps.pixel != nullptr && caps.pixel();
}

bool FieldVertexShaders()
{
    const field_shader_caps_t& caps = FieldShaderCaps();
    return caps.vertex != nullptr && caps.vertex();
}

std::uint32_t FieldCapabilityMask()
{
    std::uint32_t mask = 0xFFFFFFFFu;
    if (!FieldPixelShaders()) mask &= ~static_cast<std::uint32_t>(kFieldPixelShaderFeatures);
    if (!FieldVertexShaders()) mask &= ~static_cast<std::uint32_t>(kFieldVertexShaderFeatures);
    if (!StencilDepthFormat()) mask &= ~static_cast<std::uint32_t>(kFieldStencil);
    return mask;
}
