/*
 * One function-local list, built on the first call, serves every caller.
 */
#include "battle/support/spawned_units.h"

namespace rothmel::battle {

std::vector<std::shared_ptr<unit::unit_t>>& spawned_units()
{
    static std::vector<std::shared_ptr<unit::unit_t>> units;
    return units;
}

}  // namespace rothmel::battle
