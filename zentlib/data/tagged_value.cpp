/*
 * Turns the value behind a tag byte into an integer, float, double, bool or byte range, given the
 * end of the buffer it sits in. Apart from raw lengths, the integer readers go through narrowed,
 * which gets a 64-bit pattern and keeps the low bits the target has; the floating readers go
 * through real_value. Failure travels in the converted flag, so callers must test it before using
 * the value. The string table argument has no influence on the results.
 */
#include "zentlib/data/tagged_value.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

#include "base/numeric.h"
#include "zentlib/data/log_lines.h"

namespace rothmel {

namespace {

// An integer as a 64-bit pattern: signed values sign-extended, unsigned zero-extended.
std::uint64_t integer_pattern(const tagged_number_t& n)
{
    return n.type == tagged_int ? static_cast<std::uint64_t>(n.sint) : n.uint;
}

// A real read into an integer field of `bits` bits: truncated toward zero, kept inside what the
// field holds (for an unsigned field, also the negative values of its signed twin, as negative
// integers are). Past that, or NaN, it saturates at the nearer limit (NaN 0) and is logged.
std::uint64_t real_pattern(double real, int bits, bool is_signed)
{
    // For 16 bits the upper bound is 65536 unsigned or 32768 signed, and the lower one -32768:
    // -1.0 into an unsigned field gives the pattern of 65535, while 70000.0 saturates at 65535.
    const double upper = std::ldexp(1.0, is_signed ? bits - 1 : bits);
    const double lower = -std::ldexp(1.0, bits - 1);
    // NaN fails these comparisons and drops to the logging path. From 2^63 up the cast goes
    // straight to unsigned, since int64 cannot hold the value; below that it passes through int64,
    // because casting a negative double directly to unsigned is undefined.
    if (real >= lower && real < upper)
        return real >= 9223372036854775808.0 ? static_cast<std::uint64_t>(real)
                                             : static_cast<std::uint64_t>(static_cast<std::int64_t>(real));
    char text[32];
    std::snprintf(text, sizeof text, "%g", real);
    log_line_t("zentlib/data/tagged_value", __LINE__, log_line_t::error)
        << "number out of range of a " << bits << "-bit integer, saturated: " << text;
    if (std::isnan(real))
        return 0;
    // Shifting all ones right also works for 64 bits, where a mask built from 1 << 64 would be
    // undefined.
    if (real > 0)
        return is_signed ? (std::uint64_t{1} << (bits - 1)) - 1 : ~std::uint64_t{0} >> (64 - bits);
    // The power is taken one bit short and doubled after negation, so 64 bits stay inside int64:
    // -(2^62) * 2 is -2^63, while +2^63 would not fit.
    return static_cast<std::uint64_t>(-(std::int64_t{1} << (bits - 2)) * 2);
}

// Integers wrap to the low bits of T, so 70000 read as uint16 gives 4464; reals saturate instead.
template <class T>
tagged_result_t<T> narrowed(const std::uint8_t* tag, const std::uint8_t* end)
{
    const auto number = read_tagged_number(tag, end);
    if (!number.converted)
        return {};
    const tagged_number_t& n = number.value;
    // digits leaves out the sign bit, so adding is_signed restores the full width: 31 + 1 = 32 for
    // int32, 16 + 0 for uint16.
    const std::uint64_t pattern = n.type == tagged_int || n.type == tagged_uint
                                      ? integer_pattern(n)
                                      : real_pattern(n.real, std::numeric_limits<T>::digits + std::is_signed_v<T>,
                                                     std::is_signed_v<T>);
    return {static_cast<T>(pattern), true};
}

// Integers beyond 2^53 in magnitude can lose low bits here, as a double has 53 bits of precision.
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

}  // namespace

tagged_result_t<std::uint16_t> read_tagged_u16(const std::uint8_t* tag, const std::uint8_t* end,
                                               const tagged_string_table_t*)
{
    return narrowed<std::uint16_t>(tag, end);
}

tagged_result_t<std::int32_t> read_tagged_int(const std::uint8_t* tag, const std::uint8_t* end,
                                              const tagged_string_table_t*)
{
    return narrowed<std::int32_t>(tag, end);
}

tagged_result_t<std::uint32_t> read_tagged_uint(const std::uint8_t* tag, const std::uint8_t* end,
                                                const tagged_string_table_t*, bool raw)
{
    // This branch dereferences the tag itself, so it needs its own null and range test; other
    // types fall through to the numeric path.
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
    return narrowed<std::int64_t>(tag, end);
}

tagged_result_t<std::uint64_t> read_tagged_uint64(const std::uint8_t* tag, const std::uint8_t* end,
                                                  const tagged_string_table_t*)
{
    return narrowed<std::uint64_t>(tag, end);
}

tagged_result_t<float> read_tagged_float(const std::uint8_t* tag, const std::uint8_t* end,
                                         const tagged_string_table_t*)
{
    const auto value = real_value(tag, end);
    // A double for which float_from_double returns nothing is reported as not converted, although
    // the number itself was read.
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
    // Width class 0 stands for length zero, so emptiness shows in the tag alone.
    case tagged_string:
    case tagged_binary:
        return {tagged_width_class(*tag) != 0, false};
    // A reference counts as non-empty without a table lookup; tagged_writer_t writes empty strings
    // inline, never as references.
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
    // An empty block has no length bytes; its range is empty but non-null and still counts as
    // converted.
    if (tagged_width_class(*tag) == 0)
        return {{tag + 1, tag + 1}, true};
    const auto length = read_tagged_payload(tag, end);
    if (!length.converted)
        return {};
    const std::uint8_t* first = tag + 1 + tagged_payload_size(*tag);
    // The length is cut to 32 bits, then compared with the bytes left before first + n is formed:
    // with 10 bytes left, a length of 11 fails.
    const std::uint64_t n = length.value & 0xFFFFFFFFu;
    if (n > static_cast<std::uint64_t>(end - first))
        return {};
    return {{first, first + n}, true};
}

}  // namespace rothmel
