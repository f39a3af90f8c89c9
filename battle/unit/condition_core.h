// Applying a change of a unit's conditions. The caller hands the sorted condition ids before and
// after the change; the core applies what belongs to the unit itself (a new form and the HP it
// brings, the level back, a hold let go, the doom death) and reports each visible consequence
// through nine callbacks, which the two entry points bind to an order list or to an act record.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "base/basic_string.h"
#include "battle/act/footer_value.h"
#include "battle/act/order.h"
#include "battle/unit/condition_appearance.h"
#include "zentlib/data/level_rules.h"

namespace rothmel::battle::act {
class action_t;
}

namespace rothmel::battle::unit {

class unit_t;

// The nine reports of a change, in the order the core may make them. The record cannot be built
// with one missing: the constructor takes all nine and refuses an empty one, so a report is
// never found missing half way through a change.
class condition_callbacks_t {
public:
    // True when the unit has been removed.
    using death_t = std::function<bool()>;
    // Shape, side scale, size scale, scaled, quiet, marker, footer: the form or size changed.
    using marker_t = std::function<void(std::int32_t, float, float, bool, bool, std::int32_t, const act::footer_value_t&)>;
    using aura_t = std::function<void(bool)>;
    using sight_t = std::function<void(bool)>;
    using level_t = std::function<void(const level_change_t&, const basic_string_t<char16_t>&)>;
    // The held unit; true when the hold ended, false when it began.
    using hold_t = std::function<void(unit_t&, bool)>;
    using face_t = std::function<void(std::int32_t)>;
    using passive_t = std::function<void(std::int32_t, bool)>;
    // Text, timing, flag of an ended condition's line.
    using log_t = std::function<void(const basic_string_t<char16_t>&, std::int32_t, bool)>;

    // Throws std::invalid_argument naming the first empty callback (after a log line).
    condition_callbacks_t(death_t death, marker_t marker, aura_t aura, sight_t sight, level_t level, hold_t hold,
                          face_t face, passive_t passive, log_t log);

    const death_t on_death;
    const marker_t on_marker;
    const aura_t on_aura;
    const sight_t on_sight;
    const level_t on_level;
    const hold_t on_hold;
    const face_t on_face;
    const passive_t on_passive;
    const log_t on_log;
};

// Ids whose ending is not told (those a removal took along with the id that caused it).
using silent_ids_t = std::set<std::int32_t>;

// The common work of both entry points; `variant` picks one of the two texts of the hold's end.
void condition_change_core(unit_t& unit, const condition_ids_t& before, const condition_ids_t& after,
                           const silent_ids_t& silent, std::uint8_t variant, const condition_callbacks_t& callbacks);

// Binds the callbacks to an order list, the unit and the other party of the event (a slot that
// may hold null); its death callback is the doom death of companions and enemies.
using order_list_binder_t = std::function<condition_callbacks_t(act::order_list_t&, unit_t&, unit_t* const* other)>;
// Binds the callbacks to the act record of the action being computed; lines and markers read
// the default timing. Its death callback answers false.
using act_record_binder_t = std::function<condition_callbacks_t(act::action_t&, unit_t&, std::int32_t)>;

// The order-list form: the per-turn reactions, effects outside an act record, the end of a hold.
void unit_state_changes(act::order_list_t& orders, unit_t& unit, const condition_ids_t& before,
                        const condition_ids_t& after, const silent_ids_t& silent, unit_t* const* other,
                        std::uint8_t variant, const order_list_binder_t& bind);
// The act-record form: effects and skill use while an action is computed.
void apply_condition(act::action_t& action, unit_t& unit, const condition_ids_t& before, const condition_ids_t& after,
                     const silent_ids_t& silent, std::uint8_t variant, std::int32_t default_timing,
                     const act_record_binder_t& bind);

}  // namespace rothmel::battle::unit
