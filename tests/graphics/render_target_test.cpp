// Copies of the back buffer into textures: a rectangle stretched over the texture's top level,
// and the failures that leave the caller to fill the texture otherwise, each logged.
#include "graphics_test_support.h"

#include "graphics/device/texture.h"

namespace rothmel::test {
namespace {

// These tests copy a two-coloured back buffer into a render-target texture and read the texture
// back to see which rows and columns arrived. SetUp paints the upper half in one colour and the
// lower half in the other, so a pixel's colour tells which half it came from. It then names the
// texture and clears both logs, leaving each test to see its own calls and messages.
constexpr D3DCOLOR kUpper = 0xFFFF0000;
constexpr D3DCOLOR kLower = 0xFF0000FF;

class render_target_test : public application_test {
protected:
    void SetUp() override
    {
        application_test::SetUp();
        IDirect3DSurface9* back = nullptr;
        ASSERT_EQ(device()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
        const RECT lower{0, 32, 64, 64};
        // The whole surface is filled first and rows 32 to 63 are painted over it; the other order
        // would wipe out the lower colour.
        device()->ColorFill(back, nullptr, kUpper);
        device()->ColorFill(back, &lower, kLower);
        // GetBackBuffer added a reference, which is given back here so that the fixture does not
        // hold on to the surface.
        back->Release();
        ASSERT_EQ(D3D_CreateTexture(&texture_, 64, 32, D3DUSAGE_RENDERTARGET, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
        // The failure test looks for this name in the log.
        D3D_SetName(texture_, u"copy");
        ResetDebugLog();
        log().Clear();
    }
    void TearDown() override
    {
        ReleaseTextureRef(texture_);
        application_test::TearDown();
    }

    D3DTexture* texture_ = nullptr;
};

TEST_F(render_target_test, ARectangleOfTheBackBufferFillsTheTexture)
{
    // Rows 16 to 47 are 32 rows, as many as the texture has, so nothing is scaled. The first 16
    // are upper and the rest lower, which puts the colour change at texture row 16.
    const RECT middle{0, 16, 64, 48};
    ASSERT_EQ(D3D_CopyBackBuffer(texture_, &middle, D3DTEXF_POINT), D3D_OK);
    const auto stretches = log().Calls({"StretchRect"});
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_EQ(stretches[0].args[0], static_cast<std::uint64_t>(D3DTEXF_POINT));
    const std::vector<D3DCOLOR> pixels = ReadLevel(texture_->Texture2D(), 0);
    ASSERT_EQ(pixels.size(), 64u * 32u);
    // The mask leaves alpha out and compares the colour bits alone.
    EXPECT_EQ(pixels[0] & 0xFFFFFF, kUpper & 0xFFFFFF);
    EXPECT_EQ(pixels[15 * 64 + 63] & 0xFFFFFF, kUpper & 0xFFFFFF);
    EXPECT_EQ(pixels[16 * 64] & 0xFFFFFF, kLower & 0xFFFFFF);
    EXPECT_EQ(pixels[31 * 64 + 63] & 0xFFFFFF, kLower & 0xFFFFFF);
    EXPECT_EQ(DebugLogText(), "");
}

TEST_F(render_target_test, ADestinationRectangleLeavesTheRestOfTheTexture)
{
    constexpr D3DCOLOR kBefore = 0xFF00FF00;
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(texture_->Texture2D()->GetSurfaceLevel(0, &level), D3D_OK);
    device()->ColorFill(level, nullptr, kBefore);
    level->Release();
    const RECT left{0, 0, 32, 16};
    // A null source means the whole back buffer, here shrunk into 32 by 16 pixels. Its last pixel,
    // row 15 column 31, therefore shows the lower colour.
    ASSERT_EQ(D3D_CopyBackBuffer(texture_, nullptr, D3DTEXF_NONE, &left), D3D_OK);
    const std::vector<D3DCOLOR> pixels = ReadLevel(texture_->Texture2D(), 0);
    ASSERT_EQ(pixels.size(), 64u * 32u);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, kUpper & 0xFFFFFF);
    EXPECT_EQ(pixels[15 * 64 + 31] & 0xFFFFFF, kLower & 0xFFFFFF);
    // Column 32 and row 16 are the first ones outside the rectangle, where an edge one pixel too
    // far would show.
    EXPECT_EQ(pixels[32] & 0xFFFFFF, kBefore & 0xFFFFFF);
    EXPECT_EQ(pixels[16 * 64] & 0xFFFFFF, kBefore & 0xFFFFFF);
}

TEST_F(render_target_test, FailuresAreReturnedAndLoggedWithTheTexturesName)
{
    // The bottom edge of 96 lies below the back buffer.
    const RECT outside{0, 32, 64, 96};
    EXPECT_EQ(D3D_CopyBackBuffer(texture_, &outside, D3DTEXF_POINT), D3DERR_INVALIDCALL);
    EXPECT_NE(DebugLogText().find("D3D_CopyBackBuffer"), std::string::npos);
    EXPECT_NE(DebugLogText().find("\"copy\""), std::string::npos);

    ResetDebugLog();
    // The device's own error code has to come back unchanged, not turned into a general failure.
    log().FailNext("StretchRect", E_OUTOFMEMORY);
    EXPECT_EQ(D3D_CopyBackBuffer(texture_, nullptr, D3DTEXF_LINEAR), E_OUTOFMEMORY);
    EXPECT_NE(DebugLogText().find("D3D_CopyBackBuffer"), std::string::npos);

    ResetDebugLog();
    EXPECT_EQ(D3D_CopyBackBuffer(nullptr, nullptr, D3DTEXF_POINT), E_FAIL);
    EXPECT_NE(DebugLogText().find("D3D_CopyBackBuffer"), std::string::npos);
}

}  // namespace
}  // namespace rothmel::test
