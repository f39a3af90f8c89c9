// Playing the units' battle view (ROTHMEL_TEST_STAGE=battle-view:units) from an end-to-end test:
// its window once it has played its first orders, a key pressed and its orders played, and what
// the stage logs of its routes and units.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace e2e {

// A key's orders play within this time on a loaded machine.
inline constexpr auto kUnitsStepLimit = std::chrono::seconds(60);
inline constexpr const char* kUnitsPlayerLine = "TestStage: units player at cell";
inline constexpr const char* kUnitsPlayedLine = "TestStage: units orders played";

struct units_route_t {
    int room = -1;
    std::vector<std::string> keys;
};

// Every "TestStage: units route to room R: Up Right ..." in its order, the keys as xdotool names
// them.
std::vector<units_route_t> UnitsRoutes(const game_home_t& home);

// The serial of the first unit of the record a cell line names.
std::optional<unsigned> SerialOfRecord(const game_home_t& home, unsigned record);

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

// Presses the key and waits until a new line holding `line` was logged and the orders the key made
// have played.
bool PressAndPlay(const game_home_t& home, const std::string& window, const std::string& key, const char* line);

// The game's window once the stage has played its first orders; empty (with the reason) when the
// window, the stage or its orders never came.
std::string WaitForUnitsStage(const game_home_t& home, game_t& game);

}  // namespace e2e
