// The battle HUD's stage (ROTHMEL_TEST_STAGE=battle-view:hud) answered by the player, in one run:
// a number pop shows over its cell while a notice box waits, and Enter closes the notice; the
// scope then darkens the field around its hole while a question waits, and N then Enter answers
// it false; the help page draws its table until F2 closes it; the arrow's head follows the
// pointer to two places, and a click ends it. The stage logs each box opening and how it ended,
// and where its pop and arrow stand in window pixels; the drawn picture is read there.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

struct hud_player_point_t {
    int x = 0, y = 0;
};

// The last logged point after the prefix ("TestStage: hud pop at "), if any.
std::optional<hud_player_point_t> HudPlayerLastPoint(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::optional<hud_player_point_t> found;
    for (const std::string& line : lines) {
        const std::size_t at = line.find(prefix);
        hud_player_point_t point;
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at + prefix.size(), "%d,%d", &point.x, &point.y) == 2)
            found = point;
    }
    return found;
}

bool HudPlayerLogged(const game_home_t& home, const char* what) { return CountLogged(home, what) > 0; }

std::array<int, 3> HudPlayerPixel(const rothmel::image::image_t& picture, int x, int y)
{
    const std::uint8_t* bgra = &picture.data[(static_cast<std::size_t>(y) * picture.info.width + x) * 4];
    return {bgra[2], bgra[1], bgra[0]};
}

// Pixels within `reach` of the point (inside the picture) whose colour passes the test.
template <class Test>
int HudPlayerCountNear(const rothmel::image::image_t& picture, hud_player_point_t at, int reach, Test test)
{
    int count = 0;
    for (int y = std::max(at.y - reach, 0); y <= std::min(at.y + reach, int(picture.info.height) - 1); ++y)
        for (int x = std::max(at.x - reach, 0); x <= std::min(at.x + reach, int(picture.info.width) - 1); ++x)
            if (test(HudPlayerPixel(picture, x, y)))
                ++count;
    return count;
}

// The pop numbers' disc orange.
bool HudPlayerOrange(const std::array<int, 3>& c) { return c[0] > 220 && c[1] > 110 && c[1] < 170 && c[2] < 60; }
// The arrow's translucent red over the floor.
bool HudPlayerRed(const std::array<int, 3>& c) { return c[0] > c[1] + 60 && c[0] > c[2] + 60; }
bool HudPlayerWhite(const std::array<int, 3>& c) { return c[0] > 220 && c[1] > 220 && c[2] > 220; }

int HudPlayerBrightness(const rothmel::image::image_t& picture, int x, int y)
{
    const auto c = HudPlayerPixel(picture, x, y);
    return c[0] + c[1] + c[2];
}

// Moves the pointer and waits until the stage logs the arrow ending within a few pixels of it.
bool HudPlayerArrowTo(const game_home_t& home, const std::string& window, hud_player_point_t to)
{
    if (!MovePointer(window, to.x, to.y))
        return false;
    return WaitUntil(30s, [&] {
        const auto end = HudPlayerLastPoint(home.log_lines(), "TestStage: hud arrow to ");
        return end && std::abs(end->x - to.x) <= 3 && std::abs(end->y - to.y) <= 3;
    });
}

TEST(HudStage, ThePlayerAnswersTheBoxesTheHelpPageAndTheArrow)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:hud"}}, "hud player");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "battle-view:hud", 90s)) << home.log_bytes();

    // The notice waits with the pop risen over its cell; Enter closes it.
    ASSERT_TRUE(WaitUntil(180s, [&] { return HudPlayerLogged(home, "TestStage: hud notice open"); }))
        << home.log_bytes();
    const auto unanswered = Decode(ShootNow(home, window));
    const auto pop = HudPlayerLastPoint(home.log_lines(), "TestStage: hud pop at ");
    ASSERT_TRUE(pop.has_value()) << home.log_bytes();
    EXPECT_GT(HudPlayerCountNear(unanswered, *pop, 24, HudPlayerOrange), 200) << "pop at " << pop->x << "," << pop->y;
    ASSERT_TRUE(RepeatUntilLogged(home, "TestStage: hud notice closed", [&] { PressKeysSlowly(window, {"Return"}); }))
        << home.log_bytes();

    // The scope darkens the field but its hole while the question waits; N then Enter answers no.
    ASSERT_TRUE(WaitUntil(60s, [&] { return HudPlayerLogged(home, "TestStage: hud query open"); })) << home.log_bytes();
    const auto scoped = Decode(ShootNow(home, window));
    for (const hud_player_point_t field : {hud_player_point_t{200, 450}, hud_player_point_t{1080, 450}})
        EXPECT_LT(HudPlayerBrightness(scoped, field.x, field.y), HudPlayerBrightness(unanswered, field.x, field.y) * 4 / 5)
            << "at " << field.x << "," << field.y;
    EXPECT_GT(HudPlayerBrightness(scoped, 560, 260), HudPlayerBrightness(unanswered, 560, 260) * 9 / 10);
    ASSERT_TRUE(RepeatUntilLogged(home, "TestStage: hud query answered",
                                  [&] { PressKeysSlowly(window, {"n", "Return"}); }))
        << home.log_bytes();
    EXPECT_EQ(CountLogged(home, "TestStage: hud query answered false"), 1u) << home.log_bytes();

    // The help page's table, 1136 wide at the logical scale, has its white frame at x = 72; F2
    // closes it.
    ASSERT_TRUE(WaitUntil(60s, [&] { return HudPlayerLogged(home, "TestStage: hud help open"); })) << home.log_bytes();
    const auto help = Decode(ShootNow(home, window));
    int framed_rows = 0;
    for (int y = 100; y < 640; ++y)
        framed_rows += HudPlayerCountNear(help, {72, y}, 2, HudPlayerWhite) > 0 ? 1 : 0;
    EXPECT_GT(framed_rows, 500);
    ASSERT_TRUE(RepeatUntilLogged(home, "TestStage: hud help closed", [&] { PressKeysSlowly(window, {"F2"}); }))
        << home.log_bytes();

    // The arrow's head follows the pointer; a click ends it.
    ASSERT_TRUE(WaitUntil(60s, [&] { return HudPlayerLogged(home, "TestStage: hud arrow open"); })) << home.log_bytes();
    const hud_player_point_t first{900, 520}, second{380, 560};
    ASSERT_TRUE(HudPlayerArrowTo(home, window, first)) << home.log_bytes();
    const auto at_first = Decode(ShootNow(home, window));
    ASSERT_TRUE(HudPlayerArrowTo(home, window, second)) << home.log_bytes();
    const auto at_second = Decode(ShootNow(home, window));
    EXPECT_GT(HudPlayerCountNear(at_first, first, 15, HudPlayerRed), 20);
    EXPECT_EQ(HudPlayerCountNear(at_first, second, 15, HudPlayerRed), 0);
    EXPECT_GT(HudPlayerCountNear(at_second, second, 15, HudPlayerRed), 20);
    EXPECT_EQ(HudPlayerCountNear(at_second, first, 15, HudPlayerRed), 0);
    ASSERT_TRUE(RepeatUntilLogged(home, "TestStage: hud arrow closed", [&] { ClickPointer(window, 1); }))
        << home.log_bytes();

    const auto lines = home.log_lines();
    const exit_t end = CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(end.code, 0) << game.output();
    EXPECT_TRUE(MissingOrFailedLines(lines).empty());
}

}  // namespace
