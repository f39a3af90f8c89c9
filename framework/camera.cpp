/*
 * Drives the field camera. Each call of advance glides the current setting towards the target
 * camera and perspective, applies the running shakes and then sends the result to the device; the
 * setters only change targets, speeds and lists that the next advance reads. A follow, once
 * requested, replaces the plain glide until the eye arrives. Separately, update_camera_snapshot
 * reads the device's matrices back and raises a version number when they change, so that readers
 * can tell when to recompute.
 */
#include "framework/camera.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "app/main_window.h"
#include "graphics/device/d3d_application.h"

namespace rothmel {

camera_snapshot_t camera_snapshot;

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr double kWideAspect = 1.7777777777777777;

// The pointer refers to a static and owns nothing: built from an empty reference, it has no use
// count and never frees the zeros. Every block starts with this same camera as its target, so it
// must not be written through.
const camera_ref& zero_camera()
{
    static graphic::raw_camera_t zeros;
    static const camera_ref shared(camera_ref(), &zeros);
    return shared;
}

const perspective_ref& zero_perspective()
{
    static _FLDPERS zeros;
    static const perspective_ref shared(perspective_ref(), &zeros);
    return shared;
}

D3DXVECTOR3 normalised(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &v);
    return out;
}

bool same(const D3DVIEWPORT9& a, const D3DVIEWPORT9& b)
{
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height && a.MinZ == b.MinZ &&
           a.MaxZ == b.MaxZ;
}

// Each char becomes one UTF-16 unit, which is right for ASCII text such as the debug lines below,
// but not for UTF-8 beyond it.
std::u16string widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Fixed notation with six decimals, as a wide text stream writes floats by default.
std::string fixed(double value)
{
    // Room enough for any float: the largest has 39 digits before the point, and a sign, the
    // point, six decimals and the terminator still fit. A longer double would be cut off, not
    // overrun the buffer.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

}  // namespace

// A random state of its own for the shake, seeded on first use. It is returned by reference
// because rebuild_camera swaps it with the shared state.
xorshift128_state_t& ShakeEngine()
{
    static xorshift128_state_t engine = [] {
        xorshift128_state_t state;
        SeedXorshift128(state);
        return state;
    }();
    return engine;
}

void update_camera_snapshot(camera_snapshot_t& snapshot)
{
    camera_view_t& view = snapshot.view;
    // With no device the viewport and matrices keep their last values, so the comparison below
    // normally finds no change.
    if (IDirect3DDevice9* device = D3D_Device()) {
        device->GetViewport(&view.viewport);
        device->GetTransform(D3DTS_VIEW, &view.view_matrix);
        device->GetTransform(D3DTS_PROJECTION, &view.projection_matrix);
    }
    D3DXMatrixIdentity(&view.screen_matrix);
    D3DXMatrixMultiply(&view.view_projection, &view.view_matrix, &view.projection_matrix);
    D3DXMatrixMultiply(&view.view_projection, &view.view_projection, &view.screen_matrix);
    if (same(view.viewport, snapshot.stored_viewport) && view.view_projection == snapshot.stored_view_projection) {
        return;
    }
    snapshot.stored_viewport = view.viewport;
    snapshot.stored_view_projection = view.view_projection;
    // Zero is skipped when the counter wraps, so a reader can use 0 to mean that it has seen no
    // version yet.
    if (++snapshot.version == 0) snapshot.version = 1;

    // Without the application object there is no camera to read back.
    if (d3dApplication == nullptr) return;
    const D3DApplication& device = *d3dApplication;
    view.fov = device.fov;
    view.aspect = device.aspect;
    view.near_plane = device.nearZ;
    view.far_plane = device.farZ;
    view.target = device.lookAt;
    view.eye = device.eye;
    view.up = device.up;
    const D3DXVECTOR3 delta = device.lookAt - device.eye;
    view.distance = D3DXVec3Length(&delta);
    // Looking down gives a positive pitch. With the eye at (0, 10, -10) and the target at the
    // origin, delta is (0, -10, 10), the distance about 14.14 and the pitch about 0.785, or 45
    // degrees. A distance of zero would divide by zero, so it counts as looking straight down.
    view.pitch = view.distance == 0.0f ? 1.5707964f : std::asin(-delta.y / view.distance);
    view.yaw = std::atan2(delta.x, delta.z);
    view.direction = normalised(delta);
    view.ground_direction = normalised(D3DXVECTOR3(delta.x, 0.0f, delta.z));
}

namespace core {

camera_block_t::camera_block_t()
    : target_camera(zero_camera()),
      camera_speeds(std::make_shared<graphic::raw_camera_t>(graphic::raw_camera_t{1, 1, 1, 1, 1, 1})),
      target_perspective(zero_perspective()),
      perspective_speeds(std::make_shared<_FLDPERS>(_FLDPERS{1, 1, 1, 1}))
{
}

// The order matters: camera and perspective glide first, then the shake strength is set, and only
// then is the finished setting sent to the device. With no shakes in the list, a cameraShake
// already in the setting is left alone.
void camera_block_t::advance(double seconds)
{
    if (follow) {
        advance_follow(seconds);
    } else {
        GlideFieldCamera(current_setting, *target_camera, seconds, kGlideFrameTime);
    }
    GlideFieldPerspective(current_setting, *target_perspective, seconds, kGlideFrameTime);
    if (!shakes.empty()) advance_shakes(seconds);
    rebuild_camera();
}

// Moves the eye itself along each axis instead of gliding the angles, then works the angles out
// again from the eye and the aim point. The eye has to be read before GlideFieldCamera, which
// changes the camera it is derived from.
void camera_block_t::advance_follow(double seconds)
{
    D3DXVECTOR3 eye = GetFieldEye(current_setting);
    GlideFieldCamera(current_setting, *target_camera, seconds, kGlideFrameTime);
    float* axes[3] = {&eye.x, &eye.z, &eye.y};
    const float targets[3] = {follow->target_eye.x, follow->target_eye.z, follow->target_eye.y};
    const float factors[3] = {follow->factors[0], follow->factors[2], follow->factors[1]};
    bool moving = false;
    for (int i = 0; i < 3; ++i) {
        // A factor of 1 or less puts the axis on its target at once, and such an axis does not
        // keep the follow going.
        if (factors[i] <= 1.0f) {
            *axes[i] = targets[i];
            continue;
        }
        // Covers a share of the remaining gap that depends on the time passed. With a factor of 9
        // and a step of 1/60 s the divisor is 9 / 1 + 1 = 10, a tenth of the gap; at 1/30 s it is
        // 5.5, about 18 percent, close to two of the shorter steps.
        if (seconds > 0.0) *axes[i] += static_cast<float>((targets[i] - *axes[i]) / (factors[i] / (seconds * 60.0) + 1.0));
        moving = moving || std::fabs(targets[i] - *axes[i]) > 0.01f;
    }
    // Once every gliding axis is within 0.01, the eye is set exactly, the wanted angles and
    // distance become the plain glide's target, and the follow ends. The next advance then has no
    // jump to make up.
    if (!moving) {
        eye = follow->target_eye;
        graphic::raw_camera_t& target = make_unique_camera(target_camera);
        target.yaw = follow->yaw;
        target.pitch = follow->pitch;
        target.distance = follow->distance;
        follow.reset();
    }
    // The aim point has already been glided above, so distance, yaw and pitch are measured from
    // the new eye to the new aim.
    graphic::raw_camera_t camera = FieldCamera(current_setting);
    const D3DXVECTOR3 delta = D3DXVECTOR3(camera.x, camera.y, camera.z) - eye;
    camera.distance = D3DXVec3Length(&delta);
    camera.yaw = std::atan2(delta.x, delta.z);
    camera.pitch = camera.distance == 0.0f ? 1.5707964f : std::asin(-delta.y / camera.distance);
    SetFieldCamera(current_setting, camera);
}

// Each shake fades in a straight line from its start size to nothing: size 2 over 1 s is 1.5 after
// a quarter of a second. Shakes do not add up; the largest one counts. When the last is erased,
// the strength written is 0, which stops the shaking.
void camera_block_t::advance_shakes(double seconds)
{
    float largest = 0.0f;
    for (auto it = shakes.begin(); it != shakes.end();) {
        it->elapsed += seconds;
        if (it->elapsed < it->duration) {
            const double t = it->duration == 0.0 ? 1.0 : it->elapsed / it->duration;
            it->size = static_cast<float>(it->start_size + (0.0 - it->start_size) * t);
            largest = std::max(largest, it->size);
            ++it;
        } else {
            it = shakes.erase(it);
        }
    }
    current_setting.cameraShake = largest;
}

void camera_block_t::rebuild_camera()
{
    if (current_setting.cameraShake == 0.0f) {
        SetFieldView(current_setting);
    } else {
        // While the camera shakes, random numbers that SetFieldView takes from the shared state
        // come from ShakeEngine instead. The second swap puts the shared sequence back untouched,
        // so both swaps must stay around the call.
        std::swap(xorshift128State, ShakeEngine());
        SetFieldView(current_setting);
        std::swap(xorshift128State, ShakeEngine());
    }
    const _FLDPERS p = FieldPerspective(current_setting);
    ::D3D_SetPerspective(p.fov, p.aspect, p.near_plane, p.far_plane);
    ::SetWorldTransform(*worldIdentity());
    if (IDirect3DDevice9* device = D3D_Device()) device->SetViewport(GetSharedScreenViewport().get());
    D3D_UpdateViewMatrices();
}

void camera_block_t::reset_from_field_setting()
{
    // Screens narrower than 16:9 get a wider field of view in proportion: at 4:3 the factor is
    // 1.333, so 0.6 becomes 0.8. The targets are then copied from the setting, which leaves the
    // glide nothing to do.
    if (screenAspect < kWideAspect) {
        field_setting.fov = static_cast<float>(field_setting.fov * kWideAspect / screenAspect);
    }
    current_setting = field_setting;
    target_camera = std::make_shared<graphic::raw_camera_t>(FieldCamera(current_setting));
    target_perspective = std::make_shared<_FLDPERS>(FieldPerspective(current_setting));
}

// Ends a running follow, which would otherwise go on steering the eye and overwrite the new target
// when it arrives.
void camera_block_t::set_camera(camera_ref camera, const float (&speeds)[6])
{
    follow.reset();
    target_camera = std::move(camera);
    SetFieldCameraSpeeds(current_setting, {speeds[0], speeds[1], speeds[2], speeds[3], speeds[4], speeds[5]});
}

// Takes the perspective over and leaves the caller's reference null. It must not be null itself,
// since advance dereferences it; null speeds keep the present ones.
void camera_block_t::set_perspective(perspective_ref&& perspective, const perspective_ref& speeds)
{
    target_perspective = std::exchange(perspective, nullptr);
    if (speeds) SetFieldPerspectiveSpeeds(current_setting, *speeds);
}

// Moves only the aim point; the target's yaw, pitch and distance stay. The target is edited
// through make_unique_camera because it may still be the shared zero camera.
void camera_block_t::set_camera_target(float x, float y, float z, float speedX, float speedY, float speedZ)
{
    graphic::raw_camera_t& target = make_unique_camera(target_camera);
    target.x = x;
    target.y = y;
    target.z = z;
    current_setting.cameraSpeed[0] = speedX;
    current_setting.cameraSpeed[1] = speedY;
    current_setting.cameraSpeed[2] = speedZ;
}

void camera_block_t::set_camera_target(float x, float y, float z, float speed)
{
    set_camera_target(x, y, z, speed, speed, speed);
}

void camera_block_t::set_camera_target(float x, float y, float z)
{
    set_camera_target(x, y, z, camera_speeds->x, camera_speeds->y, camera_speeds->z);
}

// The eye to reach is worked out here from the target's present aim point, so set the aim first;
// moving it later does not move the eye's goal. Calling again during a follow replaces its goal
// and factors.
void camera_block_t::follow_camera(float yaw, float pitch, float distance, float factorX, float factorY,
                                   float factorZ)
{
    graphic::raw_camera_t& target = make_unique_camera(target_camera);
    target.yaw = yaw;
    target.pitch = pitch;
    target.distance = distance;
    if (!follow) follow = std::make_unique<follow_t>();
    follow->yaw = yaw;
    follow->pitch = pitch;
    follow->distance = distance;
    follow->target_eye = CameraEye(target);
    follow->factors[0] = factorX;
    follow->factors[1] = factorY;
    follow->factors[2] = factorZ;
}

// Gives the first disabled slot but does not reserve it: the same index comes back until that
// light is enabled. The -1 for a full set, converted to unsigned, is refused by set_light as out
// of range.
std::int32_t camera_block_t::find_free_light() const
{
    for (std::size_t i = 0; i < current_setting.lightEnabled.size(); ++i) {
        if (current_setting.lightEnabled[i] == 0) return static_cast<std::int32_t>(i);
    }
    return -1;
}

bool camera_block_t::set_light(std::uint32_t index, const D3DLIGHT9& light)
{
    if (index >= current_setting.lights.size()) return false;
    current_setting.lights[index] = light;
    return true;
}

void camera_block_t::add_shake(float size, double duration)
{
    shakes.push_back(shake_t{size, size, 0.0, duration});
}

std::u16string camera_debug_text(const SFieldSetting& setting, std::int32_t line)
{
    if (line == 0) {
        const graphic::raw_camera_t c = FieldCamera(setting);
        const D3DXVECTOR3 eye = CameraEye(c);
        return widen("At(" + fixed(c.x) + "," + fixed(c.y) + "," + fixed(c.z) + ")  Axis:" +
                     fixed(c.yaw * kRadiansToDegrees) + " Angle:" + fixed(c.pitch * kRadiansToDegrees) +
                     " Dis:" + fixed(c.distance) + "  Orth(" + fixed(eye.x) + "," + fixed(eye.y) + "," +
                     fixed(eye.z) + ")");
    }
    const _FLDPERS p = FieldPerspective(setting);
    return widen("Fov:" + fixed(p.fov * kRadiansToDegrees) + " Aspect:" + fixed(p.aspect) + " Near:" +
                 fixed(p.near_plane) + " Far:" + fixed(p.far_plane));
}

}  // namespace core
}  // namespace rothmel
