// The running battle as the process "Battle": a stepping core with its 3D layer and the link to
// the scene script that made it, over the battle system. Scripts build it step by step (floor,
// stratum, party, units), then run it and release it; the floor's presentation and the actors of
// the units come with the stratum. Once running, the battle's driver takes the player's input;
// while the battle has no driver (before it starts, after it ended), the core gives the turn back
// to its scene whenever its presentation has played out. Events the presentation raises for the
// scene (the win) reach the scene script as calls at their own labels.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battle/bare_field.h"
#include "battle/battle_backup.h"
#include "battle/battle_system.h"
#include "battle/defeat_drops.h"
#include "battle/summons_table.h"
#include "battle/support/battle_main.h"
#include "framework/core.h"
#include "framework/layer3d.h"
#include "framework/script_call_runner.h"

namespace rothmel::Interface {
class implement_t;
class interface_t;
}  // namespace rothmel::Interface

namespace rothmel::battle {

struct stratum_target_t;

// The label of the scene script the battle calls when it gives the turn back.
inline constexpr const char* kSceneTurnLabel = "battle";

// The layer lives in a base listed before the core, so it exists when the core takes its address.
struct battle_layer_holder_t {
    core::has_3d_t layer;
};

class battle_core_t final : public battle_layer_holder_t, public core::stepping::core_t {
public:
    battle_core_t(const pre_shared::self_t<battle_core_t>& self, bool escape_allowed, bool count_raised);
    ~battle_core_t() override;

    // The battle of the battle process, or none.
    static battle_core_t* current();

    void activate() override;
    // The battle's own fast-forward factor (battle_main.h).
    double fast_forward_rate() override;

    // The current floor's stratum, or a given one, with its field and its presentation.
    bool load_stratum();
    bool load_raw_stratum(std::int32_t kind, std::int32_t id, const std::string& field_name);
    // The active member at the position (script cells, two inside the grid) facing the direction.
    bool set_player(stratum::horizontal_t position, std::int32_t direction);
    // Member `id` becomes the active player: placed in a room when none is active yet, else in
    // the active player's place, which a save made then resumes at. Refused (logged) unless the
    // player has control or the camp is open over the battle.
    bool switch_active_player(std::int32_t id);
    // A unit or floor object of the record near the position; its serial, or 0.
    serial_t add_any_unit(std::int32_t id, stratum::horizontal_t position, std::int32_t direction, std::int32_t a,
                          std::int32_t b);
    // Ends the set-up once: the actors of every unit and floor object take their places and the
    // player's sight is brought up to date where it stands.
    void finish_setup();
    // Shows the floor's title and hands the battle to its driver.
    void start_battle();
    // The camera on the player, or framing the bosses (mode 1) or a point (mode 0); false when
    // there is nothing to look at.
    bool look_player(float seconds);
    bool look_boss(std::int32_t mode, float x, float y, float z, float angle1, float angle2, float distance, float fov,
                   float light, float seconds);

    // The battle's backup for a save document, and a saved battle rebuilt into this new one: its
    // floor with the core's picture, its units and objects, the camera on the active player
    // (battle_core_backup.cpp).
    bool write_backup(tagged_writer_t& writer);
    void restore_backup(const checked_backup_t& backup);

    system_t system;
    // The running battle's driver; none before the battle starts and after it ended.
    std::weak_ptr<main_t> driver;
    // The drop switches scripts clear and the families counted, read by the defeat hooks.
    defeat_drop_state_t drops;
    // The summon skills the kept companions grant, for the summons scripts report as added.
    summons_cache_t summons;
    script_call_runner_t runner;
    std::shared_ptr<Interface::implement_t> implement;
    std::unique_ptr<Interface::interface_t> facade;
    std::shared_ptr<int> init_token = std::make_shared<int>(0);
    std::shared_ptr<int> run_token = std::make_shared<int>(0);
    bool escape_allowed;
    bool arrival_pending;
    bool count_raised;
    bool initialized = false;
    bool save_disabled = false;
    std::shared_ptr<const void> pending_look;
    bool look_view_changed = false;

private:
    bool make_presentation();
    // The player's sight where the set-up left it, its presentation played out at once.
    void observe_player_cell();
    void fast_forward_presentation();
    bool load_field(const std::string& field_name);
    // Where a stratum of this battle puts its floor and loads its field.
    stratum_target_t stratum_target();
    void show_unit(unit::unit_t& unit);
    // The player's actor, its gauges on the cockpit and the camera following it.
    void show_active_player(const std::shared_ptr<unit::player_unit_t>& player);
    // The same for a restored player, the camera focused on it, and once per battle the field's
    // loss and darkness shown again (battle_core_backup.cpp).
    void show_restored_player(const std::shared_ptr<unit::player_unit_t>& player);
    // On the floor's first placement, a battle count raised by this battle shows rising.
    void show_count_raise(unit::player_unit_t& player);
    void fill_hooks();
    // While the battle was started, has no driver, no scene call waits and nothing plays.
    bool scene_may_take_turn();
    // While the driver waits for the player's input, or the camp is open.
    bool player_may_switch();
    void hand_turn_to_scene();
    // The presentation's requests for the scene become script calls at their labels.
    void serve_scene_requests();

    std::shared_ptr<int> busy_;
    std::shared_ptr<advancer::node_t> idle_watch_;
    std::shared_ptr<void> grid_;
    bare_field_t bare_field_{*this, layer, bare_field_wanted()};
};

// Units that replace a transformed or divided unit come into the running battle (none without
// one).
void install_replacement_spawner();

// Told the new active member once the running battle switched to it: game/ fills it with the
// open camp's listeners (the camp stands above the battle); empty, nobody is told.
std::function<void(std::int32_t id)>& player_switch_link();

}  // namespace rothmel::battle
