/*
 * Drives the game from outside for the end-to-end tests: starts it as a child process in a
 * throwaway home, sends keys and pointer moves through xdotool, and learns the outcome from the
 * log, from saved screenshots and from window pixels read through Xlib. Nearly every step polls
 * with WaitUntil against a time limit, as the game runs at its own pace. A test makes a
 * game_home_t, then a game_t that runs in it, then waits for a window id, which the input and
 * picture functions take as text. The home must outlive the game, whose output file lies under its
 * root.
 */
#include "e2e/game_run.h"

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <utility>

#include "platform/registry.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace e2e {
namespace {

std::string ReadFile(const std::filesystem::path& file)
{
    // A file that does not exist reads as an empty string, so pollers may ask for a log the game
    // has not made yet.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Writes one code point as one to four bytes: the first carries the length mark and the top bits,
// each further one six bits. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 0x02 and 0x80 |
// 0x2C give E2 82 AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string Utf8FromUtf16Le(const std::string& bytes)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // The casts to an unsigned byte matter: where char is signed, a byte from 0x80 up would
        // otherwise spread its sign over the upper bits.
        char32_t c = std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8);
        // Two surrogates make one code point. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600, and the extra step of i passes over the second half.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = std::uint8_t(bytes[i + 2]) | (std::uint8_t(bytes[i + 3]) << 8);
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        // The byte order mark is dropped, so the log's first line begins with its text and can be
        // compared like the others.
        if (c != 0xFEFF) AppendUtf8(out, c);
    }
    return out;
}

// The lines of a piece of the UTF-16 log that starts at a line's start.
void AppendLogLines(const std::string& utf16, std::vector<std::string>& lines)
{
    std::istringstream text(Utf8FromUtf16Le(utf16));
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
}

// Goes through a map so that each name appears once in the child's environment, with the override
// in place of the inherited value.
std::vector<std::string> Environment(const std::map<std::string, std::string>& overrides)
{
    std::map<std::string, std::string> all;
    for (char** e = environ; *e; ++e) {
        const char* equals = std::strchr(*e, '=');
        if (equals) all[std::string(*e, static_cast<std::size_t>(equals - *e))] = equals + 1;
    }
    for (const auto& [name, value] : overrides) all[name] = value;
    std::vector<std::string> out;
    for (const auto& [name, value] : all) out.push_back(name + "=" + value);
    return out;
}

// The pointers lead into the given strings, which must stay alive and unchanged while the result
// is in use. The closing null marks the end of the array for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> out;
    for (auto& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// Starts a program with its output in a file; -1 when it could not start.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, const std::filesystem::path& output,
            bool searchPath)
{
    // The actions run in the child in this order: output is opened as descriptor 1 first, then 2
    // is made a copy of it, so both streams share one file and one write position.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> vars = Pointers(env);
    pid_t pid = -1;
    // These calls return an error number, 0 for success, and do not report through -1.
    const int failed = searchPath ? posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), vars.data())
                                  : posix_spawn(&pid, args[0], &actions, nullptr, args.data(), vars.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Polls without blocking until the child ends, which also reaps it; a pid may therefore be waited
// for only once. A child ended by a signal gives exited false and code -1.
exit_t WaitFor(pid_t pid, std::chrono::milliseconds limit)
{
    exit_t result;
    int status = 0;
    const bool ended = WaitUntil(limit, [&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) {
        ::kill(pid, SIGKILL);
        // SIGKILL cannot be caught, so this blocking wait is short; it keeps the killed child from
        // staying behind as a zombie.
        waitpid(pid, &status, 0);
        result.timed_out = true;
        return result;
    }
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : -1;
    return result;
}

// Runs a helper program (xdotool) to its end; its output, or nothing when it failed.
std::optional<std::string> RunTool(std::vector<std::string> argv)
{
    // The process id and the counter together keep output files apart, both between test programs
    // running side by side and between calls in this one.
    static int counter = 0;
    const auto output = std::filesystem::temp_directory_path() /
                        ("brenmora2-e2e-tool-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::string command;
    // Joined only for the message below, and before argv is moved away. No shell sees this text;
    // the arguments go to the tool one by one.
    for (const std::string& part : argv) command += (command.empty() ? "" : " ") + part;
    const pid_t pid = Spawn(std::move(argv), Environment({}), output, true);
    if (pid < 0) return std::nullopt;
    const exit_t result = WaitFor(pid, 10s);
    // A tool that never ends stalls the check for its whole limit; say which, so it can be found.
    if (result.timed_out) std::cerr << "e2e: stopped after 10 s: " << command << "\n";
    std::string text = ReadFile(output);
    std::filesystem::remove(output);
    // Any exit code but 0 counts as no answer, so a caller that needs output sees the same empty
    // optional for a failed start, a timeout and a failed command.
    if (!result.exited || result.code != 0) return std::nullopt;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// Pixels of the window menu's frame colour in the band at the top where the menu opens.
template <class Rgb>
std::size_t CountWindowMenuFrame(std::uint32_t width, std::uint32_t height, std::uint32_t left, Rgb rgb)
{
    // The band is 240 pixels wide from left and 170 high, cut off at the picture's edges. Each
    // channel may be off by up to 15, so blue passes from 225 to 255. The rgb callable lets saved
    // pictures and live window pixels share this count.
    std::size_t found = 0;
    for (std::uint32_t y = 0; y < 170 && y < height; ++y) {
        for (std::uint32_t x = left; x < left + 240 && x < width; ++x) {
            const std::uint32_t c = rgb(x, y);
            const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
            if (std::abs(b - 240) < 16 && std::abs(g - 216) < 16 && std::abs(r - 200) < 16) ++found;
        }
    }
    return found;
}

// A read of a window that has just gone is a failed read, not the end of the test program (Xlib's
// own handler exits).
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

void IgnoreXErrors()
{
    // A static's initialiser runs once, so the handler is installed at the first call only. It
    // holds for the whole process, not for one display connection.
    static const bool installed = (XSetErrorHandler(IgnoreXError), true);
    (void)installed;
}

// 0xRRGGBB of one pixel; the rows of the usual 32-bit little-endian image are read directly, as a
// call per pixel costs more than the wait it serves.
std::uint32_t PixelOf(const XImage& image, int x, int y)
{
    // Rows may be padded, so the row offset uses bytes_per_line and not the width. The mask drops
    // the fourth byte, which carries no colour. Other layouts go through XGetPixel.
    if (image.bits_per_pixel == 32 && image.byte_order == LSBFirst) {
        std::uint32_t value = 0;
        std::memcpy(&value, image.data + std::size_t(y) * std::size_t(image.bytes_per_line) + std::size_t(x) * 4, 4);
        return value & 0xFFFFFF;
    }
    return static_cast<std::uint32_t>(XGetPixel(const_cast<XImage*>(&image), x, y) & 0xFFFFFF);
}

// Where the pointer is in the window's client coordinates; nothing when it cannot be read.
std::optional<std::pair<int, int>> PointerInWindow(const std::string& window)
{
    // The window id must be the decimal text xdotool printed; std::stoul throws on an empty one.
    IgnoreXErrors();
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return std::nullopt;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    const bool onScreen = XQueryPointer(display, std::stoul(window), &root, &child, &rootX, &rootY, &x, &y, &mask);
    XCloseDisplay(display);
    if (!onScreen) return std::nullopt;
    return std::pair{x, y};
}

// How many more pixels of the menus' cyan show that something drawn in it opened: a few words.
constexpr std::size_t kMoreMenuCyan = 40;

}  // namespace

game_home_t::game_home_t()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "brenmora2-e2e-XXXXXX").string();
    // mkdtemp replaces the X's in place and creates the folder. If it fails, root_ stays empty and
    // the destructor removes nothing.
    if (mkdtemp(pattern.data())) root_ = pattern;
}

game_home_t::~game_home_t()
{
    // The overload with an error code does not throw on a failed removal, as an exception leaving
    // a destructor would end the test program.
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
}

std::string game_home_t::log_bytes() const { return ReadFile(log_file()); }

// Called again and again while the log grows, so lines already decoded are kept in log_cache_ and
// only new bytes are converted. The cache changes although the method is const, so two threads
// must not call it on one home at once.
std::vector<std::string> game_home_t::log_lines() const
{
    const std::string bytes = log_bytes();
    log_cache_t& cache = log_cache_;
    // A game started again in this home writes its log anew.
    if (bytes.size() < cache.bytes.size() || bytes.compare(0, cache.bytes.size(), cache.bytes) != 0) cache = {};
    // Only whole lines are kept: the game may be writing the last one.
    std::size_t whole = cache.bytes.size();
    // Steps by whole UTF-16 units from an even offset, so a 0x0A that is the upper half of one
    // character is not taken for a line end. whole ends up just after the last complete line.
    for (std::size_t i = whole; i + 1 < bytes.size(); i += 2)
        if (bytes[i] == '\n' && bytes[i + 1] == '\0') whole = i + 2;
    AppendLogLines(bytes.substr(cache.bytes.size(), whole - cache.bytes.size()), cache.lines);
    cache.bytes.assign(bytes, 0, whole);
    // The unfinished tail is added to this copy and not to the cache; otherwise half a line would
    // be kept and its rest would later appear as a line of its own.
    std::vector<std::string> lines = cache.lines;
    AppendLogLines(bytes.substr(whole), lines);
    return lines;
}

std::vector<std::string> ErrorOrWarningLines(const game_home_t& home)
{
    // The search is case-sensitive: a line with "Error" alone is not found.
    std::vector<std::string> found;
    for (const std::string& line : home.log_lines())
        if (line.find("error") != std::string::npos || line.find("warning") != std::string::npos)
            found.push_back(line);
    return found;
}

std::optional<std::uint32_t> game_home_t::main_setting(const char16_t* name) const
{
    const std::string file = (config() / "QuillfenWorks" / "brenmora_2" / "settings.ini").string();
    // The registry is pointed at this home's settings file for one query and back at memory before
    // any return, so later registry use in the test program does not reach the file.
    rothmel::registry::use_file(std::u16string(file.begin(), file.end()));
    std::uint32_t type = 0, value = 0, bytes = sizeof value;
    const auto status = rothmel::registry::query_value(std::u16string(rothmel::registry::productKeyPath) + u"\\main",
                                                       name, &type, &value, &bytes);
    rothmel::registry::use_memory();
    // A stored value of another size is treated like a missing one, as it would not fill value
    // properly.
    if (status != rothmel::registry::status_t::ok || bytes != sizeof value) return std::nullopt;
    return value;
}

bool game_home_t::set_main_setting(const char16_t* name, std::uint32_t value) const
{
    const std::filesystem::path folder = config() / "QuillfenWorks" / "brenmora_2";
    // In a home where the game has not run yet this folder may not exist, so it is made before the
    // settings are written.
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "settings.ini").string();
    rothmel::registry::use_file(std::u16string(file.begin(), file.end()));
    const auto status = rothmel::registry::set_value(std::u16string(rothmel::registry::productKeyPath) + u"\\main",
                                                     name, 4, &value, sizeof value);
    rothmel::registry::use_memory();
    return status == rothmel::registry::status_t::ok;
}

game_t::game_t(const game_home_t& home, std::map<std::string, std::string> env, std::string name,
               const std::filesystem::path& program)
    : output_(home.root() / (name + ".out"))
{
    // emplace leaves a name that is already there alone, so what the test passed wins over these
    // defaults, while in Environment both win over the inherited variables. A test that sets
    // ROTHMEL_TEST_LAUNCHER itself keeps its own value.
    env.emplace("XDG_CONFIG_HOME", home.config().string());
    env.emplace("XDG_DATA_HOME", home.data().string());
    env.emplace("XDG_CACHE_HOME", (home.root() / "cache").string());
    // The launcher opens at every start; runs that do not test it press its Start at once.
    env.emplace("ROTHMEL_TEST_LAUNCHER", "start");
    env.emplace("SDL_AUDIODRIVER", "dummy");
    env.emplace("ALSOFT_DRIVERS", "null");
    // The GL driver is unloaded at exit, so what it keeps cannot be told from leaks of ours; the
    // unit tests check our own code for leaks.
    env.emplace("ASAN_OPTIONS", "detect_leaks=0");
    // When the start fails pid_ is -1: running() then says false, and wait() returns a default
    // exit_t at once.
    pid_ = Spawn({program.string()}, Environment(env), output_, false);
}

game_t::~game_t()
{
    // A test that stops at a failed assertion leaves its game running; this ends it.
    if (pid_ > 0 && !exit_) kill_hard();
}

bool game_t::running()
{
    if (pid_ <= 0 || exit_) return false;
    int status = 0;
    // waitpid gives 0 while the child runs. Once it gives the pid the child is reaped and cannot
    // be asked again, so the result has to be stored in exit_.
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    exit_ = exit_t{WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : -1, false};
    return false;
}

// Ends the game by force when the limit passes, as WaitFor does. The first result is kept, so
// later calls return it at once whatever their limit.
exit_t game_t::wait(std::chrono::milliseconds limit)
{
    if (!exit_) exit_ = pid_ > 0 ? WaitFor(pid_, limit) : exit_t{};
    return *exit_;
}

void game_t::kill_hard()
{
    if (pid_ <= 0 || exit_) return;
    ::kill(pid_, SIGKILL);
    // Killing alone would leave exit_ unset and the child unreaped; WaitFor settles both.
    exit_ = WaitFor(pid_, 10s);
}

std::string game_t::output() const { return ReadFile(output_); }

namespace {

// The quit question dims the scene beneath it; over a scene too dark for that to show, its cyan
// text tells it has opened. Cyan alone is not enough over a bright scene: a page of text may be
// written in it.
bool QuitQuestionShows(const window_pixels_t& scene, const window_pixels_t& now)
{
    const double before = MeanBrightness(scene), brightness = MeanBrightness(now);
    // From a mean of 50 the scene must fall below 40 to count as dimmed. An unreadable window has
    // the mean -1: as now it is refused here, as scene it leads to the cyan test below.
    if (before >= 20) return brightness >= 0 && brightness < before * 0.8;
    return MenuCyanPixels(now) > MenuCyanPixels(scene) + kMoreMenuCyan;
}

}  // namespace

exit_t CloseAndConfirmQuit(game_t& game, const std::string& window, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    const auto ended = [&] { return !game.running(); };
    while (!ended() && std::chrono::steady_clock::now() < end) {
        // Taken before the keys are sent, as the undimmed picture the later ones are compared
        // with. Each round takes a new one, since the scene may have changed.
        const window_pixels_t scene = WindowPixels(window);
        SendKeys(window, "alt+F4");
        // A game without the question ends at once; one whose question is not seen gets its Y anyway.
        WaitUntil(5s, [&] { return ended() || QuitQuestionShows(scene, WindowPixels(window)); }, kPicturePoll);
        if (ended()) break;
        PressKeysSlowly(window, {"y"});
        // If the answer did not take, the loop starts over with a new alt+F4 until the limit is
        // reached.
        WaitUntil(4s, ended);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    // The last round may have run past the end and made left negative, so the game still gets one
    // second. If it has not ended by then wait() kills it, and the caller sees exited false.
    return game.wait(std::max(left, std::chrono::milliseconds(1000)));
}

std::size_t CountLogged(const game_home_t& home, const char* what)
{
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    const auto lines = home.log_lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(what) != std::string::npos;
    }));
}

std::string BattleLogLines(const game_home_t& home) { return LinesWith(home, {"battle", "[demo]"}); }

std::string WaitForBattleControl(const game_home_t& home, const std::string& stage)
{
    const std::string window = WaitForGameWindow(kStartLimit);
    if (window.empty())
        return {};
    // The pointer rests where the tests park it before the battle first sees it, so that parking
    // it there again is no move: a pointer moved over the floor turns the hero.
    MovePointer(window, 5, 700);
    if (!WaitForStage(home, stage, kStartLimit))
        return {};
    // The stage's own line comes before the player can act, so control is awaited separately. A
    // timeout here gives an empty string, like a missing window or stage.
    const bool control = WaitUntil(std::chrono::seconds(90),
                                   [&] { return CountLogged(home, "battle: the player has control") > 0; });
    return control ? window : std::string();
}

std::vector<std::string> ProblemsBesidesUnfilledHooks(const game_home_t& home)
{
    std::vector<std::string> problems = ErrorOrWarningLines(home);
    std::erase_if(problems, [](const std::string& line) { return line.ends_with("is not filled yet"); });
    return problems;
}

std::string LinesWith(const game_home_t& home, std::initializer_list<std::string_view> texts)
{
    std::string out;
    // any_of adds a line once even when several of the texts occur in it.
    for (const std::string& line : home.log_lines())
        if (std::any_of(texts.begin(), texts.end(), [&](std::string_view text) { return line.find(text) != std::string::npos; }))
            out += line + "\n";
    return out;
}

// The menu frames' light edge line, in the band at the top middle of the picture.
std::size_t WindowMenuFramePixels(const std::filesystem::path& shot, std::uint32_t left)
{
    const rothmel::image::image_t picture = Decode(shot);
    const std::uint32_t width = picture.info.width;
    return CountWindowMenuFrame(width, picture.info.height, left, [&](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t* bgra = &picture.data[(std::size_t(y) * width + x) * 4];
        // The picture stores blue first; the bytes are put together as 0xRRGGBB, the form
        // CountWindowMenuFrame takes apart.
        return std::uint32_t(bgra[2]) << 16 | std::uint32_t(bgra[1]) << 8 | bgra[0];
    });
}

std::vector<std::string> MissingOrFailedLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.find("File not found") != std::string::npos || line.find("E_FAIL") != std::string::npos) found.push_back(line);
    return found;
}

bool WaitForStage(const game_home_t& home, const std::string& value, std::chrono::milliseconds limit)
{
    // The closing quote is part of the search, so waiting for "effects:elements" is not satisfied
    // by a stage named "effects:elements:CThunder".
    const std::string line = "ROTHMEL_TEST_STAGE: the stage \"" + value + "\" runs";
    return WaitUntil(limit, [&] {
        const auto lines = home.log_lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; });
    });
}

std::string WaitForGameWindow(std::chrono::milliseconds limit)
{
    std::string window;
    WaitUntil(limit, [&] {
        auto found = RunTool({"xdotool", "search", "--onlyvisible", "--class", "brenmora2"});
        // Several windows give one id a line, and the first is taken. With a single line find
        // returns npos and substr keeps it all.
        if (found && !found->empty()) window = found->substr(0, found->find('\n'));
        return !window.empty();
    });
    return window;
}

std::string WaitForWindowNamed(const std::string& title, std::chrono::milliseconds limit)
{
    std::string window;
    WaitUntil(limit, [&] {
        // xdotool reads the name as a regular expression. The anchors demand the whole title, and
        // special characters in title act as a pattern.
        auto found = RunTool({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
        if (found && !found->empty()) window = found->substr(0, found->find('\n'));
        return !window.empty();
    });
    return window;
}

std::set<std::string> VisibleGameWindows()
{
    std::set<std::string> windows;
    auto found = RunTool({"xdotool", "search", "--onlyvisible", "--class", "brenmora2"});
    std::istringstream lines(found.value_or(""));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) windows.insert(line);
    return windows;
}

// known must be collected with VisibleGameWindows before the step that opens the new window, or
// that window counts as known and the wait runs out.
std::string WaitForOtherGameWindow(const std::set<std::string>& known, std::chrono::milliseconds limit)
{
    std::string window;
    WaitUntil(limit, [&] {
        for (const std::string& id : VisibleGameWindows())
            if (!known.count(id)) window = id;
        return !window.empty();
    });
    return window;
}

std::optional<std::string> WindowName(const std::string& window)
{
    return RunTool({"xdotool", "getwindowname", window});
}

// Leaves rgb empty when the display, the window or its image cannot be read; the functions below
// test for that.
window_pixels_t WindowPixels(const std::string& window)
{
    window_pixels_t pixels;
    IgnoreXErrors();
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return pixels;
    XWindowAttributes attributes{};
    const Window id = std::stoul(window);
    // XGetImage fails on a window that is not viewable, so this is asked first. A window that
    // vanishes between the two calls is covered by IgnoreXError and a null image.
    if (XGetWindowAttributes(display, id, &attributes) && attributes.map_state == IsViewable) {
        if (XImage* image = XGetImage(display, id, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap)) {
            pixels.width = image->width;
            pixels.height = image->height;
            pixels.rgb.resize(std::size_t(image->width) * std::size_t(image->height));
            for (int y = 0; y < image->height; ++y)
                for (int x = 0; x < image->width; ++x)
                    pixels.rgb[std::size_t(y) * std::size_t(image->width) + std::size_t(x)] = PixelOf(*image, x, y);
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return pixels;
}

// Gives a live window the same blue-first layout as a decoded screenshot, so the comparison
// functions work on either.
rothmel::image::image_t WindowPicture(const std::string& window)
{
    const window_pixels_t pixels = WindowPixels(window);
    rothmel::image::image_t picture;
    picture.info.width = static_cast<std::uint32_t>(pixels.width);
    picture.info.height = static_cast<std::uint32_t>(pixels.height);
    picture.data.resize(pixels.rgb.size() * 4);
    for (std::size_t at = 0; at < pixels.rgb.size(); ++at) {
        std::uint8_t* bgra = &picture.data[at * 4];
        bgra[0] = static_cast<std::uint8_t>(pixels.rgb[at]);
        bgra[1] = static_cast<std::uint8_t>(pixels.rgb[at] >> 8);
        bgra[2] = static_cast<std::uint8_t>(pixels.rgb[at] >> 16);
        bgra[3] = 0xFF;
    }
    return picture;
}

bool WaitForPictureChange(const std::string& window, std::size_t pixels, std::chrono::milliseconds limit)
{
    const rothmel::image::image_t before = WindowPicture(window);
    // Without a first picture there is nothing to compare with, so the answer is false at once
    // instead of after the limit.
    if (before.info.width == 0) return false;
    return WaitForPicture(window, limit,
                          [&](const rothmel::image::image_t& now) { return DifferingPixels(before, now) > pixels; });
}

double MeanBrightness(const window_pixels_t& pixels)
{
    // -1 tells an unreadable window from a black one, whose mean is 0.
    if (pixels.rgb.empty()) return -1;
    double sum = 0;
    for (const std::uint32_t rgb : pixels.rgb) sum += ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
    return sum / 3.0 / static_cast<double>(pixels.rgb.size());
}

std::size_t MenuCyanPixels(const std::string& window) { return MenuCyanPixels(WindowPixels(window)); }

std::size_t MenuCyanPixels(const window_pixels_t& pixels)
{
    return static_cast<std::size_t>(std::count_if(pixels.rgb.begin(), pixels.rgb.end(), [](std::uint32_t c) {
        const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
        // Accepts red from 104 to 150, green from 225 and blue from 236, which leaves room for
        // some blending at the edges of letters.
        return std::abs(r - 0x7F) < 24 && std::abs(g - 0xF4) < 20 && b > 235;
    }));
}

// before has to be counted ahead of the key press that opens the menu; a later count would already
// include the new text.
bool WaitForMoreMenuCyan(const std::string& window, std::size_t before, std::chrono::milliseconds limit)
{
    return WaitUntil(limit, [&] { return MenuCyanPixels(window) > before + kMoreMenuCyan; }, kPicturePoll);
}

namespace {

// The menus' cyan once two reads in a row agree: a screen that has just opened may still be
// drawing itself in.
std::size_t SteadyMenuCyan(const std::string& window)
{
    std::size_t last = MenuCyanPixels(window), now = last;
    WaitUntil(
        10s,
        [&] {
            // exchange moves the previous count into last and the fresh one into now, so two
            // successive reads are compared. If they never agree within 10 s, the latest count is
            // returned.
            last = std::exchange(now, MenuCyanPixels(window));
            return now == last;
        },
        kPicturePoll);
    return now;
}

}  // namespace

void LoadFirstPanelFromSystemMenu(const std::string& window)
{
    PutPointerAsideFromTheMenu(window);
    // Counted after the pointer has been put aside and before the keys, so the rise comes from the
    // screen they open.
    const std::size_t cyan = MenuCyanPixels(window);
    PressKeysSlowly(window, {"Down", "Return"});
    WaitForMoreMenuCyan(window, cyan, 20s);
    // The question over the load screen changes how much of the screen's cyan shows.
    const std::size_t screen = SteadyMenuCyan(window);
    PressKeysSlowly(window, {"Return"});
    WaitUntil(
        20s,
        [&] {
            const std::size_t now = MenuCyanPixels(window);
            // The question may add cyan or cover some, so a change either way counts. The counts
            // are unsigned: for 500 before and 440 now, max minus min gives 60, where now - screen
            // would wrap to a huge number.
            return std::max(now, screen) - std::min(now, screen) > 40;
        },
        kPicturePoll);
    PressKeysSlowly(window, {"Return"});
}

std::size_t ScrollThumbPixels(const window_pixels_t& pixels, int left, int top, int right, int bottom)
{
    std::size_t found = 0;
    // right and bottom are exclusive, and the rectangle is cut to the window, so a window that is
    // too small gives a low count and no read outside rgb.
    for (int y = std::max(top, 0); y < std::min(bottom, pixels.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, pixels.width); ++x) {
            const std::uint32_t c = pixels.rgb[std::size_t(y) * std::size_t(pixels.width) + std::size_t(x)];
            const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
            if (b > 240 && std::abs(g - 0xE8) < 10 && std::abs(r - 0xE0) < 10) ++found;
        }
    }
    return found;
}

bool WaitForMenusStageList(const std::string& window, std::chrono::milliseconds limit)
{
    // The strip is 10 by 159 pixels, 1590 in all, of which more than 300 must have the thumb's
    // colour.
    return WaitUntil(limit, [&] { return ScrollThumbPixels(WindowPixels(window), 818, 281, 828, 440) > 300; });
}

double BlackShare(const std::string& window)
{
    const window_pixels_t pixels = WindowPixels(window);
    if (pixels.rgb.empty()) return -1;
    // Only pure black, all three channels 0, is counted; the -1 above marks a window that could
    // not be read.
    const auto black = std::count(pixels.rgb.begin(), pixels.rgb.end(), 0u);
    return static_cast<double>(black) / static_cast<double>(pixels.rgb.size());
}

std::size_t WindowMenuFramePixelsNow(const std::string& window, std::uint32_t left)
{
    const window_pixels_t pixels = WindowPixels(window);
    return CountWindowMenuFrame(static_cast<std::uint32_t>(pixels.width), static_cast<std::uint32_t>(pixels.height),
                                left, [&](std::uint32_t x, std::uint32_t y) {
                                    return pixels.rgb[std::size_t(y) * static_cast<std::uint32_t>(pixels.width) + x];
                                });
}

bool DragPointer(const std::string& window, int fromX, int fromY, int toX, int toY)
{
    // To the start as MovePointer goes there: a waiting move to where the pointer already is
    // would never end.
    if (!MovePointer(window, fromX, fromY)) return false;
    // The whole drag is one xdotool call, so the button stays down from the first step to the
    // last. Its pauses add up to 1.3 s, well within RunTool's 10 s.
    std::vector<std::string> argv = {"xdotool", "windowfocus", "--sync", window, "sleep", "0.3", "mousedown", "1",
                                     "sleep", "0.2"};
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        // Multiplying before dividing keeps the steps even and the end exact: from 100 to 180 step
        // 1 is at 110 and step 8 at 180.
        const int x = fromX + (toX - fromX) * i / kSteps;
        const int y = fromY + (toY - fromY) * i / kSteps;
        for (const std::string& part : {std::string("mousemove"), std::string("--window"), window, std::to_string(x),
                                        std::to_string(y), std::string("sleep"), std::string("0.1")})
            argv.push_back(part);
    }
    argv.insert(argv.end(), {"mouseup", "1"});
    return RunTool(argv).has_value();
}

double ScreenRefresh()
{
    // The current mode's line: "   1920x1080_20    20.00*".
    const std::optional<std::string> modes = RunTool({"xrandr"});
    std::istringstream lines(modes.value_or(""));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        // strtod stops at the first character that is not part of the number, so "20.00*" reads as
        // 20. With no marked mode, or no answer from xrandr, the result is 0.
        for (std::string word; words >> word;)
            if (word.find('*') != std::string::npos) return std::strtod(word.c_str(), nullptr);
    }
    return 0;
}

std::string WindowSize(const std::string& window)
{
    auto geometry = RunTool({"xdotool", "getwindowgeometry", "--shell", window});
    if (!geometry) return {};
    std::string width, height;
    std::istringstream lines(*geometry);
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 only matches at the start of the line. A full answer gives text
        // such as "1280x720"; a failed call gives an empty string.
        if (line.rfind("WIDTH=", 0) == 0) width = line.substr(6);
        if (line.rfind("HEIGHT=", 0) == 0) height = line.substr(7);
    }
    return width + "x" + height;
}

bool SendKeys(const std::string& window, const std::string& keys)
{
    // keys is a single chord in xdotool's notation, such as alt+F4. The focus call waits for the
    // focus to arrive, so the key does not go to another window.
    return RunTool({"xdotool", "windowfocus", "--sync", window, "key", "--clearmodifiers", keys}).has_value();
}

bool MovePointer(const std::string& window, int x, int y)
{
    // xdotool's --sync waits for the pointer to move, and a pointer already there never moves:
    // the call would last until the tool's time limit and then count as failed.
    if (PointerInWindow(window) == std::pair{x, y}) return true;
    return RunTool({"xdotool", "mousemove", "--window", window, "--sync", std::to_string(x), std::to_string(y)}).has_value();
}

void PutPointerAsideFromTheMenu(const std::string& window)
{
    MovePointer(window, 5, 700);
    const std::optional<std::string> aside = RunTool({"xdotool", "getmouselocation"});
    // The pointer may still be moved elsewhere after the first move. This waits up to 3 s for that
    // to happen, and the second move then brings it back; if nothing moved it, MovePointer finds
    // it in place.
    WaitUntil(3s, [&] { return RunTool({"xdotool", "getmouselocation"}) != aside; });
    MovePointer(window, 5, 700);
}

bool ClickPointer(const std::string& window, int button)
{
    const std::string number = std::to_string(button);
    // The button is held for 0.2 s, since a press and release in the same instant could fall
    // between two frames.
    return RunTool({"xdotool", "windowfocus", "--sync", window, "mousedown", number, "sleep", "0.2", "mouseup", number})
        .has_value();
}

bool HoldPointerButton(const std::string& window, int button, bool down)
{
    // The button stays as it is set after the tool has ended, so each call with down true needs a
    // later one with false.
    return RunTool({"xdotool", "windowfocus", "--sync", window, down ? "mousedown" : "mouseup", std::to_string(button)})
        .has_value();
}

bool HoldKey(const std::string& window, const std::string& key, bool down)
{
    return RunTool({"xdotool", "windowfocus", "--sync", window, down ? "keydown" : "keyup", key}).has_value();
}

bool PressKeysSlowly(const std::string& window, const std::vector<std::string>& keys)
{
    std::vector<std::string> argv = {"xdotool", "windowfocus", "--sync", window};
    for (const std::string& key : keys) {
        // The slots without text take the key's name: "Down" becomes keydown Down, sleep 0.2,
        // keyup Down, sleep 0.3. At half a second a key, a list must stay below 20 keys to finish
        // within RunTool's 10 s.
        for (const char* part : {"keydown", "", "sleep", "0.2", "keyup", "", "sleep", "0.3"}) {
            argv.emplace_back(*part != 0 ? std::string(part) : key);
        }
    }
    return RunTool(argv).has_value();
}

bool ChooseNewGame(const game_home_t& home, const std::string& window, std::chrono::milliseconds limit)
{
    // The title has to be logged as shown before any key is sent to it; without that line no key
    // is pressed and the answer is false.
    if (!WaitUntil(limit, [&] { return CountLogged(home, "[demo] title: shown") > 0; })) return false;
    return RepeatUntilLogged(home, "[demo] title: new game",
                             [&] { PressKeysSlowly(window, {"Up", "Up", "Up", "Up", "Up", "Up", "Return"}); });
}

bool TypeWhileHolding(const std::string& window, const std::string& held, const std::string& text)
{
    // Press, typing and release are one command, so the key is held for the whole text. At 60 ms a
    // character, about 160 characters fit into RunTool's limit.
    return RunTool({"xdotool", "windowfocus", "--sync", window, "keydown", held, "type", "--delay", "60", text, "keyup",
                    held})
        .has_value();
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> PngSize(const std::filesystem::path& file)
{
    const std::string bytes = ReadFile(file);
    // The size sits in the first chunk: 8 bytes of signature, 4 of length, "IHDR" at 12, width at
    // 16 and height at 20. Fewer than 24 bytes cannot hold it.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    auto word = [&](std::size_t at) {
        // PNG numbers are big-endian: the bytes 00 00 05 00 make 1280.
        return std::uint32_t(std::uint8_t(bytes[at])) << 24 | std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
               std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[at + 3]));
    };
    return std::pair(word(16), word(20));
}

std::set<std::filesystem::path> Pictures(const std::filesystem::path& folder)
{
    std::set<std::filesystem::path> pictures;
    std::error_code error;
    // A folder that does not exist sets error and the loop body does not run, so before the first
    // screenshot the set is empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".png") pictures.insert(entry.path());
    return pictures;
}

std::filesystem::path ShootNow(const game_home_t& home, const std::string& window)
{
    // The new picture is found by comparison with this set, so it must be read before the key is
    // sent.
    const auto before = Pictures(home.screenshots());
    std::filesystem::path made;
    const auto appeared = [&] {
        for (const auto& picture : Pictures(home.screenshots()))
            if (!before.count(picture)) made = picture;
        return !made.empty();
    };
    // A key sent while the window system is busy can be lost: one more press after a while.
    for (const auto limit : {10s, 20s}) {
        SendKeys(window, "F12");
        if (WaitUntil(limit, appeared)) break;
    }
    // The file is complete once a second look finds the same size.
    std::uintmax_t size = 0;
    WaitUntil(5s, [&] {
        std::error_code error;
        const std::uintmax_t now = made.empty() ? 0 : std::filesystem::file_size(made, error);
        // size starts at 0 and an empty file does not count, so at least two looks are needed.
        // With no picture made, this runs its 5 s and an empty path is returned.
        const bool same = !error && now > 0 && now == size;
        size = now;
        return same;
    });
    return made;
}

rothmel::image::image_t Decode(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rothmel::image::image_t picture;
    std::string error;
    // A failure is recorded against the running test but does not stop it, so the caller may get a
    // picture without pixels and should check before indexing into it.
    EXPECT_TRUE(rothmel::image::DecodeImage(bytes.data(), bytes.size(), picture, error)) << error << " " << file;
    return picture;
}

std::array<int, 3> LogicalPixel(const rothmel::image::image_t& picture, int x, int y)
{
    // Maps coordinates of a 1280 by 720 screen to the picture's real size: at 1920 wide, x 640
    // becomes 960. The clamp keeps the result inside, as 1279 becomes 1918. The picture must not
    // be empty.
    const std::size_t px = std::size_t(std::clamp(x, 0, 1279)) * picture.info.width / 1280;
    const std::size_t py = std::size_t(std::clamp(y, 0, 719)) * picture.info.height / 720;
    const std::uint8_t* bgra = &picture.data[(py * picture.info.width + px) * 4];
    return {bgra[2], bgra[1], bgra[0]};
}

std::size_t DifferingPixels(const rothmel::image::image_t& a, const rothmel::image::image_t& b)
{
    // Pictures of different size count as changed throughout: the sum is larger than any number of
    // pixels, so "more than n differ" holds.
    if (a.data.size() != b.data.size()) return a.data.size() + b.data.size();
    return DifferingPixelsIn(a, b, 0, 0, a.info.width, a.info.height);
}

std::size_t DifferingPixelsIn(const rothmel::image::image_t& a, const rothmel::image::image_t& b, std::uint32_t left,
                              std::uint32_t top, std::uint32_t right, std::uint32_t bottom)
{
    // Here unequal sizes give 0, unlike in DifferingPixels, as a region cannot be matched between
    // them.
    if (a.info.width != b.info.width || a.info.height != b.info.height || a.data.size() != b.data.size()) return 0;
    std::size_t differing = 0;
    for (std::uint32_t y = top; y < std::min(bottom, a.info.height); ++y) {
        for (std::uint32_t x = left; x < std::min(right, a.info.width); ++x) {
            const std::size_t at = (std::size_t(y) * a.info.width + x) * 4;
            for (int c = 0; c < 3; ++c) {
                // Differences up to 8 in a channel are ignored. The first channel beyond that
                // settles the pixel, so it counts once; the fourth byte is not compared.
                if (std::abs(int(a.data[at + c]) - int(b.data[at + c])) > 8) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return differing;
}

std::size_t DifferingNear(const rothmel::image::image_t& a, const rothmel::image::image_t& b, int x, int y, int around)
{
    const auto clamp = [](int v, std::uint32_t size) {
        // Cut to the picture while still signed: x 5 with around 20 gives -15 and becomes 0, where
        // a direct cast would turn it into a huge number.
        return static_cast<std::uint32_t>(std::max(0, std::min(v, static_cast<int>(size))));
    };
    return DifferingPixelsIn(a, b, clamp(x - around, a.info.width), clamp(y - around, a.info.height),
                             clamp(x + around, a.info.width), clamp(y + around, a.info.height));
}

std::optional<std::pair<int, int>> UnitSighting(const game_home_t& home, unsigned unit)
{
    std::optional<std::pair<int, int>> found;
    for (const std::string& line : home.log_lines()) {
        // Scanning starts where the text is found, so a prefix before it on the line does no harm.
        // The lines UnitPlaces reads begin alike but fill only the first number, so the test for 4
        // leaves them out. The last matching line wins.
        const std::size_t at = line.find("TestStage: units unit ");
        unsigned seen = 0;
        int room = 0, x = 0, y = 0;
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at, "TestStage: units unit %u in room %d appears at screen %d,%d", &seen, &room, &x,
                        &y) == 4 &&
            seen == unit)
            found = std::make_pair(x, y);
    }
    return found;
}

std::vector<unit_place_t> UnitPlaces(const game_home_t& home)
{
    std::vector<unit_place_t> places;
    for (const std::string& line : home.log_lines()) {
        const std::size_t at = line.find("TestStage: units unit ");
        // A fresh place for each line, so numbers from a partly matched line do not leak into the
        // next. Places are kept in log order, and a unit logged twice appears twice.
        unit_place_t place;
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at, "TestStage: units unit %u of record 0x%x at cell %d,%d screen %d,%d", &place.unit,
                        &place.record, &place.cell_x, &place.cell_z, &place.screen_x, &place.screen_y) == 6)
            places.push_back(place);
    }
    return places;
}

}  // namespace e2e
