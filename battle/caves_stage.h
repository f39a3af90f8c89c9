// The Lantern Caves on the test stage (ROTHMEL_TEST_STAGE=caves:<floor>, floor 1 to 3): the stage
// hands the screen back to the start script, which runs caves.scb on that floor, as the
// entrance's "Into the caves" does on floor 1. With ROTHMEL_TEST_CAVES_ROUTE=near the script also
// lays an item and a second stairs down on a short straight walk from the hero, so that a test
// can walk onto both with the keys, and on the warden's floor sets the warden beside the hero,
// whole, so that a test fights it without the walk; with ROTHMEL_TEST_CAVES_ROUTE=trap
// also a trap on the walk's first cell; with ROTHMEL_TEST_CAVES_ROUTE=walker it puts a walker a
// few steps ahead of the hero instead, in reach of a throw; with ROTHMEL_TEST_CAVES_ROUTE=faint the
// hero enters each floor with a twentieth of its HP, so that a test reaches its fall in a few turns.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "battle/battle_ids.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle {

class system_t;

inline constexpr const char* kCavesRouteSwitch = "ROTHMEL_TEST_CAVES_ROUTE";

// The floor a stage value names; none for another value.
std::optional<int> ParseCavesStageValue(std::string_view value);

// Adds the stage values, before the first frame.
void InstallCavesStage();

// The item's cell two to four steps from the hero in one direction, the stairs' cell two to four
// steps on in one direction (the shortest legs first), and the trap's on the way to the item:
// every cell of the walk in the hero's room and free to stand on, its two ends bare of floor
// objects and the cells between them too where such a walk fits, else bare of all but items.
// None without a hero or such a walk.
struct caves_route_t {
    stratum::horizontal_t item;
    stratum::horizontal_t stairs;
    stratum::horizontal_t trap;
};
std::optional<caves_route_t> find_caves_route(system_t& system);

// With the route switch on, lays the item and the stairs (and with "trap" the trap) on the route
// through the battle's own hooks and logs their cells; the stairs' serial, or 0 when the switch is
// off or no route fits.
serial_t lay_caves_test_route(system_t& system, std::int32_t stairs_id, std::int32_t item_id, std::int32_t trap_id);

// With the route switch on, adds the warden of the record beside the hero (a cell of its area
// straight next to the hero's, where he faces when it fits) through the battle's own placement, with
// all its HP, and logs its cell and HP; its serial, or 0 (nothing added) when the switch is off or it does
// not fit there.
serial_t lay_caves_test_boss(system_t& system, std::int32_t warden_id);

// With the route switch at "faint", leaves the hero a twentieth of its HP (at least 1) and logs it;
// false (nothing changed) when the switch is off or there is no hero.
bool lay_caves_test_faint(system_t& system);

// Where a walker stands in throwing reach straight ahead of the hero (the hero's facing first,
// else the first open one): every cell up to it in the hero's room, open and bare. None without
// a hero or such a walk.
struct caves_walker_spot_t {
    stratum::horizontal_t cell;
    std::int32_t facing = 0;
};
std::optional<caves_walker_spot_t> find_caves_walker_spot(system_t& system);

// With the route switch at "walker", adds the walker of the record id there facing the hero, turns
// the hero towards it and logs its cell; false (nothing added) when the switch is off or no spot
// fits.
bool lay_caves_test_walker(system_t& system, std::int32_t walker_id);

}  // namespace rothmel::battle
