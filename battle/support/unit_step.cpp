#include "battle/support/unit_step.h"

#include <memory>

#include "base/debug_log.h"
#include "battle/act/move.h"
#include "battle/battle_system.h"
#include "battle/support/cell_passing.h"
#include "battle/unit/player_moves.h"
#include "battle/unit/player_unit.h"

namespace rothmel::battle {

bool step_unit_one_cell(system_t& system, unit::unit_t& unit, act::order_list_t& orders, std::int32_t direction)
{
    const stratum::horizontal_t from = unit.position();
    const stratum::horizontal_t offset = stratum::dir_offset(direction);
    const stratum::horizontal_t to{from.x + offset.x, from.z + offset.z};
    if (!is_rect_passable(system, to, unit.race(), unit.size, kMoveWalk, false, nullptr, unit.serial))
        return false;
    const auto id = static_cast<std::int32_t>(unit.serial);
    auto move = std::make_shared<act::move_t>(id, Interface::cell_t{to.x, to.z}, direction, true);
    move->follow_unit = id;
    orders.push_back(move);
    unit.move_to(to);
    unit.dir = direction;
    if (auto* player = dynamic_cast<unit::player_unit_t*>(&unit)) {
        unit::player_turn_observe(orders, *player, stratum::to_grid_no(to), stratum::to_grid_no(from), false, false);
        DebugPrintf("battle: the player steps to cell %d,%d facing %d", to.x, to.z, direction);
    }
    return true;
}

}  // namespace rothmel::battle
