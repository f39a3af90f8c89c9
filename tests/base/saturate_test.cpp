/*
 * Checks that truncate_to_int32 drops the fraction towards zero, clamps values outside the 32-bit
 * range to its limits and turns NaN into 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "base/stored_values.h"

namespace rothmel {
namespace {

struct saturate_case_t {
    double value;
    std::int32_t expected;
};

TEST(SaturateToInt, TruncatesAndLimits)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // 2147483646.9 lies just below the maximum: it must lose its fraction and not be rounded up or
    // clamped.
    const saturate_case_t cases[] = {
        {37.6, 37},
        {-0.5, 0},
        {-37.6, -37},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {inf, std::numeric_limits<std::int32_t>::max()},
        {-inf, std::numeric_limits<std::int32_t>::min()},
        {3e9, std::numeric_limits<std::int32_t>::max()},
        {-3e9, std::numeric_limits<std::int32_t>::min()},
        {2147483646.9, 2147483646},
    };
    for (const saturate_case_t& c : cases)
        EXPECT_EQ(truncate_to_int32(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace rothmel
