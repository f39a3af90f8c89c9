/*
 * Visits the living companions of the battle's chain in order, with one shared loop beneath the
 * walks, the collectors and the searches. The chain holds weak references, so an entry can outlive
 * its companion; such entries are dropped during a walk. A depth counter in the battle system
 * tells nested walks apart, and only the outermost one may erase. A step that answers true ends
 * its own walk at once.
 */
#include "battle/support/valet_chain_walks.h"

#include "battle/unit/unit.h"

namespace rothmel::battle {

namespace {

// The walk over chain entries with their keys.
bool walk_entries(system_t& system, const std::function<bool(const chain_key_t&, unit::unit_t&)>& step)
{
    // With the counter at 0 this walk is the outermost; one started from inside a step finds 1 and
    // erases nothing, as it could remove the entry the outer iterator stands on.
    chain_walk_guard_t guard(system.valet_chain_depth);
    auto& chain = system.valet_chain;
    for (auto it = chain.begin(); it != chain.end();) {
        // The locked pointer keeps the companion alive until its step has returned, even if the
        // step drops the other owners.
        if (unit_ptr valet = it->second.lock()) {
            if (step(it->first, *valet))
                return true;
            ++it;
        } else if (guard.outermost()) {
            it = chain.erase(it);
        } else {
            ++it;
        }
    }
    return false;
}

}  // namespace

bool walk_valet_chain(system_t& system, const std::function<bool(unit::unit_t&)>& step)
{
    return walk_entries(system, [&](const chain_key_t&, unit::unit_t& valet) { return step(valet); });
}

void chain_for_each(system_t& system, const std::function<void(unit::unit_t&)>& operation)
{
    walk_valet_chain(system, [&](unit::unit_t& valet) {
        operation(valet);
        return false;
    });
}

unit_ptr chain_find_shared(system_t& system, const std::function<unit_ptr(unit::unit_t&)>& operation)
{
    // The walk stops at the first non-null result, so this is either that result or null after the
    // last companion.
    unit_ptr found;
    walk_valet_chain(system, [&](unit::unit_t& valet) {
        found = operation(valet);
        return found != nullptr;
    });
    return found;
}

void chain_collect_positions(system_t& system, std::vector<stratum::horizontal_t>& positions)
{
    chain_for_each(system, [&](unit::unit_t& valet) { positions.push_back(valet.position()); });
}

void chain_collect_areas(system_t& system, std::vector<stratum::both_edge_t>& areas)
{
    chain_for_each(system, [&](unit::unit_t& valet) { areas.push_back(valet.area()); });
}

void chain_collect_shared(system_t& system, std::vector<unit_ptr>& units)
{
    chain_for_each(system, [&](unit::unit_t& valet) { units.push_back(valet.shared_unit()); });
}

void chain_collect_units(system_t& system, std::vector<unit::unit_t*>& units)
{
    chain_for_each(system, [&](unit::unit_t& valet) { units.push_back(&valet); });
}

unit_ptr chain_find_by_callback(system_t& system, std::uint32_t best_position,
                                const std::function<int(unit::unit_t&)>& callback)
{
    unit_ptr taken;
    walk_entries(system, [&](const chain_key_t& key, unit::unit_t& valet) {
        // The comparison is strict: with a limit of 5, position 5 is skipped without a call. Once
        // position 3 is taken, a later companion needs 2 or less.
        if (key.position >= best_position)
            return false;
        const int answer = callback(valet);
        // Ends the walk but keeps a companion taken earlier.
        if (answer == 0)
            return true;
        if (answer == 1) {
            best_position = key.position;
            taken = valet.shared_unit();
        }
        return false;
    });
    return taken;
}

}  // namespace rothmel::battle
