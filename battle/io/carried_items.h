// The carried items the interface's commands address by their index in "items".
#pragma once
#include <cstdint>

#include "zentlib/data/table_records.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle {

// None for an index outside the bag.
const item_t* carried_item(std::int32_t index);
// The pieces of the id across the bag.
std::int32_t carried_pieces(std::int32_t id);
// The skill a use of the item runs, carried or lying underfoot: the skill record of the item's
// id, for items without a record or of the usable kinds; none otherwise.
const info::skillinf_t* item_skill(const item_t& item);

}  // namespace rothmel::battle
