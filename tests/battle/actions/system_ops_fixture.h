// Test support for the battle's unit operations: fills spawn_unit, spawn_valet, call_units_near,
// erase_unit and add_floor_trap with the stages' plain stand-in over the battle's unit map and
// floor objects, and keeps every request for the checks.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "battle/battle_system.h"
#include "battle/units_stage_unit_ops.h"

namespace rothmel::battle::test {

struct floor_trap_request_t {
    std::int32_t record = 0;
    stratum::horizontal_t position{};
    std::int32_t flag = 0;
    std::int32_t mark = 0;
    bool presentation = false;
};

class system_ops_fixture {
    // First, so that the references below bind to a built stand-in.
    system_t& battle_;
    stage_unit_ops_t operations_;

public:
    explicit system_ops_fixture(system_t& battle) : battle_(battle), operations_(battle) { install(); }
    system_ops_fixture(const system_ops_fixture&) = delete;
    system_ops_fixture& operator=(const system_ops_fixture&) = delete;

    // The kinds the enemy pool gives call_units_near, in turn; empty: nobody comes.
    std::vector<std::int32_t>& pool_kinds = operations_.pool_kinds;
    // Cells where no unit can be spawned.
    std::set<stratum::horizontal_t> full_cells;
    // The level a spawn asking for the floor's level gets.
    std::int32_t& floor_level = operations_.floor_level;

    std::vector<unit_spawn_t> spawns;
    std::vector<valet_spawn_t> valet_spawns;
    std::vector<serial_t> erased;
    std::vector<floor_trap_request_t> traps;

private:
    void install()
    {
        operations_.closed_cell = [this](stratum::horizontal_t cell) { return full_cells.contains(cell); };
        system_hooks_t& hooks = battle_.hooks;
        hooks.spawn_unit.set([this](const unit_spawn_t& request) {
            spawns.push_back(request);
            return operations_.spawn(request);
        });
        hooks.spawn_valet.set([this](const valet_spawn_t& request) {
            valet_spawns.push_back(request);
            return operations_.spawn_valet(request);
        });
        hooks.call_units_near.set([this](const stratum::both_edge_t& area, std::int32_t direction, std::int32_t count,
                                         bool, float) { return operations_.call_near(area, direction, count); });
        hooks.erase_unit.set([this](serial_t serial) {
            erased.push_back(serial);
            operations_.erase(serial);
        });
        hooks.add_floor_trap.set([this](const info::unitinf_t& record, stratum::horizontal_t position,
                                        std::int32_t flag, std::int32_t mark, const std::shared_ptr<void>&,
                                        bool presentation) {
            traps.push_back({record.id, position, flag, mark, presentation});
            return operations_.add_trap(record, position);
        });
    }
};

}  // namespace rothmel::battle::test
