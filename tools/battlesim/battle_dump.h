// The canonical text of a played scenario: for every command its orders with their fields (unit
// serials counted from the battle's first, order stamps from the stamp before the first
// command, texts with the characters outside printable ASCII as \uXXXX), then one FNV-1a 64
// hash per section of the store and one of the battle's saved objects. Two plays of one
// scenario give the same text, in one process or in two.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "battle/act/order.h"
#include "battle/battle_system.h"
#include "tools/battlesim/scenario.h"
#include "tools/battlesim/scenario_battle.h"

namespace rothmel::battlesim {

// What the dump counts serials and stamps from.
struct dump_origin_t {
    std::uint32_t first_serial = 0;
    std::uint64_t first_stamp = 0;
};

std::uint64_t fnv1a64(const std::uint8_t* begin, const std::uint8_t* end);

void dump_orders(std::ostream& out, const battle::act::order_list_t& orders, const dump_origin_t& origin);
// "section NAME SIZE HASH" per store section in the save's order, then the battle's objects.
void dump_section_hashes(std::ostream& out, const battle::system_t& battle);

// Plays the scenario from its start and gives its whole dump.
std::string play_and_dump(const scenario_t& scenario, const floor_layout_t& layout = {});

// The parts of the dump: the orders of the scenario's commands `from` to `to` (exclusive) played
// in the battle, and what the battle holds at the end. A game saved between two commands and
// loaded again (`scenario_battle_t::save`) plays its dump on.
std::string play_commands(scenario_battle_t& played, const scenario_t& scenario, std::size_t from, std::size_t to);
std::string end_dump(const scenario_battle_t& played);

}  // namespace rothmel::battlesim
