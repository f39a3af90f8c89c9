/*
 * Shows a loaded battle on a test stage and lets keys drive it. DecorateUnitsView loads the battle
 * file, builds the floor and hands both to a show node that the core advances each frame. The node
 * queues key presses, answers one when the earlier orders have played, and passes the resulting
 * orders to the presentation through a facade. After each turn it logs what differs from the state
 * it logged before. The show owns the battle, while the presentation holds raw links into it that
 * the destructor takes back.
 */
#include "battle/units_stage.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "base/debug_log.h"
#include "base/localized_path.h"
#include "battle/battle_view.h"
#include "battle/cockpit_start.h"
#include "battle/act/action.h"
#include "battle/act/hud_orders.h"
#include "battle/act/suborder.h"
#include "battle/act/value_orders.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"
#include "battle/units_stage_actors.h"
#include "battle/units_stage_battle.h"
#include "battle/units_stage_keys.h"
#include "framework/camera.h"
#include "framework/core.h"
#include "framework/layer3d.h"
#include "framework/test_stage.h"
#include "presentation/hud/click_wait.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/screen_point.h"
#include "presentation/stage_ambient.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle {
namespace {

// The Lantern Caves floor the battle stands on: layout 1 with seed 7, as the floor stage's.
constexpr std::uint32_t kFloorLayout = 1;
constexpr stratum::seed_words_t kFloorSeeds{7u, 362436069u, 521288629u, 88675123u};
// The radar in the screen's corner.
constexpr std::int32_t kCornerRadar = 1;
// The floor is far wider than the stage's field: the camera comes this much closer to the player.
constexpr float kCameraCloser = 0.3f;
// The party sets out with this many herbs in its bag, known ones, for the floor's thief to steal.
constexpr std::int32_t kBagHerbs = 2;
constexpr std::int32_t kKnown = 2;

// The direction keys by the names the logged routes give them.
const char* key_name_of(std::int32_t direction)
{
    // Only the four straight directions have a key here; an odd, diagonal number would read "?" in
    // a route.
    switch (direction) {
    case 0: return "Up";
    case 2: return "Right";
    case 4: return "Down";
    case 6: return "Left";
    default: return "?";
    }
}

// How the log names the stage's conditions.
const char* condition_name(std::int32_t condition)
{
    switch (condition) {
    case kStageTransformed: return "transformed";
    case kStageScaled: return "scaled";
    case kStageDisguised: return "disguised";
    case kStageBlind: return "blind";
    case kStageTurnLoss: return "losing HP each turn";
    default: return "changed";
    }
}

// Every key code and pad button a frame may report.
constexpr std::uint16_t kLastKeyCode = 0xFF;
constexpr std::uint16_t kPadButtons = 32;

// Window pixels of a field point; none before the camera has drawn a frame.
std::optional<std::string> window_point(const D3DXVECTOR3& point)
{
    const D3DXVECTOR3 window = Interface::project_to_window(point);
    // A projection that is not finite would make lround's result meaningless, so the callers get
    // no point and try again on a later frame.
    if (!std::isfinite(window.x) || !std::isfinite(window.y))
        return std::nullopt;
    return std::to_string(std::lround(window.x)) + "," + std::to_string(std::lround(window.y));
}

// Plays the battle's orders in place of the battle logic, a key at a time once everything before
// it has played.
class units_show_t final : public advancer::node_t {
public:
    // The initialisers lean on each other: floor_ refers into the battle, implement_ takes its
    // extent from floor_, and facade_ wraps implement_. They run in the order the members are
    // declared, so that order must stay.
    units_show_t(core::core_t& core, std::unique_ptr<units_stage_battle_t> battle)
        : advancer::node_t(0), battle_(std::move(battle)), floor_(*battle_->system().floor_holder.floor),
          implement_(Interface::make_implement(core, core.layer3d,
                                               Interface::floor_extent_t{floor_.width(), floor_.height()})),
          facade_(implement_)
    {
        // Values pass through float on the way, so a fallback of 0.1 that is handed back arrives
        // as about 0.1000000015.
        implement_->tuning = [](std::int32_t id, double fallback) {
            return static_cast<double>(config::tuning_float(static_cast<std::uint32_t>(id), static_cast<float>(fallback)));
        };
        link_battle_view(battle_->system(), facade_);
        link_stage_unit_actors(battle_->unit_ops(), implement_);
        battle_->driver().core = &core;
        // The battle's driver plays through this hook, which is why step, attack and skill results
        // are not played again in answer(). The captured pointer stays good because the show owns
        // the battle.
        battle_->driver().play = [this](const act::order_list_t& orders) { play(orders); };
        // A raw pointer into the floor, which the battle owns; the destructor clears it because
        // implement_ is shared and could outlive the floor.
        implement_->minimap = &floor_.map();
        grid_ = floor_.grid_lines();
        const std::shared_ptr<unit::player_unit_t> player = battle_->player();
        start_cockpit(*implement_->cockpit, player.get(), 1);
        implement_->cockpit->set_radar_mode(kCornerRadar);
        // Made before the panels and the first view are played, whose orders name units by serial.
        add_actors();
        join_valet_panels(player.get());
        if (player)
            implement_->set_followed(static_cast<Interface::unit_id_t>(player->serial));
        if (core::camera_block_t* camera = implement_->camera())
            implement_->camera_parameter(Interface::implement_t::kDistance,
                                         camera->field_setting.cameraDistance * kCameraCloser,
                                         std::numeric_limits<float>::quiet_NaN());
        play(battle_->first_view());
        log_player();
        log_routes();
        // These first calls also fill items_seen_, vitals_ and bag_, so that the calls from
        // end_turn() tell only what changed since.
        log_floor_items();
        log_vitals();
        log_bag();
    }
    ~units_show_t() override
    {
        // Done in the destructor's body, while the battle and the presentation both still exist;
        // the members are destroyed right after it.
        unlink_battle_view(battle_->system(), *implement_);
        implement_->minimap = nullptr;
    }

    // Keys and events are taken on every frame, even while orders play: a key press would
    // otherwise be lost, and orders may be waiting for an event's answer. Everything after the
    // engine check needs a still picture.
    void advance(core::frame_t&) override
    {
        read_keys();
        answer_events();
        // Orders can wait in either engine, so both must be empty before the next input may change
        // the battle.
        if (!implement_->front->engine->is_empty() || !implement_->back->engine->is_empty())
            return;
        log_cells();
        // Set by play() and cleared here, so the line appears once for a run of orders, however
        // many play() calls fed it.
        if (playing_) {
            playing_ = false;
            DebugPrintf("TestStage: units orders played");
        }
        log_enemy_sights();
        log_erased_actors();
        if (pending_.empty())
            return;
        // Copied before pop_front(), which destroys the queued element. One input is taken per
        // frame, because answering it may start orders that the following input has to wait for.
        const stage_input_t input = pending_.front();
        pending_.pop_front();
        answer(input);
    }

    units_view_t view() { return {*battle_, facade_}; }

private:
    void add_actors()
    {
        for (const auto& [serial, unit] : battle_->system().units) {
            // Remembers who was there at the start. log_departures() compares against this set,
            // and units that join later are not added to it.
            present_.insert(serial);
            add_stage_unit_actor(*implement_, stage_unit_view(*unit));
        }
    }

    // The companions' HP panels join the cockpit, and the DP panel with them.
    void join_valet_panels(const unit::player_unit_t* player)
    {
        // Set before the join orders are played, so that the panels come up with the player's
        // maximum already known.
        if (player)
            implement_->cockpit->max_dp = static_cast<std::int32_t>(player->max_dp());
        act::order_list_t orders;
        std::int32_t row = 0;
        for (const auto& [serial, unit] : battle_->system().units) {
            // Skips units that are not companions without using up a row, so two companions get
            // rows 0 and 1 even with enemies between them.
            if (!dynamic_cast<const unit::valet_unit_t*>(unit.get()))
                continue;
            auto join = std::make_shared<act::add_valet_cockpit_t>(0);
            join->actor_id = static_cast<std::int32_t>(serial);
            join->valet_unit = static_cast<std::int32_t>(serial);
            join->level = unit->level();
            join->hp = unit->hp();
            join->max_hp = unit->max_hp();
            join->valet_order = {row++, false};
            orders.push_back(std::move(join));
        }
        play(orders);
    }

    // The stage has no scenario: each event an order hands it (a defeated unit's "kill") is
    // answered at once, so that the orders waiting on it go on.
    void answer_events()
    {
        while (!implement_->adv_requests.empty()) {
            // Copied and removed before its callbacks run, as a callback may add further requests
            // to the same queue. The loop then answers those too before the frame goes on.
            const Interface::adv_request_t request = implement_->adv_requests.front();
            implement_->adv_requests.pop_front();
            DebugPrintfW(u"TestStage: units event %s", request.text.c_str());
            if (request.first)
                request.first();
            if (request.second)
                request.second();
        }
    }

    // Keys pressed while orders still play wait their turn.
    void read_keys()
    {
        // The counter is 16 bits wide so that it can pass 0xFF and end the loop; an 8-bit one
        // would wrap to 0 and go on forever. Key codes start at 1, pad buttons at 0.
        for (std::uint16_t code = 1; code <= kLastKeyCode; ++code)
            if (Interface::key_went_down(code))
                queue_inputs({kKeyboardDevice, code});
        for (std::uint16_t button = 0; button < kPadButtons; ++button)
            if (Interface::pad_went_down(button))
                queue_inputs({kPadDevice, button});
    }

    void queue_inputs(const input_event_t& event)
    {
        // One event may stand for several inputs or for none, depending on the bindings; they are
        // queued in the order they come.
        for (const stage_input_t& input : stage_inputs_of(event, bindings_))
            pending_.push_back(input);
    }

    void answer(const stage_input_t& input)
    {
        // The meaning of input.value hangs on the command: a direction for a step, an index into
        // kStageHeroSkills for a skill, a condition number for a condition.
        switch (input.command) {
        case stage_command_t::step:
            // An empty list means the step could not be made, so no turn is ended and nothing is
            // logged but the refusal.
            if (battle_->step_player(input.value).empty())
                DebugPrintf("TestStage: units player cannot step %s", key_name_of(input.value));
            else
                end_turn();
            return;
        case stage_command_t::stay:
            DebugPrintf("TestStage: units player stays");
            // Staying and passing end the turn without looking at a result, unlike a step or an
            // attack, which can come to nothing.
            battle_->stay_player();
            end_turn();
            return;
        case stage_command_t::attack:
            DebugPrintf("TestStage: units player attacks");
            command(battle_->attack());
            return;
        case stage_command_t::skill:
            use(kStageHeroSkills[input.value]);
            return;
        case stage_command_t::throw_potion:
            DebugPrintf("TestStage: units player throws a potion");
            command(battle_->throw_potion());
            return;
        case stage_command_t::pass:
            DebugPrintf("TestStage: units turn passed");
            battle_->pass_turn();
            end_turn();
            return;
        case stage_command_t::condition:
            // Giving or ending a condition does not go through end_turn(), so HP it changes is
            // logged only after the next turn.
            give(input.value);
            return;
        case stage_command_t::end_conditions:
            DebugPrintf("TestStage: units conditions ended");
            play(battle_->end_conditions());
            return;
        }
    }

    void use(std::int32_t skill)
    {
        DebugPrintf("TestStage: units player uses skill 0x%08x", static_cast<unsigned>(skill));
        command(battle_->use_skill(find_skillinf(skill)));
    }

    // A command's turn, already played by the command step; nothing happened when it came back
    // empty.
    void command(const act::order_list_t& orders)
    {
        if (orders.empty())
            DebugPrintf("TestStage: units the command has no turn");
        else
            end_turn();
    }

    // What the turn changed: where the player stands, who left the battle, what lies new, whose
    // HP, MP or TP changed, what the bag holds.
    void end_turn()
    {
        log_player();
        log_departures();
        log_floor_items();
        log_vitals();
        log_bag();
    }

    void log_bag()
    {
        const std::int32_t pieces = units_stage_battle_t::bag_pieces();
        // The optional starts empty and then equals no number, so the first call logs even a bag
        // of 0 pieces.
        if (bag_ == pieces)
            return;
        bag_ = pieces;
        DebugPrintf("TestStage: units the bag holds %d pieces", pieces);
    }

    // Each unit's HP (and the player's MP and TP) when it differs from what was last logged.
    void log_vitals()
    {
        for (const auto& [serial, unit] : battle_->system().units) {
            std::string vitals = "HP " + number_text(unit->hp());
            if (const auto* player = dynamic_cast<const unit::player_unit_t*>(unit.get()))
                vitals += " MP " + std::to_string(player->player_mp()) + " TP " + std::to_string(player->player_tp());
            // A serial not seen before gets an empty text here, which cannot match one starting
            // with "HP ", so a new unit is logged at once.
            std::string& known = vitals_[serial];
            if (known == vitals)
                continue;
            known = vitals;
            DebugPrintf("TestStage: units unit %u has %s", serial, vitals.c_str());
        }
    }

    static std::string number_text(double value)
    {
        char text[32];
        // %g keeps six significant digits: 1234567 and 1234568 both read 1.23457e+06, and
        // log_vitals(), which compares texts, would see no change between them. The result fits
        // the 32 characters with room to spare.
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    void give(std::int32_t condition)
    {
        const char* name = condition_name(condition);
        // Blindness goes to the player, the other conditions to the nearest enemy. Either may be
        // missing, hence the check below.
        const std::shared_ptr<unit::unit_t> unit =
            condition == kStageBlind ? std::shared_ptr<unit::unit_t>(battle_->player()) : battle_->nearest_enemy();
        if (!unit) {
            DebugPrintf("TestStage: units nobody to be %s", name);
            return;
        }
        DebugPrintf("TestStage: units unit %u %s", unit->serial, name);
        play(battle_->give_condition(*unit, condition));
    }

    // The lines are logged before playing, which takes a use's lines over.
    void play(const act::order_list_t& orders)
    {
        // An empty list is let through as well: it logs nothing, but playing_ is still set and the
        // next idle frame reports orders played.
        log_lines(orders);
        act::play_orders(&facade_, orders);
        playing_ = true;
    }

    static void log_lines(const act::order_list_t& orders)
    {
        for (const auto& order : orders) {
            // Lines come in two shapes: as orders of their own, and as suborders inside a skill
            // use, which the second cast opens up.
            if (const auto* line = dynamic_cast<const act::log_t*>(order.get()))
                DebugPrintfW(u"TestStage: units log: %s", std::u16string(line->text.view()).c_str());
            if (const auto* use = dynamic_cast<const act::action_t*>(order.get()))
                log_use_lines(*use);
        }
    }

    // A use with its user and its own lines of the battle log, in the order it keeps them.
    static void log_use_lines(const act::action_t& use)
    {
        DebugPrintf("TestStage: units use 0x%08x by unit %d", static_cast<unsigned>(use.skill.id), use.user.unit);
        for (const auto& suborder : use.suborders)
            if (const auto* line = dynamic_cast<const act::show_log_t<0>*>(suborder.get()))
                DebugPrintfW(u"TestStage: units log: %s", std::u16string(line->text.view()).c_str());
    }

    void log_departures()
    {
        // The loop has no step of its own: erase() invalidates the iterator and returns the next
        // one, so each branch moves on by itself.
        for (auto it = present_.begin(); it != present_.end();) {
            if (battle_->system().find_unit(*it)) {
                ++it;
                continue;
            }
            DebugPrintf("TestStage: units unit %u leaves the battle", *it);
            it = present_.erase(it);
        }
    }

    // Each floor item once, with the keys that walk the player onto it.
    void log_floor_items()
    {
        for (const unit::lower_cell_index_t::entry_t& entry : battle_->system().lowers.entries()) {
            // The cast comes first, so serials of other things on the floor do not enter
            // items_seen_. insert() reports false for a known serial, which makes each item appear
            // once.
            if (!dynamic_cast<unit::litem_t*>(entry.object.get()) || !items_seen_.insert(entry.object->serial).second)
                continue;
            const stratum::horizontal_t at = entry.object->position();
            std::string keys;
            // Directions 0 and 2 become "Up Right", with a space before each key but the first; an
            // empty route is printed as "no way".
            for (const std::int32_t direction : battle_->route_to_cell(at))
                keys += std::string(keys.empty() ? "" : " ") + key_name_of(direction);
            DebugPrintf("TestStage: units item %u lies at cell %d,%d: %s", entry.object->serial, at.x, at.z,
                        keys.empty() ? "no way" : keys.c_str());
        }
    }

    void log_player()
    {
        const std::shared_ptr<unit::player_unit_t> player = battle_->player();
        if (!player)
            return;
        const stratum::horizontal_t at = player->position();
        DebugPrintf("TestStage: units player at cell %d,%d room %d", at.x, at.z,
                    floor_.room_of_cell(stratum::to_grid_no(at)));
    }

    // The keys that walk the player into each other room an enemy stands in, the nearest first.
    void log_routes()
    {
        const std::vector<units_stage_battle_t::room_route_t> routes = battle_->routes_to_enemy_rooms();
        if (routes.empty())
            DebugPrintf("TestStage: units route to no room");
        for (const units_stage_battle_t::room_route_t& route : routes) {
            std::string keys;
            // Each route starts from an empty text, so the keys of one room do not run into the
            // next.
            for (const std::int32_t direction : route.steps)
                keys += std::string(keys.empty() ? "" : " ") + key_name_of(direction);
            DebugPrintf("TestStage: units route to room %d: %s", route.room, keys.c_str());
        }
    }

    // Each enemy's actor as it comes into sight or fades out of it.
    void log_enemy_sights()
    {
        for (const auto& [serial, unit] : battle_->system().units) {
            if (unit::hostile_byte(unit->sides) == 0)
                continue;
            const auto id = static_cast<Interface::unit_id_t>(serial);
            const std::shared_ptr<Interface::actor_t> actor = implement_->find_actor(id);
            if (!actor)
                continue;
            const bool hidden = facade_.is_actor_hidden(id);
            const auto known = sight_.find(serial);
            // No entry counts as a change, so the first look at an enemy is logged whether it is
            // hidden or not.
            if (known != sight_.end() && known->second == hidden)
                continue;
            const std::optional<std::string> point = window_point(actor->position());
            // Leaves the whole loop, since a point that cannot be projected means the camera is
            // not ready for the other units either. sight_ is not yet written, so the next idle
            // frame tries this enemy again.
            if (!point)
                return;
            sight_[serial] = hidden;
            const std::int32_t room = floor_.room_of_cell(stratum::to_grid_no(unit->position()));
            if (hidden)
                DebugPrintf("TestStage: units unit %u in room %d fades out", serial, room);
            else
                DebugPrintf("TestStage: units unit %u in room %d appears at screen %s", serial, room, point->c_str());
        }
    }

    // Each unit's cell, with its actor's place in the window, once it stands somewhere new: what
    // the orders played moved, before they are told played.
    void log_cells()
    {
        for (const auto& [serial, unit] : battle_->system().units) {
            const stratum::horizontal_t at = unit->position();
            const auto known = cells_.find(serial);
            // Compared by cell, so an actor that turns or is moved within the picture without its
            // unit changing cell logs nothing.
            if (known != cells_.end() && known->second == at)
                continue;
            const std::shared_ptr<Interface::actor_t> actor = implement_->find_actor(static_cast<Interface::unit_id_t>(serial));
            const std::optional<std::string> point = actor ? window_point(actor->position()) : std::nullopt;
            // Goes on with the next unit, unlike log_enemy_sights(), because here the point may
            // also be missing for want of an actor. The cell stays unrecorded, so the line follows
            // once the actor can be placed.
            if (!point)
                continue;
            cells_[serial] = at;
            DebugPrintf("TestStage: units unit %u of record 0x%08x at cell %d,%d screen %s", serial,
                        static_cast<unsigned>(unit->race()), at.x, at.z, point->c_str());
        }
    }

    // Each seen unit whose actor is gone from the picture, once.
    void log_erased_actors()
    {
        // Covers only units log_enemy_sights() has recorded, thus hostile ones. Erasing the entry
        // keeps the line from repeating, and an actor that returned would be logged as new.
        for (auto it = sight_.begin(); it != sight_.end();) {
            if (implement_->find_actor(static_cast<Interface::unit_id_t>(it->first))) {
                ++it;
                continue;
            }
            DebugPrintf("TestStage: units unit %u leaves the picture", it->first);
            it = sight_.erase(it);
        }
    }

    // Declared first and so destroyed last of the members, after the facade and the show's share
    // of implement_; floor_ refers into it for the show's whole life.
    std::unique_ptr<units_stage_battle_t> battle_;
    stratum::floor_t& floor_;
    std::shared_ptr<Interface::implement_t> implement_;
    Interface::interface_t facade_;
    // Keeps a share of the grid lines for as long as the show lasts.
    std::shared_ptr<stratum::implement_t::grid_line_t> grid_;
    const key_bindings_t bindings_ = units_stage_key_bindings();
    std::deque<stage_input_t> pending_;
    std::set<serial_t> present_;
    std::set<serial_t> items_seen_;
    std::map<serial_t, bool> sight_;
    std::map<serial_t, std::string> vitals_;
    std::map<serial_t, stratum::horizontal_t> cells_;
    std::optional<std::int32_t> bag_;
    bool playing_ = false;
};

// Returns null, with the reason logged, when the file is missing or the floor cannot be built; the
// caller then leaves the stage empty.
std::unique_ptr<units_stage_battle_t> load_battle(core::core_t& core)
{
    std::uint32_t size = 0;
    // Widened one char at a time for LoadFile, which is right as long as the path is plain ASCII.
    const std::string path(kUnitsBattlePath);
    const local_bytes_t bytes = LoadFile(std::u16string(path.begin(), path.end()), &size);
    if (!bytes) {
        DebugPrintf("TestStage: %s is missing; the battle view stays empty", kUnitsBattlePath);
        return nullptr;
    }
    stratum::floor_holder_t holder;
    // A layout that cannot be built reports by throwing; caught here, it costs the view and not
    // the whole program.
    try {
        stratum::build_floor(holder, kFloorSeeds, &core.draw_nodes, &core.advancers, 0, kFloorLayout, nullptr);
    } catch (const std::exception& e) {
        DebugPrintf("TestStage: units floor layout %u gives no floor: %s", kFloorLayout, e.what());
        return nullptr;
    }
    document_value_t root;
    const std::uint8_t* cursor = bytes.get();
    parse_tagged_document(root, cursor, bytes.get() + size, false);
    // The floor moves from the local holder into the battle, which owns it from here on;
    // units_show_t reaches it through the battle.
    return std::make_unique<units_stage_battle_t>(std::move(holder.floor), root);
}

// Has the shape of an arrange callback. The battle goes unused because the bag is the shared item
// container, and true lets the stage go on.
bool stock_bag(units_stage_battle_t&)
{
    item_t herbs = make_item_ref(kStagePotion, kKnown);
    // One stack with a count of 2 is added, not two separate items.
    herbs.stack.count = kBagHerbs;
    items_container().view_for_update().add(herbs);
    return true;
}

// The result can be dropped: an empty one has already logged its reason, and the core's lists keep
// the show alive.
void Decorate(std::string_view, core::core_t& core) { DecorateUnitsView(core, stock_bag); }

}  // namespace

std::optional<units_view_t> DecorateUnitsView(core::core_t& core, const units_arrange_t& arrange)
{
    std::unique_ptr<units_stage_battle_t> battle = load_battle(core);
    if (!battle)
        return std::nullopt;
    // Checked before arrange runs, so a callback can count on a player being there.
    if (!battle->player()) {
        DebugPrintf("TestStage: %s holds no player; the battle view stays empty", kUnitsBattlePath);
        return std::nullopt;
    }
    // An empty callback is skipped. A given one runs before the show is made, so what it changes
    // belongs to the first picture and the first logged state.
    if (arrange && !arrange(*battle)) {
        DebugPrintf("TestStage: the battle could not be arranged; the battle view stays empty");
        return std::nullopt;
    }
    LightStageModels(core);
    auto show = std::make_shared<units_show_t>(core, std::move(battle));
    core.advancers.add(std::shared_ptr<advancer::node_t>(show));
    // Together with the entry in advancers this is a second share of the show, which keeps it
    // alive after this function returns and its local pointer goes.
    core.lifetime_holds.push_back(show);
    return show->view();
}

void InstallUnitsStage()
{
    // The first function decides whether a stage value is meant for this content, the second fills
    // the stage; neither captures anything, so the content can be stored for later.
    test_stage::stage_content_t content{[](std::string_view value) { return value == kUnitsStageValue; }, Decorate};
    content.keepsCameraStill = true;
    test_stage::AddStageContent(std::move(content));
}

}  // namespace rothmel::battle
