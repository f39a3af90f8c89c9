/*
 * Keeps weak listener entries in a map under ever-growing keys, so a walk over the map follows the
 * order of registration.
 */
#include "battle/support/listener_registry.h"

#include "battle/support/valet_chain_walks.h"

namespace rothmel::battle {

void listener_registry_t::add(const std::shared_ptr<battle_listener_t>& listener)
{
    // During a dispatch, erasing here could remove the entry that a walk is standing on.
    if (!dispatching())
        while (!entries_.empty() && entries_.begin()->second.expired())
            entries_.erase(entries_.begin());
    entries_.emplace(next_key_++, listener);
}

void listener_registry_t::dispatch(const std::function<void(battle_listener_t&)>& event)
{
    const chain_walk_guard_t guard(nesting_);
    // A listener added by an event gets the highest key, so this same walk still reaches it.
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        if (const std::shared_ptr<battle_listener_t> listener = entry->second.lock()) {
            event(*listener);
            ++entry;
        } else if (guard.outermost()) {
            entry = entries_.erase(entry);
        } else {
            ++entry;
        }
    }
}

}  // namespace rothmel::battle
