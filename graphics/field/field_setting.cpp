/*
 * Turns a field settings record into the device's camera view and lights, and eases its
 * perspective values toward targets. Load hands the record to a CFieldExtend parser, which fills
 * it from the definition file. ApplyCamera and ApplyLights then read it without changing it, while
 * SmoothPerspective moves its perspective members step by step.
 */
#include "graphics/field/field_setting.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/main_window.h"
#include "base/localized_path.h"
#include "base/random.h"
#include "graphics/device/d3d_application.h"
#include "graphics/field/field_extend.h"

namespace {

constexpr float kMaxFloat = std::numeric_limits<float>::max();

// Uniform in [-|size|, +|size|) from the shared generator.
float ShakeOffset(float size)
{
    // The absolute value keeps the range in order when the size is negative.
    const float magnitude = std::fabs(size);
    return random_float_in_range({-magnitude, magnitude});
}

} // namespace

float LogicalScreenAspect() { return static_cast<float>(screenWidth) / static_cast<float>(screenHeight); }

SFieldSetting::SFieldSetting()
    : cameraPosMin(-kMaxFloat, -kMaxFloat, -kMaxFloat), cameraPosMax(kMaxFloat, kMaxFloat, kMaxFloat),
      aspect(LogicalScreenAspect())
{
    lights[0].Type = D3DLIGHT_DIRECTIONAL;
    lights[0].Diffuse = {0.7f, 0.7f, 0.7f, 1.0f};
    lights[0].Direction = {1.0f, 1.0f, 1.0f};
}

bool SFieldSetting::Load(const char16_t* path)
{
    if (FileExists(path) == 0) {
        return false;
    }
    CFieldExtend parser(this);
    return parser.Load(path);
}

D3DXVECTOR3 SFieldSetting::ComputeEye(const D3DXVECTOR3& target, float yaw, float pitch, float distance)
{
    D3DXMATRIX back;
    D3DXMATRIX tilt;
    D3DXMATRIX turn;
    D3DXMatrixTranslation(&back, 0.0f, 0.0f, -distance);
    D3DXMatrixRotationX(&tilt, pitch);
    D3DXMatrixRotationY(&turn, yaw);
    // Vectors are rows here, so the factors apply from left to right: back off, tilt, then turn.
    // With yaw 0, pitch 0.349 and distance 80 the eye lies about 27.4 above the target and 75.2
    // from it toward negative z.
    const D3DXMATRIX orbit = back * tilt * turn;
    D3DXVECTOR3 eye;
    const D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f);
    D3DXVec3TransformCoord(&eye, &origin, &orbit);
    return eye + target;
}

void SFieldSetting::ApplyCamera() const
{
    const D3DXVECTOR3 eye = ComputeEye(cameraTarget, cameraYaw, cameraPitch, cameraDistance);
    D3DXVECTOR3 lookAt = cameraTarget + cameraOffset;
    // Shake moves only the point looked at, on each axis separately; the eye stays on its orbit.
    if (cameraShake != 0.0f) {
        lookAt.x += ShakeOffset(cameraShake);
        lookAt.y += ShakeOffset(cameraShake);
        lookAt.z += ShakeOffset(cameraShake);
    }
    D3D_SetLookAt(eye, lookAt, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
}

bool SFieldSetting::SmoothPerspective(double elapsed, double period, float targetFov, float targetAspect,
                                      float targetNear, float targetFar)
{
    float* values[4] = {&fov, &aspect, &nearZ, &farZ};
    const float targets[4] = {targetFov, targetAspect, targetNear, targetFar};
    bool moving = false;
    for (int index = 0; index < 4; ++index) {
        float& value = *values[index];
        const float divisor = perspectiveSmoothing[index];
        if (period == 0.0 || divisor <= 1.0f) {
            value = targets[index];
        } else if (elapsed > 0.0) {
            // The step is a fraction of the remaining gap and cannot overshoot, the denominator
            // being above 1. With divisor 3 and elapsed equal to period, 1 moves toward 2 by a
            // quarter, to 1.25.
            value = static_cast<float>(value + (targets[index] - value) / (divisor / (elapsed / period) + 1.0));
        }
        moving = moving || std::fabs(targets[index] - value) > 0.01f;
    }
    return moving;
}

void SFieldSetting::ApplyLights() const
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr) {
        return;
    }
    const bool anyEnabled = std::any_of(lightEnabled.begin(), lightEnabled.end(), [](std::int32_t on) { return on != 0; });
    device->SetRenderState(D3DRS_LIGHTING, anyEnabled ? 1u : 0u);
    if (!anyEnabled) {
        return;
    }
    for (std::uint32_t index = 0; index < lights.size(); ++index) {
        if (lightEnabled[index] != 0) {
            // Brightness is applied to a copy, so it does not build up over repeated calls.
            D3DLIGHT9 light = lights[index];
            if (brightness != 1.0f) {
                for (D3DCOLORVALUE* colour : {&light.Diffuse, &light.Ambient}) {
                    colour->r *= brightness;
                    colour->g *= brightness;
                    colour->b *= brightness;
                    colour->a *= brightness;
                }
            }
            device->SetLight(index, &light);
        }
        // Disabled lights are switched off explicitly, since an earlier call may have left them
        // on.
        device->LightEnable(index, lightEnabled[index] != 0);
    }
}
