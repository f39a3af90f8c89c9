/*
 * Builds the row of living units, player first and then companions, and cuts it to the unbroken
 * run around the asking unit. The dead are left out before adjacency is tested, so the living on
 * either side of a dead companion are compared directly.
 */
#include "battle/unit/unit_chain.h"

#include <algorithm>
#include <cstdlib>

#include "battle/battle_system.h"
#include "battle/support/valet_chain_walks.h"
#include "battle/unit/player_unit.h"

namespace rothmel::battle::unit {

namespace {

// Units on one cell also count: (3,4) links with (4,5) but not with (5,4).
bool linked(const unit_t& a, const unit_t& b)
{
    return std::abs(a.position().x - b.position().x) <= 1 && std::abs(a.position().z - b.position().z) <= 1;
}

}  // namespace

chain_view_t connected_chain(unit_t& asking)
{
    if (asking.owner == nullptr)
        return {};
    system_t& system = *asking.owner;
    std::vector<std::shared_ptr<unit_t>> units;
    units.reserve(system.valet_chain.size() + 1);
    // Living means at least one whole stored hit point; 0.5 counts as dead.
    if (const auto player = system.active_player(); player && player->stored_hp() >= 1.0)
        units.push_back(player);
    chain_for_each(system, [&](unit_t& valet) {
        if (valet.stored_hp() >= 1.0)
            units.push_back(valet.shared_unit());
    });
    const auto found = std::find_if(units.begin(), units.end(), [&](const auto& unit) { return unit.get() == &asking; });
    if (found == units.end())
        return {};
    // Both walks stop at the first gap, even if units beyond it touch again. With five units, the
    // asking one at place 2 and a gap between places 0 and 1, the run starts at 1 and the returned
    // index is 1.
    auto first = found;
    while (first != units.begin() && linked(**(first - 1), **first))
        --first;
    auto last = found + 1;
    while (last != units.end() && linked(**(last - 1), **last))
        ++last;
    const auto index = static_cast<std::int32_t>(found - first);
    return {{first, last}, index};
}

}  // namespace rothmel::battle::unit
