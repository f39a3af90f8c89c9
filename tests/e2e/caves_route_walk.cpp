#include "e2e/caves_route_walk.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/image/image.h"

namespace e2e {

using namespace std::chrono_literals;

namespace {

struct laid_route_t {
    route_cell_t item;
    route_cell_t stairs;
};

const std::regex kRoutePlacedAt("battle: player 0x[0-9a-f]+ placed at cell ([0-9]+),([0-9]+)");
const std::regex kRouteLaid("battle: test route: item at cell ([0-9]+),([0-9]+), stairs at cell ([0-9]+),([0-9]+)");

// Holds the arrow toward the next cell until the hero's step there is logged, then lets it go.
bool StepTo(const game_home_t& home, const std::string& window, route_cell_t from, route_cell_t to)
{
    const std::string stepped = "battle: the player steps to cell " + std::to_string(to.x) + "," + std::to_string(to.z);
    const std::size_t before = CountLogged(home, stepped.c_str());
    const std::string key = RouteKey(from, to);
    if (!HoldKey(window, key, true))
        return false;
    const bool seen = WaitUntil(30s, [&] { return CountLogged(home, stepped.c_str()) > before; });
    HoldKey(window, key, false);
    return seen;
}

// The items lie in violet sacks: nothing else on the floor, the units or the panels shows that
// colour.
bool IsSack(const rothmel::image::image_t& p, std::size_t pixel)
{
    const int b = p.data[pixel * 4], g = p.data[pixel * 4 + 1], r = p.data[pixel * 4 + 2];
    return b > 120 && r > 80 && b - g > 70 && r - g > 40;
}

std::size_t SackPixels(const rothmel::image::image_t& p)
{
    std::size_t sack = 0;
    for (std::size_t i = 0; i < p.data.size() / 4; ++i)
        sack += IsSack(p, i) ? 1 : 0;
    return sack;
}

// Sack pixels where the camera keeps the hero: the middle tenth of the width, from 0.38 to 0.6 of
// the height (his figure and the cell he stands on).
std::size_t SackPixelsAtHero(const rothmel::image::image_t& p)
{
    const std::size_t width = p.info.width, height = p.info.height;
    std::size_t sack = 0;
    for (std::size_t y = height * 38 / 100; y < height * 60 / 100; ++y)
        for (std::size_t x = width / 2 - width / 20; x < width / 2 + width / 20; ++x)
            sack += IsSack(p, y * width + x) ? 1 : 0;
    return sack;
}

}  // namespace

// The numbers the last line of the pattern captured; none when no line matched.
std::optional<std::vector<int>> LastRouteNumbers(const std::vector<std::string>& lines, const std::regex& pattern)
{
    std::optional<std::vector<int>> found;
    for (const std::string& line : lines) {
        std::smatch match;
        if (!std::regex_search(line, match, pattern))
            continue;
        found.emplace();
        for (std::size_t i = 1; i < match.size(); ++i)
            found->push_back(std::stoi(match[i]));
    }
    return found;
}

std::optional<route_cell_t> HeroPlacedAt(const game_home_t& home)
{
    const std::optional<std::vector<int>> placed = LastRouteNumbers(home.log_lines(), kRoutePlacedAt);
    if (!placed)
        return std::nullopt;
    return route_cell_t{(*placed)[0], (*placed)[1]};
}

// The arrow key of one step on the grid: east is +x, south is +z.
std::string RouteKey(route_cell_t from, route_cell_t to)
{
    if (to.x > from.x)
        return "Right";
    if (to.x < from.x)
        return "Left";
    return to.z > from.z ? "Down" : "Up";
}

// Walks a straight line of cells, one step a turn, waiting for control before each step.
bool WalkTo(const game_home_t& home, const std::string& window, route_cell_t from, route_cell_t to)
{
    while (from.x != to.x || from.z != to.z) {
        const route_cell_t next{from.x + (to.x > from.x) - (to.x < from.x), from.z + (to.z > from.z) - (to.z < from.z)};
        if (!StepTo(home, window, from, next))
            return false;
        from = next;
    }
    return true;
}

// On a floor whose battle gave the player control: the hero walks onto the route's item, which is
// picked up and vanishes from under him, then onto the stairs; Y and Return answer the question,
// and the next floor is entered with its title drawn.
void DescendByTheRoute(const game_home_t& home, const std::string& window, int floor)
{
    const std::string next = std::to_string(floor + 1);
    const std::vector<std::string> lines = home.log_lines();
    const std::optional<std::vector<int>> placed = LastRouteNumbers(lines, kRoutePlacedAt);
    ASSERT_TRUE(placed) << home.log_bytes();
    const std::optional<std::vector<int>> laid = LastRouteNumbers(lines, kRouteLaid);
    ASSERT_TRUE(laid) << BattleLogLines(home);
    const route_cell_t hero{(*placed)[0], (*placed)[1]};
    const laid_route_t route{{(*laid)[0], (*laid)[1]}, {(*laid)[2], (*laid)[3]}};

    // The items are drawn, the route's beside the hero; F12 keeps the picture with the stairs.
    EXPECT_FALSE(ShootNow(home, window).empty());
    EXPECT_GT(SackPixels(WindowPicture(window)), 40u) << "the items' sacks are drawn on floor " << floor;

    const std::size_t picked = CountLogged(home, "was picked up.");
    ASSERT_TRUE(WalkTo(home, window, hero, route.item)) << BattleLogLines(home);
    ASSERT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, "was picked up.") > picked; })) << BattleLogLines(home);
    // Picked up, its sack is gone from under the hero (the camera keeps him in the middle).
    EXPECT_TRUE(WaitForPicture(window, 20s, [&](const rothmel::image::image_t& p) {
        return SackPixelsAtHero(p) == 0;
    })) << "the sack is gone once picked up on floor " << floor;

    ASSERT_TRUE(WalkTo(home, window, route.item, route.stairs)) << BattleLogLines(home);
    // The stairs ask; Y picks going down and Return confirms (sent again while the question may
    // not have opened yet).
    const std::string down = "[demo] caves: down to floor " + next;
    ASSERT_TRUE(RepeatUntilLogged(home, down.c_str(), [&] { PressKeysSlowly(window, {"y", "Return"}); }))
        << BattleLogLines(home);
    const std::string entered = "battle: floor " + next + " entered";
    ASSERT_TRUE(WaitUntil(90s, [&] { return CountLogged(home, entered.c_str()) > 0; })) << BattleLogLines(home);
    const std::string title = "battle: floor title Lantern Caves  " + next + "F";
    ASSERT_TRUE(WaitUntil(60s, [&] { return CountLogged(home, title.c_str()) > 0; })) << BattleLogLines(home);
    // The title band over the new floor: the picture is not the black between the floors.
    EXPECT_TRUE(WaitForPicture(window, 20s, [](const rothmel::image::image_t& p) {
        std::size_t lit = 0;
        for (std::size_t i = 0; i + 3 < p.data.size(); i += 4)
            lit += (p.data[i] + p.data[i + 1] + p.data[i + 2]) > 120 ? 1 : 0;
        return lit > 2000;
    })) << "floor " << next << " and its title are drawn";
}

}  // namespace e2e
