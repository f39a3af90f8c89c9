// Tagged-value documents from and to JSON text.
//
// JSON null, booleans, strings, arrays and objects map to their tagged kinds; integers are
// signed, reals take the writer's smallest form. Other kinds are one-member objects:
// {"$uint": 5} unsigned, {"$binary": "00ff"} a binary block, {"$real": "inf"} a real JSON cannot
// write, {"$document": [...]} a binary block holding the value as a document of its own. Strings are interned into the document's string table.
#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

#include "base/json.h"

namespace rothmel::datatool {

std::vector<std::uint8_t> build_value_document(const picojson::value& source);
// The document as indented JSON, members in document order, interned strings resolved.
void dump_value_document(const std::vector<std::uint8_t>& bytes, std::ostream& out);

}  // namespace rothmel::datatool
