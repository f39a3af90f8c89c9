// Walking the Lantern Caves' test route with real keys (ROTHMEL_TEST_CAVES_ROUTE=near lays an item
// and a second stairs down a short straight walk from the hero and logs their cells; on the
// warden's floor it sets the warden beside the hero): shared by the suites that go down the caves.
#pragma once
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace e2e {

struct route_cell_t {
    int x;
    int z;
};

// The numbers the last line of the pattern captured; none when no line matched.
std::optional<std::vector<int>> LastRouteNumbers(const std::vector<std::string>& lines, const std::regex& pattern);
// Where the hero was last placed on a floor; none before.
std::optional<route_cell_t> HeroPlacedAt(const game_home_t& home);
// The arrow key of one step on the grid: east is +x, south is +z.
std::string RouteKey(route_cell_t from, route_cell_t to);
// Walks a straight line of cells, one step a turn, each held until its step is logged.
bool WalkTo(const game_home_t& home, const std::string& window, route_cell_t from, route_cell_t to);
// On a floor whose battle gave the player control: the hero walks onto the route's item, which is
// picked up and vanishes from under him, then onto the stairs; Y and Return answer the question,
// and the next floor is entered with its title drawn.
void DescendByTheRoute(const game_home_t& home, const std::string& window, int floor);

}  // namespace e2e
