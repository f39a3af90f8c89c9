// Small readers of single document values that the store's section readers share, the string
// hash that keys document members, and the narrow-to-wide cast the table loaders use for names.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "base/basic_string.h"
#include "zentlib/data/document.h"

namespace rothmel {

// {value, true} for a scalar that converts to an integer; {0, false} for null, containers and
// values without a number.
std::pair<std::int32_t, bool> tagged_value_try_int(const document_value_t& node);
tagged_result_t<std::uint32_t> tagged_value_try_uint(const document_value_t& node);
tagged_result_t<std::uint64_t> tagged_value_try_uint64(const document_value_t& node);
tagged_result_t<double> tagged_value_try_real(const document_value_t& node);
tagged_result_t<bool> tagged_value_try_bool(const document_value_t& node);

// [begin, end) of a binary value's payload; {null, null} for any other value or a payload that
// runs past its buffer.
std::pair<const std::uint8_t*, const std::uint8_t*> tagged_value_binary_span(const document_value_t& node);

// FNV-style hash over at most about ten sampled characters; never 0 (the null string hashes to
// 2166136261). Cached in the string's block after the first call.
std::uint32_t ref_string_hash(const basic_string_t<char>& text);
std::uint32_t ref_string_hash_2(const basic_string_t<char16_t>& text);

// A NUL-terminated text in the thread code page as a wide string; null gives the empty string.
std::u16string widen_cstring(const char* text);

}  // namespace rothmel
