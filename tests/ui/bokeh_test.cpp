// The blur behind panels on the recording device: what it copies and draws, the shared texture's
// sizes across growth and device resets, opacity, the states it leaves behind, and the slot.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/recording_device.h"
#include "ui/bokeh.h"

namespace rothmel::test {
namespace {

// Draws blurs through a recording device and reads back the calls, vertices and states it logged.
// The vertex struct has the 28-byte layout of FVF 0x144 (transformed position, diffuse colour, one
// texture coordinate pair), so a logged draw's raw bytes can be copied straight into it. A
// successful draw copies the screen into a shared render target with StretchRect, then draws from
// that target. Blurs hold the target jointly, so its size and lifetime are checked across several
// draws and objects.
struct blur_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

std::vector<blur_vertex_t> Vertices(const gfx::recorded_draw_t& draw)
{
    // The division drops an incomplete last vertex, so the copy stays inside both buffers.
    std::vector<blur_vertex_t> out(draw.vertices.size() / sizeof(blur_vertex_t));
    std::memcpy(out.data(), draw.vertices.data(), out.size() * sizeof(blur_vertex_t));
    return out;
}

class bokeh_test : public ::testing::Test {
protected:
    // The sides of the render-target textures made, in order.
    std::vector<std::uint64_t> MadeSides() const
    {
        std::vector<std::uint64_t> sides;
        for (const auto& call : rec_.log().Calls({"CreateTexture"})) {
            // Arguments 0 and 3 are the width and usage of CreateTexture. The exact comparison
            // leaves out textures made for other purposes.
            if (call.args.at(3) == D3DUSAGE_RENDERTARGET) sides.push_back(call.args.at(0));
        }
        return sides;
    }

    recording_device_t rec_;
};

TEST_F(bokeh_test, ARectangleUnderTwoPixelsAfterClampingDrawsNothing)
{
    menu2::bokeh_t blur;
    // The first two are one pixel wide or high as given. The last two become so on the 1280-pixel
    // screen: -50..1 clamps to 0..1, and 1279..1400 to 1279..1280.
    for (const RECT rect : {RECT{10, 10, 11, 400}, RECT{10, 10, 400, 11}, RECT{-50, 0, 1, 300}, RECT{1279, 0, 1400, 300}}) {
        EXPECT_FALSE(blur.draw(rect, 1.0f));
    }
    EXPECT_TRUE(rec_.log().Calls({"StretchRect", "DrawPrimitiveUP"}).empty());
}

TEST_F(bokeh_test, AFullScreenPanelCopiesIntoA1024TextureAndDrawsNineTapsInOneCall)
{
    menu2::bokeh_t blur;
    ASSERT_TRUE(blur.draw(RECT{0, 0, 1280, 720}, 1.0f));
    EXPECT_EQ(MadeSides(), (std::vector<std::uint64_t>{1024}));
    EXPECT_EQ(rec_.calls({"StretchRect"}), (std::vector<std::string>{"StretchRect " + std::to_string(D3DTEXF_LINEAR)}));
    ASSERT_EQ(rec_.log().draws.size(), 1u);
    const gfx::recorded_draw_t& draw = rec_.log().draws.front();
    // Nine taps of two triangles make 18 primitives and, with six vertices a tap, 54 vertices. Tap
    // n therefore starts at vertex 6n, and vertex 53 belongs to the last tap.
    EXPECT_EQ(draw.call.primitiveCount, 18u);
    EXPECT_EQ(draw.fvf, 0x144u);
    EXPECT_EQ(draw.textures[0], blur.shared().texture->Texture2D());
    const auto vertices = Vertices(draw);
    ASSERT_EQ(vertices.size(), 54u);
    // Direct3D 9 puts pixel centres on whole coordinates, so the quad moves by half a pixel to
    // line texels up with pixels.
    EXPECT_EQ(vertices[0].x, -0.5f);
    EXPECT_EQ(vertices[0].colour, 0xFFB2B2B2u);
    EXPECT_FLOAT_EQ(vertices[2].u, 1.0f) << "1280 pixels scaled down into 1024 texels";
    EXPECT_FLOAT_EQ(vertices[2].v, 720.0f / 1024.0f) << "720 rows copied one to one";
    EXPECT_EQ(vertices[6].x, -0.5f - 1.25f) << "the second tap is moved left and up";
    EXPECT_EQ(vertices[6].colour, 0x3FFFFFFFu);
    EXPECT_EQ(vertices[53].colour, 0x1FFFFFFFu);
}

TEST_F(bokeh_test, OpacityScalesEveryTapAndSaturates)
{
    menu2::bokeh_t blur;
    // The faintest tap has alpha 31 at full opacity, and 31 * 9 = 279 must stop at 255 instead of
    // wrapping in the byte. 1e30 would not fit an integer, so the limit has to come before the
    // conversion. Zero opacity still draws.
    for (const float opacity : {0.0f, 9.0f, 1e30f}) {
        rec_.log().Clear();
        ASSERT_TRUE(blur.draw(RECT{100, 100, 300, 200}, opacity));
        for (const blur_vertex_t& v : Vertices(rec_.log().draws.at(0))) {
            EXPECT_EQ(v.colour >> 24, opacity > 0 ? 255u : 0u) << opacity;
        }
    }
}

TEST_F(bokeh_test, ThePanelsStatesAreSetForTheDrawAndRestoredAfter)
{
    IDirect3DDevice9* d = rec_.device();
    // These starting values all differ from what the blur sets, so a state left unset or
    // unrestored shows up.
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    d->SetRenderState(D3DRS_ZENABLE, 1);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    d->SetFVF(D3DFVF_XYZ);
    menu2::bokeh_t blur;
    ASSERT_TRUE(blur.draw(RECT{100, 100, 300, 200}, 1.0f));
    const gfx::recorded_draw_t& draw = rec_.log().draws.at(0);
    EXPECT_EQ(draw.render[D3DRS_CULLMODE], std::uint32_t{D3DCULL_NONE});
    EXPECT_EQ(draw.render[D3DRS_ZENABLE], 0u);
    EXPECT_EQ(draw.render[D3DRS_ALPHABLENDENABLE], 1u);
    EXPECT_EQ(draw.render[D3DRS_DESTBLEND], std::uint32_t{D3DBLEND_INVSRCALPHA});
    EXPECT_EQ(draw.sampler[0][D3DSAMP_ADDRESSU], std::uint32_t{D3DTADDRESS_CLAMP});
    EXPECT_EQ(draw.sampler[0][D3DSAMP_MINFILTER], std::uint32_t{D3DTEXF_LINEAR});

    EXPECT_EQ(rec_.render_state(D3DRS_CULLMODE), std::uint32_t{D3DCULL_CW});
    EXPECT_EQ(rec_.render_state(D3DRS_ZENABLE), 1u);
    EXPECT_EQ(rec_.render_state(D3DRS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(rec_.render_state(D3DRS_DESTBLEND), std::uint32_t{D3DBLEND_ONE});
    EXPECT_EQ(rec_.sampler_state(0, D3DSAMP_ADDRESSU), std::uint32_t{D3DTADDRESS_WRAP});
    EXPECT_EQ(rec_.sampler_state(0, D3DSAMP_MINFILTER), std::uint32_t{D3DTEXF_POINT});
    DWORD fvf = 0;
    d->GetFVF(&fvf);
    EXPECT_EQ(fvf, std::uint32_t{D3DFVF_XYZ});
    IDirect3DBaseTexture9* bound = nullptr;
    d->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
}

TEST_F(bokeh_test, TheTextureGrowsButNeverShrinksAndIsMadeAgainAfterAReset)
{
    menu2::bokeh_t blur;
    ASSERT_TRUE(blur.draw(RECT{0, 0, 600, 300}, 1.0f));
    ASSERT_TRUE(blur.draw(RECT{0, 0, 1280, 720}, 1.0f));
    ASSERT_TRUE(blur.draw(RECT{0, 0, 600, 300}, 1.0f));
    // The third draw fits in the 1024 texture and makes none.
    EXPECT_EQ(MadeSides(), (std::vector<std::uint64_t>{512, 1024}));

    // Direct3D 9 refuses a reset while render targets are alive, so the blur must have let go of
    // its texture by then.
    ASSERT_EQ(d3dApplication->Reset(&d3dApplication->presentParams), D3D_OK);
    EXPECT_FALSE(blur.shared().texture);
    ASSERT_TRUE(blur.draw(RECT{0, 0, 600, 300}, 1.0f));
    EXPECT_EQ(MadeSides(), (std::vector<std::uint64_t>{512, 1024, 512})) << "the size needed now, not the old one";
}

TEST_F(bokeh_test, BlursShareOneTextureWhileAnyLives)
{
    auto first = std::make_unique<menu2::bokeh_t>();
    auto second = std::make_unique<menu2::bokeh_t>();
    EXPECT_EQ(&first->shared(), &second->shared());
    first.reset();
    second.reset();
    menu2::bokeh_t third;
    // A new shared object may land at the old address, so the flag is compared and not the
    // pointer.
    EXPECT_TRUE(third.shared().recreate) << "a fresh shared texture after the last blur went";
}

TEST_F(bokeh_test, ASlotHoldingSomethingElseGetsABlur)
{
    struct other_t : CVirtual {};
    std::shared_ptr<CVirtual> slot = std::make_shared<other_t>();
    menu2::draw_bokeh(slot, RECT{0, 0, 200, 200}, 1.0f);
    EXPECT_NE(std::dynamic_pointer_cast<menu2::bokeh_t>(slot), nullptr);
    // The second call must find the blur already in the slot and reuse it, or its state would be
    // rebuilt with each draw.
    const CVirtual* kept = slot.get();
    menu2::draw_bokeh(slot, RECT{0, 0, 200, 200}, 1.0f);
    EXPECT_EQ(slot.get(), kept);
    EXPECT_EQ(rec_.log().draws.size(), 2u);
}

}  // namespace
}  // namespace rothmel::test
