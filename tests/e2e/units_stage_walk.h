// What the units stage's end-to-end tests read from the game's log and send to its window: the
// logged route into the next room, the player's cell, the battle log's lines, and a key pressed
// until the turn it makes has played.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace e2e {

inline constexpr auto kStepLimit = std::chrono::seconds(60);
inline constexpr const char* kPlayerLine = "TestStage: units player at cell";
inline constexpr const char* kPlayedLine = "TestStage: units orders played";

struct units_route_t {
    int room = -1;
    std::vector<std::string> keys;
};

// "TestStage: units route to room R: Up Right ...", the keys as xdotool names them.
std::optional<units_route_t> UnitsRoute(const game_home_t& home);

struct logged_cell_t {
    int x = 0;
    int z = 0;
};

// Chebyshev distance: the steps between two cells with diagonals.
int CellsApart(const logged_cell_t& a, const logged_cell_t& b);

// The player's latest "TestStage: units player at cell X,Z room R".
std::optional<logged_cell_t> PlayerCell(const game_home_t& home);

// Whether one battle log line ("TestStage: units log: ...") holds `text` and, when given, `also`.
bool BattleLogHas(const game_home_t& home, const std::string& text, const std::string& also = {});

// Presses the key and waits until the log holds one more `line` and the orders it made have played.
bool PressAndPlay(const game_home_t& home, const std::string& window, const std::string& key, const char* line);

// The game's window once the units stage has played its first orders; empty (with the reason
// added as a failure) when the window, the stage or its orders never came.
std::string WaitForUnitsStage(const game_home_t& home, game_t& game);

}  // namespace e2e
