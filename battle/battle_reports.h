// What a turn gained, shown one by one: companions captured, youkon and kotodama. The turn's
// logic keeps plain records in the floor's battle state; the driver, once ready, turns each list
// into callbacks on the presentation that, as they play, write the log line, pop the picture up
// where it happened and tell the scene scripts through "BtlArg0" and "BtlArg1". Equal records of
// one list give one report. The same pop-ups serve the scripts' own.
#pragma once
#include <cstdint>
#include <memory>

#include "dungeon/floor_geometry.h"

namespace rothmel::Interface {
class interface_t;
}

namespace rothmel::battle {

class system_t;

// Each empties its list; the token every callback it queued holds, which keeps the driver busy
// until the last has played; none when the list was empty (nothing queued).
std::shared_ptr<const void> report_captures(system_t& system, Interface::interface_t& facade);
std::shared_ptr<const void> report_youkon(system_t& system, Interface::interface_t& facade);
std::shared_ptr<const void> report_kotodama(system_t& system, Interface::interface_t& facade);

// The point of a cell number of the floor; the missing point for a number off the grid.
stratum::horizontal_t report_point(const system_t& system, std::uint32_t cell);

// The kotodama's picture (1015 + its variant) at the cell and, with the log, message 206 with
// its name; the youkon's (1014) with message 207 for one, 208 with the count for more.
void popup_kotodama(Interface::interface_t& facade, std::uint32_t id, bool with_log, stratum::horizontal_t cell);
void popup_youkon(Interface::interface_t& facade, std::int32_t count, bool with_log, stratum::horizontal_t cell);

}  // namespace rothmel::battle
