// The demo data as the running game reads it: the cursor table and its sheet pictures load
// without an error line in the debug log, the start script shows the cave entrance, and the
// opening plays to its end with the player's keys, clicks and pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/game_run.h"
#include "e2e/game_thread.h"
#include "platform/image/image.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

bool Contains(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// A missing table is logged as "File not found." with its path; a picture the cursor cannot load
// as "File not found." or an error line naming its "bmp\" path.
bool IsCursorError(const std::string& line)
{
    if (Contains(line, "mainCursor")) return true;
    return Contains(line, "bmp\\") && (Contains(line, "not found") || Contains(line, "Error") || Contains(line, "error"));
}

// A start that ends itself after 60 frames: its log, its output and how it ended.
struct demo_short_run_t {
    game_home_t home;
    game_t game{home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_QUIT_AFTER_FRAMES", "60"}}, "short-run"};
    exit_t end = game.wait(60s);
    std::vector<std::string> lines = home.log_lines();
    std::string output = game.output();
};

// A start taken to the opening with New Game from the title.
struct demo_opening_run_t {
    demo_opening_run_t()
    {
        if (window.empty()) return;
        WaitUntil(60s, [&] { return CountLogged(home, "[demo] start: entered at label idle") > 0; });
        // The title covers the entrance after the prologue; New Game brings it back with the opening.
        chose = ChooseNewGame(home, window);
    }

    game_home_t home;
    game_t game{home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "opening"};
    std::string window = WaitForGameWindow(60s);
    bool chose = false;
};

// The cases share two starts of the game: the short run, which they only read, and one run into
// the opening, which the cases that look at it play on in turn (a case that fails ends it, and
// the next one starts anew).
class DemoContent : public ::testing::Test {
protected:
    // The short run starts once, with no other game on the display to meet.
    static const demo_short_run_t& ShortRun()
    {
        EndOpeningRun();
        static const demo_short_run_t run;
        return run;
    }

    static demo_opening_run_t& OpeningRun()
    {
        if (!Opening() || !Opening()->game.running()) Opening() = std::make_unique<demo_opening_run_t>();
        return *Opening();
    }

    void TearDown() override
    {
        if (HasFailure()) Opening().reset();
    }

    static void EndOpeningRun()
    {
        if (Opening() && Opening()->game.running() && !Opening()->window.empty()) {
            CloseAndConfirmQuit(Opening()->game, Opening()->window);
        }
        Opening().reset();
    }

    static void TearDownTestSuite() { EndOpeningRun(); }

private:
    static std::unique_ptr<demo_opening_run_t>& Opening()
    {
        static std::unique_ptr<demo_opening_run_t> run;
        return run;
    }
};

TEST_F(DemoContent, ShortRunLogsNoCursorTableOrPictureError)
{
    const demo_short_run_t& run = ShortRun();
    ASSERT_EQ(run.end.code, 0) << run.output;
    // The log reaches the frames: the cursor is applied at the first of them.
    ASSERT_TRUE(std::any_of(run.lines.begin(), run.lines.end(), [](const std::string& l) { return Contains(l, "[Input]"); }))
        << run.output;
    for (const std::string& line : run.lines) EXPECT_FALSE(IsCursorError(line)) << line;
}

// Each start resets the store, then the start script fills the bag, lists it by the items' names
// in the battle texts and stores it all.
TEST_F(DemoContent, StartScriptFillsTheBagAndTheStorage)
{
    const demo_short_run_t& run = ShortRun();
    ASSERT_EQ(run.end.code, 0) << run.output;
    const auto logged = [&](const std::string& text) {
        return std::any_of(run.lines.begin(), run.lines.end(), [&](const std::string& l) { return Contains(l, text); });
    };
    EXPECT_TRUE(logged("[demo] bag 1: Healing Herb x3")) << run.output;
    EXPECT_TRUE(logged("[demo] bag holds 4 entries"));
    EXPECT_TRUE(logged("[demo] store all: check 0, moved true"));
    EXPECT_TRUE(logged("[demo] storage 4: Healing Herb x3"));
}

// Blue, green, red of the pixel at a place given in the logical 1280 x 720 screen; black in a
// picture that could not be taken.
std::array<int, 3> PixelAt(const rothmel::image::image_t& picture, int x, int y)
{
    if (picture.data.size() < std::size_t(picture.info.width) * picture.info.height * 4 || picture.info.width == 0)
        return {0, 0, 0};
    const std::size_t px = std::size_t(x) * picture.info.width / 1280;
    const std::size_t py = std::size_t(y) * picture.info.height / 720;
    const std::uint8_t* bgra = &picture.data[(py * picture.info.width + px) * 4];
    return {bgra[0], bgra[1], bgra[2]};
}

// Fireflies drift over the entrance: a colour is read at a few points of a row and the one the
// check is about kept, so that a firefly passing one of them does not decide it.
constexpr int kProbeColumns[] = {440, 460, 480, 620, 640, 660};

std::array<int, 3> DarkestOf(const rothmel::image::image_t& picture, int y)
{
    std::array<int, 3> best = PixelAt(picture, kProbeColumns[0], y);
    for (const int x : kProbeColumns) {
        const auto p = PixelAt(picture, x, y);
        if (x < 500 && p[0] + p[1] + p[2] < best[0] + best[1] + best[2]) best = p;
    }
    return best;
}

std::array<int, 3> BluestOf(const rothmel::image::image_t& picture, int y)
{
    std::array<int, 3> best = PixelAt(picture, kProbeColumns[0], y);
    for (const int x : kProbeColumns) {
        const auto p = PixelAt(picture, x, y);
        if (p[0] - p[2] > best[0] - best[2]) best = p;
    }
    return best;
}

TEST_F(DemoContent, StartScriptShowsTheCaveEntranceUnderABand)
{
    demo_opening_run_t& run = OpeningRun();
    const game_home_t& home = run.home;
    const std::string& window = run.window;
    ASSERT_FALSE(window.empty()) << run.game.output();
    ASSERT_TRUE(run.chose) << run.game.output();
    // The iris takes 2.5 s of game time from the start, and the band slides in meanwhile: the
    // picture is read once captures show both done (frames of a sanitised build on a busy
    // machine come slowly).
    rothmel::image::image_t picture;
    const auto settled = [](const rothmel::image::image_t& p) {
        const auto flame = PixelAt(p, 403, 292);
        const auto band = BluestOf(p, 40);
        return flame[2] > 200 && band[0] > band[2] + 20;
    };
    for (int shot = 0; shot < 30 && (picture.info.width == 0 || !settled(picture)); ++shot)
        picture = Decode(ShootNow(home, window));
    ASSERT_GT(picture.info.width, 0u);
    const auto flame = PixelAt(picture, 403, 292);
    EXPECT_GT(flame[2], 200) << "the left torch's flame";
    // Left of the heroine, who stands in the middle of the mouth once the opening begins.
    const auto cave = DarkestOf(picture, 420);
    EXPECT_LT(cave[0] + cave[1] + cave[2], 60) << "the dark cave mouth";
    const auto band = BluestOf(picture, 40);
    EXPECT_GT(band[0], band[2] + 20) << "the night-sky band is blue";
    const auto sky = PixelAt(picture, 100, 200);
    EXPECT_GT(sky[0] + sky[1] + sky[2], 30) << "the sky is not black";
}

}  // namespace

namespace {

// The game window's client point for a point of the logical 1280 x 720 screen.
std::pair<int, int> WindowPoint(const std::string& window, int x, int y)
{
    int width = 1280, height = 720;
    std::sscanf(WindowSize(window).c_str(), "%dx%d", &width, &height);
    return {x * width / 1280, y * height / 720};
}

// Captures until the picture shows what is asked, up to a number of tries; the last capture
// when none did.
template <class Shows>
rothmel::image::image_t CaptureUntil(const game_home_t& home, const std::string& window, int tries, Shows shows)
{
    rothmel::image::image_t picture;
    for (int shot = 0; shot < tries && (picture.info.width == 0 || !shows(picture)); ++shot)
        picture = Decode(ShootNow(home, window));
    return picture;
}

// A rectangle of the logical 1280 x 720 screen.
struct Area {
    int left, top, right, bottom;
};

// Pixels of a picture near a colour (each channel within 24) in a rectangle of the logical
// 1280 x 720 screen.
std::size_t CountNear(const rothmel::image::image_t& picture, Area area, int red, int green, int blue)
{
    std::size_t count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const auto p = PixelAt(picture, x, y);
            if (std::abs(p[2] - red) <= 24 && std::abs(p[1] - green) <= 24 && std::abs(p[0] - blue) <= 24) ++count;
        }
    return count;
}

// The summed brightness of a rectangle of the logical screen.
long Brightness(const rothmel::image::image_t& picture, Area area)
{
    long sum = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const auto p = PixelAt(picture, x, y);
            sum += p[0] + p[1] + p[2];
        }
    return sum;
}

// The band between the speaker's name and the first line of words, where readings stand.
constexpr Area kReadings{280, 594, 1000, 611};

// Pixels of the rectangle light enough to be drawn text.
std::size_t LightPixels(const rothmel::image::image_t& picture, Area area)
{
    std::size_t light = 0;
    for (int x = area.left; x < area.right; ++x)
        for (int y = area.top; y < area.bottom; ++y) {
            const auto p = PixelAt(picture, x, y);
            if (p[0] + p[1] + p[2] > 450) ++light;
        }
    return light;
}
// The lantern the opening offers, its 96 x 128 picture about (1152, 432).
constexpr Area kLantern{1132, 400, 1172, 470};
// The guide's side of the screen: its mouth is a red ellipse that opens taller as the voice
// grows louder.
constexpr Area kGuideSide{760, 120, 1280, 520};
// Inside the cave the lantern's flame burns on the rune in the middle of the floor.
bool ShowsTheCave(const rothmel::image::image_t& picture)
{
    const auto flame = PixelAt(picture, 640, 482);
    return flame[2] > 230 && flame[1] > 210;
}

// The entrance's left torch burns left of the cave mouth; the cave is dark there.
bool ShowsTheEntrance(const rothmel::image::image_t& picture)
{
    return PixelAt(picture, 403, 292)[2] > 200;
}

// The wooden sign beside the entrance's mouth: its board's brown at the left of its face.
bool ShowsTheSign(const rothmel::image::image_t& picture)
{
    const auto wood = PixelAt(picture, 1100, 250);
    return wood[2] > 100 && wood[2] > wood[0] + 40;
}

// A screenshot taken now, decoded.
rothmel::image::image_t CaptureNow(const game_home_t& home, const std::string& window)
{
    return Decode(ShootNow(home, window));
}

std::size_t MouthPixels(const rothmel::image::image_t& picture)
{
    return CountNear(picture, kGuideSide, 0xA0, 0x40, 0x40);
}

struct OpeningLanguage {
    const char* name;
    std::uint32_t language;  // 0: the system's (English under the tests)
    // The third page of a new game, which has brought back no coins yet.
    const char* no_coins_page;
};

void PrintTo(const OpeningLanguage& language, std::ostream* out) { *out << language.name; }

class TheOpening : public ::testing::TestWithParam<OpeningLanguage> {};

// After the prologue the opening's pages type out in the message frame over the entrance: the
// frame's rule, the button bar, the speaker's name and the page's words show. Right-click hides
// the windows and brings them back, a click and Enter end pages; while the guide speaks its
// voiced page its mouth opens with the voice; Ctrl skips to the choice, over which the script
// shows the table of controls until the second item is chosen by keys; AUTO ends the reply page. The save-state dump shows the save point made; then the
// lantern brightens under the pointer and a click chooses it; the cave room sweeps in over the
// entrance, and no error line is written.
TEST_P(TheOpening, PlaysFromTheEntranceIntoTheCaveWithKeysClicksAndThePointer)
{
    game_home_t home;
    if (GetParam().language != 0) {
        const std::filesystem::path settings = home.config() / "QuillfenWorks" / "brenmora_2" / "settings.ini";
        std::filesystem::create_directories(settings.parent_path());
        std::ofstream(settings) << "[main]\nLanguage=dword:" << GetParam().language << "\n";
    }
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, std::string("opening-") + GetParam().name);
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    auto logged = [&](const char* what) { return CountLogged(home, what) > 0; };
    ASSERT_TRUE(ChooseNewGame(home, window)) << game.output();
    ASSERT_TRUE(WaitUntil(120s, [&] { return logged("[demo] opening: entered at label top"); })) << game.output();
    ASSERT_TRUE(WaitUntil(30s, [&] { return logged("[demo] opening: page 1"); }));
    // The first page typed out in full: Enter would end it, so the picture is taken once the
    // reading shows and the text area has stayed the same for a second (nothing drawn or logged
    // marks the typing's end, and a loaded machine may pause the typing for longer than that).
    long text = -1;
    auto changed = std::chrono::steady_clock::now();
    WaitForPicture(window, 30s, [&](const rothmel::image::image_t& now) {
        const long brightness = Brightness(now, Area{280, 570, 1000, 680});
        if (brightness != text) {
            text = brightness;
            changed = std::chrono::steady_clock::now();
        }
        return LightPixels(now, kReadings) > 40 && std::chrono::steady_clock::now() - changed >= 1s;
    });
    const rothmel::image::image_t picture = Decode(ShootNow(home, window));
    ASSERT_GT(picture.info.width, 0u);
    // The frame's rule across the middle, 187 pixels above the bottom.
    const auto rule = PixelAt(picture, 640, 533);
    EXPECT_GT(rule[2] + rule[1], 250) << "the frame's rule";
    // The bar's buttons at the bottom right: each a dark box with a light mark.
    EXPECT_GT(LightPixels(picture, Area{760, 692, 1270, 710}), 40u) << "the buttons' marks";
    // The page's words in the text area, and above them the reading over the cave's name.
    std::size_t words = 0;
    for (int x = 280; x < 1000; ++x)
        for (int y = 612; y < 680; ++y) {
            const auto p = PixelAt(picture, x, y);
            if (p[0] + p[1] + p[2] > 600) ++words;
        }
    const std::size_t reading = LightPixels(picture, kReadings);
    EXPECT_GT(words, 100u) << "the page's words";
    EXPECT_GT(reading, 40u) << "the reading over the cave's name";
    // The first page's speaker in her warm white, on the name line above the words.
    std::size_t name = 0;
    for (int x = 250; x < 420; ++x)
        for (int y = 545; y < 595; ++y) {
            const auto p = PixelAt(picture, x, y);
            if (p[2] > 220 && p[1] > 190 && p[0] + 30 < p[2]) ++name;
        }
    EXPECT_GT(name, 60u) << "the speaker's name";
    // The guide is silent on this page: its mouth at rest, over a few moments of its idling.
    std::size_t quietMouth = 0;
    for (int shot = 0; shot < 4; ++shot)
        quietMouth = std::max(quietMouth, MouthPixels(CaptureNow(home, window)));

    const auto [pageX, pageY] = WindowPoint(window, 640, 620);
    MovePointer(window, pageX, pageY);
    EXPECT_TRUE(RepeatUntilLogged(home, "the player hides the message windows", [&] { ClickPointer(window, 3); }));
    EXPECT_TRUE(RepeatUntilLogged(home, "the player shows the message windows", [&] { ClickPointer(window, 3); }));
    EXPECT_TRUE(RepeatUntilLogged(home, "[demo] opening: page 2", [&] { ClickPointer(window, 1); }));
    // The guide's voiced page: its mouth opens wider than it rests while the voice plays.
    std::size_t loudestMouth = 0;
    for (int shot = 0; shot < 10; ++shot)
        loudestMouth = std::max(loudestMouth, MouthPixels(CaptureNow(home, window)));
    EXPECT_GT(quietMouth, 0u) << "the guide's closed mouth";
    EXPECT_GT(loudestMouth, quietMouth * 4 / 3) << "the mouth opens with the voice";

    EXPECT_TRUE(RepeatUntilLogged(home, "[demo] opening: page 3", [&] { PressKeysSlowly(window, {"Return"}); }));
    EXPECT_TRUE(logged((std::string("[demo] opening: page 3: ") + GetParam().no_coins_page).c_str()))
        << "a new game's coins, told in words that agree with the number";
    HoldKey(window, "Control_L", true);
    EXPECT_TRUE(WaitUntil(30s, [&] { return logged("[demo] opening: asks how to go on"); })) << "Ctrl skips to the choice";
    HoldKey(window, "Control_L", false);
    EXPECT_TRUE(WaitUntil(10s, [&] { return logged("[demo] opening: operation guide on"); }))
        << "the table of controls over the choice";
    // The table's label column, dark blue over the blurred scene, covers the left of the screen.
    const auto blueness = [](const rothmel::image::image_t& p) {
        long sum = 0;
        for (int x = 90; x < 260; x += 5)
            for (int y = 160; y < 620; y += 5) {
                const auto c = PixelAt(p, x, y);
                sum += static_cast<long>(c[0]) - static_cast<long>(c[2]);
            }
        return sum / (34 * 92);
    };
    const rothmel::image::image_t guided = CaptureUntil(home, window, 10, [&](const rothmel::image::image_t& p) {
        return blueness(p) > blueness(picture) + 15;
    });
    EXPECT_GT(blueness(guided), blueness(picture) + 15) << "the table's label column is drawn";
    // Its keyboard column names the keys the battle reads: Tab turns in place, Shift keeps to the
    // diagonals, Ctrl fast-forwards, Home and End step the radar.
    const auto keyboard_cell = [&](int row) {
        return LastAfter(home, "key guide: row " + std::to_string(row) + ", column 2: ");
    };
    EXPECT_NE(keyboard_cell(317).find("Tab"), std::string::npos) << keyboard_cell(317);
    EXPECT_NE(keyboard_cell(321).find("Shift"), std::string::npos) << keyboard_cell(321);
    EXPECT_NE(keyboard_cell(322).find("Ctrl"), std::string::npos) << keyboard_cell(322);
    EXPECT_NE(keyboard_cell(326).find("Home"), std::string::npos) << keyboard_cell(326);
    // The choice's cursor row, a saturated blue once the menu has faded in, stands in the band
    // above the table (its top line at y 87) and hides none of its cells.
    const auto cursorBlue = [](const rothmel::image::image_t& p, int top, int bottom) {
        std::size_t count = 0;
        for (int x = 0; x < 1280; x += 2)
            for (int y = top; y < bottom; ++y) {
                const auto c = PixelAt(p, x, y);
                if (c[0] > 150 && c[2] < 60 && c[1] < 70) ++count;
            }
        return count;
    };
    const rothmel::image::image_t asked = CaptureUntil(home, window, 10, [&](const rothmel::image::image_t& p) {
        return cursorBlue(p, 0, 87) > 500;
    });
    EXPECT_GT(cursorBlue(asked, 0, 87), 500u) << "the choice above the table";
    EXPECT_EQ(cursorBlue(asked, 90, 650), 0u) << "the table's cells under the choice";
    EXPECT_TRUE(RepeatUntilLogged(home, "[demo] opening: chose", [&] { PressKeysSlowly(window, {"Down", "Return"}); }));
    EXPECT_TRUE(logged("[demo] opening: chose 1"));
    EXPECT_TRUE(logged("[demo] opening: operation guide off")) << "answered, the table goes";
    const auto [autoX, autoY] = WindowPoint(window, 848, 700);
    MovePointer(window, autoX, autoY);
    EXPECT_TRUE(RepeatUntilLogged(home, "shows AUTO", [&] { ClickPointer(window, 1); }));
    ASSERT_TRUE(WaitUntil(30s, [&] { return logged("[demo] opening: 3 pages read"); }));

    // The save point was made with the opening alone on the script stack, as the save-state dump
    // (Shift and Print Screen) shows.
    // Shift is held over the whole press: the game reads it as the Print Screen key comes up.
    EXPECT_TRUE(RepeatUntilLogged(home, "ScriptStack: 1", [&] {
        HoldKey(window, "Shift_L", true);
        PressKeysSlowly(window, {"Print"});
        HoldKey(window, "Shift_L", false);
    })) << "the save point's script stack";
    EXPECT_TRUE(logged("|- Script \"opening\" [top]")) << "the opening's save point";

    // The lantern hangs at the right; under the pointer it brightens.
    const rothmel::image::image_t unlit = CaptureUntil(home, window, 10, [&](const rothmel::image::image_t& p) {
        return Brightness(p, kLantern) > Brightness(picture, kLantern) * 3 / 2;
    });
    EXPECT_GT(Brightness(unlit, kLantern), Brightness(picture, kLantern) * 3 / 2) << "the lantern is drawn";
    // Fireflies drift across the lantern and only ever add light: the darkest of a few shots is
    // the lantern's own.
    auto unlitBrightness = Brightness(unlit, kLantern);
    for (int shot = 0; shot < 3; ++shot)
        unlitBrightness = std::min(unlitBrightness, Brightness(Decode(ShootNow(home, window)), kLantern));
    // The pointer drifts a pixel on the lantern between captures, as a hand does, rather than
    // resting on the one motion a single warp gives.
    const auto [lanternX, lanternY] = WindowPoint(window, 1152, 432);
    int drift = 0;
    const rothmel::image::image_t lit = CaptureUntil(home, window, 10, [&](const rothmel::image::image_t& p) {
        if (Brightness(p, kLantern) > unlitBrightness * 11 / 10)
            return true;
        MovePointer(window, lanternX + drift % 2, lanternY);
        ++drift;
        return false;
    });
    EXPECT_GT(Brightness(lit, kLantern), unlitBrightness * 11 / 10) << "the lantern glows under the pointer";
    EXPECT_TRUE(RepeatUntilLogged(home, "[demo] opening: the lantern was chosen (1)", [&] { ClickPointer(window, 1); }));

    // The cave sweeps in over the entrance: captures see it part of the way, then all of it.
    std::vector<rothmel::image::image_t> sweep;
    for (int shot = 0; shot < 20 && (sweep.empty() || !ShowsTheCave(sweep.back())); ++shot)
        sweep.push_back(CaptureNow(home, window));
    ASSERT_FALSE(sweep.empty());
    const rothmel::image::image_t& inside = sweep.back();
    EXPECT_TRUE(ShowsTheCave(inside)) << "the cave room";
    EXPECT_FALSE(ShowsTheEntrance(inside)) << "the entrance is gone";
    const bool caughtOnItsWay = std::any_of(sweep.begin(), sweep.end() - 1, [&](const rothmel::image::image_t& p) {
        return !ShowsTheCave(p) && DifferingPixels(p, lit) > 1000 && DifferingPixels(p, inside) > 1000;
    });
    EXPECT_TRUE(caughtOnItsWay) << "a capture caught the sweep on its way";
    const auto sky = PixelAt(inside, 640, 40);
    EXPECT_LT(sky[0], sky[2] + 20) << "no night-sky band inside the cave";
    EXPECT_TRUE(ShowsTheSign(lit)) << "the sign beside the mouth";
    const rothmel::image::image_t settled =
        CaptureUntil(home, window, 20, [](const rothmel::image::image_t& p) { return !ShowsTheSign(p); });
    EXPECT_FALSE(ShowsTheSign(settled)) << "the entrance's sign stays inside the cave";

    CloseAndConfirmQuit(game, window);
    game.wait(60s);
    const auto lines = home.log_lines();
    for (const std::string& line : lines) {
        EXPECT_FALSE(Contains(line, "SCRIPT")) << line;
        EXPECT_FALSE(Contains(line, "File not found")) << line;
        EXPECT_FALSE(Contains(line, "Save: warning")) << line;
        // Every state the plain demo draws with is built before its first frame.
        EXPECT_FALSE(Contains(line, "fixed-function program built during a frame")) << line;
    }
    if (HasFailure())
        for (const std::string& line : lines) std::printf("%s\n", line.c_str());
}

// The opening's pages of the script interface's own: the sign beside the mouth, shown because
// its picture exists; the inscription typed in a second font and colour; then a line the lottery
// picked, back in the window's font. No script error is logged.
// Last of the cases on the run into the opening: it ends it.
TEST_F(DemoContent, OpeningShowsTheSignTheInscriptionFontAndALotteryLine)
{
    demo_opening_run_t& run = OpeningRun();
    const game_home_t& home = run.home;
    const std::string& window = run.window;
    game_t& game = run.game;
    ASSERT_FALSE(window.empty()) << game.output();
    auto logged = [&](const char* what) { return CountLogged(home, what) > 0; };
    ASSERT_TRUE(run.chose) << game.output();
    ASSERT_TRUE(WaitUntil(120s, [&] { return logged("[demo] opening: page 1"); })) << game.output();
    EXPECT_TRUE(logged("[demo] opening: the sign is shown"));
    constexpr Area kSign{1086, 242, 1258, 296};
    constexpr Area kWords{280, 600, 1000, 690};
    const rothmel::image::image_t first = CaptureUntil(home, window, 10, [&](const rothmel::image::image_t& p) {
        return CountNear(p, kSign, 138, 106, 68) > 2000;
    });
    EXPECT_GT(CountNear(first, kSign, 138, 106, 68), 2000u) << "the sign's board";
    const std::size_t warmOnTheFirstPage = CountNear(first, kWords, 255, 214, 140);

    const auto [pageX, pageY] = WindowPoint(window, 640, 620);
    MovePointer(window, pageX, pageY);
    for (const char* page : {"[demo] opening: page 2", "[demo] opening: page 3", "[demo] opening: page 4"})
        ASSERT_TRUE(RepeatUntilLogged(home, page, [&] { PressKeysSlowly(window, {"Return"}); })) << page;
    const rothmel::image::image_t inscription = CaptureUntil(home, window, 20, [&](const rothmel::image::image_t& p) {
        return CountNear(p, kWords, 255, 214, 140) > warmOnTheFirstPage + 150;
    });
    EXPECT_GT(CountNear(inscription, kWords, 255, 214, 140), warmOnTheFirstPage + 150)
        << "the inscription in its warm colour and bold face";

    ASSERT_TRUE(RepeatUntilLogged(home, "[demo] opening: page 5", [&] { PressKeysSlowly(window, {"Return"}); }));
    EXPECT_TRUE(logged("[demo] opening: the lottery picked line"));
    const rothmel::image::image_t line = CaptureUntil(home, window, 20, [&](const rothmel::image::image_t& p) {
        return CountNear(p, kWords, 255, 255, 255) > 100;
    });
    EXPECT_GT(CountNear(line, kWords, 255, 255, 255), 100u) << "the lottery's line in the window's white";
    EXPECT_LT(CountNear(line, kWords, 255, 214, 140), CountNear(inscription, kWords, 255, 214, 140) / 2)
        << "the window's font is back";

    CloseAndConfirmQuit(game, window);
    game.wait(60s);
    const auto lines = home.log_lines();
    for (const std::string& entry : lines) {
        EXPECT_FALSE(Contains(entry, "SCRIPT")) << entry;
        EXPECT_FALSE(Contains(entry, "error in function")) << entry;
    }
    if (HasFailure())
        for (const std::string& entry : lines) std::printf("%s\n", entry.c_str());
}

INSTANTIATE_TEST_SUITE_P(Languages, TheOpening,
                         ::testing::Values(OpeningLanguage{"English", 0, "We came back empty-handed last time."},
                                           OpeningLanguage{"Japanese", 1041, "前は何も持ち帰れなかったわね。"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
