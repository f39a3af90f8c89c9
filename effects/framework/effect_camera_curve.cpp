/*
 * Steps one shared camera curve through its keys and places the camera from the result. Step turns
 * elapsed time into an eased position and has Evaluate write the pose into current, which Apply
 * later turns into an eye point and a look-at. The user count gates Apply, and the keys are
 * dropped when it falls to zero.
 */
#include "effects/framework/effect_camera_curve.h"

#include "effects/framework/effect_view.h"
#include "graphics/device/d3d_application.h"

CameraKey CameraKey::Subtract(const CameraKey& other) const
{
    CameraKey out;
    for (int i = 0; i < 13; ++i) out.values[i] = values[i] - other.values[i];
    return out;
}

CameraKey CameraKey::Scale(float factor) const
{
    CameraKey out;
    for (int i = 0; i < 13; ++i) out.values[i] = values[i] * factor;
    return out;
}

CameraKey CameraKey::Add(const CameraKey& other) const
{
    CameraKey out;
    for (int i = 0; i < 13; ++i) out.values[i] = values[i] + other.values[i];
    return out;
}

namespace {

CameraKey Blend(const CameraKey& from, const CameraKey& to, double fraction)
{
    return from.Add(to.Subtract(from).Scale(static_cast<float>(fraction)));
}

}  // namespace

EffectCameraCurve& EffectCameraCurve::Instance()
{
    static EffectCameraCurve curve;
    return curve;
}

bool EffectCameraCurve::Evaluate(double x, CameraKey& out) const
{
    if (keys.empty()) return false;
    // With interpolate at 0 the last key holds from the start, whatever x is.
    if (x >= 1.0 || interpolate == 0.0) {
        out = keys.back();
    } else if (x <= 0.0 || keys.size() == 1) {
        out = keys.front();
    } else if (keys.size() == 2) {
        // Two keys are taken as the ends of 0..1; their key times are not read.
        out = Blend(keys[0], keys[1], x);
    } else {
        // The last key stands when no interval holds x, as when there are fewer times than keys.
        // Times must ascend: with 0, 0.4 and 1, x = 0.7 blends the second pair at 0.3 / 0.6 = 0.5.
        // The half-open test passes only if the interval has length, so the division is never by
        // zero.
        out = keys.back();
        for (std::size_t i = 0; i + 1 < keys.size() && i + 1 < keyTimes.size(); ++i) {
            if (keyTimes[i] <= x && x < keyTimes[i + 1]) {
                out = Blend(keys[i], keys[i + 1], (x - keyTimes[i]) / (keyTimes[i + 1] - keyTimes[i]));
                break;
            }
        }
    }
    return true;
}

void EffectCameraCurve::Step(double seconds)
{
    if (duration == 0.0) return;
    elapsed += seconds;
    double x = elapsed / duration;
    if (ease != nullptr) x = ease(x);
    Evaluate(x, current);
    // The end is judged on the eased x, after Evaluate has left the final pose in current.
    if (x >= 1.0) duration = 0.0;
}

void EffectCameraCurve::Apply() const
{
    if (users <= 0 || keys.empty()) return;
    const float* pose = current.values;
    D3DXMATRIX back, pitch, yaw, turn;
    D3DXMatrixTranslation(&back, 0.0f, 0.0f, -pose[12]);
    D3DXMatrixRotationX(&pitch, pose[10]);
    D3DXMatrixRotationY(&yaw, pose[9]);
    // Row vectors pass through the left matrix first: back off along z, then pitch, then yaw.
    // Without turns, a distance of 10 puts the eye at target + (0, 0, -10).
    turn = back * pitch * yaw;
    const D3DXVECTOR3 target(pose[0], pose[1], pose[2]);
    const D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f);
    D3DXVECTOR3 eye;
    D3DXVec3TransformCoord(&eye, &origin, &turn);
    eye += target;
    D3D_SetLookAt(eye, target, D3DXVECTOR3(pose[6], pose[7], pose[8]));
    EffectView::CaptureCamera();
}

void EffectCameraCurve::RemoveUser()
{
    if (users <= 0) return;
    if (--users == 0) {
        keys.clear();
        keyTimes.clear();
        interpolate = 0.0;
    }
}

void EffectCameraCurve::Reset()
{
    keys.clear();
    keyTimes.clear();
    interpolate = 0.0;
    duration = 0.0;
    users = 0;
}
