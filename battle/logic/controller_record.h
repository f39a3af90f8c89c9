// The controllers in a unit's saved state: the player's under "pc", an NPC's under "ai", each an
// array of tagged values in a fixed order. A reloaded NPC controller advances its engines by a
// count taken from the clock, so that reloading a save at another moment plays out differently.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/logic/controllers.h"

namespace rothmel {
class tagged_writer_t;
}

namespace rothmel::battle::unit {
class unit_t;
class saved_record_t;
}  // namespace rothmel::battle::unit

namespace rothmel::battle::logic {

inline constexpr std::int32_t kControllerRecordVersion = 1;
// The state a loaded NPC engine starts from, and takes when its element cannot be read.
inline constexpr std::uint64_t kLoadedEngineState = std::uint64_t{0x0139408Du} << 32;

// The controllers a unit loader stores; the plain one is never saved, so always null.
struct loaded_controllers_t {
    std::shared_ptr<log_t> plain;
    std::shared_ptr<ai_t> ai;
    std::shared_ptr<pc_t> pc;
};

// Reads "pc" and "ai" when they hold arrays; a null pointer leaves the controller to be made on
// first use.
loaded_controllers_t load_controllers(const unit::saved_record_t& record);
// Writes "pc" and "ai" after the unit's own keys, each only when the unit has that controller.
void save_controllers(const unit::unit_t& unit, tagged_writer_t& writer);

// Seconds since the clock's first call; GetElapsedSeconds in the game, a fixed value in tests.
using controller_clock_t = double (*)();
// Null puts the game's clock back.
void install_controller_clock(controller_clock_t clock);

// k = trunc(seconds x 10): the move, pick, action and skill engines step k mod 13, 19, 23 and 29
// times, the attack engine, when there is one, k mod 11.
void advance_reloaded_engines(ai_t& ai, double seconds);

}  // namespace rothmel::battle::logic
