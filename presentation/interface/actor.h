// One unit on the battle screen: its puppet and everything hung on it (state motions, scale
// factors, alpha modifiers, the visibility fader), the cell it stands on, and the list of moves
// running on it. It answers the battle's questions about the unit as an informer and leaves a
// residuum with the same answers when it goes.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core_companions.h"
#include "framework/pre_shared.h"
#include "presentation/interface/actor_shape.h"
#include "presentation/interface/command.h"
#include "presentation/interface/geometry.h"
#include "presentation/interface/informer.h"
#include "presentation/interface/marker.h"
#include "presentation/interface/unit_view.h"
#include "presentation/puppet/motion_player.h"

namespace rothmel::Interface {

// The layout hint every actor's puppet carries: its sprite stands upright, cut at the ground.
inline constexpr float kActorLayoutHint = 0.01f;

class visibility_fade_t;
class conditions_t;
class footer_t;
class aura_t;
struct condition_aura_entry_t;

class fader_t;
struct fade_timing_t;
class warp_scale_up_t;
class hug_t;

class actor_t final : public enable_pre_shared_from_this<actor_t>, public action_informer_t {
public:
    class floating_t;

    // Built by the presentation from a unit and its record.
    actor_t(const pre_shared::self_t<actor_t>& self, implement_t& implement, const presentation::unit_view_t& unit,
            const actorinf_t& record);
    ~actor_t() override;

    // Informer.
    const actorinf_t* record() const override { return record_; }
    D3DXVECTOR3 position() const override { return position_; }
    D3DXVECTOR3 base_position() const override { return base_position_; }
    D3DXVECTOR2 puppet_scale() const override;
    float width() const override;
    float height() const override;
    float unit_scale() const override { return unit_scale_; }
    float base_scale() const { return base_scale_; }
    float extra_angle() const override;

    // Switches the looping motion of a state (its number is the request priority).
    void set_passive(std::int32_t state, bool on, bool restart);
    // Places the actor; above height 10 it fades out, invisible from 30.
    void set_base_position(const D3DXVECTOR3& position);
    void update_position();
    // Records the cell it stands on (its room is looked up again when it changed).
    void set_cell(std::int32_t x, std::int32_t z);
    // Stores the facing and turns the puppet (unless its record keeps a random facing).
    void face(float angle);
    // The puppet's scale from the size factor and the live scale factors.
    void apply_scale();
    std::shared_ptr<float> add_scale_factor(float value);
    // Ramps the size factor to the target over the seconds.
    void scale(float target, double seconds);
    // Rebuilds the shape from another record at the size and alpha: the new puppet takes over the
    // old one's place, turn, accessories, modifiers, holds and state motions. With the same record
    // and size only the alpha changes. Display kind 0 takes the unit's own. No record: nothing.
    void change_record(std::int32_t record_id, float size, float alpha, std::int32_t kind);

    void request_show(const std::weak_ptr<const void>& owner, const fade_timing_t& fade_in,
                      const fade_timing_t& fade_out, std::int32_t priority);
    void request_hide(const std::weak_ptr<const void>& owner, const fade_timing_t& fade_in,
                      const fade_timing_t& fade_out, std::int32_t priority, double target);
    // Jumps onto the victim (held: seated at once); another victim's hug ends at once first.
    void hug(actor_t& victim, bool held);
    void hug_at_once(actor_t& victim);
    // The hugger jumps off.
    void end_hug();
    bool is_hug_driven() const;
    // While the token lives the actor is held (stop: frozen in its "FREEZE" motion, stopped and
    // drawn colour-inverted); the newest live token decides whether it is stopped and inverted.
    void take_along(const std::shared_ptr<const void>& token, bool stop);
    bool is_stopped();
    // True while a move runs on the actor.
    bool has_running_moves();
    void keep(std::shared_ptr<const void> token) { kept_.push_back(std::move(token)); }
    // Stops keeping every copy of the token.
    void let_go(const std::shared_ptr<const void>& token) { std::erase(kept_, token); }
    // Keeps an action's mark token while the actor lives; a token already kept is not kept twice.
    // True when it was new.
    bool add_mark(const std::shared_ptr<const void>& token);

    // The condition icons over the unit (an empty list removes them).
    void set_condition_icons(std::vector<std::int32_t> icons);
    // Icons and auras from the unit's conditions: auras of one kind take the larger of each
    // parameter; kinds no longer listed are switched off.
    void set_conditions(std::vector<std::int32_t> icons, const std::vector<condition_aura_entry_t>& entries);
    // Starts bobbing afresh, or stops (the actor keeps the height it reached).
    void set_floating(bool on);
    // Dims the puppet to the alpha over fade_in seconds, holds it and brings it back to 1 over the
    // last fade_out seconds of the total.
    void time_alpha(double alpha, double total, double fade_in, double fade_out);
    // The marker waits while the token lives (an expired token changes nothing).
    void add_marker_hide_token(const std::weak_ptr<const void>& token);
    // Switches the aura of the entry's kind; kinds outside 0..21 change nothing.
    void set_condition_aura(const condition_aura_entry_t& entry, bool on);
    // The footer: a name, an HP gauge, or whichever the record's name flag asks for. A footer made
    // for another display kind is replaced first.
    void footer_name(const std::u16string& text);
    void footer_hp(std::int32_t mode, double maximum, double current);
    void footer(const std::u16string& text, std::int32_t mode, double maximum, double current);
    void carry(std::shared_ptr<const void> object) { carried_.push_back(std::move(object)); }

    implement_t& implement;
    const unit_id_t unit;
    puppet::puppet_t puppet;

private:
    // Beside the puppet and the hug: what a move reads and writes at every step.
    D3DXVECTOR3 base_position_{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 centre_offset_{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 position_{0.0f, 0.0f, 0.0f};

public:
    std::weak_ptr<hug_t> current_hug;
    std::shared_ptr<double> alpha_token;
    // The visibility token of fading in and out (an alpha source of the puppet) and its fade.
    std::shared_ptr<double> visibility;
    std::weak_ptr<visibility_fade_t> ignite_fade;
    std::shared_ptr<std::int32_t> face_request;
    std::vector<std::weak_ptr<int>> busy_tokens;
    std::vector<std::shared_ptr<const void>> motion_holds;
    std::shared_ptr<fader_t> fader;
    double carry_time = 0.0;
    std::weak_ptr<warp_scale_up_t> warp_scale;
    float size_factor = 1.0f;
    float facing = 0.0f;
    float tilt = 0.0f;
    float turn_offset = 0.0f;
    std::int32_t cell_x = kMissingCell;
    std::int32_t cell_z = kMissingCell;
    std::int32_t room = -2;
    std::int32_t display_kind = 0;
    bool widgets = true;
    bool vanish = false;
    std::int32_t cells = 1;   // the unit's size in cells
    bool top_layer = false;   // its 2D decorations draw above the others
    std::shared_ptr<conditions_t> conditions;
    std::shared_ptr<footer_t> footer_node;
    std::array<std::shared_ptr<aura_t>, 22> auras;
    std::pair<float, float> aura_params{0.0f, 0.0f};  // of the last aura switched on
    std::shared_ptr<floating_t> floating;
    std::map<std::int32_t, std::pair<float, float>> condition_auras;
    marker_t marker;

private:
    footer_t& current_footer();
    void build_shape(const presentation::unit_view_t& unit);
    // The unit's requested aura, then the auras the record's flags ask for, with the unit's pair.
    void wear_first_auras(const presentation::aura_request_t& request, std::uint8_t flags);
    // What the record gives a new puppet beside its place: its own motion, the light of a model
    // and the round shadow.
    void dress_puppet(const actorinf_t& record);
    void rebuild_shape(const actorinf_t& record, float size, float alpha);
    // The holds' freeze motions and inversion, and the state motions, on the current puppet.
    void hand_holds_over();
    void restart_passives();
    // A looping request of the state's motion at the state's priority on the puppet.
    std::shared_ptr<puppet::passive_t> request_state_motion(std::int32_t state);

    const actorinf_t* record_;
    std::int32_t record_id_;
    std::shared_ptr<double> altitude_fade_;
    std::unique_ptr<std::unordered_map<std::int32_t, std::shared_ptr<puppet::passive_t>>> passives_;
    std::vector<std::shared_ptr<const void>> carried_;
    std::vector<std::shared_ptr<const void>> kept_;
    std::set<std::shared_ptr<const void>> marks_;
    std::vector<std::weak_ptr<float>> scale_factors_;
    std::shared_ptr<puppet::passive_t> own_motion_;
    float unit_scale_ = 1.0f;
    float base_scale_ = 1.0f;
    double shadow_percent_ = 1.0;
    std::int32_t unit_kind_ = 0;
    bool fast_turn_ = false;
    float extent_factor_ = 1.0f;
    std::weak_ptr<std::map<unit_id_t, residuum_t>> residua_;
    struct held_t {
        bool stop = false;
        std::shared_ptr<puppet::passive_t> freeze;
        std::shared_ptr<const bool> inverted;  // the puppet's inversion source while held
    };
    std::weak_ptr<core::TAKE_ALONG_HOLDER::take_along_holder_t<held_t>> holds_;
};

}  // namespace rothmel::Interface
