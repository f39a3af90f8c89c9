/*
 * Keeps effect tasks moving and visible for as long as they are asked for or alive.
 * request_effects makes a node or reuses the scene's live one and raises its remaining time.
 * advance spends that time while it updates the tasks, and draw hands draw_effect_layers to
 * with_effect_camera. That function saves the device's view, installs a fixed camera, runs the
 * callable and puts the view back.
 */
#include "camp/camp_effects.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/main_window.h"
#include "camp/camp_scene.h"
#include "effects/framework/effect_task.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/screen_effects.h"
#include "framework/frame.h"
#include "framework/render_states.h"
#include "framework/shared_records.h"
#include "graphics/device/d3d_application.h"
#include "presentation/interface/geometry.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel::camp {
namespace {

// Above the menus and message boxes of the camp, below the figure layer.
constexpr std::int32_t kEffectsOrder = 0x7fff8015;
constexpr double kWaitStep = 1.0;
constexpr std::uint32_t kEffectPitch = 71;
constexpr float kDefaultPitchDegrees = 25.0f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr double kWideAspect = 16.0 / 9.0;
// A narrow field of view (11.25 degrees): the camp's effects are small and far.
constexpr float kEffectFov = 0.19634955f;

// The table's size counts the free slots too: 16 slots with 16 free mean no task, 16 with 15 free
// mean one.
bool any_task_alive() { return ::TaskTable().size() != ::FreeTaskSlots().size(); }

void clear_view_flags() { EffectView::Instance().Valid = false; }

// The graphics engine's camera as its eye and target last set it.
effect_camera_t first_effect_camera()
{
    D3DXVECTOR3 target(0.0f, 0.0f, 0.0f);
    float yaw = 0.0f;
    float distance = 0.0f;
    if (d3dApplication != nullptr) {
        target = d3dApplication->lookAt;
        const D3DXVECTOR3 delta = d3dApplication->lookAt - d3dApplication->eye;
        distance = D3DXVec3Length(&delta);
        // Yaw runs from +z towards +x: looking along +z gives 0, along +x a quarter turn. Height
        // plays no part in it but does count in the distance.
        yaw = std::atan2(delta.x, delta.z);
    }
    return make_effect_camera(target, yaw, distance, config::tuning_float(kEffectPitch, kDefaultPitchDegrees), screenAspect);
}

// The device's view as it was, put back at scope end: each transform and the viewport only when
// it could be read, the engine's copies with them.
class device_view_keeper_t {
public:
    device_view_keeper_t()
    {
        IDirect3DDevice9Ex* device = D3D_Device();
        if (device == nullptr) return;
        D3DVIEWPORT9 viewport{};
        if (SUCCEEDED(device->GetViewport(&viewport))) viewport_ = viewport;
        projection_ = read(device, D3DTS_PROJECTION);
        view_ = read(device, D3DTS_VIEW);
        world_ = read(device, D3DTS_WORLD);
        // The world is reset only when it was read, because otherwise the destructor would have
        // nothing to put back.
        if (world_) SetWorldTransform(GetIdentityMatrix());
        const D3DApplication& app = *d3dApplication;
        camera_ = {app.fov, app.aspect, app.nearZ, app.farZ, app.eye, app.lookAt, app.up};
    }
    ~device_view_keeper_t()
    {
        if (D3D_Device() == nullptr) return;
        D3DApplication& app = *d3dApplication;
        app.fov = camera_.fov;
        app.aspect = camera_.aspect;
        app.nearZ = camera_.near_plane;
        app.farZ = camera_.far_plane;
        app.eye = camera_.eye;
        app.lookAt = camera_.target;
        app.up = camera_.up;
        // An empty optional means the value could not be read, so it is not written.
        // D3D_UpdateViewMatrices comes last, once the camera fields, transforms and viewport are
        // all back.
        if (world_) D3D_SetTransform(D3DTS_WORLD, &*world_);
        if (view_) D3D_SetTransform(D3DTS_VIEW, &*view_);
        if (projection_) D3D_SetTransform(D3DTS_PROJECTION, &*projection_);
        if (viewport_) D3D_SetViewport(*viewport_);
        D3D_UpdateViewMatrices();
    }
    device_view_keeper_t(const device_view_keeper_t&) = delete;
    device_view_keeper_t& operator=(const device_view_keeper_t&) = delete;

private:
    static std::optional<D3DMATRIX> read(IDirect3DDevice9Ex* device, D3DTRANSFORMSTATETYPE type)
    {
        D3DMATRIX matrix{};
        if (FAILED(device->GetTransform(type, &matrix))) return std::nullopt;
        return matrix;
    }

    struct camera_t {
        float fov, aspect, near_plane, far_plane;
        D3DXVECTOR3 eye, target, up;
    };
    std::optional<D3DVIEWPORT9> viewport_;
    std::optional<D3DMATRIX> projection_;
    std::optional<D3DMATRIX> view_;
    std::optional<D3DMATRIX> world_;
    camera_t camera_{};
};

void install_effect_camera(const effect_camera_t& camera)
{
    if (D3D_Device() == nullptr) return;
    const D3DApplication& app = *d3dApplication;
    D3D_SetLookAt(camera.eye, camera.target, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    // The field of view and aspect are the effects' own; the near and far planes stay the engine's
    // current ones.
    D3D_SetPerspective(kEffectFov, static_cast<float>(screenAspect), app.nearZ, app.farZ);
    const auto [width, height] = D3D_BackBufferSize();
    D3DVIEWPORT9 whole{};
    whole.Width = width;
    whole.Height = height;
    whole.MinZ = 0.0f;
    whole.MaxZ = 1.0f;
    D3D_SetViewport(whole);
    D3D_UpdateViewMatrices();
}

void draw_layer(std::int32_t layer)
{
    SetWorldTransform(GetIdentityMatrix());
    ::DrawEffectLayer(layer, kAllBits);
}

// The opaque layer with depth writes, then the translucent ones over it.
void draw_effect_layers()
{
    BlendStatesGuard blend;
    SaveBlendStates(blend);
    RenderStateSaver fog(D3DRS_FOGENABLE, 0);
    RenderStateSaver lighting(D3DRS_LIGHTING, 0);
    RenderStateSaver specular(D3DRS_SPECULARENABLE, 0);
    RenderStateSaver reference(D3DRS_ALPHAREF, 8);
    RenderStateSaver alpha(D3DRS_ALPHABLENDENABLE, 1);
    RenderStateSaver depth(D3DRS_ZENABLE);
    RenderStateSaver writes(D3DRS_ZWRITEENABLE);
    EffectView::Capture();
    efEffect::CLight::BindAll();
    if (IDirect3DDevice9Ex* device = D3D_Device()) {
        device->SetRenderState(D3DRS_ZENABLE, 1);
        device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        draw_layer(0);
        // With the depth test off, drawing order alone decides what covers what: 6 goes first, 2
        // over it and 5 on top.
        device->SetRenderState(D3DRS_ZENABLE, 0);
        device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        for (const std::int32_t layer : {6, 2, 5}) draw_layer(layer);
    }
    clear_view_flags();
}

}  // namespace

effects_t::effects_t() : draw::node_t(kEffectsOrder, 1.0f) {}

void effects_t::advance(core::frame_t& frame)
{
    // A frame that is not running uses up no time, yet the tasks are still updated with its delta
    // while time remains.
    if (frame.running) remaining -= frame.delta;
    if (remaining > 0.0) {
        EffectView::Capture();
        efEffect::CLight::BindAll();
        ::UpdateEffects(frame.delta);
        clear_view_flags();
        return;
    }
    if (!any_task_alive()) {
        suicide();
        return;
    }
    // The wait starts afresh: 0.01 left and a delta of 0.02 give -0.01, then 1.0 if a task lives.
    // The tasks are not updated in this frame but go on in the next.
    remaining = kWaitStep;
}

void effects_t::draw(draw::context_t&) { with_effect_camera(draw_effect_layers); }

std::weak_ptr<effects_t>& current_effects()
{
    static std::weak_ptr<effects_t> effects;
    return effects;
}

void request_effects(system_t& scene, double seconds)
{
    std::shared_ptr<effects_t> effects = current_effects().lock();
    // A live node that belongs to another scene's keeper is not reused; it only stops being the
    // current one.
    if (!effects || effects->owner != &scene.keeper) {
        effects = std::make_shared<effects_t>();
        scene.advancers.add(std::shared_ptr<advancer::node_t>(effects));
        scene.draw_nodes.enter(std::shared_ptr<draw::node_t>(effects));
        scene.keeper.adopt(effects);
        current_effects() = effects;
        scene.effects_used = true;
    }
    // Requests overlap and do not add up: with 2 s left, asking for 0.5 keeps 2 and asking for 3
    // gives 3.
    effects->remaining = std::max(effects->remaining, seconds);
}

effect_camera_t make_effect_camera(const D3DXVECTOR3& target, float yaw, float distance, float pitch_degrees, double aspect)
{
    const float pitch = pitch_degrees * kDegreesToRadians;
    float radius = distance;
    // At 4:3 the factor is 1.7778 / 1.3333 = 1.3333, so a distance of 30 becomes 40. At 16:9 or
    // wider, or without a positive aspect, it stays 30.
    if (aspect > 0.0 && aspect < kWideAspect) radius *= static_cast<float>(kWideAspect / aspect);
    return {target + Interface::orbit_offset(yaw, pitch, -radius), target};
}

void with_effect_camera(const std::function<void()>& body)
{
    if (!body) return;
    // Taken before install_effect_camera first runs, so it starts from the graphics camera and not
    // from the effect camera itself. An empty callable returns earlier and does not fix it.
    static const effect_camera_t camera = first_effect_camera();
    // Must be made before the install and outlive the body: its destructor puts the view back even
    // when the body throws.
    device_view_keeper_t kept;
    install_effect_camera(camera);
    body();
}

}  // namespace rothmel::camp
