// Data documents of the data folder ("btConfig", "btParam" ...): tagged-value files read whole
// and parsed, kept together with the buffer their scalars point into.
#pragma once
#include <exception>
#include <string>

#include "base/local_buffer.h"
#include "zentlib/data/document.h"

namespace rothmel {

struct data_document_source_t {
    const char16_t* name;  // without folder or extension
    bool lowercase_keys;
    bool must_exist;
};

struct loaded_data_document_t {
    local_bytes_t buffer;
    document_value_t root;  // destroyed before the buffer it points into
};

// Reads data\<name>.dat. A missing or empty file gives an empty root, or with must_exist the
// exception "can't load. <name>"; with must_exist an undecodable file throws
// "can't deserialize. <name>".
loaded_data_document_t load_data_document(const data_document_source_t& source);

// One report line: "zentlib/zentDeserialize(88): error: deserialize. <message> "<name>"".
// A null error stands for an exception that is not a standard one ("unknown.").
void log_data_document_error(const data_document_source_t& source, const std::exception* error);

}  // namespace rothmel
