#include "battle/caves_stage.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "base/debug_log.h"
#include "battle/battle_spawns.h"
#include "battle/battle_system.h"
#include "battle/support/cell_passing.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "framework/stage_hand_back.h"
#include "framework/test_stage.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle {

namespace {

constexpr std::string_view kPrefix = "caves:";
constexpr int kFloors = 3;
constexpr std::string_view kRouteNear = "near";
constexpr std::string_view kRouteWalker = "walker";
// The walker stands this many steps ahead of the hero, in throwing reach.
constexpr std::int32_t kWalkerSteps = 3;
// Directions 0 (north) to 7 clockwise; the walker is looked for straight ahead only.
constexpr std::array<std::pair<std::int32_t, stratum::horizontal_t>, 4> kFacings{
    {{0, {0, -1}}, {2, {1, 0}}, {4, {0, 1}}, {6, {-1, 0}}}};
constexpr std::array<stratum::horizontal_t, 4> kSteps{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
constexpr std::int32_t kStairsFlag = 0;
constexpr std::int32_t kStairsMark = 1;

stratum::horizontal_t step(stratum::horizontal_t from, stratum::horizontal_t by, std::int32_t times)
{
    return {from.x + by.x * times, from.z + by.z * times};
}

// A cell of the walk: in the hero's room, the hero may stand there and nothing lies there.
bool open_for_walk(system_t& system, const unit::unit_t& hero, std::int32_t room, stratum::horizontal_t cell)
{
    const stratum::floor_t* floor = system.floor();
    if (floor == nullptr || cell.x < 0 || cell.z < 0 || cell.x >= floor->width() || cell.z >= floor->height())
        return false;
    if (floor->room_index_at(cell).first != room)
        return false;
    if (!is_rect_passable(system, cell, hero.race(), hero.size, kMoveWalk, false, nullptr, hero.serial))
        return false;
    return !system.lowers.any_in_area({cell, {cell.x + 1, cell.z + 1}}, [](unit::lower_t&) { return true; });
}

// Two open cells in the direction; the second is where the walk ends.
std::optional<stratum::horizontal_t> two_steps(system_t& system, const unit::unit_t& hero, std::int32_t room,
                                               stratum::horizontal_t from, stratum::horizontal_t by,
                                               stratum::horizontal_t avoided)
{
    const stratum::horizontal_t end = step(from, by, 2);
    if (end == avoided || !open_for_walk(system, hero, room, step(from, by, 1)) ||
        !open_for_walk(system, hero, room, end))
        return std::nullopt;
    return end;
}

bool route_switch_is(std::string_view wanted)
{
    const char* value = std::getenv(kCavesRouteSwitch);
    return value != nullptr && value == wanted;
}

// The walk ahead of the hero in the facing is open up to and including the walker's cell.
bool open_ahead(system_t& system, const unit::unit_t& hero, std::int32_t room, stratum::horizontal_t by)
{
    for (std::int32_t steps = 1; steps <= kWalkerSteps; ++steps)
        if (!open_for_walk(system, hero, room, step(hero.position(), by, steps)))
            return false;
    return true;
}

}  // namespace

std::optional<int> ParseCavesStageValue(std::string_view value)
{
    if (!value.starts_with(kPrefix) || value.size() != kPrefix.size() + 1)
        return std::nullopt;
    const int floor = value.back() - '0';
    if (floor < 1 || floor > kFloors)
        return std::nullopt;
    return floor;
}

void InstallCavesStage()
{
    test_stage::AddStageContent(
        {[](std::string_view value) { return ParseCavesStageValue(value).has_value(); }, test_stage::HandStageBack});
}

std::optional<caves_route_t> find_caves_route(system_t& system)
{
    const std::shared_ptr<unit::player_unit_t> hero = system.active_player();
    if (!hero || system.floor() == nullptr)
        return std::nullopt;
    const stratum::horizontal_t start = hero->position();
    const std::int32_t room = system.floor()->room_index_at(start).first;
    if (room < 0)
        return std::nullopt;
    for (const stratum::horizontal_t first : kSteps) {
        const std::optional<stratum::horizontal_t> item = two_steps(system, *hero, room, start, first, start);
        if (!item)
            continue;
        for (const stratum::horizontal_t second : kSteps)
            if (const std::optional<stratum::horizontal_t> stairs = two_steps(system, *hero, room, *item, second, start))
                return caves_route_t{*item, *stairs};
    }
    return std::nullopt;
}

bool lay_caves_test_route(system_t& system, std::int32_t stairs_id, std::int32_t item_id)
{
    if (!route_switch_is(kRouteNear))
        return false;
    const info::unitinf_t* stairs = find_unitinf(stairs_id);
    const std::optional<caves_route_t> route = find_caves_route(system);
    if (stairs == nullptr || find_unitinf(item_id) == nullptr || !route) {
        DebugPrintf("battle: error: no test route for the stairs 0x%08x and the item 0x%08x",
                    static_cast<unsigned>(stairs_id), static_cast<unsigned>(item_id));
        return false;
    }
    item_t item = make_item_ref(item_id, 0);
    if (!item.individual())
        item.stack.count = 1;
    const bool laid = system.hooks.add_floor_item.call_or(floor_item_placement_t{}, item, route->item, 0, nullptr).item &&
                      system.hooks.add_floor_trap.call_or(nullptr, *stairs, route->stairs, kStairsFlag, kStairsMark,
                                                          nullptr, true);
    if (laid)
        DebugPrintf("battle: test route: item at cell %d,%d, stairs at cell %d,%d", route->item.x, route->item.z,
                    route->stairs.x, route->stairs.z);
    return laid;
}

std::optional<caves_walker_spot_t> find_caves_walker_spot(system_t& system)
{
    const std::shared_ptr<unit::player_unit_t> hero = system.active_player();
    if (!hero || system.floor() == nullptr)
        return std::nullopt;
    const std::int32_t room = system.floor()->room_index_at(hero->position()).first;
    if (room < 0)
        return std::nullopt;
    // The hero's own facing first, so that the hero need not turn.
    std::array<std::pair<std::int32_t, stratum::horizontal_t>, 4> facings = kFacings;
    std::stable_partition(facings.begin(), facings.end(), [&hero](const auto& facing) { return facing.first == hero->dir; });
    for (const auto& [facing, by] : facings)
        if (open_ahead(system, *hero, room, by))
            return caves_walker_spot_t{step(hero->position(), by, kWalkerSteps), facing};
    return std::nullopt;
}

bool lay_caves_test_walker(system_t& system, std::int32_t walker_id)
{
    if (!route_switch_is(kRouteWalker))
        return false;
    const std::optional<caves_walker_spot_t> spot = find_caves_walker_spot(system);
    const std::shared_ptr<unit::player_unit_t> hero = system.active_player();
    // The walker faces the hero, four directions round.
    const serial_t walker = spot ? add_unit_by_script(system, walker_id, spot->cell, (spot->facing + 4) % 8,
                                                      stratum::kMissing, 0)
                                 : 0;
    if (walker == 0 || !hero) {
        DebugPrintf("battle: error: no test walker 0x%08x ahead of the hero", static_cast<unsigned>(walker_id));
        return false;
    }
    hero->dir = spot->facing;
    DebugPrintf("battle: test walker: serial %u at cell %d,%d, the hero faces %d", static_cast<unsigned>(walker),
                spot->cell.x, spot->cell.z, spot->facing);
    return true;
}

}  // namespace rothmel::battle
