// Effects over the camp: the camp has no 3D scene of its own, so a node advances and draws the
// effect tasks menus start while the camp runs, seen through the camp's own effect camera, and
// leaves once no task is alive.
#pragma once
#include <functional>
#include <memory>

#include "framework/node_families.h"
#include "framework/suicider.h"
#include "platform/gfx/d3dx_math.h"

namespace rothmel::camp {

class system_t;

class effects_t final : public advancer::node_t, public draw::node_t, public suicider::node_t {
public:
    effects_t();

    // Updates the tasks while time remains; at its end waits on in steps of 1 s while a task
    // still lives, then removes itself.
    void advance(core::frame_t& frame) override;
    void draw(draw::context_t& context) override;

    double remaining = 0.0;
};

// The newest effects node of any camp scene; empty once it died.
std::weak_ptr<effects_t>& current_effects();

// Makes sure the scene runs its effects for at least the seconds more: a live node only has its
// time extended, so two never run at once. The scene clears every effect task when it ends.
void request_effects(system_t& scene, double seconds);

// Where the effect camera stands: behind the graphics camera's target at that camera's yaw,
// pitched by tuning value 71 (25 degrees when absent) and drawn back on displays narrower than
// 16:9, so that effects keep their size on screen.
struct effect_camera_t {
    D3DXVECTOR3 eye;
    D3DXVECTOR3 target;
};
effect_camera_t make_effect_camera(const D3DXVECTOR3& target, float yaw, float distance, float pitch_degrees, double aspect);

// Runs the callable with the effect camera on the device (whole back buffer, identity world) and
// puts the device back afterwards; an empty callable does nothing. The camera is taken from the
// graphics camera on the first call and kept for the whole run.
void with_effect_camera(const std::function<void()>& body);

}  // namespace rothmel::camp
