/*
 * Stores text with its length and hash, inline or in a heap block depending on length.
 * Constructors and modifiers all end in Assign, which sets text, length and hash together; on a
 * string that already holds text, Release has to come first. CharData prefers the heap block
 * whenever there is one, so a stale pointer would hide the inline text.
 */
#include "rig2d/framework/facet_string.h"

#include <cstring>
#include <string>

#include "rig2d/framework/facet_framework.h"

namespace Rig2D::Facet::Framework {

namespace {

// With the terminator this takes 63 of the 64 inline bytes; a text of 63 characters goes to the
// heap.
constexpr std::int32_t kLongestInline = 62;

}  // namespace

fctString::fctString() = default;

fctString::fctString(const char* text)
{
    Assign(text, text ? static_cast<std::int32_t>(std::strlen(text)) : 0);
}

fctString::fctString(const char* text, std::int32_t length)
{
    Assign(text, length);
}

fctString::fctString(const fctString& other)
{
    Assign(other.CharData(), other.length_);
}

fctString& fctString::operator=(const fctString& other)
{
    if (this != &other) {
        const fctString copy(other);
        Release();
        Assign(copy.CharData(), copy.length_);
    }
    return *this;
}

fctString& fctString::operator=(const char* text)
{
    // Copied first, so text may point into this string's own buffer, which the assignment
    // releases.
    const fctString copy(text);
    return *this = copy;
}

fctString::~fctString()
{
    Release();
}

// Works from the last character to the first: "ab" gives 98, then 98 * 31 + 97 = 3135. Unsigned
// arithmetic lets long texts wrap, and a result of -1 is turned into -2, so -1 is never returned.
std::int32_t fctString::HashOf(const char* text, std::int32_t length)
{
    std::uint32_t hash = 0;
    for (std::int32_t i = length - 1; i >= 0; --i)
        hash = hash * 31u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(text[i])));
    const auto value = static_cast<std::int32_t>(hash);
    return value == -1 ? -2 : value;
}

// Does not free an earlier heap block, so callers start from a fresh or released string.
void fctString::Assign(const char* text, std::int32_t length)
{
    length_ = length;
    char* target = inlineText_;
    if (length > kLongestInline) {
        heapText_ = static_cast<char*>(FrameworkAlloc(static_cast<std::size_t>(length) + 1));
        target = heapText_;
    }
    if (length > 0)
        std::memcpy(target, text, static_cast<std::size_t>(length));
    target[length] = '\0';
    hash_ = HashOf(target, length);
}

void fctString::Release()
{
    FrameworkFree(heapText_);
    heapText_ = nullptr;
    length_ = 0;
    hash_ = 0;
    inlineText_[0] = '\0';
}

fctString fctString::operator+(const fctString& other) const
{
    fctString joined(*this);
    joined += other;
    return joined;
}

fctString fctString::operator+(const char* text) const
{
    fctString joined(*this);
    joined.Append(text, static_cast<std::int32_t>(std::strlen(text)));
    return joined;
}

fctString& fctString::operator+=(const fctString& other)
{
    return Append(other.CharData(), other.length_);
}

fctString& fctString::Append(const char* text, std::int32_t length)
{
    // The joined text is built apart before Release, which keeps appending a string to itself
    // valid.
    std::string joined(CharData(), static_cast<std::size_t>(length_));
    joined.append(text, static_cast<std::size_t>(length));
    Release();
    Assign(joined.data(), static_cast<std::int32_t>(joined.size()));
    return *this;
}

fctString& fctString::Append(std::int32_t count, char c)
{
    // A zero or negative count appends nothing.
    const std::string run(static_cast<std::size_t>(count > 0 ? count : 0), c);
    return Append(run.data(), static_cast<std::int32_t>(run.size()));
}

bool fctString::operator==(const fctString& other) const
{
    // Differing lengths or hashes settle the result at once; equal hashes can still collide, so
    // the characters are compared too.
    if (length_ != other.length_ || hash_ != other.hash_)
        return false;
    const char* a = CharData();
    const char* b = other.CharData();
    for (std::int32_t i = length_ - 1; i >= 0; --i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

bool fctString::operator==(const char* text) const
{
    const std::size_t length = std::strlen(text);
    return length == static_cast<std::size_t>(length_) && std::memcmp(CharData(), text, length) == 0;
}

}  // namespace Rig2D::Facet::Framework
