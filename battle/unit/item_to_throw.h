// An item of the table laid under a unit as a floor item, for a throw that carries it off: the
// form of use a thrown item takes when it does not come from the bag.
#pragma once
#include <cstdint>
#include <memory>

namespace rothmel::battle::unit {

class litem_t;
class unit_t;

// None when the record is missing or the unit belongs to no battle.
std::shared_ptr<litem_t> lay_item_to_throw(unit_t& thrower, std::int32_t item_id);

}  // namespace rothmel::battle::unit
