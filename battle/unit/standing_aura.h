// The standing aura: a unit with passive 79 shows an aura while it stands on an aura object
// (record id 1014), or anywhere while the battle's aura-everywhere flag is set. Its controller
// remembers the last state (1 on, -1 off, 0 never decided) so that each change is shown once.
#pragma once
#include <functional>
#include <optional>

#include "battle/act/order.h"

namespace rothmel::battle::logic {
class log_t;
}

namespace rothmel::battle::unit {

class unit_t;

inline constexpr std::int32_t kAuraObjectRecord = 1014;
// Battle flag: every unit counts as standing on the aura object.
inline constexpr std::uint32_t kAuraEverywhereFlag = 0x0200u;

using aura_callback_t = std::function<void(bool)>;

// One aura order for the unit; an immediate one does not wait for the unit's queued work.
void push_change_aura_order(act::order_list_t& orders, unit_t& unit, bool on, bool immediate);

// Decides the state anew (off without `check`); the new state when it differs from the
// controller's, which then takes it.
std::optional<bool> standing_aura_state(unit_t& unit, logic::log_t& controller, bool check);

// Reports a change to the callback; a unit that never had the passive and never showed the
// aura is left alone.
void update_standing_aura(unit_t& unit, logic::log_t& controller, const aura_callback_t& on_aura);

}  // namespace rothmel::battle::unit
