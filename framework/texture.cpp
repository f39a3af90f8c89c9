#include "framework/texture.h"

#include "app/settings_values.h"
#include "graphics/device/texture.h"

namespace rothmel::graphic {

texture_t::~texture_t()
{
    if (d3d_texture != nullptr) d3d_texture->Release();
}

void texture_t::prepare()
{
    if (state != 0) return;
    load();
    if (texture && d3d_texture != nullptr) {
        state = 1;
        return;
    }
    if (d3d_texture != nullptr) d3d_texture->Release();
    d3d_texture = nullptr;
    texture.reset();
    state = -1;
}

IDirect3DBaseTexture9* bound_texture(const std::shared_ptr<texture_t>& texture)
{
    if (!texture) return nullptr;
    texture->prepare();
    return texture->d3d_texture;
}

void file_texture_t::load()
{
    const std::uint32_t levels = mainSettings.MipMap != 0 ? static_cast<std::uint32_t>(mip_levels) : 1u;
    const std::u16string path(name.view());
    D3DTexture* loaded = nullptr;
    if (FAILED(D3D_LoadTexture(&loaded, path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, levels))) return;
    d3d_texture = loaded->texture;
    if (d3d_texture != nullptr) d3d_texture->AddRef();
    texture = std::shared_ptr<D3DTexture>(loaded, smart_ptr::releaser_t{});
}

}  // namespace rothmel::graphic
