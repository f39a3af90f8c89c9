// The carried items the interface's commands address by their index in "items".
#pragma once
#include <cstdint>

#include "zentlib/store/item_container.h"

namespace rothmel::battle {

// None for an index outside the bag.
const item_t* carried_item(std::int32_t index);
// The pieces of the id across the bag.
std::int32_t carried_pieces(std::int32_t id);

}  // namespace rothmel::battle
