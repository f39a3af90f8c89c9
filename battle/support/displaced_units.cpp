/*
 * Holds one program-wide list whose weak references keep no unit alive.
 */
#include "battle/support/displaced_units.h"

namespace rothmel::battle {

std::vector<std::weak_ptr<unit::unit_t>>& displaced_units()
{
    static std::vector<std::weak_ptr<unit::unit_t>> units;
    return units;
}

}  // namespace rothmel::battle
