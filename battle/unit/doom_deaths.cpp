/*
 * Empties the unit's HP, drops it from its battle and appends the orders that show it: the refresh
 * first, then the log line, then the death's own orders. A unit of another type, or one without a
 * battle, is left untouched and reported as false. install_doom_deaths must have run before the
 * hook can reach this code.
 */
#include "battle/unit/doom_deaths.h"

#include <memory>

#include "battle/battle_system.h"
#include "battle/support/order_emission.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/death_presentation.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/held_release.h"
#include "battle/unit/unit_falls.h"
#include "battle/unit/unit_messages.h"
#include "battle/unit/valet_unit.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kValetDoomText = 233;
constexpr std::int32_t kEnemyDoomText = 234;

}  // namespace

bool doom_death(act::order_list_t& orders, unit_t& unit)
{
    auto* valet = dynamic_cast<valet_unit_t*>(&unit);
    auto* enemy = dynamic_cast<enemy_unit_t*>(&unit);
    if ((valet == nullptr && enemy == nullptr) || unit.owner == nullptr)
        return false;
    // remove_unit may give up the battle's reference while the log line and the death orders still
    // need the unit, so this one keeps it alive to the end.
    const std::shared_ptr<unit_t> kept = unit.shared_unit();
    unit.set_stored_hp(0.0, false);
    refresh_unit_and_link(orders, unit, nullptr);
    unit.owner->remove_unit(unit.serial);
    const std::int32_t text = valet != nullptr ? kValetDoomText : kEnemyDoomText;
    orders.push_back(make_unit_log_shared(unit, nullptr, shared_text(unit_log_message(text, unit))));
    if (valet != nullptr)
        valet_fall_orders(orders, *valet, nullptr, 0);
    else
        process_unit_death(orders, nullptr, unit, kDeathOrdinary, nullptr, 0, true);
    return true;
}

void install_doom_deaths() { doom_death_hook.set(doom_death); }

}  // namespace rothmel::battle::unit
