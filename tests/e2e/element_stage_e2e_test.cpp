// The element effects' showcase of the test stage (ROTHMEL_TEST_STAGE=effects:elements): every
// show starts in turn in the running game, the effects light up the dark stage, and no effect
// logs an error on the way (missing textures, refused particles, failed meshes).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/effect_showcase_checks.h"
#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// Runs the game as a separate process and judges the showcase from two sources: the names it
// writes to its log, and the brightness of screenshots taken while it plays. Both tests keep one
// order: wait for the window, wait for the log to name the shows, copy the log lines, close the
// game, then check the copy. The first test takes CFireStorm, the last name in its list, as the
// sign that the round is through. The second names one effect in the stage setting and checks that
// it comes again.
TEST(ElementStage, TheShowcasePlaysEveryElementEffectWithoutAnError)
{
    const std::vector<std::string> shows = {"SpawnShine", "SpawnHitSparks", "SpawnTripleSlash", "SpawnElementImpact",
                                            "CSmoke",     "CSmokeBall",     "SpawnExplosion",   "CUpper",
                                            "SpawnHoming", "SpawnBallRain", "CBatStatus",       "CMagicSquare",
                                            "CSkill",     "CTornado",       "CMoveTornado",     "CWindSonic",
                                            "CThunder",   "CThunderVolt",   "CIceNeedle",       "CGroundFlame",
                                            "CFireBreath", "CFireBurst",    "CBlizzard",        "SpawnBlizzardStorm",
                                            "SpawnFrostVortex", "CIceSpecial", "CLightningVolt", "CRailgun",
                                            "CBlackHole", "SpawnElementSphere", "SpawnElementHalo", "SpawnArrowTrail",
                                            "CFireStorm"};
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_SHOW_SECONDS", "1"},
                        {"ROTHMEL_TEST_STAGE", "effects:elements"}}, "elements");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "effects:elements", 90s)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(60s, [&] { return ShowcaseLogged(home.log_lines(), "effect showcase SpawnShine"); }))
        << home.log_bytes();
    // One picture can fall into a dark moment between effects, so the brightest of six decides.
    // They are taken once the first show is logged and before the wait for the last one.
    std::size_t brightest = 0;
    for (int shot = 0; shot < 6; ++shot) brightest = std::max(brightest, ShowcaseBrightPixels(Decode(ShootNow(home, window))));
    ASSERT_TRUE(WaitUntil(240s, [&] { return ShowcaseLogged(home.log_lines(), "effect showcase CFireStorm"); }))
        << home.log_bytes();
    // Copied while the game still runs, so nothing it logs on its way out is judged below.
    const auto lines = home.log_lines();
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(60s);
    EXPECT_TRUE(end.exited) << game.output();
    // An expectation for each name, not an assertion, so one run reports all the shows that are
    // missing.
    for (const auto& show : shows) EXPECT_TRUE(ShowcaseLogged(lines, "effect showcase " + show)) << show;
    ExpectNoEffectErrors(lines);
    EXPECT_GT(brightest, 50u) << "the effects light up the stage";
}

TEST(ElementStage, OneNamedEffectRepeats)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_SHOW_SECONDS", "1"},
                        {"ROTHMEL_TEST_STAGE", "effects:elements:CThunder"}}, "thunder");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    const auto count = [&] {
        const auto lines = home.log_lines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("effect showcase CThunder") != std::string::npos; });
    };
    // One line would only prove that the effect started; the second shows that the stage plays it
    // again.
    ASSERT_TRUE(WaitUntil(120s, [&] { return count() >= 2; })) << home.log_bytes();
    const auto lines = home.log_lines();
    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(60s).exited) << game.output();
    // CUpper stands for the rest of the showcase, which must stay out when one effect is named.
    EXPECT_FALSE(ShowcaseLogged(lines, "effect showcase CUpper"));
    ExpectNoEffectErrors(lines);
}

}  // namespace
