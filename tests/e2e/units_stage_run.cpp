/*
 * Drives the units stage from outside through key presses and learns its state from the log alone.
 * WaitForUnitsStage comes first and yields the window; PressAndPlay then sends a key and waits for
 * new lines, after which the readers scan the log afresh.
 */
#include "e2e/units_stage_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace e2e {

std::vector<units_route_t> UnitsRoutes(const game_home_t& home)
{
    const std::string mark = "TestStage: units route to room ";
    std::vector<units_route_t> routes;
    for (const std::string& line : home.log_lines()) {
        const std::size_t at = line.find(mark);
        if (at == std::string::npos)
            continue;
        units_route_t route;
        std::istringstream words(line.substr(at + mark.size()));
        std::string room;
        words >> room;
        // atoi stops at the first non-digit, so a word such as "3:" gives room 3; a word without
        // leading digits gives 0.
        route.room = std::atoi(room.c_str());
        for (std::string key; words >> key;)
            route.keys.push_back(key);
        routes.push_back(route);
    }
    return routes;
}

std::optional<unsigned> SerialOfRecord(const game_home_t& home, unsigned record)
{
    // When several units share the record, the first one in the order of UnitPlaces answers.
    for (const unit_place_t& place : UnitPlaces(home))
        if (place.record == record)
            return place.unit;
    return std::nullopt;
}

bool PressAndPlay(const game_home_t& home, const std::string& window, const std::string& key, const char* line)
{
    // Both counts are taken before the key is sent: earlier turns left the same lines in the log,
    // so only growth shows that this key took effect.
    const std::size_t lines = CountLogged(home, line);
    const std::size_t played = CountLogged(home, kUnitsPlayedLine);
    return SendKeys(window, key) && WaitUntil(kUnitsStepLimit, [&] {
               return CountLogged(home, line) > lines && CountLogged(home, kUnitsPlayedLine) > played;
           });
}

int CellsApart(const logged_cell_t& a, const logged_cell_t& b)
{
    // A diagonal neighbour is 1 apart: cells 2,3 and 4,4 differ by 2 and 1, which gives 2.
    return std::max(std::abs(a.x - b.x), std::abs(a.z - b.z));
}

std::optional<logged_cell_t> PlayerCell(const game_home_t& home)
{
    std::optional<logged_cell_t> found;
    for (const std::string& line : home.log_lines()) {
        const std::size_t at = line.find(kUnitsPlayerLine);
        logged_cell_t cell;
        // Later lines overwrite earlier ones, so the newest cell wins; a line lacking either
        // number is passed over.
        if (at != std::string::npos && std::sscanf(line.c_str() + at, "TestStage: units player at cell %d,%d", &cell.x, &cell.z) == 2)
            found = cell;
    }
    return found;
}

bool BattleLogHas(const game_home_t& home, const std::string& text, const std::string& also)
{
    const std::string mark = "TestStage: units log: ";
    const std::vector<std::string> lines = home.log_lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        const std::size_t at = line.find(mark);
        // Both texts must stand in the same line, in either order.
        return at != std::string::npos && line.find(text, at) != std::string::npos && line.find(also, at) != std::string::npos;
    });
}

std::string WaitForUnitsStage(const game_home_t& home, game_t& game)
{
    const std::string window = WaitForGameWindow(kStartLimit);
    if (window.empty()) {
        ADD_FAILURE() << "no window\n" << game.output();
        return {};
    }
    if (!WaitForStage(home, "battle-view:units", kStartLimit) ||
        !WaitUntil(kStartLimit, [&] { return CountLogged(home, kUnitsPlayedLine) > 0; })) {
        // ADD_FAILURE, since the fatal ASSERT macros cannot be used in a function that returns a
        // value; callers must check for the empty name.
        ADD_FAILURE() << "the stage played nothing\n" << home.log_bytes();
        return {};
    }
    return window;
}

}  // namespace e2e
