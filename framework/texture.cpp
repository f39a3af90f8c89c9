#include "framework/texture.h"

#include "app/settings_values.h"
#include "framework/graphics_link.h"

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

void file_texture_t::load()
{
    const auto& loader = framework::GraphicsLink().load_texture;
    if (!loader) return;
    const std::uint32_t levels = mainSettings.MipMap != 0 ? static_cast<std::uint32_t>(mip_levels) : 1u;
    framework::loaded_texture_t loaded = loader(name.view(), levels);
    if (!loaded.owner) return;
    texture = std::move(loaded.owner);
    d3d_texture = loaded.texture;
    if (d3d_texture != nullptr) d3d_texture->AddRef();
}

}  // namespace rothmel::graphic
