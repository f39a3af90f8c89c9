// Walks of the companion chain that stay safe while companions leave and while a step starts
// another walk: only the outermost walk erases entries whose companion is gone, and only the one
// it has just passed.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "battle/battle_system.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle {

// Counts a walk of the chain for as long as it runs, however it leaves.
class chain_walk_guard_t {
public:
    explicit chain_walk_guard_t(std::int32_t& walks) : walks_(walks), outermost_(walks == 0) { ++walks_; }
    ~chain_walk_guard_t() { --walks_; }
    chain_walk_guard_t(const chain_walk_guard_t&) = delete;
    chain_walk_guard_t& operator=(const chain_walk_guard_t&) = delete;

    bool outermost() const { return outermost_; }

private:
    std::int32_t& walks_;
    bool outermost_;
};

// Runs the step on every living companion in chain order until it answers true; true then.
bool walk_valet_chain(system_t& system, const std::function<bool(unit::unit_t&)>& step);

void chain_for_each(system_t& system, const std::function<void(unit::unit_t&)>& operation);
// The first non-empty result of the operation.
unit_ptr chain_find_shared(system_t& system, const std::function<unit_ptr(unit::unit_t&)>& operation);
void chain_collect_positions(system_t& system, std::vector<stratum::horizontal_t>& positions);
void chain_collect_areas(system_t& system, std::vector<stratum::both_edge_t>& areas);
void chain_collect_shared(system_t& system, std::vector<unit_ptr>& units);
void chain_collect_units(system_t& system, std::vector<unit::unit_t*>& units);

// For companions placed below the best position so far: 0 stops, 1 takes the companion (its
// position becomes the best), anything else passes on.
unit_ptr chain_find_by_callback(system_t& system, std::uint32_t best_position,
                                const std::function<int(unit::unit_t&)>& callback);

}  // namespace rothmel::battle
