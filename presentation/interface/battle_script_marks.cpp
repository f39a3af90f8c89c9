/*
 * Turns the decorating steps of a list into commands on a driver chain. A table pairs operation
 * names with functions, and append_decoration_step wraps the matching one in a call, so its units
 * are looked up when that call runs. "effect" stays outside the table because it yields a node of
 * its own, built while the chain is laid out. The marker functions also report the resulting
 * visibility through the marker hook.
 */
#include "presentation/interface/battle_script_marks.h"

#include <bit>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/aura.h"
#include "presentation/interface/effect_command.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/fly.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/marker.h"
#include "presentation/interface/screen_flash.h"
#include "presentation/interface/singly.h"
#include "zentlib/data/document.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::Interface {

namespace {

using action_t = void (*)(implement_t& implement, const script_step_t& step, const script_hooks_t& hooks);

// The far corner is the near one plus the actor's size: an actor of 2 cells at (3, 4) spans (3, 4)
// to (5, 6).
stratum::both_edge_t cell_rect(const actor_t& actor)
{
    return {{actor.cell_x, actor.cell_z}, {actor.cell_x + actor.cells, actor.cell_z + actor.cells}};
}

void show_footer(implement_t& implement, const script_step_t& step, const script_hooks_t&)
{
    if (const std::shared_ptr<actor_t> actor = implement.find_actor(step.unit))
        actor->footer_hp(step.number, step.maximum, step.value);
}

// The icons of the list; an aura of the kind numbered (0: none) with the value as both parameters.
void show_conditions(implement_t& implement, const script_step_t& step, const script_hooks_t&)
{
    const std::shared_ptr<actor_t> actor = implement.find_actor(step.unit);
    if (!actor)
        return;
    // Stays empty for number 0, and is still handed over together with the icons.
    std::vector<condition_aura_entry_t> auras;
    if (step.number != 0)
        auras.push_back({step.number, static_cast<float>(step.value), static_cast<float>(step.value)});
    actor->set_conditions(step.list, auras);
}

// The record numbered from the unit to each unit of the list.
void play_one_shot(implement_t& implement, const script_step_t& step, const script_hooks_t&)
{
    const std::shared_ptr<actor_t> source = implement.find_actor(step.unit);
    if (!source)
        return;
    // Filled in step, so entry i of both belongs to the same actor. An id without an actor is left
    // out of both: the list {2, 9, 3} without a unit 9 gives two entries each.
    std::vector<unit_id_t> units;
    std::vector<stratum::both_edge_t> targets;
    for (const std::int32_t id : step.list) {
        if (const std::shared_ptr<actor_t> target = implement.find_actor(id)) {
            units.push_back(id);
            targets.push_back(cell_rect(*target));
        }
    }
    const volume_function_t volume = [&implement](rs_volume_t& v, unit_id_t unit) { return unit_volume(implement, v, unit); };
    // The returned object's function is run right here, inside the step's own call, instead of
    // being pushed onto the chain.
    play_singly(implement, step.number, cell_rect(*source), units, targets, volume)->function();
}

// From the unit to the first unit of the list over the step's time, the value high, at the step's
// scale.
fly_request_t throw_request(implement_t& implement, const script_step_t& step)
{
    fly_request_t request;
    const std::shared_ptr<actor_t> from = implement.find_actor(step.unit);
    const std::shared_ptr<actor_t> to = step.list.empty() ? nullptr : implement.find_actor(step.list.front());
    // Both ends are set together or not at all; if either actor is missing, position and target
    // keep the request's defaults.
    if (from && to) {
        request.position = from->position();
        request.target = to->position();
    }
    request.scale = static_cast<float>(step.scale);
    // These two fields carry the bits of a float, not a converted number: a time of 1.0 is stored
    // as 0x3F800000. The double is narrowed first because bit_cast needs both types to have the
    // same size.
    request.first_value = std::bit_cast<std::uint32_t>(static_cast<float>(step.time));
    request.second_value = std::bit_cast<std::uint32_t>(static_cast<float>(step.value));
    return request;
}

void throw_item(implement_t& implement, const script_step_t& step, const script_hooks_t&)
{
    make_fly_appearance(implement, throw_request(implement, step), kFlyItemMotion);
}

void throw_ball(implement_t& implement, const script_step_t& step, const script_hooks_t&)
{
    make_fly_temari(implement, throw_request(implement, step), static_cast<std::uint32_t>(step.number));
}

void flash(implement_t& implement, const script_step_t& step, const script_hooks_t&)
{
    playScreenFlash(implement.core, step.number, step.time);
}

void report_markers(implement_t& implement, const script_hooks_t& hooks)
{
    // Calling an empty std::function throws, so an unset hook ends the report here. Otherwise it
    // hears about every actor, changed or not.
    if (!hooks.marker)
        return;
    for (const auto& [id, actor] : implement.actors)
        hooks.marker(id, actor->marker.visible);
}

// Marks the units of the list (every kind of marker of theirs shows once nothing hides it).
void mark(implement_t& implement, const script_step_t& step, const script_hooks_t& hooks)
{
    implement.category_mask = 0;
    // The set drops repeated ids: a list {3, 1, 3} marks units 1 and 3.
    mark_units(implement, std::set<std::int32_t>(step.list.begin(), step.list.end()));
    report_markers(implement, hooks);
}

// Saves the revealed markers as a saved battle would, hides them all and marks the units read back.
void keep_markers(implement_t& implement, const script_step_t&, const script_hooks_t& hooks)
{
    auto root = tagged_writer_t::begin_root_object();
    // Has to come before the reset loop, since what is marked afterwards is taken from these bytes
    // alone.
    save_markers(implement, root);
    std::vector<std::uint8_t> saved;
    root.finish(saved);
    for (const auto& [id, actor] : implement.actors)
        actor->marker.reset(implement);
    // The hook is told twice in this step: here after the reset, and again once the restored units
    // are marked.
    report_markers(implement, hooks);
    document_value_t document;
    // Points into the saved bytes, so that vector must not change until parsing is done.
    const std::uint8_t* cursor = saved.data();
    parse_tagged_document(document, cursor, saved.data() + saved.size(), false);
    const std::set<std::int32_t> restored = load_markers(implement, document);
    DebugPrintf("TestStage: markers saved in %zu bytes, %zu restored", saved.size(), restored.size());
    mark_units(implement, restored);
    report_markers(implement, hooks);
}

struct decoration_t {
    const char* op;
    action_t action;
};

// A row here is enough for both is_decoration_step and append_decoration_step to know an
// operation. Names must stay unique, as appending does not stop at the first match.
constexpr decoration_t kDecorations[] = {
    {"footer", show_footer}, {"conditions", show_conditions}, {"singly", play_one_shot}, {"item", throw_item},
    {"ball", throw_ball},    {"flash", flash},                {"mark", mark},           {"keep-markers", keep_markers},
};

}  // namespace

// Must accept the same names as append_decoration_step, which hands back the tail unchanged for
// one it does not know.
bool is_decoration_step(const std::string& op)
{
    if (op == "effect")
        return true;
    for (const decoration_t& decoration : kDecorations)
        if (op == decoration.op)
            return true;
    return false;
}

namespace {

// The record numbered from the unit to the units of the list where they stand when the list is
// laid out; the step's value holds the ball's flag bytes.
driver::node_ptr travelling_effect(const interface_t& facade, const script_step_t& step)
{
    implement_t& implement = facade.implement();
    const std::shared_ptr<actor_t> source = implement.find_actor(step.unit);
    // A wait of zero stands in for the effect, so the caller still has a node to push.
    if (!source)
        return facade.wait_time(0.0);
    effect_source_t from;
    from.rect = cell_rect(*source);
    from.unit = step.unit;
    // Converted as a number, unlike the float bits in throw_request: 3.0 becomes 3.
    from.flight_flags = static_cast<std::uint32_t>(step.value);
    effect_targets_t targets;
    for (const std::int32_t id : step.list) {
        if (const std::shared_ptr<actor_t> target = implement.find_actor(id))
            targets.points.push_back(stratum::rect_center(cell_rect(*target)));
    }
    return facade.effect(step.number, from, targets);
}

}  // namespace

driver::node_ptr append_decoration_step(const interface_t& facade, driver::node_ptr tail, const script_step_t& step,
                                        const script_hooks_t& hooks)
{
    if (step.op == "effect")
        return tail->push(travelling_effect(facade, step));
    for (const decoration_t& decoration : kDecorations) {
        if (step.op != decoration.op)
            continue;
        // The step and the hooks are copied because the call may run after the caller's own are
        // gone. The implement is held only by plain pointer and must outlive the chain.
        tail = tail->push(facade.call([implement = &facade.implement(), action = decoration.action, step, hooks] {
            action(*implement, step, hooks);
        }));
    }
    return tail;
}

}  // namespace rothmel::Interface
