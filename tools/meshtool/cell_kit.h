// A field's wall models from one kit source: every wall shape the floor scenery chooses (1-4 and
// 6-14; 5 is the floor, a model of its own) is the kit's rock block with its faces toward the
// floor beside it and its outer corner toward a floor only diagonal to it:
//   {"name": "caves", "materials": [..],
//    "block": [parts],    the rock of a wall cell, on every shape
//    "face": [parts],     a wall face toward a floor cell to the south (-z), turned for E, N, W
//    "corner": [parts]}   the edge toward a floor cell to the south-east, turned for the others
// Parts are meshtool's ("box", "sphere", ...).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"

namespace meshtool {

// The models of a kit as ("<name>_<shape>a", .x text) pairs in shape order; throws
// std::runtime_error with the reason for a bad source.
std::vector<std::pair<std::string, std::string>> WriteCellKit(const picojson::value& source);

} // namespace meshtool
