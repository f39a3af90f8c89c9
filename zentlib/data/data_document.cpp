#include "zentlib/data/data_document.h"

#include <stdexcept>

#include "base/file_names.h"
#include "base/localized_path.h"
#include "zentlib/data/data_file_kind.h"
#include "zentlib/data/log_lines.h"

namespace rothmel {

namespace {

// Names are ASCII identifiers; other characters are carried over as their low byte.
std::string narrow_name(const char16_t* name)
{
    std::string text;
    for (const char16_t* c = name; *c != u'\0'; ++c)
        text.push_back(static_cast<char>(*c));
    return text;
}

}  // namespace

loaded_data_document_t load_data_document(const data_document_source_t& source)
{
    loaded_data_document_t document;
    std::uint32_t size = 0;
    document.buffer = LoadFile(CreateFileName(data_file_kind, source.name), &size);
    if (!document.buffer || size == 0) {
        if (source.must_exist)
            throw std::runtime_error("can't load. " + narrow_name(source.name));
        document.buffer.reset();
        return document;
    }
    const std::uint8_t* cursor = document.buffer.get();
    parse_tagged_document(document.root, cursor, cursor + size, source.lowercase_keys);
    if (source.must_exist && document.root.empty())
        throw std::runtime_error("can't deserialize. " + narrow_name(source.name));
    return document;
}

void log_data_document_error(const data_document_source_t& source, const std::exception* error)
{
    log_line_t(std::string_view("zentlib/zentDeserialize"), 88, log_line_t::error)
        << "deserialize. " << (error != nullptr ? error->what() : "unknown.") << " \"" << std::u16string_view(source.name)
        << "\"";
}

}  // namespace rothmel
