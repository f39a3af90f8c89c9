/*
 * Builds a default light and a default material on first use and hands the same read-only objects
 * to every caller.
 */
#include "graphics/device/render_defaults.h"

#include "platform/gfx/d3dx_math.h"

const std::shared_ptr<const D3DLIGHT9>& GetDefaultLight()
{
    static const std::shared_ptr<const D3DLIGHT9> light = [] {
        // make_shared value-initialises the record, so the colours and other fields not set here
        // are zero.
        auto made = std::make_shared<D3DLIGHT9>();
        made->Type = D3DLIGHT_DIRECTIONAL;
        D3DXVECTOR3 direction(0, 1, 0);
        D3DXVec3Normalize(&direction, &direction);
        made->Direction = direction;
        return std::shared_ptr<const D3DLIGHT9>(std::move(made));
    }();
    return light;
}

const std::shared_ptr<const D3DMATERIAL9>& GetDefaultMaterial()
{
    static const std::shared_ptr<const D3DMATERIAL9> material = [] {
        auto made = std::make_shared<D3DMATERIAL9>();
        // The specular and emissive colours and the power stay zero from the value-initialisation.
        made->Diffuse = {1, 1, 1, 1};
        made->Ambient = {1, 1, 1, 1};
        return std::shared_ptr<const D3DMATERIAL9>(std::move(made));
    }();
    return material;
}
