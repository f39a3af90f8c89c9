// Cursor pictures through the shell's services: sheets decoded to ARGB pixels, the software
// cursor texture made once, refilled, drawn as a screen quad and released.
#include "graphics_test_support.h"

#include "app/shell_identity.h"
#include "graphics/device/cursor_pictures.h"
#include "graphics/device/shell_graphics.h"
#include "graphics/device/texture.h"

namespace rothmel::test {
namespace {

// Tests the shell's cursor services against the recording device, from decoding an image file to
// drawing the cursor. The fixture builds on the application one, installs the services into its
// own table and switches the launcher setting to the 16-bit cursor format. Tests then call through
// that table and check the texture, the device's call log and the debug log. Setting a cell comes
// before drawing, and the texture is released before the application goes away.
class cursor_pictures_test : public application_test {
protected:
    void SetUp() override
    {
        application_test::SetUp();
        InstallGraphicsServices(g_);
        savedHwCursor_ = app::LauncherSettings().hwCursor;
        // The setting is shared, so its old value is kept for TearDown. With 0 the texture is
        // A1R5G5B5, the layout CursorWords reads.
        app::LauncherSettings().hwCursor = 0;
    }

    void TearDown() override
    {
        // The texture belongs to the device, so it is released while the base fixture still has
        // its application.
        g_.release_software_cursor();
        app::LauncherSettings().hwCursor = savedHwCursor_;
        application_test::TearDown();
    }

    // The top level of the cursor texture as 16-bit A1R5G5B5 words.
    static std::vector<std::uint16_t> CursorWords(int width, int height)
    {
        IDirect3DTexture9* texture = D3D_SoftwareCursorTexture()->Texture2D();
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<std::uint16_t> words;
        for (int y = 0; y < height; ++y) {
            // Pitch counts bytes and may be larger than the visible row, so half of it is the step
            // in 16-bit words and only width words are copied.
            const auto* row = static_cast<const std::uint16_t*>(locked.pBits) + y * (locked.Pitch / 2);
            words.insert(words.end(), row, row + width);
        }
        texture->UnlockRect(0);
        return words;
    }

    app::graphics_services_t g_;
    std::int32_t savedHwCursor_ = 1;
};

TEST_F(cursor_pictures_test, ASheetDecodesToArgbPixelsOfItsSize)
{
    // The alpha values differ on purpose: 0x80FFFFFF has to come back unchanged, so the decoder
    // must not multiply colour by alpha. Rows run from the top down.
    const std::vector<std::uint32_t> pixels = {0xFF102030, 0x80FFFFFF, 0x00000000,
                                               0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    const std::u16string path = WriteScratchFile("sheet.png", PngBytes(pixels, 3, 2));
    std::vector<std::uint32_t> argb;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(g_.load_image(path, argb, width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(argb, pixels);
}

TEST_F(cursor_pictures_test, AMissingOrBrokenSheetFailsWithALoggedLine)
{
    // Half of a valid PNG still begins with a correct signature, so this case fails further into
    // the decoding than plain text does.
    std::vector<std::uint8_t> truncated = PngBytes(std::vector<std::uint32_t>(64, 0xFF808080), 8, 8);
    truncated.resize(truncated.size() / 2);
    const struct {
        std::string name;
        std::vector<std::uint8_t> bytes;
        bool write;
    } cases[] = {
        {"absent.png", {}, false},
        {"empty.png", {}, true},
        {"truncated.png", truncated, true},
        {"words.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDebugLog();
        const std::u16string path = c.write ? WriteScratchFile(c.name, c.bytes) : u"/nowhere/absent.png";
        // The outputs start filled, so the checks show that a failed load clears them instead of
        // leaving old values.
        std::vector<std::uint32_t> argb(4, 1);
        int width = 7;
        int height = 7;
        EXPECT_FALSE(g_.load_image(path, argb, width, height));
        EXPECT_TRUE(argb.empty());
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        const std::string text = DebugLogText();
        EXPECT_NE(text.find("D3D_LoadImagePixels"), std::string::npos) << text;
        EXPECT_NE(text.find(c.name), std::string::npos) << text;
    }
}

TEST_F(cursor_pictures_test, TheTextureIsMadeOnceAtTheCellSizeInTheCursorFormat)
{
    const struct {
        std::int32_t hwCursor;
        D3DFORMAT format;
    } cases[] = {
        {0, D3DFMT_A1R5G5B5},
        {1, D3DFMT_A8R8G8B8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hwCursor);
        app::LauncherSettings().hwCursor = c.hwCursor;
        // Clearing the log for each case keeps the counts below free of calls from the previous
        // format.
        log().Clear();
        const std::vector<std::uint32_t> cell(6 * 5, 0xFFFFFFFF);
        ASSERT_TRUE(g_.set_software_cursor(cell, 6, 5));
        // A second call of the same size reuses the texture but copies the pixels again, hence one
        // CreateTexture and two UpdateSurface calls.
        ASSERT_TRUE(g_.set_software_cursor(cell, 6, 5));
        const auto made = log().Calls({"CreateTexture"});
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].args[0], 6u);
        EXPECT_EQ(made[0].args[1], 5u);
        EXPECT_EQ(made[0].args[4], std::uint64_t(c.format));
        EXPECT_EQ(log().Count("UpdateSurface"), 2u);
        ASSERT_NE(D3D_SoftwareCursorTexture(), nullptr);
        EXPECT_EQ(*D3D_SoftwareCursorTexture()->name, u"SW Cursor");
        // The next case needs another format at the same size, so the texture must not survive
        // into it.
        g_.release_software_cursor();
    }
}

TEST_F(cursor_pictures_test, TheNextCellRefillsTheTexture)
{
    const std::vector<std::uint32_t> first = {0xFFFF0000, 0x00000000, 0xFF0000FF, 0xFFFFFFFF};
    const std::vector<std::uint32_t> second = {0xFF00FF00, 0xFF00FF00, 0x00FFFFFF, 0xFF000000};
    ASSERT_TRUE(g_.set_software_cursor(first, 2, 2));
    // Each word holds one alpha bit and five bits per colour. Opaque red 0xFFFF0000 becomes 1
    // 11111 00000 00000, which is 0xFC00, and opaque blue becomes 0x801F.
    EXPECT_EQ(CursorWords(2, 2), (std::vector<std::uint16_t>{0xFC00, 0x0000, 0x801F, 0xFFFF}));
    D3DTexture* made = D3D_SoftwareCursorTexture();
    ASSERT_TRUE(g_.set_software_cursor(second, 2, 2));
    // The same pointer after the second call shows that the texture was refilled in place.
    EXPECT_EQ(D3D_SoftwareCursorTexture(), made);
    // A clear alpha bit does not wipe the colour: 0x00FFFFFF becomes 0x7FFF, while opaque black
    // keeps just the alpha bit, 0x8000.
    EXPECT_EQ(CursorWords(2, 2), (std::vector<std::uint16_t>{0x83E0, 0x83E0, 0x7FFF, 0x8000}));
}

TEST_F(cursor_pictures_test, AnotherCellSizeMakesTheTextureAgain)
{
    ASSERT_TRUE(g_.set_software_cursor(std::vector<std::uint32_t>(4, 0xFFFFFFFF), 2, 2));
    ASSERT_TRUE(g_.set_software_cursor(std::vector<std::uint32_t>(12, 0xFFFFFFFF), 4, 3));
    // A texture cannot change its size, so 4 by 3 after 2 by 2 takes a second creation.
    EXPECT_EQ(log().Count("CreateTexture"), 2u);
    EXPECT_EQ(D3D_SoftwareCursorTexture()->imageWidth, 4u);
    EXPECT_EQ(D3D_SoftwareCursorTexture()->imageHeight, 3u);
}

TEST_F(cursor_pictures_test, TheCursorDrawsAsAWhiteQuadOfItsSizeAtThePosition)
{
    ASSERT_TRUE(g_.set_software_cursor(std::vector<std::uint32_t>(6 * 5, 0xFFFFFFFF), 6, 5));
    log().Clear();
    g_.draw_software_cursor(10.0f, 20.0f);
    ASSERT_EQ(log().draws.size(), 1u);
    const auto& draw = log().draws.back();
    EXPECT_EQ(draw.textures[0], D3D_SoftwareCursorTexture()->texture);
    ASSERT_EQ(draw.vertices.size(), 4 * sizeof(screen_vertex_t));
    const auto* v = reinterpret_cast<const screen_vertex_t*>(draw.vertices.data());
    // The quad is moved by half a pixel so texels meet pixel centres: 10 - 0.5 = 9.5 on the left,
    // and 9.5 + 6 = 15.5 on the right.
    EXPECT_EQ(v[0].x, 9.5f);
    EXPECT_EQ(v[0].y, 19.5f);
    EXPECT_EQ(v[3].x, 15.5f);
    EXPECT_EQ(v[3].y, 24.5f);
    EXPECT_EQ(v[3].u, 1.0f);
    EXPECT_EQ(v[3].v, 1.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].diffuse, 0xFFFFFFFFu);
    }
}

TEST_F(cursor_pictures_test, ReleasingDropsTheTextureAndStopsTheDrawing)
{
    ASSERT_TRUE(g_.set_software_cursor(std::vector<std::uint32_t>(4, 0xFFFFFFFF), 2, 2));
    // Counted while the cursor texture is alive, so one fewer afterwards means it also left the
    // set of textures.
    const std::size_t live = D3D_TextureSet().size();
    g_.release_software_cursor();
    EXPECT_EQ(D3D_SoftwareCursorTexture(), nullptr);
    EXPECT_EQ(D3D_TextureSet().size(), live - 1);
    log().Clear();
    // Drawing without a texture is allowed and records no draw.
    g_.draw_software_cursor(1.0f, 1.0f);
    EXPECT_TRUE(log().draws.empty());
}

TEST_F(cursor_pictures_test, AFailedCopyOrABadCellLeavesNoTexture)
{
    // The copy fails after the texture has been created, so the call has to drop the new texture
    // as well as report the error.
    log().FailNext("UpdateSurface", D3DERR_INVALIDCALL);
    EXPECT_FALSE(g_.set_software_cursor(std::vector<std::uint32_t>(4, 0xFFFFFFFF), 2, 2));
    EXPECT_EQ(D3D_SoftwareCursorTexture(), nullptr);
    EXPECT_NE(DebugLogText().find("D3D_SetSoftwareCursor: D3DERR_INVALIDCALL"), std::string::npos);
    // A cell must hold width times height pixels: 2 by 2 needs 4, so 3 are refused. An empty cell
    // of size 0 is refused too.
    EXPECT_FALSE(g_.set_software_cursor(std::vector<std::uint32_t>(3, 0xFFFFFFFF), 2, 2));
    EXPECT_FALSE(g_.set_software_cursor({}, 0, 0));
    EXPECT_EQ(D3D_SoftwareCursorTexture(), nullptr);
    // The forced error applied to one call, and a good cell now succeeds, so the earlier failures
    // left nothing behind that blocks it.
    EXPECT_TRUE(g_.set_software_cursor(std::vector<std::uint32_t>(4, 0xFFFFFFFF), 2, 2));
}

TEST_F(cursor_pictures_test, WithoutADeviceNothingIsMadeOrDrawn)
{
    // The application goes early here, so TearDown later releases the cursor and closes the
    // fixture with no application present.
    D3D_DestroyApplication();
    EXPECT_FALSE(g_.set_software_cursor(std::vector<std::uint32_t>(4, 0xFFFFFFFF), 2, 2));
    g_.draw_software_cursor(0.0f, 0.0f);
    EXPECT_EQ(D3D_SoftwareCursorTexture(), nullptr);
}

} // namespace
} // namespace rothmel::test
