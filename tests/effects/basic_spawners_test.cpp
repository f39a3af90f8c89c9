/*
 * Creates the simple building blocks of effects (billboards, flat quads and tube rings) and checks
 * their growth, fade, orientation and removal. A spawner returns a pointer to a particle or model
 * that is already registered with its layer, and UpdateEffects advances it. Growth is tested at
 * times whose root is a round number, so the expected size can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "effect_device_support.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/vertex_manager.h"
#include "effects/spawners/basic_spawners.h"

namespace rothmel::test {
namespace {

using basic_spawners_test = effect_device_test;

const D3DXVECTOR3 kAt(0.0f, 0.0f, 30.0f);

TEST_F(basic_spawners_test, a_billboard_grows_as_the_square_root_of_time_and_fades_after_70_percent)
{
    CBillboard* glow = NewBillboard(u"ball_02", kAt, 1.0, 2.0f, 0xFFFFFFFFu, 5);
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->DepthTest);
    UpdateEffects(0.0);
    UpdateEffects(0.25);
    // A quarter of the one-second life has passed, and its square root, 0.5, times the full size 2
    // gives 1.
    EXPECT_FLOAT_EQ(glow->Size[0], 1.0f);
    EXPECT_FLOAT_EQ(glow->Size[1], 1.0f);
    UpdateEffects(0.4);  // 0.65 s
    EXPECT_EQ(glow->Color >> 24, 255u);
    UpdateEffects(0.2);  // 0.85 s
    // The fade covers the last 0.3 s, from 0.7 to 1.0. At 0.85 s half of it is over, so half of
    // 255 is left; the tolerance of 1 allows for rounding to a whole byte.
    EXPECT_NEAR(static_cast<double>(glow->Color >> 24), 127.5, 1.0);
    UpdateEffects(0.2);
    const CVertexMgr* manager = VertexMgrFor(5);
    // The billboard has expired at 1.05 s. Its layer may then have no manager at all or an empty
    // one, and both count as gone.
    EXPECT_TRUE(manager == nullptr || manager->LiveCount() == 0u);
}

TEST_F(basic_spawners_test, the_quick_and_ring_billboards_grow_as_the_fourth_root_of_time)
{
    CBillboard* quick = NewQuickBillboard(u"ball_02", kAt, 1.0, 2.0f, 0xFFFFFFFFu, 5);
    CPrimitive* ring = NewRingBillboard(u"circle_02", kAt, 1.0, 2.0f, 0xFFFFFFFFu, 5);
    ASSERT_NE(quick, nullptr);
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(quick->DepthTest);
    EXPECT_TRUE(ring->DepthTest);
    UpdateEffects(0.0);
    UpdateEffects(0.0625);
    // The fourth root of 0.0625 is 0.5, which gives size 1. Growth by the square root would only
    // have reached 0.5 here, so the two curves cannot be confused.
    EXPECT_FLOAT_EQ(quick->Size[0], 1.0f);
    EXPECT_FLOAT_EQ(ring->Size[0], 1.0f);
}

TEST_F(basic_spawners_test, a_primitive_lies_flat_without_an_orientation_and_turns_its_normal_to_one)
{
    const D3DXVECTOR3 east(1.0f, 0.0f, 0.0f);
    const struct {
        const D3DXVECTOR3* orientation;
        D3DXVECTOR3 normal;
    } rows[] = {{nullptr, {0.0f, 1.0f, 0.0f}}, {&east, east}};
    // The orientation is passed by pointer, and null means lying flat. The quad's own normal is
    // +Y, so sending that vector through the world matrix shows which way the quad faces.
    for (const auto& row : rows) {
        CPrimitive* quad = NewPrimitive(u"circle_02", kAt, 1.0, 2.0f, 0xFFFFFFFFu, row.orientation);
        ASSERT_NE(quad, nullptr);
        EXPECT_EQ(quad->RenderType, 5);
        EXPECT_TRUE(quad->DepthTest);
        const D3DXMATRIX world = quad->WorldMatrix();
        const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
        D3DXVECTOR3 normal;
        D3DXVec3TransformNormal(&normal, &up, &world);
        EXPECT_NEAR(normal.x, row.normal.x, 1e-5f);
        EXPECT_NEAR(normal.y, row.normal.y, 1e-5f);
        EXPECT_NEAR(normal.z, row.normal.z, 1e-5f);
    }
}

// A failed load costs only the texture: the spawner still returns a particle, and it occupies its
// layer like any other.
TEST_F(basic_spawners_test, a_texture_that_cannot_be_loaded_leaves_a_registered_untextured_particle)
{
    CBillboard* glow = NewBillboard(u"no_such_texture", kAt, 1.0, 2.0f, 0xFFFFFFFFu, 7);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->Texture, nullptr);
    EXPECT_TRUE(glow->Registered());
    EXPECT_EQ(VertexMgrFor(7)->LiveCount(), 1u);
}

TEST_F(basic_spawners_test, a_tube_effect_is_a_flat_ring_that_grows_and_a_flagged_one_faces_the_viewer)
{
    CEffectModel* ring = NewTubeEffect(kAt, 0xFFFF0000u, 4.0f, 0x800000FFu, 2.0f, 1.0);
    CEffectModel* flagged = NewTubeEffectFlagged(kAt, 0xFFFF0000u, 4.0f, 0x800000FFu, 2.0f, 1.0);
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(flagged, nullptr);
    EXPECT_EQ(ring->Layer, 5);
    EXPECT_EQ(ring->Model.buffers->vertexCount, 66u);
    EXPECT_EQ(ring->UV[2], 8.0f);
    EXPECT_EQ(ring->UV[3], 2.0f);
    EXPECT_EQ(ring->Model.baseColor, 0xFFFF0000u);
    EXPECT_TRUE(ring->DepthTest);
    EXPECT_FALSE(ring->FaceCamera);
    EXPECT_FALSE(flagged->DepthTest);
    EXPECT_TRUE(flagged->FaceCamera);
    UpdateEffects(0.0);
    // The first update sees no time, so the ring starts at nothing. At 0.25 s the square root
    // gives half of 4, which is 2, in x and z, while y stays 0 and keeps the ring flat.
    EXPECT_EQ(ring->Scale, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    UpdateEffects(0.25);
    EXPECT_FLOAT_EQ(ring->Scale.x, 2.0f);
    EXPECT_EQ(ring->Scale.y, 0.0f);
    EXPECT_FLOAT_EQ(ring->Scale.z, 2.0f);
    UpdateEffects(1.0);
    // Both rings share layer 5 and a life of one second, so at 1.25 s an empty layer proves that
    // both were removed.
    EXPECT_EQ(LayerTaskCount(5), 0);
}

}  // namespace
}  // namespace rothmel::test
