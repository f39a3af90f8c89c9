/*
 * Checks that integers are stored, loaded and appended lowest byte first, whatever the byte order
 * of the machine. One table drives the functions that take a width, and a second test covers the
 * fixed-width ones. Marker bytes around the data reveal a write or read that goes past its width.
 */
#include "platform/byte_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using namespace rothmel::platform;

// The value must fit in the given number of bytes; entries of stored beyond that count are zero
// and are not compared.
struct little_endian_case_t {
    std::size_t bytes;
    std::uint64_t value;
    std::array<std::uint8_t, 8> stored;
};

// Lowest byte first; the top bit of every width, so that no byte is sign-extended into the next.
constexpr little_endian_case_t kLittleEndianCases[] = {
    {1, 0x80, {0x80}},
    {2, 0x0000, {0x00, 0x00}},
    {2, 0x8001, {0x01, 0x80}},
    {2, 0xFFFF, {0xFF, 0xFF}},
    {3, 0x800102, {0x02, 0x01, 0x80}},
    {4, 0x12345678, {0x78, 0x56, 0x34, 0x12}},
    {4, 0x80000000, {0x00, 0x00, 0x00, 0x80}},
    {4, 0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}},
    {8, 0x8000000000000001, {0x01, 0, 0, 0, 0, 0, 0, 0x80}},
    {8, 0xFFFFFFFFFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
};

TEST(LittleEndian, StoresLoadsAndAppendsEveryWidth)
{
    for (const little_endian_case_t& c : kLittleEndianCases) {
        SCOPED_TRACE(c.value);
        // The ninth byte leaves a marker to check even after an eight-byte store.
        std::array<std::uint8_t, 9> buffer{};
        buffer.fill(0xEE);
        StoreLittleEndian(buffer.data(), c.value, c.bytes);
        EXPECT_TRUE(std::equal(c.stored.begin(), c.stored.begin() + c.bytes, buffer.begin()));
        EXPECT_EQ(buffer[c.bytes], 0xEE) << "a store writes past its width";
        EXPECT_EQ(LoadLittleEndian(c.stored.data(), c.bytes), c.value);
        // The leading 0x55 makes the append start behind existing content.
        std::vector<std::uint8_t> appended{0x55};
        AppendLittleEndian(appended, c.value, c.bytes);
        ASSERT_EQ(appended.size(), c.bytes + 1);
        EXPECT_TRUE(std::equal(c.stored.begin(), c.stored.begin() + c.bytes, appended.begin() + 1));
    }
}

TEST(LittleEndian, FixedWidthsKeepOnlyTheirBytes)
{
    const std::uint8_t bytes[] = {0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x02, 0x03, 0x84, 0x99};
    EXPECT_EQ(LoadU16(bytes), 0xFFFEu);
    EXPECT_EQ(LoadU32(bytes), 0xFFFFFFFEu);
    EXPECT_EQ(LoadI32(bytes), -2);
    EXPECT_EQ(LoadU64(bytes), 0x84030201FFFFFFFEull);

    std::uint8_t out[5] = {0, 0, 0, 0, 0xAA};
    StoreU32(out, 0x80FF0102u);
    EXPECT_EQ(LoadU32(out), 0x80FF0102u);
    EXPECT_EQ(out[4], 0xAA);
    // Replaces the two low bytes alone: 02 01 FF 80 becomes EF BE FF 80, which loads as
    // 0x80FFBEEF.
    StoreU16(out, 0xBEEF);
    EXPECT_EQ(LoadU32(out), 0x80FFBEEFu);

    std::vector<std::uint8_t> appended;
    AppendU16(appended, 0x0102);
    AppendU32(appended, 0x03040506u);
    AppendU64(appended, 0x0708090A0B0C0D0Eull);
    EXPECT_EQ(appended, (std::vector<std::uint8_t>{0x02, 0x01, 0x06, 0x05, 0x04, 0x03, 0x0E, 0x0D, 0x0C, 0x0B,
                                                   0x0A, 0x09, 0x08, 0x07}));
}

}  // namespace
