// The camera of a 3D layer: owners write a target camera and a target perspective, and every
// frame the drawn (current) setting glides toward them at its speeds. The camera can also follow
// an eye path (the eye slides in a straight line while the camera keeps looking at its target)
// and shake (random eye offsets whose size decays). Every render rebuilds the device's view,
// projection, world and viewport and refreshes the process-wide camera snapshot.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/random.h"
#include "framework/field_setting.h"
#include "framework/shared_records.h"

namespace rothmel {

// What render nodes read of the camera.
struct camera_view_t {
    D3DVIEWPORT9 viewport{};
    D3DXMATRIX view_matrix;
    D3DXMATRIX projection_matrix;
    D3DXMATRIX screen_matrix;
    D3DXMATRIX view_projection;
    float fov = 0.0f;
    float aspect = 0.0f;
    float near_plane = 0.0f;
    float far_plane = 0.0f;
    D3DXVECTOR3 target;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float distance = 0.0f;
    D3DXVECTOR3 eye;
    D3DXVECTOR3 up;
    D3DXVECTOR3 direction;
    D3DXVECTOR3 ground_direction;
};

struct camera_snapshot_t {
    std::int32_t version = 0;  // moves whenever the viewport or view-projection changed; never 0 again
    D3DVIEWPORT9 stored_viewport{};
    D3DXMATRIX stored_view_projection;
    camera_view_t view;
};

// Refreshed by every 3D render.
extern camera_snapshot_t camera_snapshot;
void update_camera_snapshot(camera_snapshot_t& snapshot);

namespace core {

struct follow_t {
    float yaw = 0.0f;
    float pitch = 0.0f;
    float distance = 0.0f;
    D3DXVECTOR3 target_eye;
    float factors[3] = {1.0f, 1.0f, 1.0f};
};

struct shake_t {
    float size = 0.0f;
    float start_size = 0.0f;
    double elapsed = 0.0;
    double duration = 0.0;
};

class camera_block_t {
public:
    camera_block_t();

    // Glide, follow and shakes, then the device matrices.
    void advance(double seconds);
    void rebuild_camera();
    // The current setting and both targets from the field setting as loaded.
    void reset_from_field_setting();

    // Ends a running follow (unfinished) and makes the record the target.
    void set_camera(camera_ref camera, const float (&speeds)[6]);
    // Takes the caller's perspective record; the speeds record is read as four speeds.
    void set_perspective(perspective_ref&& perspective, const perspective_ref& speeds);
    void set_camera_target(float x, float y, float z, float speedX, float speedY, float speedZ);
    void set_camera_target(float x, float y, float z, float speed);
    // With the first three values of `camera_speeds`.
    void set_camera_target(float x, float y, float z);
    void follow_camera(float yaw, float pitch, float distance, float factorX, float factorY, float factorZ);
    // The first light not enabled in the current setting, or -1.
    std::int32_t find_free_light() const;
    bool set_light(std::uint32_t index, const D3DLIGHT9& light);
    void add_shake(float size, double duration);

    SFieldSetting field_setting;
    SFieldSetting current_setting;
    camera_ref target_camera;
    std::unique_ptr<follow_t> follow;
    camera_ref camera_speeds;
    perspective_ref target_perspective;
    perspective_ref perspective_speeds;
    std::vector<shake_t> shakes;

private:
    void advance_follow(double seconds);
    void advance_shakes(double seconds);
};

// The layer's handle to its camera block.
struct camera_handle_t {
    camera_block_t* block = nullptr;
    _FLDPERS* perspective_speeds = nullptr;
    graphic::raw_camera_t* camera_speeds[2] = {nullptr, nullptr};
};

// The two debug lines of the current setting (line 0 the camera, line 1 the perspective).
std::u16string camera_debug_text(const SFieldSetting& setting, std::int32_t line);

}  // namespace core

// The engine the shakes draw from, so that shaking never advances the game's own sequence.
xorshift128_state_t& ShakeEngine();

}  // namespace rothmel
