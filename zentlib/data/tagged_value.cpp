#include "zentlib/data/tagged_value.h"

#include <cmath>

#include "base/numeric.h"

namespace rothmel {

namespace {

// The value as a 64-bit pattern: signed values sign-extended, unsigned zero-extended, reals
// truncated toward zero (saturated; NaN 0).
tagged_result_t<std::uint64_t> integer_bits(const std::uint8_t* tag, const std::uint8_t* end)
{
    const auto number = read_tagged_number(tag, end);
    if (!number.converted)
        return {};
    const tagged_number_t& n = number.value;
    switch (n.type) {
    case tagged_int:
        return {static_cast<std::uint64_t>(n.sint), true};
    case tagged_uint:
        return {n.uint, true};
    default:
        if (n.real >= 9223372036854775808.0) {
            // Above the signed range only an unsigned target can hold it.
            const double capped = std::fmin(n.real, 18446744073709549568.0);
            return {static_cast<std::uint64_t>(capped), true};
        }
        return {static_cast<std::uint64_t>(truncate_to_int64(n.real)), true};
    }
}

tagged_result_t<double> real_value(const std::uint8_t* tag, const std::uint8_t* end)
{
    const auto number = read_tagged_number(tag, end);
    if (!number.converted)
        return {};
    const tagged_number_t& n = number.value;
    switch (n.type) {
    case tagged_int:
        return {static_cast<double>(n.sint), true};
    case tagged_uint:
        return {static_cast<double>(n.uint), true};
    default:
        return {n.real, true};
    }
}

template <class T>
tagged_result_t<T> narrowed(const std::uint8_t* tag, const std::uint8_t* end)
{
    const auto bits = integer_bits(tag, end);
    return {static_cast<T>(bits.value), bits.converted};
}

}  // namespace

tagged_result_t<std::uint16_t> read_tagged_u16(const std::uint8_t* tag, const std::uint8_t* end,
                                               const tagged_string_table_t*)
{
    return narrowed<std::uint16_t>(tag, end);
}

tagged_result_t<std::int32_t> read_tagged_int(const std::uint8_t* tag, const std::uint8_t* end,
                                              const tagged_string_table_t*)
{
    const auto bits = narrowed<std::uint32_t>(tag, end);
    return {static_cast<std::int32_t>(bits.value), bits.converted};
}

tagged_result_t<std::uint32_t> read_tagged_uint(const std::uint8_t* tag, const std::uint8_t* end,
                                                const tagged_string_table_t*, bool raw)
{
    if (raw && tag != nullptr && tag < end) {
        const unsigned type = tagged_type_of(*tag);
        if (type == tagged_string || type == tagged_binary) {
            const auto length = read_tagged_payload(tag, end);
            return {static_cast<std::uint32_t>(length.value), length.converted};
        }
    }
    return narrowed<std::uint32_t>(tag, end);
}

tagged_result_t<std::int64_t> read_tagged_int64(const std::uint8_t* tag, const std::uint8_t* end,
                                                const tagged_string_table_t*)
{
    const auto bits = integer_bits(tag, end);
    return {static_cast<std::int64_t>(bits.value), bits.converted};
}

tagged_result_t<std::uint64_t> read_tagged_uint64(const std::uint8_t* tag, const std::uint8_t* end,
                                                  const tagged_string_table_t*)
{
    return integer_bits(tag, end);
}

tagged_result_t<float> read_tagged_float(const std::uint8_t* tag, const std::uint8_t* end,
                                         const tagged_string_table_t*)
{
    const auto value = real_value(tag, end);
    const std::optional<float> single = value.converted ? float_from_double(value.value) : std::nullopt;
    if (!single)
        return {};
    return {*single, true};
}

tagged_result_t<double> read_tagged_double(const std::uint8_t* tag, const std::uint8_t* end,
                                           const tagged_string_table_t*)
{
    return real_value(tag, end);
}

tagged_result_t<bool> tagged_value_to_bool(const std::uint8_t* tag, const std::uint8_t* end,
                                           const tagged_string_table_t*)
{
    if (tag == nullptr || tag >= end)
        return {};
    switch (tagged_type_of(*tag)) {
    case tagged_false:
        return {false, true};
    case tagged_true:
        return {true, true};
    case tagged_int:
    case tagged_uint:
    case tagged_real: {
        const auto number = read_tagged_number(tag, end);
        if (!number.converted)
            return {};
        const tagged_number_t& n = number.value;
        const bool nonzero = n.type == tagged_int ? n.sint != 0
                             : n.type == tagged_uint ? n.uint != 0
                                                     : n.real != 0.0;  // NaN counts as true
        return {nonzero, true};
    }
    case tagged_string:
    case tagged_binary:
        return {tagged_width_class(*tag) != 0, false};
    case tagged_string_ref:
        return {true, false};
    default:
        return {};
    }
}

tagged_result_t<byte_range_t> tagged_value_binary_range(const std::uint8_t* tag, const std::uint8_t* end,
                                                        const tagged_string_table_t*)
{
    if (tag == nullptr || tag >= end || tagged_type_of(*tag) != tagged_binary)
        return {};
    if (tagged_width_class(*tag) == 0)
        return {{tag + 1, tag + 1}, true};
    const auto length = read_tagged_payload(tag, end);
    if (!length.converted)
        return {};
    const std::uint8_t* first = tag + 1 + tagged_payload_size(*tag);
    const std::uint64_t n = length.value & 0xFFFFFFFFu;
    if (n > static_cast<std::uint64_t>(end - first))
        return {};
    return {{first, first + n}, true};
}

}  // namespace rothmel
