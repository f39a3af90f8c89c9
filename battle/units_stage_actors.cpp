/*
 * Turns a battle unit into the view its actor is built from and has that actor added to the
 * interface. Two ways in lead to the same builder: add-actor orders, whose actor appears when the
 * order is played, and valets, whose actor is added at once. The linking function sets both up and
 * has to run before either is used.
 */
#include "battle/units_stage_actors.h"

#include "base/debug_log.h"
#include "battle/act/add_unit_actor.h"
#include "battle/battle_view.h"
#include "battle/unit/unit.h"
#include "battle/unit/valet_unit.h"
#include "battle/units_stage_unit_ops.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"

namespace rothmel::battle {

namespace {

// Footer and marker kinds: the party's gauges and always-shown markers; the enemies' numbered
// gauges and markers that show while they are seen.
constexpr std::int32_t kPartyFooter = 12;
constexpr std::int32_t kEnemyFooter = 6;
constexpr std::int32_t kPartyMarker = 13;
constexpr std::int32_t kEnemyMarker = 7;

}  // namespace

presentation::unit_view_t stage_unit_view(unit::unit_t& unit)
{
    presentation::unit_view_t view = unit_view_of(unit);
    // The hostile byte alone picks the footer, the marker and whether the view vanishes, so the
    // three can't disagree for one unit.
    const bool enemy = unit::hostile_byte(unit.sides) != 0;
    view.kind = enemy ? kEnemyFooter : kPartyFooter;
    view.marker = enemy ? kEnemyMarker : kPartyMarker;
    view.vanish = enemy;
    return view;
}

bool add_stage_unit_actor(Interface::implement_t& implement, const presentation::unit_view_t& view)
{
    if (implement.add_unit_actor(view))
        return true;
    DebugPrintf("TestStage: units unit %d has no actor (btActor record 0x%08x)", view.id,
                static_cast<unsigned>(view.actor_id));
    return false;
}

void link_stage_unit_actors(stage_unit_ops_t& operations, const std::shared_ptr<Interface::implement_t>& implement)
{
    // The view is copied into the pushed call, so later moves of the unit don't change it. The
    // actor is looked up only when the call runs: a unit that has gained one by then is not given
    // a second.
    act::actor_entry_command.set([](Interface::interface_t& facade, const act::start_t& start, unit::unit_t& unit) {
        Interface::implement_t& shown_on = facade.implement();
        // Taken now, while the unit stands where it stood when the order was made.
        const presentation::unit_view_t view = stage_unit_view(unit);
        return act::start_t(start->push(facade.call([&shown_on, view] {
            if (!shown_on.find_actor(static_cast<Interface::unit_id_t>(view.id)))
                add_stage_unit_actor(shown_on, view);
        })));
    });
    // A weak pointer is held so that the operations don't keep the implement alive; once it is
    // gone, a new valet gets no actor.
    operations.show_valet = [weak = std::weak_ptr<Interface::implement_t>(implement)](unit::valet_unit_t& valet) {
        if (const std::shared_ptr<Interface::implement_t> shown_on = weak.lock())
            add_stage_unit_actor(*shown_on, stage_unit_view(valet));
    };
}

}  // namespace rothmel::battle
