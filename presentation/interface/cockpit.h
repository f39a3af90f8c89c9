// The battle HUD's owner: one per battle presentation, made by the presentation core. It keeps
// the references to every HUD element and makes the on-demand ones on first need. The presentation
// below the HUD sees only the data and the points declared here; the operations that build and
// change HUD elements live with them (presentation/hud) and are reached through HUD commands.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/basic_string.h"

namespace rothmel::core {
class core_t;
}

namespace rothmel::Interface {

class implement_t;
class actor_t;
class radar_t;
class pc_drawer_t;
class mp_drawer_t;
class tp_drawer_t;
class dp_drawer_t;
class vl_drawer_t;
class valet_relocater_t;
class floor_drawer_t;
class caption_drawer_t;
class scope_t;
class alert_t;
class anacoustic_t;
class loss_t;
class dark_t;
class miasma_t;
class dynamic_log_t;
class stable_log_t;
class manual_t;

// What nodes that must not be darkened need while they draw: the darkening light's slot to
// switch off and the field's own ambient colour to draw with.
struct dark_state_t {
    bool active = false;
    std::int32_t light_slot = -1;
    std::uint32_t base_ambient = 0;
};

// What the HUD keeps for one unit: its size value scales effect start heights.
struct unit_record_t {
    float size = 1.0f;
};

// Where a valet's panel sorts among the others: by second key (unset first), then by order
// (-1, unlinked, last).
struct valet_order_t {
    std::int32_t order = -1;
    bool second_key = false;
};

// The player's values the standard panels open with.
struct drawer_values_t {
    double hp = 0.0;
    std::int32_t mp = 0;
    std::int32_t tp = 0;
};

class cockpit_t : public std::enable_shared_from_this<cockpit_t> {
public:
    struct log_entry_t {
        std::uint64_t key = 0;
        basic_string_t<char16_t> text;
    };

    explicit cockpit_t(implement_t* owner);

    // The HUD's display mode (1 while no element holds it).
    std::int32_t display_mode() const { return get_mode ? get_mode() : 1; }
    void set_display_mode(std::int32_t mode) const
    {
        if (set_mode)
            set_mode(mode);
    }

    // The panels (presentation/hud). The standard panels, built once when the battle sets up
    // its HUD.
    void make_drawers(std::int32_t portrait_actor, std::int32_t level, const drawer_values_t& values,
                      const drawer_values_t& maxima, std::int32_t floor);
    // Valet panels: a join (actor id 0: nothing), a link of a battle unit to one (actor id 0:
    // the unit's link goes, and the actor id it had is written back), a departure by unit.
    void add_valet_drawer(std::int32_t actor_id, std::int32_t level, bool immediate, double hp, double maximum);
    void link_valet_drawer(std::int32_t unit, valet_order_t order, std::int32_t& actor_id, bool immediate);
    void remove_valet_drawer(std::int32_t unit, bool immediate);
    std::shared_ptr<vl_drawer_t> find_valet_drawer_by_actor(std::int32_t actor_id) const;
    std::shared_ptr<vl_drawer_t> find_valet_drawer_by_unit(std::int32_t unit) const;
    // Asks for one relayout at the next advance, however many ask within a frame.
    void relocate_valets(bool immediate);
    // The relayout itself: the DP panel and the valets' rows in their sort order.
    void relayout_valets(bool immediate);
    // A caption on the narrow (0) or wide (1) band while the token lives.
    void show_caption(const basic_string_t<char16_t>& first, const basic_string_t<char16_t>& second,
                      const std::weak_ptr<const void>& token, std::int32_t band);

    // The size value the HUD keeps for a unit; none when it keeps no record of it.
    std::optional<float> unit_size(std::int32_t unit) const
    {
        const unit_record_t* record = unit_record ? unit_record(unit) : nullptr;
        return record != nullptr ? std::optional<float>(record->size) : std::nullopt;
    }

    // Points the presentation calls; the HUD fills them (cockpit_setup) and each stays a no-op
    // while unset.
    std::function<std::int32_t()> get_mode;
    std::function<void(std::int32_t mode)> set_mode;
    // An actor with the widget flag was made: the HUD draws its widgets while it is shown.
    std::function<void(const std::shared_ptr<actor_t>& actor)> new_actor;
    // A unit's actor was erased: everything the HUD shows for it goes.
    std::function<void(std::int32_t unit)> remove_unit;
    // The HUD's record of a unit, or null.
    std::function<const unit_record_t*(std::int32_t unit)> unit_record;

    // Overlays (presentation/hud/overlays.cpp). A scope of a size class stays while any of its
    // targets lives; a request of another class lets the current one fade out.
    void set_scope(std::int32_t size_class, const std::weak_ptr<const void>& target, bool immediate);
    void show_loss(bool show, bool immediate);
    // The live loss overlay's value, 1 without one.
    double loss_value() const;
    // Darkness <= 0 withdraws the key's request; any change starts a fresh overlay at the
    // strongest darkness requested while the previous one fades out.
    void show_dark(std::int32_t key, float darkness);
    dark_state_t dark_state() const;
    void show_alert(core::core_t& on);
    void hide_alert();
    void show_anacoustic(core::core_t& on);
    void hide_anacoustic();
    void set_miasma(std::int32_t level, bool immediate);
    // Makes the radar on first use, then switches its mode (presentation/hud/radar.cpp). A caller
    // that only needs the radar passes its current mode, or 1 before there is one.
    void set_radar_mode(std::int32_t mode);
    // Pop-ups (presentation/hud/pop.cpp): an item's picture over the cell, with the motion of
    // its kind (no record: nothing); the exclamation mark with its sound.
    void pop_item(std::int32_t item, std::int32_t x, std::int32_t z, std::int32_t kind);
    void pop_exclamation(std::int32_t x, std::int32_t z);

    // The battle log (presentation/hud/log_history.cpp). A text empty after trimming is dropped
    // unless its hold lives, and then keeps an empty line in the band without a history entry.
    void add_log(std::uint64_t key, basic_string_t<char16_t> text, std::weak_ptr<void> hold);
    // While the caller keeps the token, log bands use the narrow layout.
    std::shared_ptr<int> narrow_log();
    // Empty (and nothing made) when the history is empty.
    std::weak_ptr<stable_log_t> open_log_history(std::int32_t mode, std::function<void()> on_close);
    // One line per entry: the key in decimal, ": ", the text and "\r\n".
    void write_log_history(std::u16string& out);
    const std::vector<log_entry_t>& sorted_log_history();
    // The help page (presentation/hud/manual.cpp); done runs once when it closes.
    std::weak_ptr<manual_t> open_manual(std::function<void()> done);

    implement_t* owner;
    core::core_t* core;
    // The battle log: every distinct text once, the history in arrival order until sorted, and
    // the band showing the newest lines while it lives.
    std::unordered_set<basic_string_t<char16_t>> text_pool;
    std::vector<log_entry_t> history;
    bool history_unsorted = false;
    std::weak_ptr<dynamic_log_t> current_log;
    std::shared_ptr<radar_t> radar;
    std::shared_ptr<pc_drawer_t> pc_drawer;
    std::shared_ptr<mp_drawer_t> mp_drawer;
    std::shared_ptr<tp_drawer_t> tp_drawer;
    std::weak_ptr<dp_drawer_t> dp_drawer;
    std::map<std::int32_t, std::weak_ptr<vl_drawer_t>> valet_drawers_by_actor;
    std::map<std::int32_t, std::weak_ptr<vl_drawer_t>> valet_drawers_by_unit;
    std::weak_ptr<valet_relocater_t> relocater;
    std::int32_t dp_value = 0;
    // The party's DP maximum the DP panel splits into its bars; the battle sets it.
    std::int32_t max_dp = 0;
    std::shared_ptr<floor_drawer_t> floor_drawer;
    std::shared_ptr<caption_drawer_t> captions[2];
    std::weak_ptr<scope_t> scope;
    std::weak_ptr<alert_t> alert;
    std::weak_ptr<anacoustic_t> anacoustic;
    std::weak_ptr<loss_t> loss;
    std::weak_ptr<dark_t> dark;
    std::unique_ptr<std::unordered_map<std::int32_t, float>> dark_requests;
    std::weak_ptr<miasma_t> miasma;
};

// Fills a new cockpit's points; the HUD installs it at start-up (unset: every point stays empty).
std::function<void(cockpit_t& cockpit)>& cockpit_setup();

}  // namespace rothmel::Interface
