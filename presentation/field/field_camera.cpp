/*
 * Keeps an orbit camera as a goal and lets the field setting's camera chase it. Update runs the
 * object's timeline first, then moves the setting's target, angles and distance part of the way
 * toward the values held here. GetEye and SetEye convert between the orbit form and an eye point,
 * while SaveState and PullFieldCamera read the setting back. Without a field setting the chase and
 * both reads are skipped.
 */
#include "presentation/field/field_camera.h"

#include <algorithm>
#include <cmath>

#include "graphics/field/field_setting.h"
#include "presentation/field/field_timeline.h"

namespace senvaro {
namespace {

constexpr double kFrameStep = 1.0 / 60.0;

// One component toward its target: at once for a rate of 1 or less, else by a share that grows
// with the frame's length.
float follow(float value, float target, float rate, double frames)
{
    // Written as a negated comparison so that a NaN rate also lands on the target.
    if (!(rate > 1.0f))
        return target;
    // At rate 9, one frame of 1/60 s covers 1 / (9/1 + 1) = 1/10 of the gap and three frames cover
    // 1 / (9/3 + 1) = 1/4. Zero frames make the divisor infinite, so the value stays.
    return value + static_cast<float>((target - value) / (rate / frames + 1.0));
}

}  // namespace

float3 CCameraObj::GetEye() const
{
    const float pitch = rotation[0], yaw = rotation[1], d = GetDistance();
    return {pivot[0] - d * std::cos(pitch) * std::sin(yaw), pivot[1] + d * std::sin(pitch),
            pivot[2] - d * std::cos(pitch) * std::cos(yaw)};
}

// Inverse of GetEye: with the pivot at the origin, an eye at (0, 3, -4) gives v = (0, -3, 4),
// distance 5, pitch asin(0.6) and yaw 0.
void CCameraObj::SetEye(const float3& eye)
{
    const float v[3] = {pivot[0] - eye[0], pivot[1] - eye[1], pivot[2] - eye[2]};
    const float distance = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    SetDistance(distance);
    if (!(distance > 0.0f))
        return;
    // Rounding can push the ratio just past 1, where asin would give NaN; hence the clamp.
    const float pitch = std::asin(std::clamp(-v[1] / distance, -1.0f, 1.0f));
    CObject::SetRotation(std::atan2(v[0], v[2]), pitch, 0.0f);
}

void CCameraObj::Update(double dt)
{
    if ((flags & kObjectUpdated) == 0)
        return;
    const double scaled = time_scale * dt;
    if (scaled > 0.0)
        RunObjectTimeline(shared_from_this(), scaled);
    SFieldSetting* const field = ObjectFieldSetting();
    if (field == nullptr)
        return;
    const float4& rates = GetFollowRates();
    // The four rates widen to the setting's six: x, y and z share the first.
    const float speeds[6] = {rates[0], rates[0], rates[0], rates[1], rates[2], rates[3]};
    std::copy(std::begin(speeds), std::end(speeds), field->cameraSpeed);
    const double frames = scaled / kFrameStep;
    SFieldSetting& f = *field;
    f.cameraTarget.x = follow(f.cameraTarget.x, pivot[0] + target_offset_[0], speeds[0], frames);
    f.cameraTarget.y = follow(f.cameraTarget.y, pivot[1] + target_offset_[1], speeds[1], frames);
    f.cameraTarget.z = follow(f.cameraTarget.z, pivot[2] + target_offset_[2], speeds[2], frames);
    f.cameraYaw = follow(f.cameraYaw, rotation[1], speeds[3], frames);
    f.cameraPitch = follow(f.cameraPitch, rotation[0], speeds[4], frames);
    f.cameraDistance = follow(f.cameraDistance, GetDistance(), speeds[5], frames);
}

void CCameraObj::SaveState()
{
    const SFieldSetting* const setting = ObjectFieldSetting();
    if (setting == nullptr)
        return;
    saved_.look_at = {setting->cameraTarget.x, setting->cameraTarget.y, setting->cameraTarget.z};
    saved_.yaw = setting->cameraYaw;
    saved_.pitch = setting->cameraPitch;
    saved_.distance = setting->cameraDistance;
    std::copy(std::begin(setting->cameraSpeed), std::end(setting->cameraSpeed), saved_.rates);
}

// Writes to this object, not to the setting, so the field camera gets back through Update at the
// restored rates. Of the three saved position rates only the first is used, as one rate serves all
// three axes.
void CCameraObj::RestoreState()
{
    SetLookAt(saved_.look_at);
    CObject::SetRotation(saved_.yaw, saved_.pitch, 0.0f);
    SetDistance(saved_.distance);
    SetFollowRates(float4{saved_.rates[0], saved_.rates[3], saved_.rates[4], saved_.rates[5]});
}

void CCameraObj::PullFieldCamera()
{
    const SFieldSetting* const setting = ObjectFieldSetting();
    if (setting == nullptr)
        return;
    SetLookAt(float3{setting->cameraTarget.x, setting->cameraTarget.y, setting->cameraTarget.z});
    CObject::SetRotation(setting->cameraYaw, setting->cameraPitch, 0.0f);
    SetDistance(setting->cameraDistance);
    SetFollowRates(float4{setting->cameraSpeed[0], setting->cameraSpeed[3], setting->cameraSpeed[4], setting->cameraSpeed[5]});
}

std::shared_ptr<CCameraObj> CreateCameraObject()
{
    SObjectInfo info;
    InitObjectInfo(info, kCameraObject);
    // Shared ownership is required: Update calls shared_from_this.
    auto camera = std::make_shared<CCameraObj>(info);
    FieldObjectList().push_back(camera);
    return camera;
}

}  // namespace senvaro
