// The one order in which every item list organises a container: the current member's worn
// items first, other members' worn items by member, then known before unknown, by the items'
// sort keys and types, better items first among equals, fuller stacks first.
#pragma once
#include <cstdint>

#include "zentlib/store/item_container.h"

namespace rothmel::camp {

// Whether a comes before b for the member m.
bool organize_comes_before(const item_t& a, const item_t& b, std::int32_t member);

// Merges the partial stacks of known items, then sorts the entries stably by the order above.
void organize_items(item_container_t& container, std::int32_t member);

}  // namespace rothmel::camp
