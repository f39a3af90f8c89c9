/*
 * Turns JSON values into tagged-value document bytes and back, by two recursive walks that mirror
 * each other. Building goes from build_value_document through put_members or put_elements to
 * put_value, which comes back to them for nested containers and hands the '$' objects to
 * put_typed. Dumping parses the bytes into a tree that write_json walks, leaving the leaves to
 * scalar_json. The two sides share the spelling of the '$' forms, so a change to one in put_typed
 * needs its match in scalar_json. Bad input on either side ends in data_error.
 */
#include "tools/datatool/value_commands.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "tools/datatool/fld_commands.h"
#include "tools/datatool/json_values.h"
#include "zentlib/data/document.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::datatool {

namespace {

// The member of a one-member object whose key starts with '$'.
const picojson::object::value_type* typed_member(const picojson::value& value)
{
    // The result points into the caller's value, so it lasts only as long as that value does. Null
    // means the value is to be written as plain JSON.
    if (!value.is<picojson::object>())
        return nullptr;
    const picojson::object& object = value.get<picojson::object>();
    if (object.size() != 1 || object.begin()->first.empty() || object.begin()->first[0] != '$')
        return nullptr;
    return &*object.begin();
}

// JSON has no literals for these three, so they travel as strings in exactly the spelling
// scalar_json prints. The match is exact: "+inf" or "NaN" throws.
double special_real(const std::string& text)
{
    if (text == "inf")
        return std::numeric_limits<double>::infinity();
    if (text == "-inf")
        return -std::numeric_limits<double>::infinity();
    if (text == "nan")
        return std::numeric_limits<double>::quiet_NaN();
    throw data_error("\"$real\" takes \"inf\", \"-inf\" or \"nan\"");
}

void put_typed(tagged_writer_t& writer, const std::string& type, const picojson::value& value)
{
    if (type == "$uint") {
        const auto number = json_integer(value);
        // The sign test is for plain JSON integers only. The dump writes values above INT64_MAX as
        // strings, and those have to get through to the cast below.
        if (!number || (value.is<std::int64_t>() && *number < 0))
            throw data_error("\"$uint\" takes an unsigned integer");
        writer.put_uint64(static_cast<std::uint64_t>(*number));
    } else if (type == "$binary") {
        const auto bytes = value.is<std::string>() ? parse_hex_bytes(value.get<std::string>()) : std::nullopt;
        if (!bytes)
            throw data_error("\"$binary\" takes hexadecimal digits");
        writer.put_binary(bytes->data(), bytes->data() + bytes->size());
    } else if (type == "$document") {
        // The inner value passes through the same root check, so it must be an array or an object
        // too, and it gets a string table of its own. A later dump shows the block as "$binary"
        // hex, as scalar_json does not look inside binary blocks.
        const std::vector<std::uint8_t> document = build_value_document(value);
        writer.put_binary(document.data(), document.data() + document.size());
    } else if (type == "$real" && value.is<std::string>()) {
        // Only the string form is taken: {"$real": 1.5} falls through to the error below, since a
        // finite real is written as a bare JSON number.
        writer.put_double(special_real(value.get<std::string>()));
    } else {
        throw data_error("unknown typed value \"" + type + "\"");
    }
}

void put_members(tagged_writer_t& writer, const picojson::object& object);
void put_elements(tagged_writer_t& writer, const picojson::array& array);

void put_value(tagged_writer_t& writer, const picojson::value& value)
{
    // This must come before the object case at the end, which would write {"$uint": 5} as an
    // object with a member named "$uint".
    if (const auto* typed = typed_member(value)) {
        put_typed(writer, typed->first, typed->second);
    } else if (value.is<picojson::null>()) {
        writer.put_null();
    } else if (value.is<bool>()) {
        writer.put_bool(value.get<bool>());
    } else if (value.is<std::int64_t>()) {
        // The integer test has to stand before the one for double: picojson also answers yes to
        // is<double>() for an integer, so in the other order 5 would be written as a real.
        writer.put_int64(value.get<std::int64_t>());
    } else if (value.is<double>()) {
        writer.put_double(value.get<double>());
    } else if (value.is<std::string>()) {
        writer.put_string(value.get<std::string>());
    } else if (value.is<picojson::array>()) {
        tagged_writer_t nested = writer.begin_array();
        put_elements(nested, value.get<picojson::array>());
    } else {
        tagged_writer_t nested = writer.begin_object();
        put_members(nested, value.get<picojson::object>());
    }
}

// Keys and values alternate in the stream with no other mark between them, so each key must be
// followed by exactly one value.
void put_members(tagged_writer_t& writer, const picojson::object& object)
{
    for (const auto& [key, member] : object) {
        writer.put_string(key);
        put_value(writer, member);
    }
}

void put_elements(tagged_writer_t& writer, const picojson::array& array)
{
    for (const picojson::value& element : array)
        put_value(writer, element);
}

// A value that cannot be read stops the dump: printing a default would pass for the data.
template <class T>
T readable(const tagged_result_t<T>& result, const char* kind, const std::uint8_t* tag, const std::uint8_t* start)
{
    // The offset in the message is counted from start, which therefore has to be the first byte of
    // the buffer the tag points into.
    if (!result.converted)
        throw data_error("the " + std::string(kind) + " at byte " + std::to_string(tag - start) +
                         " cannot be read: it is cut short or refers to a missing string table");
    return result.value;
}

std::string scalar_json(const document_value_t& node, const std::uint8_t* start)
{
    const std::uint8_t* tag = node.tag();
    const std::uint8_t* end = node.buffer_end();
    const tagged_string_table_t* strings = node.strings().get();
    switch (node.scalar_type()) {
    case tagged_false:
        return "false";
    case tagged_true:
        return "true";
    case tagged_int:
        return std::to_string(readable(read_tagged_int64(tag, end, strings), "integer", tag, start));
    case tagged_uint: {
        const std::uint64_t value = readable(read_tagged_uint64(tag, end, strings), "unsigned integer", tag, start);
        // The JSON reader's integers are signed 64-bit, so a larger value goes out as a string:
        // 9223372036854775807 stays a bare number, 9223372036854775808 is quoted.
        return "{\"$uint\": " + (value <= INT64_MAX ? std::to_string(value) : quoted(std::to_string(value))) + "}";
    }
    case tagged_real: {
        const double value = readable(read_tagged_double(tag, end, strings), "real", tag, start);
        // NaN is tested before the sign because every comparison with it is false; value > 0 alone
        // would print it as "-inf".
        if (!std::isfinite(value))
            return std::string("{\"$real\": ") + (std::isnan(value) ? "\"nan\"" : value > 0 ? "\"inf\"" : "\"-inf\"") + "}";
        return double_text(value);  // a single reads back as the same single
    }
    case tagged_string:
    case tagged_string_ref:
        return quoted(readable(tagged_string_bytes(tag, end, strings), "string", tag, start));
    case tagged_binary: {
        const byte_range_t bytes = node.as_binary();
        return "{\"$binary\": " + quoted(hex_bytes(bytes.first, static_cast<std::size_t>(bytes.second - bytes.first))) + "}";
    }
    // A null has no case of its own and ends here.
    default:
        return "null";
    }
}

// The caller has already placed the cursor, after an indent or a key, so the opening bracket gets
// no indent here. At depth 1 the elements are indented by 4 spaces and the closing bracket by 2.
// start is handed down unchanged for the byte offsets in error messages.
void write_json(const document_value_t& node, std::ostream& out, int depth, const std::uint8_t* start)
{
    const std::string indent(2 * static_cast<std::size_t>(depth + 1), ' ');
    const std::string closing(2 * static_cast<std::size_t>(depth), ' ');
    if (const auto* array = node.as_array()) {
        if (array->empty()) {
            out << "[]";
            return;
        }
        out << "[\n";
        for (std::size_t i = 0; i < array->size(); ++i) {
            out << indent;
            write_json((*array)[i], out, depth + 1, start);
            out << (i + 1 < array->size() ? ",\n" : "\n");
        }
        out << closing << "]";
    } else if (const auto* object = node.as_object()) {
        if (object->empty()) {
            out << "{}";
            return;
        }
        out << "{\n";
        std::size_t i = 0;
        for (const auto& [key, member] : *object) {
            out << indent << quoted(key) << ": ";
            write_json(member, out, depth + 1, start);
            // i is raised before the test and so counts the members already written: of 3 members,
            // the first two see 1 and 2 and get a comma, the last sees 3 and gets none.
            out << (++i < object->size() ? ",\n" : "\n");
        }
        out << closing << "}";
    } else {
        out << scalar_json(node, start);
    }
}

}  // namespace

std::vector<std::uint8_t> build_value_document(const picojson::value& source)
{
    const bool is_array = source.is<picojson::array>();
    // A typed object such as {"$uint": 5} is an object to JSON but stands for a single value, so
    // it cannot be a root.
    if (!is_array && (!source.is<picojson::object>() || typed_member(source) != nullptr))
        throw data_error("a document's root is an array or an object");
    const auto strings = tagged_writer_t::strings_t::interned;
    tagged_writer_t root = is_array ? tagged_writer_t::begin_root_array(strings) : tagged_writer_t::begin_root_object(strings);
    if (is_array)
        put_elements(root, source.get<picojson::array>());
    else
        put_members(root, source.get<picojson::object>());
    std::vector<std::uint8_t> out;
    // The bytes are taken from the root writer only here, after the last member or element has
    // been put.
    root.finish(out);
    return out;
}

void dump_value_document(const std::vector<std::uint8_t>& bytes, std::ostream& out)
{
    document_value_t root;
    const std::uint8_t* cursor = bytes.data();
    parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
    if (root.empty())
        throw data_error("not a tagged-value document");
    // The text is collected first, so that a value that turns out unreadable halfway throws before
    // anything has reached out.
    std::ostringstream text;
    write_json(root, text, 0, bytes.data());
    out << text.str() << '\n';
}

}  // namespace rothmel::datatool
