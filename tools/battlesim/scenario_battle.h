// A scenario played headless: a fresh store seeded from the scenario, its open floor, its units
// restored as a save holds them, and every command taken through the battle driver's command
// steps with the turn logic's step installed, as the game takes the player's commands. The
// tables must be loaded; the store and the turn logic's hooks are the process's own, so one
// scenario battle lives at a time.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/act/order.h"
#include "battle/battle_system.h"
#include "battle/support/battle_main.h"
#include "tools/battlesim/scenario.h"

namespace rothmel::battlesim {

// A fresh store: its seed variables, and thus the dungeon section's seed words, and the drop
// streaks come from the seed.
void reset_store(std::uint64_t store_seed);

// The scenario's units as the tagged document of a saved battle (units, no floor objects).
std::vector<std::uint8_t> saved_units(const scenario_t& scenario);

// The battle driver of a headless battle: no core, no presentation, and the player's steps taken
// by the turn logic's step.
std::shared_ptr<battle::main_t> make_command_driver(battle::system_t& battle);

// One player command through the driver's command steps. A step into a cell the player cannot
// enter takes no turn and gives no orders, as the game refuses it.
battle::act::order_list_t run_player_command(battle::main_t& driver, battle::unit::player_unit_t& player,
                                     const scenario_command_t& command);

// The battle hooks the game fills at start-up (`battle::install_battle_start_up`), filled while it
// lives and emptied after.
class battle_start_up_t {
public:
    battle_start_up_t();
    ~battle_start_up_t();
    battle_start_up_t(const battle_start_up_t&) = delete;
    battle_start_up_t& operator=(const battle_start_up_t&) = delete;
};

// Lays out the floor's cells in place of the scenario's open field (a test's hand-made rooms).
using floor_layout_t = std::function<void(ROGUE::CRogueMap&)>;

// Whether a battle reads the battle texts afresh (an earlier battle of the process may have read
// them from another data folder) or keeps what an earlier one read from the same folder, as the
// game reads them once and keeps the forms each text was converted to.
enum class texts_t { read_afresh, keep_read };

// A game saved in the middle of a scenario's battle: the save document, the battle's backup in
// it, and where the saved battle's dump counted from.
struct saved_game_t {
    std::vector<std::uint8_t> document;
    std::uint32_t first_serial = 0;
    std::uint64_t first_stamp = 0;
};

class scenario_battle_t {
public:
    explicit scenario_battle_t(const scenario_t& scenario, const floor_layout_t& layout = {},
                               texts_t texts = texts_t::read_afresh);
    // The saved game loaded as the game loads one: the session's store is replaced by the save's
    // and the battle is rebuilt from its backup on the floor the saved battle was played on.
    scenario_battle_t(const scenario_t& scenario, const saved_game_t& saved, const floor_layout_t& layout = {});
    scenario_battle_t(const scenario_battle_t&) = delete;
    scenario_battle_t& operator=(const scenario_battle_t&) = delete;

    // The command's orders; none once the player is gone.
    battle::act::order_list_t run(const scenario_command_t& command);
    // The game as a save holds it now, the battle's backup in it.
    saved_game_t save();

    const battle_start_up_t start_up;
    battle::system_t battle;
    std::shared_ptr<battle::main_t> driver;
    // The serial of the first unit and the order stamp before the first command: the dump counts
    // from them.
    std::uint32_t first_serial = 0;
    std::uint64_t first_stamp = 0;
};

}  // namespace rothmel::battlesim
