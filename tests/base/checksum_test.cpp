/*
 * Checks that Crc32Block128 reads exactly 128 bytes: filling everything from byte 128 on keeps the
 * checksum of an all-zero record, while changing byte 127 alters it.
 */
#include "base/checksum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

TEST(Checksum, CoversExactlyOneRecord)
{
    std::array<std::uint8_t, 200> record{};
    EXPECT_EQ(Crc32Block128(record.data()), 0xC2A8FA9Du);
    record.fill(0xEE);
    std::fill(record.begin(), record.begin() + 128, 0);
    EXPECT_EQ(Crc32Block128(record.data()), 0xC2A8FA9Du) << "bytes after the record do not count";
    record[127] = 1;
    EXPECT_NE(Crc32Block128(record.data()), 0xC2A8FA9Du);
}

}  // namespace
