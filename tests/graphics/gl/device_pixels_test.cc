// The OpenGL backend against exact pixels: clears, pre-transformed quads on pixel centres,
// textures at one texel per pixel, render targets and fills.
#include "gl_fixture.h"

#include <algorithm>
#include <vector>

#include "platform/gfx/pixel_codec.h"
#include "gl_vertices.h"

namespace rothmel::test {
namespace {

// A strip covering pixels [left, right) x [top, bottom) with the device's half-pixel rule.
void Quad(screen_vertex_t (&v)[4], float left, float top, float right, float bottom, D3DCOLOR colour)
{
    // D3D9 puts pixel centres at whole coordinates, so edges half a pixel lower enclose whole
    // pixels: left 10 and right 30 become 9.5 and 29.5, which hold the centres 10 to 29. The
    // corners run top left, top right, bottom left, bottom right, the order a two-triangle strip
    // needs.
    v[0] = {left - 0.5f, top - 0.5f, 0, 1, colour, 0, 0};
    v[1] = {right - 0.5f, top - 0.5f, 0, 1, colour, 1, 0};
    v[2] = {left - 0.5f, bottom - 0.5f, 0, 1, colour, 0, 1};
    v[3] = {right - 0.5f, bottom - 0.5f, 0, 1, colour, 1, 1};
}

TEST_F(gl_device_test, ClearFillsTheViewportOnly)
{
    // The whole target turns blue while the viewport still covers it, so any pixel the second
    // clear misses can be told apart.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    // Starts at (16, 8), 8 wide and 4 high: columns 16 to 23, rows 8 to 11.
    const D3DVIEWPORT9 viewport{16, 8, 8, 4, 0.0f, 1.0f};
    device_->SetViewport(&viewport);
    // With no rectangles given, D3D9 clears the current viewport, not the whole target.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    const std::vector<D3DCOLOR> pixels = BackBufferPixels();
    ASSERT_EQ(pixels.size(), 64u * 64u);
    // The first and last pixels inside, (16, 8) and (23, 11), are red; (16, 12) and (24, 8), one
    // step past the bottom and right edges, stay blue. The index is y * 64 + x.
    EXPECT_EQ(pixels[8 * 64 + 16], 0xFFFF0000u);
    EXPECT_EQ(pixels[11 * 64 + 23], 0xFFFF0000u);
    EXPECT_EQ(pixels[12 * 64 + 16], 0xFF0000FFu);
    EXPECT_EQ(pixels[8 * 64 + 24], 0xFF0000FFu);
    EXPECT_EQ(pixels[0], 0xFF0000FFu);
}

TEST_F(gl_device_test, PretransformedQuadCoversExactlyItsPixels)
{
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // The clear above leaves depth alone, so the depth test is off to keep old depth values from
    // rejecting the quad.
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->SetTexture(0, nullptr);
    device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    screen_vertex_t v[4];
    Quad(v, 10, 20, 30, 25, 0xFF00FF00);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(screen_vertex_t)), D3D_OK);
    const std::vector<D3DCOLOR> pixels = BackBufferPixels();
    // The scan takes in a margin of two pixels round the quad, so an edge one pixel too far out
    // fails as surely as one too far in.
    for (int y = 18; y < 27; ++y) {
        for (int x = 8; x < 32; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 20 && y < 25;
            EXPECT_EQ(pixels[static_cast<std::size_t>(y) * 64 + x], inside ? 0xFF00FF00u : 0xFF000000u)
                << "pixel " << x << "," << y;
        }
    }
}

TEST_F(gl_device_test, TextureDrawnOneTexelPerPixelIsExact)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    const D3DCOLOR texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (int y = 0; y < 2; ++y) {
        // Rows are placed by Pitch, which may be larger than the 8 bytes that two texels fill.
        std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch, texels + 2 * y, 8);
    }
    texture->UnlockRect(0);

    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetTexture(0, texture);
    device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    screen_vertex_t v[4];
    // Two texels span the two pixels from 3.5 to 5.5, so centres 4 and 5 sample u at 0.25 and
    // 0.75, the texel centres, where even linear filtering mixes in no neighbour. White vertices
    // leave the texels unchanged when multiplied in.
    Quad(v, 4, 6, 6, 8, 0xFFFFFFFF);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(screen_vertex_t)), D3D_OK);
    const std::vector<D3DCOLOR> pixels = BackBufferPixels();
    EXPECT_EQ(pixels[6 * 64 + 4], texels[0]);
    EXPECT_EQ(pixels[6 * 64 + 5], texels[1]);
    EXPECT_EQ(pixels[7 * 64 + 4], texels[2]);
    EXPECT_EQ(pixels[7 * 64 + 5], texels[3]);
    EXPECT_EQ(pixels[5 * 64 + 4], 0xFF000000u);
    // Unbound first, so the texture is no longer set on the device when the test gives up its
    // reference.
    device_->SetTexture(0, nullptr);
    texture->Release();
}

// A managed texture's memory copy goes once the GPU has it; a lock reads the texels back, and
// what it writes is drawn.
TEST_F(gl_device_test, ManagedTextureKeepsNoMemoryCopyAfterUpload)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    const std::vector<D3DCOLOR> texels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    WriteLevel(texture, texels);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetTexture(0, texture);
    device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    screen_vertex_t v[4];
    Quad(v, 4, 6, 6, 8, 0xFFFFFFFF);
    // This draw needs the texels on the GPU, so the state of the memory copy is checked after it.
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(screen_vertex_t)), D3D_OK);
    const gfx::subresource_t& level = texture->store().Sub(0);
    EXPECT_FALSE(level.cpuValid);
    // Capacity rather than size: a cleared vector has size 0 but may still hold its allocation.
    EXPECT_EQ(level.bytes.capacity(), 0u);

    EXPECT_EQ(ReadLevel(texture, 0), texels);
    WriteLevel(texture, {0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030});
    // Nothing is bound again or cleared in between. The first draw left red at (4, 6) and white at
    // (5, 7), so stale texels would show in either probe.
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(screen_vertex_t)), D3D_OK);
    const std::vector<D3DCOLOR> pixels = BackBufferPixels();
    EXPECT_EQ(pixels[6 * 64 + 4], 0xFF102030u);
    EXPECT_EQ(pixels[7 * 64 + 5], 0xFF102030u);
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(gl_device_test, RenderTargetTextureReadsBackAndSamplesUpright)
{
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
              D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    target->GetSurfaceLevel(0, &surface);
    IDirect3DSurface9* back = nullptr;
    // Kept so that the back buffer can be made the target again; the getter adds a reference,
    // released at the end.
    device_->GetRenderTarget(0, &back);
    ASSERT_EQ(device_->SetRenderTarget(0, surface), D3D_OK);
    // This test doesn't set the depth state; with no depth surface, no depth test can reject the
    // quad.
    device_->SetDepthStencilSurface(nullptr);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->SetTexture(0, nullptr);
    device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    screen_vertex_t v[4];
    Quad(v, 0, 0, 8, 2, 0xFFFF0000); // the top two rows red
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(screen_vertex_t));
    const std::vector<D3DCOLOR> rendered = ReadPixels(surface);
    // OpenGL counts rows from the bottom. An image read back upside down would have its red in
    // rows 6 and 7 and black here.
    EXPECT_EQ(rendered[0], 0xFFFF0000u);
    EXPECT_EQ(rendered[2 * 8], 0xFF000000u);

    // Drawn as a texture onto the back buffer, red stays at the top.
    device_->SetRenderTarget(0, back);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    // Bound for sampling after the back buffer has replaced it as target, since OpenGL leaves
    // reading a texture while drawing into it undefined.
    device_->SetTexture(0, target);
    Quad(v, 0, 0, 8, 8, 0xFFFFFFFF);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(screen_vertex_t));
    const std::vector<D3DCOLOR> pixels = BackBufferPixels();
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[1 * 64 + 7], 0xFFFF0000u);
    // Row 2 shows the target's own black, while row 8, just below the quad, keeps the back
    // buffer's blue. The two backgrounds differ so that a missing draw can't pass for a black
    // texel.
    EXPECT_EQ(pixels[2 * 64], 0xFF000000u);
    EXPECT_EQ(pixels[8 * 64], 0xFF0000FFu);
    device_->SetTexture(0, nullptr);
    surface->Release();
    back->Release();
    target->Release();
}

TEST_F(gl_device_test, ColorFillAndStretchRectOnTheGpu)
{
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device_->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &target),
              D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    target->GetSurfaceLevel(0, &surface);
    ASSERT_EQ(device_->ColorFill(surface, nullptr, 0xFF112233), D3D_OK);
    // Right and bottom are exclusive: columns 4 to 7, rows 4 and 5.
    const RECT part{4, 4, 8, 6};
    ASSERT_EQ(device_->ColorFill(surface, &part, 0xFFFFFFFF), D3D_OK);
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    const RECT whole{0, 0, 64, 64};
    // From 16 to 64 is a scale of 4, so the white part lands on columns 16 to 31 and rows 16 to
    // 23. Point filtering keeps its edges unmixed.
    ASSERT_EQ(device_->StretchRect(surface, nullptr, back, &whole, D3DTEXF_POINT), D3D_OK);
    const std::vector<D3DCOLOR> pixels = BackBufferPixels();
    EXPECT_EQ(pixels[0], 0xFF112233u);
    EXPECT_EQ(pixels[16 * 64 + 16], 0xFFFFFFFFu); // texel (4, 4) scaled by 4
    EXPECT_EQ(pixels[24 * 64 + 16], 0xFF112233u); // texel (4, 6): outside the fill
    surface->Release();
    back->Release();
    target->Release();
}

// Far more bytes than one stream buffer holds, in uniform blocks (a world matrix per draw) and in
// user vertices: after every change of buffer each draw still reads its own. Each draw adds a
// little grey to one block of pixels; a draw that read another's data would leave a wrong sum.
TEST_F(gl_device_test, DrawsFarPastAStreamBufferEachReadTheirOwnData)
{
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    // One and one make blending a plain sum, so each pixel counts the draws that reached it.
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device_->SetTexture(0, nullptr);
    device_->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device_->SetTransform(D3DTS_VIEW, &identity);
    device_->SetTransform(D3DTS_PROJECTION, &identity);
    constexpr int kBlocks = 16; // of 4 x 4 pixels a side
    constexpr int kRounds = 16;
    // Sixteen rounds of 0x0F add up to 0xF0. One draw too many gives 0xFF, still short of
    // clamping, so a surplus shows as well as a loss.
    constexpr D3DCOLOR kGrey = 0x000F0F0F;
    // Clip space is 2 units across 64 pixels, so 4 pixels are 0.125 and 16 blocks fill the width.
    constexpr float kSide = 4.0f / 32.0f;
    // Two triangles of the block, then many of no area at its corner to fill the stream.
    std::vector<world_vertex_t> vertices(6 + 600);
    for (int round = 0; round < kRounds; ++round) {
        for (int block = 0; block < kBlocks * kBlocks; ++block) {
            // Block 17 is column 1, row 1: left -0.875, top 0.875. Clip space y points up, so rows
            // are subtracted from the top.
            const float left = -1.0f + static_cast<float>(block % kBlocks) * kSide;
            const float top = 1.0f - static_cast<float>(block / kBlocks) * kSide;
            // Odd rounds place the block by the world matrix, even ones by the vertices.
            const bool byMatrix = round % 2 == 1;
            const float x = byMatrix ? 0.0f : left, y = byMatrix ? 0.0f : top;
            // Starts from identity each time, so an even round doesn't inherit the translation of
            // the odd round before it.
            D3DXMATRIX world = identity;
            if (byMatrix) D3DXMatrixTranslation(&world, left, top, 0.0f);
            device_->SetTransform(D3DTS_WORLD, &world);
            const world_vertex_t corner{x, y, 0.5f, 0, 0, -1, kGrey, 0, 0};
            // Resets every vertex to this block's corner. The lines below then move the first six
            // into two triangles, and the other 600 stay on one point and draw nothing.
            std::fill(vertices.begin(), vertices.end(), corner);
            vertices[1].x = vertices[4].x = vertices[5].x = x + kSide;
            vertices[2].y = vertices[3].y = vertices[5].y = y - kSide;
            vertices[3].x = x;
            vertices[4].y = y;
            // 606 vertices make 202 triangles. At the 36 bytes of this vertex format that is
            // 21,816 bytes a draw, about 89 million over the 4096 draws.
            ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<std::uint32_t>(vertices.size() / 3),
                                               vertices.data(), sizeof(world_vertex_t)),
                      D3D_OK);
        }
    }
    const std::vector<D3DCOLOR> pixels = BackBufferPixels();
    for (int block = 0; block < kBlocks * kBlocks; ++block) {
        // Two pixels in from the block's corner, clear of its edges: block 17 is probed at (6, 6).
        const std::size_t x = static_cast<std::size_t>(block % kBlocks) * 4 + 2;
        const std::size_t y = static_cast<std::size_t>(block / kBlocks) * 4 + 2;
        // Alpha is masked off because the sum is checked on the colour channels alone.
        EXPECT_EQ(pixels[y * 64 + x] & 0x00FFFFFFu, 0x00F0F0F0u) << "block " << block;
    }
}

} // namespace
} // namespace rothmel::test
