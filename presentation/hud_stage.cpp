/*
 * Plays a JSON script of HUD changes on the test stage in a loop. DecorateHud loads the script,
 * parses the unit part and the HUD list from the same text and hands both to a hud_show_t. Each
 * round places the units anew and links the HUD steps into one chain of driver nodes, and advance
 * starts the next round once the chain's last node has finished. Callbacks in the chain capture
 * the show itself, so it has to outlive them; the core's lifetime_holds keeps it.
 */
#include "presentation/hud_stage.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/json.h"
#include "base/localized_path.h"
#include "dungeon/rogue_map.h"
#include "framework/core.h"
#include "framework/test_stage.h"
#include "presentation/hud/hp_drawer.h"
#include "presentation/hud/log_commands.h"
#include "presentation/hud/overlay_commands.h"
#include "presentation/hud/panel_commands.h"
#include "presentation/hud/radar.h"
#include "presentation/hud_stage_waits.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/battle_script.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/marker.h"
#include "presentation/interface/screen_point.h"
#include "presentation/stage_ambient.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel::Interface {
namespace {

// Parsing stops once this many steps are stored; later entries are dropped without a message.
constexpr std::size_t kMostHudSteps = 256;
constexpr int kHudLoggedRounds = 3;
constexpr std::int32_t kRadarCellPixels = 8;
// How far a number pop stands above its cell once risen, in logical pixels.
constexpr float kPopRisenHeight = 150.0f;

struct hud_step_t {
    std::string op;  // "hp", "mp", "tp", "dp", "level", "valet", "leave", "caption", "wait", "mark", "loss",
                     // "dark", "alert", "pop", "radar", "blip", "log", "scope", and those that wait on
                     // the player: "notice", "query", "help", "arrow"
    double value = 0.0;
    double maximum = 0.0;
    // The meaning of these fields depends on op: "pop" reads unit and record as the x and z of a
    // floor cell, while "valet" passes them on as unit and record.
    std::int32_t unit = 0;
    std::int32_t record = 0;
    // A nonzero number asks "hp", "mp", "tp", "dp" and "loss" to apply at once. Elsewhere it is
    // the radar mode, the marker kind, the scope's size class, the valet's order or the popped
    // number.
    std::int32_t number = 0;
    double time = 0.0;
    std::u16string text;
};

double member_number(const picojson::object& object, const char* key)
{
    // A missing member and one that is not a number both read as 0, so a script may leave out what
    // a step does not use.
    const auto found = object.find(key);
    return found != object.end() && found->second.is<double>() ? found->second.get<double>() : 0.0;
}

std::int32_t member_int(const picojson::object& object, const char* key)
{
    // Casting a double outside the 32-bit range is undefined, so NaN, infinities and magnitudes
    // from 2e9 up give 0. Fractions are cut toward zero: 2.9 gives 2.
    const double value = member_number(object, key);
    return std::isfinite(value) && std::fabs(value) < 2e9 ? static_cast<std::int32_t>(value) : 0;
}

// The HUD's steps and the actor record of the player's portrait.
struct hud_list_t {
    std::int32_t portrait = 0;
    std::vector<hud_step_t> steps;
};

hud_list_t parse_hud_list(std::string_view text)
{
    hud_list_t list;
    std::vector<hud_step_t>& steps = list.steps;
    picojson::value root;
    // Text that does not parse, or whose root is not an object, gives an empty list with portrait
    // 0.
    if (!ParseJsonText(kHudScriptPath, text, root).empty() || !root.is<picojson::object>())
        return list;
    // Read before the "hud" list is looked up, so the portrait is kept even when that list is
    // missing.
    list.portrait = member_int(root.get<picojson::object>(), "portrait");
    const auto found = root.get<picojson::object>().find("hud");
    if (found == root.get<picojson::object>().end() || !found->second.is<picojson::array>())
        return list;
    for (const picojson::value& entry : found->second.get<picojson::array>()) {
        // An entry that is not an object ends the list here, whereas an object without a string
        // "op" is skipped and reading goes on.
        if (steps.size() >= kMostHudSteps || !entry.is<picojson::object>())
            break;
        const picojson::object& object = entry.get<picojson::object>();
        hud_step_t step;
        const auto op = object.find("op");
        if (op == object.end() || !op->second.is<std::string>())
            continue;
        step.op = op->second.get<std::string>();
        step.value = member_number(object, "value");
        step.maximum = member_number(object, "max");
        step.unit = member_int(object, "unit");
        step.record = member_int(object, "record");
        step.number = member_int(object, "number");
        // A negative time counts as 0, so the waits built from it are never given a negative
        // length.
        step.time = std::max(member_number(object, "time"), 0.0);
        if (const auto caption = object.find("text"); caption != object.end() && caption->second.is<std::string>())
            JsonStringToWide(caption->second.get<std::string>(), step.text);
        steps.push_back(std::move(step));
    }
    return list;
}

// Plays the unit steps and the HUD steps, and starts both again once the HUD's chain has ended.
class hud_show_t final : public advancer::node_t {
public:
    // The initialisers read the size from script_, not from the parameter, which has already been
    // moved from. Moving list.steps leaves list.portrait usable in the body.
    hud_show_t(core::core_t& core, battle_script_t script, hud_list_t list)
        : advancer::node_t(0), script_(std::move(script)), steps_(std::move(list.steps)),
          implement_(make_implement(core, core.layer3d, floor_extent_t{script_.width, script_.height})),
          facade_(implement_)
    {
        build_floor_map();
        // The demo's tuning values, as a battle's presentation reads them.
        implement_->tuning = [](std::int32_t id, double fallback) {
            // The value passes through float both ways, so a fallback that float cannot hold
            // exactly comes back rounded.
            return static_cast<double>(config::tuning_float(static_cast<std::uint32_t>(id), static_cast<float>(fallback)));
        };
        cockpit_t& cockpit = *implement_->cockpit;
        cockpit.max_dp = 300;
        cockpit.make_drawers(list.portrait, 1, drawer_values_t{100.0, 5, 0}, drawer_values_t{100.0, 5, 100}, 1);
        begin_round();
    }

    // The presentation holds a plain pointer into floor_map_, and other owners may keep the
    // presentation alive after this object; the pointer is cleared before the map goes.
    ~hud_show_t() override { implement_->minimap = nullptr; }

    void advance(core::frame_t&) override
    {
        // The tail is the last node of the chain, so its end means that the whole round is over,
        // including steps that wait on the player.
        if (tail_ && tail_->finished)
            begin_round();
    }

private:
    // An open floor of the stage's size gives the radar a map to draw the markers on.
    void build_floor_map()
    {
        floor_map_->BuildOpenField(script_.width, script_.height);
        // On failure minimap is not set, and the show goes on without a map for the radar.
        if (!floor_map_->InitMinimap(kRadarCellPixels, true)) {
            DebugPrintf("TestStage: the radar's map could not be made; the radar stays empty");
            return;
        }
        implement_->minimap = floor_map_.get();
    }

    void begin_round()
    {
        ++round_;
        // Erasing first lets a unit that moved or changed in the last round start again from its
        // place in the script, without a second actor under the same id.
        for (const presentation::unit_view_t& unit : script_.units) {
            implement_->erase_actor(unit.id);
            implement_->add_unit_actor(unit);
        }
        play_battle_script(facade_, script_, script_hooks_t{});
        // The zero wait gives the chain a head to link to, so a round has a tail to watch even
        // when the step list is empty.
        driver::node_ptr first = facade_.wait_time(0.0);
        driver::node_ptr tail = first;
        for (const hud_step_t& step : steps_)
            tail = append(tail, step);
        tail_ = tail;
        // Only the head is pushed; the other nodes hang from it and follow in order.
        implement_->back->push(first);
    }

    // Links the nodes of one step behind tail and returns the new last node, to which the next
    // step is linked. The chain is built whole at the start of a round, so whatever must happen at
    // the step's own moment goes into a facade call.
    driver::node_ptr append(driver::node_ptr tail, const hud_step_t& step)
    {
        // The log line is a node of its own ahead of the step, so it is printed when the chain
        // gets there. From the fourth round on it is left out, which keeps the endless loop from
        // filling the log.
        if (round_ <= kHudLoggedRounds)
            tail = tail->push(facade_.call([op = step.op, value = step.value, maximum = step.maximum] {
                DebugPrintf("TestStage: hud step %s %g/%g", op.c_str(), value, maximum);
            }));
        const bool at_once = step.number != 0;
        if (step.op == "hp")
            return tail->push(make_player_hp_callback(facade_, step.value, step.maximum, at_once));
        if (step.op == "mp")
            return tail->push(make_show_consumed_callback(facade_, static_cast<std::int32_t>(step.value),
                                                          static_cast<std::int32_t>(step.maximum), at_once));
        if (step.op == "tp")
            return tail->push(make_tp_callback(facade_, 0, static_cast<std::int32_t>(step.value),
                                               static_cast<std::int32_t>(step.maximum), at_once));
        if (step.op == "dp")
            return tail->push(make_change_dp_callback(facade_, static_cast<std::int32_t>(step.value), at_once));
        if (step.op == "level")
            return tail->push(make_player_level_callback(facade_, static_cast<std::int32_t>(step.value)));
        if (step.op == "valet")
            return tail->push(make_add_valet_callback(facade_, step.unit, step.record, 1, step.value, step.maximum,
                                                      valet_order_t{step.number, false}, false));
        if (step.op == "leave")
            return tail->push(facade_.call([this, unit = step.unit] {
                implement_->cockpit->remove_valet_drawer(unit, false);
            }));
        if (step.op == "caption") {
            // The empty callback after the wait owns a copy of the token, so the token given to
            // the caption stays alive at least until step.time has passed.
            auto token = std::make_shared<int>(0);
            tail = tail->push(make_show_caption_callback(facade_, basic_string_t<char16_t>(step.text.c_str()), token,
                                                         step.number));
            tail = tail->push(facade_.wait_time(step.time));
            return tail->push(facade_.call([token] {}));
        }
        if (step.op == "wait")
            return tail->push(facade_.wait_time(step.time));
        if (step.op == "loss")
            return tail->push(make_show_loss_callback(facade_, step.value != 0.0, at_once));
        if (step.op == "dark")
            return tail->push(make_dark_callback(facade_, static_cast<float>(step.value), 1));
        if (step.op == "alert")
            return tail->push(make_show_alert_callback(facade_, step.value != 0.0));
        if (step.op == "pop") {
            // The number is passed shifted up by 20 bits: 12 becomes 12582912. Up to 2047 the
            // result fits in 32 bits.
            tail = tail->push(make_pop_number_callback(facade_, step.number << 20, step.unit, step.record));
            return tail->push(facade_.call([this, x = step.unit, z = step.record] { log_pop(x, z); }));
        }
        if (step.op == "scope")
            return tail->push(facade_.call([this, on = step.value != 0.0, size = step.number] { set_scope(on, size); }));
        if (step.op == "notice")
            return tail->push(make_stage_notice(*implement_, step.text));
        if (step.op == "query")
            return tail->push(make_stage_query(*implement_, step.text));
        if (step.op == "help")
            return tail->push(make_stage_help(*implement_));
        if (step.op == "arrow")
            return tail->push(make_stage_arrow(*implement_, step.unit));
        if (step.op == "radar")
            return tail->push(
                facade_.call([this, mode = step.number] { implement_->cockpit->set_radar_mode(mode); }));
        // A negative number is raised to 0 before the cast, which would otherwise turn it into a
        // huge unsigned value.
        if (step.op == "log")
            return tail->push(make_log_callback(facade_, static_cast<std::uint64_t>(std::max(step.number, 0)),
                                                basic_string_t<char16_t>(step.text.c_str())));
        if (step.op == "blip")
            return tail->push(facade_.call([this, unit = step.unit, kind = step.number] { show_blip(unit, kind); }));
        if (step.op == "mark")
            return tail->push(facade_.call([this] { log_bar(); }));
        // Printed while the chain is being built, so once per round. Returning the tail unchanged
        // links the next step straight to the previous one.
        DebugPrintf("%s: hud step \"%s\" is not understood; skipped", kHudScriptPath, step.op.c_str());
        return tail;
    }

    // The bar's full rectangle and value and the HP glyphs' rectangles, in window pixels, for the
    // drawn-picture checks.
    void log_bar()
    {
        const std::shared_ptr<pc_drawer_t>& panel = implement_->cockpit->pc_drawer;
        const auto& screen = core::core_t::screen_bone;
        // The bar, or the screen's matrix, may not exist yet; the mark then logs nothing.
        if (!panel || !panel->bar || !screen)
            return;
        const widget::rect_t& bar = panel->layout->bar;
        const float ox = panel->bone->_41;
        const float oy = panel->bone->_42;
        // Adds the panel's offset, then applies the screen's scale and shift. With ox 20, x 10,
        // scale 2 and shift 5 the result is 2 * 30 + 5 = 65.
        const auto at = [&](float x, float y) {
            return std::to_string(std::lround(screen->_41 + screen->_11 * (ox + x))) + "," +
                   std::to_string(std::lround(screen->_42 + screen->_22 * (oy + y)));
        };
        DebugPrintf("TestStage: hud hp bar %d/%d from %s to %s", panel->hp.shown_integer(), panel->maximum,
                    at(bar.left, bar.top).c_str(), at(bar.right, bar.bottom).c_str());
        std::string glyphs;
        // A number widget that does not exist adds no glyphs, so the line is still logged.
        for (const auto& number : {panel->current_number, panel->maximum_number})
            for (const widget::image_text_t::glyph_t& glyph : number ? number->glyphs() : no_glyphs())
                glyphs += " " + glyph_box_text(*glyph.box, at);
        DebugPrintf("TestStage: hud hp glyphs%s", glyphs.c_str());
    }

    // Returns a reference to one lasting empty vector, so that log_bar's loop has something to
    // range over when a number is missing.
    static const std::vector<widget::image_text_t::glyph_t>& no_glyphs()
    {
        static const std::vector<widget::image_text_t::glyph_t> none;
        return none;
    }

    // A glyph's drawn rectangle, "left,top,right,bottom" in window pixels.
    template <class To_window>
    static std::string glyph_box_text(const widget::image_box_t& box, const To_window& at)
    {
        // The bounds start inside out, so the first corner sets all four and the corners may come
        // in any order. The upper bounds start at -FLT_MAX because FLT_MIN is a small positive
        // number.
        float left = FLT_MAX, top = FLT_MAX, right = -FLT_MAX, bottom = -FLT_MAX;
        for (const D3DXVECTOR2& corner : box.corners()) {
            left = std::min(left, corner.x);
            top = std::min(top, corner.y);
            right = std::max(right, corner.x);
            bottom = std::max(bottom, corner.y);
        }
        return at(left, top) + "," + at(right, bottom);
    }

    // Where a number pop over the cell stands once risen, in window pixels.
    void log_pop(std::int32_t x, std::int32_t z) const
    {
        const D3DXVECTOR3 cell(implement_->floor.cell_to_world_x(x), 0.0f, implement_->floor.cell_to_world_z(z));
        const D3DXVECTOR3 window = project_to_window(cell);
        // Window y grows downward, so the rise is subtracted. It is in logical pixels and is
        // scaled first: at a scale of 1.5, 150 becomes 225 window pixels.
        DebugPrintf("TestStage: hud pop at %ld,%ld", std::lround(window.x),
                    std::lround(window.y - kPopRisenHeight * logical_pixel_scale()));
    }

    // The scope shows while the stage holds its target.
    void set_scope(bool on, std::int32_t size_class)
    {
        // Dropping the token is all that turning off takes. Turning on drops the old one as well,
        // so each scope gets a fresh target.
        scope_target_.reset();
        if (!on)
            return;
        scope_target_ = std::make_shared<int>(0);
        implement_->cockpit->set_scope(size_class, scope_target_, false);
    }

    // Shows the unit's marker of the kind through its category and logs where the radar centres it.
    void show_blip(std::int32_t unit, std::int32_t kind)
    {
        const std::shared_ptr<actor_t> actor = implement_->find_actor(unit);
        if (!actor)
            return;
        actor->marker.set_kind(kind, 0);
        // The bit is added and not taken away again, so a category shown once stays in the mask
        // for later steps and rounds.
        implement_->category_mask |= marker_category_bit(kind);
        // Comes after the kind and the mask are set and before visible is read, so that the check
        // below sees the marker's new state.
        actor->marker.update(*implement_);
        D3DXVECTOR2 centre;
        const std::shared_ptr<radar_t>& radar = implement_->cockpit->radar;
        // A marker that is hidden, or for which the radar gives no centre, is not logged.
        if (!actor->marker.visible || !radar || !radar->marker_centre(actor->position(), centre))
            return;
        DebugPrintf("TestStage: hud radar marker of unit %d kind %d at %ld,%ld", unit, kind, std::lround(centre.x),
                    std::lround(centre.y));
    }

    // Members are initialised in this order, and implement_ is built from script_'s width and
    // height, so script_ must stay ahead of it.
    battle_script_t script_;
    std::vector<hud_step_t> steps_;
    // Declared before implement_, so it is destroyed after this object has released the
    // presentation that points to it.
    std::unique_ptr<ROGUE::CRogueMap> floor_map_ = std::make_unique<ROGUE::CRogueMap>();
    std::shared_ptr<implement_t> implement_;
    interface_t facade_;
    // The last node of the running round, replaced by begin_round.
    driver::node_ptr tail_;
    std::shared_ptr<int> scope_target_;
    int round_ = 0;
};

void DecorateHud(std::string_view, core::core_t& core)
{
    std::uint32_t size = 0;
    // Widens the path one char at a time, which is right only while the path is plain ASCII.
    const std::u16string path(kHudScriptPath, kHudScriptPath + std::char_traits<char>::length(kHudScriptPath));
    const local_bytes_t bytes = LoadFile(path, &size);
    if (!bytes) {
        DebugPrintf("TestStage: %s is missing; the HUD stays empty", kHudScriptPath);
        return;
    }
    // A view into bytes without a copy, so bytes must live until both parsers below are done.
    const std::string_view text(reinterpret_cast<const char*>(bytes.get()), size);
    battle_script_t script;
    // A unit script that does not parse leaves the stage without the show, even if the HUD list is
    // good.
    if (!parse_battle_script(kHudScriptPath, text, script))
        return;
    LightStageModels(core);
    auto show = std::make_shared<hud_show_t>(core, std::move(script), parse_hud_list(text));
    // The first call gets the show advanced with the core; the second holds a shared pointer to it
    // after this function's own is gone.
    core.advancers.add(std::shared_ptr<advancer::node_t>(show));
    core.lifetime_holds.push_back(show);
}

}  // namespace

// Only registers the content; DecorateHud is offered for a stage value that equals kHudStageValue
// exactly.
void InstallHudStage()
{
    test_stage::AddStageContent({[](std::string_view value) { return value == kHudStageValue; }, DecorateHud});
}

}  // namespace rothmel::Interface
