// The skill effects' showcase of the test stage (ROTHMEL_TEST_STAGE=effects:skills): every show
// starts in turn in the running game, the effects light up the dark stage, and no effect logs an
// error on the way (missing textures, field maps or meshes, refused particles).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/effect_showcase_checks.h"
#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// Control runs from launch through window, stage and first flames to the last show, and the log is
// judged only at the end. Each wait is an ASSERT because the steps after it are useless without
// it; the final checks are EXPECTs, so one run reports every show that is missing.
TEST(SkillStage, TheShowcasePlaysEverySkillEffectWithoutAnError)
{
    // Only the last entry's position matters to the code: the test waits for shows.back() before
    // it reads the log, so a show that plays later than that entry could be missed. The other
    // names may stand in any order, and a repeated name just repeats its check.
    const std::vector<std::string> shows = {"CCatasStone", "CSpecialFire", "SpawnFireBurst",
                                            "PlaySpecialFireAtCamera", "CCombo", "CAria", "CCutIn", "CUpperHitEx",
                                            "PlayUpperSlash", "PlayUpperSmokeTwinkle", "CHitThrust2", "CBubblePoison",
                                            "CFlareBurst", "SpawnRisingColumn", "SpawnBloodSplash", "SpawnSlashHit",
                                            "SpawnSkillImpact", "CRotateHit", "SpawnConeVolley",
                                            "SpawnRotateHitBurst", "CWaveImpact", "CDownHitEx", "CMolotov", "CMoveFire",
                                            "CCriticalHit", "CCrush", "SpawnArrowShot", "CArrow", "CLaser",
                                            "CLastCurse", "SpawnSummonFlare", "CGlaciation", "CIce",
                                            "SpawnIceCrystal", "SpawnFallingIcicles",
                                            "CLastCurse", "SpawnSummonFlare", "CHeal", "CEffectEnchant",
                                            "SpawnStarFlash", "SpawnElementGather",
                                            "SpawnMapleBurst", "CSakura", "SpawnLeafHealing", "CAzusaSkill7", "CYinyang",
                                            "CSquareTrap", "CFlowerLight", "CHealing", "CAreaHealing", "SpawnImpacts", "SpawnCombo",
                                            "PlayBallHitBurst", "SpawnSlashImpact", "SpawnSparkImpactBurst", "CIceNeedle2",
                                            "CHitThrust3", "CMarrikStrike", "SpawnLightPillar", "CSkillHit10",
                                            "CRotateAttack", "SpawnEarthBlast", "SpawnCrushBreak",
                                            "SpawnRockDiamond", "SpawnShingaryusen", "CThunderBeam",
                                            "CPlanetThunderSpark"};
    // Declared before the game so that it is destroyed after it: the game's home must outlive the
    // running game.
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_SHOW_SECONDS", "1"},
                        {"ROTHMEL_TEST_STAGE", "effects:skills"}}, "skills");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "effects:skills", 90s)) << home.log_bytes();
    // The brightness shots below need this show on screen, so they start as soon as its line is in
    // the log.
    ASSERT_TRUE(WaitUntil(60s, [&] { return ShowcaseLogged(home.log_lines(), "effect showcase CSpecialFire"); }))
        << home.log_bytes();
    std::size_t brightest = 0;
    // Keeps the brightest of six shots, so a dim frame does not decide the result: counts of 0, 30
    // and 80 leave 80, which passes the limit of 50 below.
    for (int shot = 0; shot < 6; ++shot) brightest = std::max(brightest, ShowcaseBrightPixels(Decode(ShootNow(home, window))));
    ASSERT_TRUE(WaitUntil(360s, [&] { return ShowcaseLogged(home.log_lines(), "effect showcase " + shows.back()); }))
        << home.log_bytes();
    // Copied before the game is closed, so the checks below judge the showcase and not what
    // quitting may log.
    const auto lines = home.log_lines();
    EXPECT_TRUE(CloseAndConfirmQuit(game, window).exited) << game.output();
    for (const auto& show : shows) EXPECT_TRUE(ShowcaseLogged(lines, "effect showcase " + show)) << show;
    ExpectNoEffectErrors(lines);
    EXPECT_GT(brightest, 50u) << "the special fire lights up the stage";
}

TEST(SkillStage, TheBossCutInFliesThroughAgainAndAgain)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_SHOW_SECONDS", "1"},
                        {"ROTHMEL_TEST_STAGE", "effects:cutin"}}, "cutin");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    // Reads the log afresh on each call, so the polling below sees new lines; it counts matching
    // lines, not distinct shows.
    const auto count = [&] {
        const auto lines = home.log_lines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("effect showcase CCutIn") != std::string::npos; });
    };
    // One start would only prove that the cut-in plays; the second proves that it comes round
    // again.
    ASSERT_TRUE(WaitUntil(120s, [&] { return count() >= 2; })) << home.log_bytes();
    const auto lines = home.log_lines();
    EXPECT_TRUE(CloseAndConfirmQuit(game, window).exited) << game.output();
    ExpectNoEffectErrors(lines);
    // Any line with this text fails the test, whatever its severity, and is printed.
    for (const auto& line : lines) EXPECT_EQ(line.find("cut-in picture"), std::string::npos) << line;
}

}  // namespace
