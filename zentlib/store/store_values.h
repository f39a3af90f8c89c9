// Conversions between stored values and plain ones that the store's readers and the battle's
// state writer share, and the bounded formatting of item names and messages.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/stored_values.h"
#include "zentlib/data/document.h"
#include "zentlib/data/xorshift.h"

namespace rothmel {

class tagged_writer_t;

// As DataValueToInt: numbers of every width (reals truncated), strings parsed as numbers.
std::uint64_t DataValueToUInt64(const StoredValueView& view, std::uint64_t fallback);
std::uint32_t DataValueToUInt(const StoredValueView& view, std::uint32_t fallback);

// The 16 bytes of the member "seeds" when it is a binary of exactly 16 bytes.
bool read_key_seeds(std::uint8_t (&out)[16], const document_object_t& object);
bool read_key_uint64(std::uint64_t& out, const document_object_t& object, std::string_view key);
void put_key_uint64(tagged_writer_t& writer, std::string_view key, std::uint64_t value);

// The element at next: null empties the slot (true); a number becomes the slot engine's state
// (true); anything else, or the end, leaves the slot (false). next moves past what was read.
bool read_optional_engine(const document_value_t*& next, const document_value_t* end,
                          std::shared_ptr<Xorshift::xorshift_t<64>>& slot);

// A program format into a fixed buffer, cut safely (always terminated) when it does not fit.
int format_wide(char16_t (&buffer)[32768], const char16_t* format, ...);
int format_wide_short(char16_t (&buffer)[128], const char16_t* format, ...);

// A text from data that stands for a format with one argument: its first %s (or %d) takes the
// argument, "%%" gives "%", and every other % sequence stays as it is. The text itself is never
// handed to a formatter.
std::u16string fill_data_text(std::u16string_view text, std::u16string_view argument);

}  // namespace rothmel
