// The one object the battle logic talks to. Every operation creates a command and hands it back
// unstarted; the caller pushes it into a chain or a container, and it runs when the chain reaches
// it. Queries answer at once.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dungeon/floor_geometry.h"
#include "framework/driver.h"
#include "presentation/interface/command.h"
#include "presentation/interface/effect_command.h"
#include "presentation/interface/fader.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/paths.h"
#include "presentation/interface/screen_figure.h"
#include "presentation/interface/speak.h"
#include "presentation/interface/unit_view.h"
#include "presentation/puppet/motion_player.h"

namespace rothmel::Interface {

struct cell_t {
    std::int32_t x = kMissingCell;
    std::int32_t z = kMissingCell;
};

// One unit a one-shot effect plays on, and the cells it is shown at.
struct singly_target_t {
    unit_id_t unit = 0;
    stratum::both_edge_t cells{};
};

class interface_t {
public:
    explicit interface_t(std::shared_ptr<implement_t> implement);
    ~interface_t();
    interface_t(const interface_t&) = delete;
    interface_t& operator=(const interface_t&) = delete;

    implement_t& implement() const { return *implement_; }

    // A unit's figure placed on the screen (logical units) from its btActor record; empty without
    // a record or with a kind that has no screen shape. Sprites always draw at the same priority.
    static std::shared_ptr<puppet_t> load_puppet(core::core_t& core, core::has_3d_t* layer, interface_t* facade,
                                                 std::int32_t race, D3DXVECTOR2 position, float scale,
                                                 std::int32_t priority, double alpha);

    std::shared_ptr<driver::container_t> get_front_container() const { return implement_->front; }
    std::shared_ptr<driver::container_t> get_container() const { return implement_->back; }

    // Waits.
    driver::node_ptr wait_time(double seconds) const;
    driver::node_ptr wait_watch(const std::shared_ptr<const void>& watched) const;
    driver::node_ptr wait_odd(const std::shared_ptr<const void>& watched) const;
    driver::node_ptr waits_watch(std::vector<std::weak_ptr<const void>> watched) const;
    driver::node_ptr wait_adv() const;
    std::shared_ptr<void> wait_drive(const std::function<void()>& function) const;

    // Plain callbacks.
    driver::node_ptr callback(std::shared_ptr<const void> held) const;
    driver::node_ptr callback_copy(const std::shared_ptr<const void>& held) const { return callback(held); }
    driver::node_ptr call(std::function<void()> function) const;
    driver::node_ptr release_list(std::vector<std::shared_ptr<const void>> held) const;
    driver::node_ptr se(std::u16string name, float volume) const;
    driver::node_ptr callback_with_handlers(std::u16string text, std::function<void()> first,
                                            std::function<void()> second) const;
    driver::node_ptr push_input_unless_skip(const std::weak_ptr<void>& token) const;
    driver::node_ptr focus_actor(unit_id_t unit) const;
    driver::node_ptr follow(unit_id_t unit) const;
    driver::node_ptr end_follow() const;
    driver::node_ptr camera_snap() const;
    driver::node_ptr dash_to_cell(float x, float z, float height) const;
    // The camera looks at the rectangle's centre, raised by the height unless it is NaN.
    driver::node_ptr dash_to_rect(const stratum::both_edge_t& rect, float height) const;
    driver::node_ptr camera_orbit(float yaw, float pitch, float distance, float rate) const;
    driver::node_ptr camera_fov(float fov, float rate) const;
    // The field of view, then the aspect, each at the rate (NaN: back to the floor's own).
    driver::node_ptr camera_lens(float fov, float aspect, float rate) const;
    driver::node_ptr shake(float size, double seconds) const;
    driver::node_ptr light(std::shared_ptr<const void> key, const D3DLIGHT9& light, double fade_in,
                           double fade_out) const;
    driver::node_ptr add_actor(const presentation::unit_view_t& unit) const;
    driver::node_ptr erase_actor(unit_id_t unit) const;
    driver::node_ptr preload(std::vector<std::int32_t> ids) const;
    driver::node_ptr speak(std::shared_ptr<const std::vector<voice_request_t>> requests, answer_map_t answers) const;
    driver::node_ptr voice(std::int32_t character, std::int32_t kind, answer_map_t answers) const;
    // Both the closing wait and latch hold the player's input on the token unless battles are
    // skipped.
    driver::node_ptr closing_wait(const std::weak_ptr<void>& token) const { return push_input_unless_skip(token); }
    driver::node_ptr closing_latch(const std::weak_ptr<void>& token) const { return push_input_unless_skip(token); }
    // A second track beside the chain of start: the node returned runs in the command container
    // and ends once start has finished, so what is pushed onto it goes on beside start's followers.
    driver::node_ptr open_free_track(const driver::node_ptr& start) const;
    // Calls the function with a copy of the set when the chain reaches it.
    driver::node_ptr for_units(std::set<unit_id_t> units, std::function<void(const std::set<unit_id_t>&)> function) const;

    // Actor callbacks.
    // The actor's face asks for this one until the next change (a puppet without faces keeps none).
    driver::node_ptr change_face(unit_id_t unit, std::int32_t face) const;
    // The HP gauge of the unit's footer shows current of maximum (mode: the footer's kind).
    driver::node_ptr footer_hp(unit_id_t unit, double maximum, double current, std::int32_t mode) const;
    driver::node_ptr turn(unit_id_t unit, std::uint32_t direction, bool tilt, bool apply_now) const;
    driver::node_ptr place(unit_id_t unit, cell_t cell) const;
    driver::node_ptr place_raised(unit_id_t unit, cell_t cell, float height) const;
    driver::node_ptr place_exact(unit_id_t unit, float x, float z, float height) const;
    driver::node_ptr set_height(unit_id_t unit, float height) const;
    driver::node_ptr scale(unit_id_t unit, float target, double seconds) const;
    // Dims the actor to the alpha over fade_in seconds, holds it until total - fade_out and brings
    // it back to 1 by total (see actor_t::time_alpha).
    driver::node_ptr time_alpha(unit_id_t unit, double alpha, double total, double fade_in, double fade_out) const;
    driver::node_ptr show(unit_id_t unit, std::weak_ptr<const void> owner, fade_timing_t fade_in,
                          fade_timing_t fade_out, std::int32_t priority) const;
    driver::node_ptr hide(unit_id_t unit, std::weak_ptr<const void> owner, fade_timing_t fade_in,
                          fade_timing_t fade_out, std::int32_t priority, double target) const;
    driver::node_ptr motion(unit_id_t unit, std::int32_t state, std::weak_ptr<const void> owner,
                            std::shared_ptr<const void> carried, bool duplicates) const;
    driver::node_ptr play_motion(unit_id_t unit, std::string name, std::int32_t face, bool repeat, double min_length,
                                 std::shared_ptr<const void> carried) const;
    driver::node_ptr play_motion(unit_id_t unit, std::int32_t state, double min_length,
                                 std::shared_ptr<const void> carried) const;
    driver::node_ptr release_motion(unit_id_t unit) const;
    driver::node_ptr set_passive(unit_id_t unit, std::int32_t state, bool on, bool restart) const;
    // The actor's status display: its condition icons and auras become copies of these.
    driver::node_ptr actor_condition(unit_id_t unit, std::vector<std::int32_t> icons,
                                     std::vector<presentation::aura_request_t> auras) const;
    driver::node_ptr keep_with_actor(unit_id_t unit, std::shared_ptr<const void> object) const;
    // The model of the btActor record becomes the accessory of the slot on the unit's puppet (a
    // model that does not load empties the slot); no record or no actor: nothing.
    driver::node_ptr attach_accessory(unit_id_t unit, std::int32_t slot, std::int32_t record_id) const;
    driver::node_ptr begin_hug(unit_id_t hugger, unit_id_t target, bool held) const;
    driver::node_ptr hug_at_once(unit_id_t hugger, unit_id_t target) const;
    driver::node_ptr end_hug(unit_id_t unit) const;
    // The footer shows the text as the unit's name.
    driver::node_ptr footer(unit_id_t unit, std::u16string text) const;
    // Every actor's marker is marked exactly when its unit is in the set, and updated; the record
    // of revealed markers is left as it is.
    driver::node_ptr marker(std::set<unit_id_t> units) const;
    // The markers of the units in the set are updated, their marks left as they are.
    driver::node_ptr update_markers(std::set<unit_id_t> units) const;
    // The presentation's marker state follows its marker value (implement_t::update_marker_state).
    driver::node_ptr update_marker(bool radar_flag) const;
    // The unit's marker stays hidden while the object lives (nothing when it is gone by then).
    driver::node_ptr hide_marker(unit_id_t unit, std::weak_ptr<const void> object) const;
    // While set, every marked marker waits as if a hide token lived.
    driver::node_ptr set_marker_blind(bool blind) const;
    // Starts the warp for the unit's actor; its executor lives at least as long as the hold
    // object. An empty warp gives a command that only passes.
    driver::node_ptr warp(unit_id_t unit, std::shared_ptr<warp_t> warp, std::shared_ptr<const void> hold) const;

    // Sustained commands.
    driver::node_ptr fly(unit_id_t unit, cell_t cell, double seconds) const;
    driver::node_ptr run(unit_id_t unit, cell_t cell, double seconds_per_cell) const;
    driver::node_ptr toss(unit_id_t unit, float height, double portion, double seconds) const;
    driver::node_ptr move2(unit_id_t unit, cell_t cell, double seconds, float hop, bool smoke,
                           std::int32_t direction) const;
    driver::node_ptr stepback(unit_id_t unit, float x, float z, float final_angle, float hop, double seconds) const;
    driver::node_ptr step(unit_id_t unit, const step_params_t& params) const;
    // A unit that runs into something: from the cell along the direction by the reach (√2 times
    // that on a diagonal) in the out time with the hop, held there until the hold has passed from
    // the start, then back without a hop. A direction outside 0-7 steps nowhere.
    driver::node_ptr bump_step(unit_id_t unit, cell_t cell, std::int32_t direction, float hop, double out_time,
                               double hold, double back_time, float reach) const;
    driver::node_ptr recipro(unit_id_t unit, float x1, float z1, cell_t second, double d1, double d2, double d3) const;
    driver::node_ptr dynamic(unit_id_t unit, unit_id_t other, std::int32_t point, float hop, double seconds) const;
    // Runs only while the unit has an actor: pushes the half circle into the second container.
    driver::node_ptr swap(unit_id_t unit, bool arriving, float x, float z, double seconds,
                          std::weak_ptr<const void> watched) const;
    driver::node_ptr unit_wait(unit_id_t unit, std::weak_ptr<const void> watched) const;
    // Leaves fading afterimages of the actor's body while the watched object lives.
    driver::node_ptr blur(unit_id_t unit, std::weak_ptr<const void> watched) const;
    driver::node_ptr hiscale(unit_id_t unit, std::weak_ptr<const void> watched, float height, float scale) const;
    driver::node_ptr launch(unit_id_t unit, double speed) const;
    driver::node_ptr subside(unit_id_t unit, double speed) const;
    driver::node_ptr drop(unit_id_t unit, double speed) const;
    // Fades the actor in (at once: visible now) or, when its unit may vanish, out.
    driver::node_ptr ignite(unit_id_t unit, bool on, bool at_once) const;
    // The actor's shape from another btActor record at the size and alpha (display kind 0: the
    // unit's own).
    driver::node_ptr modify_actor(unit_id_t unit, std::int32_t record_id, float size, float alpha,
                                  std::int32_t kind) const;
    // Smoke puffs of the size where the actor stands, with their sound.
    driver::node_ptr vanish(unit_id_t unit, std::int32_t size) const;
    // Fades the actor out over 0.5 s of running time (at once: invisible now), then erases it.
    driver::node_ptr dead(unit_id_t unit, bool at_once) const;

    // One-shot effects at units (see unit_effects.h): places are taken now, effects start when
    // the chain reaches the command.
    // The btSingly record's effect at the target, sized by the unit's actor.
    driver::node_ptr singly(std::int32_t singly_id, const stratum::both_edge_t& source, unit_id_t unit,
                            const stratum::both_edge_t& target) const;
    // The same from one source onto several units at once, each sized by its own actor.
    driver::node_ptr singly_on_units(std::int32_t singly_id, const stratum::both_edge_t& source,
                                     const std::vector<singly_target_t>& targets) const;
    // The number over the target, raised by the unit's actor height: a loss figure for negative
    // values (and for 0 with tie), else a gain figure.
    driver::node_ptr pop_number(const stratum::both_edge_t& target, unit_id_t unit, double value, bool tie) const;
    // The same half-way between the source and the target.
    driver::node_ptr pop_number_between(const stratum::both_edge_t& source, const stratum::both_edge_t& target,
                                        unit_id_t unit, double value, bool tie) const;
    // The level-up mark over the unit, with its chime when sound is set.
    driver::node_ptr level_flash(const stratum::both_edge_t& target, unit_id_t unit, bool sound) const;
    // The subject mark over the unit, raised by the extra height too.
    driver::node_ptr subject_flash(const stratum::both_edge_t& target, unit_id_t unit, float extra_height) const;

    // Travelling effects of a btEffect record (see effect_command.h): at the record's own
    // times, or at the times given.
    driver::node_ptr effect(std::int32_t record_id, const effect_source_t& source,
                            const effect_targets_t& targets) const;
    driver::node_ptr effect_command(std::int32_t record_id, const effect_source_t& source,
                                    const effect_targets_t& targets, const std::array<double, 4>& times) const;

    // One second of effect updates at once, so that lasting effects already show particles in
    // the next frame drawn.
    static void prewarm_effects();

    // Queries.
    D3DXVECTOR2 actor_extent(unit_id_t unit, float extra_height) const;
    double motion_time(unit_id_t unit, const std::string& name) const;
    // The timing of the motion the unit's puppet finds for the name; zeros without an actor.
    const puppet::motion_timing_t* find_actor_motion(unit_id_t unit, const std::string& name) const;
    // The same for a body of the btActor record built out of sight, before any actor of it
    // exists; zeros when no body can be built.
    puppet::motion_timing_t find_record_motion(std::int32_t record_id, const std::string& name) const;
    double state_motion_time(unit_id_t unit, std::int32_t state) const;
    bool is_actor_hidden(unit_id_t unit) const;
    // The actor exists and a container holds an unfinished command of it (odd waits count for
    // every unit).
    bool is_actor_busy(unit_id_t unit) const;
    bool camera_settled() const { return !implement_->is_following(); }

    // Tails: a node that ends once the running commands of the units in a container have played
    // (at once when none runs). The front forms look into the first container, the others into
    // the second.
    driver::node_ptr collect_actor_commands_front(unit_id_t unit) const;
    driver::node_ptr collect_actors_commands_front(std::vector<unit_id_t> units) const;
    driver::node_ptr collect_actor_commands(unit_id_t unit) const;
    driver::node_ptr collect_actors_commands(std::vector<unit_id_t> units) const;
    D3DXVECTOR2 camera_screen_offset() const { return implement_->followed_screen_offset(); }

private:
    driver::node_ptr dash_to(float x, float z, float height) const;

    std::shared_ptr<implement_t> implement_;
    implement_t* raw_;
};

// The two chains of an attack or skill playback and what each still has to take on.
struct track_pair_t {
    driver::node_ptr tail_a;
    driver::node_ptr tail_b;
    std::vector<driver::node_ptr> pending_a;
    std::vector<driver::node_ptr> pending_b;

    // Both chains wait that long from their tails on; the pending lists are dropped.
    void advance(const interface_t& facade, double duration);
};

// Makes chain B wait at this point until chain A has reached it.
void link_chains(const interface_t& facade, driver::has_push_t& chain_a, driver::has_push_t& chain_b);

}  // namespace rothmel::Interface
