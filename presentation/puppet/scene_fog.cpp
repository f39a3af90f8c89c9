/*
 * Reads the device's fog settings into a plain value and turns the share of a body that shows
 * through the fog into alpha bytes, rounded and capped by one helper.
 */
#include "presentation/puppet/scene_fog.h"

#include <algorithm>
#include <cmath>

#include "graphics/device/d3d_application.h"
#include "platform/gfx/device_state.h"

namespace rothmel::puppet {
namespace {

std::uint32_t byte_of(double value)
{
    // Written as a negation so that NaN gives 0 along with zero and negatives.
    if (!(value > 0.0))
        return 0;
    return static_cast<std::uint32_t>(std::min(255.0, std::trunc(value + 0.5)));
}

}  // namespace

scene_fog_t read_scene_fog()
{
    scene_fog_t fog;
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr)
        return fog;
    std::uint32_t enabled = 0, mode = 0, start = 0, end = 0;
    device->GetRenderState(D3DRS_FOGENABLE, &enabled);
    device->GetRenderState(D3DRS_FOGVERTEXMODE, &mode);
    device->GetRenderState(D3DRS_FOGSTART, &start);
    device->GetRenderState(D3DRS_FOGEND, &end);
    device->GetRenderState(D3DRS_FOGCOLOR, &fog.colour);
    fog.start = gfx::StateFloat(start);
    fog.end = gfx::StateFloat(end);
    // A start below the end keeps the divisor in share_at positive.
    fog.linear = enabled != 0 && mode == D3DFOG_LINEAR && fog.start < fog.end;
    return fog;
}

std::uint32_t faded_alpha(std::uint32_t alpha, float share)
{
    // In front of the fog the share is over 1: alpha 200 at share 1.4 is capped at 255, then cut
    // back to 200.
    return std::min(alpha, byte_of(static_cast<double>(alpha) * share));
}

std::uint32_t fog_tint_alpha(std::uint32_t fog_alpha, float share, std::uint32_t body_alpha)
{
    return std::min(fog_alpha, byte_of((1.0 - share) * fog_alpha * body_alpha / 255.0));
}

}  // namespace rothmel::puppet
