// The menus' drawing state and clip guards on the recording device.
#include <gtest/gtest.h>

#include "framework/recording_device.h"
#include "graphics/device/texture.h"
#include "ui/menu_state_guards.h"

namespace rothmel::test {
namespace {

TEST(menu_state_guards_test, TheMenuStateIsSetForTheScopeAndEverythingComesBack)
{
    recording_device_t rec;
    IDirect3DDevice9* d = rec.device();
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(d->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &buffer), D3D_OK);
    d->SetStreamSource(0, buffer, 0, 16);
    // The values set here differ from those the guard applies, for example no culling against CCW
    // and linear against point filtering. Both the switch and the way back are therefore visible.
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_STENCILENABLE, 1);
    d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    d->SetFVF(D3DFVF_XYZ);
    // Zero is the special case of the divisor: it reads 1 inside the scope and stays 1 after it,
    // unlike the 3 tried at the end.
    D3D_TextureSizeDivisor = 0;
    {
        menu2::Menu2DStateGuard guard(false);
        EXPECT_EQ(rec.render_state(D3DRS_CULLMODE), std::uint32_t{D3DCULL_CCW});
        EXPECT_EQ(rec.render_state(D3DRS_STENCILENABLE), 0u);
        EXPECT_EQ(rec.render_state(D3DRS_ZFUNC), std::uint32_t{D3DCMP_ALWAYS});
        EXPECT_EQ(rec.render_state(D3DRS_ALPHAFUNC), std::uint32_t{D3DCMP_GREATEREQUAL});
        EXPECT_EQ(rec.sampler_state(0, D3DSAMP_MAGFILTER), std::uint32_t{D3DTEXF_POINT});
        EXPECT_EQ(rec.sampler_state(0, D3DSAMP_ADDRESSV), std::uint32_t{D3DTADDRESS_WRAP});
        EXPECT_EQ(D3D_TextureSizeDivisor, 1);
        IDirect3DVertexBuffer9* bound = nullptr;
        std::uint32_t offset = 0, stride = 0;
        d->GetStreamSource(0, &bound, &offset, &stride);
        // No stream is bound inside the scope, so this query hands out no reference that would
        // need a release.
        EXPECT_EQ(bound, nullptr);
    }
    EXPECT_EQ(rec.render_state(D3DRS_CULLMODE), std::uint32_t{D3DCULL_NONE});
    EXPECT_EQ(rec.render_state(D3DRS_STENCILENABLE), 1u);
    EXPECT_EQ(rec.render_state(D3DRS_ZFUNC), std::uint32_t{D3DCMP_LESS});
    EXPECT_EQ(rec.sampler_state(0, D3DSAMP_MAGFILTER), std::uint32_t{D3DTEXF_LINEAR});
    EXPECT_EQ(D3D_TextureSizeDivisor, 1) << "a saved divisor of 0 comes back as 1";
    IDirect3DVertexBuffer9* bound = nullptr;
    std::uint32_t offset = 0, stride = 0;
    // GetStreamSource adds a reference to the buffer it returns. That one is released first, then
    // the stream is unbound, and last the reference from CreateVertexBuffer is given up.
    d->GetStreamSource(0, &bound, &offset, &stride);
    EXPECT_EQ(bound, buffer);
    EXPECT_EQ(stride, 16u);
    bound->Release();
    d->SetStreamSource(0, nullptr, 0, 0);
    buffer->Release();

    D3D_TextureSizeDivisor = 3;
    { menu2::Menu2DStateGuard guard(true); }
    EXPECT_EQ(D3D_TextureSizeDivisor, 3);
    // The divisor is global, so it is set back to 1 for whatever runs next.
    D3D_TextureSizeDivisor = 1;
}

RECT ScissorRect(IDirect3DDevice9* d)
{
    RECT r{};
    d->GetScissorRect(&r);
    return r;
}

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(menu_state_guards_test, TheClipUsesTheScissorAndCanBeMoved)
{
    recording_device_t rec;
    IDirect3DDevice9* d = rec.device();
    // The capability is forced on before the guard is built, so the scissor path is tested
    // whatever the device reported.
    d3dApplication->caps.RasterCaps |= D3DPRASTERCAPS_SCISSORTEST;
    const RECT before{0, 0, 1280, 720};
    d->SetScissorRect(&before);
    // The test starts switched off, so the guard has both a rectangle and an enable flag to put
    // back.
    d->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
    {
        menu2::MenuClipGuard clip(RECT{10, 20, 110, 220});
        EXPECT_TRUE(Same(ScissorRect(d), RECT{10, 20, 110, 220}));
        EXPECT_EQ(rec.render_state(D3DRS_SCISSORTESTENABLE), 1u);
        // Moving the clip must not replace the saved state: the end of the scope brings back the
        // full 1280 by 720 rectangle, not the first clip.
        clip.Retarget(RECT{30, 40, 50, 60});
        EXPECT_TRUE(Same(ScissorRect(d), RECT{30, 40, 50, 60}));
    }
    EXPECT_TRUE(Same(ScissorRect(d), before));
    EXPECT_EQ(rec.render_state(D3DRS_SCISSORTESTENABLE), 0u);
}

TEST(menu_state_guards_test, WithoutAScissorTestTheViewportClips)
{
    recording_device_t rec;
    IDirect3DDevice9* d = rec.device();
    // With the bit removed the guard has to fall back on the viewport, which is saved first for
    // the comparison after the scope.
    d3dApplication->caps.RasterCaps &= ~D3DPRASTERCAPS_SCISSORTEST;
    D3DVIEWPORT9 before{};
    d->GetViewport(&before);
    {
        menu2::MenuClipGuard clip(RECT{10, 20, 110, 220});
        D3DVIEWPORT9 now{};
        d->GetViewport(&now);
        EXPECT_EQ(now.X, 10u);
        EXPECT_EQ(now.Y, 20u);
        // A RECT holds edges and a viewport holds sizes, so the width is 110 - 10 = 100 and the
        // height 220 - 20 = 200.
        EXPECT_EQ(now.Width, 100u);
        EXPECT_EQ(now.Height, 200u);
        EXPECT_EQ(now.MaxZ, 1.0f) << "a depth range the device takes";
    }
    D3DVIEWPORT9 after{};
    d->GetViewport(&after);
    EXPECT_EQ(after.Width, before.Width);
    EXPECT_EQ(after.Height, before.Height);
}

}  // namespace
}  // namespace rothmel::test
