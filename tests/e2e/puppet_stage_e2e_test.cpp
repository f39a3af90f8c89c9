// The puppet ring on the test stage (ROTHMEL_TEST_STAGE=puppets): the walkers are drawn lit, each
// puppet stands on a dark shadow, the walkers' attack leaves bright sword trails that are gone a
// second later, and the run logs no error. In the fogged ring (puppets:fog) the sprite units near
// the camera show their colours while those deep in the fog take its colour, and the glowing
// double drawn with its partner's pull shows beside its owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr const char* kPuppetProbeLine = "TestStage: puppet probes ";
constexpr const char* kPuppetAttackLine = "TestStage: puppets ATTACK";
constexpr std::size_t kPuppetCount = 8;
// How far around a logged shadow point the shadow is looked for: the camera turns around the ring
// between the probe and the picture.
constexpr int kPuppetShadowReach = 50;

struct puppet_point_t {
    int x = 0;
    int y = 0;
};

// The points of one probe line: the bare ground first, then one shadow point per puppet.
std::vector<puppet_point_t> PuppetProbePoints(const std::string& line)
{
    std::vector<puppet_point_t> points;
    std::istringstream words(line.substr(line.find(kPuppetProbeLine) + std::string(kPuppetProbeLine).size()));
    std::string label, at;
    while (words >> label >> at) {
        puppet_point_t point;
        char comma = 0;
        std::istringstream(at) >> point.x >> comma >> point.y;
        points.push_back(point);
    }
    return points;
}

std::vector<std::string> PuppetProbeLines(const game_home_t& home)
{
    std::vector<std::string> probes;
    for (const std::string& line : home.log_lines())
        if (line.find(kPuppetProbeLine) != std::string::npos) probes.push_back(line);
    return probes;
}

// The stage's ground, which a shadow darkens by taking the same amount from each channel.
constexpr std::array<int, 3> kPuppetGround = {0x6A, 0x7A, 0x5A};

// A pixel of the ground darkened by at least 40, as a shadow leaves it (a faded puppet's shadow
// is fainter than black).
bool PuppetShadowDark(const std::array<int, 3>& rgb)
{
    for (int d = 40; d <= 128; ++d) {
        bool same = true;
        for (int c = 0; c < 3 && same; ++c) same = std::abs(rgb[c] - std::max(0, kPuppetGround[c] - d)) <= 6;
        if (same) return true;
    }
    return false;
}

// Pixels of darkened ground around a point.
std::size_t PuppetDarkAround(const rothmel::image::image_t& picture, puppet_point_t at)
{
    std::size_t dark = 0;
    for (int y = at.y - kPuppetShadowReach; y <= at.y + kPuppetShadowReach; ++y)
        for (int x = at.x - kPuppetShadowReach; x <= at.x + kPuppetShadowReach; ++x)
            if (PuppetShadowDark(LogicalPixel(picture, x, y))) ++dark;
    return dark;
}

// Pixels of the walkers' hide as the stage's ambient light shows it (an unlit model is black).
std::size_t LitHidePixels(const rothmel::image::image_t& picture)
{
    std::size_t lit = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const auto p = LogicalPixel(picture, x, y);
            if (std::abs(p[0] - 50) <= 16 && std::abs(p[1] - 75) <= 16 && std::abs(p[2] - 37) <= 16) ++lit;
        }
    return lit;
}

// Near-white pixels: the trails' light strips; nothing else on the stage is that light.
std::size_t TrailPixels(const rothmel::image::image_t& picture)
{
    std::size_t light = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const auto p = LogicalPixel(picture, x, y);
            if (std::min({p[0], p[1], p[2]}) >= 200) ++light;
        }
    return light;
}

struct attack_shots_t {
    rothmel::image::image_t during;
    rothmel::image::image_t after;
    // The probe lines logged just before and just after the picture during the attack.
    std::string probe_before;
    std::string probe_after;
};

// A picture shortly after the walkers start their attack, and one a second later.
std::optional<attack_shots_t> ShootAttack(const game_home_t& home, const std::string& window)
{
    const std::size_t attacks = CountLogged(home, kPuppetAttackLine);
    if (!WaitUntil(30s, [&] { return CountLogged(home, kPuppetAttackLine) > attacks; })) return std::nullopt;
    // The trails last under a second: the picture is timed into them by the clock, as the window's
    // reads are too slow to catch them and still leave time for the shot.
    std::this_thread::sleep_for(300ms);
    attack_shots_t shots;
    const std::vector<std::string> before = PuppetProbeLines(home);
    shots.during = Decode(ShootNow(home, window));
    const auto start = std::chrono::steady_clock::now();
    WaitUntil(5s, [&] { return PuppetProbeLines(home).size() > before.size() + 1; });
    const std::vector<std::string> after = PuppetProbeLines(home);
    if (before.empty() || after.size() <= before.size()) return std::nullopt;
    shots.probe_before = before.back();
    shots.probe_after = after[before.size()];
    std::this_thread::sleep_until(start + 1s);
    shots.after = Decode(ShootNow(home, window));
    return shots;
}

TEST(PuppetStage, WalkersAreLitCastShadowsAndLeaveTrailsThatFade)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "puppets"}}, "puppets");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "puppets", 60s)) << home.log_bytes();
    // A slow frame may let the attack's trail pass before the picture: the next cycle is tried.
    std::optional<attack_shots_t> shots;
    for (int cycle = 0; cycle < 3; ++cycle) {
        shots = ShootAttack(home, window);
        if (shots && TrailPixels(shots->during) > 150) break;
    }
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(60s);
    EXPECT_TRUE(end.exited) << game.output();
    ASSERT_TRUE(shots.has_value()) << home.log_bytes();
    ASSERT_GT(shots->during.info.width, 0u);
    ASSERT_GT(shots->after.info.width, 0u);

    EXPECT_GT(LitHidePixels(shots->during), 1000u) << "the walkers' hide, lit";
    EXPECT_GT(TrailPixels(shots->during), 150u) << "the trails during the attack";
    EXPECT_LT(TrailPixels(shots->after), 20u) << "no trail a second later";

    const auto before = PuppetProbePoints(shots->probe_before);
    const auto after = PuppetProbePoints(shots->probe_after);
    ASSERT_EQ(before.size(), kPuppetCount + 1) << shots->probe_before;
    ASSERT_EQ(after.size(), kPuppetCount + 1) << shots->probe_after;
    EXPECT_FALSE(PuppetShadowDark(LogicalPixel(shots->during, before[0].x, before[0].y))) << "the bare ground";
    for (std::size_t i = 1; i <= kPuppetCount; ++i) {
        const std::size_t dark = std::max(PuppetDarkAround(shots->during, before[i]), PuppetDarkAround(shots->during, after[i]));
        EXPECT_GT(dark, 150u) << "the shadow of puppet " << i - 1;
    }

    const auto lines = home.log_lines();
    EXPECT_EQ(MissingOrFailedLines(lines), std::vector<std::string>{});
    for (const auto& line : lines) EXPECT_EQ(line.find("could not be loaded"), std::string::npos) << line;
}


constexpr const char* kPuppetFogLine = "TestStage: puppet fog ";
constexpr std::array<int, 3> kPuppetFog = {0xC8, 0xC0, 0xA0};
// How far the logged points are searched: the camera turns between the log and the picture.
constexpr int kPuppetFogReach = 10;

struct fogged_sprite_t {
    float share = 0.0f;
    puppet_point_t at;
};

struct fog_probe_t {
    std::vector<fogged_sprite_t> sprites;
    puppet_point_t partner;
};

// "TestStage: puppet fog <index> <share> <x,y> ... partner <x,y>"
fog_probe_t PuppetFogProbe(const std::string& line)
{
    fog_probe_t probe;
    std::istringstream words(line.substr(line.find(kPuppetFogLine) + std::string(kPuppetFogLine).size()));
    std::string first, second, at;
    char comma = 0;
    while (words >> first >> second) {
        if (first == "partner") {
            std::istringstream(second) >> probe.partner.x >> comma >> probe.partner.y;
            break;
        }
        words >> at;
        fogged_sprite_t sprite;
        sprite.share = std::stof(second);
        std::istringstream(at) >> sprite.at.x >> comma >> sprite.at.y;
        probe.sprites.push_back(sprite);
    }
    return probe;
}

// The largest difference of a channel from the fog colour around a point: small where the fog
// hides everything, large where a sprite unit shows its own colours.
int FarthestFromFog(const rothmel::image::image_t& picture, puppet_point_t at)
{
    int farthest = 0;
    for (int y = at.y - kPuppetFogReach; y <= at.y + kPuppetFogReach; ++y)
        for (int x = at.x - kPuppetFogReach; x <= at.x + kPuppetFogReach; ++x) {
            const auto p = LogicalPixel(picture, x, y);
            for (int c = 0; c < 3; ++c) farthest = std::max(farthest, std::abs(p[c] - kPuppetFog[c]));
        }
    return farthest;
}

// Pixels around a point far bluer than anything drawn plainly on the stage: the body of the
// glowing double added over the ground.
std::size_t GlowingPixels(const rothmel::image::image_t& picture, puppet_point_t at)
{
    std::size_t glowing = 0;
    for (int y = at.y - kPuppetFogReach; y <= at.y + kPuppetFogReach; ++y)
        for (int x = at.x - kPuppetFogReach; x <= at.x + kPuppetFogReach; ++x)
            if (LogicalPixel(picture, x, y)[2] >= 0xE8) ++glowing;
    return glowing;
}

std::vector<std::string> PuppetFogLines(const game_home_t& home)
{
    std::vector<std::string> lines;
    for (const std::string& line : home.log_lines())
        if (line.find(kPuppetFogLine) != std::string::npos) lines.push_back(line);
    return lines;
}

TEST(PuppetStage, InFogTheFarSpriteUnitsFadeIntoItAndTheDoubleGlowsBesideItsOwner)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "puppets:fog"}}, "puppets_fog");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "puppets:fog", 60s)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(30s, [&] { return PuppetFogLines(home).size() >= 4; })) << home.log_bytes();
    // A shot with a sprite unit near the camera and one deep in the fog, the probes around it.
    rothmel::image::image_t picture;
    fog_probe_t before, after;
    bool framed = false;
    for (int shot = 0; shot < 8 && !framed; ++shot) {
        const std::size_t logged = PuppetFogLines(home).size();
        picture = Decode(ShootNow(home, window));
        WaitUntil(5s, [&] { return PuppetFogLines(home).size() > logged; });
        const std::vector<std::string> lines = PuppetFogLines(home);
        if (lines.size() <= logged) continue;
        before = PuppetFogProbe(lines[logged - 1]);
        after = PuppetFogProbe(lines[logged]);
        const auto has = [&](auto test) { return std::any_of(before.sprites.begin(), before.sprites.end(), test); };
        framed = picture.info.width > 0 && has([](const fogged_sprite_t& s) { return s.share >= 0.85f; }) &&
                 has([](const fogged_sprite_t& s) { return s.share <= 0.2f; });
    }
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(60s);
    EXPECT_TRUE(end.exited) << game.output();
    ASSERT_TRUE(framed) << home.log_bytes();
    ASSERT_EQ(before.sprites.size(), 4u);
    ASSERT_EQ(after.sprites.size(), 4u);

    bool a_near_one_shows = false;
    for (std::size_t i = 0; i < before.sprites.size(); ++i) {
        const int farthest = std::max(FarthestFromFog(picture, before.sprites[i].at), FarthestFromFog(picture, after.sprites[i].at));
        if (before.sprites[i].share >= 0.85f && farthest >= 80) a_near_one_shows = true;
        if (before.sprites[i].share <= 0.2f) {
            EXPECT_LE(farthest, 45) << "sprite unit " << i << " deep in the fog (share " << before.sprites[i].share
                                    << ") shows its own colours at " << before.sprites[i].at.x << "," << before.sprites[i].at.y;
        }
    }
    EXPECT_TRUE(a_near_one_shows) << "no sprite unit near the camera shows its colours through the fog";
    EXPECT_GT(std::max(GlowingPixels(picture, before.partner), GlowingPixels(picture, after.partner)), 20u)
        << "the glowing double beside its owner";

    const auto lines = home.log_lines();
    EXPECT_EQ(MissingOrFailedLines(lines), std::vector<std::string>{});
}

}  // namespace
