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
#include <vector>

#include "framework/node_families.h"
#include "presentation/puppet/definition.h"
#include "presentation/puppet/holder.h"
#include "presentation/puppet/motion_player.h"

namespace rothmel::puppet {

// What puppets reach outside themselves: sounds, smoke and catalogue effects. The effect parts
// are filled by the effects side; while one is unset, its events show nothing and say so once.
struct links_t {
    std::function<void(std::u16string_view name, float volume)> play_sound;
    std::function<void(const float position[3], float size)> smoke_puff;
    std::function<void(const float position[3], float size)> smoke_cloud;
};
links_t& Links();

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

class implement_t final : public advancer::node_t, public event_target_t {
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
    ~implement_t() override;

    void advance(core::frame_t& frame) override;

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

    std::int32_t group;
    std::shared_ptr<shared_t> shared;
    definition_t* definition;
    std::unique_ptr<holder_t> main_part;
    std::function<void(std::int32_t code, double value)> on_timeline_callback;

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

    std::shared_ptr<passive_t> basic_request;
    std::shared_ptr<passive_t> stand_request;

private:
    void substep(double dt);
    bool start_motion(const std::shared_ptr<anime_inf_t>& motion, std::int32_t face, bool face_flag);
    void replace_player(std::shared_ptr<player_t> next);
    plaied_t on_step(const anime_part_t* step);
    void prune_and_sort_requests();

    // Set while select_motion starts a request, so that a motion ending on its first step
    // counts as not started instead of selecting again from inside the selection.
    bool selecting_ = false;
};

}  // namespace rothmel::puppet
