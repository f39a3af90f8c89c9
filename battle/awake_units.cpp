/*
 * Keeps a table of weak pointers to NPCs under their serials: set() fills and empties it, and
 * snapshot() turns it into a sorted list of owning pointers that stays valid while the table
 * changes.
 */
#include "battle/awake_units.h"

#include <algorithm>

#include "base/debug_log.h"
#include "battle/battle_system.h"
#include "battle/debug/state_dump.h"
#include "battle/unit/npc_unit.h"

namespace rothmel::battle {

std::size_t awake_units_t::serial_hash_t::operator()(serial_t serial) const
{
    std::uint32_t hash = 0x811c9dc5u;
    for (int byte = 0; byte < 4; ++byte) {
        hash ^= (serial >> (8 * byte)) & 0xFFu;
        hash *= 0x1000193u;
    }
    return hash;
}

void awake_units_t::set(system_t& system, serial_t serial, bool awake)
{
    // Removal does not look the unit up, so a serial whose unit is already gone can still be taken
    // out.
    if (!awake) {
        units_.erase(serial);
        return;
    }
    const std::shared_ptr<unit::npc_unit_t> npc = std::dynamic_pointer_cast<unit::npc_unit_t>(system.find_unit(serial));
    if (!npc) {
        DebugPrintf("battle: no NPC of serial 0x%08X to keep awake", static_cast<unsigned>(serial));
        return;
    }
    units_[serial] = npc;
}

std::vector<std::shared_ptr<unit::npc_unit_t>> awake_units_t::snapshot()
{
    std::vector<std::shared_ptr<unit::npc_unit_t>> live;
    for (auto entry = units_.begin(); entry != units_.end();) {
        if (std::shared_ptr<unit::npc_unit_t> npc = entry->second.lock()) {
            live.push_back(std::move(npc));
            ++entry;
        } else {
            entry = units_.erase(entry);
        }
    }
    // The hash table's order means nothing, so units that display_order_less() ranks equal go by
    // serial, lower first; the same units then come out in the same order each time.
    std::sort(live.begin(), live.end(), [](const auto& a, const auto& b) {
        return display_order_less(*a, *b) || (!display_order_less(*b, *a) && a->serial < b->serial);
    });
    return live;
}

}  // namespace rothmel::battle
