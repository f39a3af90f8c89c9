#include "presentation/puppet/shadow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rothmel::puppet {
namespace {

struct strength_case_t {
    std::int32_t strength;
    float alpha_factor;
    std::int32_t layers;
    std::uint32_t alpha;
};

class ShadowStrength : public ::testing::TestWithParam<strength_case_t> {};

TEST_P(ShadowStrength, LayersAndAlpha)
{
    const auto result = shadow_t::strength_for(GetParam().strength, GetParam().alpha_factor);
    EXPECT_EQ(result.layers, GetParam().layers);
    EXPECT_EQ(result.color, GetParam().alpha << 24 | 0xFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShadowStrength,
                         ::testing::Values(strength_case_t{255, 1.0f, 1, 255}, strength_case_t{255, 1.5f, 2, 191},
                                           strength_case_t{128, 0.5f, 1, 64}, strength_case_t{-40, 1.0f, 1, 0},
                                           strength_case_t{255, std::numeric_limits<float>::quiet_NaN(), 1, 0},
                                           // Never more than a bounded number of layers.
                                           strength_case_t{255, 1e30f, 64, 255}));

TEST(PuppetShadow, GrowsWithScaleAndLiesJustAboveTheGround)
{
    shadow_t shadow(nullptr, D3DXVECTOR3(0.0f, 0.0f, 0.0f), {}, 50.0f, 3.0f);
    shadow.set_strength(255);
    shadow.update(D3DXVECTOR3(10.0f, 7.0f, -4.0f), 1.0f);
    // (1 x 3)^(1/3) at 50 percent.
    EXPECT_NEAR(shadow.alpha_factor(), std::cbrt(3.0f) * 0.5f, 1e-5f);
    const auto& quad = shadow.quad();
    EXPECT_FLOAT_EQ(quad[0].x, 8.5f);
    EXPECT_FLOAT_EQ(quad[3].x, 11.5f);
    EXPECT_FLOAT_EQ(quad[0].z, -5.5f);
    EXPECT_FLOAT_EQ(quad[3].z, -2.5f);
    for (const auto& vertex : quad)
        EXPECT_FLOAT_EQ(vertex.y, 0.2f);
    // Submitted once per batch frame, with the puppet's opacity.
    EXPECT_EQ(shadow.batch_of()->vertices.size(), 4u);
    shadow.update(D3DXVECTOR3(10.0f, 7.0f, -4.0f), 1.0f);
    EXPECT_EQ(shadow.batch_of()->vertices.size(), 4u);
    shadow.batch_of()->vertices.clear();
    shadow.batch_of()->indices.clear();
    ++shadow.batch_of()->draw_count;

    // Scale x size = 8 would give 2: held at 1.5.
    shadow.update(D3DXVECTOR3(0.0f, 0.0f, 0.0f), 8.0f / 3.0f);
    EXPECT_FLOAT_EQ(shadow.alpha_factor(), 0.75f);
    EXPECT_EQ(shadow.color() >> 24, 191u);

    // A faint shadow is not submitted.
    shadow.batch_of()->vertices.clear();
    ++shadow.batch_of()->draw_count;
    shadow.set_strength(10);
    shadow.update(D3DXVECTOR3(1.0f, 0.0f, 0.0f), 8.0f / 3.0f);
    EXPECT_TRUE(shadow.batch_of()->vertices.empty());
}

// The batch is drawn with back faces culled: every triangle a shadow submits must face up, as
// seen by a camera above the ground (clockwise on the screen, the normal of its edges up).
TEST(PuppetShadow, SubmittedTrianglesFaceUp)
{
    shadow_t shadow(nullptr, D3DXVECTOR3(0.0f, 0.0f, 0.0f), {}, 100.0f, 2.0f);
    shadow.set_strength(255);
    shadow.update(D3DXVECTOR3(5.0f, 0.0f, 5.0f), 4.0f);
    const auto& batch = *shadow.batch_of();
    ASSERT_EQ(batch.indices.size() % 3, 0u);
    ASSERT_FALSE(batch.indices.empty());
    for (std::size_t i = 0; i < batch.indices.size(); i += 3) {
        const auto& a = batch.vertices[batch.indices[i]];
        const auto& b = batch.vertices[batch.indices[i + 1]];
        const auto& c = batch.vertices[batch.indices[i + 2]];
        const float up = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
        EXPECT_GT(up, 0.0f) << "triangle " << i / 3;
    }
}

}  // namespace
}  // namespace rothmel::puppet
