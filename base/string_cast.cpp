/*
 * Binds pairs of character types to code page conversions, with char meaning CP_THREAD_ACP and
 * char8_t meaning CP_UTF8. string_cast_t::make calls a Convert overload twice, first with a null
 * buffer and capacity 0 to measure, then with room for the measured count plus a terminator. Count
 * drops the HRESULT, so callers see a failure as a count of 0 and return an empty result.
 */
#include "base/string_cast.h"

#include "base/trans_code.h"

namespace rothmel {

namespace string_detail {

namespace {

// A failed conversion writes a terminator at its count when there is room.
template <class C>
std::uint32_t Count(TRANS_CODE::result_t result, C* out, std::int32_t capacity)
{
    // TRANS_CODE reports failures with count 0, so the terminator goes to out[0]; a measuring call
    // has a null out and writes nothing.
    if (FAILED(result.hr) && out && result.count < capacity)
        out[result.count] = 0;
    return static_cast<std::uint32_t>(result.count);
}

}  // namespace

// Lengths above INT_MAX arrive here as -1 from CheckedLength, which the work_t constructor
// rejects.
void ThrowLimit(const char* to, const char* from, const char* what)
{
    throw std::length_error(std::string("string_cast_t<") + to + "," + from + ">::work_t<R> " +
                            what + " limit is std::numeric_limits<int>::max().");
}

std::uint32_t Convert(char16_t* out, std::int32_t capacity, const char* text, std::int32_t length)
{
    return Count(TRANS_CODE::ToWide(CP_THREAD_ACP, text, length, out, capacity), out, capacity);
}

std::uint32_t Convert(char16_t* out, std::int32_t capacity, const char8_t* text, std::int32_t length)
{
    return Count(TRANS_CODE::Utf8ToWide(text, length, out, capacity), out, capacity);
}

std::uint32_t Convert(char* out, std::int32_t capacity, const char16_t* text, std::int32_t length)
{
    return Count(TRANS_CODE::FromWide(out, capacity, CP_THREAD_ACP, text, length), out, capacity);
}

std::uint32_t Convert(char8_t* out, std::int32_t capacity, const char16_t* text, std::int32_t length)
{
    char* bytes = reinterpret_cast<char*>(out);
    return Count(TRANS_CODE::FromWide(bytes, capacity, CP_UTF8, text, length), bytes, capacity);
}

std::uint32_t Convert(char8_t* out, std::int32_t capacity, const char* text, std::int32_t length)
{
    char* bytes = reinterpret_cast<char*>(out);
    // When the thread code page is itself UTF-8, ConvertString sees equal pages and copies the
    // bytes.
    return Count(TRANS_CODE::ConvertString(bytes, capacity, CP_UTF8, text, length, CP_THREAD_ACP),
                 bytes, capacity);
}

std::uint32_t Convert(char* out, std::int32_t capacity, const char8_t* text, std::int32_t length)
{
    return Count(TRANS_CODE::ConvertString(out, capacity, CP_THREAD_ACP,
                                           reinterpret_cast<const char*>(text), length, CP_UTF8),
                 out, capacity);
}

}  // namespace string_detail

void append_narrow_as_wide(std::u16string& sink, const basic_string_t<char>& text)
{
    // A failed conversion gives an empty text, which leaves the sink's contents unchanged.
    const basic_string_t<char16_t> wide = string_cast<char16_t>(text);
    sink.append(wide.view());
}

void append_narrow_as_wide(std::basic_ostream<char16_t>& sink, const basic_string_t<char>& text)
{
    const basic_string_t<char16_t> wide = string_cast<char16_t>(text);
    sink.write(wide.c_str(), wide.length());
}

}  // namespace rothmel
