// The real program on the demo data under a virtual display: its window, frames, screenshots,
// log header, clean and unclean ends, the single running copy, broken game data, interrupted
// saves and a log that cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <csignal>
#include <ctime>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/game_run.h"
#include "platform/image/image.h"
#include "tools/paktool/pak_writer.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr auto kShotLimit = 60s;
const char* const kProgram = ROTHMEL_GAME_PROGRAM;
// The demo's start script reaches this label once its prologue has waited its second.
const char* const kIdleLine = "[demo] start: entered at label idle";

std::size_t CountOf(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

bool AllDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "Product:         <title> Ver.<major>.<two-digit minor><build letter or blank>"
bool IsProductLine(const std::string& line)
{
    const std::string prefix = "Product:         ";
    const auto ver = line.rfind(" Ver.");
    if (!StartsWith(line, prefix) || ver == std::string::npos || ver <= prefix.size()) return false;
    const std::string number = line.substr(ver + 5);
    const auto dot = number.find('.');
    return dot != std::string::npos && AllDigits(number.substr(0, dot)) && number.size() >= dot + 3 &&
           number.size() <= dot + 4 && AllDigits(number.substr(dot + 1, 2));
}

// UTF-16LE bytes of ASCII text, as the log holds it.
std::string Utf16Le(const std::string& ascii)
{
    std::string bytes;
    for (char c : ascii) bytes += {c, '\0'};
    return bytes;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The screenshot names of the local seconds from first to last.
std::vector<std::string> DatedNames(std::time_t first, std::time_t last)
{
    std::vector<std::string> names;
    for (std::time_t t = first; t <= last; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char name[32];
        std::strftime(name, sizeof name, "%y%m%d_%H%M%S.png", &local);
        names.push_back(name);
    }
    return names;
}

// The finished pictures of the screenshot folder.
// Green pixels in the top-left corner, where the screen overlay writes, and elsewhere.
std::pair<std::size_t, std::size_t> OverlayGreen(const rothmel::image::image_t& picture)
{
    const std::uint32_t width = picture.info.width;
    std::size_t corner = 0;
    std::size_t elsewhere = 0;
    for (std::uint32_t y = 0; y < picture.info.height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* bgra = &picture.data[(std::size_t(y) * width + x) * 4];
            if (bgra[1] < 128 || bgra[0] > 64 || bgra[2] > 64) continue;
            ++(x < 300 && y < 80 ? corner : elsewhere);
        }
    }
    return {corner, elsewhere};
}

std::vector<std::filesystem::path> Screenshots(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> pictures;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    return pictures;
}

// One run on a fresh profile: the player takes a screenshot with F12 and closes the window with
// Alt+F4; then the game is started once more and ends by itself.
class RunningGame : public ::testing::Test {
protected:
    struct run_t {
        std::string window;
        std::string size;
        std::vector<std::filesystem::path> screenshots;
        std::time_t keyTime = 0;
        exit_t end;
        std::string output;
        std::vector<std::string> log;
        std::string secondOutput;
        exit_t secondEnd;
    };

    static void SetUpTestSuite()
    {
        home_ = new game_home_t;
        run_ = new run_t;
        {
            game_t game(*home_, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "first");
            run_->window = WaitForGameWindow(kStartLimit);
            WaitUntil(kStartLimit, [] { return HasLine(home_->log_lines(), kIdleLine); });
            if (!run_->window.empty()) {
                run_->size = WindowSize(run_->window);
                SendKeys(run_->window, "shift+i");
                // F12 saves the back buffer at once: the window shows the overlay first, or a
                // quick key pair captures the frame before it.
                WaitForPicture(run_->window, kShotLimit, [](const rothmel::image::image_t& picture) {
                    return OverlayGreen(picture).first > 100;
                });
                run_->keyTime = std::time(nullptr);
                SendKeys(run_->window, "F12");
                // The picture is written to a temporary file first and renamed when complete; a
                // frame of a sanitised build on a loaded machine can take seconds.
                WaitUntil(kShotLimit, [] { return !Screenshots(home_->screenshots()).empty(); });
                run_->screenshots = Screenshots(home_->screenshots());
                CloseAndConfirmQuit(game, run_->window);
            }
            run_->end = game.wait(kEndLimit);
            run_->output = game.output();
            run_->log = home_->log_lines();
        }
        game_t again(*home_, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_QUIT_AFTER_FRAMES", "30"}}, "again");
        run_->secondEnd = again.wait(kEndLimit);
        run_->secondOutput = again.output();
    }

    static void TearDownTestSuite()
    {
        delete run_;
        delete home_;
    }

    static game_home_t* home_;
    static run_t* run_;
};

game_home_t* RunningGame::home_ = nullptr;
RunningGame::run_t* RunningGame::run_ = nullptr;

TEST_F(RunningGame, OpensOneWindowAtTheGameSize)
{
    ASSERT_FALSE(run_->window.empty()) << run_->output;
    EXPECT_EQ(run_->size, "1280x720");
}

TEST_F(RunningGame, F12SavesTheGameAreaUnderADatedName)
{
    ASSERT_EQ(run_->screenshots.size(), 1u) << run_->output;
    const auto& shot = run_->screenshots.front();
    const auto names = DatedNames(run_->keyTime - 1, run_->keyTime + kShotLimit.count());
    EXPECT_NE(std::find(names.begin(), names.end(), shot.filename().string()), names.end()) << shot;
    EXPECT_EQ(PngSize(shot), std::make_pair(1280u, 720u));
}

// Shift+I showed the diagnostic overlay before F12: its green text is in the top-left corner of
// the picture and nowhere far from it.
TEST_F(RunningGame, TheScreenOverlayDrawsGreenTextInTheTopLeftCorner)
{
    ASSERT_EQ(run_->screenshots.size(), 1u) << run_->output;
    std::ifstream file(run_->screenshots.front(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    rothmel::image::image_t picture;
    std::string error;
    ASSERT_TRUE(rothmel::image::DecodeImage(bytes.data(), bytes.size(), picture, error)) << error;
    const auto [cornerGreen, elsewhereGreen] = OverlayGreen(picture);
    EXPECT_GT(cornerGreen, 100u) << run_->output;
    EXPECT_EQ(elsewhereGreen, 0u);
}

TEST_F(RunningGame, AltF4EndsTheRunCleanly)
{
    EXPECT_TRUE(run_->end.exited) << run_->output;
    EXPECT_EQ(run_->end.code, 0);
    EXPECT_EQ(home_->main_setting(u"SafetyQuit"), 0u);
}

TEST_F(RunningGame, FramesRunTheDemoStartScript)
{
    EXPECT_TRUE(HasLine(run_->log, "[demo] start: entered at label top")) << run_->output;
    EXPECT_TRUE(HasLine(run_->log, kIdleLine)) << "the prologue waited its second and returned";
}

TEST_F(RunningGame, TheNetworkQuestionIsAskedOnTheFirstRunOnly)
{
    EXPECT_EQ(CountOf(run_->output, "message box \"Question\""), 1u) << run_->output;
    EXPECT_EQ(home_->main_setting(u"ConnectNetwork"), 0u) << "the question was closed";
    EXPECT_EQ(home_->main_setting(u"AutoUpdate"), 0u);
    EXPECT_EQ(run_->secondEnd.code, 0) << run_->secondOutput;
    EXPECT_EQ(CountOf(run_->secondOutput, "message box"), 0u) << run_->secondOutput;
}

// The pointer on the top edge opens the window's command menu in the game; the keys go to View,
// then down past the separator to "Save picture", and the picture is written. The opening's first
// frames are slow with loading, so the keys wait until the menu is seen open.
TEST(WindowMenu, TheTopEdgeOpensItAndKeysChooseSavePicture)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "menu");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(ChooseNewGame(home, window)) << game.output();
    WaitUntil(kStartLimit, [&home] { return HasLine(home.log_lines(), "[demo] opening: entered at label top"); });
    const std::size_t scenePixels = WindowMenuFramePixelsNow(window);
    ASSERT_TRUE(MovePointer(window, 640, 0));
    EXPECT_TRUE(WaitUntil(60s, [&] { return WindowMenuFramePixelsNow(window) > scenePixels + 200; }))
        << "the top row did not open the menu\n" << game.output();
    const std::size_t before = Screenshots(home.screenshots()).size();
    ASSERT_TRUE(PressKeysSlowly(window, {"Down", "Return", "Down", "Return"}));
    EXPECT_TRUE(WaitUntil(20s, [&] { return Screenshots(home.screenshots()).size() > before; })) << game.output();
    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(kEndLimit).exited);
}

// The window menu with the mouse, as on a desktop: leaving the window through its top edge opens
// nothing; the top row opens it; resting on View shows its entries and a click on one of them
// chooses it; a click outside every level closes the menu.
TEST(WindowMenu, TheMouseOpensMovesChoosesAndClosesIt)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "menus"}}, "menu-mouse");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "menus", kStartLimit)) << home.log_bytes();
    ASSERT_TRUE(WaitForMenusStageList(window, kStartLimit)) << game.output();
    // The game reads the pointer once a frame: it rests inside a moment, so that the move out is
    // seen as leaving through the top edge, and the menu gets the time it would take to open.
    // Nothing drawn or logged tells that a frame has seen either.
    MovePointer(window, 640, 200);
    std::this_thread::sleep_for(500ms);
    MovePointer(window, 640, -40);
    std::this_thread::sleep_for(2s);
    EXPECT_LT(WindowMenuFramePixelsNow(window), 20u) << "leaving through the top edge opened the menu";

    // Open: the pointer is brought into File, which shows its entries; View's replace them.
    MovePointer(window, 640, 0);
    EXPECT_TRUE(WaitUntil(20s, [&] { return WindowMenuFramePixelsNow(window) > 200; }))
        << "the top row did not open the menu";
    // Resting on View replaces File's entries, right of the top level, with View's.
    const rothmel::image::image_t fileOpen = WindowPicture(window);
    MovePointer(window, 640, 61);
    EXPECT_TRUE(WaitForPicture(window, 20s, [&](const rothmel::image::image_t& now) {
        return DifferingPixelsIn(fileOpen, now, 770, 0, 1280, 360) > 300;
    })) << "View's entries did not show";
    // View's third entry, "Save picture", lies right of the top level, on View's row two rows down;
    // the pointer rests on it a moment before the click, as a frame must see it there.
    const std::size_t before = Screenshots(home.screenshots()).size();
    MovePointer(window, 800, 61 + 60);
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(ClickPointer(window, 1));
    EXPECT_TRUE(WaitUntil(20s, [&] { return Screenshots(home.screenshots()).size() > before; })) << game.output();
    EXPECT_TRUE(WaitUntil(20s, [&] { return WindowMenuFramePixelsNow(window) < 20; })) << "the choice closed the menu";

    // Out of the top row for a frame's sight, then back into it.
    MovePointer(window, 640, 200);
    std::this_thread::sleep_for(500ms);
    MovePointer(window, 640, 0);
    EXPECT_TRUE(WaitUntil(20s, [&] { return WindowMenuFramePixelsNow(window) > 200; })) << "the menu opens again";
    MovePointer(window, 200, 650);
    ASSERT_TRUE(ClickPointer(window, 1));
    EXPECT_TRUE(WaitUntil(20s, [&] { return WindowMenuFramePixelsNow(window) < 20; }))
        << "a click outside left the menu open";
    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(kEndLimit).exited);
}

// The header of the debug log, in three time zones: the offset is the zone's.
TEST(LogHeader, NamesProductTimePathsAndLocale)
{
    struct row_t {
        const char* zone;
        const char* offset;
        long minutes;
    };
    for (row_t row : {row_t{"UTC0", "+00:00", 0}, row_t{"IST-5:30", "+05:30", 330}, row_t{"NST+3:30", "-03:30", -210}}) {
        SCOPED_TRACE(row.zone);
        game_home_t home;
        game_t game(home, {{"TZ", row.zone}, {"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_QUIT_AFTER_FRAMES", "30"}},
                    "header");
        const std::time_t started = std::time(nullptr);
        const exit_t end = game.wait(kEndLimit);
        ASSERT_EQ(end.code, 0) << "30 frames were presented and the window closed\n" << game.output();
        const auto lines = home.log_lines();
        ASSERT_GE(lines.size(), 6u) << game.output();
        EXPECT_TRUE(IsProductLine(lines[0])) << lines[0];

        // "Time:            yyyy-mm-ddThh:mm:ss" and the offset.
        const std::string& time = lines[1];
        ASSERT_TRUE(StartsWith(time, "Time:            ") && time.size() > 36) << time;
        EXPECT_EQ(time.substr(36), row.offset) << time;
        std::vector<std::string> minutes;
        for (std::time_t t = started - 60; t <= std::time(nullptr) + 60; t += 60) {
            const std::time_t local = t + row.minutes * 60;
            std::tm zoned{};
            gmtime_r(&local, &zoned);
            char text[32];
            std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:", &zoned);
            minutes.push_back(text);
        }
        EXPECT_NE(std::find(minutes.begin(), minutes.end(), time.substr(17, 17)), minutes.end()) << time;
        EXPECT_TRUE(AllDigits(time.substr(34, 2))) << time;

        const std::string writable = home.data().string();
        EXPECT_EQ(lines[2], std::string("ExecutePath:     ") + std::filesystem::canonical(kProgram).string());
        EXPECT_EQ(lines[3].rfind("WritePath:       " + writable, 0), 0u) << lines[3];
        EXPECT_EQ(lines[4], "LogPath:         " + lines[3].substr(17) + "brenmora_2.log");
        EXPECT_TRUE(StartsWith(lines[5], "Locale           ") && lines[5].size() == 22 && lines[5][19] == '-')
            << lines[5];
    }
}

// A run that was killed (SIGTERM ends it at once, as it ends any program) leaves SafetyQuit at 1;
// the next start shows the safety box first. Its quit button ends the program at once with the
// old log untouched; its start button runs the game, which then ends cleanly.
TEST(UncleanEnd, NextStartShowsTheSafetyBox)
{
    game_home_t home;
    {
        game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "killed");
        ASSERT_FALSE(WaitForGameWindow(kStartLimit).empty()) << game.output();
        ASSERT_EQ(::kill(game.pid(), SIGTERM), 0);
        const exit_t end = game.wait(10s);
        EXPECT_FALSE(end.timed_out) << "SIGTERM was ignored";
        EXPECT_FALSE(end.exited) << game.output();
    }
    EXPECT_EQ(home.main_setting(u"SafetyQuit"), 1u);
    // A run killed soon after its window opened may have logged exactly what a short run logs
    // within the same second: a line of its own tells the old log from a new one.
    const std::string marker = Utf16Le("the killed run's last line\r\n");
    std::ofstream(home.log_file(), std::ios::binary | std::ios::app) << marker;
    const std::string killedLog = home.log_bytes();

    struct row_t {
        const char* answer;
        bool started;
        std::uint32_t safetyQuit;
    };
    for (row_t row : {row_t{"1431", false, 1}, row_t{"1430", true, 0}}) {
        SCOPED_TRACE(row.answer);
        game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", row.answer}, {"ROTHMEL_TEST_QUIT_AFTER_FRAMES", "30"}}, "next");
        const exit_t end = game.wait(kEndLimit);
        EXPECT_EQ(end.code, 0) << game.output();
        const std::string output = game.output();
        EXPECT_EQ(CountOf(output, "message box \""), 1u) << output;
        EXPECT_NE(output.find(std::string("-> ") + row.answer), std::string::npos) << output;
        // The notice comes from the archive in the player's language (English in the demo).
        EXPECT_NE(output.find("did not end normally the last time it ran"), std::string::npos) << output;
        // Its buttons speak the session's language and name this system's desktop.
        EXPECT_NE(output.find("[Start the game | Exit to the desktop | Show the manual | Send a mail to support]"),
                  std::string::npos)
            << output;
        EXPECT_EQ(output.find("Windows"), std::string::npos) << output;
        if (row.started) {
            EXPECT_EQ(home.log_bytes().find(marker), std::string::npos) << "a start empties the log";
            EXPECT_TRUE(IsProductLine(home.log_lines().at(0))) << home.log_lines().at(0);
        } else {
            EXPECT_EQ(home.log_bytes(), killedLog) << "the log is emptied only by a start";
        }
        EXPECT_EQ(home.main_setting(u"SafetyQuit"), row.safetyQuit);
    }
}

// Without a desktop display the game says so and ends, instead of running where nobody sees it.
TEST(UncleanEnd, WithoutADisplayTheGameEndsWithAClearError)
{
    game_home_t home;
    game_t game(home, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "no-display");
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(end.code, 1);
    EXPECT_NE(game.output().find("brenmora2: no display to open the game window on (x11: "), std::string::npos)
        << game.output();
    EXPECT_EQ(home.main_setting(u"SafetyQuit"), std::nullopt) << "nothing was started";
}

// A second copy started while the game runs ends at once, before it writes anything: no safety
// box, the first one's log and settings stay whole; the first keeps running and ends cleanly.
// Where the lock file cannot be made (a folder stands in its place, which stops the superuser as
// a read-only folder stops others), the writable folder holds the lock all the same.
TEST(SecondInstance, EndsAtOnceAndLeavesTheFirstRunning)
{
    for (const bool lockFileBlocked : {false, true}) {
        SCOPED_TRACE(lockFileBlocked ? "lock file blocked" : "lock file made");
        game_home_t home;
        if (lockFileBlocked) std::filesystem::create_directories(home.writable() / "instance.lock");
        game_t first(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "first");
        const std::string window = WaitForGameWindow(kStartLimit);
        ASSERT_FALSE(window.empty()) << first.output();
        ASSERT_TRUE(WaitUntil(kStartLimit, [&] { return HasLine(home.log_lines(), kIdleLine); })) << first.output();
        const std::string firstLog = home.log_bytes();

        game_t second(home, {{"ROTHMEL_TEST_BOX_ANSWERS", "1430"}}, "second");
        const exit_t secondEnd = second.wait(kEndLimit);
        EXPECT_TRUE(secondEnd.exited && !secondEnd.timed_out) << second.output();
        EXPECT_EQ(secondEnd.code, 0);
        EXPECT_NE(second.output().find("another copy of the game is running"), std::string::npos) << second.output();
        EXPECT_EQ(CountOf(second.output(), "message box"), 0u) << second.output();
        EXPECT_EQ(home.log_bytes().substr(0, firstLog.size()), firstLog) << "the running copy's log is whole";
        EXPECT_EQ(home.main_setting(u"SafetyQuit"), 1u) << "the running copy still holds it";

        EXPECT_TRUE(first.running());
        EXPECT_EQ(WaitForGameWindow(1s), window);
        CloseAndConfirmQuit(first, window);
        EXPECT_EQ(first.wait(kEndLimit).code, 0) << first.output();
        EXPECT_EQ(home.main_setting(u"SafetyQuit"), 0u);
    }
}

// Saves a killed run left halfway are temporary files beside the saves: the next start removes
// them, and only them, with one line in the log.
TEST(InterruptedSaves, TheirTemporaryFilesAreRemovedAtStart)
{
    game_home_t home;
    const std::filesystem::path saves = home.writable() / "save";
    std::filesystem::create_directories(saves);
    for (const char* name : {"QLW1.tmp", "QLW2F.tmp", "save001.dat", "notes.tmp"}) std::ofstream(saves / name) << "x";
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_QUIT_AFTER_FRAMES", "30"}}, "sweep");
    EXPECT_EQ(game.wait(kEndLimit).code, 0) << game.output();
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(saves)) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"notes.tmp", "save001.dat"}));
    const auto lines = home.log_lines();
    const std::string said = "Save folder " + saves.string() + ": removed 2 temporary files of interrupted saves";
    const auto saying = [&](const std::string& line) { return line.find(said) != std::string::npos; };
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), saying), 1)
        << home.log_bytes().size() << " bytes of log; output:\n" << game.output();
}

// A program folder of its own: a hard link to the game (a copy where links cannot be made), its
// language record and whatever game data the test puts there.
class program_folder_t {
public:
    explicit program_folder_t(const game_home_t& home) : folder_(home.root() / "program")
    {
        const std::filesystem::path built(kProgram);
        std::filesystem::create_directories(folder_);
        std::error_code linked;
        std::filesystem::create_hard_link(built, program(), linked);
        if (linked) std::filesystem::copy_file(built, program());
        std::filesystem::copy_file(built.parent_path() / "localize.json", folder_ / "localize.json");
    }
    std::filesystem::path program() const { return folder_ / "brenmora2"; }
    std::filesystem::path archive() const { return folder_ / "data.pak"; }
    // The built demo archive without its last bytes.
    void put_cut_archive(std::size_t cut) const
    {
        std::filesystem::copy_file(std::filesystem::path(kProgram).parent_path() / "data.pak", archive());
        std::filesystem::resize_file(archive(), std::filesystem::file_size(archive()) - cut);
    }
    // An archive whose one member, the start script, has bytes flipped inside its compressed
    // data (the last member's stream ends the file).
    void put_damaged_start_script() const
    {
        std::string script;
        for (int line = 0; line < 400; ++line) script += "function label_" + std::to_string(line) + "() end\n";
        paktool::pak_tree_t tree;
        paktool::AddFile(tree, "script/start.scb", std::vector<std::uint8_t>(script.begin(), script.end()));
        std::vector<std::uint8_t> bytes = paktool::BuildPak(tree);
        for (std::size_t i = bytes.size() - 40; i < bytes.size() - 30; ++i) bytes[i] ^= 0xFF;
        std::ofstream(archive(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path folder_;
};

// Game data that cannot start the game: the player is told which archive is damaged, that it is
// missing, or that the start script in it cannot be read, in one box before any window, and the
// program ends with a failure.
TEST(GameData, ADamagedOrMissingArchiveIsNamedAndTheProgramFails)
{
    enum class data_t { cut, missing, damaged_start_script };
    struct row_t {
        const char* name;
        data_t data;
        const char* said;
    };
    for (row_t row : {row_t{"cut by one byte", data_t::cut, "These game data archives are damaged:"},
                      row_t{"missing", data_t::missing, "The game data archive is missing: nothing matches "},
                      row_t{"start script damaged", data_t::damaged_start_script,
                            "cannot be read.  Its member of this game data archive is damaged: "}}) {
        SCOPED_TRACE(row.name);
        game_home_t home;
        program_folder_t folder(home);
        if (row.data == data_t::cut) folder.put_cut_archive(1);
        if (row.data == data_t::damaged_start_script) folder.put_damaged_start_script();
        game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "data", folder.program());
        const exit_t end = game.wait(kEndLimit);
        const std::string output = game.output();
        EXPECT_TRUE(end.exited) << output;
        EXPECT_EQ(end.code, 1) << output;
        EXPECT_EQ(CountOf(output, "message box \""), 1u) << output;
        EXPECT_NE(output.find(row.said), std::string::npos) << output;
        const auto named = row.data != data_t::missing ? folder.archive().string()
                                                       : (folder.archive().parent_path() / "*.pak").string();
        EXPECT_NE(output.find(named), std::string::npos) << output;
        EXPECT_EQ(output.find("@LOCALIZAE_POINT@"), std::string::npos) << output;
        EXPECT_EQ(home.main_setting(u"SafetyQuit"), std::nullopt) << "no window was made";
    }
}

// The checks read the log as the game writes it: a line still being written, the lines added
// since the last read, and a log the next start of the game wrote anew all read as the file holds
// them.
TEST(LogFile, ReadWhileWrittenItGivesTheFileAsItIsNow)
{
    game_home_t home;
    std::filesystem::create_directories(home.log_file().parent_path());
    const auto write = [&](const std::u16string& text, std::ios::openmode mode) {
        std::ofstream file(home.log_file(), std::ios::binary | mode);
        for (const char16_t c : text) file.put(static_cast<char>(c & 0xFF)).put(static_cast<char>(c >> 8));
    };
    using lines_t = std::vector<std::string>;
    write(u"\uFEFFfirst\r\nsec", std::ios::trunc);
    EXPECT_EQ(home.log_lines(), (lines_t{"first", "sec"}));
    write(u"ond \u00E9\U0001F600\r\nthird\r\n", std::ios::app);
    EXPECT_EQ(home.log_lines(), (lines_t{"first", "second \xC3\xA9\xF0\x9F\x98\x80", "third"}));
    write(u"\uFEFFfresh\r\n", std::ios::trunc);
    EXPECT_EQ(home.log_lines(), (lines_t{"fresh"}));
    write(u"\uFEFFfirst\r\nsecond \u00E9\U0001F600\r\nother\r\nand more\r\n", std::ios::trunc);
    EXPECT_EQ(home.log_lines(), (lines_t{"first", "second \xC3\xA9\xF0\x9F\x98\x80", "other", "and more"}));
}

// Problems with the settings file are found before the log is started: they still reach it.
TEST(LogFile, SettingsProblemsFoundBeforeTheLogAreKeptInIt)
{
    game_home_t home;
    const auto settings = home.config() / "QuillfenWorks" / "brenmora_2" / "settings.ini";
    std::filesystem::create_directories(settings.parent_path());
    std::ofstream(settings) << "[main\nthis is not a settings line\n";
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_QUIT_AFTER_FRAMES", "30"}}, "settings");
    EXPECT_EQ(game.wait(kEndLimit).code, 0) << game.output();
    const auto lines = home.log_lines();
    const std::string problem = settings.string() + "(1): error: unterminated section name; kept as ";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return StartsWith(l, problem); }))
        << home.log_bytes().size() << " bytes of log; output:\n" << game.output();
}

// A writable folder that cannot be written: what could not be made there is said once each, with
// its path, and the game still runs. Permissions do not stop the superuser, so a plain file where
// the data folder should be stands in for a read-only folder then.
TEST(LogFile, AFolderThatCannotBeWrittenIsSaidOnce)
{
    game_home_t home;
    std::filesystem::path data = home.data();
    if (::geteuid() == 0) {
        data = home.root() / "not-a-folder";
        std::ofstream(data) << "a file, not a folder";
    } else {
        std::filesystem::create_directories(home.writable());
        using std::filesystem::perms;
        std::filesystem::permissions(home.writable(), perms::owner_read | perms::owner_exec);
    }
    const std::filesystem::path writable = data / "QuillfenWorks" / "brenmora_2";
    game_t game(home,
                {{"XDG_DATA_HOME", data.string()},
                 {"ROTHMEL_TEST_BOX_ANSWERS", ""},
                 {"ROTHMEL_TEST_QUIT_AFTER_FRAMES", "30"}},
                "read-only");
    EXPECT_EQ(game.wait(kEndLimit).code, 0) << game.output();
    const std::string output = game.output();
    const std::string log = (writable / "brenmora_2.log").string();
    EXPECT_EQ(CountOf(output, "Debug log: cannot make \"" + log + "\": "), 1u) << output;
    // A folder that cannot be made holds no lock; a read-only one holds it itself.
    EXPECT_EQ(CountOf(output, "Single-instance lock: cannot make \"" + writable.string()), ::geteuid() == 0 ? 1u : 0u)
        << output;
    EXPECT_EQ(CountOf(output, "Debug log:"), 1u) << output;
    EXPECT_EQ(CountOf(output, "SaveFile:"), 0u) << output;
    if (::geteuid() != 0) std::filesystem::permissions(home.writable(), std::filesystem::perms::owner_all);
}

// A log that cannot be written (a full disk) is said once, with its path, not once per line.
TEST(LogFile, AFullDiskIsSaidOnce)
{
    game_home_t home;
    std::filesystem::create_directories(home.writable());
    std::filesystem::create_symlink("/dev/full", home.log_file());
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_QUIT_AFTER_FRAMES", "30"}}, "full");
    EXPECT_EQ(game.wait(kEndLimit).code, 0) << game.output();
    const std::string said = "Debug log: cannot write \"" + home.log_file().string() +
                             "\": There is not enough space on the disk.";
    EXPECT_EQ(CountOf(game.output(), said), 1u) << game.output();
    EXPECT_EQ(CountOf(game.output(), "Debug log:"), 1u) << game.output();
}

}  // namespace
