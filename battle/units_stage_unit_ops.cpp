/*
 * Carries out spawning, calling, erasing and trap-laying directly on the battle's own containers,
 * reached through its hooks once install() has run. Enemies and companions share one path: look up
 * the record, find a cell its footprint fits, build the init data, construct the unit and add it
 * to the battle. Called units go back out through the spawn hook, while companions are also filed
 * in the valet chain. A request that cannot be met gives null or a shorter list.
 */
#include "battle/units_stage_unit_ops.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "battle/battle_system.h"
#include "battle/support/cell_passing.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit_init.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle {

namespace {

// How far the rings around an area are searched for a free cell.
constexpr std::int32_t kRingLimit = 16;
// Enemies and companions are all built with these same four seeds.
constexpr std::array<std::uint32_t, 4> kUnitSeeds{1, 2, 3, 4};
constexpr std::uint32_t kValetSides = 0x02;

// Hostility classes: plain, variant, boss and variant boss.
std::uint32_t hostility_of(const unit_spawn_t& request)
{
    if (request.boss)
        return request.variant ? 0x0Eu : 0x02u;
    return request.variant ? 0x0Cu : 0x01u;
}

// High edges are exclusive, so areas that merely touch do not overlap: x 0 to 1 and x 1 to 2 fail
// `b.lo.x < a.hi.x`, as 1 < 1 is false.
bool overlaps(const stratum::both_edge_t& a, const stratum::both_edge_t& b)
{
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.z < b.hi.z && b.lo.z < a.hi.z;
}

}  // namespace

stage_unit_ops_t::stage_unit_ops_t(system_t& battle) : battle_(battle) {}

// The lambdas hold `this`, so the hooks act on this object's current settings, such as pool_kinds
// and closed_cell, even when those are changed after installing. Arguments without a name here are
// ignored.
void stage_unit_ops_t::install()
{
    system_hooks_t& hooks = battle_.hooks;
    hooks.spawn_unit.set([this](const unit_spawn_t& request) { return spawn(request); });
    hooks.spawn_valet.set([this](const valet_spawn_t& request) { return spawn_valet(request); });
    hooks.call_units_near.set([this](const stratum::both_edge_t& area, std::int32_t direction, std::int32_t count,
                                     bool, float) { return call_near(area, direction, count); });
    hooks.erase_unit.set([this](serial_t serial) { erase(serial); });
    hooks.add_floor_trap.set([this](const info::unitinf_t& record, stratum::horizontal_t position, std::int32_t,
                                    std::int32_t, const std::shared_ptr<void>&,
                                    bool) { return add_trap(record, position); });
}

// Tests the whole side by side square starting at `cell`. A set closed_cell replaces the floor
// test rather than adding to it; with neither a predicate nor a floor, only negative cells and
// standing units rule a place out.
bool stage_unit_ops_t::is_free(stratum::horizontal_t cell, std::int32_t side) const
{
    if (cell.x < 0 || cell.z < 0)
        return false;
    const stratum::both_edge_t wanted{cell, {cell.x + side, cell.z + side}};
    if (closed_cell) {
        for (std::int32_t z = wanted.lo.z; z < wanted.hi.z; ++z)
            for (std::int32_t x = wanted.lo.x; x < wanted.hi.x; ++x)
                if (closed_cell({x, z}))
                    return false;
    } else if (battle_.floor() != nullptr && !rect_all_open(battle_.floor(), wanted)) {
        return false;
    }
    return std::none_of(battle_.units.begin(), battle_.units.end(),
                        [&](const auto& entry) { return entry.second && overlaps(entry.second->area(), wanted); });
}

// Rings are counted from the area's low corner; its high corner plays no part. Ring 0 is that
// corner itself, ring 1 the 8 cells around it, ring 2 the next 16. The loops cross the full
// square, and the distance test keeps just its rim, so inner cells are not tried twice. Within a
// ring the lowest z wins, then the lowest x.
std::optional<stratum::horizontal_t> stage_unit_ops_t::free_cell_near(const stratum::both_edge_t& area,
                                                                      std::int32_t side) const
{
    for (std::int32_t ring = 0; ring <= kRingLimit; ++ring)
        for (std::int32_t z = area.lo.z - ring; z <= area.lo.z + ring; ++z)
            for (std::int32_t x = area.lo.x - ring; x <= area.lo.x + ring; ++x)
                if (std::max(std::abs(x - area.lo.x), std::abs(z - area.lo.z)) == ring && is_free({x, z}, side))
                    return stratum::horizontal_t{x, z};
    return std::nullopt;
}

std::shared_ptr<unit::npc_unit_t> stage_unit_ops_t::spawn(const unit_spawn_t& request)
{
    if (request.record == nullptr || !is_free(request.cell, footprint_side(*request.record)))
        return nullptr;
    // The hostility class sits in the second byte: a variant boss gives 0x0E, passed as 0x0E00.
    // Companions pass kValetSides unshifted.
    unit::unit_init_t init = unit::make_unit_init(battle_, request.record, request.cell, request.facing,
                                                  hostility_of(request) << 8, kUnitSeeds, nullptr);
    init.initial_level = request.level == stratum::kMissing ? floor_level : request.level;
    auto enemy = std::make_shared<unit::enemy_unit_t>(init);
    battle_.add_unit(enemy);
    return enemy;
}

// `count` limits attempts, not arrivals: an unknown kind, a missing cell or a refused spawn uses
// up its turn without a retry. With two kinds in the pool and a count of 3, the kinds tried are 0,
// 1, 0.
std::vector<std::shared_ptr<unit::unit_t>> stage_unit_ops_t::call_near(const stratum::both_edge_t& area,
                                                                       std::int32_t direction, std::int32_t count)
{
    std::vector<std::shared_ptr<unit::unit_t>> placed;
    for (std::int32_t attempt = 0; attempt < count && !pool_kinds.empty(); ++attempt) {
        const info::unitinf_t* record = find_unitinf(pool_kinds[static_cast<std::size_t>(attempt) % pool_kinds.size()]);
        if (record == nullptr)
            continue;
        const std::optional<stratum::horizontal_t> cell = free_cell_near(area, footprint_side(*record));
        if (!cell)
            continue;
        unit_spawn_t request;
        request.record = record;
        request.cell = *cell;
        request.facing = direction;
        request.no_presentation = true;
        // An unset spawn hook yields null, and then nobody is placed.
        if (std::shared_ptr<unit::npc_unit_t> unit = battle_.hooks.spawn_unit.call_or(nullptr, request))
            placed.push_back(std::move(unit));
    }
    return placed;
}

std::shared_ptr<unit::valet_unit_t> stage_unit_ops_t::spawn_valet(const valet_spawn_t& request)
{
    const info::unitinf_t* record = find_unitinf(request.kind);
    if (record == nullptr)
        return nullptr;
    const std::int32_t side = footprint_side(*record);
    std::optional<stratum::horizontal_t> cell;
    // A wished-for cell that is taken or closed does not fail the request; the search around
    // `position` takes over.
    if (request.spawn_cell && is_free(*request.spawn_cell, side))
        cell = request.spawn_cell;
    else
        cell = free_cell_near(request.position, side);
    if (!cell)
        return nullptr;
    unit::unit_init_t init = unit::make_unit_init(battle_, record, *cell, 0, kValetSides, kUnitSeeds, nullptr);
    // Has to be set before the unit is constructed from `init`, because the finished unit is filed
    // in the chain under its own key.
    init.chain_position = next_chain_position();
    init.summon_source_id = request.source_id;
    auto valet = std::make_shared<unit::valet_unit_t>(init);
    battle_.add_unit(valet);
    battle_.valet_chain[valet->chain_key()] = valet;
    // Shown last, when the companion is already in both the battle and the chain.
    if (show_valet)
        show_valet(*valet);
    return valet;
}

// One past the position in the chain's last key, or 1 for an empty chain. A last position of 3
// gives 4; gaps earlier in the chain are not reused.
std::int32_t stage_unit_ops_t::next_chain_position() const
{
    return battle_.valet_chain.empty() ? 1
                                       : static_cast<std::int32_t>(battle_.valet_chain.rbegin()->first.position) + 1;
}

void stage_unit_ops_t::erase(serial_t serial) { battle_.remove_unit(serial); }

// Item records are refused before a serial is taken. Unlike the unit spawns, this does not check
// whether the cell is open or occupied.
std::shared_ptr<unit::lower_t> stage_unit_ops_t::add_trap(const info::unitinf_t& record, stratum::horizontal_t position)
{
    if (unit::lower_kind_of(record) == unit::lower_kind_t::item)
        return nullptr;
    auto trap = std::make_shared<unit::ltrap_t>(
        unit::object_init_t{&battle_, battle_.take_serial(), &record, position.x, position.z}, unit::trap_state_t{});
    battle_.lowers.add(trap);
    return trap;
}

}  // namespace rothmel::battle
