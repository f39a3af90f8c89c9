// The application object on the OpenGL backend: a texture shared by two loads drawn into a
// render target, the target across a forced reset, and a frame with lighting, fog, alpha
// blending and alpha testing against its expected picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "platform/fs.h"
#include "platform/gfx/device_fixture.h"
#include "platform/image/image.h"
#include "gl_vertices.h"

namespace rothmel::test {
namespace {

// Row by row from the top left: red, green, blue, then white at alpha 0x80. The half-transparent
// texel shows whether alpha survives a draw, since blending or forcing alpha to 0xFF would change
// it.
const std::vector<std::uint32_t> kQuad = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};

std::u16string WritePng(const std::string& name, const std::vector<std::uint32_t>& argb, std::uint32_t w,
                        std::uint32_t h)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    image::EncodeImage(image::file_format::png, argb.data(), w * 4, w, h, bytes, error);
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / name;
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before its path goes back to a caller that loads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return platform::FromHostPath(path.string());
}

class gl_application_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::SetBackendFactory({});
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = SmallWindowParams(64, 64);
        // A machine that cannot give a hardware device skips the test instead of failing it;
        // skipping in SetUp keeps the test body from running.
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) {
            D3D_DestroyApplication();
            GTEST_SKIP() << "no OpenGL 3.3 display";
        }
        // Borrowed from the application: the fixture takes no reference of its own and never
        // releases it.
        device_ = d3dApplication->device;
    }

    void TearDown() override { D3D_DestroyApplication(); }

    // Makes a draw copy texels unchanged: no depth test, lighting or culling, and point sampling
    // so that neighbouring texels do not mix. Modulating alpha multiplies the texel's alpha by the
    // vertex colour's, so a draw colour of 0xFFFFFFFF leaves it as it was.
    void ScreenStates()
    {
        device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device_->SetRenderState(D3DRS_LIGHTING, 0);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    }

    IDirect3DDevice9Ex* device_ = nullptr;
};

struct callback_order_t {
    std::vector<std::string> calls;
};

// The context must be the callback_order_t given at registration, as it is cast back unchecked.
// Phase 1 with success 1 is stored as "1,1".
void Remember(int phase, int success, void* context)
{
    static_cast<callback_order_t*>(context)->calls.push_back(std::to_string(phase) + "," + std::to_string(success));
}

TEST_F(gl_application_test, SharedTextureDrawnIntoATargetSurvivesAForcedReset)
{
    const std::u16string lower = WritePng("shared.png", kQuad, 2, 2);
    std::u16string upper = lower;
    // The file name is exactly ten characters, so this changes its case and leaves the directory
    // alone. The second load must then find the same texture through a differently spelled path.
    upper.replace(upper.size() - 10, 10, u"SHARED.PNG");
    D3DTexture* first = nullptr;
    D3DTexture* second = nullptr;
    ASSERT_EQ(D3D_LoadTexture(&first, lower.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    ASSERT_EQ(D3D_LoadTexture(&second, upper.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
    ASSERT_EQ(first, second);
    // Both loads count as holders of the one object, which is why it is released twice at the end.
    EXPECT_EQ(first->refCount.load(), 2);

    D3DTexture* target = nullptr;
    ASSERT_EQ(D3D_CreateTexture(&target, 64, 64, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT), D3D_OK);
    ASSERT_EQ(D3D_SetRenderTarget(target), D3D_OK);
    device_->SetDepthStencilSurface(nullptr);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
    ScreenStates();
    // Blending off: the texels, alpha included, land in the target as they are.
    ASSERT_EQ(D3D_DrawTexture(first, {8, 16, 40, 48}, nullptr, 0xFFFFFFFF, 0.0f), D3D_OK);

    // The destination is 32 pixels square and the texture 2x2, so a texel covers 16x16 pixels. The
    // integer division must come before the multiplication by 2: pixel (10,40) gives 24 / 16 * 2 +
    // 2 / 16 = 2, the blue texel, and (30,20) gives index 1, green.
    auto expected = [](int x, int y) -> D3DCOLOR {
        if (x < 8 || x >= 40 || y < 16 || y >= 48) {
            return 0x00000000;
        }
        return kQuad[static_cast<std::size_t>((y - 16) / 16 * 2 + (x - 8) / 16)];
    };
    auto check = [&](const char* when) {
        // Asks the target for its texture on every call, so the check after the reset reads
        // whatever texture the target holds by then and not a pointer kept from before.
        const std::vector<D3DCOLOR> pixels = ReadLevel(target->Texture2D(), 0);
        ASSERT_EQ(pixels.size(), 64u * 64u);
        int wrong = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // The counter rises only on a mismatch, so it ends as the full number of wrong
                // pixels while just the first five are printed.
                if (pixels[static_cast<std::size_t>(y) * 64 + x] != expected(x, y) && wrong++ < 5) {
                    ADD_FAILURE() << when << ": pixel " << x << "," << y << " is " << std::hex
                                  << pixels[static_cast<std::size_t>(y) * 64 + x] << " not " << expected(x, y);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << when;
    };
    check("drawn");

    callback_order_t order;
    D3D_AddResetCallback(Remember, &order);
    ASSERT_EQ(d3dApplication->Reset(nullptr), D3D_OK);
    D3D_RemoveResetCallback(Remember, &order);
    // Comparing the whole list also catches a missing, repeated or reordered call: phase 0 arrives
    // with success 0, then phase 1 with success 1.
    EXPECT_EQ(order.calls, (std::vector<std::string>{"0,0", "1,1"}));
    ASSERT_NE(target->texture, nullptr);
    check("after the reset");

    second->Release();
    first->Release();
    target->Release();
}

// Handed to the device as raw memory, so the field order must match D3DFVF_XYZ | D3DFVF_NORMAL:
// position first, then normal, with no padding between the floats.
struct position_normal_vertex_t {
    float x, y, z;
    float nx, ny, nz;
};

// Clamping first keeps the rounded value within a byte. Halves round up: 0.5 becomes 127.5 and
// then 128.
std::uint8_t Channel(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

D3DCOLOR Colour(float r, float g, float b)
{
    return D3DCOLOR_ARGB(0xFF, Channel(r), Channel(g), Channel(b));
}

// Source over destination with the source's alpha.
D3DCOLOR Blend(D3DCOLOR source, D3DCOLOR destination)
{
    const float a = static_cast<float>(source >> 24) / 255.0f;
    // Gives the channel in the 0 to 1 range that Colour takes. White at alpha 0x40 over a channel
    // of 191 is 64 + 191 * 191 / 255, about 207. The destination's alpha is ignored and the result
    // is opaque.
    auto mix = [&](int shift) {
        return (static_cast<float>((source >> shift) & 0xFF) * a +
                static_cast<float>((destination >> shift) & 0xFF) * (1 - a)) /
               255.0f;
    };
    return Colour(mix(16), mix(8), mix(0));
}

TEST_F(gl_application_test, LitFoggedBlendedAndTestedFrameMatchesItsPicture)
{
    const D3DCOLOR background = 0xFF000040;
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0), D3D_OK);
    ASSERT_EQ(D3D_SetLookAt({0, 0, -5}, {0, 0, 0}, {0, 1, 0}), D3D_OK);
    // With a 90 degree field of view and the eye 5 units away, the plane z = 0 shows -5 to 5
    // across 64 pixels. Quads reaching from y = 2.5 to -2.5 therefore fill rows 16 to 47 and leave
    // background above and below, and x = 0 falls between columns 31 and 32.
    ASSERT_EQ(D3D_SetPerspective(D3DX_PI / 2, 1.0f, 1.0f, 100.0f), D3D_OK);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3D_SetTransform(D3DTS_WORLD, &identity);

    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    light.Direction = {0, 0, 1}; // shining away from the eye, onto the quads' fronts
    device_->SetLight(0, &light);
    device_->LightEnable(0, true);
    D3DMATERIAL9 material{};
    material.Diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
    device_->SetMaterial(&material);
    device_->SetRenderState(D3DRS_LIGHTING, 1);
    // With no ambient term, the lit colour is the material's diffuse scaled by the angle to the
    // light, which keeps the expected values simple.
    device_->SetRenderState(D3DRS_AMBIENT, 0);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_FOGENABLE, 1);
    device_->SetRenderState(D3DRS_FOGCOLOR, 0xFFFFFFFF);
    device_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    // Render states are DWORDs, so the fog distances travel as float bits. Every quad vertex has
    // view depth 5, so the fog factor is the same across both quads.
    device_->SetRenderState(D3DRS_FOGSTART, gfx::FloatState(4.0f));
    device_->SetRenderState(D3DRS_FOGEND, gfx::FloatState(6.0f));
    device_->SetTexture(0, nullptr);
    device_->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
    // Left quad faces the light; the right one is turned 60 degrees away from it.
    const float s = std::sqrt(3.0f) / 2.0f;
    // The normal points straight back at the light, giving full diffuse. The right quad's normal
    // has a dot product of 0.5 with the direction to the light, giving half.
    const position_normal_vertex_t left[4] = {{-5, 2.5f, 0, 0, 0, -1}, {0, 2.5f, 0, 0, 0, -1}, {-5, -2.5f, 0, 0, 0, -1},
                                  {0, -2.5f, 0, 0, 0, -1}};
    const position_normal_vertex_t right[4] = {{0, 2.5f, 0, s, 0, -0.5f}, {5, 2.5f, 0, s, 0, -0.5f}, {0, -2.5f, 0, s, 0, -0.5f},
                                   {5, -2.5f, 0, s, 0, -0.5f}};
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, left, sizeof(position_normal_vertex_t)), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, right, sizeof(position_normal_vertex_t)), D3D_OK);

    // Over the left quad: a 2x2 texture with four alphas, blended and alpha-tested; the lowest
    // alpha is below the reference but not zero, so only the test keeps it off the picture.
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
    const std::vector<D3DCOLOR> texels = {0x20FFFFFF, 0x40FFFFFF, 0x80FFFFFF, 0xFFFFFFFF};
    WriteLevel(texture, texels);
    device_->SetRenderState(D3DRS_FOGENABLE, 0);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    // The compare is strictly greater, so 0x20 is dropped and 0x40 passes. Blended, 0x20 would
    // lift the left quad's green from 191 to about 199, beyond the tolerance of 3 used below.
    device_->SetRenderState(D3DRS_ALPHAREF, 0x30);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetTexture(0, texture);
    // XYZRHW positions are already in screen space, so the camera, the world matrix and the
    // lighting still enabled from the quads do not affect this draw.
    device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    // Direct3D 9 puts pixel centres on whole coordinates, hence the half-pixel shift: the overlay
    // covers columns 16 to 31 and rows 20 to 35, inside the left quad, with 8x8 pixels per texel.
    const screen_vertex_t overlay[4] = {{15.5f, 19.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                        {31.5f, 19.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                                        {15.5f, 35.5f, 0, 1, 0xFFFFFFFF, 0, 1},
                                        {31.5f, 35.5f, 0, 1, 0xFFFFFFFF, 1, 1}};
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, overlay, sizeof(screen_vertex_t)), D3D_OK);
    // Unbound first, so the device no longer holds the texture when the test gives up its own
    // reference.
    device_->SetTexture(0, nullptr);
    texture->Release();

    // Linear fog at depth 5 between 4 and 6 keeps half of the lit colour.
    const D3DCOLOR leftColour = Colour(0.5f + 0.5f * 1.0f, 0.5f + 0.5f * 0.5f, 0.5f + 0.5f * 0.25f);
    // Half the diffuse, then halfway to white fog: 0.75, 0.625 and 0.5625, or 191, 159 and 143.
    const D3DCOLOR rightColour = Colour(0.5f + 0.5f * 0.5f, 0.5f + 0.5f * 0.25f, 0.5f + 0.5f * 0.125f);
    struct probe_t {
        int x, y;
        D3DCOLOR colour;
        const char* what;
    };
    // The four overlay probes lie well inside their texels' 8x8 blocks, away from the edges; the
    // edges get their own check at the end.
    const probe_t probes[] = {
        {3, 3, background, "background"},
        {3, 60, background, "background below"},
        {6, 40, leftColour, "lit and fogged"},
        {50, 24, rightColour, "turned away, fogged"},
        {19, 23, leftColour, "alpha 0x20 fails the test (blended it would lighten the pixel)"},
        {27, 23, Blend(0x40FFFFFF, leftColour), "alpha 0x40 blended"},
        {19, 31, Blend(0x80FFFFFF, leftColour), "alpha 0x80 blended"},
        {27, 31, 0xFFFFFFFF, "opaque texel"},
    };
    const std::vector<D3DCOLOR> pixels = ReadBackBuffer(device_);
    for (const probe_t& p : probes) {
        const D3DCOLOR got = pixels[static_cast<std::size_t>(p.y) * 64 + p.x];
        EXPECT_TRUE(Near(got, p.colour, 3)) << p.what << ": " << std::hex << got << " expected " << p.colour;
    }
    // The overlay's edges sit on pixel edges: the column left of it is untouched.
    EXPECT_TRUE(Near(pixels[31 * 64 + 15], leftColour, 3));
    // First overlay column, in the 0x80 texel: green rises from 191 to about 223, so an overlay
    // shifted by one pixel would fail here or in the column before.
    EXPECT_TRUE(Near(pixels[31 * 64 + 16], Blend(0x80FFFFFF, leftColour), 3));
}

} // namespace
} // namespace rothmel::test
