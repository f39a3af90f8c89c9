/*
 * Checks the meshes that effects build in code, the tasks that draw them and the pieces they
 * shatter into. Shapes and colours are read back from the locked vertex buffer, draws and state
 * changes from the recording device's log, and pieces from the vertex manager of layer 5. Time
 * moves only through UpdateEffects, so each test steps it by hand and gathers its pieces again
 * afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effect_device_support.h"
#include "base/random.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/vertex_manager.h"

namespace rothmel::test {
namespace {

using effect_mesh_test = effect_device_test;

// Returns a copy of the whole buffer, so a result taken earlier can still be compared after the
// mesh has been used. The mesh must have been built, as its buffers are read without a check.
std::vector<EffectMeshVertex> MeshVertices(const C3DModel& model)
{
    std::vector<EffectMeshVertex> out(model.buffers->vertexCount);
    void* data = nullptr;
    EXPECT_EQ(model.buffers->vertexBuffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(out.data(), data, out.size() * sizeof(EffectMeshVertex));
    model.buffers->vertexBuffer->Unlock();
    return out;
}

// 32 segments need 33 columns, because the seam column is stored twice: same place, but u is 0 at
// one end and 1 at the other. Two rings of 33 make 66 vertices, with the lower ring starting at
// index 33, and 32 x 2 triangles make 192 indices.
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
    // Adding one to this count wraps to 0 in 32 bits, so a vertex count worked out that way would
    // slip under the limit.
    EXPECT_FALSE(model.CreateGrid(0xFFFFFFFFu, 0xFFFFFFFFu));
}

// The angle runs from 0 to pi, so the first and last rings shrink to points at y 1 and -1. Vertex
// 3 lies on the first ring, partway round, and must still have x 0.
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
    // Five rings of three vertices, so ring n starts at n x 3. A quarter of 255 is 63.75 and is
    // cut to 63; three quarters is 191.25, cut to 191.
    const std::uint32_t alphas[5] = {0, 63, 127, 191, 255};
    for (std::uint32_t ring = 0; ring < 5; ++ring) EXPECT_EQ(v[ring * 3].colour >> 24, alphas[ring]) << ring;
    // In order red, green, blue, alpha: 2 is held to FF, -1 to 00, and 0.5 becomes 80, rounded up
    // from 127.5 where the alpha ramp would cut it.
    const float from[4] = {2.0f, -1.0f, 0.5f, 1.0f};
    ASSERT_TRUE(model.SetColorRamp(from, from, EaseLinear));
    EXPECT_EQ(MeshVertices(model)[0].colour, 0xFFFF0080u);
    EXPECT_EQ(model.baseColor, 0xFFFF0080u);
}

TEST_F(effect_mesh_test, a_model_task_of_no_duration_ends_on_its_first_update)
{
    auto* task = new CEffectModel(0.0, EffectModelDesc{}, 16);
    ASSERT_TRUE(task->Model.CreateTube(8, 1.0f, 2.0f));
    // Gives the update a channel to move while the duration is zero, so there is no length of time
    // to take a fraction of. The task must be gone after a step of 0 seconds.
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
    // Half of the one second has passed, and half of 255 is 127.5, cut to 127. The same alpha must
    // have reached the vertices, not just the task's own colour.
    EXPECT_EQ(task->Color0 >> 24, 127u);
    EXPECT_EQ(MeshVertices(task->Model)[0].colour >> 24, 127u);
    log().Clear();
    ::DrawEffectLayer(16, kAllBits);
    ASSERT_EQ(log().draws.size(), 1u);
    // 16 segments of two triangles each.
    EXPECT_EQ(log().draws[0].call.primitiveCount, 32u);
    EXPECT_EQ(log().draws[0].render[D3DRS_LIGHTING], 0u);
}

// How many times the calls set one render or sampler state.
std::size_t SetsOf(const gfx::recording_log_t& log, const char* call, std::uint64_t state)
{
    std::size_t sets = 0;
    // Taking the argument before the last fits both calls, as SetSamplerState only adds the
    // sampler index in front. Sets on different samplers are counted together.
    for (const gfx::recorded_call_t& c : log.Calls({call}))
        if (c.args[c.args.size() - 2] == state) ++sets;  // the state comes just before its value
    return sets;
}

TEST_F(effect_mesh_test, a_model_draws_with_its_own_states_sets_only_those_the_device_lacks_and_puts_them_back)
{
    struct case_t {
        std::uint32_t cull, address;  // what the device holds before the draw
    };
    // The first case already holds what the model wants, so no call is expected. The second
    // differs in both states and expects two calls for each: one to set it and one to put it back.
    for (const case_t before : {case_t{D3DCULL_CCW, D3DTADDRESS_WRAP}, case_t{D3DCULL_NONE, D3DTADDRESS_CLAMP}}) {
        SCOPED_TRACE(before.cull);
        device()->SetRenderState(D3DRS_CULLMODE, before.cull);
        device()->SetSamplerState(0, D3DSAMP_ADDRESSU, before.address);
        auto* task = new CEffectModel(1.0, EffectModelDesc{}, 16);
        ASSERT_TRUE(task->Model.CreateTube(16, 1.0f, 2.0f));
        task->CullBack = true;
        task->AddressMode = D3DTADDRESS_WRAP;
        UpdateEffects(0.0);
        // Cleared after the device was prepared, so that the test's own state calls are not
        // counted.
        log().Clear();
        ::DrawEffectLayer(16, kAllBits);
        ASSERT_EQ(log().draws.size(), 1u);
        EXPECT_EQ(log().draws[0].render[D3DRS_CULLMODE], static_cast<std::uint32_t>(D3DCULL_CCW));
        EXPECT_EQ(log().draws[0].sampler[0][D3DSAMP_ADDRESSU], static_cast<std::uint32_t>(D3DTADDRESS_WRAP));
        const std::size_t sets = before.cull == D3DCULL_CCW ? 0u : 2u;
        EXPECT_EQ(SetsOf(log(), "SetRenderState", D3DRS_CULLMODE), sets);
        EXPECT_EQ(SetsOf(log(), "SetSamplerState", D3DSAMP_ADDRESSU), sets);
        std::uint32_t cull = 0, address = 0;
        device()->GetRenderState(D3DRS_CULLMODE, &cull);
        device()->GetSamplerState(0, D3DSAMP_ADDRESSU, &address);
        EXPECT_EQ(cull, before.cull);
        EXPECT_EQ(address, before.address);
        ::ClearTasks();
    }
}

// Gathers the triangles among the layer's particles, leaving out other kinds, and gives an empty
// list when the layer has no manager. The pointers are borrowed, so gather them again after an
// update that may end pieces.
std::vector<CTriangle*> Pieces()
{
    std::vector<CTriangle*> out;
    if (CVertexMgr* manager = VertexMgrFor(5))
        for (CBillboard* p : manager->Particles())
            if (auto* piece = dynamic_cast<CTriangle*>(p)) out.push_back(piece);
    return out;
}

TEST_F(effect_mesh_test, a_shattered_tube_gives_one_outward_flying_fading_piece_per_triangle_and_keeps_its_mesh)
{
    // A fixed seed makes the random lifetimes, speeds and axes the same on each run.
    xorshift128State = {1u, 2u, 3u, 4u};
    C3DModel model;
    ASSERT_TRUE(model.CreateTube(4, 1.0f, 1.0f));
    const auto before = MeshVertices(model);
    D3DXMATRIX move;
    D3DXMatrixTranslation(&move, 0.0f, 0.0f, 40.0f);
    model.Shatter(u"circle_11", 5, &move, nullptr, 2.0, 13.0f);
    auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 8u);
    for (const CTriangle* piece : pieces) {
        // Corners are kept relative to the piece's own middle, so they add up to zero, while
        // Position says where that middle is.
        const D3DXVECTOR3 sum = piece->Corners[0] + piece->Corners[1] + piece->Corners[2];
        EXPECT_NEAR(D3DXVec3Length(&sum), 0.0f, 1e-5f);
        EXPECT_NEAR(piece->Position.z, 40.0f, 1.0f);
        // The lifetime asked for is 2 seconds, spread by 30 percent either way: 1.4 to 2.6.
        EXPECT_GE(piece->Lifetime, 1.4);
        EXPECT_LT(piece->Lifetime, 2.6);
        const D3DXVECTOR3 axis = piece->Axis;
        EXPECT_NEAR(D3DXVec3Length(&axis), 1.0f, 1e-5f);
    }
    // The mean of all moved vertices. The seam at z -1 counts twice, which pulls the mean to z
    // 39.8 instead of 40, and the distances flown are measured from there.
    D3DXVECTOR3 centre(0.0f, 0.0f, 40.0f);
    for (const EffectMeshVertex& v : before) centre += D3DXVECTOR3(v.x, v.y, v.z) / static_cast<float>(before.size());
    std::vector<float> distances;
    for (const CTriangle* piece : pieces) {
        const D3DXVECTOR3 out = piece->Position - centre;
        distances.push_back(D3DXVec3Length(&out));
    }
    UpdateEffects(0.0);
    UpdateEffects(1.0);
    // After 1 second no piece can have ended, the shortest life being 1.4, so index n still means
    // the same piece as in the distances taken before.
    pieces = Pieces();
    for (std::size_t n = 0; n < pieces.size(); ++n) {
        const D3DXVECTOR3 out = pieces[n]->Position - centre;
        // The slowest piece flies at 0.7 x 13 = 9.1 units a second; the small allowance is for
        // rounding.
        EXPECT_GT(D3DXVec3Length(&out), distances[n] + 13.0f * 0.7f - 1e-3f) << n;
    }
    // Brings the total to 3 seconds, past the longest life of 2.6.
    UpdateEffects(2.0);
    EXPECT_TRUE(Pieces().empty());
    const auto after = MeshVertices(model);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(std::memcmp(after.data(), before.data(), after.size() * sizeof(EffectMeshVertex)), 0);
}

TEST_F(effect_mesh_test, a_mesh_that_was_never_built_shatters_into_nothing)
{
    C3DModel model;
    model.Shatter(u"circle_11", 5, nullptr, nullptr, 1.0, 13.0f);
    EXPECT_TRUE(Pieces().empty());
}

TEST_F(effect_mesh_test, shatter_pieces_take_the_texture_transform_of_their_corners)
{
    C3DModel model;
    ASSERT_TRUE(model.CreateTube(2, 1.0f, 1.0f));
    EffectModelDesc desc;
    desc.uv = {0.0f, 0.0f, 8.0f, 2.0f};
    // Only the matrix is taken from this task. It sits on the same layer as the pieces, but Pieces
    // picks out triangles alone, so the count stays at 2 x 2 = 4.
    const D3DXMATRIX uv = (new CEffectModel(1.0, desc, 5))->GetTextureMatrix();
    model.Shatter(u"circle_11", 5, nullptr, &uv, 1.0, 13.0f);
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 4u);
    float highestU = 0.0f, highestV = 0.0f;
    for (const CTriangle* piece : pieces)
        for (const auto& corner : piece->CornerUV) {
            highestU = std::max(highestU, corner[0]);
            highestV = std::max(highestV, corner[1]);
        }
    // The tube's own coordinates end at 1, so the highest corners show the scales 8 and 2
    // directly.
    EXPECT_FLOAT_EQ(highestU, 8.0f);
    EXPECT_FLOAT_EQ(highestV, 2.0f);
}

}  // namespace
}  // namespace rothmel::test
