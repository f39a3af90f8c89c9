// The speaker-name table "mainName.dat" from and to readable JSON: a file of 136-byte records with
// no header. Record 0 is the default used for every speaker without a record of its own.
//
// Source: {"records": [{"key": "*", "format": "%s"},
//                      {"key": "Rb", "format": "Ribane", "offset": 0, "colour": "0xFFFFE0A0"}]}
// "format" is the shown name: "%s" stands for the speaker's name and "%%" for "%"; empty shows the
// name as it is. "offset" moves the name by line heights; "colour" is ARGB (default opaque white).
#pragma once
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "base/json.h"
#include "tools/datatool/record_layouts.h"

namespace rothmel::datatool {

inline constexpr std::size_t main_name_record_size = 136;

const record_layout_t& main_name_record_layout();

// The table file of the source's records; data_error when there is no record or a record would
// not work as the game reads it (a speaker without a key, a key given twice, a "%" in a format
// that is neither "%s" nor "%%").
std::vector<std::uint8_t> build_main_name_table(const picojson::value& source);
// The table as a source that builds the same bytes again; data_error when the size is not a
// whole number of records.
void dump_main_name_table(const std::vector<std::uint8_t>& table, std::ostream& out);

}  // namespace rothmel::datatool
