// The title's data files and the staff roll files from and to readable JSON: fixed-size records
// with no header, one layout per kind of file.
//
// Title source: {"files": {"<file name>": {"layout": "<kind>", "records": [ {...}, ... ]}, ...}}
// with the kinds "items" (252-byte item records), "animations" (48 bytes), "names" (64-byte
// gallery names), "balloons" (64-byte UTF-16 help texts), "pages" (one page count per mode) and
// "scramble" (the flag file's code). Staff roll source: {"records": [{"kind": 10, "value": 0,
// "alignment": "C", "text": "..."}, ...]}, or a dump of a staff roll file with its "layout":
// "ssr". A text that is no UTF-8 stands as {"bytes": "<hex>"}, so that every dump is UTF-8 and
// builds the same bytes again.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "base/json.h"
#include "tools/datatool/record_layouts.h"

namespace rothmel::datatool {

// The layout of a title file kind; data_error for an unknown kind.
const record_layout_t& title_record_layout(const std::string& kind);
// The names of the source's files, in the source's order.
std::vector<std::string> title_file_names(const picojson::value& source);
// One file of the title source; data_error for a missing file or a record the game would refuse.
std::vector<std::uint8_t> build_title_file(const picojson::value& source, const std::string& file);
// The records of a title file of that kind, one per line.
void dump_title_file(const std::string& kind, const std::vector<std::uint8_t>& bytes, std::ostream& out);

std::vector<std::uint8_t> build_staff_roll(const picojson::value& source);
void dump_staff_roll(const std::vector<std::uint8_t>& bytes, std::ostream& out);

}  // namespace rothmel::datatool
