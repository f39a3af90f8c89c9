// The Lantern Warden on the caves' floor 3 (ROTHMEL_TEST_STAGE=caves:3): a model larger than the
// hero, it stands where the camera rests on the hero, at its cell from the floor's script or, with
// ROTHMEL_TEST_CAVES_ROUTE=near, beside the hero. Its bluish stone and dark red plates show over a
// good share of the picture's middle; missing or seen edge-on it would leave a thin line of them.
// And it fights: beside the hero with all its HP (the route only spares the walk), it strikes him
// back while he strikes it down with real keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/game_run.h"
#include "e2e/game_thread.h"
#include "platform/image/image.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

struct warden_case_t {
    const char* name;
    const char* route;  // ROTHMEL_TEST_CAVES_ROUTE, empty for none
    const char* placed;  // the log line that places the warden
};

class CavesWarden : public ::testing::TestWithParam<warden_case_t> {};

bool LineHas(const std::vector<std::string>& lines, const std::string& what)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
}

// The warden's colours, its stone (bluer than the grey floor) and its plates; nothing else on the
// floor, the units or the panels is near them.
bool IsWardenColour(const rothmel::image::image_t& p, std::size_t pixel)
{
    const int b = p.data[pixel * 4], g = p.data[pixel * 4 + 1], r = p.data[pixel * 4 + 2];
    const bool stone = std::abs(r - 92) <= 14 && std::abs(g - 88) <= 14 && std::abs(b - 100) <= 14 && b > r;
    const bool plate = std::abs(r - 72) <= 14 && std::abs(g - 32) <= 14 && std::abs(b - 28) <= 14;
    return stone || plate;
}

// The share of the whole picture in the warden's colours, counted in the middle half of the
// width and from three tenths to nine tenths of the height, where the camera keeps the hero.
double WardenShareAtMiddle(const rothmel::image::image_t& p)
{
    const std::size_t width = p.info.width, height = p.info.height;
    std::size_t warden = 0;
    for (std::size_t y = height * 3 / 10; y < height * 9 / 10; ++y)
        for (std::size_t x = width / 4; x < width * 3 / 4; ++x)
            warden += IsWardenColour(p, y * width + x) ? 1 : 0;
    return width * height == 0 ? 0.0 : static_cast<double>(warden) / static_cast<double>(width * height);
}

TEST_P(CavesWarden, TheWardenStandsDrawnBesideTheHero)
{
    const warden_case_t& wanted = GetParam();
    std::map<std::string, std::string> env{{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:3"}};
    if (*wanted.route != '\0')
        env["ROTHMEL_TEST_CAVES_ROUTE"] = wanted.route;
    game_home_t home;
    game_t game(home, env, std::string("caves:3 ") + wanted.name);
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "caves:3", kStartLimit)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(90s, [&] { return LineHas(home.log_lines(), "battle: the player has control"); }))
        << home.log_bytes();
    std::this_thread::sleep_for(2s);
    const rothmel::image::image_t rested = WindowPicture(window);
    const std::vector<std::string> lines = home.log_lines();
    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(kEndLimit).exited) << game.output();

    EXPECT_TRUE(LineHas(lines, wanted.placed)) << home.log_bytes();
    ASSERT_EQ(rested.data.size(), static_cast<std::size_t>(rested.info.width) * rested.info.height * 4);
    EXPECT_GT(WardenShareAtMiddle(rested), 0.002) << "the warden's figure stands drawn, not seen edge-on";
    EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Routes, CavesWarden,
                         ::testing::Values(warden_case_t{"floor", "", "resume point stored: unit of race 0x01000180 at cell 3,6"},
                                           warden_case_t{"near", "near", "battle: test route: the warden at cell"}),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr const char* kUse = " used skill ";
constexpr const char* kWardenStrikes = "battle: unit of race 0x01000180 used skill 0x03000001 ";
constexpr const char* kCompanionUses = "battle: unit of race 0x01000010 used skill ";
constexpr const char* kHeroHurt = "Ribane[] took ";

// The warden's blows that cost the hero HP. The log holds a turn as the NPCs' uses, logged as
// they are chosen, then the battle log's lines as the turn plays; in a turn whose only enemy use
// is the warden's strike, a blow that costs the hero HP (poison aside) is the warden's.
int WardenBlowsThatHurt(const std::vector<std::string>& lines)
{
    int hurt = 0;
    bool choosing = false;
    bool warden_struck = false;
    bool others_struck = false;
    for (const std::string& line : lines) {
        if (line.find("battle: unit of race ") != std::string::npos && line.find(kUse) != std::string::npos) {
            if (!choosing)
                warden_struck = others_struck = false;
            choosing = true;
            if (line.find(kWardenStrikes) != std::string::npos)
                warden_struck = true;
            else if (line.find(kCompanionUses) == std::string::npos)
                others_struck = true;
            continue;
        }
        choosing = false;
        if (warden_struck && !others_struck && line.find(kHeroHurt) != std::string::npos &&
            line.find("from poison") == std::string::npos) {
            ++hurt;
            warden_struck = false;
        }
    }
    return hurt;
}

TEST(CavesWardenFight, TheWardenStrikesTheHeroBackUntilHeStrikesItDown)
{
    game_home_t home;
    game_t game(home,
                {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:3"}, {"ROTHMEL_TEST_CAVES_ROUTE", "near"}},
                "caves:3 fight");
    const std::string window = WaitForBattleControl(home, "caves:3");
    ASSERT_FALSE(window.empty()) << home.log_bytes();
    const std::optional<std::vector<int>> placed =
        LastRouteNumbers(home.log_lines(), std::regex("the warden at cell [0-9]+,[0-9]+ with HP ([0-9]+) of ([0-9]+)"));
    ASSERT_TRUE(placed) << BattleLogLines(home);
    EXPECT_EQ((*placed)[0], (*placed)[1]) << "the warden stands with all its HP";

    ASSERT_NO_FATAL_FAILURE(StrikeDownTheWarden(home, window));
    const std::vector<std::string> lines = home.log_lines();
    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(kEndLimit).exited) << game.output();

    EXPECT_GT(WardenBlowsThatHurt(lines), 0) << "the warden's blows cost the hero HP: " << BattleLogLines(home);
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
}

}  // namespace
