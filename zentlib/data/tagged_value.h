// Conversions of one tagged value (addressed by its tag byte inside a buffer) to the types the
// readers want. None of them throws: each reports whether the value could be converted, and a
// value that could not gives 0 (or an empty result).
#pragma once
#include <cstdint>
#include <utility>

#include "base/stored_values.h"

namespace rothmel {

using byte_range_t = std::pair<const std::uint8_t*, const std::uint8_t*>;

// Integers and reals of every width, narrowed by two's complement (reals truncated toward
// zero); strings and every other type do not convert.
tagged_result_t<std::uint16_t> read_tagged_u16(const std::uint8_t* tag, const std::uint8_t* end,
                                               const tagged_string_table_t* strings);
tagged_result_t<std::int32_t> read_tagged_int(const std::uint8_t* tag, const std::uint8_t* end,
                                              const tagged_string_table_t* strings);
// With raw set, the length of a string or binary block is read as the value too.
tagged_result_t<std::uint32_t> read_tagged_uint(const std::uint8_t* tag, const std::uint8_t* end,
                                                const tagged_string_table_t* strings, bool raw = false);
tagged_result_t<std::int64_t> read_tagged_int64(const std::uint8_t* tag, const std::uint8_t* end,
                                                const tagged_string_table_t* strings);
tagged_result_t<std::uint64_t> read_tagged_uint64(const std::uint8_t* tag, const std::uint8_t* end,
                                                  const tagged_string_table_t* strings);
tagged_result_t<float> read_tagged_float(const std::uint8_t* tag, const std::uint8_t* end,
                                         const tagged_string_table_t* strings);
tagged_result_t<double> read_tagged_double(const std::uint8_t* tag, const std::uint8_t* end,
                                           const tagged_string_table_t* strings);

// Booleans as themselves, numbers compared with zero; a non-empty string or block is true but
// not converted.
tagged_result_t<bool> tagged_value_to_bool(const std::uint8_t* tag, const std::uint8_t* end,
                                           const tagged_string_table_t* strings);

// The bytes of a binary block.
tagged_result_t<byte_range_t> tagged_value_binary_range(const std::uint8_t* tag, const std::uint8_t* end,
                                                        const tagged_string_table_t* strings);

}  // namespace rothmel
