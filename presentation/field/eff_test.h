// The effect test scene: a field with its environment and walkway collision, a character (a
// sprite, or a .x model when there is no sprite of that name) and an orbit camera following it.
// The player walks the character (arrows, numeric pad, pad stick, or toward the pointer with the
// left button), turns and zooms the camera (right drag, middle drag, wheel, Shift with arrows and
// page keys), plays its motions (Shift with the digits, Z to loop them) and leaves with Escape, a
// right click or pad button 1; the scene script then sees "Result" = 1.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/d3dx_math.h"
#include "platform/win/win_types.h"
#include "presentation/field/eff_test_input.h"
#include "presentation/field/field_object.h"

class CollisionMesh;
struct CollisionMover;

namespace senvaro {

class CCameraObj;
class CFieldObj;

// The main object of a scene run as a process.
class CGameMain {
public:
    explicit CGameMain(std::string name) : name_(std::move(name)) {}
    virtual ~CGameMain() = default;
    CGameMain(const CGameMain&) = delete;
    CGameMain& operator=(const CGameMain&) = delete;

    virtual void Begin() {}
    virtual void Update(double dt) = 0;
    virtual void Draw() = 0;
    virtual std::int32_t OnMessage(HWND, UINT, WPARAM, LPARAM) { return 1; }
    // Before each update, draw and message.
    virtual void Prepare() {}
    virtual void OnActivate() {}

    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// The keys of the scene's objects.
inline constexpr std::int32_t kEffTestFieldKey = -1;
inline constexpr std::int32_t kEffTestCharacterKey = -10;
inline constexpr std::int32_t kEffTestCameraKey = -20;
// Walking speed in units per second at character speed 1.
inline constexpr float kEffTestWalkSpeed = 24.0f;

class CEffTest final : public CGameMain {
public:
    CEffTest();
    ~CEffTest() override;

    // Loads the field "mesh\<field>.x" with its environment and its collision
    // "mesh\<field>wayB.x", and the character; warms the scene up for one second. False (logged)
    // when the field or the character is missing.
    bool Open(const char16_t* field, const char16_t* character);
    // A mesh placed on the field with a scale, a rotation (pitch rx, yaw ry, roll rz) and a spot.
    bool AddObject(const char16_t* name, const D3DXVECTOR3& at, const D3DXVECTOR3& size, const D3DXVECTOR3& turn);
    void Update(double dt) override;
    void Draw() override;
    std::int32_t OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The input of the next updates; read from the devices when not set.
    void SetInputSource(input_source_t source) { input_source_ = std::move(source); }
    std::shared_ptr<CObject> character() const { return character_.lock(); }
    std::shared_ptr<CFieldObj> field() const { return field_.lock(); }
    bool enabled() const { return enabled_; }
    void set_enabled(bool on) { enabled_ = on; }
    double motion_lock() const { return motion_lock_; }

private:
    struct camera_drag_t {
        bool dragging = false;
        std::int32_t x = 0;
        std::int32_t y = 0;
        float pending_zoom = 0.0f;
    };

    bool is_sprite() const;
    void input_step(const input_frame_t& in, double dt);
    bool leave_pressed(const input_frame_t& in);
    void stand();
    void walk(const D3DXVECTOR3& move, double dt, bool free);
    void choose_motion(bool moving);
    bool mouse_camera(const input_frame_t& in, double dt);
    bool keyboard_camera(const input_frame_t& in, double dt);
    D3DXVECTOR3 toward_cursor(const input_frame_t& in) const;
    D3DXVECTOR3 stick_direction(const input_frame_t& in) const;
    void follow_camera(double dt);
    void check_keyword();

    camera_drag_t drag_;
    std::int32_t press_x_ = -1;
    std::int32_t press_y_ = -1;
    bool walk_latch_ = false;
    bool enabled_ = true;
    bool wait_for_release_ = false;
    double motion_lock_ = 0.0;
    CollisionMesh* collision_ = nullptr;
    std::unique_ptr<CollisionMover> mover_;
    bool collision_resync_ = false;
    std::weak_ptr<CFieldObj> field_;
    std::weak_ptr<CObject> character_;
    std::weak_ptr<CCameraObj> camera_;
    double character_speed_ = 1.0;
    bool moved_ = false;
    std::int32_t selection_ = 0;
    bool selection_loops_ = false;
    bool test_flag_ = false;
    input_source_t input_source_;
};

// Exact, case-sensitive comparison of a process name.
bool IsProcessNamed(const std::string& process_name, const char* name);

}  // namespace senvaro
