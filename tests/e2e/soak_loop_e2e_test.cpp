// One loop of the soak (scripts/soak.sh plays it over and over, ctest once through the script):
// the demo's thread from the title through the caves to the warden's fall and back, by the
// player's input, with a save on a floor that the loop's seed picks (F6, Save) loaded back at
// once (F6, Load), and the game killed (SIGKILL) at a moment the seed picks while the camp's Save
// writes over that slot at the entrance. Started again, the title's Load must bring the slot back:
// the old floor or the new entrance, never an unreadable one. Throughout, the game logs a line
// every 20 presented frames (ROTHMEL_TEST_FRAME_BEAT): none for 30 s is a hang. A sanitizer
// report, an error line or a save that does not load fails the loop. The loop keeps the logs in
// ROTHMEL_SOAK_KEEP when it is set and ends with one line for the script: "soak loop: seed S,
// saves made N, saves loaded M, kills survived K, peak RSS P KiB".
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/game_thread.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr auto kHangLimit = 30s;
constexpr const char* kFrameBeat = "frames presented: ";
constexpr const char* kControl = "battle: the player has control";
// The two runs of a loop, by the names their output files take.
constexpr const char* kPlayRun = "soak-play";
constexpr const char* kLoadRun = "soak-load";

struct soak_tally_t {
    int saves_made = 0;
    int saves_loaded = 0;
    int kills_survived = 0;
    long peak_kib = 0;
};

unsigned SoakSeed()
{
    const char* text = std::getenv("ROTHMEL_SOAK_SEED");
    return text != nullptr ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : 1u;
}

// Copies a file into the folder the soak keeps, when one is given.
void Keep(const std::filesystem::path& file, const std::string& name)
{
    const char* folder = std::getenv("ROTHMEL_SOAK_KEEP");
    if (folder == nullptr || *folder == '\0') return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::copy_file(file, std::filesystem::path(folder) / name,
                               std::filesystem::copy_options::overwrite_existing, error);
}

void KeepText(const std::string& text, const std::string& name)
{
    const char* folder = std::getenv("ROTHMEL_SOAK_KEEP");
    if (folder == nullptr || *folder == '\0') return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << text;
}

// What a sanitizer writes when it finds a fault.
bool HasSanitizerReport(const std::string& output)
{
    return output.find("ERROR: AddressSanitizer") != std::string::npos ||
           output.find("ERROR: LeakSanitizer") != std::string::npos ||
           output.find("runtime error:") != std::string::npos;
}

// After a run, passed or failed: its log and output are kept, and a sanitizer report in the output
// fails the loop with the report shown (a run that failed on the way may have failed for it).
void KeepAndCheckRun(const game_home_t& home, const std::string& run, const std::string& kept)
{
    std::ifstream file(home.root() / (run + ".out"), std::ios::binary);
    const std::string output((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Keep(home.log_file(), kept + ".log");
    KeepText(output, kept + ".output.txt");
    EXPECT_FALSE(HasSanitizerReport(output)) << output;
}

// Kills the game when no frame was presented for the hang limit; stopped before a kill of the
// test's own.
class hang_watch_t {
public:
    hang_watch_t(const game_home_t& home, pid_t pid)
        : thread_([this, &home, pid](std::stop_token stop) {
              std::size_t beats = 0;
              auto last = std::chrono::steady_clock::now();
              while (!stop.stop_requested()) {
                  std::this_thread::sleep_for(1s);
                  const std::size_t now = CountLogged(home, kFrameBeat);
                  if (now != beats) {
                      beats = now;
                      last = std::chrono::steady_clock::now();
                  } else if (std::chrono::steady_clock::now() - last > kHangLimit) {
                      hung_ = true;
                      ::kill(pid, SIGKILL);
                      return;
                  }
              }
          })
    {
    }
    void stop()
    {
        thread_.request_stop();
        if (thread_.joinable()) thread_.join();
    }
    bool hung() const { return hung_; }

private:
    std::atomic<bool> hung_{false};
    std::jthread thread_;
};

void NotePeak(soak_tally_t& tally, pid_t pid)
{
    if (const std::optional<long> peak = PeakResidentKib(pid)) tally.peak_kib = std::max(tally.peak_kib, *peak);
}

// F6, Save, the first panel: the quick slot holds the floor as the player stands on it.
void SaveOnTheFloor(const game_home_t& home, const std::string& window, soak_tally_t& tally)
{
    ASSERT_TRUE(OpenSystemMenuOverTheFloor(window)) << "F6 opened no menu";
    const std::size_t cyan = MenuCyanPixels(window);
    PressKeysSlowly(window, {"Return"});
    ASSERT_TRUE(WaitForMoreMenuCyan(window, cyan, 20s)) << "the save screen";
    ASSERT_TRUE(SaveOnTheFirstPanel(home, window)) << BattleLogLines(home);
    ++tally.saves_made;
}

// F6, Load, the first panel and yes: the floor comes back with the player where it stood. `shown`
// is the floor's brightness before the save, with nothing open over it.
void LoadOnTheFloor(const game_home_t& home, const std::string& window, int floor, double shown, soak_tally_t& tally)
{
    const std::string back = "[demo] caves: the saved battle is back on floor " + std::to_string(floor);
    const std::size_t loads = CountLogged(home, back.c_str());
    const std::size_t controls = CountLogged(home, kControl);
    const std::string stored = LastAfter(home, "battle: resume point stored on turn ");
    for (int attempt = 0; attempt < 3 && CountLogged(home, back.c_str()) == loads; ++attempt) {
        ShowTheFloorAgain(window, shown);
        OpenSystemMenuOverTheFloor(window);
        LoadFirstPanelFromSystemMenu(window);
        WaitUntil(60s, [&] { return CountLogged(home, back.c_str()) > loads; });
    }
    ASSERT_GT(CountLogged(home, back.c_str()), loads) << BattleLogLines(home);
    ASSERT_TRUE(WaitUntil(90s, [&] { return CountLogged(home, kControl) > controls; })) << BattleLogLines(home);
    EXPECT_EQ(LastAfter(home, "battle: saved battle restored on turn "), stored) << "the player stands as saved";
    ++tally.saves_loaded;
    MovePointer(window, 5, 700);
}

// The first run: the thread to the warden's fall with a save and load on the chosen floor, then
// the camp's Save over the slot at the entrance, killed after the delay.
void PlayAndKillWhileSaving(const game_home_t& home, std::mt19937& random, soak_tally_t& tally)
{
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_CAVES_ROUTE", "near"}, {"ROTHMEL_TEST_FRAME_BEAT", "20"}},
                kPlayRun);
    hang_watch_t watch(home, game.pid());
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    const int saved_floor = std::uniform_int_distribution<int>(1, 2)(random);
    const auto settle = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 5000)(random));
    const auto kill_after = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1500)(random));
    std::printf("soak loop: saves on floor %d after %lld ms, kill %lld ms into the entrance's save\n", saved_floor,
                static_cast<long long>(settle.count()), static_cast<long long>(kill_after.count()));

    ASSERT_NO_FATAL_FAILURE(PlayTheOpening(home, window));
    ASSERT_NO_FATAL_FAILURE(BuyTheSword(home, window));
    ASSERT_NO_FATAL_FAILURE(WearTheShield(home, window));
    ASSERT_NO_FATAL_FAILURE(GoIntoTheCaves(home, window));
    std::size_t controls = 0;
    for (const int floor : {1, 2}) {
        ASSERT_TRUE(WaitUntil(120s, [&] { return CountLogged(home, kControl) > controls; })) << BattleLogLines(home);
        if (floor == saved_floor) {
            std::this_thread::sleep_for(settle);
            const double shown = MeanBrightness(WindowPixels(window));
            ASSERT_NO_FATAL_FAILURE(SaveOnTheFloor(home, window, tally));
            ASSERT_NO_FATAL_FAILURE(LoadOnTheFloor(home, window, floor, shown, tally));
        }
        ASSERT_NO_FATAL_FAILURE(DescendByTheRoute(home, window, floor));
        controls = CountLogged(home, kControl);
    }
    ASSERT_TRUE(WaitUntil(120s, [&] { return CountLogged(home, kControl) > controls; })) << BattleLogLines(home);
    ASSERT_NO_FATAL_FAILURE(StrikeDownTheWarden(home, window));
    ASSERT_FALSE(TakeTheWardensRewardAndLeave(home, window).empty()) << BattleLogLines(home);
    ASSERT_TRUE(WaitUntil(60s, [&] { return CountLogged(home, "[demo] start: back at the entrance") > 0; }))
        << BattleLogLines(home);

    // The camp's Save over the floor's slot: Return asks, Return says yes, and the kill follows.
    ASSERT_TRUE(OpenTheSaveScreenFromTheCamp(home, window)) << LinesWith(home, {"[demo]", "Camp:", "battle"});
    NotePeak(tally, game.pid());
    PressKeysSlowly(window, {"Return"});
    std::this_thread::sleep_for(2s);
    PressKeysSlowly(window, {"Return"});
    std::this_thread::sleep_for(kill_after);
    watch.stop();
    EXPECT_FALSE(watch.hung()) << "no frame for " << kHangLimit.count() << " s\n" << BattleLogLines(home);
    NotePeak(tally, game.pid());
    game.kill_hard();
    ExpectNoProblemLogged(home);
}

// The second run: the safety box answered with Start, then the title's Load of the slot.
void LoadAfterTheKill(const game_home_t& home, soak_tally_t& tally)
{
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", "1430"}, {"ROTHMEL_TEST_FRAME_BEAT", "20"}}, kLoadRun);
    hang_watch_t watch(home, game.pid());
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    const std::vector<std::string> loaded{"[demo] start: loaded with", "[demo] caves: the saved battle is back on floor"};
    const auto any_loaded = [&] {
        return std::ranges::any_of(loaded, [&](const std::string& line) { return CountLogged(home, line.c_str()) > 0; });
    };
    LoadFromTheTitle(home, window, any_loaded);
    ASSERT_TRUE(any_loaded()) << "the slot saved over when the game was killed loads\n" << LinesWith(home, {"[demo]", "Camp:", "battle"});
    ++tally.saves_loaded;
    ++tally.kills_survived;
    std::this_thread::sleep_for(5s);
    NotePeak(tally, game.pid());
    watch.stop();
    EXPECT_FALSE(watch.hung()) << "no frame for " << kHangLimit.count() << " s\n" << LinesWith(home, {"[demo]", "Camp:", "battle"});
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited && end.code == 0) << game.output();
    ExpectNoProblemLogged(home);
}

TEST(SoakLoop, PlaysTheThreadSavesLoadsAndSurvivesAKillWhileSaving)
{
    const unsigned seed = SoakSeed();
    std::mt19937 random(seed);
    soak_tally_t tally;
    game_home_t home;
    PlayAndKillWhileSaving(home, random, tally);
    KeepAndCheckRun(home, kPlayRun, "play");
    if (!HasFatalFailure()) {
        LoadAfterTheKill(home, tally);
        KeepAndCheckRun(home, kLoadRun, "load");
    }
    std::printf("soak loop: seed %u, saves made %d, saves loaded %d, kills survived %d, peak RSS %ld KiB\n", seed,
                tally.saves_made, tally.saves_loaded, tally.kills_survived, tally.peak_kib);
    std::fflush(stdout);
}

}  // namespace
