// Runs the real game program for end-to-end checks: each run gets its own settings, data and
// cache folders, no sound card and scripted message-box answers; the test drives the window
// with xdotool on the virtual display it runs under.
#pragma once
#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/image/image.h"

namespace e2e {

using namespace std::chrono_literals;

// How long the game under the sanitizers may take to show its window, and to end once asked.
constexpr auto kStartLimit = 120s;
constexpr auto kEndLimit = 60s;
// The demo's opening logs this each time it is entered, also after a load.
constexpr const char* kOpeningEntered = "[demo] opening: entered at label top";

// A temporary home of the game's user folders, removed with the object.
class game_home_t {
public:
    game_home_t();
    ~game_home_t();
    game_home_t(const game_home_t&) = delete;
    game_home_t& operator=(const game_home_t&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path config() const { return root_ / "config"; }
    std::filesystem::path data() const { return root_ / "data"; }
    // The game's writable folder and the files in it.
    std::filesystem::path writable() const { return data() / "QuillfenWorks" / "brenmora_2"; }
    std::filesystem::path log_file() const { return writable() / "brenmora_2.log"; }
    std::filesystem::path screenshots() const { return writable() / "ss"; }

    // The debug log as UTF-8 lines (byte-order mark and line ends removed); empty when missing.
    std::vector<std::string> log_lines() const;
    std::string log_bytes() const;
    // A DWORD of the settings section "main", or nothing when it is not stored.
    std::optional<std::uint32_t> main_setting(const char16_t* name) const;
    // Stores a DWORD of section "main" before the game starts.
    bool set_main_setting(const char16_t* name, std::uint32_t value) const;

private:
    // The log's whole lines decoded so far and the bytes they came from: a test polls the log
    // many times a second, and decoding it all again each time took more of a core than the
    // checks themselves.
    struct log_cache_t {
        std::string bytes;
        std::vector<std::string> lines;
    };

    std::filesystem::path root_;
    mutable log_cache_t log_cache_;
};

struct exit_t {
    bool exited = false;  // false: still running at the deadline (then killed) or killed by a signal
    int code = -1;
    bool timed_out = false;
};

// One running copy of the game.
class game_t {
public:
    // env adds to (or replaces in) the test's own environment; program is the game built here
    // unless a test runs a copy beside data of its own.
    game_t(const game_home_t& home, std::map<std::string, std::string> env, std::string name,
           const std::filesystem::path& program = ROTHMEL_GAME_PROGRAM);
    ~game_t();
    game_t(const game_t&) = delete;
    game_t& operator=(const game_t&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Waits for the end; kills the game when the time runs out.
    exit_t wait(std::chrono::milliseconds limit);
    void kill_hard();
    // What the game wrote to its standard output and error so far.
    std::string output() const;

private:
    pid_t pid_ = -1;
    std::filesystem::path output_;
    std::optional<exit_t> exit_;
};

// The lines the game logged so far that speak of an error or a warning.
std::vector<std::string> ErrorOrWarningLines(const game_home_t& home);

// Waits until the test stage logs that it runs with the value ("menus"): start-up and the demo's
// prologue take longer on a loaded machine than any fixed wait.
bool WaitForStage(const game_home_t& home, const std::string& value, std::chrono::milliseconds limit);
// The game window's X id, once it is mapped (waits up to the limit); empty when none appeared.
std::string WaitForGameWindow(std::chrono::milliseconds limit);
// The X id of a visible window with exactly this title, once it is mapped; empty when none appeared.
std::string WaitForWindowNamed(const std::string& title, std::chrono::milliseconds limit);
// The windows of the game program (its own and its dialogs) that are mapped now.
std::set<std::string> VisibleGameWindows();
// A visible window of the game other than these, once one is mapped; empty when none appeared.
std::string WaitForOtherGameWindow(const std::set<std::string>& known, std::chrono::milliseconds limit);
// A window's title; nothing when the window is gone.
std::optional<std::string> WindowName(const std::string& window);
// A window's drawn pixels as the X server holds them (0xRRGGBB rows from the top); empty when
// the window is not shown.
struct window_pixels_t {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
};
window_pixels_t WindowPixels(const std::string& window);
// The same pixels as a picture laid out as Decode gives one (blue, green, red, alpha), so that a
// check written for screenshots can look at the window without the game encoding a file.
rothmel::image::image_t WindowPicture(const std::string& window);
// Waits until the window's picture passes the check; false when the time ran out.
template <class Check>
bool WaitForPicture(const std::string& window, std::chrono::milliseconds limit, Check check);
// Waits until the window's picture differs from what it shows now in more than that many pixels
// (a frame drawn with the camera moved, a screen opened); false when the time ran out.
bool WaitForPictureChange(const std::string& window, std::size_t pixels, std::chrono::milliseconds limit);
// The mean of the pixels (0 black, 255 white); -1 when there are none.
double MeanBrightness(const window_pixels_t& pixels);
// Pixels of the light cyan the system menus draw a question's text, the save screen's lit tab and
// its status line in: more of them than before shows that a question or the save screen opened.
std::size_t MenuCyanPixels(const window_pixels_t& pixels);
std::size_t MenuCyanPixels(const std::string& window);
// Waits until the window shows clearly more of that cyan than `before`; false when the time ran out.
bool WaitForMoreMenuCyan(const std::string& window, std::size_t before, std::chrono::milliseconds limit);
// On the open system menu: Load (its second entry), the load screen's first panel, and yes to the
// question over it, each key once the screen it acts on shows. Whether the game loaded is for the
// caller to see: a slow frame may still drop a key.
void LoadFirstPanelFromSystemMenu(const std::string& window);
// Pixels of the scroll thumb's light colour in a part of a 1280 x 720 window's pixels.
std::size_t ScrollThumbPixels(const window_pixels_t& pixels, int left, int top, int right, int bottom);
// Waits until the menus test stage's list shows its scroll thumb on the frame's right edge: the
// list is drawn and takes input. False when the time ran out.
bool WaitForMenusStageList(const std::string& window, std::chrono::milliseconds limit);
// The share of the window's drawn pixels (read from the X server) that are black; -1 when the
// window cannot be read.
double BlackShare(const std::string& window);
// Presses the button at one point of the window, moves in steps to another and lets go.
bool DragPointer(const std::string& window, int fromX, int fromY, int toX, int toY);
// "WIDTHxHEIGHT" of a window.
std::string WindowSize(const std::string& window);
// The refresh of the screen's current mode, times a second, as xrandr tells it; 0 when none.
double ScreenRefresh();
// Sends keys ("F12", "alt+F4") to the window through the X test extension.
bool SendKeys(const std::string& window, const std::string& keys);
// Moves the pointer to a position in the window's client area.
bool MovePointer(const std::string& window, int x, int y);
// A menu puts the pointer on its lit row when it first draws its rows, which may come a frame or
// more after it dims the scene; left there, the pointer lies over a later panel of the save or
// load screen and takes that screen's cursor. Puts the pointer aside at the bottom left, and
// again when the menu moves it within the next moments.
void PutPointerAsideFromTheMenu(const std::string& window);
// Presses and releases a mouse button (xdotool's number: 1 left, 3 right) where the pointer is,
// held for a fifth of a second so that a frame sees it.
bool ClickPointer(const std::string& window, int button);
// Holds a mouse button down or lets it go where the pointer is.
bool HoldPointerButton(const std::string& window, int button, bool down);
// Holds a key down or lets it go.
bool HoldKey(const std::string& window, const std::string& key, bool down);
// Presses the keys one after another, each held for a fifth of a second, so that a program that
// reads its keys once a frame sees every press.
bool PressKeysSlowly(const std::string& window, const std::vector<std::string>& keys);
// Holds a key (xdotool's name, "Menu" for the Applications key) while typing the text.
bool TypeWhileHolding(const std::string& window, const std::string& held, const std::string& text);

// Waits until the predicate holds, polling; false when the time ran out.
template <class P>
bool WaitUntil(std::chrono::milliseconds limit, P predicate, std::chrono::milliseconds poll = 50ms)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(poll);
    }
    return true;
}

// A read of the whole window costs the test program more than a log read: polled less often.
constexpr auto kPicturePoll = 300ms;

template <class Check>
bool WaitForPicture(const std::string& window, std::chrono::milliseconds limit, Check check)
{
    return WaitUntil(
        limit,
        [&] {
            const rothmel::image::image_t picture = WindowPicture(window);
            return picture.info.width > 0 && check(picture);
        },
        kPicturePoll);
}

// Closes the window as the player does (Alt+F4) and answers the game's quit question with its
// Y key once the question shows (the scene dims beneath it; a scene too dark for that shows it by
// the question's cyan text). Both are sent again while the game runs: the question drops keys
// pressed before it opened, and a slow frame may open it late. How the game ended; killed at the
// deadline.
exit_t CloseAndConfirmQuit(game_t& game, const std::string& window, std::chrono::milliseconds limit = kEndLimit);

// How many lines of the debug log hold the text.
std::size_t CountLogged(const game_home_t& home, const char* what);
// The battle's and the demo's lines of the debug log, to show what happened when a wait failed.
std::string BattleLogLines(const game_home_t& home);

// The game window once the game, started on the battle's test stage, gave the player control;
// empty when the window, the stage or the control never came. The pointer rests at (5, 700).
std::string WaitForBattleControl(const game_home_t& home, const std::string& stage);

// ErrorOrWarningLines without the battle's notes, once a hook, of the hooks still empty
// (docs/unfilled-services.md).
std::vector<std::string> ProblemsBesidesUnfilledHooks(const game_home_t& home);

// The debug log's lines that hold any of the texts, each ended by a line feed: what to show
// when a wait failed.
std::string LinesWith(const game_home_t& home, std::initializer_list<std::string_view> texts);

// Repeats the player's input until the log shows the line once more than before: a press may
// only finish the typing of a page on a slow frame. A frame of a sanitised build on a loaded
// machine may take a second, so each input gets several before it counts as unseen.
template <class Input>
bool RepeatUntilLogged(const game_home_t& home, const char* what, Input input)
{
    const std::size_t before = CountLogged(home, what);
    const auto seen = [&] { return CountLogged(home, what) > before; };
    for (int attempt = 0; attempt < 8 && !seen(); ++attempt) {
        input();
        WaitUntil(std::chrono::seconds(6), seen);
    }
    return seen();
}

// The demo's title has shown after the prologue: waits for it, then picks New Game with the
// keys (Up to the top item, Return) until the title logs the choice. False when the title never
// showed or the choice was not taken.
bool ChooseNewGame(const game_home_t& home, const std::string& window, std::chrono::milliseconds limit = kStartLimit);

// Pixels of the window menu's frame colour in the band at the top of a picture where the menu
// opens from the top edge (by default its middle).
std::size_t WindowMenuFramePixels(const std::filesystem::path& shot, std::uint32_t left = 520);
// The same in what the window shows now.
std::size_t WindowMenuFramePixelsNow(const std::string& window, std::uint32_t left = 520);

// The lines of a debug log that tell of a missing file ("File not found") or a failed call
// (E_FAIL): a stage running on the demo's own data logs none.
std::vector<std::string> MissingOrFailedLines(const std::vector<std::string>& lines);

// The PNG files in a folder (the game's screenshots).
std::set<std::filesystem::path> Pictures(const std::filesystem::path& folder);
// Saves one screenshot with F12 and returns its file once it is written (empty when none appeared
// after a second press either). Several within a second get numbered names, so shots follow each
// other without a wait.
std::filesystem::path ShootNow(const game_home_t& home, const std::string& window);
// The picture in a file; a file that does not decode fails the test and gives an empty picture.
rothmel::image::image_t Decode(const std::filesystem::path& file);
// Pixels whose colour differs by more than 8 in a channel; pictures of different sizes differ
// in all of their pixels.
std::size_t DifferingPixels(const rothmel::image::image_t& a, const rothmel::image::image_t& b);
// The same within a part of two pictures of one size (left and top included); none when their
// sizes differ.
std::size_t DifferingPixelsIn(const rothmel::image::image_t& a, const rothmel::image::image_t& b, std::uint32_t left,
                              std::uint32_t top, std::uint32_t right, std::uint32_t bottom);
// The same within the square of half side `around` about the point, clipped to the pictures.
std::size_t DifferingNear(const rothmel::image::image_t& a, const rothmel::image::image_t& b, int x, int y, int around);
// Where the units' battle view last saw the unit's actor appear in the window ("TestStage: units
// unit N in room R appears at screen X,Y"); nothing when it never did.
std::optional<std::pair<int, int>> UnitSighting(const game_home_t& home, unsigned unit);
// A unit's place as the units' battle view logs it after each turn ("TestStage: units unit N of
// record R at cell X,Z screen X,Y").
struct unit_place_t {
    unsigned unit = 0;
    unsigned record = 0;
    int cell_x = 0;
    int cell_z = 0;
    int screen_x = 0;
    int screen_y = 0;
};
// All the places logged so far, in their order.
std::vector<unit_place_t> UnitPlaces(const game_home_t& home);
// Red, green and blue of a point of the logical 1280 x 720 screen in a screenshot of any size.
std::array<int, 3> LogicalPixel(const rothmel::image::image_t& picture, int x, int y);

// The width and height in a PNG file's header, or nothing for a file that is not a PNG.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PngSize(const std::filesystem::path& file);

}  // namespace e2e
