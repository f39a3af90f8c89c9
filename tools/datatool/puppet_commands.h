// The puppet-dump command: a puppet definition file (btPuppet) as the game's reader takes it,
// one group, definition and motion after the other in name order.
#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

namespace rothmel::datatool {

void dump_puppet_definitions(const std::vector<std::uint8_t>& bytes, std::ostream& out);

}  // namespace rothmel::datatool
