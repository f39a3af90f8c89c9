/*
 * Copies a battle unit's present state into action records, with fill_user building on the base
 * that fill_pre_unit writes.
 */
#include "battle/logic/targeting/action_unit_records.h"

#include "battle/support/order_makers.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle::logic {
namespace {

// The condition that keeps a unit silent.
constexpr std::int32_t kSilenced = 0x24000005;

}  // namespace

void fill_pre_unit(act::pre_unit_t& record, unit::unit_t& unit)
{
    record.unit = static_cast<std::int32_t>(unit.serial);
    record.row = unit.record;
    // A unit without a record gets id 0 and a null row.
    record.sub_id = unit.record != nullptr ? unit.record->id : 0;
    record.flags = static_cast<std::int32_t>(unit.sides);
    record.voiceless = unit.own_set_contains(kSilenced) ? 1 : 0;
    record.hidden = unit.is_hidden() ? 1 : 0;
    record.masked = unit.hidden_by_ai() ? 1 : 0;
    // Both areas start out equal.
    record.cells = unit.area();
    record.cells2 = unit.area();
}

void fill_user(act::user_t& record, unit::unit_t& unit, bool conditions)
{
    fill_pre_unit(record, unit);
    record.facing = unit.dir;
    // Cleared before the early return, so a reused record filled without conditions does not keep
    // the icons and auras of an earlier unit.
    record.condition_icons.clear();
    record.condition_auras.clear();
    if (!conditions)
        return;
    record.condition_icons = condition_icons_of(unit);
    for (const unit::passive_95_entry_t& entry : unit::passive_95_entries(unit))
        record.condition_auras.push_back({entry.id, entry.first, entry.second});
}

}  // namespace rothmel::battle::logic
