/*
 * Converts values read from a parsed document into plain integers, key bytes and random engine
 * states, and builds bounded or filled wide texts. The integer readers all go through
 * DataValueToUInt64, so they share its treatment of negatives, reals, strings and absent values.
 * The readers that return bool report whether a value was taken.
 */
#include "zentlib/store/store_values.h"

#include <cstdarg>
#include <cstdlib>

#include "platform/format.h"
#include "zentlib/data/tagged_value_utilities.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel {

namespace {

template <std::size_t N>
int vformat_bounded(char16_t (&buffer)[N], const char16_t* format, va_list args)
{
    return platform::vformat_to(buffer, N, format, args);
}

}  // namespace

// Tries the value as a number first and as text only when that fails. A number of a type not
// listed here gives the fallback at once, without the text attempt.
std::uint64_t DataValueToUInt64(const StoredValueView& view, std::uint64_t fallback)
{
    if (!view.present())
        return fallback;
    const auto number = read_tagged_number(view.tag, view.end);
    if (number.converted) {
        switch (number.value.type) {
        case tagged_int:
            // A negative integer wraps: -1 becomes 18446744073709551615.
            return static_cast<std::uint64_t>(number.value.sint);
        case tagged_uint:
            return number.value.uint;
        case tagged_real:
            return static_cast<std::uint64_t>(truncate_to_int64(number.value.real));
        default:
            return fallback;
        }
    }
    const auto text = tagged_string_bytes(view.tag, view.end, view.strings);
    if (!text.converted || text.value.empty())
        return fallback;
    // strtoull needs a terminated string, which a view into the document bytes does not promise,
    // hence the copy.
    const std::string digits(text.value);
    char* stop = nullptr;
    const std::uint64_t value = std::strtoull(digits.c_str(), &stop, 10);
    // An unmoved stop means no digits were found. Trailing text is ignored, so "12ab" gives 12
    // while "ab" gives the fallback.
    return stop != digits.c_str() ? value : fallback;
}

std::uint32_t DataValueToUInt(const StoredValueView& view, std::uint32_t fallback)
{
    // Keeps the low 32 bits, so 4294967297 gives 1.
    return static_cast<std::uint32_t>(DataValueToUInt64(view, fallback));
}

bool read_key_seeds(std::uint8_t (&out)[16], const document_object_t& object)
{
    const document_value_t* member = object.find("seeds");
    if (member == nullptr)
        return false;
    const auto [begin, end] = tagged_value_binary_span(*member);
    if (begin == nullptr || end - begin != 16)
        return false;
    std::copy(begin, end, out);
    return true;
}

bool read_key_uint64(std::uint64_t& out, const document_object_t& object, std::string_view key)
{
    const document_value_t* member = object.find(key);
    if (member == nullptr)
        return false;
    // A member that is there but unreadable sets out to 0 and still counts as found; out keeps its
    // value only when the key is absent.
    out = DataValueToUInt64(stored_view(*member), 0);
    return true;
}

void put_key_uint64(tagged_writer_t& writer, std::string_view key, std::uint64_t value)
{
    writer.put_string(key);
    writer.put_uint64(value);
}

bool read_optional_engine(const document_value_t*& next, const document_value_t* end,
                          std::shared_ptr<Xorshift::xorshift_t<64>>& slot)
{
    if (next == end)
        return false;
    // Moves on before the type is known, so an element that fails to convert is consumed too.
    const document_value_t& element = *next++;
    if (element.scalar_type() == tagged_null) {
        slot.reset();
        return true;
    }
    const auto state = tagged_value_try_uint64(element);
    if (!state.converted)
        return false;
    // An existing engine is changed in place, so everyone sharing it sees the new state.
    if (!slot)
        slot = std::make_shared<Xorshift::xorshift_t<64>>();
    slot->set_state(state.value);
    return true;
}

int format_wide(char16_t (&buffer)[32768], const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = vformat_bounded(buffer, format, args);
    va_end(args);
    return written;
}

int format_wide_short(char16_t (&buffer)[128], const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = vformat_bounded(buffer, format, args);
    va_end(args);
    return written;
}

std::u16string fill_data_text(std::u16string_view text, std::u16string_view argument)
{
    std::u16string out;
    out.reserve(text.size() + argument.size());
    bool filled = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A % at the very end is copied as it is, which keeps text[i + 1] in range.
        if (text[i] != u'%' || i + 1 >= text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char16_t next = text[i + 1];
        if (next == u'%') {
            out.push_back(u'%');
            ++i;
        } else if (!filled && (next == u's' || next == u'd' || next == u'S')) {
            // The argument is not scanned again: "%d%% %s" with "a%s" gives "a%s% %s".
            out.append(argument);
            filled = true;
            ++i;
        } else {
            out.push_back(u'%');
        }
    }
    return out;
}

}  // namespace rothmel
