/*
 * Feeds hand-written tagged byte sequences to the stored-value readers and checks numbers, text,
 * iteration and skipping. A value is a tag byte followed by its payload, seen through a view of
 * begin, end and an optional string table. Readers that cannot convert a value return the caller's
 * fallback, and truncated input must never lead them past the end.
 */
#include "base/stored_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace rothmel {
namespace {

using bytes_t = std::vector<std::uint8_t>;

// The view borrows the bytes and the table. A temporary vector works only inside the full
// expression that creates it.
StoredValueView view_of(const bytes_t& bytes, const tagged_string_table_t* strings = nullptr)
{
    return {bytes.data(), bytes.data() + bytes.size(), strings};
}

TEST(StoredValues, NumbersWithFallback)
{
    const tagged_string_table_t table{"-12", "x"};
    // The fallback 99 equals none of the convertible values, so it marks a refused conversion.
    // Integers drop the fraction, 2.5 giving 2, and {0x0B} can give -12 only through the string
    // table.
    const struct {
        bytes_t bytes;
        double as_double;
        std::int32_t as_int;
    } cases[] = {
        {{0x15, 0x07}, 7.0, 7},
        {{0x17, 0x03, '2', '.', '5'}, 2.5, 2},
        {{0x0B}, -12.0, -12},
        {{0x36, 0x00, 0x00, 0x20, 0x40}, 2.5, 2},
        {{0x03}, 99.0, 99},                 // booleans do not convert
        {{0x01}, 99.0, 99},                 // nor does null
        {{0x1B, 0x01}, 99.0, 99},           // text that is no number
        {{0x17, 0x04, '1'}, 99.0, 99},      // truncated string
        {{0x1A, 0x01, 0x05}, 99.0, 99},     // binary block
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataValueToDouble(view_of(c.bytes, &table), 99.0), c.as_double);
        EXPECT_EQ(DataValueToInt(view_of(c.bytes, &table), 99), c.as_int);
    }
    EXPECT_EQ(DataValueToInt(StoredValueView{}, -5), -5);
}

bytes_t double_tag(double value)
{
    // All nine bytes start as the tag; the copy then overwrites the last eight with the double in
    // the host's byte order.
    bytes_t bytes(9, 0x46);
    std::memcpy(bytes.data() + 1, &value, sizeof value);
    return bytes;
}

TEST(StoredValues, RealsBeyondTheFloatRangeDoNotBecomeInfinities)
{
    const bytes_t text{0x17, 0x05, '1', 'e', '3', '0', '0'};
    // The largest float is about 3.4028e38, so -3.5e38 is already too large while 3.4e38 below
    // still converts. The text form follows the same rule as the binary one.
    for (const bytes_t& bytes : {text, double_tag(1e300), double_tag(-3.5e38)}) {
        const auto single = tagged_value_to_float(bytes.data(), bytes.data() + bytes.size(), nullptr);
        EXPECT_FALSE(single.converted) << single.value;
    }
    const bytes_t largest = double_tag(3.4e38);
    EXPECT_EQ(tagged_value_to_float(largest.data(), largest.data() + largest.size(), nullptr).value, 3.4e38f);
    const bytes_t infinite = double_tag(-std::numeric_limits<double>::infinity());
    EXPECT_EQ(tagged_value_to_float(infinite.data(), infinite.data() + infinite.size(), nullptr).value,
              -std::numeric_limits<float>::infinity())
        << "an infinity stored as such stays one";
}

TEST(StoredValues, RangesAdvanceUntilExhausted)
{
    const bytes_t first{0x14, 0x03};
    const bytes_t second{0x03};
    const std::vector<StoredValueView> views{view_of(first), view_of(second)};
    StoredValueRange<std::vector<StoredValueView>::const_iterator> range{views.begin(), views.end()};
    EXPECT_EQ(NextDataValueAsInt(range, -1), 3);
    // The element is used up even when the fallback is returned, so a loop over the range always
    // ends. Once the range is empty, further calls leave next where it is.
    EXPECT_EQ(NextDataValueAsInt(range, -1), -1);  // true does not convert, yet is taken
    EXPECT_EQ(range.next, range.end);
    EXPECT_EQ(NextDataValueAsInt(range, -1), -1);
    EXPECT_EQ(range.next, range.end);

    // The range walks over borrowed views and consumes only its own position, so a second one
    // starts again at the first value.
    StoredValueRange<std::vector<StoredValueView>::const_iterator> floats{views.begin(), views.end()};
    EXPECT_EQ(NextDataValueAsFloat(floats, 0.5f), 3.0f);
}

TEST(StoredValues, TextForms)
{
    EXPECT_TRUE(DataValueToString(StoredValueView{}).empty());
    EXPECT_EQ(DataValueToString(view_of({0x15, 0x0C})).view(), "12");
    EXPECT_EQ(DataValueToString(view_of({0x17, 0x02, 'o', 'k'})).view(), "ok");
    EXPECT_EQ(DataValueToString(view_of({0x1A, 0x02, 0, 0})).view(), "binary(size:2)");
}

TEST(StoredValues, RealsTruncateToIntegersSaturatingAtTheLimits)
{
    // 3e9 fits into 64 bits but not into 32, so only the narrow result is clamped; 1e30 clamps
    // both.
    const struct {
        double value;
        std::int64_t wide;
        std::int32_t narrow;
    } cases[] = {
        {-1.7, -1, -1},
        {3e9, 3000000000, 2147483647},
        {-3e9, -3000000000, -2147483647 - 1},
        {1e30, 9223372036854775807, 2147483647},
        {std::nan(""), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(truncate_to_int64(c.value), c.wide) << c.value;
        EXPECT_EQ(truncate_to_int32(c.value), c.narrow) << c.value;
    }
}

TEST(StoredValues, SkippingStaysInsideTheBuffer)
{
    // Where bytes follow a complete value, the skip stops before them: 2 + 2 = 4 for the text
    // "ab". Where the payload is cut short, as with a length of 9 and one character present, it
    // stops at the end of the buffer.
    const struct {
        bytes_t bytes;
        std::size_t size;
    } cases[] = {
        {{0x03, 0xFF}, 1},
        {{0x17, 0x02, 'a', 'b', 0xFF}, 4},
        {{0x17, 0x09, 'a'}, 3},
        {{0x47, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, 10},
        {{0x45, 0x01}, 2},
        {{0x7F, 0x01}, 2},
        {{0x4A, 0x01, 0, 0, 0, 0, 0, 0, 0, 0xEE, 0xFF}, 10},
    };
    for (const auto& c : cases) {
        const std::uint8_t* end = c.bytes.data() + c.bytes.size();
        EXPECT_EQ(skip_tagged_value(c.bytes.data(), end) - c.bytes.data(), static_cast<std::ptrdiff_t>(c.size));
    }
}

}  // namespace
}  // namespace rothmel
