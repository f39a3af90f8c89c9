#include "e2e/units_stage_run.h"

#include <gtest/gtest.h>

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
        route.room = std::atoi(room.c_str());
        for (std::string key; words >> key;)
            route.keys.push_back(key);
        routes.push_back(route);
    }
    return routes;
}

std::optional<unsigned> SerialOfRecord(const game_home_t& home, unsigned record)
{
    for (const unit_place_t& place : UnitPlaces(home))
        if (place.record == record)
            return place.unit;
    return std::nullopt;
}

bool PressAndPlay(const game_home_t& home, const std::string& window, const std::string& key, const char* line)
{
    const std::size_t lines = CountLogged(home, line);
    const std::size_t played = CountLogged(home, kUnitsPlayedLine);
    return SendKeys(window, key) && WaitUntil(kUnitsStepLimit, [&] {
               return CountLogged(home, line) > lines && CountLogged(home, kUnitsPlayedLine) > played;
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
        ADD_FAILURE() << "the stage played nothing\n" << home.log_bytes();
        return {};
    }
    return window;
}

}  // namespace e2e
