/*
 * Resolves a handle to a device texture when it is bound: bound_texture calls prepare, which calls
 * the subclass's load just once. The d3d_texture pointer carries its own reference beside the
 * loaded D3DTexture, and the reset callback gives it up in phase 0 and fetches it again in other
 * phases.
 */
#include "framework/texture.h"

#include "app/settings_values.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"

namespace rothmel::graphic {

texture_t::~texture_t()
{
    // Only state 1 has registered the callback; left registered, it would be called with a
    // destroyed handle.
    if (state == 1) D3D_RemoveResetCallback(&texture_t::on_device_reset, this);
    if (d3d_texture != nullptr) d3d_texture->Release();
}

void texture_t::prepare()
{
    if (state != 0) return;
    load();
    if (texture && d3d_texture != nullptr) {
        state = 1;
        D3D_AddResetCallback(&texture_t::on_device_reset, this);
        return;
    }
    // load may have filled just one of the two members, so both are cleared before the failure is
    // recorded.
    if (d3d_texture != nullptr) d3d_texture->Release();
    d3d_texture = nullptr;
    texture.reset();
    state = -1;
}

void texture_t::hold_device_texture()
{
    if (d3d_texture != nullptr) d3d_texture->Release();
    d3d_texture = static_cast<D3DTexture*>(texture.get())->texture;
    if (d3d_texture != nullptr) d3d_texture->AddRef();
}

void texture_t::on_device_reset(int phase, int, void* handle)
{
    auto* self = static_cast<texture_t*>(handle);
    if (phase == 0) {
        if (self->d3d_texture != nullptr) self->d3d_texture->Release();
        self->d3d_texture = nullptr;
    } else {
        self->hold_device_texture();
    }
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
    // This reference pairs with the Release in the destructor or at a reset.
    if (d3d_texture != nullptr) d3d_texture->AddRef();
    texture = std::shared_ptr<D3DTexture>(loaded, smart_ptr::releaser_t{});
}

}  // namespace rothmel::graphic
