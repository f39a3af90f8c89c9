/*
 * The tests pin down how a puppet's facing becomes a drawn direction. variant_mode reduces five
 * flags, one for each of directions 0 to 4, to a mode; sprite_facing then takes that mode, an
 * angle in radians and the previous mirroring, and gives a direction with a mirror flag. Mirroring
 * is fed back in as an argument, so the functions under test are checked without any shared state.
 */
#include "presentation/puppet/sprite_facing.h"

#include <gtest/gtest.h>

#include <numbers>

namespace rothmel::puppet {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegree = kPi / 180.0f;
// The facing offset every sprite part adds.
constexpr float kOffset = 0.017453292f;

TEST(SpriteFacing, VariantModes)
{
    EXPECT_EQ(variant_mode({true, true, true, true, true}), 4);
    EXPECT_EQ(variant_mode({false, true, false, true, false}), 2);
    // Direction 0 is present as well, yet 1 and 3 decide: the mode stays 2 as in the row above.
    EXPECT_EQ(variant_mode({true, true, false, true, false}), 2);
    EXPECT_EQ(variant_mode({true, false, true, false, true}), 3);
    EXPECT_EQ(variant_mode({true, false, false, false, false}), 1);
    EXPECT_EQ(variant_mode({false, false, false, false, false}), 0);
}

// facing is the plain angle before kOffset is added. was_mirrored changes the outcome just in the
// rows where the angle alone does not settle the mirroring.
struct facing_case_t {
    std::int32_t mode;
    float facing;
    bool was_mirrored;
    std::int32_t direction;
    bool mirrored;
};

class SpriteFacingCases : public ::testing::TestWithParam<facing_case_t> {};

TEST_P(SpriteFacingCases, DirectionAndMirror)
{
    const facing_case_t& c = GetParam();
    // The offset goes in here so the table can list round angles. Adding it to NaN leaves NaN, so
    // the last row still reaches the function as no number.
    const sprite_facing_t result = sprite_facing(c.mode, c.facing + kOffset, c.was_mirrored);
    EXPECT_EQ(result.direction, c.direction) << c.mode << " " << c.facing;
    EXPECT_EQ(result.mirrored, c.mirrored) << c.mode << " " << c.facing;
}

// Whole turns drop out: 9 pi gives direction 0 just as pi does. In mode 1 the flag has memory: 170
// degrees keeps false, 190 keeps true, and 200 clears it.
INSTANTIATE_TEST_SUITE_P(
    Modes, SpriteFacingCases,
    ::testing::Values(
        // Five variants: three more directions mirrored.
        facing_case_t{4, 0.0f, false, 4, false}, facing_case_t{4, kPi, false, 0, false},
        facing_case_t{4, kPi / 2, false, 2, true}, facing_case_t{4, -kPi / 2, false, 2, false},
        facing_case_t{4, 3 * kPi / 4, false, 1, true}, facing_case_t{4, 9 * kPi, false, 0, false},
        // Diagonals only: never 0, 2 or 4; the axis directions keep the last mirroring.
        facing_case_t{2, 0.0f, false, 3, false}, facing_case_t{2, 0.0f, true, 3, true},
        facing_case_t{2, kPi, false, 1, false}, facing_case_t{2, kPi, true, 1, true},
        facing_case_t{2, -kPi / 2, false, 1, false}, facing_case_t{2, kPi / 2, false, 1, true},
        facing_case_t{2, 5 * kPi / 4, false, 1, false},
        // 0, 2 and 4.
        facing_case_t{3, 0.0f, false, 4, false}, facing_case_t{3, -kPi / 2, false, 2, false},
        facing_case_t{3, kPi / 2, false, 2, true}, facing_case_t{3, kPi, false, 0, false},
        // One variant, mirrored past 15 degrees, unmirrored only in [195, 345) degrees.
        facing_case_t{1, 10 * kDegree, false, 0, false}, facing_case_t{1, 20 * kDegree, false, 0, true},
        facing_case_t{1, 170 * kDegree, false, 0, false}, facing_case_t{1, 190 * kDegree, true, 0, true},
        facing_case_t{1, 5 * kDegree, true, 0, true}, facing_case_t{1, 200 * kDegree, true, 0, false},
        facing_case_t{1, 350 * kDegree, true, 0, true}, facing_case_t{1, 300 * kDegree, true, 0, false},
        // Angles that are no number face as 0.
        facing_case_t{4, std::numeric_limits<float>::quiet_NaN(), false, 4, false}));

}  // namespace
}  // namespace rothmel::puppet
