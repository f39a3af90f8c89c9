#include "battle/debug/exit_trap.h"

#include "battle/floor_placement.h"
#include "battle/unit/lower.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kLeaveByTrap = 4;

}  // namespace

exit_record_t find_exit_trap(system_t& system, const exit_record_t& start)
{
    exit_record_t found = start;
    // The warp's own choice of a way-out trap is the same: a way out of the dungeon first, then
    // the skip, then the way down.
    std::shared_ptr<unit::ltrap_t> trap = find_flagged_trap(system);
    if (!trap)
        return found;
    found.value = trap->state.no;
    found.result = kLeaveByTrap;
    found.trap = std::move(trap);
    return found;
}

}  // namespace rothmel::battle
