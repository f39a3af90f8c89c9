// The battle's state as the developers read it in the debug log: a one-line header naming the
// floor and the turn, written before every debug change so that the log shows where it was made,
// and the dump of every unit's place and figures. The text is wide, with the C locale's numbers
// and CR LF line ends.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace rothmel::battle {

class system_t;
namespace unit {
class lower_t;
class unit_t;
}

// "North", "NE" ... "NW" for 0 to 7, "Unknown" for -1, else "DIR(n)".
std::u16string compass_name(std::int32_t direction);
// " L:+1+0": the letter and the two bonuses, each moved one step away from zero and then cut to
// an integer (so that 0.9999999999999999 shows as 1); nothing when both come to 0.
void put_stat_pair(std::u16string& line, char16_t letter, double a, double b);
// The floor part of a header: the label and a tab when given, then the serial, floor number,
// level, type name and the flag names of the floor word.
void write_floor_line(std::u16string& line, const char* label, std::int32_t serial, std::int32_t level,
                      std::uint32_t word);
// The header line of the battle's current floor (its floor line, the dungeon mode's name, the
// floor records the items and traps are chosen from, the maze stage, the difficulty's name) and
// turn (the round, the counted turns, the steps), with the label, without its line end.
std::u16string state_header(system_t& system, const char* label);
// That line, with its line end, into the debug log through the log stream.
void write_state_header(system_t& system, const char* label);
// Text into the debug log through the log stream, as it is.
void log_text(const std::u16string& text);
// The order of the units' lines: the player, then the companions by their place in the chain, then the
// rest; equal ones by info id.
bool display_order_less(const unit::unit_t& a, const unit::unit_t& b);
// The order of the floor objects' lines: by info id; two items lying on the floor then by their
// item records (id, flags, then the plus of individual items or the count and rotation of
// stacks) and their names; the rest by serial.
bool floor_object_less(const unit::lower_t& a, const unit::lower_t& b);
using text_sink_t = std::function<void(const std::u16string&)>;
// Between rule lines: the listed items of the bag (those their record lists, and the player's
// worn ones), then a line per unit (in the order above: place, facing, level, HP, bonus pairs,
// the player's gauges and money, the companion's place or what an enemy carries, the
// conditions, the remembered footprints, the mutant and boss marks) and per floor object (in theirs: place, a trap's code, count and hiding); then the
// floor's grid picture, which the floor writes into the log itself, and a last rule line. Each
// line ends with CR LF; the text is handed on whenever more than 16383 characters are pending,
// and before and after the grid picture.
void write_state_dump(system_t& system, const text_sink_t& hand_on);

}  // namespace rothmel::battle
