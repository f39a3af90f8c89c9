// Names of battle objects put into battle messages: a unit coloured by its side, a floor object as
// an item, a trap or a plain object by its record.
#pragma once
#include "battle/text/battle_message.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"

namespace rothmel::battle {

// "<unit>" as the unit's name: friendly side first, then hostile, else only the closing tag's colour.
bttext_message_t& bttext_put_unit_of(bttext_message_t& message, const unit::unit_t& unit);
// A floor item by its item's name and count, other objects by the type of their record.
bttext_message_t& bttext_put_object_name(bttext_message_t& message, const unit::lower_t& object);
// "<item>" (then "<item2>") as the item's name, " x" and the count after a stack of other than one.
bttext_message_t& append_item_with_count(bttext_message_t& message, const item_t& item);

}  // namespace rothmel::battle
