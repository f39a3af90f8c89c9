#include "battle/floor_object_actors.h"

#include "base/debug_log.h"
#include "battle/floor_objects.h"
#include "battle/unit/condition_appearance.h"
#include "battle/unit/lower.h"
#include "battle/unit_record_places.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/ignite.h"
#include "presentation/interface/implement.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kFirstItemType = 6;
constexpr std::int32_t kLastItemType = 11;
constexpr std::size_t kLookFlagsAt = 70;
constexpr std::uint8_t kFlaggedLook = 0x01;
constexpr std::uint8_t kHidingTrap = 0x01;
// A dropped object shows raised this high and sinks onto its cell at this speed.
constexpr float kDropHeight = 2.0f;
constexpr double kSinkSpeed = 1.0;

Interface::unit_id_t actor_id_of(const unit::lower_t& object) { return static_cast<Interface::unit_id_t>(object.serial); }

// Builds the actor when the presentation plays the command, with the object's look as it was
// when it was laid; an object gone meanwhile shows nothing.
driver::node_ptr appearance_of(Interface::interface_t& facade, const std::shared_ptr<unit::lower_t>& object)
{
    Interface::implement_t& shown_on = facade.implement();
    return facade.call([&shown_on, weak = std::weak_ptr<unit::lower_t>(object)] {
        if (const std::shared_ptr<unit::lower_t> alive = weak.lock())
            add_floor_object_actor(shown_on, *alive);
    });
}

// Queues the actor of an object laid in the running battle: behind a token at once, hidden while
// the token lives; otherwise after what plays now. The node the actor's commands may follow; null
// without an object.
std::shared_ptr<driver::has_push_t> queue_appearance(Interface::interface_t& facade,
                                                     const std::shared_ptr<unit::lower_t>& object,
                                                     const std::shared_ptr<void>& token)
{
    if (!object)
        return nullptr;
    const driver::node_ptr appearance = appearance_of(facade, object);
    const driver::node_ptr queued = token ? facade.get_container()->push(appearance)
                                          : facade.get_container()->collect()->push(appearance);
    if (token)
        queued->push(facade.hide(actor_id_of(*object), token, Interface::fade_timing_t::instant(),
                                 Interface::fade_timing_t::instant(), 0, 0.0));
    return queued;
}

// The dropped object shows raised, then sinks onto its cell once the token is let go and the
// wait has passed.
void let_object_fall(Interface::interface_t& facade, const std::shared_ptr<driver::has_push_t>& queue,
                     const unit::lower_t& object, const std::shared_ptr<void>& token, double wait)
{
    if (!queue)
        return;
    const Interface::unit_id_t id = actor_id_of(object);
    const driver::node_ptr raised = queue->push(facade.set_height(id, kDropHeight));
    facade.get_container()
        ->push(facade.wait_watch(raised))
        ->push(facade.wait_watch(token))
        ->push(facade.wait_time(wait))
        ->push(facade.subside(id, kSinkSpeed));
}

}  // namespace

std::int32_t object_display_id(const unit::lower_t& object)
{
    return object.record != nullptr ? unit::record_shape(*object.record) : 0;
}

std::int32_t object_actor_kind(const unit::lower_t& object)
{
    if (object.record == nullptr)
        return 0;
    const std::int32_t type = object.record->type;
    if (type >= kFirstItemType && type <= kLastItemType)
        return 2;
    if ((fields::unit_flag_byte(*object.record, kLookFlagsAt) & kFlaggedLook) != 0)
        return 5;
    switch (type) {
    case 3: return 1;
    case 4: return 4;
    case 5: return 3;
    default: return 0;
    }
}

bool hidden_until_found(const unit::lower_t& object)
{
    const auto* trap = dynamic_cast<const unit::ltrap_t*>(&object);
    return trap != nullptr && trap->state.ext;
}

presentation::unit_view_t floor_object_view(const unit::lower_t& object)
{
    presentation::unit_view_t view;
    view.id = static_cast<std::int32_t>(object.serial);
    view.cell_x = object.position().x;
    view.cell_z = object.position().z;
    view.actor_id = object_display_id(object);
    view.kind = object_actor_kind(object);
    view.marker = view.kind;
    view.row = object.record;
    // Only a trap that may hide can be faded out by its ignition.
    view.vanish = object.record != nullptr &&
                  (fields::unit_flag_byte(*object.record, kHidingFlagsAt) & kHidingTrap) != 0;
    view.hidden = hidden_until_found(object);
    return view;
}

bool add_floor_object_actor(Interface::implement_t& implement, const unit::lower_t& object)
{
    const Interface::unit_id_t id = actor_id_of(object);
    if (implement.find_actor(id))
        return true;
    const presentation::unit_view_t view = floor_object_view(object);
    const std::shared_ptr<Interface::actor_t> actor = implement.add_unit_actor(view);
    if (!actor) {
        DebugPrintf("battle: floor object %u of record 0x%08x has no actor (btActor record 0x%08x)", object.serial,
                    static_cast<unsigned>(object.race()), static_cast<unsigned>(view.actor_id));
        return false;
    }
    actor->footer_name(object.name());
    if (view.hidden)
        Interface::ignite_actor(*actor, false, true);
    return true;
}

void link_floor_object_actors(system_t& system, Interface::interface_t& facade, std::function<bool()> building)
{
    // While the battle is built its set-up shows every object at once.
    const auto shown = [&facade, building](const std::shared_ptr<unit::lower_t>& object,
                                           const std::shared_ptr<void>& token) {
        return building() ? nullptr : queue_appearance(facade, object, token);
    };
    system.hooks.add_floor_trap.set([&system, shown](const info::unitinf_t& record, stratum::horizontal_t cell,
                                                     std::int32_t, std::int32_t visibility,
                                                     const std::shared_ptr<void>& token, bool) {
        std::shared_ptr<unit::lower_t> object = add_floor_trap(system, record, cell, visibility);
        shown(object, token);
        return object;
    });
    system.hooks.add_floor_item.set([&system, shown](const item_t& item, stratum::horizontal_t cell, std::int32_t,
                                                     const std::shared_ptr<void>& token) {
        std::shared_ptr<unit::litem_t> object = add_floor_item(system, item, cell);
        return floor_item_placement_t{object, shown(object, token)};
    });
    system.actors.attach_object_actor.set(
        [&facade](const std::shared_ptr<driver::has_push_t>& queue, unit::litem_t& item, std::shared_ptr<void> token,
                  double wait) { let_object_fall(facade, queue, item, token, wait); });
}

void unlink_floor_object_actors(system_t& system)
{
    fill_floor_object_hooks(system);
    system.actors.attach_object_actor.set(nullptr);
}

}  // namespace rothmel::battle
