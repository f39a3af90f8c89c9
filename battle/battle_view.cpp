/*
 * Connects battle units with the actors that show them, in both directions. Unit state is gathered
 * into a view, from which the presentation builds an actor or learns about a unit. Linking fills
 * callbacks on the system, on the presentation and in shared hooks; those that take a serial look
 * the object up at the call, so a unit or actor that has gone is met as null. The callbacks hold
 * references to the system, the facade or its presentation, so unlinking has to come before any of
 * these is destroyed.
 */
#include "battle/battle_view.h"

#include "base/debug_log.h"
#include "battle/act/add_unit_actor.h"
#include "battle/act/order.h"
#include "battle/support/show_again.h"
#include "battle/unit/condition_appearance.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/turn_end_hooks.h"
#include "battle/unit/unit.h"
#include "framework/camera.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/preload_script.h"
#include "presentation/interface/screen_point.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle {

namespace {

// The object of a serial, unit or floor object; null when none lives.
std::shared_ptr<unit::object_t> find_object(const system_t& system, serial_t serial)
{
    // Units are asked first, so a floor object is returned only when no unit answers to the
    // serial.
    if (std::shared_ptr<unit::unit_t> unit = system.find_unit(serial))
        return unit;
    return system.lowers.find(serial);
}

Interface::unit_id_t unit_id_of(serial_t serial) { return static_cast<Interface::unit_id_t>(serial); }

// Whether the point of the field lands inside the viewport of the last rendered camera (left and
// top edges inside, right and bottom outside).
bool camera_shows_point(stratum::float_point_t point)
{
    const D3DXVECTOR3 window = Interface::project_to_window(stratum::world_position(point));
    const D3DVIEWPORT9& viewport = camera_snapshot.view.viewport;
    const float left = static_cast<float>(viewport.X);
    const float top = static_cast<float>(viewport.Y);
    // With a viewport at X 0 and width 640, x = 639.5 is inside and x = 640 is outside, so two
    // viewports side by side never both claim a point on their shared edge.
    return window.x >= left && window.x < left + static_cast<float>(viewport.Width) && window.y >= top &&
           window.y < top + static_cast<float>(viewport.Height);
}

}  // namespace

// Leaves the kind and marker alone; battle_unit_view adds them for building an actor, while the
// unit lookup set in link_battle_view hands out the view without them.
presentation::unit_view_t unit_view_of(unit::unit_t& unit)
{
    presentation::unit_view_t view;
    view.id = static_cast<std::int32_t>(unit.serial);
    // The cell is the low corner of the unit's area, so a unit covering several cells is placed by
    // that corner and not by its centre.
    view.cell_x = unit.area().lo.x;
    view.cell_z = unit.area().lo.z;
    view.facing = unit.dir;
    view.actor_id = unit.record != nullptr ? unit::record_shape(*unit.record) : 0;
    // Only the low 16 bits of the sides survive: 0x00012003 becomes 0x2003.
    view.state_flags = static_cast<std::uint16_t>(unit.sides & 0xFFFFu);
    view.size = unit.size;
    view.hp = unit.hp();
    view.dying = unit.is_dying();
    const unit::sight_t sight = unit.sight();
    view.sight = {sight.radius, sight.blind};
    view.hidden = unit.is_hidden();
    view.row = unit.record;
    return view;
}

// The order of the tests sets the priority: any friendly bit wins over all hostile bits, and
// hostile bit 0x02 wins over 0x04. A unit without friendly bits, with hostile byte 0x06 and size
// 2, therefore gets 10 and not 8.
std::int32_t actor_kind_of(const unit::unit_t& unit)
{
    const std::uint32_t first = unit::friendly_byte(unit.sides);
    const std::uint32_t second = unit::hostile_byte(unit.sides);
    if (first != 0)
        return 12 + static_cast<std::int32_t>(first & unit::kPlayerSide);
    if ((second & 0x02u) != 0)
        return unit.size == 2 ? 10 : unit.size >= 3 ? 11 : 9;
    if ((second & 0x04u) != 0)
        return 8;
    // Reached only by hostile bytes with neither 0x02 nor 0x04 set. A unit without a record cannot
    // be asked for its flag byte and takes 7.
    if (second != 0)
        return unit.record != nullptr && (fields::unit_flag_byte(*unit.record, 70) & 0x02u) != 0 ? 6 : 7;
    return 0;
}

presentation::unit_view_t battle_unit_view(unit::unit_t& unit)
{
    presentation::unit_view_t view = unit_view_of(unit);
    view.kind = actor_kind_of(unit);
    // The radar marks each actor by its kind, as the unit's kind is.
    view.marker = view.kind;
    return view;
}

bool add_battle_unit_actor(Interface::implement_t& implement, const presentation::unit_view_t& view)
{
    // An existing actor counts as success, so a repeated order for the same unit neither builds a
    // second actor nor logs a failure.
    if (implement.find_actor(static_cast<Interface::unit_id_t>(view.id)))
        return true;
    if (implement.add_unit_actor(view))
        return true;
    DebugPrintf("battle: unit %u of actor record 0x%08x has no actor", static_cast<unsigned>(view.id),
                static_cast<unsigned>(view.actor_id));
    return false;
}

void install_battle_actor_entry()
{
    act::actor_entry_command.set([](Interface::interface_t& facade, const act::start_t& start, unit::unit_t& unit) {
        Interface::implement_t& shown_on = facade.implement();
        // The view is taken now and copied into the call, so later moves or the loss of the unit
        // do not change where the actor appears. The presentation is captured by reference and
        // must still exist when the order plays. The result of the build is dropped there; a
        // failure shows only on the log.
        const presentation::unit_view_t view = battle_unit_view(unit);
        return act::start_t(start->push(facade.call([&shown_on, view] { add_battle_unit_actor(shown_on, view); })));
    });
    Interface::preload_hooks().actor_of_unit = [](std::int32_t id) -> std::optional<std::int32_t> {
        // An unknown unit id gives nullopt, which keeps it apart from a known unit whatever record
        // number that unit shows.
        const info::unitinf_t* record = find_unitinf(id);
        if (record == nullptr)
            return std::nullopt;
        return unit::record_shape(*record);
    };
}

void remove_battle_actor_entry()
{
    act::actor_entry_command.set(nullptr);
    Interface::preload_hooks().actor_of_unit = nullptr;
}

void link_battle_view(system_t& system, Interface::interface_t& facade)
{
    Interface::implement_t& implement = facade.implement();
    system.actors.has_actor.set(
        [&implement](serial_t serial) { return implement.find_actor(unit_id_of(serial)) != nullptr; });
    system.actors.is_actor_busy.set([&facade](serial_t serial) { return facade.is_actor_busy(unit_id_of(serial)); });
    system.actors.attach_presentation.set([&system, &implement](serial_t serial) {
        const std::shared_ptr<unit::object_t> object = find_object(system, serial);
        const std::shared_ptr<Interface::actor_t> actor = implement.find_actor(unit_id_of(serial));
        // Attaching needs the object, its presentation and an actor all at once. If one is missing
        // the request is dropped without a message and is not kept for an actor built later.
        if (object && object->presentation && actor)
            actor->keep(object->presentation);
    });
    system.actors.detach_presentation.set([&system, &implement](serial_t serial) {
        const std::shared_ptr<unit::object_t> object = find_object(system, serial);
        const std::shared_ptr<Interface::actor_t> actor = implement.find_actor(unit_id_of(serial));
        if (object && object->presentation && actor)
            actor->let_go(object->presentation);
    });
    system.actors.play_orders.set([&facade](const act::order_list_t& orders) { act::play_orders(&facade, orders); });
    // This hook and show_actor_hook are not members of the system's actor link, so
    // unlink_battle_view has to clear them by name.
    unit::camera_shows_point_hook.set(camera_shows_point);
    show_actor_hook.set([&implement](serial_t serial, std::weak_ptr<const void> token) {
        if (const std::shared_ptr<Interface::actor_t> actor = implement.find_actor(unit_id_of(serial)))
            actor->request_show(token, Interface::fade_timing_t::instant(), Interface::fade_timing_t::instant(),
                                kShowAgainLayer);
    });
    implement.active_player_number = [&system]() -> std::int32_t {
        const std::shared_ptr<unit::player_unit_t> player = system.active_player();
        // Both a missing active player and a player without a record read as 0.
        return player && player->record != nullptr ? player->record->id : 0;
    };
    implement.unit_lookup = [&system](Interface::unit_id_t id, presentation::unit_view_t& out) {
        const std::shared_ptr<unit::unit_t> unit = system.find_unit(static_cast<serial_t>(id));
        // On false the caller's view is left untouched, so it must not be read as an answer.
        if (!unit)
            return false;
        out = unit_view_of(*unit);
        return true;
    };
}

// Writes into both objects, so both must still be alive here. A callback added to link_battle_view
// needs its counterpart in this function, or it would keep a reference past the end of the battle.
void unlink_battle_view(system_t& system, Interface::implement_t& implement)
{
    system.actors.has_actor.set(nullptr);
    system.actors.is_actor_busy.set(nullptr);
    system.actors.attach_presentation.set(nullptr);
    system.actors.detach_presentation.set([&system, &implement](serial_t serial) {
        const std::shared_ptr<unit::object_t> object = find_object(system, serial);
        const std::shared_ptr<Interface::actor_t> actor = implement.find_actor(unit_id_of(serial));
        if (object && object->presentation && actor)
            actor->let_go(object->presentation);
    });
    system.actors.detach_presentation.set(nullptr);
    system.actors.play_orders.set(nullptr);
    unit::camera_shows_point_hook.set(nullptr);
    show_actor_hook.set(nullptr);
    implement.active_player_number = nullptr;
    implement.unit_lookup = nullptr;
}

}  // namespace rothmel::battle
