// What a player sees of a Lantern Caves floor (ROTHMEL_TEST_STAGE=caves:1 with the near test
// route, which lays stairs down a few cells from the hero and logs their cell): the rooms stand
// sunk in the rock, a lit band of wall face between a room's grey floor and the dark rock above
// it, and the stairs' model (a dark opening under a pale stone arch) is drawn where the stairs
// lie, before and after the hero takes a step with the arrow key and the camera follows him.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/game_run.h"
#include "platform/image/image.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

struct rgb_t {
    int r, g, b;
};

rgb_t PixelAt(const rothmel::image::image_t& p, long x, long y)
{
    const std::size_t i = static_cast<std::size_t>(y * static_cast<long>(p.info.width) + x) * 4;
    return {p.data[i + 2], p.data[i + 1], p.data[i]};
}

// The lit grey of the floor, the warm lit stone of a wall face, the dark warm rock on top of the
// walls; the overlays' cream frame and white grid lines are none of them.
bool IsFloor(rgb_t c)
{
    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo <= 12 && hi >= 70 && hi <= 160;
}
bool IsWallFace(rgb_t c) { return c.r - c.b >= 25 && c.r >= 90 && c.r <= 200 && c.g < c.r; }
bool IsRock(rgb_t c) { return std::max({c.r, c.g, c.b}) <= 90 && c.r - c.b >= 8; }

// Whether the column shows, upward, floor, then within a wall's height a band of wall face (two
// pixels or more), then the rock on top of it.
bool ColumnShowsAWall(const rothmel::image::image_t& p, long x)
{
    constexpr long kWallReach = 24, kTopReach = 10;
    std::optional<long> floor_at, face_at;
    int faces = 0;
    for (long y = static_cast<long>(p.info.height) - 1; y >= 0; --y) {
        const rgb_t c = PixelAt(p, x, y);
        if (IsFloor(c)) {
            floor_at = y;
            faces = 0;
            face_at.reset();
        } else if (floor_at && *floor_at - y <= kWallReach && IsWallFace(c)) {
            ++faces;
            face_at = y;
        } else if (face_at && faces >= 2 && *face_at - y <= kTopReach && IsRock(c)) {
            return true;
        }
    }
    return false;
}

std::size_t ColumnsShowingAWall(const rothmel::image::image_t& p)
{
    std::size_t columns = 0;
    for (long x = 0; x < static_cast<long>(p.info.width); ++x)
        columns += ColumnShowsAWall(p, x) ? 1 : 0;
    return columns;
}

struct cell_t {
    int x, z;
};

std::optional<cell_t> CellLogged(const game_home_t& home, const std::regex& pattern)
{
    std::optional<cell_t> cell;
    for (const std::string& line : home.log_lines()) {
        std::smatch match;
        if (std::regex_search(line, match, pattern))
            cell = cell_t{std::stoi(match[1]), std::stoi(match[2])};
    }
    return cell;
}

// What the picture holds about the point where the stairs should be drawn: the camera rests on
// the hero, so a cell east lies about 65 pixels to the right of the middle and a cell south about
// 20 lower (in a 1280-pixel-wide picture), near the middle of the view. The stairs' opening is
// the blackest thing on the floor; their arch stands above it in pale stone.
struct stairs_look_t {
    std::size_t opening = 0;  // near-black pixels about the point
    long off_x = 0;           // how far right of the point their middle lies
    std::size_t arch = 0;     // pale stone pixels above the opening's middle
};

stairs_look_t StairsLook(const rothmel::image::image_t& p, int dx, int dz)
{
    const double s = static_cast<double>(p.info.width) / 1280.0;
    const long cx = static_cast<long>(p.info.width / 2 + (dx * 65) * s);
    const long cy = static_cast<long>(p.info.height / 2 + (dz * 20 - 10) * s);
    const long reach_x = static_cast<long>(70 * s), reach_y = static_cast<long>(50 * s);
    stairs_look_t look;
    long opening_x = 0, opening_y = 0;
    for (long y = std::max(0L, cy - reach_y); y < std::min<long>(p.info.height, cy + reach_y); ++y)
        for (long x = std::max(0L, cx - reach_x); x < std::min<long>(p.info.width, cx + reach_x); ++x)
            if (std::max({PixelAt(p, x, y).r, PixelAt(p, x, y).g, PixelAt(p, x, y).b}) <= 12) {
                ++look.opening;
                opening_x += x;
                opening_y += y;
            }
    if (look.opening == 0)
        return look;
    look.off_x = opening_x / static_cast<long>(look.opening) - cx;
    const long middle = opening_y / static_cast<long>(look.opening);
    for (long y = std::max(0L, cy - reach_y); y < middle; ++y)
        for (long x = std::max(0L, cx - reach_x); x < std::min<long>(p.info.width, cx + reach_x); ++x) {
            const rgb_t c = PixelAt(p, x, y);
            look.arch += c.r >= 170 && c.r <= 235 && c.b >= 130 && c.r - c.b <= 50 ? 1 : 0;
        }
    return look;
}

const std::regex kPlacedAt("battle: player 0x[0-9a-f]+ placed at cell ([0-9]+),([0-9]+)");
const std::regex kRouteStairs("battle: test route: item at cell [0-9]+,[0-9]+, stairs at cell ([0-9]+),([0-9]+)");
const std::regex kStepsTo("battle: the player steps to cell ([0-9]+),([0-9]+)");

TEST(CavesScenery, WallsStandAroundTheRoomsAndTheStairsAreDrawnWhereTheyLie)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"},
                       {"ROTHMEL_TEST_CAVES_ROUTE", "near"}},
                "caves-scenery");
    const std::string window = WaitForBattleControl(home, "caves:1");
    ASSERT_FALSE(window.empty()) << game.output() << home.log_bytes();
    const std::optional<cell_t> hero = CellLogged(home, kPlacedAt);
    const std::optional<cell_t> stairs = CellLogged(home, kRouteStairs);
    ASSERT_TRUE(hero && stairs) << BattleLogLines(home);
    std::this_thread::sleep_for(2s);
    const rothmel::image::image_t rested = WindowPicture(window);
    ASSERT_GT(rested.info.width, 0u);

    // A step east with the arrow key: the camera follows the hero, the stairs stay on their cell.
    ASSERT_TRUE(HoldKey(window, "Right", true));
    const bool stepped = WaitUntil(30s, [&] { return CountLogged(home, "battle: the player steps to cell") > 0; });
    ASSERT_TRUE(HoldKey(window, "Right", false));
    ASSERT_TRUE(stepped) << BattleLogLines(home);
    const std::optional<cell_t> moved = CellLogged(home, kStepsTo);
    ASSERT_TRUE(moved);
    std::this_thread::sleep_for(3s);
    const rothmel::image::image_t after = WindowPicture(window);
    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(kEndLimit).exited) << game.output();

    const std::size_t wide = rested.info.width / 32;
    EXPECT_GT(ColumnsShowingAWall(rested), wide) << "a band of wall face stands between the floor and the rock";
    EXPECT_GT(ColumnsShowingAWall(after), wide);
    const std::size_t opening = rested.info.width * rested.info.width / 16384;  // 100 in 1280 pixels
    const std::size_t arch = rested.info.width * rested.info.width / 32768;
    for (const auto& [picture, from] : {std::pair{&rested, *hero}, std::pair{&after, *moved}}) {
        const stairs_look_t look = StairsLook(*picture, stairs->x - from.x, stairs->z - from.z);
        EXPECT_GT(look.opening, opening) << "the stairs' opening at " << stairs->x << "," << stairs->z
                                         << " seen from " << from.x << "," << from.z;
        // Within half a cell of where the cell lies: the opening moved on the picture with the
        // camera by the step.
        EXPECT_LT(std::abs(look.off_x), static_cast<long>(picture->info.width / 40));
        EXPECT_GT(look.arch, arch) << "the stairs' arch stands above the opening";
    }
}

}  // namespace
