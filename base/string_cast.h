// Casts between the three character types of the program: char16_t (UTF-16), char8_t (UTF-8)
// and char (the thread code page). A failed conversion gives an empty result, never an
// exception; only lengths beyond the signed 32-bit range throw std::length_error.
//
//   string_cast<char16_t>(narrow)                 basic_string_t<char16_t> from char or char8_t
//   string_cast<char8_t>(std::u16string)          basic_string_t<char8_t> from char16_t
//   string_cast<char>(utf8)                       basic_string_t<char> in the thread code page
//   string_cast<char8_t, std::string>("text")     UTF-8 in a standard narrow string from char
#pragma once
#include <climits>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/basic_string.h"

namespace rothmel {

namespace string_detail {

template <class C>
constexpr const char* TypeName()
{
    if constexpr (std::is_same_v<C, char16_t>)
        return "wchar_t";
    else if constexpr (std::is_same_v<C, char8_t>)
        return "char8_t";
    else
        return "char";
}

[[noreturn]] void ThrowLimit(const char* to, const char* from, const char* what);

// The conversion of the (To, From) pair; count of To characters (0 on failure).
std::uint32_t Convert(char16_t* out, std::int32_t capacity, const char* text, std::int32_t length);
std::uint32_t Convert(char16_t* out, std::int32_t capacity, const char8_t* text, std::int32_t length);
std::uint32_t Convert(char* out, std::int32_t capacity, const char16_t* text, std::int32_t length);
std::uint32_t Convert(char8_t* out, std::int32_t capacity, const char16_t* text, std::int32_t length);
std::uint32_t Convert(char8_t* out, std::int32_t capacity, const char* text, std::int32_t length);
std::uint32_t Convert(char* out, std::int32_t capacity, const char8_t* text, std::int32_t length);

template <class Result>
struct result_traits;

template <class C>
struct result_traits<basic_string_t<C>> {
    using char_t = C;
};

template <class C>
struct result_traits<std::basic_string<C>> {
    using char_t = C;
};

}  // namespace string_detail

template <class To, class From>
struct string_cast_t {
    // Converts a source into any buffer it is given, or measures without one.
    class work_t {
    public:
        work_t(const From* text, std::int32_t length) : text_(text), length_(length)
        {
            if (length < 0)
                string_detail::ThrowLimit(string_detail::TypeName<To>(),
                                          string_detail::TypeName<From>(), "length");
            if (!text_)
                length_ = 0;
        }

        // A null buffer with capacity 0 returns the characters needed (terminator excluded);
        // with a buffer, writes the text and a terminator and returns the characters written.
        std::uint32_t operator()(To* buffer, std::int32_t capacity) const
        {
            if (capacity < 0)
                string_detail::ThrowLimit(string_detail::TypeName<To>(),
                                          string_detail::TypeName<From>(), "size");
            if (length_ == 0) {
                if (buffer && capacity > 0)
                    buffer[0] = 0;
                return 0;
            }
            return string_detail::Convert(buffer, capacity, text_, length_);
        }

    private:
        const From* text_;
        std::int32_t length_;
    };

    // A new Result (basic_string_t or std::basic_string of a character type the size of To).
    template <class Result>
    static Result make(const From* text, std::int32_t length)
    {
        using char_t = typename string_detail::result_traits<Result>::char_t;
        static_assert(sizeof(char_t) == sizeof(To));
        const work_t work(text, length);
        const std::uint32_t n = work(nullptr, 0);
        Result result;
        if (n == 0 || n >= static_cast<std::uint32_t>(INT_MAX))
            return result;
        const auto size = static_cast<std::int32_t>(n);
        if constexpr (std::is_same_v<Result, basic_string_t<char_t>>) {
            if constexpr (std::is_same_v<char_t, char16_t>)
                result = Result::allocate_wide(size + 1);
            else
                result = Result::allocate(size + 1);
            char_t* out = result.buffer();
            out[0] = 0;
            const std::uint32_t k = work(reinterpret_cast<To*>(out), size + 1);
            result.truncate(static_cast<std::int32_t>(std::min<std::uint32_t>(k, n + 1)));
        } else {
            result.resize(static_cast<std::size_t>(n) + 2);
            const std::uint32_t k = work(reinterpret_cast<To*>(result.data()), size + 1);
            result.resize(std::min<std::size_t>(k, n));
        }
        return result;
    }
};

namespace string_detail {

template <class From>
std::int32_t CheckedLength(std::size_t size)
{
    if (size > static_cast<std::size_t>(INT_MAX))
        return -1;
    return static_cast<std::int32_t>(size);
}

}  // namespace string_detail

template <class To, class Result = basic_string_t<To>, class From>
Result string_cast(const From* text, std::int32_t length)
{
    return string_cast_t<To, From>::template make<Result>(text, length);
}

template <class To, class Result = basic_string_t<To>, class From>
Result string_cast(const From* text)
{
    const std::size_t n = text ? std::basic_string_view<From>(text).size() : 0;
    return string_cast<To, Result>(text, string_detail::CheckedLength<From>(n));
}

template <class To, class Result = basic_string_t<To>, class From>
Result string_cast(const From* begin, const From* end)
{
    return string_cast<To, Result>(begin, string_detail::CheckedLength<From>(
                                                  static_cast<std::size_t>(end - begin)));
}

template <class To, class Result = basic_string_t<To>, class From>
Result string_cast(const basic_string_t<From>& text)
{
    return string_cast<To, Result>(text.c_str(), text.length());
}

template <class To, class Result = basic_string_t<To>, class From>
Result string_cast(const std::basic_string<From>& text)
{
    return string_cast<To, Result>(text.data(), string_detail::CheckedLength<From>(text.size()));
}

// Appends text of the thread code page to wide text.
void append_narrow_as_wide(std::u16string& sink, const basic_string_t<char>& text);
void append_narrow_as_wide(std::basic_ostream<char16_t>& sink, const basic_string_t<char>& text);

}  // namespace rothmel
