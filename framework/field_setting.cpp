/*
 * Copies camera and perspective values between the settings record and the scene records, glides
 * them toward targets and puts the settings on the device. A glide changes only the record; the
 * view, lights, ambient colour and fog reach the device through their own calls. Ambient and fog
 * states are dropped silently while there is no device.
 */
#include "framework/field_setting.h"

#include <cmath>

#include "graphics/device/d3d_application.h"
#include "platform/gfx/device_state.h"

namespace rothmel {
namespace {

constexpr std::uint32_t kLinearFog = 3;

bool differs(float value, float target)
{
    return std::fabs(target - value) > 0.01f;
}

void set_render_state(D3DRENDERSTATETYPE state, std::uint32_t value)
{
    if (IDirect3DDevice9* device = D3D_Device()) device->SetRenderState(state, value);
}

}  // namespace

graphic::raw_camera_t FieldCamera(const SFieldSetting& setting)
{
    return {setting.cameraTarget.x, setting.cameraTarget.y, setting.cameraTarget.z,
            setting.cameraYaw,      setting.cameraPitch,    setting.cameraDistance};
}

void SetFieldCamera(SFieldSetting& setting, const graphic::raw_camera_t& camera)
{
    setting.cameraTarget = D3DXVECTOR3(camera.x, camera.y, camera.z);
    setting.cameraYaw = camera.yaw;
    setting.cameraPitch = camera.pitch;
    setting.cameraDistance = camera.distance;
}

_FLDPERS FieldPerspective(const SFieldSetting& setting)
{
    return {setting.fov, setting.aspect, setting.nearZ, setting.farZ};
}

void SetFieldPerspective(SFieldSetting& setting, const _FLDPERS& perspective)
{
    setting.fov = perspective.fov;
    setting.aspect = perspective.aspect;
    setting.nearZ = perspective.near_plane;
    setting.farZ = perspective.far_plane;
}

void SetFieldCameraSpeeds(SFieldSetting& setting, const graphic::raw_camera_t& speeds)
{
    // The slot order must match the value order in GlideFieldCamera, which pairs speeds and values
    // by index.
    const float values[6] = {speeds.x, speeds.y, speeds.z, speeds.yaw, speeds.pitch, speeds.distance};
    std::copy(values, values + 6, setting.cameraSpeed);
}

void SetFieldPerspectiveSpeeds(SFieldSetting& setting, const _FLDPERS& speeds)
{
    const float values[4] = {speeds.fov, speeds.aspect, speeds.near_plane, speeds.far_plane};
    std::copy(values, values + 4, setting.perspectiveSmoothing);
}

// The divisor is above 1 whenever time passes, so a step never overshoots the target, and a longer
// frame closes more of the gap. With frameTime 1/60, going from 0 to 12 at speed 5, a step of 1/60
// s moves 12 / (5 + 1) = 2, and a step of 5/60 s moves 12 / (1 + 1) = 6.
float GlideValue(float value, float target, float speed, double seconds, double frameTime)
{
    if (speed <= 1.0f) return target;
    // The jump above comes first, so a speed of 1 or less reaches the target even when no time
    // passes.
    if (seconds <= 0.0) return value;
    const double step = (static_cast<double>(target) - value) / (speed / (seconds / frameTime) + 1.0);
    return static_cast<float>(value + step);
}

bool GlideFieldCamera(SFieldSetting& setting, const graphic::raw_camera_t& target, double seconds, double frameTime)
{
    graphic::raw_camera_t camera = FieldCamera(setting);
    float* values[6] = {&camera.x, &camera.y, &camera.z, &camera.yaw, &camera.pitch, &camera.distance};
    const float targets[6] = {target.x, target.y, target.z, target.yaw, target.pitch, target.distance};
    bool moving = false;
    for (int i = 0; i < 6; ++i) {
        *values[i] = GlideValue(*values[i], targets[i], setting.cameraSpeed[i], seconds, frameTime);
        // Tested after the step; the value is not snapped, so a rest of up to 0.01 can stay when
        // the glide reports its end.
        moving = moving || differs(*values[i], targets[i]);
    }
    SetFieldCamera(setting, camera);
    return moving;
}

bool GlideFieldPerspective(SFieldSetting& setting, const _FLDPERS& target, double seconds, double frameTime)
{
    return setting.SmoothPerspective(seconds, frameTime, target.fov, target.aspect, target.near_plane,
                                     target.far_plane);
}

D3DXVECTOR3 GetFieldEye(const SFieldSetting& setting)
{
    return SFieldSetting::ComputeEye(setting.cameraTarget, setting.cameraYaw, setting.cameraPitch,
                                     setting.cameraDistance);
}

void SetFieldView(const SFieldSetting& setting)
{
    setting.ApplyCamera();
}

void ApplyFieldLighting(const SFieldSetting& setting)
{
    setting.ApplyLights();
}

void ApplyFieldAmbient(const SFieldSetting& setting)
{
    set_render_state(D3DRS_AMBIENT, setting.ambientColor);
}

void ApplyFieldFog(const SFieldSetting& setting)
{
    const bool fog = setting.fogEnable != 0;
    set_render_state(D3DRS_FOGENABLE, fog ? 1u : 0u);
    set_render_state(D3DRS_FOGVERTEXMODE, fog ? kLinearFog : 0u);
    // Table fog is off so that the vertex mode above decides the fog.
    set_render_state(D3DRS_FOGTABLEMODE, 0u);
    set_render_state(D3DRS_FOGCOLOR, setting.fogColor);
    set_render_state(D3DRS_RANGEFOGENABLE, 0u);
    // Direct3D takes the distances as the bits of a float, not as converted integers.
    set_render_state(D3DRS_FOGSTART, gfx::FloatState(setting.fogStart));
    set_render_state(D3DRS_FOGEND, gfx::FloatState(setting.fogEnd));
}

}  // namespace rothmel
