// Reading single values of the tagged binary value format: the scalar decoding that every
// reader shares (tag layout, bounded payloads, text forms) and the accessors through which
// game code takes a number or a text from a stored value with a fallback.
//
// A value is addressed by its tag byte inside a buffer that ends at `end`; nothing here ever
// reads at or past `end`, whatever the bytes claim.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/basic_string.h"

namespace rothmel {

// Value types: bits 0-3 of a tag byte.
enum tagged_type_t : std::uint8_t {
    tagged_unknown = 0,
    tagged_null = 1,
    tagged_false = 2,
    tagged_true = 3,
    tagged_int = 4,
    tagged_uint = 5,
    tagged_real = 6,
    tagged_string = 7,
    tagged_array = 8,
    tagged_object = 9,
    tagged_binary = 10,
    tagged_string_ref = 11,
};

// Bit 7 of a tag: the innermost open container ends before this tag.
inline constexpr std::uint8_t tagged_close_mark = 0x80;

constexpr unsigned tagged_type_of(std::uint8_t tag) { return tag & 0x0Fu; }
constexpr unsigned tagged_width_class(std::uint8_t tag) { return (tag >> 4) & 7u; }
// Payload bytes after the tag: 0 for class 0, else 2^(class-1).
constexpr std::size_t tagged_payload_size(std::uint8_t tag)
{
    const unsigned w = tagged_width_class(tag);
    return w == 0 ? 0 : std::size_t{1} << (w - 1);
}

// The string table of a document: entry n is what a string reference with index n names. The
// entries view the document's bytes, which its readers keep as long as its values.
using tagged_string_table_t = std::vector<std::string_view>;

// A conversion's value and whether the stored value could be converted.
template <class T>
struct tagged_result_t {
    T value{};
    bool converted = false;
};

// A number as stored: the type decides which member holds it.
struct tagged_number_t {
    unsigned type = tagged_unknown;  // tagged_int, tagged_uint or tagged_real; else nothing
    std::int64_t sint = 0;
    std::uint64_t uint = 0;
    double real = 0.0;
};

// The first byte after the value whose tag is at `tag`: tag, payload and, for strings and
// binary blocks, the bytes the length names (low 32 bits of an 8-byte length). Clamped to end.
const std::uint8_t* skip_tagged_value(const std::uint8_t* tag, const std::uint8_t* end);

// The unsigned payload of classes 1-4 (1, 2, 4, 8 bytes), 0 for class 0; not converted for
// classes 5-7 or a payload that runs past end.
tagged_result_t<std::uint64_t> read_tagged_payload(const std::uint8_t* tag, const std::uint8_t* end);

// Signed, unsigned and real values with their payload inside the buffer; anything else gives
// {type unknown, not converted}.
tagged_result_t<tagged_number_t> read_tagged_number(const std::uint8_t* tag, const std::uint8_t* end);

// The bytes of a string (type 7) or of the table entry a reference (type 11) names.
tagged_result_t<std::string_view> tagged_string_bytes(const std::uint8_t* tag, const std::uint8_t* end,
                                                      const tagged_string_table_t* strings);

// The text form of a value: "null", "true", numbers in decimal, strings themselves,
// "binary(size:N)" for blocks (the byte text is UTF-8 where the data is).
tagged_result_t<std::string> tagged_value_to_text(const std::uint8_t* tag, const std::uint8_t* end,
                                                  const tagged_string_table_t* strings);

// Number conversions used by stored-value readers: integers and reals of every width convert,
// strings and references are read as decimal text; null, booleans, containers and binary
// blocks do not convert.
tagged_result_t<std::int32_t> tagged_value_to_int(const std::uint8_t* tag, const std::uint8_t* end,
                                                  const tagged_string_table_t* strings);
tagged_result_t<float> tagged_value_to_float(const std::uint8_t* tag, const std::uint8_t* end,
                                             const tagged_string_table_t* strings);
tagged_result_t<double> tagged_value_to_double(const std::uint8_t* tag, const std::uint8_t* end,
                                               const tagged_string_table_t* strings);

// Real to integer with C++-defined results: truncation toward zero, NaN 0, saturation at the
// 64-bit limits.
std::int64_t truncate_to_int64(double value);
// The same, saturating at the 32-bit limits.
std::int32_t truncate_to_int32(double value);

// One stored value: its tag, the end of its buffer and its document's string table. A view
// without a buffer stands for a missing value.
struct StoredValueView {
    const std::uint8_t* tag = nullptr;
    const std::uint8_t* end = nullptr;
    const tagged_string_table_t* strings = nullptr;

    bool present() const { return tag != nullptr && end != nullptr && tag < end; }
};

// Documents give their elements a view through an overload of stored_view found by lookup.
inline StoredValueView stored_view(const StoredValueView& view) { return view; }

std::int32_t DataValueToInt(const StoredValueView& view, std::int32_t fallback);
double DataValueToDouble(const StoredValueView& view, double fallback);
// The value's text form in the thread code page; empty for a missing value.
basic_string_t<char> DataValueToString(const StoredValueView& view);

// {next, end} over consecutive stored values; taking a value advances next.
template <class Iterator>
struct StoredValueRange {
    Iterator next;
    Iterator end;
};

// The next value of the range as an integer (or float), the fallback when it does not convert;
// an exhausted range gives the fallback and stays where it is.
template <class Iterator>
std::int32_t NextDataValueAsInt(StoredValueRange<Iterator>& range, std::int32_t fallback)
{
    if (range.next == range.end)
        return fallback;
    const StoredValueView view = stored_view(*range.next);
    ++range.next;
    return DataValueToInt(view, fallback);
}

template <class Iterator>
float NextDataValueAsFloat(StoredValueRange<Iterator>& range, float fallback)
{
    if (range.next == range.end)
        return fallback;
    const StoredValueView view = stored_view(*range.next);
    ++range.next;
    if (!view.present())
        return fallback;
    const auto result = tagged_value_to_float(view.tag, view.end, view.strings);
    return result.converted ? result.value : fallback;
}

}  // namespace rothmel
