#include "battle/caves_stage.h"

#include <algorithm>
#include <array>
#include <cmath>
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
constexpr std::string_view kRouteTrap = "trap";
constexpr std::string_view kRouteWalker = "walker";
constexpr std::string_view kRouteFaint = "faint";
// The walker stands this many steps ahead of the hero, in throwing reach.
constexpr std::int32_t kWalkerSteps = 3;
// Directions 0 (north) to 7 clockwise; the walker is looked for straight ahead only.
constexpr std::array<std::pair<std::int32_t, stratum::horizontal_t>, 4> kFacings{
    {{0, {0, -1}}, {2, {1, 0}}, {4, {0, 1}}, {6, {-1, 0}}}};
constexpr std::array<stratum::horizontal_t, 4> kSteps{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
// The route's two straight legs, to the item and on to the stairs, are this many steps long.
constexpr std::array<std::int32_t, 3> kLegSteps{{2, 3, 4}};
constexpr std::int32_t kStairsFlag = 0;
constexpr std::int32_t kStairsMark = 1;

stratum::horizontal_t step(stratum::horizontal_t from, stratum::horizontal_t by, std::int32_t times)
{
    return {from.x + by.x * times, from.z + by.z * times};
}

// A cell of the walk: in the hero's room, the hero may stand there and nothing lies there (or,
// when the walk may pass over items, no floor object but an item, which he picks up on his way).
bool open_for_walk(system_t& system, const unit::unit_t& hero, std::int32_t room, stratum::horizontal_t cell,
                   bool over_items = false)
{
    const stratum::floor_t* floor = system.floor();
    if (floor == nullptr || cell.x < 0 || cell.z < 0 || cell.x >= floor->width() || cell.z >= floor->height())
        return false;
    if (floor->room_index_at(cell).first != room)
        return false;
    if (!is_rect_passable(system, cell, hero.race(), hero.size, kMoveWalk, false, nullptr, hero.serial))
        return false;
    return !system.lowers.any_in_area({cell, {cell.x + 1, cell.z + 1}}, [&](unit::lower_t& lower) {
        return !over_items || dynamic_cast<unit::litem_t*>(&lower) == nullptr;
    });
}

// Open cells in the direction, `steps` of them; the last, where the walk ends, bare.
std::optional<stratum::horizontal_t> straight_leg(system_t& system, const unit::unit_t& hero, std::int32_t room,
                                                  stratum::horizontal_t from, stratum::horizontal_t by,
                                                  std::int32_t steps, bool over_items, stratum::horizontal_t avoided)
{
    const stratum::horizontal_t end = step(from, by, steps);
    if (end == avoided || !open_for_walk(system, hero, room, end))
        return std::nullopt;
    for (std::int32_t taken = 1; taken < steps; ++taken)
        if (!open_for_walk(system, hero, room, step(from, by, taken), over_items))
            return std::nullopt;
    return end;
}

// A route from the hero whose legs have these lengths, the first way that fits.
std::optional<caves_route_t> route_of_legs(system_t& system, const unit::unit_t& hero, std::int32_t room,
                                           std::pair<std::int32_t, std::int32_t> legs, bool over_items)
{
    const stratum::horizontal_t start = hero.position();
    for (const stratum::horizontal_t first : kSteps) {
        const std::optional<stratum::horizontal_t> item =
            straight_leg(system, hero, room, start, first, legs.first, over_items, start);
        if (!item)
            continue;
        for (const stratum::horizontal_t second : kSteps)
            if (const std::optional<stratum::horizontal_t> stairs =
                    straight_leg(system, hero, room, *item, second, legs.second, over_items, start))
                return caves_route_t{*item, *stairs, step(start, first, 1)};
    }
    return std::nullopt;
}

// A twentieth of the faint hero's HP: the test reaches its fall in a few turns.
constexpr double kTestHpShare = 1.0 / 20.0;

void weaken_for_test(unit::unit_t& unit)
{
    unit.set_stored_hp(std::max(1.0, std::floor(unit.max_hp() * kTestHpShare)), false);
}

// Corners of a unit's area of that size with a cell straight next to the hero's, the one he faces
// first (facing 0 north, 2 east, 4 south, 6 west), then east, south, west and north.
std::array<stratum::horizontal_t, 5> corners_beside(stratum::horizontal_t hero, std::int32_t facing, std::int32_t size)
{
    const std::array<stratum::horizontal_t, 4> around{
        {{hero.x, hero.z - size}, {hero.x + 1, hero.z}, {hero.x, hero.z + 1}, {hero.x - size, hero.z}}};
    const stratum::horizontal_t faced = facing >= 0 && facing < 8 && facing % 2 == 0 ? around[facing / 2] : around[1];
    return {{faced, around[1], around[2], around[3], around[0]}};
}

// "near" lays the item and the stairs; "trap" also the trap on the walk's first cell.
std::string_view route_switch()
{
    const char* value = std::getenv(kCavesRouteSwitch);
    return value != nullptr ? std::string_view(value) : std::string_view();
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
    // The shortest bare walk first; where a fight's drops and callers crowd the hero, longer legs,
    // then a walk over the items that fell.
    for (const bool over_items : {false, true})
        for (const std::int32_t to_item : kLegSteps)
            for (const std::int32_t to_stairs : kLegSteps)
                if (const std::optional<caves_route_t> route =
                        route_of_legs(system, *hero, room, {to_item, to_stairs}, over_items))
                    return route;
    return std::nullopt;
}

serial_t lay_caves_test_route(system_t& system, std::int32_t stairs_id, std::int32_t item_id, std::int32_t trap_id)
{
    const std::string_view mode = route_switch();
    if (mode != kRouteNear && mode != kRouteTrap)
        return 0;
    const info::unitinf_t* stairs = find_unitinf(stairs_id);
    const info::unitinf_t* trap = mode == kRouteTrap ? find_unitinf(trap_id) : nullptr;
    const std::optional<caves_route_t> route = find_caves_route(system);
    if (stairs == nullptr || find_unitinf(item_id) == nullptr || (mode == kRouteTrap && trap == nullptr) || !route) {
        DebugPrintf("battle: error: no test route for the stairs 0x%08x, the item 0x%08x and the trap 0x%08x",
                    static_cast<unsigned>(stairs_id), static_cast<unsigned>(item_id), static_cast<unsigned>(trap_id));
        return 0;
    }
    item_t item = make_item_ref(item_id, 0);
    if (!item.individual())
        item.stack.count = 1;
    const std::shared_ptr<unit::lower_t> laid_stairs =
        system.hooks.add_floor_item.call_or(floor_item_placement_t{}, item, route->item, 0, nullptr).item
            ? system.hooks.add_floor_trap.call_or(nullptr, *stairs, route->stairs, kStairsFlag, kStairsMark, nullptr, true)
            : nullptr;
    bool laid = laid_stairs != nullptr;
    if (laid && trap != nullptr) {
        laid = system.hooks.add_floor_trap.call_or(nullptr, *trap, route->trap, kStairsFlag, kStairsMark, nullptr, true) !=
               nullptr;
        if (laid)
            DebugPrintf("battle: test route: trap at cell %d,%d", route->trap.x, route->trap.z);
    }
    if (laid)
        DebugPrintf("battle: test route: item at cell %d,%d, stairs at cell %d,%d", route->item.x, route->item.z,
                    route->stairs.x, route->stairs.z);
    return laid ? laid_stairs->serial : 0;
}

serial_t lay_caves_test_boss(system_t& system, std::int32_t warden_id)
{
    if (route_switch() != kRouteNear)
        return 0;
    const std::shared_ptr<unit::player_unit_t> hero = system.active_player();
    const info::unitinf_t* warden = find_unitinf(warden_id);
    if (!hero || warden == nullptr || system.floor() == nullptr)
        return 0;
    for (const stratum::horizontal_t corner : corners_beside(hero->position(), hero->dir, footprint_side(*warden))) {
        if (!cell_free_for(system, *warden, corner))
            continue;
        const serial_t serial = add_unit_by_script(system, warden_id, corner, -1, stratum::kMissing, 1);
        const std::shared_ptr<unit::unit_t> unit = serial != 0 ? system.find_unit(serial) : nullptr;
        if (!unit)
            continue;
        DebugPrintf("battle: test route: the warden at cell %d,%d with HP %.0f of %.0f, the hero facing %d",
                    unit->position().x, unit->position().z, unit->hp(), unit->max_hp(), static_cast<int>(hero->dir));
        return serial;
    }
    DebugPrintf("battle: error: no test route for the warden 0x%08x", static_cast<unsigned>(warden_id));
    return 0;
}

bool lay_caves_test_faint(system_t& system)
{
    if (route_switch() != kRouteFaint)
        return false;
    const std::shared_ptr<unit::player_unit_t> hero = system.active_player();
    if (!hero) {
        DebugPrintf("battle: error: no hero to leave faint");
        return false;
    }
    weaken_for_test(*hero);
    DebugPrintf("battle: test route: the hero faint with HP %.0f of %.0f", hero->hp(), hero->max_hp());
    return true;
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
    if (route_switch() != kRouteWalker)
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
