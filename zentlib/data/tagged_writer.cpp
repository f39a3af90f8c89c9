/*
 * Builds a document in one growing byte vector, which a root and its nested handles share through
 * state_. Opening a container writes its tag at once, values follow, and closing leaves a mark
 * that the next tag absorbs. Nesting is carried by write order alone, so a nested handle must be
 * closed before its parent is written to or finished; otherwise the parent's values land inside
 * the child. With interning, non-empty strings up to 255 bytes collect in a side table that
 * take_document places before the values.
 */
#include "zentlib/data/tagged_writer.h"

#include <cmath>
#include <cstring>

#include "base/numeric.h"
#include "base/stored_values.h"

namespace rothmel {

namespace {

// Smallest class of an unsigned 32-bit value; also used for lengths and table indices.
unsigned unsigned_class(std::uint32_t v)
{
    if (v == 0)
        return 0;
    if (v <= 0xFFu)
        return 1;
    if (v <= 0xFFFFu)
        return 2;
    return 3;
}

// The ranges are those of signed fields: 200 needs class 2, because the single byte C8 would mean
// -56.
unsigned signed_class(std::int32_t v)
{
    if (v == 0)
        return 0;
    if (v >= -128 && v <= 127)
        return 1;
    if (v >= -32768 && v <= 32767)
        return 2;
    return 3;
}

// Whether x is an integer that a 32-bit (or 64-bit) signed integer holds exactly.
bool is_int32_value(double x)
{
    // The upper bound is exclusive because 2^31 itself does not fit; NaN and the infinities fail
    // the range test.
    return x >= -2147483648.0 && x < 2147483648.0 && x == std::trunc(x);
}

bool is_int64_value(double x)
{
    return x >= -9223372036854775808.0 && x < 9223372036854775808.0 && x == std::trunc(x);
}

}  // namespace

tagged_writer_t tagged_writer_t::begin_root(unsigned type, strings_t strings)
{
    auto state = std::make_shared<shared_state_t>();
    if (strings == strings_t::interned)
        state->interning = std::make_unique<intern_table_t>();
    tagged_writer_t root(std::move(state));
    root.put_tag(type, 0);
    return root;
}

tagged_writer_t tagged_writer_t::begin_root_array(strings_t strings) { return begin_root(tagged_array, strings); }

tagged_writer_t tagged_writer_t::begin_root_object(strings_t strings) { return begin_root(tagged_object, strings); }

// The moved-from handle keeps neither the state nor open_, so its destructor adds no second close
// mark.
tagged_writer_t::tagged_writer_t(tagged_writer_t&& other) noexcept
    : state_(std::move(other.state_)), open_(other.open_)
{
    other.open_ = false;
}

tagged_writer_t::~tagged_writer_t() { close(); }

tagged_writer_t tagged_writer_t::begin_array()
{
    put_tag(tagged_array, 0);
    // The child holds its own reference to the state, so the output lives as long as any handle on
    // it.
    return tagged_writer_t(state_);
}

tagged_writer_t tagged_writer_t::begin_object()
{
    put_tag(tagged_object, 0);
    return tagged_writer_t(state_);
}

// A second call does nothing, as open_ drops on the first. When closes follow one another, each
// pushes its own mark and only the last can merge with a later tag.
void tagged_writer_t::close()
{
    if (!open_ || !state_)
        return;
    state_->out.push_back(tagged_close_mark);
    state_->pending_close = true;
    open_ = false;
}

// The type takes bits 0-3 and the width class bits 4-6, so the close mark has to lie outside them.
// After a close, the mark byte is replaced rather than followed: ending a nested array and then
// writing 2 gives one byte holding int tag and mark, then 02.
void tagged_writer_t::put_tag(unsigned type, unsigned width_class)
{
    const auto tag = static_cast<std::uint8_t>((type & 0x0Fu) | ((width_class & 7u) << 4));
    if (state_->pending_close) {
        state_->out.back() = static_cast<std::uint8_t>(tag | tagged_close_mark);
        state_->pending_close = false;
    } else {
        state_->out.push_back(tag);
    }
}

void tagged_writer_t::put_sized(unsigned type, unsigned width_class, std::uint64_t payload)
{
    put_tag(type, width_class);
    // Classes 0 to 4 take 0, 1, 2, 4 and 8 bytes, low byte first: 300 in class 2 becomes 2C 01.
    const std::size_t bytes = width_class == 0 ? 0 : std::size_t{1} << (width_class - 1);
    for (std::size_t i = 0; i < bytes; ++i)
        state_->out.push_back(static_cast<std::uint8_t>(payload >> (8 * i)));
}

void tagged_writer_t::put_unsigned32(unsigned type, std::uint32_t value)
{
    put_sized(type, unsigned_class(value), value);
}

void tagged_writer_t::put_signed32(std::int32_t value)
{
    // Negative values keep their low bytes: -2 is FFFFFFFE, and class 1 writes just FE.
    put_sized(tagged_int, signed_class(value), static_cast<std::uint32_t>(value));
}

void tagged_writer_t::put_null() { put_tag(tagged_null, 0); }

void tagged_writer_t::put_bool(bool value) { put_tag(value ? tagged_true : tagged_false, 0); }

void tagged_writer_t::put_int(std::int32_t value) { put_signed32(value); }

void tagged_writer_t::put_uint(std::uint32_t value) { put_unsigned32(tagged_uint, value); }

void tagged_writer_t::put_int64(std::int64_t value)
{
    if (value >= INT32_MIN && value <= INT32_MAX)
        put_signed32(static_cast<std::int32_t>(value));
    else
        put_sized(tagged_int, 4, static_cast<std::uint64_t>(value));
}

void tagged_writer_t::put_uint64(std::uint64_t value)
{
    // Any bit above the low 32 forces the 8-byte class, since there is none between 4 and 8 bytes.
    if (value >> 32)
        put_sized(tagged_uint, 4, value);
    else
        put_unsigned32(tagged_uint, static_cast<std::uint32_t>(value));
}

void tagged_writer_t::put_float(float value)
{
    // 3.0 goes out as the integer 3, a tag and one byte instead of a tag and four.
    if (is_int32_value(value)) {
        put_signed32(static_cast<std::int32_t>(value));
        return;
    }
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    put_sized(tagged_real, 3, bits);
}

void tagged_writer_t::put_double(double value)
{
    if (is_int64_value(value)) {
        put_int64(static_cast<std::int64_t>(value));
        return;
    }
    const std::optional<float> single = float_from_double(value);
    // Four bytes suffice when the float widens back to the same double: 0.5 does, 0.1 does not and
    // takes 8. Non-finite values need their own test because NaN never equals itself.
    if (single && (!std::isfinite(value) || static_cast<double>(*single) == value)) {
        std::uint32_t bits;
        std::memcpy(&bits, &*single, sizeof bits);
        put_sized(tagged_real, 3, bits);
        return;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    put_sized(tagged_real, 4, bits);
}

void tagged_writer_t::put_bytes(unsigned type, const std::uint8_t* data, std::size_t size)
{
    // Lengths take the unsigned 32-bit rule; the format reads only 32 bits of a length.
    put_unsigned32(type, static_cast<std::uint32_t>(size));
    state_->out.insert(state_->out.end(), data, data + size);
}

void tagged_writer_t::put_interned(std::string_view text)
{
    intern_table_t& table = *state_->interning;
    // The size is evaluated before the insertion, so the first string gets index 0 and indices
    // follow the order of entries in bytes. A repeated text finds its old index and adds no entry.
    auto [it, added] = table.index.try_emplace(std::string(text), static_cast<std::uint32_t>(table.index.size()));
    if (added) {
        if (table.bytes.empty()) {
            table.bytes.reserve(4096);
            table.bytes.push_back(0x00);
        }
        // The length has a single byte, hence the 255-byte limit in put_string.
        table.bytes.push_back(static_cast<std::uint8_t>(text.size()));
        table.bytes.insert(table.bytes.end(), text.begin(), text.end());
    }
    put_unsigned32(tagged_string_ref, it->second);
}

void tagged_writer_t::put_string(const char* text, std::ptrdiff_t length)
{
    if (text == nullptr)
        put_string(std::string_view());
    else if (length < 0)
        put_string(std::string_view(text));
    else
        put_string(std::string_view(text, static_cast<std::size_t>(length)));
}

void tagged_writer_t::put_string(std::string_view text)
{
    // Empty text stays inline, since a zero length byte would be indistinguishable from the end of
    // the table.
    if (state_->interning && !text.empty() && text.size() <= 255)
        put_interned(text);
    else
        put_bytes(tagged_string, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void tagged_writer_t::put_binary(const std::uint8_t* begin, const std::uint8_t* end)
{
    put_bytes(tagged_binary, begin, static_cast<std::size_t>(end - begin));
}

// Closes this handle only, so nested handles must be closed already. The shared state is left
// empty.
std::vector<std::uint8_t> tagged_writer_t::take_document()
{
    close();
    std::vector<std::uint8_t> document;
    intern_table_t* table = state_->interning.get();
    if (table != nullptr && !table->index.empty()) {
        document = std::move(table->bytes);
        // This zero ends the table: with just "ab" interned, the document starts 00 02 61 62 00
        // and the root tag follows. If nothing was interned, it starts with the root tag.
        document.push_back(0x00);
        document.insert(document.end(), state_->out.begin(), state_->out.end());
        state_->out.clear();
    } else {
        document = std::move(state_->out);
    }
    state_->out = {};
    // A close mark left pending would make a later put_tag call back() on an empty vector.
    state_->pending_close = false;
    if (table != nullptr) {
        table->index.clear();
        table->bytes = {};
    }
    return document;
}

void tagged_writer_t::finish(std::vector<std::uint8_t>& out) { out = take_document(); }

void tagged_writer_t::finish_append(std::vector<std::uint8_t>& out)
{
    std::vector<std::uint8_t> document = take_document();
    // An empty target takes over the buffer; otherwise the bytes are copied behind the existing
    // ones.
    if (out.empty())
        out = std::move(document);
    else
        out.insert(out.end(), document.begin(), document.end());
}

}  // namespace rothmel
