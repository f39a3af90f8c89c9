/*
 * Converts between JSON values and the integers, reals, texts and bytes that the table code works
 * with. The parsing helpers return an empty optional for input they cannot take, which leaves the
 * wording of the error to the caller. float_text and double_text share one search for the shortest
 * digits, and parse_hex_bytes reads back what hex_bytes writes.
 */
#include "tools/datatool/json_values.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/codepage.h"

namespace rothmel::datatool {

namespace {

// Adds a digit at a time until the text reads back as the same Real: 0.1f stops at "0.1", 100 at
// "1e+02". The callers' limits of 9 and 17 digits are enough for any finite float and double. A
// NaN equals nothing, so the loop simply runs out and keeps its last text.
template <class Real>
std::string shortest_text(Real value, int max_digits)
{
    char text[48];
    for (int digits = 1; digits <= max_digits; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (static_cast<Real>(std::strtod(text, nullptr)) == value)
            break;
    }
    std::string result(text);
    // "3" becomes "3.0" here, while the "n" in the set keeps "inf" and "nan" as they are.
    if (result.find_first_of(".en") == std::string::npos)
        result += ".0";
    return result;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::int64_t> json_integer(const picojson::value& value)
{
    if (value.is<std::int64_t>())
        return value.get<std::int64_t>();
    if (value.is<double>()) {
        const double d = value.get<double>();
        // The bound lies just under 2^63, beyond which the cast would be undefined. It also turns
        // away infinities, which pass the trunc test; a NaN already fails that one.
        if (d == std::trunc(d) && std::fabs(d) < 9.2e18)
            return static_cast<std::int64_t>(d);
        return std::nullopt;
    }
    if (value.is<std::string>()) {
        const std::string& text = value.get<std::string>();
        if (text.empty())
            return std::nullopt;
        errno = 0;
        char* stop = nullptr;
        const bool negative = text[0] == '-';
        // Base 0 accepts "0x" for hexadecimal and a leading 0 for octal, so "010" is 8. Texts
        // without a minus are read as unsigned to admit all 64 bits: "0xFFFFFFFFFFFFFFFF" comes
        // out as -1.
        const std::int64_t result = negative ? std::strtoll(text.c_str(), &stop, 0)
                                             : static_cast<std::int64_t>(std::strtoull(text.c_str(), &stop, 0));
        // errno reports a value out of range; a stop before the terminator means leftover
        // characters, as in "12x".
        if (errno != 0 || stop == nullptr || *stop != '\0')
            return std::nullopt;
        return result;
    }
    return std::nullopt;
}

std::optional<double> json_real(const picojson::value& value)
{
    if (value.is<double>() || value.is<std::int64_t>())
        return value.get<double>();
    return std::nullopt;
}

bool is_not_a_number(const picojson::value& value)
{
    return value.is<std::string>() && value.get<std::string>() == kNotANumber;
}

std::string float_text(float value) { return shortest_text(value, 9); }

std::string double_text(double value) { return shortest_text(value, 17); }

std::string quoted(std::string_view text) { return picojson::value(std::string(text)).serialize(); }

bool is_utf8(std::string_view bytes)
{
    // The empty text is accepted up front, since a converted length of 0 would count as failure.
    // The size check protects the narrowing to int.
    return bytes.empty() || (bytes.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()) &&
                             platform::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                                           static_cast<int>(bytes.size()), nullptr, 0) > 0);
}

std::string hex_bytes(const std::uint8_t* data, std::size_t size)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text.push_back(digits[data[i] >> 4]);
        text.push_back(digits[data[i] & 0xF]);
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> parse_hex_bytes(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hex_digit(text[i]);
        const int low = hex_digit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "2f" gives 2 << 4 | 15 = 47.
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
}

}  // namespace rothmel::datatool
