// The order in which the battle driver's state dump lists the floor objects: by record id; items
// of one record by their item data and then their names; the serial last, so the order is total
// and a dump of the same floor reads the same every time.
#pragma once
#include <memory>
#include <vector>

namespace rothmel::battle {

namespace unit {
class lower_t;
}

// A before b. A stack's further value that is not a number (NaN) sorts after every number.
bool dump_order_less(const unit::lower_t& a, const unit::lower_t& b);

void sort_for_dump(std::vector<std::shared_ptr<unit::lower_t>>& objects);

}  // namespace rothmel::battle
