// The form a unit's conditions give it: transformed, disguised, scaled and resized. A change of
// form takes a new record, catches the HP up with a grown maximum and reports the new marker and
// the standing aura.
#pragma once
#include <cstdint>

#include "battle/unit/condition_appearance.h"
#include "battle/unit/condition_core.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::unit {

class unit_t;

struct form_aspects_t {
    bool transformed = false;
    bool disguised = false;
    bool scaled = false;  // never while disguised
    bool resized = false;
    bool operator==(const form_aspects_t&) const = default;
};

form_aspects_t form_aspects(const condition_ids_t& ids, std::uint32_t sides);

// The record a transformed unit shows: by its size for bosses and scaled units, else the
// common one (also for a disguised unit).
std::int32_t transformed_record_id(const unit_t& unit, bool disguised);

// Does nothing when the aspects are the same before and after, or when no record is left to show.
void change_form(unit_t& unit, const condition_ids_t& before, const condition_ids_t& after,
                 const condition_callbacks_t& callbacks);

}  // namespace rothmel::battle::unit
