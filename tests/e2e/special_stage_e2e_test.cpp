// The special effects' showcase of the test stage (ROTHMEL_TEST_STAGE=effects:specials): every
// show starts in turn in the running game and no effect logs an error on the way (missing
// textures, meshes, refused particles).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/effect_showcase_checks.h"
#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

TEST(SpecialStage, TheShowcasePlaysEverySpecialEffectWithoutAnError)
{
    const std::vector<std::string> shows = {"CRevival", "CFortune", "CLimeBomb", "CSheenaBomb", "SpawnThunderStrike", "SpawnIceBurst",
                                            "CReppa", "SpawnBoltStrike", "SpawnSakuraSlash", "SpawnSakuraFlurry",
                                            "SpawnThrustStreak", "SpawnFlareBurst", "SpawnChargeSequence",
                                            "SpawnElementBlast", "CFireball", "CMorningShot", "SpawnCrossImpacts",
                                            "CByako", "CCurseRain", "SpawnPaperWhirl", "CFireSpear", "LaunchSpearVolley",
                                            "SpawnSpearRain", "SpawnSpearBarrage", "SpawnTubeCrossSlash", "CHakutoAttack",
                                            "CHakutoGourai", "CHakutoHold", "SpawnHakutoSexy"};
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_SHOW_SECONDS", "1"},
                        {"ROTHMEL_TEST_STAGE", "effects:specials"}}, "specials");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "effects:specials", 90s)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(240s, [&] { return ShowcaseLogged(home.log_lines(), "effect showcase " + shows.back()); }))
        << home.log_bytes();
    const auto lines = home.log_lines();
    EXPECT_TRUE(CloseAndConfirmQuit(game, window).exited) << game.output();
    for (const auto& show : shows) EXPECT_TRUE(ShowcaseLogged(lines, "effect showcase " + show)) << show;
    ExpectNoEffectErrors(lines);
}

TEST(SpecialStage, OneNamedEffectRepeats)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "effects:specials:CFireball"}}, "fireball");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    const auto count = [&] {
        const auto lines = home.log_lines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("effect showcase CFireball") != std::string::npos; });
    };
    ASSERT_TRUE(WaitUntil(120s, [&] { return count() >= 2; })) << home.log_bytes();
    const auto lines = home.log_lines();
    EXPECT_TRUE(CloseAndConfirmQuit(game, window).exited) << game.output();
    EXPECT_FALSE(ShowcaseLogged(lines, "effect showcase CRevival"));
    ExpectNoEffectErrors(lines);
}

}  // namespace
