/*
 * Checks the arithmetic behind a puppet's drawn look and place with literal inputs and no puppet:
 * colour and opacity, the front bias and its weakly held sources, and the pull toward the camera.
 */
#include "presentation/puppet/placement.h"

#include <gtest/gtest.h>

namespace rothmel::puppet {
namespace {

TEST(PuppetLook, AlphaAndBrightness)
{
    EXPECT_EQ(drawn_alpha(0xFF102030u, 0.5f), 128u);  // trunc(127.5 + 0.5)
    EXPECT_EQ(drawn_alpha(0x80102030u, 1.0f), 0x80u);
    EXPECT_EQ(drawn_alpha(0xFF102030u, 0.0f), 0u);
    EXPECT_EQ(drawn_colour(0xFF8040FFu, 0.0f, 128), 0x80000000u);
    // Brightness scales the colour channels and alpha fills the top byte: 0xFF x 0.5 = 127.5
    // rounds up to 0x80.
    EXPECT_EQ(drawn_colour(0xFF8040FFu, 0.5f, 128), 0x80402080u);
    // Brightness is held at 1, so 2.0 leaves the channels unchanged.
    EXPECT_EQ(drawn_colour(0xFF8040FFu, 2.0f, 7), 0x078040FFu);
}

TEST(PuppetLook, FrontBiasSources)
{
    auto negative = std::make_shared<float>(-3.0f);
    std::vector<std::weak_ptr<float>> overrides{negative};
    // The override replaces the base 1, and the resulting -3 is raised to 0.
    EXPECT_EQ(front_bias_of(1.0f, &overrides, nullptr), 0.0f);
    auto half = std::make_shared<float>(0.5f);
    auto two = std::make_shared<float>(2.0f);
    overrides = {half, two};
    EXPECT_EQ(front_bias_of(1.0f, &overrides, nullptr), 2.0f);
    auto minus_five = std::make_shared<float>(-5.0f);
    std::vector<std::weak_ptr<float>> offsets{minus_five};
    EXPECT_EQ(front_bias_of(2.0f, nullptr, &offsets), 0.0f);
    two.reset();
    half.reset();
    minus_five.reset();
    // With their owners gone, both lists are emptied by the call and the base stands alone.
    EXPECT_EQ(front_bias_of(1.5f, &overrides, &offsets), 1.5f);
    EXPECT_TRUE(overrides.empty());
    EXPECT_TRUE(offsets.empty());
}

struct pull_case_t {
    float distance;
    float drawn_distance;
    float scale;
};

class CameraPull : public ::testing::TestWithParam<pull_case_t> {};

// Front bias 1, offset height 0, drawn scale 2: a pull of 2 units.
TEST_P(CameraPull, MovesAndShrinks)
{
    const D3DXVECTOR3 eye(1.0f, 2.0f, 3.0f);
    D3DXVECTOR3 position = eye + D3DXVECTOR3(0.0f, 0.0f, GetParam().distance);
    float sx = 2.0f, sy = 2.0f;
    pull_toward_camera(position, sx, sy, eye, 2.0f);
    EXPECT_NEAR(position.z - eye.z, GetParam().drawn_distance, 1e-5f);
    EXPECT_NEAR(sx, 2.0f * GetParam().scale, 1e-5f);
    EXPECT_NEAR(sy, 2.0f * GetParam().scale, 1e-5f);
}

// From 20 the full pull gives 18 and scale 18/20; from 6 it stops at 5; at 4 nothing moves.
INSTANTIATE_TEST_SUITE_P(Distances, CameraPull,
                         ::testing::Values(pull_case_t{20.0f, 18.0f, 0.9f}, pull_case_t{6.0f, 5.0f, 5.0f / 6.0f},
                                           pull_case_t{4.0f, 4.0f, 1.0f}));

}  // namespace
}  // namespace rothmel::puppet
