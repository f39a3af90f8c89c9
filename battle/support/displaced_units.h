// The units that action code moved or changed by itself while an action was being recorded; the
// moved-unit collection drains the list and looks at each unit's visibility again.
#pragma once
#include <memory>
#include <vector>

namespace rothmel::battle {

namespace unit {
class unit_t;
}

std::vector<std::weak_ptr<unit::unit_t>>& displaced_units();

}  // namespace rothmel::battle
