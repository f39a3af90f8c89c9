#include <gtest/gtest.h>

#include <cmath>

#include "effects/framework/effect_request.h"
#include "effects/framework/particle_kinds.h"
#include "effects/spawners/element_colours.h"
#include "effects/spawners/hit_spawners.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using hit_spawners_test = element_effect_test;

const D3DXVECTOR3 kHitAt(0.0f, 0.0f, 30.0f);

float HitUnit(xorshift128_state_t& s) { return static_cast<float>(NextRandom(s)) / 4294967296.0f; }

TEST_F(hit_spawners_test, a_hit_burst_draws_rotation_width_length_distance_direction_and_jitter_per_streak)
{
    xorshift128_state_t mirror = xorshift128State;
    SpawnHitBurst(kHitAt, 0xC8C83232u, 0.15f, 2.0f, 0.6, 0.0);
    const auto streaks = LiveParticles(5);
    ASSERT_EQ(streaks.size(), 12u);
    // First streak: U rotation, U width, U length; then U distance, U' U' direction, R jitter.
    const float rotation = 6.2831855f * HitUnit(mirror);
    const float width = (1.4f + (2.1f - 1.4f) * HitUnit(mirror)) * 0.15f;
    EXPECT_FLOAT_EQ(streaks[0]->StartDesc.rotation, rotation);
    EXPECT_FLOAT_EQ(streaks[0]->StartDesc.width, width);
    for (int value = 2; value < 8 * 12; ++value) NextRandom(mirror);
    EXPECT_EQ(mirror.x, xorshift128State.x);
    EXPECT_EQ(mirror.w, xorshift128State.w);
    const auto* first = dynamic_cast<CPrimitive*>(streaks[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->FaceCamera);
    EXPECT_EQ(first->OrientMode, kOrientTurnTowards);
    EXPECT_NEAR(D3DXVec3Length(&first->Orientation), 1.0f, 1e-5f);
}

TEST_F(hit_spawners_test, counts_of_zero_or_less_make_nothing_and_draw_nothing_but_ring_flashes_keep_their_shines)
{
    const xorshift128_state_t before = xorshift128State;
    SpawnHitSparks(kHitAt, 0xFFFFFFFFu, 1.0f, 0, 1.0f, 1.0, 0.0);
    SpawnHitStreaks(kHitAt, 0xFFFFFFFFu, 1.0f, -3, 1.0f, 1.0, 0.0);
    SpawnBallStreaks(kHitAt, 0xFFFFFFFFu, 1.0f, 1.0f, 0, 1.0, 0.0);
    EXPECT_EQ(LiveCount(5), 0u);
    EXPECT_EQ(xorshift128State.w, before.w);
    SpawnRingFlash(kHitAt, 0xFFFFFFFFu, 1.0f, 0, 1.0f, 0.0);
    EXPECT_EQ(LiveCount(5), 6u);
}

TEST_F(hit_spawners_test, element_numbers_from_floats_truncate_and_odd_values_take_the_default_column)
{
    const struct {
        float value;
        std::int32_t element;
    } rows[] = {{1.9f, 1}, {-1.0f, -1}, {6.99f, 6}, {NAN, 0}, {INFINITY, 0}, {-INFINITY, 0}, {3e9f, 0}, {-3e9f, 0}};
    for (const auto& row : rows) EXPECT_EQ(ElementFromFloat(row.value), row.element) << row.value;
    for (const std::int32_t other : {0, 7, -1}) {
        EXPECT_EQ(ElementBallColour(other), 0xC8C86432u);
        EXPECT_EQ(ElementShineEndColour(other), 0x00C85032u);
        std::uint32_t a1 = 0, b2 = 0, c2 = 0;
        ElementPaletteA(other, &a1, nullptr, nullptr, nullptr);
        ElementPaletteB(other, nullptr, &b2, nullptr, nullptr);
        ElementPaletteC(other, nullptr, &c2, nullptr, nullptr);
        EXPECT_EQ(a1, 0x8C6464C8u);
        EXPECT_EQ(b2, 0x506464C8u);
        EXPECT_EQ(c2, 0xC8C86432u);
    }
    std::uint32_t c3 = 0;
    ElementPaletteC(5, nullptr, nullptr, &c3, nullptr);
    EXPECT_EQ(c3, 0xDCC86496u);
}

TEST_F(hit_spawners_test, an_element_burst_plays_the_small_sound_up_to_size_three)
{
    SpawnElementBurst(kHitAt, ElementBallColour(2), 3.0f, ElementShineColour(2), ElementShineEndColour(2));
    EXPECT_TRUE(RecentlyPlayed(u"sb002"));
    EXPECT_EQ(LiveCount(5), 19u);
    ClearRecentSounds();
    SpawnElementBurst(kHitAt, ElementBallColour(2), 3.01f, ElementShineColour(2), ElementShineEndColour(2));
    EXPECT_TRUE(RecentlyPlayed(u"sb000"));
}

TEST_F(hit_spawners_test, an_element_impact_mirrors_a_negative_angle_for_a_negative_facing)
{
    EffectRequest request;
    request.position = kHitAt;
    request.scale = 2.0f;
    request.angle = -1.0f;
    request.param1 = -90.0f;
    request.param2 = 3.0f;
    SpawnElementImpactWithSound(request);
    const auto pieces = LiveParticles(5);
    ASSERT_EQ(pieces.size(), 4u);
    for (const CBillboard* piece : pieces) EXPECT_FLOAT_EQ(piece->StartDesc.rotation, 90.0f * 0.0174532924f);
    EXPECT_EQ(pieces[0]->StartDesc.colour, 0x7864F064u);
    EXPECT_EQ(pieces[1]->StartDesc.colour, 0xC864F064u);
    EXPECT_TRUE(RecentlyPlayed(u"sb024"));
    UpdateEffects(0.0);
    UpdateEffects(0.2 - 1e-6);
    EXPECT_NEAR(pieces[3]->Position.x, kHitAt.x + 8.0f, 1e-3f);
}

TEST_F(hit_spawners_test, ball_scatter_clamps_its_ball_size_and_pulls_small_sizes_up)
{
    const struct {
        float size;
        float acceleration;
    } rows[] = {{0.5f, 2.0f}, {0.7f, 0.0f}, {10.0f, -33.0f}};
    for (const auto& row : rows) {
        ::ClearTasks();
        SpawnBallScatter(kHitAt, 0xFFFFFFFFu, row.size);
        const auto balls = LiveParticles(5);
        ASSERT_EQ(balls.size(), 16u);
        EXPECT_NEAR(balls[0]->Channels[kChannelPosition].b[1], row.acceleration, 1e-4f) << row.size;
        const float m = std::clamp(row.size, 1.5f, 4.5f);
        for (const CBillboard* ball : balls) {
            EXPECT_GE(ball->StartDesc.width, 0.05f * m - 1e-5f);
            EXPECT_LE(ball->StartDesc.width, 0.12f * m + 1e-5f);
        }
    }
}

TEST_F(hit_spawners_test, a_shine_ends_at_its_end_colour)
{
    SpawnShine(kHitAt, 0x00FF0000u, 2.0f, 0x0000FF00u, 0.5, 0.0);
    const auto shines = LiveParticles(5);
    ASSERT_EQ(shines.size(), 3u);
    EXPECT_EQ(shines[0]->StartDesc.colour, 0xC8FF0000u);
    EXPECT_EQ(shines[2]->StartDesc.colour, 0xF0FF0000u);
    UpdateEffects(0.0);
    UpdateEffects(0.5 - 1e-9);
    EXPECT_LE(shines[0]->Color >> 24, 1u);
    EXPECT_GE((shines[0]->Color >> 8) & 0xFF, 254u);
}

TEST_F(hit_spawners_test, a_ground_ring_reports_a_render_type_it_cannot_register)
{
    EXPECT_TRUE(SpawnGroundRing(kHitAt, 1.0f, 0.5, 3.0f, 0xFFFFFFFFu, 2, true));
    EXPECT_FALSE(SpawnGroundRing(kHitAt, 1.0f, 0.5, 3.0f, 0xFFFFFFFFu, 16, true));
    EXPECT_FALSE(SpawnGroundRing(kHitAt, 1.0f, 0.5, 3.0f, 0xFFFFFFFFu, -1, true));
    EXPECT_EQ(LiveCount(2), 1u);
}

TEST_F(hit_spawners_test, blood_sprays_hold_the_last_cell_of_their_four_frame_runs)
{
    SpawnBloodSprayCore(kHitAt, 1.0f);
    const auto splats = LiveParticles(2);
    ASSERT_EQ(splats.size(), 13u);
    const auto* centre = dynamic_cast<CBBSprite*>(splats.back());
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->Anim.firstCell, 0u);
    EXPECT_EQ(dynamic_cast<CBBSprite*>(splats[1])->Anim.firstCell, 12u);
    EXPECT_EQ(dynamic_cast<CBBSprite*>(splats[0])->Anim.firstCell, 4u);
    EXPECT_EQ(centre->Anim.mode, 2);
}

TEST_F(hit_spawners_test, recipes_and_the_cross_flash_make_their_particles_and_sounds)
{
    SpawnTripleSlash(kHitAt, 1.0f, 0.5f);
    SpawnOrangeImpactStreaks(kHitAt, 1.0f, 0.3f, 0.1);
    SpawnCrossFlash(kHitAt, 1.0f);
    EXPECT_EQ(played.size(), 3u);
    RunFrames(0.5);
    EXPECT_EQ(played.size(), 5u);
    RunFrames(1.5);
    EXPECT_EQ(LiveCount(5), 0u);
}

TEST(hit_easing_test, the_fourth_root_rise_snaps_up_in_the_first_thirty_percent_and_holds)
{
    EXPECT_FLOAT_EQ(EaseFourthRootRise(0.0), 0.0f);
    EXPECT_FLOAT_EQ(EaseFourthRootRise(0.3 / 16.0), 0.5f);
    EXPECT_FLOAT_EQ(EaseFourthRootRise(0.3), 1.0f);
    EXPECT_FLOAT_EQ(EaseFourthRootRise(0.9), 1.0f);
}

}  // namespace
}  // namespace rothmel::test
