#include "framework/field_setting.h"

#include <cmath>
#include <limits>

#include "app/main_window.h"
#include "base/random.h"
#include "graphics/device/d3d_application.h"
#include "platform/gfx/device_state.h"

namespace rothmel {
namespace {

constexpr float kMaxFloat = std::numeric_limits<float>::max();

bool differs(float value, float target)
{
    return std::fabs(target - value) > 0.01f;
}

// Uniform in [-size, size) from the global engine.
float shake_offset(float size)
{
    return -size + 2.0f * size * static_cast<float>(static_cast<double>(NextRandom()) / 4294967296.0);
}

void set_render_state(D3DRENDERSTATETYPE state, std::uint32_t value)
{
    if (IDirect3DDevice9* device = D3D_Device()) device->SetRenderState(state, value);
}

}  // namespace

SFieldSetting::SFieldSetting()
    : camera_min{-kMaxFloat, -kMaxFloat, -kMaxFloat, 0.0f, 0.34906584f, 80.0f},
      camera_max{kMaxFloat, kMaxFloat, kMaxFloat, 6.2831855f, 0.6981317f, 240.0f},
      camera{0.0f, 0.0f, 0.0f, 0.0f, 0.34906584f, 80.0f},
      perspective{0.19634955f, static_cast<float>(screenWidth) / static_cast<float>(screenHeight), 1.0f, 2000.0f}
{
    lights[0].Type = D3DLIGHT_DIRECTIONAL;
    lights[0].Diffuse = {0.7f, 0.7f, 0.7f, 1.0f};
    lights[0].Direction = {1.0f, 1.0f, 1.0f};
}

float GlideValue(float value, float target, float speed, double seconds, double frameTime)
{
    if (speed <= 1.0f) return target;
    if (seconds <= 0.0) return value;
    const double step = (static_cast<double>(target) - value) / (speed / (seconds / frameTime) + 1.0);
    return static_cast<float>(value + step);
}

bool GlideFieldCamera(SFieldSetting& setting, const graphic::raw_camera_t& target, double seconds, double frameTime)
{
    float* values[6] = {&setting.camera.x, &setting.camera.y, &setting.camera.z,
                        &setting.camera.yaw, &setting.camera.pitch, &setting.camera.distance};
    const float targets[6] = {target.x, target.y, target.z, target.yaw, target.pitch, target.distance};
    const float speeds[6] = {setting.camera_speeds.x, setting.camera_speeds.y, setting.camera_speeds.z,
                             setting.camera_speeds.yaw, setting.camera_speeds.pitch, setting.camera_speeds.distance};
    bool moving = false;
    for (int i = 0; i < 6; ++i) {
        *values[i] = GlideValue(*values[i], targets[i], speeds[i], seconds, frameTime);
        moving = moving || differs(*values[i], targets[i]);
    }
    return moving;
}

bool GlideFieldPerspective(SFieldSetting& setting, const _FLDPERS& target, double seconds, double frameTime)
{
    float* values[4] = {&setting.perspective.fov, &setting.perspective.aspect, &setting.perspective.near_plane,
                        &setting.perspective.far_plane};
    const float targets[4] = {target.fov, target.aspect, target.near_plane, target.far_plane};
    const float speeds[4] = {setting.perspective_speeds.fov, setting.perspective_speeds.aspect,
                             setting.perspective_speeds.near_plane, setting.perspective_speeds.far_plane};
    bool moving = false;
    for (int i = 0; i < 4; ++i) {
        *values[i] = GlideValue(*values[i], targets[i], speeds[i], seconds, frameTime);
        moving = moving || differs(*values[i], targets[i]);
    }
    return moving;
}

D3DXVECTOR3 GetFieldEye(const SFieldSetting& setting)
{
    return CameraEye(setting.camera);
}

void SetFieldView(const SFieldSetting& setting)
{
    D3DXVECTOR3 eye = GetFieldEye(setting);
    eye += D3DXVECTOR3(setting.eye_offset[0], setting.eye_offset[1], setting.eye_offset[2]);
    if (setting.shake != 0.0f) {
        eye.x += shake_offset(setting.shake);
        eye.y += shake_offset(setting.shake);
        eye.z += shake_offset(setting.shake);
    }
    const D3DXVECTOR3 target(setting.camera.x, setting.camera.y, setting.camera.z);
    D3D_SetLookAt(eye, target, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
}

void ApplyFieldLighting(const SFieldSetting& setting)
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr) return;
    device->SetRenderState(D3DRS_LIGHTING, setting.unlit == 0 ? 1u : 0u);
    for (std::uint32_t i = 0; i < setting.lights.size(); ++i) {
        device->SetLight(i, &setting.lights[i]);
        device->LightEnable(i, setting.light_enabled[i] != 0);
    }
}

void ApplyFieldAmbient(const SFieldSetting& setting)
{
    set_render_state(D3DRS_AMBIENT, setting.ambient);
}

void ApplyFieldFog(const SFieldSetting& setting)
{
    const bool fog = setting.fog_mode != 0;
    set_render_state(D3DRS_FOGENABLE, fog ? 1u : 0u);
    set_render_state(D3DRS_FOGVERTEXMODE, fog ? static_cast<std::uint32_t>(setting.fog_mode) : 0u);
    set_render_state(D3DRS_FOGTABLEMODE, 0u);
    set_render_state(D3DRS_FOGCOLOR, setting.fog_colour);
    set_render_state(D3DRS_RANGEFOGENABLE, 0u);
    set_render_state(D3DRS_FOGSTART, gfx::FloatState(setting.fog_start));
    set_render_state(D3DRS_FOGEND, gfx::FloatState(setting.fog_end));
}

}  // namespace rothmel
