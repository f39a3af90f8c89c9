/*
 * Checks how particles are gathered by render type, updated, turned into vertices and sent to the
 * device in batches. A particle is registered with the vertex manager of its type; UpdateEffects
 * moves it on, DrawEffectLayer draws the layer, and a recording device logs each draw with its
 * vertices and the state at that moment. An update has to come before the draw, and the log is
 * cleared wherever a later draw is judged alone. The tests cover how batches split, when the blend
 * lets them be regrouped, the vertices of several particle kinds, and how particles and managers
 * end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <tuple>

#include "effect_device_support.h"
#include "effects/framework/blend_order.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/vertex_manager.h"
#include "graphics/device/texture.h"

namespace rothmel::test {
namespace {

using particle_batch_test = effect_device_test;

constexpr std::int32_t kPlainType = 9;

CBillboard* Spark(const D3DXVECTOR3& at, std::uint32_t colour = 0xFFFFFFFFu, std::int32_t type = kPlainType,
                  double lifetime = 1.0)
{
    // The registered particle belongs to the manager from here on, so callers use the returned
    // pointer only while the particle lives.
    return RegisterPrimitive(new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(1.0f, 1.0f), colour), lifetime, type));
}

TEST_F(particle_batch_test, three_hundred_particles_of_one_texture_draw_in_batches_of_1024_and_176_vertices)
{
    // Four vertices each make 1200. A batch holds 1024, which is 256 quads or 512 triangles; the
    // remaining 44 quads give 176 vertices and 88 triangles.
    for (int i = 0; i < 300; ++i) Spark(D3DXVECTOR3(static_cast<float>(i % 20) - 10.0f, 0.0f, 50.0f));
    UpdateEffects(0.0);
    ::DrawEffectLayer(kPlainType, kAllBits);
    ASSERT_EQ(log().draws.size(), 2u);
    EXPECT_EQ(log().draws[0].call.numVertices, 1024u);
    EXPECT_EQ(log().draws[0].call.primitiveCount, 512u);
    EXPECT_EQ(log().draws[1].call.numVertices, 176u);
    EXPECT_EQ(log().draws[1].call.primitiveCount, 88u);
    EXPECT_EQ(log().draws[0].fvf, kEffectScreenFvf);
    EXPECT_EQ(log().draws[0].render[D3DRS_LIGHTING], 0u);
}

TEST_F(particle_batch_test, each_batch_draws_with_its_own_texture_and_depth_test)
{
    // The batches of one draw set on the device only what changed since the previous batch.
    D3DTexture* textures[2] = {};
    for (D3DTexture*& texture : textures) ASSERT_EQ(D3D_CreateTexture(&texture, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), D3D_OK);
    struct particle_case_t {
        int texture;  // -1: none
        bool depth;
    };
    // Each particle differs from the one before it in texture, in depth test or in one of them
    // being untextured, so no two neighbours can share a batch and six particles need six draws.
    const particle_case_t particles[] = {{0, true}, {0, false}, {1, false}, {-1, false}, {0, false}, {0, true}};
    for (const particle_case_t& c : particles) {
        CBillboard* p = Spark(D3DXVECTOR3(0.0f, 0.0f, 50.0f));
        p->DepthTest = c.depth;
        if (c.texture >= 0) {
            // The particle drops a reference when it is destroyed, so it needs one of its own
            // besides the test's.
            textures[c.texture]->AddRef();
            p->Texture = textures[c.texture];
        }
    }
    UpdateEffects(0.0);
    // The second frame starts with the device as the last batch of the first one left it. State
    // that was wrongly believed to be set already would show up here.
    for (int frame = 0; frame < 2; ++frame) {
        log().Clear();
        ::DrawEffectLayer(kPlainType, kAllBits);
        ASSERT_EQ(log().draws.size(), std::size(particles)) << "frame " << frame;
        for (std::size_t i = 0; i < std::size(particles); ++i) {
            const int t = particles[i].texture;
            // The device sees the inner texture, not the wrapper. A particle without a texture
            // must unbind the previous one, hence the null.
            EXPECT_EQ(log().draws[i].textures[0], t >= 0 ? textures[t]->texture : nullptr) << "batch " << i;
            EXPECT_EQ(log().draws[i].render[D3DRS_ZENABLE], particles[i].depth ? 1u : 0u) << "batch " << i;
            EXPECT_EQ(log().draws[i].fvf, kEffectScreenFvf) << "batch " << i;
        }
    }
    ::ClearTasks();
    // Comes after the tasks are cleared, when the particles have given up their references and
    // only the test's remain.
    for (D3DTexture* texture : textures) texture->Release();
}

struct blend_case_t {
    const char* name;
    // The expected answer: whether quads drawn under this blend give the same picture in any
    // order.
    bool orderFree;
    std::uint32_t op, source, destination;
    // The defaults describe a blend with no depth writes, no stencil and no alpha equation of its
    // own, so a case lists only what it changes.
    std::uint32_t zWrite = 0, stencil = 0, separateAlpha = 0;
    std::uint32_t alphaOp = D3DBLENDOP_ADD, alphaSource = D3DBLEND_ONE, alphaDestination = D3DBLEND_ONE;
};

void SetBlend(IDirect3DDevice9* device, const blend_case_t& c)
{
    // Sets every state that a case describes, including those left at their defaults, so nothing
    // from the previous case remains on the device.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_BLENDOP, c.op);
    device->SetRenderState(D3DRS_SRCBLEND, c.source);
    device->SetRenderState(D3DRS_DESTBLEND, c.destination);
    device->SetRenderState(D3DRS_ZWRITEENABLE, c.zWrite);
    device->SetRenderState(D3DRS_STENCILENABLE, c.stencil);
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, c.separateAlpha);
    device->SetRenderState(D3DRS_BLENDOPALPHA, c.alphaOp);
    device->SetRenderState(D3DRS_SRCBLENDALPHA, c.alphaSource);
    device->SetRenderState(D3DRS_DESTBLENDALPHA, c.alphaDestination);
}

// The picture stays whole and each quad adds its own amount, so the sum is the same in any order.
const blend_case_t kAdditive{"additive", true, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE};
// Each quad dims what lies under it. Over black, white at half alpha and then black at half alpha
// gives 0.5 and then 0.25; the other way round it gives 0 and then 0.5.
const blend_case_t kAlphaOver{"alpha over", false, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};

TEST_F(particle_batch_test, only_a_blend_that_adds_or_takes_an_amount_of_the_source_without_depth_writes_frees_the_order)
{
    constexpr auto add = D3DBLENDOP_ADD;
    // The order is free only if the destination is kept whole and the amount added or taken
    // depends on the source or a constant alone. Factors that read the destination fail this, and
    // so does the subtraction that negates it. Depth and stencil fail because one quad could then
    // decide whether a later one shows. A needless false costs only extra draws, while a wrong
    // true would change the picture.
    const blend_case_t cases[] = {
        kAdditive,
        kAlphaOver,
        {"taken away", true, D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
        {"constant factor", true, add, D3DBLEND_BLENDFACTOR, D3DBLEND_ONE},
        {"source minus destination", false, D3DBLENDOP_SUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
        {"minimum", false, D3DBLENDOP_MIN, D3DBLEND_ONE, D3DBLEND_ONE},
        {"multiplied", false, add, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
        {"source factor of the destination", false, add, D3DBLEND_DESTALPHA, D3DBLEND_ONE},
        {"saturated source alpha", false, add, D3DBLEND_SRCALPHASAT, D3DBLEND_ONE},
        {"depth writes", false, add, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 1},
        {"stencil", false, add, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0, 1},
        {"alpha of its own, added", true, add, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0, 0, 1},
        {"alpha of its own, replaced", false, add, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0, 0, 1, add, D3DBLEND_ONE,
         D3DBLEND_ZERO},
        // An alpha equation of its own that is off leaves the colour's in charge.
        {"alpha of its own, off", true, add, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0, 0, 0, add, D3DBLEND_ONE,
         D3DBLEND_ZERO},
    };
    for (const blend_case_t& c : cases) {
        SetBlend(device(), c);
        EXPECT_EQ(BlendIgnoresDrawOrder(device()), c.orderFree) << c.name;
    }
    SetBlend(device(), kAdditive);
    // Without blending the quad drawn last covers the others, so the order matters even though the
    // factors are still the additive ones.
    device()->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    EXPECT_FALSE(BlendIgnoresDrawOrder(device())) << "no blend";
    EXPECT_FALSE(BlendIgnoresDrawOrder(nullptr));
}

// What a quad brings to the picture: its vertices and what it is drawn with.
using drawn_quad_t = std::tuple<std::vector<std::uint8_t>, IDirect3DBaseTexture9*, std::uint32_t, std::uint32_t>;

std::vector<drawn_quad_t> DrawnQuads(const gfx::recording_log_t& log)
{
    std::vector<drawn_quad_t> quads;
    for (const gfx::recorded_draw_t& draw : log.draws) {
        // The stride is taken from each draw, because screen and world vertices differ in size; a
        // quad is four vertices of whichever format the draw used.
        const std::size_t bytes = 4 * draw.call.userStride;
        // Cuts the recorded bytes into whole quads, so the result no longer shows where one batch
        // ended and the next began.
        for (std::size_t at = 0; at + bytes <= draw.vertices.size(); at += bytes)
            quads.emplace_back(std::vector<std::uint8_t>(draw.vertices.begin() + static_cast<std::ptrdiff_t>(at),
                                                         draw.vertices.begin() + static_cast<std::ptrdiff_t>(at + bytes)),
                               draw.textures[0], draw.render[D3DRS_ZENABLE], draw.fvf);
    }
    return quads;
}

// A kind of particle: its vertex format, depth test and texture (or none).
struct particle_kind_t {
    // True makes a CPrimitive and false a CBillboard, which draw with different vertex formats.
    bool world;
    bool depth;
    bool textured;
};

TEST_F(particle_batch_test, an_order_free_blend_groups_the_particles_by_kind_into_fewer_draws_of_the_same_quads)
{
    D3DTexture* texture = nullptr;
    ASSERT_EQ(D3D_CreateTexture(&texture, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), D3D_OK);
    struct grouping_case_t {
        std::vector<particle_kind_t> kinds;  // the particles take them in turn
        // Draws needed when the order of the particles must be kept, so that only neighbours of
        // one kind share a batch.
        std::size_t orderedDraws;
        // Draws needed when particles of one kind may be gathered from the whole list.
        std::size_t groupedDraws;
    };
    // The first has its first kind twice in a turn of five: 1280 vertices, more than a batch
    // holds. The second has six kinds, each of them next to another.
    const grouping_case_t cases[] = {
        {{{false, true, false}, {false, true, false}, {false, false, false}, {false, true, true}, {true, true, false}},
         640,
         5},
        {{{false, true, false}, {false, false, false}, {false, true, true}, {true, true, false}, {true, false, false},
          {false, false, true}},
         800,
         6},
    };
    for (const grouping_case_t& c : cases) {
        ::ClearTasks();
        for (int i = 0; i < 800; ++i) {
            const particle_kind_t& kind = c.kinds[static_cast<std::size_t>(i) % c.kinds.size()];
            const D3DXVECTOR3 at(static_cast<float>(i % 20) - 10.0f, static_cast<float>(i % 7), 50.0f);
            // The colour goes down by one with each particle, so no two quads are equal even where
            // positions repeat, and a lost, doubled or swapped quad shows in the comparison.
            const PrimitiveDesc look(at, D3DXVECTOR2(1.0f, 1.0f), 0xFFFFFFFFu - static_cast<std::uint32_t>(i));
            CBillboard* p = RegisterPrimitive(kind.world ? new CPrimitive(look, kPlainType, 0, D3DXVECTOR3(), 1.0)
                                                         : new CBillboard(look, 1.0, kPlainType));
            p->DepthTest = kind.depth;
            if (kind.textured) {
                texture->AddRef();
                p->Texture = texture;
            }
        }
        // One update serves both draws, so the particles are in the same state each time and their
        // vertices can be compared byte for byte.
        UpdateEffects(0.0);
        log().Clear();
        SetBlend(device(), kAlphaOver);
        ::DrawEffectLayer(kPlainType, kAllBits);
        // Taken before the log is cleared for the second draw.
        const std::size_t orderedDraws = log().draws.size();
        const std::vector<drawn_quad_t> ordered = DrawnQuads(log());
        log().Clear();
        SetBlend(device(), kAdditive);
        ::DrawEffectLayer(kPlainType, kAllBits);
        const std::vector<drawn_quad_t> grouped = DrawnQuads(log());
        EXPECT_EQ(orderedDraws, c.orderedDraws) << c.kinds.size() << " kinds";
        EXPECT_EQ(log().draws.size(), c.groupedDraws) << c.kinds.size() << " kinds";
        // The same quads with the same vertices, textures, depth tests and formats; within a kind
        // in the same order.
        const auto byKind = [](std::vector<drawn_quad_t> quads) {
            // The key is texture, depth test and format but not the vertices. The sort is stable,
            // so quads of one kind keep the order they were drawn in, and the comparison fails if
            // grouping shuffles them.
            std::stable_sort(quads.begin(), quads.end(), [](const drawn_quad_t& a, const drawn_quad_t& b) {
                return std::tie(std::get<1>(a), std::get<2>(a), std::get<3>(a)) <
                       std::tie(std::get<1>(b), std::get<2>(b), std::get<3>(b));
            });
            return quads;
        };
        ASSERT_EQ(grouped.size(), 800u) << c.kinds.size() << " kinds";
        EXPECT_TRUE(byKind(ordered) == byKind(grouped)) << c.kinds.size() << " kinds";
    }
    ::ClearTasks();
    texture->Release();
}

TEST_F(particle_batch_test, render_type_6_premultiplies_its_colour)
{
    Spark(D3DXVECTOR3(0.0f, 0.0f, 50.0f), 0x80FF0000u, 6);
    UpdateEffects(0.0);
    ::DrawEffectLayer(6, kAllBits);
    ASSERT_EQ(log().draws.size(), 1u);
    const auto vertices = Vertices<EffectScreenVertex>(log().draws[0]);
    ASSERT_EQ(vertices.size(), 4u);
    // Alpha 0x80 is 128, so red becomes 255 * 128 / 255 = 128, or 0x80, while alpha itself stays
    // as it was.
    EXPECT_EQ(vertices[0].diffuse, 0x80800000u);
}

TEST_F(particle_batch_test, a_billboard_on_or_behind_the_camera_plane_draws_nothing)
{
    // Projection divides by the depth: at 0 there is no quotient, and behind the camera the quad
    // would come out mirrored in front of it.
    for (const float z : {0.0f, -5.0f}) {
        ::ClearTasks();
        log().Clear();
        Spark(D3DXVECTOR3(0.0f, 0.0f, z));
        UpdateEffects(0.0);
        ::DrawEffectLayer(kPlainType, kAllBits);
        EXPECT_TRUE(log().draws.empty()) << "z " << z;
    }
}

TEST_F(particle_batch_test, a_quad_stands_on_its_projected_point_with_its_pivot)
{
    CBillboard* p = Spark(D3DXVECTOR3(0.0f, 0.0f, 10.0f));
    p->StartDesc.pivotX = p->StartDesc.pivotY = -1.0f;
    // The vertices are built without an update in between, so the current pivot has to be set here
    // as well as the starting one.
    p->Pivot[0] = p->Pivot[1] = -1.0f;
    EffectScreenVertex v[4];
    ASSERT_EQ(p->BuildVertices(v), 4);
    // With a pivot of -1 on both axes the quad's first corner, not its centre, stands on the
    // projected point. A particle straight ahead projects to the middle of the view, 640 by 360.
    EXPECT_FLOAT_EQ(v[0].x, 640.0f);
    EXPECT_FLOAT_EQ(v[0].y, 360.0f);
    // A size of 1 reaches one unit to either side, so the quad is 2 units wide, scaled to pixels
    // and divided by its depth of 10. Corner 3 is diagonally opposite corner 0.
    const float extent = 2.0f * EffectView::Instance().PixelScale / 10.0f;
    EXPECT_NEAR(v[3].x - v[0].x, extent, 1e-3);
    EXPECT_NEAR(v[3].y - v[0].y, extent, 1e-3);
}

TEST_F(particle_batch_test, a_manager_draws_each_billboard_with_the_vertices_it_builds_alone)
{
    // Turned, off its centre, on a texture its image only partly fills, fogged: the manager builds
    // the vertices of its draws itself, under the view it looks up once a draw.
    D3DTexture* texture = nullptr;
    ASSERT_EQ(D3D_CreateTexture(&texture, 8, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), D3D_OK);
    // The image covers 5 of 8 columns and 3 of 8 rows, so texture coordinates have to be scaled
    // down to the used part; a path that forgot this would differ.
    texture->imageWidth = 5;
    texture->imageHeight = 3;
    struct look_t {
        float rotation, pivotX, pivotY;
        bool textured;
    };
    const look_t looks[] = {{0.0f, 0.0f, 0.0f, false}, {0.7f, 0.0f, 0.0f, false}, {0.0f, -1.0f, 0.5f, false},
                            {-2.1f, 0.3f, -0.8f, true}, {0.0f, 0.0f, 0.0f, true}};
    // Render states are 32-bit integers, and the fog distances are passed as the bit pattern of
    // the float, not as a converted number.
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    device()->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    device()->SetRenderState(D3DRS_FOGSTART, bits(0.0f));
    device()->SetRenderState(D3DRS_FOGEND, bits(1000.0f));
    for (const bool fogged : {false, true}) {
        ::ClearTasks();
        device()->SetRenderState(D3DRS_FOGENABLE, fogged ? 1u : 0u);
        std::vector<const CBillboard*> particles;
        for (std::size_t i = 0; i < std::size(looks); ++i) {
            const look_t& look = looks[i];
            const D3DXVECTOR3 at(static_cast<float>(i) - 2.0f, 0.5f * static_cast<float>(i), 20.0f + 9.0f * static_cast<float>(i));
            // A different colour for each look, so that quads drawn in the wrong order can't
            // compare equal.
            CBillboard* p = Spark(at, 0xC0408020u + static_cast<std::uint32_t>(i));
            p->Rotation = look.rotation;
            p->Pivot[0] = look.pivotX;
            p->Pivot[1] = look.pivotY;
            p->UVRect[2] = 0.75f;
            if (look.textured) {
                texture->AddRef();
                p->Texture = texture;
            }
            particles.push_back(p);
        }
        UpdateEffects(0.0);
        log().Clear();
        ::DrawEffectLayer(kPlainType, kAllBits);
        std::vector<EffectScreenVertex> drawn;
        // The textured looks split the layer into several draws, so their vertices are joined in
        // drawing order before comparing.
        for (const gfx::recorded_draw_t& draw : log().draws) {
            const auto vertices = Vertices<EffectScreenVertex>(draw);
            drawn.insert(drawn.end(), vertices.begin(), vertices.end());
        }
        std::vector<EffectScreenVertex> alone;
        for (const CBillboard* p : particles) {
            EffectScreenVertex quad[4];
            // Called after the draw without another update, so it works from the same particle
            // state as the manager did.
            ASSERT_EQ(p->BuildVertices(quad), 4);
            alone.insert(alone.end(), quad, quad + 4);
        }
        ASSERT_EQ(drawn.size(), alone.size()) << "fog " << fogged;
        // Compares bytes, not rounded values: both ways of building a quad must give the same
        // floats to the last bit, so a change to the arithmetic of one has to be made in the
        // other.
        EXPECT_EQ(std::memcmp(drawn.data(), alone.data(), drawn.size() * sizeof(EffectScreenVertex)), 0) << "fog " << fogged;
        // The fog shows in the specular colour, which stays 0 without it. This proves that the
        // second round really ran with fog.
        EXPECT_EQ(alone[0].specular != 0u, fogged);
    }
    ::ClearTasks();
    texture->Release();
}

TEST_F(particle_batch_test, a_render_type_outside_0_to_15_is_refused)
{
    // The two values just outside the range, one at each end.
    for (const std::int32_t type : {16, -1}) {
        auto* p = new CBillboard(PrimitiveDesc(D3DXVECTOR3(0.0f, 0.0f, 5.0f), D3DXVECTOR2(1.0f, 1.0f), ~0u), 1.0, type);
        EXPECT_EQ(RegisterPrimitive(p), nullptr);
    }
    // A refused particle must not leave an empty manager behind in the table either.
    EXPECT_TRUE(TaskTable().empty());
}

TEST_F(particle_batch_test, a_particle_ends_after_its_lifetime_and_its_manager_with_the_last_one)
{
    // The lifetime of 0.25 s lies between the two updates, which reach 0.2 s and 0.4 s.
    Spark(D3DXVECTOR3(0.0f, 0.0f, 5.0f), ~0u, kPlainType, 0.25);
    CVertexMgr* manager = VertexMgrFor(kPlainType);
    ASSERT_NE(manager, nullptr);
    UpdateEffects(0.0);
    UpdateEffects(0.2);
    EXPECT_EQ(manager->LiveCount(), 1u);
    UpdateEffects(0.2);  // the particle ends, and its manager with it
    // Asks for the manager anew, since the old pointer must not be used once the manager has
    // ended.
    EXPECT_EQ(VertexMgrFor(kPlainType), nullptr);
    EXPECT_EQ(LayerTaskCount(kPlainType), 0);
}

// A fade that reports its end 0.3 s into the particle's life.
bool FadeUntil03(float* out, const float*, double elapsed, double, const channel_easing_t&, const float*, const float*)
{
    out[0] = 0.5f;
    // False reports the end. The function has to judge by the elapsed time, because it is still
    // called after the particle's own lifetime is over.
    return elapsed < 0.3;
}

TEST_F(particle_batch_test, a_lingering_alpha_channel_keeps_the_particle_until_its_fade_reports_the_end)
{
    CBillboard* p = Spark(D3DXVECTOR3(0.0f, 0.0f, 5.0f), ~0u, kPlainType, 0.1);
    p->SetChannel(kChannelAlpha, FadeUntil03, nullptr);
    // Without this bit the particle would end at 0.1 s, whatever its alpha channel reports.
    p->LingerChannels = LingerBit(kChannelAlpha);
    CVertexMgr* manager = VertexMgrFor(kPlainType);
    UpdateEffects(0.0);
    UpdateEffects(0.2);  // past the lifetime: the fade still runs
    EXPECT_EQ(manager->LiveCount(), 1u);
    // 0.5 * 255 is 127.5, cut down to 127.
    EXPECT_EQ(p->Color >> 24, 127u);
    // At 0.4 s the fade reports its end, and nothing keeps the particle any longer.
    UpdateEffects(0.2);
    EXPECT_EQ(VertexMgrFor(kPlainType), nullptr);
}

TEST_F(particle_batch_test, sprite_frames_follow_the_eased_time)
{
    // The rows fit t * 5 rounded down and held at the last of four frames: 0.39 gives 1.95 and so
    // frame 1, 0.6 gives frame 3, and 1.5 stays on 3 instead of running off the sheet.
    const SpriteAnim anim{2, 1.0, 0.25f, 0.25f, 4, 4, 4, 0, EaseLinear};
    const struct {
        float t;
        std::uint32_t frame;
    } rows[] = {{0.0f, 0}, {0.19f, 0}, {0.2f, 1}, {0.39f, 1}, {0.59f, 2}, {0.6f, 3}, {1.0f, 3}, {1.5f, 3}};
    for (const auto& row : rows) EXPECT_EQ(anim.FrameAt(row.t), row.frame) << row.t;
    SpriteAnim first = anim;
    // Mode 0 ignores the time and shows the first frame, even past the end.
    first.mode = 0;
    EXPECT_EQ(first.FrameAt(1.5f), 0u);
}

TEST_F(particle_batch_test, an_afterimage_billboard_leaves_one_copy_per_update_that_crosses_its_interval)
{
    auto* trail = new CBBAfter(PrimitiveDesc(D3DXVECTOR3(0.0f, 0.0f, 5.0f), D3DXVECTOR2(1.0f, 1.0f), ~0u), 2.0,
                               kPlainType);
    RegisterPrimitive(trail);
    CVertexMgr* manager = VertexMgrFor(kPlainType);
    UpdateEffects(0.0);
    UpdateEffects(0.25);
    // The billboard itself and one copy. The copies outlive the next update, so the count grows by
    // one each time.
    EXPECT_EQ(manager->LiveCount(), 2u);
    UpdateEffects(0.25);
    EXPECT_EQ(manager->LiveCount(), 3u);
}

TEST_F(particle_batch_test, a_spinning_triangle_draws_its_corners_turned_about_its_axis_and_moved_to_its_position)
{
    struct spin_case_t {
        D3DXVECTOR3 axis;  // not always of unit length: the turn is about its direction
        float rotation;
    };
    const spin_case_t cases[] = {{{0.0f, 1.0f, 0.0f}, 0.7f}, {{1.0f, 2.0f, -0.5f}, -2.1f}, {{0.0f, 0.0f, 3.0f}, 3.0f},
                                 {{0.3f, -0.4f, 0.8f}, 0.0f}};
    const D3DXVECTOR3 corners[3] = {{1.5f, 0.0f, 0.0f}, {-0.5f, 1.0f, 0.5f}, {-1.0f, -1.0f, -0.5f}};
    for (const spin_case_t& c : cases) {
        ::ClearTasks();
        log().Clear();
        auto* piece = new CTriangle(PrimitiveDesc(D3DXVECTOR3(2.0f, -1.0f, 30.0f), D3DXVECTOR2(1.0f, 1.0f), ~0u), 1.0, 5);
        piece->Axis = c.axis;
        piece->Rotation = c.rotation;
        for (int i = 0; i < 3; ++i) piece->Corners[i] = corners[i];
        // Registered only after axis, rotation and corners are set, so the first update already
        // sees the finished piece.
        RegisterPrimitive(piece);
        UpdateEffects(0.0);
        ::DrawEffectLayer(5, kAllBits);
        ASSERT_EQ(log().draws.size(), 1u);
        const auto vertices = Vertices<EffectScreenVertex>(log().draws[0]);
        // A triangle is sent as a quad to fit the shared batch: its third corner is repeated as
        // the fourth, and the quad's second half has no area.
        ASSERT_EQ(vertices.size(), 4u);
        D3DXMATRIX turn;
        // Normalises the axis itself, so the expected corners depend on its direction alone,
        // whatever its length.
        D3DXMatrixRotationAxis(&turn, &c.axis, c.rotation);
        for (int i = 0; i < 3; ++i) {
            D3DXVECTOR3 turned;
            D3DXVec3TransformCoord(&turned, &corners[i], &turn);
            projected_point_t expected{};
            // Turned first and moved afterwards. The other order would swing the piece around the
            // world's origin instead of its own axis.
            ASSERT_TRUE(ProjectPoint(turned + piece->Position, expected));
            EXPECT_NEAR(vertices[i].x, expected.x, 1e-2) << "corner " << i << " rotation " << c.rotation;
            EXPECT_NEAR(vertices[i].y, expected.y, 1e-2) << "corner " << i << " rotation " << c.rotation;
            EXPECT_NEAR(vertices[i].rhw, expected.rhw, 1e-6) << "corner " << i << " rotation " << c.rotation;
        }
        EXPECT_EQ(std::memcmp(&vertices[3], &vertices[2], sizeof(EffectScreenVertex)), 0);
    }
}

// A kind of its own, whose update and vertices the manager must reach through its overrides.
class marked_particle_t : public CBillboard {
public:
    using CBillboard::CBillboard;
    // Counts the call and leaves the rest to the base, whose result must be passed on because it
    // decides whether the particle lives.
    bool Update(double dt) override
    {
        ++updates;
        return CBillboard::Update(dt);
    }
    int BuildVertices(void* out) const override
    {
        const int count = CBillboard::BuildVertices(out);
        // Marks only the vertices the base has built; when it builds none, the buffer is left
        // alone.
        for (int i = 0; i < count; ++i) static_cast<EffectScreenVertex*>(out)[i].diffuse = 0x12345678u;
        return count;
    }
    int updates = 0;
};

TEST_F(particle_batch_test, a_kind_of_its_own_is_updated_and_drawn_through_its_overrides_beside_plain_billboards)
{
    Spark(D3DXVECTOR3(0.0f, 0.0f, 50.0f));
    auto* marked = new marked_particle_t(PrimitiveDesc(D3DXVECTOR3(1.0f, 0.0f, 50.0f), D3DXVECTOR2(1.0f, 1.0f), ~0u),
                                         1.0, kPlainType);
    RegisterPrimitive(marked);
    Spark(D3DXVECTOR3(2.0f, 0.0f, 50.0f));
    UpdateEffects(0.0);
    UpdateEffects(0.1);
    // One call for each update, the one of zero length included. A manager that treated this
    // particle as a plain billboard would leave the count at 0.
    EXPECT_EQ(marked->updates, 2);
    ::DrawEffectLayer(kPlainType, kAllBits);
    // The override changes how vertices are built, not the texture, depth test or format, so all
    // three quads still share one draw.
    ASSERT_EQ(log().draws.size(), 1u);
    const auto vertices = Vertices<EffectScreenVertex>(log().draws[0]);
    ASSERT_EQ(vertices.size(), 12u);
    // i / 4 is the quad, so vertices 4 to 7 belong to the particle registered second. The marker
    // shows both that its override ran and that the plain neighbours kept their white.
    for (std::size_t i = 0; i < vertices.size(); ++i)
        EXPECT_EQ(vertices[i].diffuse, i / 4 == 1 ? 0x12345678u : 0xFFFFFFFFu) << "vertex " << i;
}

}  // namespace
}  // namespace rothmel::test
