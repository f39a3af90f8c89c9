// The effect test scene's input step: leaving, walking, turning, the camera and the motions.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/cursor.h"
#include "app/main_window.h"
#include "app/process.h"
#include "app/window_procedure.h"
#include "base/debug_log.h"
#include "effects/framework/sound_effect.h"
#include "graphics/device/d3d_application.h"
#include "graphics/field/field_setting.h"
#include "graphics/model/collision_mesh.h"
#include "platform/input/virtual_keys.h"
#include "presentation/field/eff_test.h"
#include "presentation/field/field_stage.h"
#include "script/host/script_variables.h"

namespace senvaro {
namespace {

constexpr std::size_t kLeftButton = 0;
constexpr std::size_t kRightButton = 1;
constexpr std::size_t kMiddleButton = 2;
constexpr std::size_t kPadLeave = 1;
// A deflection counts from 500 upwards, half of the full 1000.
constexpr std::int32_t kStickDeadZone = 499;
// A held key weighs as much as a fully deflected stick.
constexpr std::int32_t kKeyStick = 1000;
constexpr std::int32_t kClickSlack = 2;
constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;
constexpr float kWheelZoom = 5.0f;
constexpr float kZoomPerSecond = 100.0f;

// The keys whose holding keeps the scene from counting as idle.
constexpr std::uint8_t kIdleKeys[] = {
    vk::UP, vk::DOWN, vk::LEFT, vk::RIGHT, vk::RETURN, vk::ESCAPE, vk::BACK, vk::SPACE,
    vk::TAB, vk::NEXT, vk::PRIOR, vk::HOME, vk::END, vk::NUMPAD0 + 1, vk::NUMPAD0 + 2, vk::NUMPAD0 + 3,
    vk::NUMPAD0 + 4, vk::NUMPAD0 + 5, vk::NUMPAD0 + 6, vk::NUMPAD0 + 7, vk::NUMPAD0 + 8, vk::NUMPAD0 + 9,
    vk::NUMPADENTER,
};

// The signs follow the stick: x grows to the right and y downwards, so opposite keys cancel out.
struct key_push_t {
    std::uint8_t key;
    std::int32_t x;
    std::int32_t y;
};
constexpr key_push_t kKeyPushes[] = {
    {vk::DOWN, 0, 1},          {vk::NUMPAD0 + 2, 0, 1},  {vk::NUMPAD0 + 5, 0, 1},  {vk::UP, 0, -1},
    {vk::NUMPAD0 + 8, 0, -1},  {vk::RIGHT, 1, 0},        {vk::NUMPAD0 + 6, 1, 0},  {vk::LEFT, -1, 0},
    {vk::NUMPAD0 + 4, -1, 0},  {vk::NUMPAD0 + 9, 1, -1}, {vk::NUMPAD0 + 3, 1, 1},  {vk::NUMPAD0 + 1, -1, 1},
    {vk::NUMPAD0 + 7, -1, -1},
};

// The selectable motions, for a sprite and for a model character; entry 0 is no selection.
constexpr const char* kSpriteMotions[] = {
    nullptr,      "ATTACK0_%d", "ATTACK10_%d", "CAST0_%d", "CAST1_%d", "DAMAGE_%d",
    "DEFENSE_%d", "JUMP0_%d",   "JUMP1_%d",    "FAINT_%d", "BASIC_%d",
};
// The two null entries at the end keep this table as long as the sprite one, so selections 9 and
// 10 stay in range and choose_motion ignores them.
constexpr const char* kModelMotions[] = {
    nullptr, "ATTACK01", "ATTACK02", "ATTACK03", "ATTACK04", "CAST", "DAMAGE", "DEATH", "THROW", nullptr, nullptr,
};

bool is_zero(const D3DXVECTOR3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// A ground direction seen on the screen, turned by the view's yaw into the world.
D3DXVECTOR3 ground_direction(float x, float z)
{
    // Normalizing drops the length, so (3, 4) becomes (0.6, 0.8) and a distant pointer does not
    // make the character faster.
    D3DXVECTOR3 direction(x, 0.0f, z);
    D3DXVec3Normalize(&direction, &direction);
    // The first column of the view matrix is the camera's right axis. For a left-handed view along
    // +x, _11 is 0 and _31 is -1, which gives -90 degrees; turning by the negated angle maps "up
    // the screen" from +z to +x.
    const float view_yaw = d3dApplication != nullptr ? std::atan2(d3dApplication->view._31, d3dApplication->view._11) : 0.0f;
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, -view_yaw);
    D3DXVec3TransformNormal(&direction, &direction, &turn);
    direction.y = 0.0f;
    return direction;
}

bool idle(const input_frame_t& in)
{
    if (!in.mouse_idle())
        return false;
    if (std::any_of(std::begin(kIdleKeys), std::end(kIdleKeys), [&](std::uint8_t key) { return in.held(key); }))
        return false;
    if (!in.has_pad)
        return true;
    // The same dead zone as for walking, so a slightly drifting stick does not block the scene for
    // good.
    const bool centred = std::abs(in.stick_x) <= kStickDeadZone && std::abs(in.stick_y) <= kStickDeadZone;
    const bool released = std::none_of(in.pad_buttons.begin(), in.pad_buttons.end(),
                                       [](std::uint8_t b) { return (b & 0x80) != 0; });
    return centred && released;
}

// The trailing "%d" of a motion name replaced by the first direction, without using the name as a format.
std::string probe_name(const std::string& name)
{
    // "RUN_%d" becomes "RUN_1", while "STAND" comes back unchanged.
    if (name.size() >= 2 && name.compare(name.size() - 2, 2, "%d") == 0)
        return name.substr(0, name.size() - 2) + "1";
    return name;
}

void leave_scene()
{
    // Raising the script takes the top place from this scene, which Update notices at its end and
    // answers by waiting for released input.
    const std::size_t script = FindProcess("Script");
    if (script != 0)
        BringProcessToTop(ProcessList()[script - 1]);
    SetVar("Result", 1);
    PlaySE(u"se001", 100, 0.0);
}

}  // namespace

void CEffTest::stand()
{
    if (const std::shared_ptr<CObject> character = character_.lock())
        character->SetMotion(is_sprite() ? "STAND_%d" : "STAND", true, 0.0);
}

bool CEffTest::leave_pressed(const input_frame_t& in)
{
    // Escape and the pad button act when pressed, the right mouse button when let go, because
    // holding it may turn out to be a camera drag.
    const bool escape = in.pressed(vk::ESCAPE) || in.pad_down(kPadLeave);
    if (in.button_down(kRightButton) || escape) {
        // Recording the spot for the keys as well makes their distance zero, so the check below
        // lets them through.
        press_x_ = in.cursor_x;
        press_y_ = in.cursor_y;
    }
    if (!in.button_up(kRightButton) && !escape)
        return false;
    // Pressed at (100, 100) and released at (102, 99) is a click; released at (103, 100) it was a
    // drag and does not leave.
    const bool still = std::abs(in.cursor_x - press_x_) <= kClickSlack && std::abs(in.cursor_y - press_y_) <= kClickSlack;
    if (!in.button(kLeftButton) && still)
        leave_scene();
    // Also reached when the scene is not left: the end of a right drag stops the character and
    // skips the rest of this input step.
    stand();
    return true;
}

void CEffTest::input_step(const input_frame_t& in, double dt)
{
    std::int32_t mode = in.cursor_mode;
    if (mode != 0 && in.mouse_idle())
        mode = 1;
    // The block covers the camera and the motions as well as walking, and lifts only once no
    // watched key or button is held.
    if (wait_for_release_) {
        if (!idle(in))
            return;
        wait_for_release_ = false;
    }
    if (leave_pressed(in))
        return;
    if (mode != 0 && mode != 2)
        mode = 1;
    D3DXVECTOR3 move(0.0f, 0.0f, 0.0f);
    D3DXVECTOR3 facing(0.0f, 0.0f, 0.0f);
    // Shift gives the arrow keys to the camera, so walking and turning are off while it is held.
    if (!in.shift()) {
        // The latch holds until both buttons are up. Without it, letting go of the right button
        // first after a two-button zoom would send the character walking.
        if (in.button(kRightButton))
            walk_latch_ = true;
        else if (!in.button(kLeftButton))
            walk_latch_ = false;
        // The left button takes precedence over keys and stick, even when the latch stops it from
        // walking.
        if (in.button(kLeftButton)) {
            if (!walk_latch_)
                move = facing = toward_cursor(in);
        } else if (const D3DXVECTOR3 stick = stick_direction(in); !is_zero(stick)) {
            move = facing = stick;
            mode = 0;
        } else if (mode != 0 && in.mouse_dx != 0 && in.mouse_dy != 0) {
            facing = toward_cursor(in);
        }
    }
    if (!in.ctrl()) {
        // Both results are fetched before they are combined, since a direct "or" would skip the
        // keyboard whenever the mouse had already changed the camera.
        const bool by_mouse = mouse_camera(in, dt);
        const bool by_keys = keyboard_camera(in, dt);
        // A camera change cancels the walk for this step but leaves the facing alone.
        if (by_mouse || by_keys)
            move = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        if (by_keys)
            mode = 0;
    }
    if (in.shift()) {
        for (std::int32_t digit = 0; digit <= 9; ++digit) {
            if (!in.pressed(static_cast<std::uint8_t>('0' + digit)))
                continue;
            // Digit 0 stands for entry 10, because entry 0 means no selection. Of several digits
            // pressed in one frame the highest wins.
            selection_ = digit == 0 ? 10 : digit;
            selection_loops_ = in.held('Z');
        }
    }
    const bool moving = !is_zero(move);
    // Walking drops a looped selection, while a one-shot selection still plays.
    if (moving && selection_loops_)
        selection_ = 0;
    // Until a one-shot motion has run out, the character neither walks nor turns. A selection made
    // meanwhile stays in selection_ and is taken up afterwards.
    if (motion_lock_ <= 0.0) {
        if (moving)
            walk(move, dt, in.held('C'));
        // Yaw 0 faces +z, so the arguments are x, z: a facing of (1, 0, 0) gives 90 degrees.
        if (!is_zero(facing))
            if (const std::shared_ptr<CObject> character = character_.lock())
                character->SetYaw(std::atan2(facing.x, facing.z));
        choose_motion(moving);
    }
    SetCursorMode(mode);
    check_keyword();
}

void CEffTest::walk(const D3DXVECTOR3& move, double dt, bool free)
{
    const std::shared_ptr<CObject> character = character_.lock();
    if (!character)
        return;
    // At speed 1 and 1/60 s this is 24 / 60 = 0.4 units; with Ctrl the longer step makes it 1.6.
    const D3DXVECTOR3 step = move * static_cast<float>(character_speed_ * kEffTestWalkSpeed * dt);
    const float3 at = character->GetPosition();
    if (collision_ == nullptr || free) {
        character->SetPosition(at[0] + step.x, at[1] + step.y, at[2] + step.z);
        // Free walking leaves the mover behind, so it has to be placed anew before it is next
        // used.
        collision_resync_ = collision_ != nullptr;
        return;
    }
    if (collision_resync_) {
        // Without this the character would jump back to where the mover was left.
        CollisionMesh::PlaceMover(collision_, *mover_, D3DXVECTOR3(at[0], at[1], at[2]));
        collision_resync_ = false;
    }
    CollisionMesh::Move(collision_, *mover_, step);
    // The position comes from the mover, not from the requested step, so the walkway has the last
    // word.
    character->SetPosition(mover_->position.x, mover_->position.y, mover_->position.z);
}

void CEffTest::choose_motion(bool moving)
{
    const std::shared_ptr<CObject> character = character_.lock();
    const bool sprite = is_sprite();
    const std::int32_t selection = selection_;
    // Consumed before the early returns, so a motion the character lacks is dropped and not tried
    // again each step.
    selection_ = 0;
    const char* name = selection != 0 ? (sprite ? kSpriteMotions : kModelMotions)[selection]
                                      : (moving ? (sprite ? "RUN_%d" : "MOVE") : (sprite ? "STAND_%d" : "STAND"));
    if (!character || name == nullptr)
        return;
    // Questions about a motion use the name with direction 1, while SetMotion gets the pattern
    // itself.
    const std::string probe = probe_name(name);
    if (!character->HasMotion(probe.c_str()))
        return;
    // Stand and run are set again on each unlocked step, so only a selected motion clears what was
    // playing.
    if (selection != 0)
        character->ClearMotion();
    character->SetMotion(name, selection == 0 || selection_loops_, 0.0);
    if (selection != 0 && !selection_loops_) {
        // Update counts this length down by its step. A looped motion sets no lock, so it can be
        // interrupted.
        motion_lock_ = character->GetMotionLength(probe.c_str());
        DebugPrintf("Animation : %s : %f", probe.c_str(), motion_lock_);
    }
    if (moving)
        moved_ = true;
}

bool CEffTest::mouse_camera(const input_frame_t& in, double dt)
{
    SFieldSetting& camera = FieldStageSetting();
    const bool inside = in.cursor_x >= 0 && in.cursor_y >= 0 && in.cursor_x < in.client_width && in.cursor_y < in.client_height;
    // A drag must begin inside the client area but may continue outside it.
    if ((in.button_down(kLeftButton) || in.button_down(kRightButton) || in.button_down(kMiddleButton)) && inside) {
        drag_.dragging = true;
        drag_.x = in.cursor_x;
        drag_.y = in.cursor_y;
    }
    const bool any_button =
        std::any_of(in.buttons.begin(), in.buttons.end(), [](std::uint8_t b) { return (b & 0x80) != 0; });
    // Letting go of the right button ends the drag even if another button is still held; a new
    // press is needed to resume.
    if (in.button_up(kRightButton) || !any_button)
        drag_.dragging = false;
    bool changed = false;
    if (drag_.dragging) {
        const auto dx = static_cast<float>(in.cursor_x - drag_.x);
        const auto dy = static_cast<float>(in.cursor_y - drag_.y);
        // The anchor follows the pointer, so each step applies only the movement since the one
        // before.
        drag_.x = in.cursor_x;
        drag_.y = in.cursor_y;
        const bool left = in.button(kLeftButton), right = in.button(kRightButton), middle = in.button(kMiddleButton);
        if (right && !left && !middle && (dx != 0.0f || dy != 0.0f)) {
            // A quarter degree per pixel sideways and an eighth vertically: a drag of 100 by 100
            // pixels turns 25 degrees and tilts 12.5.
            camera.cameraYaw += dx * kDegree * 0.25f;
            camera.cameraPitch += dy * kDegree * 0.125f;
            changed = true;
        } else if ((middle || (left && right)) && dy != 0.0f) {
            // About 1.12 units per pixel; dragging down moves the camera away. Left and right held
            // together do the same as the middle button.
            camera.cameraDistance += dy * kDegree * 64.0f;
            changed = true;
        }
    }
    // Only the sign of the wheel counts, so a frame with any motion adds 5 units, and opposite
    // motion cancels what is still pending.
    if (in.wheel != 0)
        drag_.pending_zoom += in.wheel < 0 ? kWheelZoom : -kWheelZoom;
    if (drag_.pending_zoom != 0.0f) {
        const float share = kZoomPerSecond * static_cast<float>(dt);
        // At 1/60 s the share is about 1.67, so 5 units are spread over about three steps. A
        // remainder within the share is taken whole, so the pending zoom ends at exactly zero.
        const float taken = std::abs(drag_.pending_zoom) <= share ? drag_.pending_zoom : std::copysign(share, drag_.pending_zoom);
        camera.cameraDistance += taken;
        drag_.pending_zoom -= taken;
        changed = true;
    }
    return changed;
}

bool CEffTest::keyboard_camera(const input_frame_t& in, double dt)
{
    if (!in.shift())
        return false;
    SFieldSetting& camera = FieldStageSetting();
    const auto t = static_cast<float>(dt);
    const float before[3] = {camera.cameraPitch, camera.cameraYaw, camera.cameraDistance};
    if (in.held(vk::DOWN)) camera.cameraPitch -= t * 25.0f * kDegree;
    if (in.held(vk::UP)) camera.cameraPitch += t * 25.0f * kDegree;
    if (in.held(vk::RIGHT)) camera.cameraYaw -= t * 90.0f * kDegree;
    if (in.held(vk::LEFT)) camera.cameraYaw += t * 90.0f * kDegree;
    if (in.held(vk::PRIOR)) camera.cameraDistance -= t * 100.0f;
    if (in.held(vk::NEXT)) camera.cameraDistance += t * 100.0f;
    // The values decide, not the keys: with a zero step, held keys count as no change and do not
    // cancel the walk.
    return before[0] != camera.cameraPitch || before[1] != camera.cameraYaw || before[2] != camera.cameraDistance;
}

D3DXVECTOR3 CEffTest::toward_cursor(const input_frame_t& in) const
{
    const std::shared_ptr<CObject> character = character_.lock();
    // The size check also guards the divisions below, for instance while the window is minimized.
    if (!character || d3dApplication == nullptr || in.client_width <= 0 || in.client_height <= 0)
        return D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    // The pointer is scaled from the client area to the screen size the projection uses: at 300 in
    // a client area 960 wide, with a screen width of 1920, it becomes 600. Multiplying first keeps
    // the integer division from losing the fraction.
    const std::int32_t x = in.cursor_x * screenWidth / in.client_width;
    const std::int32_t y = in.cursor_y * screenHeight / in.client_height;
    const float3 at = character->GetPosition();
    const D3DXVECTOR3 spot(at[0], at[1], at[2]);
    D3DXMATRIX world;
    // The position is already in world space, so the world matrix is the identity.
    D3DXMatrixIdentity(&world);
    D3DXVECTOR3 screen;
    D3DXVec3Project(&screen, &spot, &d3dApplication->viewport, &d3dApplication->projection, &d3dApplication->view,
                    &world);
    const float dx = static_cast<float>(x) - screen.x;
    const float dy = static_cast<float>(y) - screen.y;
    // A pointer exactly on the character gives no direction, and a zero vector cannot be
    // normalized.
    if (dx == 0.0f && dy == 0.0f)
        return D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    // Screen y grows downwards, so it is negated to make "up" lead away from the camera.
    return ground_direction(dx, -dy);
}

D3DXVECTOR3 CEffTest::stick_direction(const input_frame_t& in) const
{
    std::int32_t x = in.has_pad ? in.stick_x : 0;
    std::int32_t y = in.has_pad ? in.stick_y : 0;
    // The axes are dropped only together: (600, 100) keeps its slight lean, (400, 400) counts as
    // centred.
    if (std::abs(x) <= kStickDeadZone && std::abs(y) <= kStickDeadZone)
        x = y = 0;
    // Keys are added after the dead zone, so they work without a pad and combine with a deflected
    // stick.
    for (const key_push_t& push : kKeyPushes) {
        if (in.held(push.key)) {
            x += push.x * kKeyStick;
            y += push.y * kKeyStick;
        }
    }
    if (x == 0 && y == 0)
        return D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    // The vertical part shrinks with the camera's pitch. At 45 degrees, right and up give (1000,
    // -1000) and a depth of 707, so the walk leans to the side.
    const float depth = -std::trunc(std::sin(FieldStageSetting().cameraPitch) * static_cast<float>(y));
    // With a level camera the depth truncates to zero, so pushing straight up or down moves
    // nothing.
    if (x == 0 && depth == 0.0f)
        return D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    return ground_direction(static_cast<float>(x), depth);
}

void CEffTest::check_keyword()
{
    if (!MatchTypedKeyword("quibsorn"))
        return;
    test_flag_ = !test_flag_;
    // The sound tells which way the flag went: se001 for on, se002 for off.
    PlaySE(test_flag_ ? u"se001" : u"se002", 100, 0.0);
}

}  // namespace senvaro
