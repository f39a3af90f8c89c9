// The cursor table "mainCursor.dat" from and to readable JSON: a file of 360-byte records with no
// header, one per cursor picture set.
//
// Source: {"records": [{"image": "*"},
//                      {"image": "cursor", "cell_width": 32, "cell_height": 32,
//                       "hot_spots": [{"x": 0, "y": 0}, {"x": 2, "y": 1}],
//                       "animations": [{"frames": 1, "milliseconds": 0}, {"frames": 4, "milliseconds": 120}]}]}
// "image" names the sheet picture ("bmp\<image>.png"), or starts with "*" for the system arrow;
// hot_spots and animations are given per cursor mode from mode 0 (at most 16; modes left out are
// zero). The first 64 bytes of a record belong to no field the game reads: "reserved_0" keeps
// them when they are not zero.
#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

#include "base/json.h"
#include "tools/datatool/record_layouts.h"

namespace rothmel::datatool {

inline constexpr std::size_t cursor_record_size = 360;

const record_layout_t& cursor_record_layout();

// The table file of the source's records; data_error when a record is malformed or would not
// work as a cursor (no name, a name without room for its terminator, an empty cell, a hot spot
// outside the cell, an animation without a frame time).
std::vector<std::uint8_t> build_cursor_table(const picojson::value& source);
// The table as a source that builds the same bytes again; data_error when the size is not a
// whole number of records.
void dump_cursor_table(const std::vector<std::uint8_t>& table, std::ostream& out);

}  // namespace rothmel::datatool
