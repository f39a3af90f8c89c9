#include "base/stored_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/numeric.h"
#include "base/string_cast.h"

namespace rothmel {

namespace {

// Bytes left from p to end; p is never past end here.
std::size_t remaining(const std::uint8_t* p, const std::uint8_t* end)
{
    return static_cast<std::size_t>(end - p);
}

std::uint64_t load_little_endian(const std::uint8_t* p, std::size_t bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        value |= std::uint64_t{p[i]} << (8 * i);
    return value;
}

std::int64_t sign_extend(std::uint64_t value, std::size_t bytes)
{
    if (bytes >= 8)
        return static_cast<std::int64_t>(value);
    const unsigned shift = static_cast<unsigned>(64 - 8 * bytes);
    return static_cast<std::int64_t>(value << shift) >> shift;
}

bool valid_tag(const std::uint8_t* tag, const std::uint8_t* end)
{
    return tag != nullptr && end != nullptr && tag < end;
}

std::string format_text(const char* format, auto value)
{
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// Reals are shown as a wide stream shows them by default: general notation, 6 digits.
std::string real_text(double value) { return format_text("%g", value); }

tagged_result_t<std::string> number_text(const std::uint8_t* tag, const std::uint8_t* end)
{
    const unsigned w = tagged_width_class(*tag);
    const bool used_class = w <= 4 && !(tagged_type_of(*tag) == tagged_real && (w == 1 || w == 2));
    if (!used_class)
        return {};
    const auto number = read_tagged_number(tag, end);
    if (!number.converted)
        return {"0", false};  // the payload runs past the end
    const tagged_number_t& n = number.value;
    switch (n.type) {
    case tagged_int:
        return {w == 4 ? format_text("%lld", static_cast<long long>(n.sint))
                       : format_text("%d", static_cast<int>(n.sint)),
                true};
    case tagged_uint:
        return {w == 4 ? format_text("%llu", static_cast<unsigned long long>(n.uint))
                       : format_text("%u", static_cast<unsigned>(n.uint)),
                true};
    default:
        return {w == 0 ? std::string("0") : real_text(n.real), true};
    }
}

// Decimal text as a number, read by the C library in the locale the program runs in.
tagged_result_t<double> parse_decimal(std::string_view text)
{
    const std::string copy(text);
    char* stop = nullptr;
    const double value = std::strtod(copy.c_str(), &stop);
    if (stop == copy.c_str())
        return {};
    return {value, true};
}

// Numbers convert by width; strings and references are read as decimal text.
tagged_result_t<double> number_or_text(const std::uint8_t* tag, const std::uint8_t* end,
                                       const tagged_string_table_t* strings, std::int64_t* exact)
{
    if (!valid_tag(tag, end))
        return {};
    const unsigned type = tagged_type_of(*tag);
    if (type == tagged_string || type == tagged_string_ref) {
        const auto text = tagged_string_bytes(tag, end, strings);
        if (!text.converted)
            return {};
        const auto parsed = parse_decimal(text.value);
        if (parsed.converted && exact != nullptr)
            *exact = truncate_to_int64(parsed.value);
        return parsed;
    }
    const auto number = read_tagged_number(tag, end);
    if (!number.converted)
        return {};
    const tagged_number_t& n = number.value;
    if (exact != nullptr) {
        if (n.type == tagged_int)
            *exact = n.sint;
        else if (n.type == tagged_uint)
            *exact = static_cast<std::int64_t>(n.uint);
        else
            *exact = truncate_to_int64(n.real);
    }
    switch (n.type) {
    case tagged_int:
        return {static_cast<double>(n.sint), true};
    case tagged_uint:
        return {static_cast<double>(n.uint), true};
    default:
        return {n.real, true};
    }
}

}  // namespace

const std::uint8_t* skip_tagged_value(const std::uint8_t* tag, const std::uint8_t* end)
{
    if (!valid_tag(tag, end))
        return end;
    const std::size_t payload = tagged_payload_size(*tag);
    const std::size_t left = remaining(tag, end) - 1;
    if (payload > left)
        return end;
    std::size_t size = 1 + payload;
    const unsigned type = tagged_type_of(*tag);
    const unsigned w = tagged_width_class(*tag);
    if ((type == tagged_string || type == tagged_binary) && w >= 1 && w <= 4) {
        const std::uint64_t length = load_little_endian(tag + 1, payload) & 0xFFFFFFFFu;
        if (length > left - payload)
            return end;
        size += static_cast<std::size_t>(length);
    }
    return tag + size;
}

tagged_result_t<std::uint64_t> read_tagged_payload(const std::uint8_t* tag, const std::uint8_t* end)
{
    if (!valid_tag(tag, end))
        return {};
    const unsigned w = tagged_width_class(*tag);
    if (w > 4)
        return {};
    const std::size_t bytes = tagged_payload_size(*tag);
    if (bytes > remaining(tag, end) - 1)
        return {};
    return {load_little_endian(tag + 1, bytes), true};
}

tagged_result_t<tagged_number_t> read_tagged_number(const std::uint8_t* tag, const std::uint8_t* end)
{
    if (!valid_tag(tag, end))
        return {};
    const unsigned type = tagged_type_of(*tag);
    const unsigned w = tagged_width_class(*tag);
    if (type != tagged_int && type != tagged_uint && type != tagged_real)
        return {};
    if (type == tagged_real && (w == 1 || w == 2))
        return {};
    const auto payload = read_tagged_payload(tag, end);
    if (!payload.converted)
        return {};
    tagged_number_t n;
    n.type = type;
    const std::size_t bytes = tagged_payload_size(*tag);
    if (type == tagged_int) {
        n.sint = w == 0 ? 0 : sign_extend(payload.value, bytes);
    } else if (type == tagged_uint) {
        n.uint = payload.value;
    } else if (w == 3) {
        float f;
        const auto bits = static_cast<std::uint32_t>(payload.value);
        std::memcpy(&f, &bits, sizeof f);
        n.real = f;
    } else if (w == 4) {
        std::memcpy(&n.real, &payload.value, sizeof n.real);
    }
    return {n, true};
}

tagged_result_t<std::string_view> tagged_string_bytes(const std::uint8_t* tag, const std::uint8_t* end,
                                                      const tagged_string_table_t* strings)
{
    if (!valid_tag(tag, end))
        return {};
    const unsigned type = tagged_type_of(*tag);
    const unsigned w = tagged_width_class(*tag);
    if (type == tagged_string) {
        if (w == 0)
            return {std::string_view(), true};
        const auto length = read_tagged_payload(tag, end);
        if (!length.converted)
            return {};
        const std::uint8_t* text = tag + 1 + tagged_payload_size(*tag);
        const std::uint64_t n = length.value & 0xFFFFFFFFu;
        if (n > remaining(text, end))
            return {};
        return {std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(n)), true};
    }
    if (type == tagged_string_ref && w <= 3) {
        const auto index = read_tagged_payload(tag, end);
        if (!index.converted || strings == nullptr || index.value >= strings->size())
            return {};
        return {(*strings)[static_cast<std::size_t>(index.value)], true};
    }
    return {};
}

tagged_result_t<std::string> tagged_value_to_text(const std::uint8_t* tag, const std::uint8_t* end,
                                                  const tagged_string_table_t* strings)
{
    if (!valid_tag(tag, end))
        return {};
    const unsigned type = tagged_type_of(*tag);
    const unsigned w = tagged_width_class(*tag);
    switch (type) {
    case tagged_null:
        return w == 0 ? tagged_result_t<std::string>{"null", true} : tagged_result_t<std::string>{};
    case tagged_false:
        return w == 0 ? tagged_result_t<std::string>{"false", true} : tagged_result_t<std::string>{};
    case tagged_true:
        return w == 0 ? tagged_result_t<std::string>{"true", true} : tagged_result_t<std::string>{};
    case tagged_int:
    case tagged_uint:
    case tagged_real:
        return number_text(tag, end);
    case tagged_string:
    case tagged_string_ref: {
        const auto bytes = tagged_string_bytes(tag, end, strings);
        return {std::string(bytes.value), bytes.converted};
    }
    case tagged_array:
        return {"(array?)", false};
    case tagged_object:
        return {"(object?)", false};
    case tagged_binary: {
        const auto size = read_tagged_payload(tag, end);
        return {"binary(size:" + std::to_string(size.value & 0xFFFFFFFFu) + ")", false};
    }
    default:
        return {"unknown", false};
    }
}

std::int64_t truncate_to_int64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::int32_t truncate_to_int32(double value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(truncate_to_int64(value),
                                                               std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

tagged_result_t<std::int32_t> tagged_value_to_int(const std::uint8_t* tag, const std::uint8_t* end,
                                                  const tagged_string_table_t* strings)
{
    std::int64_t exact = 0;
    const auto result = number_or_text(tag, end, strings, &exact);
    if (!result.converted)
        return {};
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(exact)), true};
}

tagged_result_t<float> tagged_value_to_float(const std::uint8_t* tag, const std::uint8_t* end,
                                             const tagged_string_table_t* strings)
{
    const auto result = number_or_text(tag, end, strings, nullptr);
    const std::optional<float> single = result.converted ? float_from_double(result.value) : std::nullopt;
    if (!single)
        return {};
    return {*single, true};
}

tagged_result_t<double> tagged_value_to_double(const std::uint8_t* tag, const std::uint8_t* end,
                                               const tagged_string_table_t* strings)
{
    return number_or_text(tag, end, strings, nullptr);
}

std::int32_t DataValueToInt(const StoredValueView& view, std::int32_t fallback)
{
    if (!view.present())
        return fallback;
    const auto result = tagged_value_to_int(view.tag, view.end, view.strings);
    return result.converted ? result.value : fallback;
}

double DataValueToDouble(const StoredValueView& view, double fallback)
{
    if (!view.present())
        return fallback;
    const auto result = tagged_value_to_double(view.tag, view.end, view.strings);
    return result.converted ? result.value : fallback;
}

basic_string_t<char> DataValueToString(const StoredValueView& view)
{
    if (!view.present())
        return {};
    const std::string utf8 = tagged_value_to_text(view.tag, view.end, view.strings).value;
    return string_cast<char>(reinterpret_cast<const char8_t*>(utf8.data()), static_cast<std::int32_t>(utf8.size()));
}

}  // namespace rothmel
