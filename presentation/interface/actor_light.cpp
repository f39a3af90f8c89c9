#include "presentation/interface/actor_light.h"

#include "graphics/device/d3d_application.h"

namespace rothmel::Interface {

namespace {

// What one drawing changed on the device, to put back after it.
struct actor_light_state_t {
    std::int32_t switched_light = -1;
    std::uint32_t saved_ambient = 0;
    bool ambient_changed = false;
};

void light_before(IDirect3DDevice9& device, const actor_light_t& light, actor_light_state_t& state)
{
    std::int32_t enabled = 0;
    if (light.index >= 0 && SUCCEEDED(device.GetLightEnable(static_cast<std::uint32_t>(light.index), &enabled)) &&
        enabled != 0) {
        device.LightEnable(static_cast<std::uint32_t>(light.index), false);
        state.switched_light = light.index;
    }
    std::uint32_t ambient = 0;
    if (SUCCEEDED(device.GetRenderState(D3DRS_AMBIENT, &ambient)) && ambient != light.ambient) {
        state.saved_ambient = ambient;
        state.ambient_changed = true;
        device.SetRenderState(D3DRS_AMBIENT, light.ambient);
    }
}

void light_after(IDirect3DDevice9& device, actor_light_state_t& state)
{
    if (state.ambient_changed)
        device.SetRenderState(D3DRS_AMBIENT, state.saved_ambient);
    if (state.switched_light >= 0)
        device.LightEnable(static_cast<std::uint32_t>(state.switched_light), true);
    state = actor_light_state_t{};
}

}  // namespace

std::function<bool(const puppet::render_pass_t&)> make_actor_light_callback(std::weak_ptr<actor_light_query_t> query,
                                                                             unit_id_t unit)
{
    auto state = std::make_shared<actor_light_state_t>();
    return [query = std::move(query), unit, state](const puppet::render_pass_t& pass) {
        IDirect3DDevice9* device = D3D_Device();
        if (device == nullptr)
            return false;
        if (!pass.begin) {
            light_after(*device, *state);
            return false;
        }
        const std::shared_ptr<actor_light_query_t> lookup = query.lock();
        if (!lookup || !*lookup)
            return false;
        if (const std::optional<actor_light_t> light = (*lookup)(unit))
            light_before(*device, *light, *state);
        return false;
    };
}

}  // namespace rothmel::Interface
