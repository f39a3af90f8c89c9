#include <gtest/gtest.h>

#include <vector>

#include "effect_device_support.h"
#include "effects/framework/effect_mesh.h"

namespace rothmel::test {
namespace {

using effect_mesh_test = effect_device_test;

std::vector<EffectMeshVertex> MeshVertices(const C3DModel& model)
{
    std::vector<EffectMeshVertex> out(model.buffers->vertexCount);
    void* data = nullptr;
    EXPECT_EQ(model.buffers->vertexBuffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(out.data(), data, out.size() * sizeof(EffectMeshVertex));
    model.buffers->vertexBuffer->Unlock();
    return out;
}

TEST_F(effect_mesh_test, a_tube_of_32_segments_has_66_vertices_and_192_indices_with_its_seam_at_minus_z)
{
    C3DModel model;
    ASSERT_TRUE(model.CreateTube(32, 2.0f, 2.0f));
    EXPECT_EQ(model.buffers->vertexCount, 66u);
    EXPECT_EQ(model.buffers->indexCount, 192u);
    const auto v = MeshVertices(model);
    EXPECT_NEAR(v[0].x, v[32].x, 1e-5);
    EXPECT_NEAR(v[0].z, v[32].z, 1e-5);
    EXPECT_NEAR(v[0].z, -2.0f, 1e-5);
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[32].u, 1.0f);
    EXPECT_EQ(v[0].y, 1.0f);
    EXPECT_EQ(v[33].y, 0.0f);
}

TEST_F(effect_mesh_test, a_grid_past_65535_vertices_is_not_built)
{
    C3DModel model;
    EXPECT_TRUE(model.CreateGrid(254, 255));   // 255 x 256 = 65280 vertices
    EXPECT_FALSE(model.CreateGrid(255, 255));  // 65536
    EXPECT_FALSE(model.CreateGrid(0xFFFFFFFFu, 0xFFFFFFFFu));
}

TEST_F(effect_mesh_test, a_sphere_arc_closes_at_both_poles)
{
    C3DModel model;
    ASSERT_TRUE(model.CreateArc(8, 4, 0.0f, 3.1415927f));
    const auto v = MeshVertices(model);
    EXPECT_NEAR(v[0].y, 1.0f, 1e-6);
    EXPECT_NEAR(v[3].x, 0.0f, 1e-6);
    EXPECT_NEAR(v.back().y, -1.0f, 1e-6);
}

TEST_F(effect_mesh_test, alpha_ramps_truncate_and_colour_ramps_clamp)
{
    C3DModel model;
    ASSERT_TRUE(model.CreateGrid(2, 4));
    ASSERT_TRUE(model.SetAlphaRamp(0, 255, EaseLinear));
    const auto v = MeshVertices(model);
    const std::uint32_t alphas[5] = {0, 63, 127, 191, 255};
    for (std::uint32_t ring = 0; ring < 5; ++ring) EXPECT_EQ(v[ring * 3].colour >> 24, alphas[ring]) << ring;
    const float from[4] = {2.0f, -1.0f, 0.5f, 1.0f};
    ASSERT_TRUE(model.SetColorRamp(from, from, EaseLinear));
    EXPECT_EQ(MeshVertices(model)[0].colour, 0xFFFF0080u);
    EXPECT_EQ(model.baseColor, 0xFFFF0080u);
}

TEST_F(effect_mesh_test, a_model_task_of_no_duration_ends_on_its_first_update)
{
    auto* task = new CEffectModel(0.0, EffectModelDesc{}, 16);
    ASSERT_TRUE(task->Model.CreateTube(8, 1.0f, 2.0f));
    task->Channels[kModelPosition].motion = AnimLerp3;
    UpdateEffects(0.0);
    EXPECT_EQ(LayerTaskCount(16), 0);
}

TEST_F(effect_mesh_test, a_model_task_fades_its_alpha_and_draws_its_mesh)
{
    EffectModelDesc desc;
    desc.position = {0.0f, 0.0f, 20.0f};
    auto* task = new CEffectModel(1.0, desc, 16);
    ASSERT_TRUE(task->Model.CreateTube(16, 1.0f, 2.0f));
    task->Channels[kModelAlpha].motion = AnimLerp1;
    task->Channels[kModelAlpha].a[0] = 0.0f;
    UpdateEffects(0.0);
    UpdateEffects(0.5);
    EXPECT_EQ(task->Color0 >> 24, 127u);
    EXPECT_EQ(MeshVertices(task->Model)[0].colour >> 24, 127u);
    log().Clear();
    ::DrawEffectLayer(16, kAllBits);
    ASSERT_EQ(log().draws.size(), 1u);
    EXPECT_EQ(log().draws[0].call.primitiveCount, 32u);
    EXPECT_EQ(log().draws[0].render[D3DRS_LIGHTING], 0u);
}

}  // namespace
}  // namespace rothmel::test
