// Small JSON helpers shared by the data tool's commands: numbers in C notation, texts of reals
// that read back exactly, hexadecimal byte strings.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace rothmel::datatool {

// An integer from a JSON number or a string such as "0x21000060" or "-3".
std::optional<std::int64_t> json_integer(const picojson::value& value);
// The text that stands for a NaN real ("not set" in tables that use it so).
inline constexpr const char* kNotANumber = "nan";
bool is_not_a_number(const picojson::value& value);
// A real from a JSON number.
std::optional<double> json_real(const picojson::value& value);

// The shortest text that reads back as the same float (or double), always with a point or an
// exponent so that it reads back as a real.
std::string float_text(float value);
std::string double_text(double value);
// A JSON string literal.
std::string quoted(std::string_view text);
// Whether the bytes are well-formed UTF-8 (the empty text is).
bool is_utf8(std::string_view bytes);

std::string hex_bytes(const std::uint8_t* data, std::size_t size);
std::optional<std::vector<std::uint8_t>> parse_hex_bytes(std::string_view text);

}  // namespace rothmel::datatool
