/*
 * Turns the battle camera to the active player or to the living bosses by queuing camera, light
 * and follow steps on the facade's front container. NaN stands for a value not given. The two
 * looks share state on the battle core: look_boss keeps a token for its light and notes in
 * look_view_changed that a long move turned the view; the next look_player passes the token on,
 * clears the note and chooses how the view comes back. Both ask skip_held while queuing, and a
 * held skip cuts the time to zero.
 */
#include "battle/battle_looks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/process.h"
#include "app/shell_services.h"
#include "battle/battle_core.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "framework/camera.h"
#include "framework/input_info.h"
#include "input/input_devices.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"

namespace rothmel::battle {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// DirectInput sets the high bit of a key or button byte while it is down.
constexpr std::uint8_t kDown = 0x80;
// Windows virtual-key codes, so the keys array is indexed by virtual key here.
constexpr std::uint32_t kLeftControl = 0xA2, kRightControl = 0xA3;
constexpr std::size_t kSkipButton = 1;
constexpr double kLightFade = 0.5;
// Scales look_boss's y when it frames the bosses: y = 2 gives a height of 10.
constexpr float kCellHeight = 5.0f;
// A look longer than this moves the camera's angles and distance together.
constexpr float kVectorMoveSeconds = 1.0f;

// NaN is unequal even to itself, so a plain == against kNaN would never find it.
bool given(float value) { return !std::isnan(value); }

// The camera's axis moves to the world point; a NaN coordinate leaves the axis where it is.
driver::node_ptr axis_to(const Interface::interface_t& facade, D3DXVECTOR3 point)
{
    // The queued call holds this raw pointer, so the object has to outlive it; the camera block is
    // looked up only when the call runs.
    Interface::implement_t* implement = &facade.implement();
    return facade.call([implement, point] {
        core::camera_block_t* block = implement->camera();
        if (block != nullptr && given(point.x) && given(point.y) && given(point.z))
            block->set_camera_target(point.x, point.y, point.z);
    });
}

// A seconds value of the looks as a camera rate: the camera's own speed for NaN or no time.
float rate_of(float seconds) { return given(seconds) && seconds > 0.0f ? 1.0f / seconds : kNaN; }

// A grey point light whose range is the distance squared, capped at the largest range Direct3D 9
// accepts. With only Attenuation1 set, brightness falls as one over the distance: a distance of 12
// gives a range of 144, and a twelfth of the value arrives at 12 units.
D3DLIGHT9 look_light(float value, float distance)
{
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_POINT;
    light.Diffuse = {value, value, value, 1.0f};
    light.Position = {kNaN, kNaN, kNaN};
    light.Range = std::min(distance * distance, std::sqrt(std::numeric_limits<float>::max()));
    light.Attenuation1 = 1.0f;
    return light;
}

}  // namespace

// Each living boss adds four corner cells, so a large boss weighs no more than a small one. The
// area's upper edge is exclusive: from (2, 4) to (5, 6) the corners lie at x 2 and 4, z 4 and 5,
// and the centre is (3, 4.5).
std::optional<stratum::float_point_t> boss_frame_centre(const system_t& system)
{
    std::vector<stratum::float_point_t> corners;
    // A missing coordinate becomes NaN so that it survives the summing and is caught by the test
    // after it.
    const auto coordinate = [](std::int32_t c) {
        return c == stratum::kMissing ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(c);
    };
    for (const std::weak_ptr<unit::unit_t>& weak : system.boss_units) {
        const std::shared_ptr<unit::unit_t> boss = weak.lock();
        if (!boss || boss->stored_hp() < 1.0)
            continue;
        const stratum::both_edge_t area = boss->area();
        for (const std::int32_t x : {area.lo.x, area.hi.x - 1})
            for (const std::int32_t z : {area.lo.z, area.hi.z - 1})
                corners.push_back({coordinate(x), coordinate(z)});
    }
    // Leaves before the mean would divide by zero.
    if (corners.empty())
        return std::nullopt;
    // The sphere's centre is the points' mean; its radius is not used.
    stratum::float_point_t sum{0.0f, 0.0f};
    for (const stratum::float_point_t& p : corners) {
        sum.x += p.x;
        sum.z += p.z;
    }
    const auto n = static_cast<float>(corners.size());
    if (!given(sum.x) || !given(sum.z))
        return std::nullopt;
    return stratum::float_point_t{sum.x / n, sum.z / n};
}

bool skip_held()
{
    if (diApplication != nullptr) {
        if ((diApplication->keys[kLeftControl] & kDown) != 0 || (diApplication->keys[kRightControl] & kDown) != 0)
            return true;
        if ((diApplication->pad.state.rgbButtons[kSkipButton] & kDown) != 0 && input_info::get_cursor_state() == 0)
            return true;
    }
    // Calling an empty std::function throws, so it is tested before the call.
    const std::function<bool()>& fast = app::ShellServices().script.fast_forward_on;
    return fast && fast() && IsTopProcessNamed("Script");
}

// Without an active player the lens and view steps are still queued, but there is nobody to move
// to or follow and the answer is false.
bool battle_core_t::look_player(float seconds)
{
    if (!facade)
        return false;
    if (skip_held())
        seconds = 0.0f;
    const std::shared_ptr<driver::container_t> container = facade->get_front_container();
    container->push(facade->end_follow());
    if (pending_look)
        container->push(facade->callback(std::move(pending_look)));
    // Two seconds give a rate of 0.5; a held skip made seconds 0, which gives NaN and so the
    // camera's own speed.
    const float rate = rate_of(seconds);
    container->push(facade->camera_lens(kNaN, kNaN, rate));
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    if (player) {
        container->push(axis_to(*facade, stratum::rect_world_position(player->area())));
        container->push(facade->follow(static_cast<Interface::unit_id_t>(player->serial)));
    }
    Interface::implement_t* shown_on = implement.get();
    // After a long look_boss move, yaw, pitch and distance go back together to the field setting's
    // values; otherwise each is set separately with NaN as its value. The note is cleared first,
    // so it serves one look_player.
    if (look_view_changed) {
        look_view_changed = false;
        if (const core::camera_block_t* block = shown_on->camera())
            container->push(facade->camera_orbit(block->field_setting.cameraYaw, block->field_setting.cameraPitch,
                                                 block->field_setting.cameraDistance, rate));
    } else {
        container->push(facade->call([shown_on, rate] {
            for (const auto which : {Interface::implement_t::kYaw, Interface::implement_t::kPitch,
                                     Interface::implement_t::kDistance})
                shown_on->camera_parameter(which, kNaN, rate);
        }));
    }
    return player != nullptr;
}

// In mode 0 given x, y and z replace the player's world coordinates one by one. In any other mode
// x and z are offsets in cells from the bosses' centre and y is a height: centre (3, 4.5) with x =
// 1, y = 2 and z not given aims at (4, 4.5), height 10.
bool battle_core_t::look_boss(std::int32_t mode, float x, float y, float z, float angle1, float angle2, float distance,
                              float fov, float light, float seconds)
{
    if (!facade)
        return false;
    const std::shared_ptr<driver::container_t> container = facade->get_front_container();
    container->push(facade->end_follow());
    core::camera_block_t* block = implement->camera();
    if (given(light)) {
        const float reach = given(distance) ? distance : block != nullptr ? block->field_setting.cameraDistance : 0.0f;
        // A token from an earlier look_boss is reused, so lights queued before the next
        // look_player share one.
        if (!pending_look)
            pending_look = std::make_shared<int>(0);
        container->push(facade->light(pending_look, look_light(light, reach), kLightFade, kLightFade));
    }
    D3DXVECTOR3 target{0.0f, 0.0f, 0.0f};
    if (mode == 0) {
        if (const std::shared_ptr<unit::player_unit_t> player = system.active_player())
            target = stratum::rect_world_position(player->area());
        target = {given(x) ? x : target.x, given(y) ? y : target.y, given(z) ? z : target.z};
    } else {
        std::optional<stratum::float_point_t> centre = boss_frame_centre(system);
        if (!centre)
            return false;
        if (given(x) && x != 0.0f)
            centre->x += x;
        if (given(z) && z != 0.0f)
            centre->z += z;
        target = given(y) ? stratum::world_position_at_height(*centre, y * kCellHeight) : stratum::world_position(*centre);
    }
    if (skip_held())
        seconds = 0.0f;
    const float rate = rate_of(seconds);
    container->push(axis_to(*facade, target));
    if (given(fov))
        container->push(facade->camera_fov(fov, rate));
    // camera_orbit takes all three values at once, so those not given are filled in from the field
    // setting.
    if ((given(angle1) || given(angle2) || given(distance)) && block != nullptr) {
        const SFieldSetting& now = block->field_setting;
        container->push(facade->camera_orbit(given(angle1) ? angle1 : now.cameraYaw, given(angle2) ? angle2 : now.cameraPitch,
                                             given(distance) ? distance : now.cameraDistance, rate));
        // Once set, the note survives later short looks. NaN seconds and a held skip compare as
        // not longer, so they do not set it.
        look_view_changed = look_view_changed || seconds > kVectorMoveSeconds;
    }
    return true;
}

}  // namespace rothmel::battle
