// The program's own string: immutable, reference-counted text that is cheap to copy and to keep
// in containers. basic_string_t<char16_t> holds UTF-16 (the common one), basic_string_t<char8_t>
// UTF-8, and basic_string_t<char> text in the thread code page.
//
// One heap block holds the reference count, the length, a cached hash (0 until computed), the
// characters and a terminator. A null block is the empty string; no block ever has length 0.
// Blocks may be shared between threads; one basic_string_t object is used by one thread at a
// time.
#pragma once
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace rothmel {

template <class T>
class basic_string_t {
    static_assert(std::is_same_v<T, char16_t> || std::is_same_v<T, char8_t> ||
                  std::is_same_v<T, char>);
    static constexpr bool kWide = std::is_same_v<T, char16_t>;

public:
    using value_type = T;
    // Formats of this width: wide formats for wide strings, narrow ones otherwise.
    using format_char_t = std::conditional_t<kWide, char16_t, char>;

    basic_string_t() noexcept = default;
    // Up to the terminator; null or empty gives the empty string.
    basic_string_t(const T* text);
    // Exactly length characters, embedded NULs included; -1 means up to the terminator.
    basic_string_t(const T* text, std::int32_t length);
    explicit basic_string_t(std::basic_string_view<T> text);
    basic_string_t(const basic_string_t& other) noexcept;
    basic_string_t(basic_string_t&& other) noexcept;
    basic_string_t& operator=(const basic_string_t& other) noexcept;
    basic_string_t& operator=(basic_string_t&& other) noexcept;
    ~basic_string_t();

    // Drops this object's share of the block; the last owner frees it.
    void release() noexcept;

    void assign_wide(const char16_t* text) requires kWide { *this = from_wide(text, -1); }
    void assign_wide_n(const char16_t* text, std::int32_t length) requires kWide
    {
        *this = from_wide(text, length);
    }
    static basic_string_t from_std_wstring(const std::u16string& text) requires kWide
    {
        return from_wide(text.data(), static_cast<std::int32_t>(text.size()));
    }
    void assign_from_wstring(const std::u16string& text) requires kWide
    {
        *this = from_wide(text.data(), static_cast<std::int32_t>(text.size()));
    }
    // Bytes copied as they are, without conversion.
    void assign_narrow(const T* text) requires(!kWide) { *this = basic_string_t(text); }

    // A new unshared block of n characters for the caller to fill (the terminator after them
    // is written); n = 0 gives the empty string.
    static basic_string_t allocate(std::int32_t n) requires(!kWide) { return make_unshared(n); }
    static basic_string_t allocate_wide(std::int32_t n) requires kWide { return make_unshared(n); }
    // Lowers the length to n (-1: the position of the first NUL) and terminates there; a
    // length of 0 frees the block. Only for a block this object owns alone.
    void truncate(std::int32_t n);

    // Replaces the text by an upper-cased copy, character by character in its encoding
    // (UTF-8, or the thread code page for char); characters whose upper case would change
    // their byte length stay as they are.
    void to_upper() requires(!kWide) { upper_case_bytes(); }

    // printf-style formatting with the Windows rules (platform/format.h). A formatting
    // failure gives the empty string from format and leaves the text as it was in
    // append_format.
    void format(const format_char_t* format, ...);
    void vformat(const format_char_t* format, va_list args);
    void append_format(const char16_t* format, ...) requires kWide
    {
        va_list args;
        va_start(args, format);
        if constexpr (kWide)
            append_vformat(format, args);
        va_end(args);
    }

    static bool equals(const basic_string_t& a, const basic_string_t& b) noexcept;

    // Never null: an empty string gives a shared empty text.
    const T* c_str() const noexcept;
    const T* data() const noexcept { return c_str(); }
    // Writable characters of a block from allocate (null for the empty string).
    T* buffer() noexcept;
    std::int32_t length() const noexcept;
    std::int32_t size() const noexcept { return length(); }
    bool empty() const noexcept { return block_ == nullptr; }
    std::basic_string_view<T> view() const noexcept { return {c_str(), static_cast<std::size_t>(length())}; }
    operator std::basic_string_view<T>() const noexcept { return view(); }

    // The hash kept in the block by whoever computed it; 0 when none was stored (and for the
    // empty string). Writers of the text through buffer() or truncate drop it.
    std::uint32_t cached_hash() const noexcept { return block_ ? block_->hash.load(std::memory_order_relaxed) : 0; }
    void store_cached_hash(std::uint32_t hash) const noexcept
    {
        if (block_)
            block_->hash.store(hash, std::memory_order_relaxed);
    }

    friend bool operator==(const basic_string_t& a, const basic_string_t& b) noexcept
    {
        return equals(a, b);
    }

private:
    struct block_t {
        std::atomic<std::int32_t> references;
        std::int32_t length;
        std::atomic<std::uint32_t> hash;
    };

    static block_t* make_block(std::int32_t n);
    static T* characters(block_t* block) noexcept;
    void adopt(block_t* block) noexcept;
    static int count_format(const format_char_t* format, va_list args);
    static int print_format(T* out, std::int32_t capacity, const format_char_t* format, va_list args);
    // Bodies of the width-specific members above; written once for every width so that
    // explicit instantiation needs no constrained out-of-line definitions.
    static basic_string_t make_unshared(std::int32_t n);
    // Wide text into a new string; a length of -1 reads to the terminator. Empty for the other widths,
    // which never call it (the wide members are constrained).
    static basic_string_t from_wide(const char16_t* text, std::int32_t length)
    {
        if constexpr (kWide)
            return length == -1 ? basic_string_t(text) : basic_string_t(text, length);
        else
            return {};
    }
    void upper_case_bytes();
    void append_vformat(const format_char_t* format, va_list args);

    block_t* block_ = nullptr;
};

extern template class basic_string_t<char16_t>;
extern template class basic_string_t<char8_t>;
extern template class basic_string_t<char>;

}  // namespace rothmel

template <class T>
struct std::hash<rothmel::basic_string_t<T>> {
    std::size_t operator()(const rothmel::basic_string_t<T>& text) const noexcept
    {
        return std::hash<std::basic_string_view<T>>{}(text.view());
    }
};
