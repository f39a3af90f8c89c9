/*
 * Converts single table records between their binary form and JSON, driven by the field list of a
 * layout. write_record picks the field list by the record's id and lets record_writer_t fill the
 * bytes; record_text picks it in the same way and builds the line through fields_text and
 * field_text, which call each other for nested groups. Bytes that no field covers travel as
 * reserved members, whose names both directions take from reserved_ranges. Bad input ends in a
 * data_error.
 */
#include "tools/datatool/record_codec.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/numeric.h"
#include "base/string_cast.h"
#include "platform/byte_order.h"
#include "tools/datatool/json_values.h"

namespace rothmel::datatool {

void require_regular_file(const std::string& path)
{
    // stat follows links, so a link to a regular file passes. A path that cannot be examined gets
    // the same message as a directory or a device.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        throw data_error(path + " is no regular file");
}

namespace {

using enum field_kind_t;

struct int_range_t {
    std::int64_t low;
    std::int64_t high;
};

// Signed fields also take the bit pattern of their width, so ids can be written in hex.
int_range_t range_of(field_kind_t kind)
{
    switch (kind) {
    // Both spellings of one bit pattern are accepted: -1 and 255 each store the byte 0xFF. The
    // dump writes it back as -1.
    case i8: return {-128, 255};
    case u8: return {0, 255};
    case i16: return {-32768, 65535};
    case u16: return {0, 65535};
    case i32: return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max()};
    default: return {0, std::numeric_limits<std::uint32_t>::max()};
    }
}

// Writes one JSON object into one record. Its only state is the place put before each error
// message. Bytes are written as the members are visited, so after a throw the record may be partly
// filled and should be dropped.
class record_writer_t {
public:
    explicit record_writer_t(std::string place) : place_(std::move(place)) {}

    void write_fields(std::span<const field_t> fields, const picojson::object& values, std::uint8_t* record,
                      const std::vector<reserved_range_t>& reserved)
    {
        // picojson keeps members sorted by name, so they are written in that order and not in the
        // order of the source text. Where two fields share bytes, the later name wins: room_width
        // overwrites what generator put there.
        for (const auto& member : values) {
            const std::string& name = member.first;
            const picojson::value& value = member.second;
            const auto field = std::find_if(fields.begin(), fields.end(), [&](const field_t& f) { return name == f.name; });
            if (field != fields.end()) {
                write_field(*field, value, record + field->offset);
                continue;
            }
            // A name that is no field may still be a reserved range of this record. Anything else
            // is an error, so a misspelt field cannot silently stay zero.
            const auto gap = std::find_if(reserved.begin(), reserved.end(), [&](const auto& r) { return name == r.name; });
            if (gap == reserved.end())
                fail("unknown field \"" + name + "\"");
            const auto bytes = value.is<std::string>() ? parse_hex_bytes(value.get<std::string>()) : std::nullopt;
            if (!bytes || bytes->size() > gap->size)
                fail("\"" + name + "\" takes at most " + std::to_string(gap->size) + " bytes in hexadecimal");
            // Fewer bytes than the gap holds are allowed and fill it from the front: "0102" in a
            // gap of four sets the first two and leaves the others as they were.
            std::copy(bytes->begin(), bytes->end(), record + gap->offset);
        }
    }

private:
    [[noreturn]] void fail(const std::string& message) const { throw data_error(place_ + ": " + message); }

    void write_field(const field_t& field, const picojson::value& value, std::uint8_t* out)
    {
        // Texts must be handled before the count is looked at, because their count is a length in
        // characters and not a number of array elements.
        if (field.kind == text || field.kind == wide_text) {
            write_text(field, value, out);
        } else if (field.kind == group && field.count == 1) {
            write_group_element(field, value, out);
        } else if (field.count > 1) {
            // An array may be shorter than the field; the elements left out keep the zeros of the
            // fresh record. A longer one is refused, since it would run into the next field.
            if (!value.is<picojson::array>() || value.get<picojson::array>().size() > field.count)
                fail("\"" + std::string(field.name) + "\" takes an array of at most " + std::to_string(field.count));
            const picojson::array& elements = value.get<picojson::array>();
            for (std::size_t i = 0; i < elements.size(); ++i) {
                std::uint8_t* element = out + i * field.element_size();
                if (field.kind == group)
                    write_group_element(field, elements[i], element);
                else
                    write_scalar(field, elements[i], element);
            }
        } else {
            write_scalar(field, value, out);
        }
    }

    void write_group_element(const field_t& field, const picojson::value& value, std::uint8_t* out)
    {
        if (!value.is<picojson::object>())
            fail("\"" + std::string(field.name) + "\" takes objects");
        // No reserved ranges are passed, so inside a group element only named fields are accepted.
        write_fields(field.members, value.get<picojson::object>(), out, {});
    }

    void write_text(const field_t& field, const picojson::value& value, std::uint8_t* out)
    {
        if (field.kind == text && value.is<picojson::object>()) {
            write_text_bytes(field, value.get<picojson::object>(), out);
            return;
        }
        if (!value.is<std::string>())
            fail("\"" + std::string(field.name) + "\" takes a text");
        const std::string& utf8 = value.get<std::string>();
        if (field.kind == text) {
            // The limit is the full width, so a text may fill the field and leave no closing zero;
            // field_text reads with the same bound. A shorter text gets its end from the zeroed
            // record.
            if (utf8.size() > field.count)
                fail("\"" + std::string(field.name) + "\" holds at most " + std::to_string(field.count) + " bytes");
            std::memcpy(out, utf8.data(), utf8.size());
            return;
        }
        const std::u16string wide = string_cast<char16_t, std::u16string>(
            reinterpret_cast<const char8_t*>(utf8.data()), static_cast<std::int32_t>(utf8.size()));
        // An empty result from a text that is not empty means the conversion failed. The size
        // counts UTF-16 units, so a character outside the basic plane takes two.
        if (wide.size() > field.count || (wide.empty() && !utf8.empty()))
            fail("\"" + std::string(field.name) + "\" holds at most " + std::to_string(field.count) + " UTF-16 units");
        std::memcpy(out, wide.data(), wide.size() * sizeof(char16_t));
    }

    // {"bytes": "<hex>"}: a text that is no UTF-8, as the dump writes one.
    void write_text_bytes(const field_t& field, const picojson::object& value, std::uint8_t* out)
    {
        const auto found = value.find("bytes");
        const auto bytes = value.size() == 1 && found != value.end() && found->second.is<std::string>()
                               ? parse_hex_bytes(found->second.get<std::string>())
                               : std::nullopt;
        // A zero byte is refused because field_text stops at the first zero and would not give
        // back the bytes behind it. The object may have no member besides "bytes".
        if (!bytes || bytes->size() > field.count || std::find(bytes->begin(), bytes->end(), 0) != bytes->end())
            fail("\"" + std::string(field.name) + "\" takes a text or {\"bytes\": hex} of at most " +
                 std::to_string(field.count) + " bytes without a zero");
        std::copy(bytes->begin(), bytes->end(), out);
    }

    void write_real(const field_t& field, const picojson::value& value, std::uint8_t* out)
    {
        const bool single_width = field.kind == f32;
        if (is_not_a_number(value)) {
            const float nan = std::numeric_limits<float>::quiet_NaN();
            const double wide_nan = std::numeric_limits<double>::quiet_NaN();
            single_width ? std::memcpy(out, &nan, sizeof nan) : std::memcpy(out, &wide_nan, sizeof wide_nan);
            return;
        }
        const auto real = json_real(value);
        if (!real)
            fail("\"" + std::string(field.name) + "\" takes a number or \"nan\"");
        if (!single_width) {
            // A finite check is needed here because a NaN was dealt with above, and an infinite
            // value could not be dumped again: real_text refuses it.
            if (!std::isfinite(*real))
                fail("\"" + std::string(field.name) + "\" is beyond the range of a 64-bit real");
            std::memcpy(out, &*real, sizeof *real);
            return;
        }
        const std::optional<float> single = rothmel::float_from_double(*real);
        if (!single)
            fail("\"" + std::string(field.name) + "\" is beyond the range of a 32-bit real");
        std::memcpy(out, &*single, sizeof *single);
    }

    // A hexadecimal id as the real that holds it exactly (a real of its own as an f32 takes it).
    void write_real_id(const field_t& field, const picojson::value& value, std::uint8_t* out)
    {
        if (!value.is<std::string>() || is_not_a_number(value)) {
            write_real(field, value, out);
            return;
        }
        const auto id = json_integer(value);
        const auto real = id ? std::optional<float>(static_cast<float>(static_cast<std::int32_t>(*id))) : std::nullopt;
        // The id is first taken as a signed 32-bit value, so 0xffffffff is stored as -1.0.
        // Converting back must give the same number: 0x01000001 is 16777217, which a float rounds
        // to 16777216, so it is refused.
        if (!id || *id < std::numeric_limits<std::int32_t>::min() || *id > std::numeric_limits<std::uint32_t>::max() ||
            static_cast<std::int64_t>(*real) != static_cast<std::int32_t>(*id))
            fail("\"" + std::string(field.name) + "\" takes ids a 32-bit real holds exactly");
        std::memcpy(out, &*real, sizeof *real);
    }

    void write_scalar(const field_t& field, const picojson::value& value, std::uint8_t* out)
    {
        if (field.kind == f32_id) {
            write_real_id(field, value, out);
            return;
        }
        if (field.kind == f32 || field.kind == f64) {
            write_real(field, value, out);
            return;
        }
        const auto number = json_integer(value);
        const int_range_t range = range_of(field.kind);
        if (!number || *number < range.low || *number > range.high)
            fail("\"" + std::string(field.name) + "\" takes an integer from " + std::to_string(range.low) + " to " +
                 std::to_string(range.high));
        // The cast keeps the two's complement bits and only the low bytes of the field's width are
        // stored: -2 in an i16 becomes FE FF.
        platform::StoreLittleEndian(out, static_cast<std::uint64_t>(*number), field.element_size());
    }

    std::string place_;
};

template <class Real>
std::string real_text(const field_t& field, const std::uint8_t* in)
{
    Real value;
    std::memcpy(&value, in, sizeof value);
    // Tested first because a NaN is also not finite, yet has a form the build accepts: the quoted
    // marker. Its payload bits are not kept.
    if (std::isnan(value))
        return quoted(kNotANumber);
    const std::string text = sizeof(Real) == sizeof(float) ? float_text(static_cast<float>(value)) : double_text(value);
    // JSON has no form for these, and the build takes none back.
    if (!std::isfinite(value))
        throw data_error("\"" + std::string(field.name) + "\" holds " + text + ", which is not a number JSON can hold");
    return text;
}

// An id the real holds exactly, in hexadecimal; any other real as a real.
std::string real_id_text(const field_t& field, const std::uint8_t* in)
{
    float value;
    std::memcpy(&value, in, sizeof value);
    // The upper bound is exclusive, as 2147483648 does not fit the signed cast below. A NaN fails
    // both comparisons and so goes to real_text. For example, 305.0 gives "0x00000131" and -1.0
    // gives "0xffffffff".
    const bool exact = value >= -2147483648.0f && value < 2147483648.0f && std::trunc(value) == value;
    if (!exact)
        return real_text<float>(field, in);
    char text[16];
    std::snprintf(text, sizeof text, "\"0x%08x\"", static_cast<unsigned>(static_cast<std::int32_t>(value)));
    return text;
}

std::string scalar_text(const field_t& field, const std::uint8_t* in)
{
    // The bits are loaded by width, and the cast in each signed case brings the sign back: the
    // byte 0xFF prints as -1 for i8 and 255 for u8. The real kinds read the record again
    // themselves.
    const std::uint64_t bits = platform::LoadLittleEndian(in, field.element_size());
    switch (field.kind) {
    case i8: return std::to_string(static_cast<std::int8_t>(bits));
    case i16: return std::to_string(static_cast<std::int16_t>(bits));
    case f32: return real_text<float>(field, in);
    case f32_id: return real_id_text(field, in);
    case f64: return real_text<double>(field, in);
    case i32:
        // A signed id is shown by its bit pattern, so -1 prints as "0xffffffff", which range_of
        // lets back in for an i32.
        if (!field.hex)
            return std::to_string(static_cast<std::int32_t>(bits));
        [[fallthrough]];
    default:
        if (field.hex) {
            char text[16];
            std::snprintf(text, sizeof text, "\"0x%08x\"", static_cast<unsigned>(bits));
            return text;
        }
        return std::to_string(bits);
    }
}

// Declared ahead because field_text needs it for groups, while its own definition calls
// field_text.
std::string fields_text(std::span<const field_t> fields, const std::uint8_t* record);

std::string field_text(const field_t& field, const std::uint8_t* in)
{
    if (field.kind == text) {
        const auto* chars = reinterpret_cast<const char*>(in);
        // The bound matters for a text that fills the whole field, as it has no closing zero.
        const std::string_view bytes(chars, strnlen(chars, field.count));
        // JSON is UTF-8: other bytes (a narrow code page, a cut character) go as hexadecimal.
        if (is_utf8(bytes))
            return quoted(bytes);
        return "{\"bytes\":" + quoted(hex_bytes(in, bytes.size())) + "}";
    }
    if (field.kind == wide_text) {
        std::u16string wide(field.count, u'\0');
        std::memcpy(wide.data(), in, field.count * sizeof(char16_t));
        // Without a zero, find gives npos and the minimum keeps the full length; otherwise the
        // text ends before the first zero.
        wide.resize(std::min(wide.find(u'\0'), wide.size()));
        return quoted(string_cast<char8_t, std::string>(wide));
    }
    // A group of one is a plain object, without an array around it, which is the form write_field
    // expects for it.
    if (field.kind == group && field.count == 1)
        return fields_text(field.members, in);
    if (field.count > 1) {
        std::string out = "[";
        for (std::size_t i = 0; i < field.count; ++i) {
            if (i != 0)
                out += ",";
            const std::uint8_t* element = in + i * field.element_size();
            out += field.kind == group ? fields_text(field.members, element) : scalar_text(field, element);
        }
        return out + "]";
    }
    return scalar_text(field, in);
}

std::string fields_text(std::span<const field_t> fields, const std::uint8_t* record)
{
    std::string out = "{";
    for (const field_t& field : fields) {
        if (out.size() > 1)
            out += ",";
        out += quoted(field.name) + ":" + field_text(field, record + field.offset);
    }
    return out + "}";
}

}  // namespace

void write_record(const record_layout_t& layout, const picojson::value& source, std::uint8_t* record,
                  const std::string& place)
{
    if (!source.is<picojson::object>())
        throw data_error(place + ": not an object");
    const picojson::object& values = source.get<picojson::object>();
    const auto id = values.find("id");
    // The id is needed before any field is written, since it decides which field list applies. A
    // missing or unreadable id counts as 0 here; if an id is present but malformed, writing it as
    // a field then reports the error.
    const std::optional<std::int64_t> key = id != values.end() ? json_integer(id->second) : std::nullopt;
    const std::span<const field_t> fields = record_fields(layout, static_cast<std::uint32_t>(key.value_or(0)));
    record_writer_t(place).write_fields(fields, values, record, reserved_ranges(layout.size, fields));
}

std::string record_text(const record_layout_t& layout, const std::uint8_t* record)
{
    // The key is read from the first four bytes only when the layout has a second field list, so
    // tables that do not begin with an id are not misread.
    const std::span<const field_t> fields =
        layout.keyed_fields.empty()
            ? layout.fields
            : record_fields(layout, static_cast<std::uint32_t>(platform::LoadLittleEndian(record, 4)));
    std::string line = fields_text(fields, record);
    for (const reserved_range_t& gap : reserved_ranges(layout.size, fields)) {
        const std::uint8_t* bytes = record + gap.offset;
        if (std::any_of(bytes, bytes + gap.size, [](std::uint8_t b) { return b != 0; })) {
            // Takes off the closing brace so that the member can be added. The comma needs no
            // test, because every field list names at least one field.
            line.pop_back();
            line += "," + quoted(gap.name) + ":" + quoted(hex_bytes(bytes, gap.size)) + "}";
        }
    }
    return line;
}

// The result refers into the source, so the parsed document must outlive its use.
const picojson::array& records_only(const picojson::value& source)
{
    if (!source.is<picojson::object>())
        throw data_error("the source is not an object with \"records\"");
    const picojson::object& top = source.get<picojson::object>();
    // Other members are refused so that a misspelt or misplaced one is reported instead of
    // ignored.
    for (const auto& member : top)
        if (member.first != "records")
            throw data_error("unknown member \"" + member.first + "\"");
    const auto records = top.find("records");
    if (records == top.end() || !records->second.is<picojson::array>())
        throw data_error("\"records\" must be an array");
    return records->second.get<picojson::array>();
}

}  // namespace rothmel::datatool
