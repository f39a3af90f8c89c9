// The skill ranges on the test stage: with ROTHMEL_TEST_STAGE=battle-view:ranges the hero of the
// units' battle view shows the demo skills one after another, turning through the eight facings
// for each, and the skill's reachable cells are outlined in pale blue over the floor. The line of
// four drawn while the hero faces north lies elsewhere than the one drawn facing south, every
// skill logs its cells in every facing, and nothing is logged as an error or a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr int kFacings = 8;
// The demo's line of four (range 0x22000101).
constexpr unsigned kLineSkill = 0x03000005;

struct shown_t {
    unsigned skill = 0;
    int facing = -1;
    bool operator==(const shown_t&) const = default;
};

// Each "TestStage: ranges skill 0x<id> facing F" the stage logged, in order.
std::vector<shown_t> Shown(const game_home_t& home)
{
    std::vector<shown_t> shown;
    for (const std::string& line : home.log_lines()) {
        const std::size_t at = line.find("TestStage: ranges skill ");
        shown_t one;
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at, "TestStage: ranges skill 0x%x facing %d", &one.skill, &one.facing) == 2)
            shown.push_back(one);
    }
    return shown;
}

shown_t CurrentlyShown(const game_home_t& home)
{
    const std::vector<shown_t> shown = Shown(home);
    return shown.empty() ? shown_t{} : shown.back();
}

// Where the pale blue of the reach outlines shows, away from the HUD at the top and the battle
// log at the bottom (bytes are blue, green, red, alpha).
std::vector<bool> OutlineMask(const rothmel::image::image_t& picture)
{
    const std::size_t width = picture.info.width, height = picture.info.height;
    std::vector<bool> mask(width * height, false);
    for (std::size_t y = height * 15 / 100; y < height * 80 / 100; ++y)
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t at = (y * width + x) * 4;
            const int b = picture.data[at], g = picture.data[at + 1], r = picture.data[at + 2];
            mask[y * width + x] = b > 200 && g > 150 && g < 230 && r > 90 && r < 170;
        }
    return mask;
}

std::size_t Count(const std::vector<bool>& mask)
{
    std::size_t count = 0;
    for (const bool set : mask)
        count += set ? 1 : 0;
    return count;
}

// Outline pixels of the first mask that the second lacks.
std::size_t OnlyIn(const std::vector<bool>& a, const std::vector<bool>& b)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += a[i] && !b[i] ? 1 : 0;
    return count;
}

// The outlines of the line in one facing, from a picture taken wholly while the stage showed it.
std::vector<bool> LineOutlines(const game_home_t& home, const std::string& window, int facing)
{
    const shown_t wanted{kLineSkill, facing};
    std::vector<bool> mask;
    WaitUntil(180s, [&] {
        if (CurrentlyShown(home) != wanted)
            return false;
        const rothmel::image::image_t picture = WindowPicture(window);
        if (CurrentlyShown(home) != wanted)
            return false;
        mask = OutlineMask(picture);
        return Count(mask) > 100;
    });
    return mask;
}

TEST(RangesStage, TheOutlinedCellsTurnWithTheHero)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:ranges"}}, "ranges");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "battle-view:ranges", kStartLimit)) << home.log_bytes();

    const std::vector<bool> north = LineOutlines(home, window, 0);
    const std::vector<bool> south = LineOutlines(home, window, 4);
    EXPECT_GT(Count(north), 100u) << "no line outlined facing north";
    EXPECT_GT(Count(south), 100u) << "no line outlined facing south";
    EXPECT_GT(OnlyIn(north, south), 100u) << "the line facing north is drawn facing south too";
    EXPECT_GT(OnlyIn(south, north), 100u) << "the line facing south is drawn facing north too";

    // A whole round: every skill in every facing.
    ASSERT_TRUE(WaitUntil(180s, [&] {
        const std::vector<shown_t> shown = Shown(home);
        return !shown.empty() && std::find(shown.begin() + 1, shown.end(), shown.front()) != shown.end();
    })) << home.log_bytes();
    std::map<unsigned, std::set<int>> facings_by_skill;
    for (const shown_t& one : Shown(home))
        facings_by_skill[one.skill].insert(one.facing);
    EXPECT_TRUE(facings_by_skill.contains(kLineSkill));
    for (const auto& [skill, facings] : facings_by_skill)
        EXPECT_EQ(facings.size(), static_cast<std::size_t>(kFacings)) << std::hex << skill;
    EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
}

}  // namespace
