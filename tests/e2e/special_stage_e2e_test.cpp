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
    const std::vector<std::string> shows = {"CRevival", "CFortune", "CLimeBomb", "CSheenaBomb", "SpawnThunderStrike",
                                            "SpawnIceBurst", "CReppa", "SpawnBoltStrike", "SpawnSakuraSlash",
                                            "SpawnSakuraFlurry", "SpawnThrustStreak", "SpawnFlareBurst", "SpawnChargeSequence",
                                            "SpawnElementBlast", "CFireball", "CMorningShot", "SpawnCrossImpacts",
                                            "CCatastrophe", "CTempest", "SpawnSparkleWhirl", "SpawnUpperPentagram",
                                            "SpawnFlameSpiral", "SpawnFireRings", "SpawnWindVortex", "CDarkMagic", "CFatalHit",
                                            "SpawnFireSpiral", "SpawnSmokeCloud", "SpawnElementHits", "CByako", "CCurseRain",
                                            "SpawnPaperWhirl", "CFireSpear", "LaunchSpearVolley", "SpawnSpearRain",
                                            "SpawnSpearBarrage", "SpawnTubeCrossSlash", "CHakutoAttack", "CHakutoGourai",
                                            "CHakutoHold", "SpawnHakutoSexy", "CIceberg", "SpawnGalaxyBall", "CEnergyBall",
                                            "CMagma", "CWorldEnd", "SpawnMagicCircle", "SpawnMapleStorm", "SpawnByakoRain",
                                            "CResonance"};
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
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_SHOW_SECONDS", "1"},
                        {"ROTHMEL_TEST_STAGE", "effects:specials:CFireball"}}, "fireball");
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

// Pixels of the tornado's bright funnel in a band of the screen's middle columns: the camera
// turns around the ring and looks at its centre, where the funnel stands.
std::size_t TornadoFunnelPixels(const rothmel::image::image_t& picture, int top, int bottom)
{
    std::size_t bright = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 560; x < 720; ++x) {
            const auto [r, g, b] = LogicalPixel(picture, x, y);
            bright += r > 200 && g > 200 ? 1 : 0;
        }
    return bright;
}

TEST(SpecialStage, TheTornadoFunnelIsWipedInFromItsTopBeforeItsBottomShows)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "effects:specials:CTempest"}}, "tornado");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitUntil(120s, [&] { return ShowcaseLogged(home.log_lines(), "effect showcase CTempest"); }))
        << home.log_bytes();
    // The funnel's upper part (its wide mouth) and its lower part near the ground: while the wipe
    // runs down, the mouth shows and the foot not yet; later both show.
    bool topOnly = false, both = false;
    WaitForPicture(window, 40s, [&](const rothmel::image::image_t& picture) {
        const std::size_t top = TornadoFunnelPixels(picture, 230, 280);
        const std::size_t bottom = TornadoFunnelPixels(picture, 310, 360);
        topOnly = topOnly || (top > 500 && bottom < 100);
        both = both || (top > 3000 && bottom > 1000);
        return topOnly && both;
    });
    const auto lines = home.log_lines();
    EXPECT_TRUE(CloseAndConfirmQuit(game, window).exited) << game.output();
    EXPECT_TRUE(topOnly) << "the funnel's mouth never showed alone";
    EXPECT_TRUE(both) << "the wipe never reached the funnel's foot";
    ExpectNoEffectErrors(lines);
}

// The ice model is lit deep blue: its faces are less red than the ground, and the additive
// particles around it only ever add to the ground's red.
struct iceberg_probe_t {
    std::size_t pixels = 0;
    double meanX = 0.0;
    double meanY = 0.0;
};

iceberg_probe_t ProbeIceberg(const rothmel::image::image_t& picture)
{
    iceberg_probe_t probe;
    for (int y = 200; y < 460; ++y)
        for (int x = 480; x < 800; ++x) {
            const auto [r, g, b] = LogicalPixel(picture, x, y);
            if (r >= 120 || b <= 150 || b <= g + 25) continue;
            ++probe.pixels;
            probe.meanX += x;
            probe.meanY += y;
        }
    if (probe.pixels > 0) {
        probe.meanX /= static_cast<double>(probe.pixels);
        probe.meanY /= static_cast<double>(probe.pixels);
    }
    return probe;
}

TEST(SpecialStage, TheIcebergModelStandsAtTheTarget)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "effects:specials:CIceberg"}}, "iceberg");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitUntil(120s, [&] { return ShowcaseLogged(home.log_lines(), "effect showcase CIceberg"); }))
        << home.log_bytes();
    // The camera turns around the ring and looks at its centre, the iceberg's target, in the
    // middle of the screen: the model stands there, above the ground point, once it has risen.
    iceberg_probe_t best;
    WaitForPicture(window, 30s, [&](const rothmel::image::image_t& picture) {
        const iceberg_probe_t probe = ProbeIceberg(picture);
        if (probe.pixels > best.pixels) best = probe;
        return best.pixels >= 400;
    });
    const auto lines = home.log_lines();
    EXPECT_TRUE(CloseAndConfirmQuit(game, window).exited) << game.output();
    EXPECT_GT(best.pixels, 300u) << best.meanX << ", " << best.meanY;
    EXPECT_NEAR(best.meanX, 640.0, 30.0);
    EXPECT_LT(best.meanY, 380.0);
    EXPECT_GT(best.meanY, 300.0);
    ExpectNoEffectErrors(lines);
}

}  // namespace
