// The presentation core of one battle: the two command containers the orders push into, the
// actors by unit id (with a cache slot per id in front of the map), the residua of actors that
// are gone, the camera's follow of one actor, the camera parameters, the lights and the
// preloaded shapes. It advances once a frame to steer the camera.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/driver.h"
#include "framework/pre_shared.h"
#include "presentation/interface/actor_light.h"
#include "presentation/interface/actor_shape.h"
#include "presentation/interface/cockpit.h"
#include "presentation/interface/command.h"
#include "presentation/interface/geometry.h"
#include "presentation/interface/informer.h"
#include "presentation/interface/unit_view.h"
#include "zentlib/store/game_store.h"

namespace rothmel::core {
class core_t;
class has_3d_t;
class camera_block_t;
}  // namespace rothmel::core

namespace rothmel::ROGUE {
class CRogueMap;
}

namespace rothmel::Interface {

class interface_t;

// A text the adventure host shows, with the handlers it runs.
struct adv_request_t {
    std::u16string text;
    std::function<void()> first;
    std::function<void()> second;
};

// The size of a unit on the field, from its actor or its record.
struct unit_extent_t {
    float unit_scale = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool valid = false;
};

class implement_t final : public advancer::node_t, public enable_pre_shared_from_this<implement_t> {
public:
    static constexpr std::int32_t kAdvancePriority = 0x7FFFFFFD;

    implement_t(const pre_shared::self_t<implement_t>& self, core::core_t& core, core::has_3d_t* layer,
                floor_extent_t floor);
    ~implement_t() override;

    void advance(core::frame_t& frame) override;

    std::shared_ptr<actor_t> find_actor(unit_id_t id);
    const action_informer_t* find_informer(unit_id_t id);
    unit_extent_t unit_extent(unit_id_t id);
    D3DXVECTOR3 actor_position(unit_id_t id);
    std::shared_ptr<actor_t> add_unit_actor(const presentation::unit_view_t& unit);
    void erase_actor(unit_id_t id);

    // A command's step of an actor it holds no reference to: while it lasts, the erasure or
    // replacement of that actor keeps it alive to the step's end, as a locked reference would,
    // without taking a count at every step.
    class actor_step_t : public rothmel::noncopyable {
    public:
        actor_step_t(implement_t& implement, actor_t& actor)
            : implement_(implement), actor_(actor), outer_(implement.stepping_)
        {
            implement.stepping_ = this;
        }
        ~actor_step_t() { implement_.stepping_ = outer_; }

    private:
        friend class implement_t;
        implement_t& implement_;
        actor_t& actor_;
        actor_step_t* outer_;
        std::shared_ptr<actor_t> kept_;  // let go after the step, where the lock was
    };

    // Camera follow.
    void set_followed(unit_id_t id);
    void end_follow() { followed_.reset(); }
    bool is_following();
    D3DXVECTOR2 followed_screen_offset();
    void follow_camera();
    // Nothing moves the camera to the followed actor while one of these lives.
    void hold_camera(const std::weak_ptr<const void>& hold) { camera_holds_.push_back(hold); }
    void set_focus(unit_id_t id);
    const std::weak_ptr<actor_t>& focused() const { return focused_; }

    // Camera parameters: a NaN value restores the field's default once after an override; a
    // NaN rate takes the default rate.
    enum camera_parameter_t { kYaw, kPitch, kDistance, kFov, kAspect };
    void camera_parameter(camera_parameter_t which, float value, float rate);
    void camera_orbit(float yaw, float pitch, float distance, float rate);
    // A light in one of the 8 slots while the token lives, fading in and out.
    void light(const std::shared_ptr<const void>& token, const D3DLIGHT9& light, double fade_in, double fade_out);

    // Refreshes every actor's marker; when bit 0 of marker_value differs from the shown state,
    // the state follows it and the radar marks every cell, or clears the marks when the markers
    // went off and the radar flag is clear (presentation/interface/marker.cpp).
    void update_marker_state(bool radar_flag);

    void preload(std::int32_t actor_id);
    void preload_list(const std::vector<std::int32_t>& ids);
    std::shared_ptr<actor_body_t> load_record_shape(std::int32_t actor_id);

    core::camera_block_t* camera();
    // Tuning values the presentation reads (unset or absent: the fallback).
    std::function<double(std::int32_t id, double fallback)> tuning;
    double tuning_value(std::int32_t id, double fallback) const;
    // The active player's number, the first word of its record (unset or no player: 0).
    std::function<std::int32_t()> active_player_number;
    // The battle's view of a unit that has no actor (unset: none).
    std::function<bool(unit_id_t id, presentation::unit_view_t& out)> unit_lookup;

    core::core_t& core;
    core::has_3d_t* layer;
    floor_extent_t floor;
    // The floor's minimap the battle radar draws (unset: the radar draws no map).
    ROGUE::CRogueMap* minimap = nullptr;
    // The room of a cell (unset: none known).
    std::function<std::int32_t(std::int32_t x, std::int32_t z)> room_at;
    // Marks floor cells as seen on the floor's grid, in order; -1 entries are skipped (unset:
    // nothing is marked).
    std::function<void(const std::vector<std::int32_t>& cells)> touch_cells;
    interface_t* facade = nullptr;
    // Which light lights an actor's model (unset: none).
    std::shared_ptr<actor_light_query_t> actor_light = std::make_shared<actor_light_query_t>();
    // The battle HUD's owner, its points filled by the installed cockpit set-up.
    std::shared_ptr<cockpit_t> cockpit;
    std::shared_ptr<driver::container_t> front;  // the first command container
    std::shared_ptr<driver::container_t> back;   // the second
    std::deque<adv_request_t> adv_requests;
    std::shared_ptr<std::map<unit_id_t, residuum_t>> residua;
    // Moves whenever an actor is added or erased.
    std::int32_t actor_revision = 0;
    std::map<unit_id_t, std::shared_ptr<actor_t>> actors;
    // State bits of the battle's presentation; kind-2 footers show while 0x20 is set.
    std::uint8_t presentation_state = 0;
    // Units whose marker has been revealed, with their saved image.
    section_t<store_codec::id_set_t> shown_markers;
    std::int32_t category_mask = 0;  // the low byte enables marker categories
    // The battle's marker state as the reset-marker command last set it; bit 0 is whether the
    // markers show.
    std::int32_t marker_value = 0;
    // Bit 0 of marker_value as the update-marker command last applied it.
    bool shown_marker_state = false;
    // The running time stop: every actor, also one made while it lasts, stands frozen with it.
    std::weak_ptr<const void> stop_token;
    // Counts the core's advance passes: a command started during a pass waits for the next one,
    // so that the time of the frame in which its predecessor ended is not spent twice.
    std::uint64_t pass_serial = 1;

private:
    struct cache_entry_t {
        unit_id_t id = 0;
        std::weak_ptr<actor_t> actor;
    };
    void remember(unit_id_t id, const std::shared_ptr<actor_t>& actor);
    // Keeps an actor that leaves the map while a step of it runs.
    void keep_while_stepped(const std::shared_ptr<actor_t>& actor);
    void chase(const D3DXVECTOR3& point);

    // A slot per unit id modulo the size: the commands of many units each find their actor
    // without walking the map.
    static constexpr std::size_t kCacheSlots = 128;
    cache_entry_t& cache_slot(unit_id_t id) { return cache_[static_cast<std::uint32_t>(id) % kCacheSlots]; }
    std::array<cache_entry_t, kCacheSlots> cache_;
    actor_step_t* stepping_ = nullptr;
    std::weak_ptr<actor_t> focused_;
    std::weak_ptr<actor_t> followed_;
    std::int32_t follow_mode_ = 0;
    bool look_ahead_ = false;
    D3DXVECTOR3 look_ahead_offset_{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 last_followed_{0.0f, 0.0f, 0.0f};
    std::vector<std::weak_ptr<const void>> camera_holds_;
    std::unique_ptr<std::map<std::int32_t, std::shared_ptr<actor_body_t>>> preload_cache_;
    std::array<bool, 6> overridden_{};
    std::shared_ptr<advancer::node_t> pass_counter_;
};

// Makes the presentation of a battle core and registers it with the core.
std::shared_ptr<implement_t> make_implement(core::core_t& core, core::has_3d_t* layer, floor_extent_t floor);

}  // namespace rothmel::Interface
