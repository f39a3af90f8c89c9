// The units that came into play during the current step of play, in the order they appeared.
#pragma once
#include <memory>
#include <vector>

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle {

std::vector<std::shared_ptr<unit::unit_t>>& spawned_units();

}  // namespace rothmel::battle
