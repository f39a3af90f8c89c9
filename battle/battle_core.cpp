#include "battle/battle_core.h"

#include <cmath>
#include <deque>
#include <limits>
#include <string>

#include "app/settings_values.h"
#include "base/debug_log.h"
#include "battle/battle_floor.h"
#include "battle/battle_seeds.h"
#include "battle/battle_spawns.h"
#include "battle/battle_teardown.h"
#include "battle/battle_view.h"
#include "battle/called_enemies.h"
#include "battle/cockpit_start.h"
#include "battle/floor_object_actors.h"
#include "battle/floor_objects.h"
#include "battle/floor_placement.h"
#include "battle/field_scene.h"
#include "battle/floor_population.h"
#include "battle/logic/actions/reservation_returns.h"
#include "battle/logic/turn/result_presentation.h"
#include "battle/player_placement.h"
#include "battle/resume_point.h"
#include "battle/support/order_stamp.h"
#include "battle/unit/player_moves.h"
#include "battle/unit/unit_cell_snapshot.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"
#include "dungeon/floor_overlays.h"
#include "framework/camera.h"
#include "framework/driver.h"
#include "framework/frame.h"
#include "framework/field_setting.h"
#include "framework/process_body.h"
#include "framework/shared_records.h"
#include "presentation/hud/hud_services.h"
#include "presentation/hud/panel_commands.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/preload_script.h"
#include "presentation/interface/screen_point.h"
#include "presentation/stage_ambient.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle {

namespace {

// The camera above the party: pitched down, close enough for the units to read.
constexpr float kCameraPitch = 0.6f;
constexpr float kCameraDistance = 126.0f;
constexpr double kTitleSeconds = 3.0;
constexpr double kRestSeconds = 2.0;
constexpr double kCountRiseWait = 0.5;
constexpr std::uint32_t kRadarModeVariable = 5;
constexpr std::int32_t kWideBand = 1;
// Two cell words a battle starts without (unset) and a facing it starts with (south).
constexpr std::uint32_t kStartCellVariables[] = {19, 20};
constexpr std::uint32_t kStartFacingVariable = 21;
constexpr std::int32_t kStartFacing = 4;
// The scenery prefers each shape's first model, as every stratum load asks.
constexpr std::int32_t kSceneryMode = 2;
// The set-up's own presentation is played out at once, half a second a pass; a queue that never
// empties is given up on after this many passes.
constexpr double kFastForwardStep = 0.5;
constexpr int kFastForwardPasses = 2400;

// Gives the turn back to the scene once the presentation has played out and the picture has
// rested a while (the camera arrives, the player sees where the party stands); first it hands
// the presentation's requests on.
class idle_watch_t final : public advancer::node_t {
public:
    idle_watch_t(std::function<bool()> quiet, std::function<void()> idle, std::function<void()> serve)
        : advancer::node_t(0), quiet_(std::move(quiet)), idle_(std::move(idle)), serve_(std::move(serve))
    {
    }
    void advance(core::frame_t& frame) override
    {
        serve_();
        if (!quiet_()) {
            rested_ = 0.0;
            return;
        }
        rested_ += frame.delta;
        if (rested_ < kRestSeconds)
            return;
        rested_ = 0.0;
        idle_();
    }

private:
    std::function<bool()> quiet_;
    std::function<void()> idle_;
    std::function<void()> serve_;
    double rested_ = 0.0;
};

}  // namespace

battle_core_t::battle_core_t(const pre_shared::self_t<battle_core_t>& self, bool escape_allowed, bool count_raised)
    : core::stepping::core_t(self, &layer, &runner), escape_allowed(escape_allowed), arrival_pending(!escape_allowed),
      count_raised(count_raised)
{
    // A new battle has no result yet.
    reset_latest_result();
    clear_battle_value(dungeon_instance().for_update());
    for (const std::uint32_t variable : kStartCellVariables)
        set_ivalue(variable, stratum::kMissing);
    set_ivalue(kStartFacingVariable, kStartFacing);
    system.difficulty = &difficulty_record();
    seed_battle(system, current_seed_words());
    runner.script_path = GetBattleReturnScript();
    fill_hooks();
    // The battle steps as long as it lives: the script that made it releases it.
    busy_ = std::make_shared<int>(0);
    busy_tokens.entries.push_back(busy_);
    on_activate();
}

battle_core_t::~battle_core_t()
{
    return_lasting_companions(system);
    keep_battle_resources(battle_script_state(), layer, implement.get());
    if (implement)
        unlink_battle_view(system, *implement);
    unlink_floor_object_actors(system);
    grid_.reset();
    facade.reset();
    implement.reset();
}

battle_core_t* battle_core_t::current()
{
    return dynamic_cast<battle_core_t*>(process::BattleProcess().system());
}

void battle_core_t::activate()
{
    core::stepping::core_t::activate();
    on_activate();
}

double battle_core_t::fast_forward_rate()
{
    return fast_forward_factor(mainSettings.BtlSkipEnable != 0, driver.lock().get());
}

void battle_core_t::fill_hooks()
{
    system_hooks_t& hooks = system.hooks;
    hooks.spawn_unit.set([this](const unit_spawn_t& request) {
        std::shared_ptr<unit::npc_unit_t> unit = spawn_npc(system, request);
        if (unit && !request.no_presentation)
            show_unit(*unit);
        return unit;
    });
    hooks.spawn_valet.set([this](const valet_spawn_t& request) {
        std::shared_ptr<unit::valet_unit_t> valet = spawn_companion(system, request);
        if (valet)
            show_unit(*valet);
        return valet;
    });
    hooks.erase_unit.set([this](serial_t serial) { system.remove_unit(serial); });
    fill_floor_object_hooks(system);
    fill_defeat_drop_hooks(system, drops);
    hooks.object_drop_roll.set([this] { return floor_item_pick(system); });
    hooks.spawn_units.set(
        [this](std::int32_t count, const std::shared_ptr<void>&) { return spawn_reinforcements(system, count); });
    hooks.spawn_wanderers.set([this](stratum::horizontal_t position, std::int32_t movement_kind, std::int32_t count) {
        return spawn_wanderers(system, position, movement_kind, count);
    });
    hooks.call_units_near.set([this](const stratum::both_edge_t& area, std::int32_t direction, std::int32_t count, bool,
                                     float) { return call_enemies_near(system, area, direction, count); });
    // Every floor object keeps other placements off its cell.
    hooks.floor_object_blocks.set([](const unit::lower_t&) { return true; });
    logic::install_reservation_steps(system);
}

bool battle_core_t::load_field(const std::string& field_name)
{
    stratum::floor_t* floor = system.floor_holder.floor.get();
    if (floor == nullptr)
        return true;
    const stratum::seed_words_t seeds{system.seeds[0], system.seeds[1], system.seeds[2], system.seeds[3]};
    const bool placed = load_floor_field(layer, *floor, seeds, kSceneryMode, field_name);
    DebugPrintf("battle: the floor's field is %s (%zu models%s)", field_name.empty() ? "(none)" : field_name.c_str(),
                layer.impl->models.size(), placed ? "" : ", some missing");
    // A field that fails still leaves a floor to stand on.
    return true;
}

stratum_target_t battle_core_t::stratum_target()
{
    return {bare_field_.floor_nodes(), &advancers, [this](const std::string& name) { return load_field(name); }};
}

bool battle_core_t::load_stratum()
{
    const stratum_target_t target = stratum_target();
    return battle::load_stratum(system, target) && make_presentation();
}

bool battle_core_t::load_raw_stratum(std::int32_t kind, std::int32_t id, const std::string& field_name)
{
    const stratum_target_t target = stratum_target();
    return battle::load_raw_stratum(system, target, kind, id, field_name, 2) && make_presentation();
}

bool battle_core_t::make_presentation()
{
    stratum::floor_t* floor = system.floor_holder.floor.get();
    if (floor == nullptr || implement)
        return floor != nullptr;
    core::camera_block_t& camera = *layer.camera->block;
    SetFieldPerspective(camera.field_setting, *defaultPerspective());
    SetFieldCamera(camera.field_setting, graphic::raw_camera_t{0.0f, 0.0f, 0.0f, 0.0f, kCameraPitch, kCameraDistance});
    // The field was loaded before: its setting only reaches the camera through a reset.
    camera.reset_from_field_setting();
    implement = Interface::make_implement(*this, &layer, Interface::floor_extent_t{floor->width(), floor->height()});
    implement->tuning = [](std::int32_t id, double fallback) {
        return static_cast<double>(config::tuning_float(static_cast<std::uint32_t>(id), static_cast<float>(fallback)));
    };
    implement->minimap = &floor->map();
    implement->room_at = [floor](std::int32_t x, std::int32_t z) { return floor->room_index_at({x, z}).first; };
    implement->touch_cells = [floor](const std::vector<std::int32_t>& cells) { floor->mark_seen_list(cells); };
    facade = std::make_unique<Interface::interface_t>(implement);
    link_battle_view(system, *facade);
    link_floor_object_actors(system, *facade, [this] { return init_token != nullptr; });
    Interface::preload_hooks().battle = implement;
    grid_ = floor->grid_lines();
    LightStageModels(*this);
    idle_watch_ = std::make_shared<idle_watch_t>([this] { return scene_may_take_turn(); },
                                                 [this] { hand_turn_to_scene(); }, [this] { serve_scene_requests(); });
    advancers.add(idle_watch_);
    DebugPrintf("battle: floor %d entered: %dx%d cells, %d rooms", static_cast<int>(floor_number(system.floor_state.word)),
                floor->width(), floor->height(), floor->room_count());
    return true;
}

void battle_core_t::show_unit(unit::unit_t& unit)
{
    if (implement)
        add_battle_unit_actor(*implement, battle_unit_view(unit));
}

bool battle_core_t::set_player(stratum::horizontal_t position, std::int32_t direction)
{
    const std::optional<std::int32_t> id = active_party_member();
    if (!id)
        return false;
    const set_player_result_t result = battle::set_player(system, *id, script_cell(position), direction);
    if (!result.ok)
        return false;
    show_active_player(result.player);
    if (arrival_pending)
        show_count_raise(*result.player);
    arrival_pending = false;
    DebugPrintf("battle: player 0x%08x placed at cell %d,%d with %zu companions", static_cast<unsigned>(*id),
                result.player->position().x, result.player->position().z, result.valets.size());
    for (const std::shared_ptr<unit::valet_unit_t>& valet : result.valets)
        if (valet)
            DebugPrintf("battle: companion 0x%08x placed at cell %d,%d", static_cast<unsigned>(valet->race()),
                        valet->position().x, valet->position().z);
    return true;
}

void battle_core_t::show_active_player(const std::shared_ptr<unit::player_unit_t>& player)
{
    show_unit(*player);
    if (!implement)
        return;
    start_cockpit(*implement->cockpit, player.get(), static_cast<std::int32_t>(floor_number(system.floor_state.word)));
    implement->set_followed(static_cast<Interface::unit_id_t>(player->serial));
}

void battle_core_t::show_count_raise(unit::player_unit_t& player)
{
    if (!count_raised || !facade)
        return;
    count_raised = false;
    const std::int32_t count = player.player_mp();
    const std::int32_t maximum = player.player_max_mp();
    // The gauge opens at the count before the rise, then rises with its chime.
    Interface::make_show_consumed_callback(*facade, count - 1, maximum, true)->function();
    facade->get_container()
        ->push(facade->wait_time(kCountRiseWait))
        ->push(Interface::make_show_consumed_callback(*facade, count, maximum, false))
        ->push(facade->call([] { Interface::play_hud_sound(u"sc299"); }));
    DebugPrintf("battle: the battle count rises to %d of %d", static_cast<int>(count), static_cast<int>(maximum));
}

bool battle_core_t::player_may_switch()
{
    const std::shared_ptr<main_t> running = driver.lock();
    return (running && !running->ended && running->ready_for_input()) || process::CampProcess().body != nullptr;
}

bool battle_core_t::switch_active_player(std::int32_t id)
{
    if (!player_may_switch()) {
        DebugPrintf("battle: error: member 0x%08x cannot become the active player while the player has no control",
                    static_cast<unsigned>(id));
        return false;
    }
    const serial_t before = system.active_player_serial();
    if (!battle::switch_active_player(system, id))
        return false;
    if (implement && before != 0)
        implement->erase_actor(static_cast<Interface::unit_id_t>(before));
    if (const std::shared_ptr<unit::player_unit_t> player = system.active_player())
        show_active_player(player);
    // A member exchanged for another is where a save made now resumes.
    if (before != 0) {
        mark_resume_point_due();
        store_due_resume_point();
    }
    if (player_switch_link())
        player_switch_link()(id);
    return true;
}

serial_t battle_core_t::add_any_unit(std::int32_t id, stratum::horizontal_t position, std::int32_t direction,
                                     std::int32_t a, std::int32_t b)
{
    return add_unit_by_script(system, id, script_cell(position), direction, a, b);
}

void battle_core_t::finish_setup()
{
    if (!init_token)
        return;
    init_token.reset();
    for (const auto& [serial, unit] : system.units)
        if (unit)
            show_unit(*unit);
    // Objects a restore rebuilt were laid without the hooks that queue their actors.
    if (implement)
        for (const unit::lower_cell_index_t::entry_t& entry : system.lowers.entries())
            if (entry.object)
                add_floor_object_actor(*implement, *entry.object);
    observe_player_cell();
    initialized = true;
}

void battle_core_t::observe_player_cell()
{
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    if (!player)
        return;
    ++order_stamp();
    act::order_list_t orders;
    // As after a move onto the cell: the room he stands in is entered, so the radar shows it.
    const stratum::grid_no cell = unit::unit_cell(*player);
    unit::player_turn_observe(orders, *player, cell, cell, true, false);
    if (orders.empty() || !facade)
        return;
    act::play_orders(facade.get(), orders);
    fast_forward_presentation();
}

void battle_core_t::fast_forward_presentation()
{
    const std::shared_ptr<driver::container_t> queue = facade->get_container();
    int passes = 0;
    for (bool playing = !queue->engine->is_empty(); playing && passes < kFastForwardPasses; ++passes)
        playing = queue->drive_once(kFastForwardStep);
    if (passes == kFastForwardPasses && !queue->engine->is_empty())
        DebugPrintf("battle: error: the set-up's presentation did not play out in %d passes", kFastForwardPasses);
}

void battle_core_t::start_battle()
{
    finish_setup();
    run_token.reset();
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    if (!player || !facade)
        return;
    const std::optional<std::u16string> name = floor_name_with_number(get_ivalue(kFloorSerialVariable));
    const std::u16string title = name.value_or(u"");
    auto token = std::make_shared<int>(0);
    const driver::node_ptr shown = facade->get_container()->push(
        Interface::make_show_caption_callback(*facade, basic_string_t<char16_t>(title), token, kWideBand));
    shown->push(facade->wait_time(kTitleSeconds))->push(facade->callback(token));
    facade->get_container()->push(facade->dash_to_rect(player->area(), std::numeric_limits<float>::quiet_NaN()));
    implement->cockpit->set_radar_mode(get_ivalue(kRadarModeVariable));
    DebugPrintfW(u"battle: floor title %s", title.c_str());
    mark_resume_point_due();
    facade->get_container()->push(facade->call([this] {
        if (driver.expired())
            driver = start_battle_driver(system, *this, *facade);
    }));
}

bool battle_core_t::scene_may_take_turn()
{
    return !run_token && driver.expired() && runner.calls.empty() && implement->front->engine->is_empty() &&
           implement->back->engine->is_empty();
}

namespace {

// Scene labels are plain ASCII; anything else cannot name one.
std::string narrow_label(std::u16string_view text)
{
    std::string label;
    for (const char16_t c : text)
        label.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return label;
}

// Where the camera shows a unit's actor, for the log.
void log_on_screen(Interface::implement_t& implement, const char* who, serial_t serial)
{
    const std::shared_ptr<Interface::actor_t> actor = implement.find_actor(static_cast<Interface::unit_id_t>(serial));
    if (!actor)
        return;
    const D3DXVECTOR3 window = Interface::project_to_window(actor->position());
    if (std::isfinite(window.x) && std::isfinite(window.y))
        DebugPrintf("battle: %s %u shows at window %ld,%ld", who, serial, std::lround(window.x), std::lround(window.y));
}

}  // namespace

void battle_core_t::serve_scene_requests()
{
    std::deque<Interface::adv_request_t>& requests = implement->adv_requests;
    while (!requests.empty()) {
        Interface::adv_request_t request = std::move(requests.front());
        requests.pop_front();
        DebugPrintfW(u"battle: the scene is called at %s", request.text.c_str());
        runner.queue({basic_string_t<char16_t>(), basic_string_t<char>(narrow_label(request.text)),
                      std::move(request.first), std::move(request.second)});
    }
}

void battle_core_t::hand_turn_to_scene()
{
    DebugPrintf("battle: the scene takes the turn");
    log_on_screen(*implement, "player", system.active_player_serial());
    for (const std::weak_ptr<unit::unit_t>& weak : system.boss_units)
        if (const std::shared_ptr<unit::unit_t> boss = weak.lock())
            log_on_screen(*implement, "boss", boss->serial);
    runner.queue({basic_string_t<char16_t>(), basic_string_t<char>(kSceneTurnLabel), nullptr, nullptr});
}

std::function<void(std::int32_t id)>& player_switch_link()
{
    static std::function<void(std::int32_t id)> link;
    return link;
}

void install_replacement_spawner()
{
    logic::replacement_spawner_link().set([](const logic::replacement_spawn_t& spawn) -> std::shared_ptr<unit::unit_t> {
        battle_core_t* core = battle_core_t::current();
        if (core == nullptr)
            return nullptr;
        unit_spawn_t request;
        request.record = spawn.kind;
        request.cell = spawn.cell;
        request.facing = spawn.facing;
        request.level = spawn.level;
        request.boss = spawn.boss;
        request.variant = spawn.hostile_mark;
        request.counter = spawn.token;
        return core->system.hooks.spawn_unit.call_or(nullptr, request);
    });
}

}  // namespace rothmel::battle
