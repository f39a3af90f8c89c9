// Test support for the battle's unit operations: fills spawn_unit, spawn_valet, call_units_near,
// erase_unit and add_floor_trap plainly over the battle's unit map and floor objects, and keeps
// every request for the checks. New units take the asked cell when nobody stands there; called
// units and companions take the first free cell of the rings around the area.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "battle/battle_system.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit_init.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {

struct floor_trap_request_t {
    std::int32_t record = 0;
    stratum::horizontal_t position{};
    std::int32_t flag = 0;
    std::int32_t mark = 0;
    bool presentation = false;
};

class system_ops_fixture {
public:
    explicit system_ops_fixture(system_t& battle) : battle_(battle) { install(); }
    system_ops_fixture(const system_ops_fixture&) = delete;
    system_ops_fixture& operator=(const system_ops_fixture&) = delete;

    // The kinds the enemy pool gives call_units_near, in turn; empty: nobody comes.
    std::vector<std::int32_t> pool_kinds;
    // Cells where no unit can be spawned.
    std::set<stratum::horizontal_t> full_cells;
    // The level a spawn asking for the floor's level gets.
    std::int32_t floor_level = 1;

    std::vector<unit_spawn_t> spawns;
    std::vector<valet_spawn_t> valet_spawns;
    std::vector<serial_t> erased;
    std::vector<floor_trap_request_t> traps;

private:
    static constexpr std::int32_t kRingLimit = 16;

    void install()
    {
        system_hooks_t& hooks = battle_.hooks;
        hooks.spawn_unit.set([this](const unit_spawn_t& request) { return spawn(request); });
        hooks.spawn_valet.set([this](const valet_spawn_t& request) { return spawn_valet(request); });
        hooks.call_units_near.set([this](const stratum::both_edge_t& area, std::int32_t direction, std::int32_t count,
                                         bool, float) { return call_near(area, direction, count); });
        hooks.erase_unit.set([this](serial_t serial) {
            erased.push_back(serial);
            battle_.remove_unit(serial);
        });
        hooks.add_floor_trap.set([this](const info::unitinf_t& record, stratum::horizontal_t position,
                                        std::int32_t flag, std::int32_t mark, const std::shared_ptr<void>&,
                                        bool presentation) { return add_trap(record, position, flag, mark, presentation); });
    }

    static std::int32_t side_of(const info::unitinf_t& record) { return std::max(1, record.size); }

    bool is_free(stratum::horizontal_t cell, std::int32_t side) const
    {
        if (cell.x < 0 || cell.z < 0)
            return false;
        const stratum::both_edge_t wanted{cell, {cell.x + side, cell.z + side}};
        for (std::int32_t z = wanted.lo.z; z < wanted.hi.z; ++z)
            for (std::int32_t x = wanted.lo.x; x < wanted.hi.x; ++x)
                if (full_cells.contains({x, z}))
                    return false;
        return std::none_of(battle_.units.begin(), battle_.units.end(), [&](const auto& entry) {
            if (!entry.second)
                return false;
            const stratum::both_edge_t& area = entry.second->area();
            return area.lo.x < wanted.hi.x && wanted.lo.x < area.hi.x && area.lo.z < wanted.hi.z &&
                   wanted.lo.z < area.hi.z;
        });
    }

    // The first free cell in rings of growing distance around the area's low corner.
    std::optional<stratum::horizontal_t> free_cell_near(const stratum::both_edge_t& area, std::int32_t side) const
    {
        for (std::int32_t ring = 0; ring <= kRingLimit; ++ring)
            for (std::int32_t z = area.lo.z - ring; z <= area.lo.z + ring; ++z)
                for (std::int32_t x = area.lo.x - ring; x <= area.lo.x + ring; ++x)
                    if (std::max(std::abs(x - area.lo.x), std::abs(z - area.lo.z)) == ring && is_free({x, z}, side))
                        return stratum::horizontal_t{x, z};
        return std::nullopt;
    }

    std::shared_ptr<unit::npc_unit_t> spawn(const unit_spawn_t& request)
    {
        spawns.push_back(request);
        if (request.record == nullptr || !is_free(request.cell, side_of(*request.record)))
            return nullptr;
        const std::uint32_t hostility = request.boss ? (request.variant ? 0x0Eu : 0x02u) : (request.variant ? 0x0Cu : 0x01u);
        unit::unit_init_t init =
            unit::make_unit_init(battle_, request.record, request.cell, request.facing, hostility << 8, {1, 2, 3, 4}, nullptr);
        init.initial_level = request.level == stratum::kMissing ? floor_level : request.level;
        auto enemy = std::make_shared<unit::enemy_unit_t>(init);
        battle_.add_unit(enemy);
        return enemy;
    }

    std::vector<std::shared_ptr<unit::unit_t>> call_near(const stratum::both_edge_t& area, std::int32_t direction,
                                                         std::int32_t count)
    {
        std::vector<std::shared_ptr<unit::unit_t>> placed;
        for (std::int32_t attempt = 0; attempt < count && !pool_kinds.empty(); ++attempt) {
            const info::unitinf_t* record = find_unitinf(pool_kinds[attempt % pool_kinds.size()]);
            if (record == nullptr)
                continue;
            const auto cell = free_cell_near(area, side_of(*record));
            if (!cell)
                continue;
            unit_spawn_t request;
            request.record = record;
            request.cell = *cell;
            request.facing = direction;
            request.no_presentation = true;
            if (auto unit = spawn(request))
                placed.push_back(unit);
        }
        return placed;
    }

    std::shared_ptr<unit::valet_unit_t> spawn_valet(const valet_spawn_t& request)
    {
        valet_spawns.push_back(request);
        const info::unitinf_t* record = find_unitinf(request.kind);
        if (record == nullptr)
            return nullptr;
        const std::int32_t side = side_of(*record);
        std::optional<stratum::horizontal_t> cell;
        if (request.spawn_cell && is_free(*request.spawn_cell, side))
            cell = request.spawn_cell;
        else
            cell = free_cell_near(request.position, side);
        if (!cell)
            return nullptr;
        unit::unit_init_t init = unit::make_unit_init(battle_, record, *cell, 0, 0x02, {1, 2, 3, 4}, nullptr);
        init.chain_position = next_chain_position();
        init.summon_source_id = request.source_id;
        auto valet = std::make_shared<unit::valet_unit_t>(init);
        battle_.add_unit(valet);
        battle_.valet_chain[valet->chain_key()] = valet;
        return valet;
    }

    std::int32_t next_chain_position() const
    {
        return battle_.valet_chain.empty() ? 1 : static_cast<std::int32_t>(battle_.valet_chain.rbegin()->first.position) + 1;
    }

    std::shared_ptr<unit::lower_t> add_trap(const info::unitinf_t& record, stratum::horizontal_t position,
                                            std::int32_t flag, std::int32_t mark, bool presentation)
    {
        traps.push_back({record.id, position, flag, mark, presentation});
        if (unit::lower_kind_of(record) == unit::lower_kind_t::item)
            return nullptr;
        auto trap = std::make_shared<unit::ltrap_t>(
            unit::object_init_t{&battle_, battle_.take_serial(), &record, position.x, position.z}, unit::trap_state_t{});
        battle_.lowers.add(trap);
        return trap;
    }

    system_t& battle_;
};

}  // namespace rothmel::battle::test
