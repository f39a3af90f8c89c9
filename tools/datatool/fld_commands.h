// FLD tables from and to readable text.
//
// Source: {"table": "btUnit", "records": [{"id": "0x00000101", "type": 6, ...}, ...]}
// Fields are named as the table's record layout names them; numbers may be JSON numbers or
// strings in C notation ("0x21000060"); texts are strings; arrays and groups are JSON arrays
// and objects; bytes no field names may be given as "reserved_<offset>": "<hex>". Fields left
// out are zero.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "tools/datatool/record_codec.h"
#include "tools/datatool/record_layouts.h"

namespace rothmel::datatool {

// An FLD1 image of the source's records.
std::vector<std::uint8_t> build_fld(const picojson::value& source);
// One line per record: a JSON object of the named fields (and of reserved bytes not zero).
void dump_fld(const record_layout_t& layout, const std::vector<std::uint8_t>& image, std::ostream& out);

}  // namespace rothmel::datatool
