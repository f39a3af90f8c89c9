#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "effect_device_support.h"
#include "base/random.h"
#include "effects/framework/lightning.h"
#include "graphics/device/texture.h"

namespace rothmel::test {
namespace {

class bolt_batch_test : public effect_device_test {
protected:
    void SetUp() override
    {
        effect_device_test::SetUp();
        xorshift128State = {1u, 2u, 3u, 4u};
        for (D3DTexture*& texture : textures) ASSERT_EQ(D3D_CreateTexture(&texture, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), D3D_OK);
    }
    void TearDown() override
    {
        ::ClearTasks();
        for (D3DTexture* texture : textures) texture->Release();
        effect_device_test::TearDown();
    }

    D3DTexture* textures[2] = {};
};

// Additive blend (order-free) or alpha over (order kept), without depth writes.
void SetBlend(IDirect3DDevice9* device, bool orderFree)
{
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, orderFree ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
}

// What a bolt is drawn with: one of the two textures (-1: none), its depth test, and whether one
// of its points lies behind the camera (its strip is broken in two).
struct bolt_kind_t {
    int texture;
    bool depth;
    bool broken = false;
};

CEffectThunder* Bolt(int i, const bolt_kind_t& kind, D3DTexture* const (&textures)[2])
{
    const float x = static_cast<float>(i % 9) - 4.0f, y = static_cast<float>(i % 5) - 2.0f;
    const D3DXVECTOR3 middle = kind.broken ? D3DXVECTOR3(x, y, -5.0f) : D3DXVECTOR3(x + 1.0f, y + 0.5f, 30.0f);
    auto* bolt = new CEffectThunder(D3DXVECTOR3(x, y, 30.0f), middle, D3DXVECTOR3(x + 2.0f, y - 1.0f, 30.0f), 0.5f,
                                    0.3f, 0.0f);
    bolt->Segments = 8 + i % 5;
    bolt->Generate();
    bolt->LastDrawn = bolt->Segments;
    bolt->Taper = i % 2 == 0;
    bolt->DepthTest = kind.depth;
    if (kind.texture >= 0) {
        textures[kind.texture]->AddRef();
        bolt->Texture = textures[kind.texture];
    }
    return bolt;
}

// A triangle that reaches the picture: its three vertices, in the winding it is drawn with, its
// texture and depth test. The zero-area triangles of a strip draw nothing and are left out.
using drawn_triangle_t = std::tuple<std::vector<std::uint8_t>, IDirect3DBaseTexture9*, std::uint32_t>;

std::vector<drawn_triangle_t> DrawnTriangles(const gfx::recording_log_t& log)
{
    std::vector<drawn_triangle_t> triangles;
    for (const gfx::recorded_draw_t& draw : log.draws) {
        EXPECT_EQ(draw.call.primitive, D3DPT_TRIANGLESTRIP);
        EXPECT_EQ(draw.fvf, kEffectScreenFvf);
        const std::size_t stride = sizeof(EffectScreenVertex);
        const std::size_t count = draw.vertices.size() / stride;
        const auto vertex = [&](std::size_t v) { return draw.vertices.begin() + static_cast<std::ptrdiff_t>(v * stride); };
        for (std::size_t t = 0; t + 2 < count; ++t) {
            // A strip's odd triangles swap their first two vertices, so that all keep one winding.
            const std::size_t corners[3] = {t % 2 == 0 ? t : t + 1, t % 2 == 0 ? t + 1 : t, t + 2};
            const auto same = [&](std::size_t a, std::size_t b) { return std::equal(vertex(a), vertex(a + 1), vertex(b)); };
            if (same(t, t + 1) || same(t + 1, t + 2) || same(t, t + 2)) continue;
            std::vector<std::uint8_t> bytes;
            for (const std::size_t c : corners) bytes.insert(bytes.end(), vertex(c), vertex(c + 1));
            triangles.emplace_back(std::move(bytes), draw.textures[0], draw.render[D3DRS_ZENABLE]);
        }
    }
    return triangles;
}

std::vector<drawn_triangle_t> ByState(std::vector<drawn_triangle_t> triangles)
{
    std::stable_sort(triangles.begin(), triangles.end(), [](const drawn_triangle_t& a, const drawn_triangle_t& b) {
        return std::tie(std::get<1>(a), std::get<2>(a)) < std::tie(std::get<1>(b), std::get<2>(b));
    });
    return triangles;
}

TEST_F(bolt_batch_test, bolts_of_one_state_share_draws_of_the_same_triangles_as_drawn_one_by_one)
{
    struct batch_case_t {
        const char* name;
        std::vector<bolt_kind_t> kinds;  // the bolts take them in turn
        int bolts;
        std::size_t orderedDraws;  // under alpha over
        std::size_t groupedDraws;  // under an additive blend
    };
    const batch_case_t cases[] = {
        {"neighbours share",
         {{0, true}, {0, true, true}, {1, true}, {0, true}, {0, false}, {0, false}, {-1, false}},
         7,
         5,
         4},
        {"two textures in turn", {{0, true}, {1, true}}, 6, 6, 2},
        // 200 bolts of 18 to 26 vertices: more than one draw holds.
        {"more than a draw holds", {{1, false}}, 200, 2, 2},
    };
    for (const batch_case_t& c : cases) {
        ::ClearTasks();
        std::vector<CEffectThunder*> bolts;
        for (int i = 0; i < c.bolts; ++i) bolts.push_back(Bolt(i, c.kinds[static_cast<std::size_t>(i) % c.kinds.size()], textures));
        UpdateEffects(0.0);
        // Drawn by hand, not by the effect list, a bolt draws at once: the picture to match.
        log().Clear();
        for (CEffectThunder* bolt : bolts) bolt->Draw();
        const std::vector<drawn_triangle_t> oneByOne = DrawnTriangles(log());
        ASSERT_FALSE(oneByOne.empty()) << c.name;
        for (const bool orderFree : {false, true}) {
            SetBlend(device(), orderFree);
            log().Clear();
            ::DrawEffectLayer(5, kAllBits);
            EXPECT_EQ(log().draws.size(), orderFree ? c.groupedDraws : c.orderedDraws) << c.name << ", " << orderFree;
            const std::vector<drawn_triangle_t> batched = DrawnTriangles(log());
            // Alpha over keeps every triangle in its place; an additive blend keeps the order
            // within each texture and depth test.
            if (orderFree)
                EXPECT_TRUE(ByState(batched) == ByState(oneByOne)) << c.name;
            else
                EXPECT_TRUE(batched == oneByOne) << c.name;
        }
    }
}

// Draws one point: another task's draw among the bolts.
class point_task_t final : public CEffect {
public:
    point_task_t() : CEffect(5, kUpdateOrdinary, 1, 0.0, kRegisterSlot) {}
    bool Update(double) override { return true; }
    bool Draw() override
    {
        const EffectScreenVertex point{1.0f, 1.0f, 0.5f, 1.0f, 0xFFFFFFFFu, 0u, 0.0f, 0.0f};
        return D3D_Device()->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(point)) == D3D_OK;
    }
};

TEST_F(bolt_batch_test, another_tasks_draw_keeps_the_bolts_before_and_after_it_apart_under_any_blend)
{
    Bolt(0, {0, true}, textures);
    new point_task_t;
    Bolt(1, {0, true}, textures);
    UpdateEffects(0.0);
    for (const bool orderFree : {false, true}) {
        SetBlend(device(), orderFree);
        log().Clear();
        ::DrawEffectLayer(5, kAllBits);
        ASSERT_EQ(log().draws.size(), 3u) << orderFree;
        EXPECT_EQ(log().draws[0].call.primitive, D3DPT_TRIANGLESTRIP);
        EXPECT_EQ(log().draws[1].call.primitive, D3DPT_POINTLIST);
        EXPECT_EQ(log().draws[2].call.primitive, D3DPT_TRIANGLESTRIP);
    }
}

TEST_F(bolt_batch_test, after_the_bolts_the_device_keeps_the_last_bolts_texture_as_when_drawn_one_by_one)
{
    // Grouped under an additive blend, the last draw is of texture 0; the last bolt's is 1.
    Bolt(0, {1, true}, textures);
    Bolt(1, {0, true}, textures);
    Bolt(2, {1, true}, textures);
    UpdateEffects(0.0);
    SetBlend(device(), true);
    ::DrawEffectLayer(5, kAllBits);
    ASSERT_EQ(log().draws.size(), 2u);
    ASSERT_EQ(log().draws[1].textures[0], textures[0]->texture);
    IDirect3DBaseTexture9* bound = nullptr;
    ASSERT_EQ(device()->GetTexture(0, &bound), D3D_OK);
    EXPECT_EQ(bound, textures[1]->texture);
    if (bound != nullptr) bound->Release();
}

}  // namespace
}  // namespace rothmel::test
