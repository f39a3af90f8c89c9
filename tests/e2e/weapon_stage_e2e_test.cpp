// The weapon effects' showcase of the test stage (ROTHMEL_TEST_STAGE=effects:weapons): every show
// starts in turn in the running game and no effect logs an error on the way (missing textures,
// meshes, refused particles).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/effect_showcase_checks.h"
#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// The list holds the shows in the order they are expected to start, because the long wait below
// watches for its last entry alone. A show added to the stage's end has to go at the end here too,
// or the wait finishes early and the log is read too soon.
TEST(WeaponStage, TheShowcasePlaysEveryWeaponEffectWithoutAnError)
{
    const std::vector<std::string> shows = {"CTrap", "CHokaku", "CSetTrap", "CGroundFire", "PlaySpiderWeb", "CSwordSkill", "CYayoiSkill7", "CHoumeizan",
                                            "CKnifeSkill", "CKnifeSkill04", "SpawnHeavyHit", "CRotateBlow",
                                            "CSkillHit1", "CMachineGun", "SpawnRingPillar", "CDrain",
                                            "CExplosion", "SpawnCrushField", "CBatPoison",
                                            "CBatFailItem", "CDowner", "SpawnSpiralRings", "CCureBadStatus", "CProjectile",
                                            "CShearHit", "SpawnBlastHit", "CGodPower", "CSwordSkill04", "CSwordSkill05",
                                            "SpawnTripleImpact", "SpawnThunderBurst", "SpawnRockThrust"};
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_SHOW_SECONDS", "1"},
                        {"ROTHMEL_TEST_STAGE", "effects:weapons"}}, "weapons");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "effects:weapons", 90s)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(240s, [&] { return ShowcaseLogged(home.log_lines(), "effect showcase " + shows.back()); }))
        << home.log_bytes();
    // The log is copied before the window is closed, so both checks below judge the same snapshot,
    // and lines written while the game quits do not count.
    const auto lines = home.log_lines();
    EXPECT_TRUE(CloseAndConfirmQuit(game, window).exited) << game.output();
    // Reaching the last show does not prove that the earlier ones ran, so each name is looked up
    // on its own, and the failure message names the one that is absent.
    for (const auto& show : shows) EXPECT_TRUE(ShowcaseLogged(lines, "effect showcase " + show)) << show;
    ExpectNoEffectErrors(lines);
}

}  // namespace
