// The battle logic's order stamp: one 64-bit sequence value copied into every order and log line
// the logic makes, so that the log shows the lines of one step of play together. Only the turn
// and command steps move it on; the makers read it.
#pragma once
#include <cstdint>

namespace rothmel::battle {

std::uint64_t& order_stamp();

}  // namespace rothmel::battle
