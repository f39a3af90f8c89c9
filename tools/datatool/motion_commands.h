// The motion-dump command: the motion table (btMotion) as the game reads it, one record per
// (motion id, sub-id) with its name, end marker and the parts of every schedule at their times.
#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

namespace rothmel::datatool {

void dump_motion_table(const std::vector<std::uint8_t>& bytes, std::ostream& out);

}  // namespace rothmel::datatool
