/*
 * Keeps text in counted heap blocks that several string objects can share. Constructors,
 * formatting and upper-casing build a fresh block through make_block and then hang it on an
 * object, while copies add a reference to an existing one. Replacing or dropping a block goes
 * through adopt, which frees it with the last reference. Code that writes characters must do so
 * while its block has one owner, since other owners would see the change. An empty result is
 * stored as a null block.
 */
#include "base/basic_string.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/codepage.h"
#include "platform/format.h"
#include "platform/fs.h"
#include "platform/graphemes.h"

namespace rothmel {

namespace {

template <class T>
std::int32_t TerminatedLength(const T* text)
{
    std::int32_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

// Bytes of the character at text[0] (n bytes left) in the given code page; a broken sequence
// counts one byte, so that the bytes after it are still seen as characters of their own.
std::size_t CharacterSize(const unsigned char* text, std::size_t n, std::uint32_t codePage)
{
    const unsigned lead = text[0];
    if (lead < 0x80 || n < 2)
        return 1;
    // A double-byte code page is judged by the lead byte alone; the n < 2 test above already
    // ensures that a second byte exists.
    if (codePage != CP_UTF8)
        return platform::IsDBCSLeadByteEx(codePage, static_cast<std::uint8_t>(lead)) ? 2 : 1;
    const std::size_t size = platform::Utf8SequenceLength(static_cast<std::uint8_t>(lead));
    // A sequence cut off by the end of the text: E3 81 with n = 2 would need three bytes, so E3
    // counts as one.
    if (size > n)
        return 1;
    for (std::size_t i = 1; i < size; ++i) {
        if ((text[i] & 0xC0) != 0x80)
            return 1;
    }
    return size;
}

// The upper case of one character, or the character itself when it has none of the same size.
void UpperCharacter(char* bytes, std::size_t size, std::uint32_t codePage)
{
    if (size == 1 && bytes[0] >= 'a' && bytes[0] <= 'z') {
        bytes[0] = static_cast<char>(bytes[0] - 'a' + 'A');
        return;
    }
    if (size == 1 && static_cast<unsigned char>(bytes[0]) < 0x80)
        return;
    // Room for two units lets a surrogate pair convert and report 2. Such a character, like bytes
    // that fail to decode (0), is left unchanged.
    char16_t wide[2];
    const int units = platform::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes,
                                                    static_cast<int>(size), wide, 2);
    if (units != 1)
        return;
    const char16_t upper = platform::ToUpperChar(wide[0]);
    if (upper == wide[0])
        return;
    char out[4];
    bool usedDefault = false;
    const bool unicode = codePage == CP_UTF8;
    // The default-character flag must be null for UTF-8, where the Windows conversion rules reject
    // it. In other code pages it reveals an upper case that the page cannot represent.
    const int written = platform::WideCharToMultiByte(codePage, 0, &upper, 1, out, 4, nullptr,
                                                      unicode ? nullptr : &usedDefault);
    // The text is changed in place, so a result of another size would overwrite the next character
    // or leave a gap. In UTF-8, é (C3 A9) becomes É (C3 89), two bytes each.
    if (written == static_cast<int>(size) && !usedDefault)
        std::memcpy(bytes, out, size);
}

}  // namespace

template <class T>
typename basic_string_t<T>::block_t* basic_string_t<T>::make_block(std::int32_t n)
{
    // One allocation holds header, characters and terminator: five UTF-16 units take the header
    // plus 12 bytes. The characters stay uninitialised for the caller to fill, and the count
    // starts at 1 for that caller.
    const std::size_t bytes = sizeof(block_t) + (static_cast<std::size_t>(n) + 1) * sizeof(T);
    void* memory = std::malloc(bytes);
    if (!memory)
        throw std::bad_alloc();
    auto* block = new (memory) block_t{{1}, n, 0};
    characters(block)[n] = 0;
    return block;
}

template <class T>
T* basic_string_t<T>::characters(block_t* block) noexcept
{
    return reinterpret_cast<T*>(block + 1);
}

template <class T>
void basic_string_t<T>::adopt(block_t* block) noexcept
{
    // Takes over a reference the caller already holds and does not add one. The decrement that
    // reaches zero frees the block; its acquire-release order makes the other owners' earlier
    // accesses happen before the free.
    block_t* old = block_;
    block_ = block;
    if (old && old->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        old->~block_t();
        std::free(old);
    }
}

template <class T>
basic_string_t<T>::basic_string_t(const T* text) : basic_string_t(text, -1)
{
}

template <class T>
basic_string_t<T>::basic_string_t(const T* text, std::int32_t length)
{
    if (!text || length == 0)
        return;
    const std::int32_t n = length < 0 ? TerminatedLength(text) : length;
    // An empty text gets no block, because empty() tests just the pointer.
    if (n == 0)
        return;
    block_t* block = make_block(n);
    std::memcpy(characters(block), text, static_cast<std::size_t>(n) * sizeof(T));
    block_ = block;
}

template <class T>
basic_string_t<T>::basic_string_t(std::basic_string_view<T> text)
    : basic_string_t(text.data(), static_cast<std::int32_t>(text.size()))
{
}

template <class T>
basic_string_t<T>::basic_string_t(const basic_string_t& other) noexcept : block_(other.block_)
{
    // Relaxed order is enough here: the source object holds a reference, so the count cannot reach
    // zero during the copy.
    if (block_)
        block_->references.fetch_add(1, std::memory_order_relaxed);
}

template <class T>
basic_string_t<T>::basic_string_t(basic_string_t&& other) noexcept : block_(other.block_)
{
    other.block_ = nullptr;
}

template <class T>
basic_string_t<T>& basic_string_t<T>::operator=(const basic_string_t& other) noexcept
{
    if (this != &other) {
        // The new share is counted first, as adopt expects. If both objects already share a block
        // with count 2, it goes to 3 and adopt brings it back to 2.
        if (other.block_)
            other.block_->references.fetch_add(1, std::memory_order_relaxed);
        adopt(other.block_);
    }
    return *this;
}

template <class T>
basic_string_t<T>& basic_string_t<T>::operator=(basic_string_t&& other) noexcept
{
    if (this != &other) {
        block_t* taken = other.block_;
        other.block_ = nullptr;
        adopt(taken);
    }
    return *this;
}

template <class T>
basic_string_t<T>::~basic_string_t()
{
    release();
}

template <class T>
void basic_string_t<T>::release() noexcept
{
    adopt(nullptr);
}

template <class T>
basic_string_t<T> basic_string_t<T>::make_unshared(std::int32_t n)
{
    basic_string_t text;
    if (n > 0)
        text.block_ = make_block(n);
    return text;
}

template <class T>
void basic_string_t<T>::truncate(std::int32_t n)
{
    if (!block_)
        return;
    T* text = characters(block_);
    block_->hash.store(0, std::memory_order_relaxed);
    // The scan is bounded by the stored length. Other values are clamped to 0..length, so the text
    // can shrink but not grow: with length 5, n = 9 leaves 5 and n = -3 gives 0.
    if (n == -1) {
        n = 0;
        while (n < block_->length && text[n] != 0)
            ++n;
    }
    block_->length = std::min(std::max(n, 0), block_->length);
    text[block_->length] = 0;
    if (block_->length == 0)
        release();
}

template <class T>
void basic_string_t<T>::upper_case_bytes()
{
    if (!block_)
        return;
    const std::uint32_t codePage = std::is_same_v<T, char8_t> ? CP_UTF8 : CP_THREAD_ACP;
    // Copies by pointer and length to get a block of its own, embedded NULs included. The copy
    // constructor would share the block and change the text of its other owners.
    basic_string_t upper(c_str(), length());
    char* bytes = reinterpret_cast<char*>(upper.buffer());
    const auto n = static_cast<std::size_t>(upper.length());
    // Steps by whole characters, since the second byte of a double-byte character can lie in the
    // range a to z: in Shift_JIS, 83 61 is one character whose 61 must stay.
    for (std::size_t i = 0; i < n;) {
        const std::size_t size =
            CharacterSize(reinterpret_cast<const unsigned char*>(bytes + i), n - i, codePage);
        UpperCharacter(bytes + i, size, codePage);
        i += size;
    }
    *this = std::move(upper);
}

template <class T>
int basic_string_t<T>::count_format(const format_char_t* format, va_list args)
{
    if constexpr (kWide)
        return platform::vformat_count(format, args);
    else
        return platform::vformat_count(format, args, std::is_same_v<T, char8_t> ? CP_UTF8 : CP_THREAD_ACP);
}

template <class T>
int basic_string_t<T>::print_format(T* out, std::int32_t capacity, const format_char_t* format,
                                    va_list args)
{
    if constexpr (kWide)
        return platform::vformat_to(out, static_cast<std::size_t>(capacity), format, args);
    else
        return platform::vformat_to(reinterpret_cast<char*>(out), static_cast<std::size_t>(capacity),
                                    format, args,
                                    std::is_same_v<T, char8_t> ? CP_UTF8 : CP_THREAD_ACP);
}

template <class T>
void basic_string_t<T>::vformat(const format_char_t* format, va_list args)
{
    const int n = count_format(format, args);
    // The result is built aside and moved in at the end, so an argument may point into this
    // string's current text.
    basic_string_t text;
    if (n > 0) {
        text.block_ = make_block(n);
        // The capacity counts the terminator. A failed print becomes 0, which truncate turns into
        // the empty string, and a short one cuts the text to what was written.
        const int printed = std::max(print_format(text.buffer(), n + 1, format, args), 0);
        text.truncate(std::min(n, printed));
    }
    *this = std::move(text);
}

template <class T>
void basic_string_t<T>::format(const format_char_t* format, ...)
{
    va_list args;
    va_start(args, format);
    vformat(format, args);
    va_end(args);
}

template <class T>
void basic_string_t<T>::append_vformat(const format_char_t* format, va_list args)
{
    if (empty()) {
        vformat(format, args);
        return;
    }
    const int added = count_format(format, args);
    if (added <= 0)
        return;
    const std::int32_t count = length();
    basic_string_t text;
    // count is at least 1 here because the empty case went to vformat. The old characters are
    // copied in front, and printing starts right behind them.
    text.block_ = make_block(count + added);
    std::memcpy(text.buffer(), c_str(), static_cast<std::size_t>(count) * sizeof(T));
    const int printed = std::max(print_format(text.buffer() + count, added + 1, format, args), 0);
    // With count 3, added 4 and printed 2 the length becomes 5; a failed print leaves 3, the old
    // text.
    text.truncate(count + std::min(added, printed));
    *this = std::move(text);
}

template <class T>
bool basic_string_t<T>::equals(const basic_string_t& a, const basic_string_t& b) noexcept
{
    const T* x = a.c_str();
    const T* y = b.c_str();
    // The terminator ends the walk, so no lengths are needed: for "ab" and "abc" it stops at the
    // third place, where 0 and 'c' differ.
    while (*x != 0 && *x == *y) {
        ++x;
        ++y;
    }
    return *x == *y;
}

template <class T>
const T* basic_string_t<T>::c_str() const noexcept
{
    static const T kEmpty[1] = {0};
    return block_ ? characters(block_) : kEmpty;
}

template <class T>
T* basic_string_t<T>::buffer() noexcept
{
    if (!block_)
        return nullptr;
    // Dropped in advance because the caller may write through the pointer. Later writes through a
    // kept pointer do not clear a hash stored in the meantime, so call buffer() again before
    // writing.
    block_->hash.store(0, std::memory_order_relaxed);
    return characters(block_);
}

template <class T>
std::int32_t basic_string_t<T>::length() const noexcept
{
    return block_ ? block_->length : 0;
}

// The member bodies above are visible in this source alone, so these instantiations supply the
// code that the header's extern template declarations refer to.
template class basic_string_t<char16_t>;
template class basic_string_t<char8_t>;
template class basic_string_t<char>;

}  // namespace rothmel
