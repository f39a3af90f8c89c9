// The range-dump command: the range table (btRange) as the game reads it, one record per
// (range id, volume) with its flags and the offsets of each of the eight directions.
#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

namespace rothmel::datatool {

void dump_range_table(const std::vector<std::uint8_t>& bytes, std::ostream& out);

}  // namespace rothmel::datatool
