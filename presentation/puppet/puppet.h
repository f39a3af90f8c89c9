// The puppet runtime: one animated body of a battle unit. It owns its main part and its motion
// state (the request queue and the motion player), combines its colour, brightness and alpha
// from any number of sources that callers hold, and is advanced once a frame in sub-steps as
// fine as its part needs. Callers hold a puppet_t handle.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/node_families.h"
#include "framework/render_states.h"
#include "presentation/puppet/definition.h"
#include "presentation/puppet/effect_part.h"
#include "presentation/puppet/face.h"
#include "presentation/puppet/holder.h"
#include "presentation/puppet/locus.h"
#include "presentation/puppet/motion_player.h"
#include "presentation/puppet/shadow.h"

class D3DObject;

namespace rothmel::core {
class core_t;
class has_3d_t;
}
namespace rothmel::graphic {
class texture_t;
}

namespace rothmel::puppet {

// What puppets reach outside themselves: sounds, smoke and catalogue effects. The effect parts
// are filled by the effects side; while one is unset, its events show nothing and say so once.
struct links_t {
    std::function<void(std::u16string_view name, float volume)> play_sound;
    std::function<void(const float position[3], float size)> smoke_puff;
    std::function<void(const float position[3], float size)> smoke_cloud;
    // Starts a catalogue effect at the request's place; none when the catalogue makes none.
    std::function<std::unique_ptr<effect_body_t>(const effect_request_t& request)> play_effect;
};
links_t& Links();
// Says once per link what stays unshown while it is unset.
void log_missing_link(const char* what);

// Weakly held sources of one modifier, with a generation bumped on every registration.
template <class T>
struct source_list_t {
    std::vector<std::weak_ptr<T>> sources;
    std::uint32_t generation = 1;

    void add(const std::shared_ptr<T>& source)
    {
        sources.push_back(source);
        if (++generation == 0)
            generation = 1;
    }
    // Calls f with every live value, dropping the expired ones.
    template <class F>
    void each_live(F f)
    {
        std::erase_if(sources, [](const std::weak_ptr<T>& s) { return s.expired(); });
        for (const std::weak_ptr<T>& source : sources)
            if (const auto value = source.lock())
                f(*value);
    }
};

using colour_source_t = std::array<float, 4>;  // red, green, blue, alpha, each 0 to 1

// One drawing of a model body as the puppet's render callback sees it.
struct render_pass_t {
    bool begin = true;  // before the drawing; false after it
    std::int32_t pass = 0;
};

// A sword trail of a puppet with the texture it draws with.
struct trail_t {
    locus_t locus;
    std::shared_ptr<graphic::texture_t> texture;
};

// A model carried at an attachment point while some motion shows it.
struct accessory_t {
    std::int32_t slot = -1;
    D3DObject* model = nullptr;  // one reference, released with the accessory
    std::unique_ptr<locater_t> locater;
    D3DXMATRIX local;            // the pose the show event gave, relative to the point
    std::vector<std::weak_ptr<void>> tokens;
    bool shown = false;

    ~accessory_t();
    // Shown while some token lives; expired ones are dropped first.
    bool any_token();
};

class implement_t final : public advancer::node_t,
                          public render::node_t,
                          public event_target_t,
                          public render_owner_t,
                          public std::enable_shared_from_this<implement_t> {
public:
    static constexpr std::int32_t kAdvancePriority = 0x7FFFFFFA;
    static constexpr std::int32_t kBasicPriority = INT32_MIN;
    static constexpr std::int32_t kStandPriority = INT32_MIN + 1;
    // A frame is never split into more sub-steps than this, whatever the rates ask.
    static constexpr std::int32_t kMaxSubsteps = 16;
    // Accessory slots from data outside [0, 32) are ignored.
    static constexpr std::int32_t kMaxAccessorySlots = 32;

    // A puppet of the definition (group, name) around the given main part (null: the part the
    // group names, a sprite for 'S', none yet for the others); it queues its two permanent
    // requests, "STAND" above "BASIC".
    implement_t(std::int32_t group, const name_t& name, float scale, std::unique_ptr<holder_t> part = nullptr);
    // A copy of the source in its current pose around a copy of its body: the same requests,
    // modifier sources, front bias and placement, and a shadow like its own; no callbacks, face,
    // trails, player or inversion. It starts its best request afresh.
    implement_t(const implement_t& source, std::unique_ptr<holder_t> part);
    ~implement_t() override;

    void advance(core::frame_t& frame) override;
    // render::node_t: places the parts before any layer draws, then draws them layer by layer.
    void prepare(render::param_t& param) override;
    void render(render::param_t& param) override;
    // One step and a placement outside the frame's advance.
    void refresh(double dt);
    // The drawn position, scales and colour from the fields and modifiers; false when hidden.
    bool prepare_render(const render::param_t* param);

    // The shadow under the puppet (size 0 or no 3D layer: none), following the definition's
    // shadow points when the part has them.
    void set_shadow(const D3DXVECTOR3& offset, float size, float percent);
    // Carries a model at an accessory slot's point (the model's reference is taken over; null
    // empties the slot).
    void attach_accessory(std::int32_t slot, D3DObject* model);
    // An attachment point of the main part by name, or by index into the definition's points.
    std::unique_ptr<locater_t> make_locater(const std::string& point);
    std::unique_ptr<locater_t> make_locater(std::int32_t index);
    // Puts the face player on the model's face material when the definition has faces.
    void set_face(std::unique_ptr<face_t> player);

    // Motion requests: the caller keeps the handle while it wants the motion.
    std::shared_ptr<passive_t> request_motion(const name_t& name, std::int32_t face, bool face_flag,
                                              const keepsake_t* keepsake, std::int32_t priority, bool looping,
                                              bool always_new);
    struct play_result_t {
        bool ok = false;
        const motion_timing_t* timing = nullptr;
    };
    // Plays a motion at once, outside the queue, for at least min_length seconds.
    play_result_t play_motion(const name_t& name, std::int32_t face, bool face_flag, double min_length);
    void select_motion(bool force);
    std::shared_ptr<anime_inf_t> find_anime(const name_t& name, bool looping);
    double motion_length(const name_t& name);

    // Modifier sources: the effect lasts while the caller holds the returned handle.
    std::shared_ptr<double> add_alpha_source(double value);
    void add_colour_sources(const std::vector<std::shared_ptr<colour_source_t>>& sources);
    void add_brightness_sources(const std::vector<std::shared_ptr<float>>& sources);
    // Recomputes colour, brightness and alpha from their live sources.
    void update_modifiers();
    // Colour inversion of the model body: the newest live source decides (none: not inverted).
    void add_invert_source(const std::shared_ptr<const bool>& source);
    bool check_invert() override;
    // render_owner_t: the placement a puppet drawn with a partner keeps, from the last
    // placement before the pull toward the camera; pulled here by the partner's pull instead.
    bool has_placement() const override { return placement_.has_value(); }
    partner_pose_t partner_placement(const D3DXVECTOR3& eye) const override;
    // Around each drawing of a model body: the render callback, then the inversion of the
    // drawing's colours when a source asks for it. True skips the drawing.
    bool model_render_hook(bool begin, std::int32_t pass);

    // Sets the front bias outside motions and the pull a partner placement adds (NaN: unset).
    void set_front_bias(float bias, float pull);
    void update_front_bias();
    // The look of this frame from the modifiers: drawn alpha and colour; false when the puppet
    // stays hidden (it is placed once more with alpha 0 when it fades out, then skipped).
    bool prepare_look();

    // event_target_t: what timeline events do.
    void play_sound(const std::string& name, float volume) override;
    void timeline_callback(std::int32_t code, double value) override;
    void smoke(std::int32_t point, float value, bool cloud) override;
    void show_accessory(std::int32_t slot, const accessory_pose_t& pose) override;
    void hide_accessory(std::int32_t slot) override;
    void begin_locus(std::int32_t slot, const std::shared_ptr<const locus_param_t>& param) override;

    // One step of the given length: the part and what follows it.
    void step(double dt);

    core::core_t* host_core = nullptr;  // the core that advances it
    core::has_3d_t* layer = nullptr;
    std::int32_t group;
    std::shared_ptr<shared_t> shared;
    definition_t* definition;
    std::unique_ptr<holder_t> main_part;
    std::function<void(std::int32_t code, double value)> on_timeline_callback;
    // Called around each drawing of a model body; true before the drawing skips it.
    std::function<bool(const render_pass_t& pass)> render_callback;
    std::vector<std::weak_ptr<const bool>> invert_sources;

    std::shared_ptr<player_t> player;
    std::weak_ptr<passive_t> current;
    std::deque<std::weak_ptr<passive_t>> requests;
    bool requests_changed = false;
    struct follow_hold_t {
        std::shared_ptr<passive_t> request;
        double seconds = 0.0;
    };
    std::unique_ptr<follow_hold_t> follow_hold;

    std::uint32_t colour = 0xFFFFFFFFu;
    float brightness = 1.0f;
    float alpha = 1.0f;
    std::unique_ptr<source_list_t<colour_source_t>> colour_sources;
    std::unique_ptr<source_list_t<float>> brightness_sources;
    std::unique_ptr<source_list_t<double>> alpha_sources;

    float scale;
    float scale_x = 1.0f;
    float scale_y = 1.0f;
    float front_bias = 1.0f;
    float front_bias_base = 1.0f;
    float front_bias_default = 1.0f;
    float front_bias_motion = kNaNf;
    float partner_pull = 0.0f;
    std::unique_ptr<std::vector<std::weak_ptr<float>>> front_bias_overrides;
    std::unique_ptr<std::vector<std::weak_ptr<float>>> front_bias_offsets;

    bool visible = false;
    std::uint32_t drawn_alpha = 0;
    std::uint32_t drawn_colour = 0;

    // Written by the presentation layer: the place on the field, the drawn point's offset from
    // it in units of the scale, the tilt and the tilt's pivot height at scale 1.
    D3DXVECTOR3 base_position{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 offset{0.0f, 0.0f, 0.0f};
    float tilt = 0.0f;
    float tilt_pivot = 0.0f;
    // Handed to the sprite body at placement (see part_pose_t::layout_hint).
    float sprite_layout_hint = kNaNf;
    // Computed by the placement.
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    float drawn_scale_x = 1.0f;
    float drawn_scale_y = 1.0f;

    std::unique_ptr<shadow_t> shadow;
    std::unique_ptr<face_t> face;
    std::vector<std::shared_ptr<trail_t>> trails;
    std::vector<std::shared_ptr<accessory_t>> accessories;

    std::shared_ptr<passive_t> basic_request;
    std::shared_ptr<passive_t> stand_request;

private:
    struct shadow_settings_t {
        D3DXVECTOR3 offset;
        float size;
        float percent;
    };

    void substep(double dt);
    bool start_motion(const std::shared_ptr<anime_inf_t>& motion, std::int32_t face, bool face_flag);
    void replace_player(std::shared_ptr<player_t> next);
    plaied_t on_step(const anime_part_t* step);
    void prune_and_sort_requests();
    void show_accessory_at(accessory_t& accessory, const accessory_pose_t& pose, const std::shared_ptr<void>& token);
    void step_trails(double dt);
    void place_accessories();
    void draw_trails();
    void draw_accessories();
    std::shared_ptr<graphic::texture_t> default_trail_texture();

    struct placement_t {
        float height;  // the drawn point's height above the place on the field
        float scale_x;
        float scale_y;
        D3DXVECTOR3 position;
    };

    std::optional<shadow_settings_t> shadow_settings_;
    // Kept while the partner pull is not 0.
    std::optional<placement_t> placement_;
    // Engaged from the start of an inverted model drawing to its end.
    std::optional<graphic::auto_invert_texture01_t> invert_guard_;

    // The trail style read from the definition, once.
    bool default_trail_cached_ = false;
    std::shared_ptr<graphic::texture_t> default_trail_texture_;

    // Set while select_motion starts a request, so that a motion ending on its first step
    // counts as not started instead of selecting again from inside the selection.
    bool selecting_ = false;
};

// The handle callers hold: the puppet lives while it does (the core's containers hold it
// weakly).
class puppet_t {
public:
    puppet_t() = default;
    // A puppet of the definition (group, name) advanced by the core and drawn by its 3D layer
    // (none: advanced only). fast_turn: a model turns toward its facing twice as fast.
    static puppet_t make(core::core_t& core, core::has_3d_t* layer, std::int32_t group, const name_t& name,
                         float scale, bool fast_turn);
    // Wraps a runtime made elsewhere, advanced by the core and drawn by its 3D layer (none:
    // advanced only).
    static puppet_t adopt(core::core_t& core, core::has_3d_t* layer, std::shared_ptr<implement_t> runtime);
    // A puppet whose body is the catalogue effect of the number.
    static puppet_t make_effect(core::core_t& core, core::has_3d_t* layer, std::int32_t number, float scale,
                                bool screen_layer);

    std::shared_ptr<passive_t> request_motion(const name_t& name, std::int32_t priority, bool looping)
    {
        return runtime->request_motion(name, -1, false, nullptr, priority, looping, false);
    }
    implement_t::play_result_t play_motion(const name_t& name, std::int32_t face, bool face_flag, double min_length)
    {
        return runtime->play_motion(name, face, face_flag, min_length);
    }

    // A copy in the current pose, advanced and drawn by the same core and layer; empty when the
    // body cannot be copied (only sprites can).
    puppet_t clone() const;

    explicit operator bool() const { return runtime != nullptr; }
    implement_t* operator->() const { return runtime.get(); }

    std::shared_ptr<implement_t> runtime;
};

}  // namespace rothmel::puppet
