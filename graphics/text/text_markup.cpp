/*
 * Turns the contents of inline tags into numbers and colours, and walks text by grapheme clusters
 * to copy, count or cut it. ParseNumber does the scanning for both tag parsers and yields a sign,
 * a capped magnitude and a stop position, which ToSigned32 and ToUnsigned32 bring into 32 bits.
 * The copying walk learns what a tag is from D3DFont_QualifySelector, so the drawing flags decide
 * which brackets disappear; the counting functions pass no selector. No state is kept between
 * calls.
 */
#include "graphics/text/text_markup.h"

#include <algorithm>
#include <limits>

#include "graphics/text/d3d_font.h"

namespace {

int DigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'z') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'Z') {
        return c - u'A' + 10;
    }
    // 99 is above both bases in use, so a non-digit fails the caller's comparison with the base;
    // 'g' gives 16 and ends a base 16 number the same way.
    return 99;
}

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The C library's string-to-number rules on UTF-16 (leading blanks, a sign, "0x" for base
// 16), with 32-bit results that saturate; end stops the scan.
struct parsed_t {
    std::uint64_t magnitude = 0;
    bool negative = false;
    const char16_t* stop = nullptr;
};

parsed_t ParseNumber(const char16_t* begin, const char16_t* end, int base)
{
    parsed_t out;
    out.stop = begin;
    const char16_t* p = begin;
    while (p < end && IsSpace(*p)) {
        ++p;
    }
    if (p < end && (*p == u'+' || *p == u'-')) {
        out.negative = *p == u'-';
        ++p;
    }
    // The prefix is skipped only when a hexadecimal digit follows it: "0x1F" gives 31, while "0xg"
    // gives 0 and stops at the x.
    if (base == 16 && end - p >= 3 && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2]) < 16) {
        p += 2;
    }
    const char16_t* digits = p;
    while (p < end && DigitValue(*p) < base) {
        // The cap of 2^33 keeps the next multiplication far from 64-bit overflow, yet lies above
        // every 32-bit limit, so the converters can still see that the number was too large.
        out.magnitude = std::min<std::uint64_t>(out.magnitude * base + DigitValue(*p), std::uint64_t{1} << 33);
        ++p;
    }
    // Without a digit the stop stays at the beginning, so blanks and a sign alone consume nothing.
    if (p != digits) {
        out.stop = p;
    }
    return out;
}

// Saturation is tested before the sign is applied; a negative number in range wraps, so "-1"
// becomes 0xFFFFFFFF.
std::uint32_t ToUnsigned32(const parsed_t& parsed)
{
    if (parsed.magnitude > std::numeric_limits<std::uint32_t>::max()) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    const auto value = static_cast<std::uint32_t>(parsed.magnitude);
    return parsed.negative ? 0u - value : value;
}

std::int32_t ToSigned32(const parsed_t& parsed)
{
    // The negative side reaches one further, to -2^31. The negation is done in 64 bits, where that
    // value is no special case.
    const std::int64_t limit = parsed.negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    const std::int64_t magnitude = std::min<std::int64_t>(static_cast<std::int64_t>(parsed.magnitude), limit);
    return static_cast<std::int32_t>(parsed.negative ? -magnitude : magnitude);
}

} // namespace

GRAPHEME::selector_t D3DFont_QualifySelector(std::uint32_t drawFlags)
{
    // The flags are captured by value, so the selector stays usable after this call returns.
    return [drawFlags](int c) -> int {
        if ((drawFlags & TEXT_NO_TAGS) != 0) {
            return 0;
        }
        if (c == u'[') {
            return u']';
        }
        if (c == u'{') {
            return u'}';
        }
        if (c == u'<' && (drawFlags & TEXT_ANGLE_TAGS) != 0) {
            return u'>';
        }
        return 0;
    };
}

float ParseTagNumber(const char16_t*& cursor, const char16_t* end)
{
    if (cursor >= end) {
        return 0;
    }
    bool negative = false;
    if (*cursor == u'+') {
        ++cursor;
    } else if (*cursor == u'-') {
        negative = true;
        ++cursor;
    }
    // The cursor is already past the sign here: "-12]" returns -12 and leaves it at the bracket,
    // and a sign without digits returns zero with only the sign consumed.
    const parsed_t parsed = ParseNumber(cursor, end, 10);
    cursor = parsed.stop;
    const auto value = static_cast<float>(ToSigned32(parsed));
    return negative ? -value : value;
}

D3DCOLOR ParseColorTag(D3DCOLOR defaultColor, std::uint32_t drawFlags, const char16_t* begin, const char16_t* end)
{
    if (begin == nullptr || begin >= end || (drawFlags & TEXT_IGNORE_COLOR_TAGS) != 0) {
        return defaultColor;
    }
    std::uint32_t value = ToUnsigned32(ParseNumber(begin, end, 16));
    // The test is on the value, not on the number of digits: FF0000 and 00FF0000 both become
    // 0xFFFF0000.
    if (value < 0x1000000u) {
        value |= 0xFF000000u;
    }
    // With content 80FF0000 and a default alpha of 0x80 this is 128 * 128 / 255 = 64, so the
    // result is 0x40FF0000.
    const std::uint32_t alpha = ((value >> 24) * (defaultColor >> 24)) / 255;
    return (alpha << 24) | (value & 0x00FFFFFFu);
}

void ParseColourTag(D3DCOLOR baseColour, D3DCOLOR& colour, std::uint32_t drawFlags, const char16_t* text,
                    const GRAPHEME::SEGMENT& range)
{
    colour = ParseColorTag(baseColour, drawFlags, text + range.start, text + range.end);
}

D3DCOLOR IconTint(D3DCOLOR colour, bool grey)
{
    if (!grey) {
        return colour | 0x00FFFFFFu;
    }
    const std::uint32_t r = (colour >> 16) & 0xFF;
    const std::uint32_t g = (colour >> 8) & 0xFF;
    const std::uint32_t b = colour & 0xFF;
    // Lightness is the mean of the largest and smallest channel: 0xFF804020 gives (128 + 32) / 2 =
    // 80, hence 0xFF505050.
    const std::uint32_t l = (std::max({r, g, b}) + std::min({r, g, b})) / 2;
    return (colour & 0xFF000000u) | (l << 16) | (l << 8) | l;
}

char16_t* CopyTextByGraphemes(char16_t* dest, std::size_t capacity, const char16_t* begin, const char16_t* end,
                              std::uint32_t drawFlags)
{
    if (dest == nullptr || capacity == 0) {
        return dest;
    }
    // One unit is held back for the terminator, so a capacity of 1 yields just the empty string.
    const std::size_t limit = capacity - 1;
    std::size_t pos = 0;
    const auto append = [&](const char16_t* units, std::size_t length) {
        if (pos >= limit) {
            return false;
        }
        const std::size_t n = std::min(limit - pos, length);
        std::copy(units, units + n, dest + pos);
        pos += n;
        return true;
    };
    if (begin != nullptr && begin < end) {
        // Tags are dropped because their callback accepts them without appending; under
        // TEXT_NO_TAGS the selector matches no bracket.
        GRAPHEME::SegmentGraphemesEx(
            begin, static_cast<std::int32_t>(end - begin),
            [&](const GRAPHEME::SEGMENT& s) { return append(begin + s.start, static_cast<std::size_t>(s.end - s.start)); },
            [&](const GRAPHEME::SEGMENT&) { return append(u"\n", 1); }, D3DFont_QualifySelector(drawFlags),
            [](int, const GRAPHEME::SEGMENT&) { return true; });
    }
    dest[pos] = 0;
    return dest;
}

std::int32_t CountGraphemeClusters(const char16_t* text)
{
    std::int32_t count = 0;
    if (text != nullptr) {
        GRAPHEME::SegmentGraphemes(text, -1, GRAPHEME::CountGraphemes(count));
    }
    return count;
}

std::int32_t GraphemePrefixEnd(const char16_t* text, std::int32_t n)
{
    std::int32_t end = 0;
    std::int32_t number = 0;
    if (text == nullptr) {
        return 0;
    }
    GRAPHEME::SegmentGraphemes(text, -1, [&](const GRAPHEME::SEGMENT& s) {
        // Checked before counting, so an n of 0 or less gives offset 0, and an n beyond the
        // cluster count gives the end of the last cluster.
        if (number >= n) {
            return false;
        }
        ++number;
        end = s.end;
        return true;
    });
    return end;
}
