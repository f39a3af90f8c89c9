// One record of a game table from and to readable JSON, by its record layout: the fields the
// layout names, and bytes no field names as "reserved_<offset>": "<hex>".
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "base/json.h"
#include "tools/datatool/record_layouts.h"

namespace rothmel::datatool {

// Bad input, with a message that names the place.
struct data_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws unless the path names a regular file (or a link to one): a pipe or a device would hold
// the tool in its read for ever.
void require_regular_file(const std::string& path);

// The "records" array of a source object that has no other member.
const picojson::array& records_only(const picojson::value& source);

// Fills a zeroed record of layout.size bytes from a JSON object; fields left out stay zero.
// Errors name `place` (e.g. "btUnit record 3").
void write_record(const record_layout_t& layout, const picojson::value& source, std::uint8_t* record,
                  const std::string& place);
// The record as a one-line JSON object: every named field, and reserved bytes that are not zero.
std::string record_text(const record_layout_t& layout, const std::uint8_t* record);

}  // namespace rothmel::datatool
