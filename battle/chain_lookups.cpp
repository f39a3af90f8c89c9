// The battle system's lookups over the companion chain: the leader and follower of a companion,
// the first companion, and whether a living one remains.
#include "battle/battle_system.h"

#include <algorithm>

#include "battle/support/valet_chain_walks.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"

namespace rothmel::battle {

namespace {

using chain_t = std::map<chain_key_t, std::weak_ptr<unit::unit_t>>;

unit_ptr living(const std::weak_ptr<unit::unit_t>& entry, bool hp)
{
    unit_ptr unit = entry.lock();
    return unit && (!hp || unit->stored_hp() >= 1.0) ? unit : nullptr;
}

// The companion's entry: under its own key when that still names it, else the first entry that
// does (its key changed, or two share one); end when it is not in the chain.
chain_t::iterator locate(chain_t& chain, const unit::valet_unit_t& valet)
{
    const auto names_valet = [&](const chain_t::value_type& entry) {
        const unit_ptr unit = entry.second.lock();
        return unit.get() == &valet;
    };
    const auto keyed = chain.lower_bound(valet.chain_key());
    if (keyed != chain.end() && keyed->first == valet.chain_key() && names_valet(*keyed))
        return keyed;
    return std::find_if(chain.begin(), chain.end(), names_valet);
}

}  // namespace

bool system_t::purge_valet_chain(bool hp)
{
    chain_walk_guard_t guard(valet_chain_depth);
    for (auto it = valet_chain.begin(); it != valet_chain.end();) {
        if (it->second.expired() && guard.outermost()) {
            it = valet_chain.erase(it);
            continue;
        }
        if (living(it->second, hp))
            return true;
        ++it;
    }
    return false;
}

unit_ptr system_t::first_chain_valet(bool hp)
{
    chain_walk_guard_t guard(valet_chain_depth);
    for (const auto& [key, entry] : valet_chain)
        if (unit_ptr unit = living(entry, hp))
            return unit;
    return nullptr;
}

unit_ptr system_t::next_chain_valet(const unit::valet_unit_t& valet, bool hp)
{
    chain_walk_guard_t guard(valet_chain_depth);
    auto it = locate(valet_chain, valet);
    if (it == valet_chain.end())
        return nullptr;
    for (++it; it != valet_chain.end(); ++it)
        if (unit_ptr unit = living(it->second, hp))
            return unit;
    return nullptr;
}

unit_ptr system_t::prev_chain_valet(const unit::valet_unit_t& valet, bool player_hp, bool valet_hp)
{
    {
        chain_walk_guard_t guard(valet_chain_depth);
        auto it = locate(valet_chain, valet);
        while (it != valet_chain.end() && it != valet_chain.begin())
            if (unit_ptr unit = living((--it)->second, valet_hp))
                return unit;
    }
    unit_ptr player = active_player();
    return player && (!player_hp || player->stored_hp() >= 1.0) ? player : nullptr;
}

}  // namespace rothmel::battle
