// Resources on the recording backend: creation rules, locks, level surfaces, copies and fills
// between surfaces, and what a destroyed device leaves behind.
#include "platform/gfx/device_fixture.h"

#include <algorithm>

#include "platform/gfx/device.h"

namespace rothmel::test {
namespace {

// Checks resources through what a caller can see: result codes, reference counts, lock pointers
// and decoded pixels. Most tests make a texture with this helper, which asks for one level and
// records a failure without stopping, then change it by lock, fill, copy or clear and read it back
// as ARGB. Results are compared at hand-picked pixels or over the whole surface. The tests release
// what they create themselves, and the device belongs to the fixture, except where a test drops it
// early on purpose.
IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, std::uint32_t w, std::uint32_t h, D3DFORMAT format,
                               std::uint32_t usage = 0, D3DPOOL pool = D3DPOOL_DEFAULT)
{
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(w, h, 1, usage, format, pool, &texture), D3D_OK);
    return texture;
}

// Runs a table of creation requests and compares the result code and, where a texture came back,
// its level count.
TEST_F(recording_device_test, TextureCreationFollowsThePlatformRules)
{
    struct case_t {
        std::uint32_t w, h, levels, usage;
        D3DFORMAT format;
        D3DPOOL pool;
        HRESULT result;
        std::uint32_t levelsMade;
    };
    // Zero levels asks for the full chain: 64x32 halves through 32x16, 16x8, 8x4, 4x2 and 2x1 to
    // 1x1, which makes 7, so asking for 8 is refused. With automatic mipmaps the chain stays
    // hidden and the count reads 1.
    const case_t cases[] = {
        {64, 32, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3D_OK, 7},
        {64, 32, 3, 0, D3DFMT_DXT5, D3DPOOL_SYSTEMMEM, D3D_OK, 3},
        {64, 32, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL, 0},
        {0, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL, 0},
        {9000, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL, 0},
        {64, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, D3DERR_INVALIDCALL, 0},
        {64, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_DXT1, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL, 0},
        {64, 32, 1, 0, D3DFMT_P8, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL, 0},
        {64, 32, 0, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3D_OK, 1},
    };
    for (const case_t& c : cases) {
        // Starts null for each case, so a refused creation skips the level count and the release.
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(device_->CreateTexture(c.w, c.h, c.levels, c.usage, c.format, c.pool, &texture), c.result)
            << c.w << "x" << c.h << " format " << c.format;
        if (texture != nullptr) {
            EXPECT_EQ(texture->GetLevelCount(), c.levelsMade);
            texture->Release();
        }
    }
    // The options are shared with the live backend, so a format withdrawn now is refused by the
    // existing device, though the first case above was accepted with it.
    setup_.options->unsupportedFormats.insert(D3DFMT_A8R8G8B8);
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3DERR_INVALIDCALL);
}

TEST_F(recording_device_test, LevelSurfacesShareTheirTexturesReferences)
{
    IDirect3DTexture9* texture = MakeTexture(device_, 8, 8, D3DFMT_A8R8G8B8);
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    EXPECT_EQ(texture->AddRef(), 3u); // the creator's, the level's and this one
    texture->Release();
    // The count went 1 for the creator, 2 with the level, 3 with AddRef; the two releases bring it
    // back to 1, held by the level alone.
    EXPECT_EQ(texture->Release(), 1u) << "the level surface still holds it";
    IDirect3DBaseTexture9* container = nullptr;
    ASSERT_EQ(level->GetContainer(&container), D3D_OK);
    EXPECT_EQ(container, texture);
    // GetContainer added a reference of its own, which must go before the last count is checked.
    container->Release();
    // Zero means nothing holds the texture any more, so neither pointer may be used from here on
    // and no texture release follows.
    EXPECT_EQ(level->Release(), 0u);
}

TEST_F(recording_device_test, LocksGiveTheRectanglesBytes)
{
    IDirect3DTexture9* texture = MakeTexture(device_, 8, 8, D3DFMT_A8R8G8B8);
    const RECT rect{2, 3, 4, 5};
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, &rect, 0), D3D_OK);
    // The pitch spans the whole level, 8 texels of 4 bytes, although the locked rectangle is 2
    // texels wide.
    EXPECT_EQ(locked.Pitch, 32);
    *static_cast<std::uint32_t*>(locked.pBits) = 0xAABBCCDD;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "already locked";
    texture->UnlockRect(0);
    // The lock pointer addressed the rectangle's corner at x 2, y 3, so the value written there
    // turns up at index 3 * 8 + 2 = 26.
    EXPECT_EQ(ReadLevel(texture, 0)[3 * 8 + 2], 0xAABBCCDDu);
    // The right edge is exclusive and may reach 8 at most; 9 lies outside. The refused lock leaves
    // the level unlocked, which the next check relies on.
    const RECT outside{6, 6, 9, 8};
    EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL) << "not locked";
    texture->Release();

    IDirect3DTexture9* dxt = MakeTexture(device_, 16, 16, D3DFMT_DXT1);
    const RECT blockRect{4, 8, 8, 12};
    ASSERT_EQ(dxt->LockRect(0, &locked, &blockRect, 0), D3D_OK);
    // DXT1 stores 4x4 texels in 8 bytes, so a 16 texel row is 4 blocks and the pitch counts a row
    // of blocks.
    EXPECT_EQ(locked.Pitch, 4 * 8);
    dxt->UnlockRect(0);
    // Starts at x 2, inside a block; compressed levels can be locked on block edges such as the 4,
    // 8, 8, 12 above.
    const RECT unaligned{2, 0, 6, 4};
    EXPECT_EQ(dxt->LockRect(0, &locked, &unaligned, 0), D3DERR_INVALIDCALL);
    dxt->Release();
}

// The memory of a texture that went is kept for the next texture of about its size, which
// still reads zero at its first lock.
TEST_F(recording_device_test, ANewTextureReadsZeroAlsoInTheMemoryOfOneThatWent)
{
    // The same size twice, then a smaller and a larger one: 262144, 262144, 204800 and 307200
    // bytes, so exact and near fits both occur.
    const struct {
        std::uint32_t w, h;
    } sizes[] = {{256, 256}, {256, 256}, {256, 200}, {300, 256}};
    for (const auto& size : sizes) {
        IDirect3DTexture9* texture = MakeTexture(device_, size.w, size.h, D3DFMT_A8R8G8B8);
        ASSERT_NE(texture, nullptr);
        const std::vector<std::uint32_t> texels = ReadLevel(texture, 0);
        EXPECT_EQ(std::count(texels.begin(), texels.end(), 0u), static_cast<std::ptrdiff_t>(texels.size()))
            << size.w << "x" << size.h;
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Fills the level with a nonzero pattern before it goes, so memory handed on without
        // clearing would show up in the next round's count.
        std::memset(locked.pBits, 0xA5, static_cast<std::size_t>(locked.Pitch) * size.h);
        texture->UnlockRect(0);
        texture->Release();
    }
}

TEST_F(recording_device_test, ColorFillWritesTheRectangleOnly)
{
    IDirect3DTexture9* texture = MakeTexture(device_, 4, 4, D3DFMT_R5G6B5);
    IDirect3DSurface9* surface = nullptr;
    texture->GetSurfaceLevel(0, &surface);
    // Black and white survive R5G6B5 exactly, and a format without alpha reads back as opaque, so
    // exact comparison works here.
    ASSERT_EQ(device_->ColorFill(surface, nullptr, 0xFF000000), D3D_OK);
    // Right and bottom are exclusive: the fill covers x 1 and 2 on row 1. The pixels to the right
    // and below are checked to have stayed black.
    const RECT rect{1, 1, 3, 2};
    ASSERT_EQ(device_->ColorFill(surface, &rect, 0xFFFFFFFF), D3D_OK);
    const std::vector<D3DCOLOR> pixels = ReadPixels(surface);
    EXPECT_EQ(pixels[0], 0xFF000000u);
    EXPECT_EQ(pixels[1 * 4 + 1], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[1 * 4 + 2], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[1 * 4 + 3], 0xFF000000u);
    EXPECT_EQ(pixels[2 * 4 + 1], 0xFF000000u);
    const RECT outside{-1, 0, 2, 2};
    EXPECT_EQ(device_->ColorFill(surface, &outside, 0), D3DERR_INVALIDCALL);
    surface->Release();
    texture->Release();
}

TEST_F(recording_device_test, CopiesConvertAndScale)
{
    IDirect3DTexture9* source = MakeTexture(device_, 2, 2, D3DFMT_A8R8G8B8, 0, D3DPOOL_SYSTEMMEM);
    WriteLevel(source, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF});
    IDirect3DSurface9* from = nullptr;
    source->GetSurfaceLevel(0, &from);

    IDirect3DTexture9* same = MakeTexture(device_, 2, 2, D3DFMT_A8R8G8B8);
    IDirect3DSurface9* to = nullptr;
    same->GetSurfaceLevel(0, &to);
    // UpdateSurface goes from system memory to the default pool and neither converts nor scales,
    // hence the matching format and size.
    ASSERT_EQ(device_->UpdateSurface(from, nullptr, to, nullptr), D3D_OK);
    EXPECT_EQ(ReadPixels(to), ReadPixels(from));
    to->Release();

    IDirect3DTexture9* bigger = MakeTexture(device_, 4, 4, D3DFMT_A4R4G4B4);
    bigger->GetSurfaceLevel(0, &to);
    ASSERT_EQ(device_->StretchRect(from, nullptr, to, nullptr, D3DTEXF_POINT), D3D_OK);
    const std::vector<D3DCOLOR> scaled = ReadPixels(to);
    // Doubling by point sampling turns each source texel into a 2x2 block, so (0,0) and (1,1) are
    // both the red texel and (3,3) comes from the source's (1,1).
    EXPECT_EQ(scaled[0], 0xFFFF0000u);
    EXPECT_EQ(scaled[1 * 4 + 1], 0xFFFF0000u);
    // Alpha 0x80 is kept as 0x8 in four bits and widened by repeating the digit, which gives 0x88.
    EXPECT_EQ(scaled[3 * 4 + 3], 0x88FFFFFFu) << "alpha in four bits";
    EXPECT_EQ(device_->UpdateSurface(from, nullptr, to, nullptr), D3DERR_INVALIDCALL) << "formats differ";
    to->Release();
    from->Release();
    source->Release();
    same->Release();
    bigger->Release();
}

TEST_F(recording_device_test, ClearOnTheRecordingBackendFillsTargetsInMemory)
{
    // The corners are exclusive at the far end, so this covers two pixels, x 2 and 3 on row 2.
    const D3DRECT rect{2, 2, 4, 3};
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device_->Clear(1, &rect, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
    const std::vector<D3DCOLOR> pixels = ReadBackBuffer(device_);
    ASSERT_EQ(pixels.size(), 64u * 64u);
    for (std::size_t at = 0; at < pixels.size(); ++at) {
        const std::size_t x = at % 64, y = at / 64;
        const bool inRect = x >= 2 && x < 4 && y == 2;
        // An assertion, not an expectation, so a wrong fill stops at its first pixel instead of
        // reporting up to 4096.
        ASSERT_EQ(pixels[at], inRect ? 0xFFFFFFFFu : 0xFF102030u) << "pixel " << x << "," << y;
    }
    // 0x10 is outside the target, depth and stencil bits that Clear knows.
    EXPECT_EQ(device_->Clear(0, nullptr, 0x10, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    device_->SetDepthStencilSurface(nullptr);
    // A depth clear needs a depth surface to be bound, and the line above took it away.
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
}

TEST_F(recording_device_test, ClearFillsTargetsOfEveryPixelSizeInMemory)
{
    // A clear's pixels are encoded once and copied: each pixel size must land on its own pixels.
    for (const D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_A8R8G8B8, D3DFMT_A16B16G16R16F}) {
        // The formats take 2, 4 and 8 bytes a pixel. The same clears run on each, so a wrong step
        // size would shift or smear the inner rectangle.
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(device_->CreateTexture(8, 4, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, &texture, nullptr),
                  D3D_OK)
            << format;
        IDirect3DSurface9* surface = nullptr;
        texture->GetSurfaceLevel(0, &surface);
        ASSERT_EQ(device_->SetRenderTarget(0, surface), D3D_OK);
        // Covers x 3 to 5 on rows 1 and 2, six pixels away from every edge, so an overrun on any
        // side is visible.
        const D3DRECT rect{3, 1, 6, 3};
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
        ASSERT_EQ(device_->Clear(1, &rect, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
        const std::vector<D3DCOLOR> pixels = ReadPixels(surface);
        ASSERT_EQ(pixels.size(), 32u) << format;
        for (std::size_t at = 0; at < pixels.size(); ++at) {
            const std::size_t x = at % 8, y = at / 8;
            const bool inRect = x >= 3 && x < 6 && y >= 1 && y < 3;
            EXPECT_EQ(pixels[at], inRect ? 0xFF0000FFu : 0xFFFF0000u) << "format " << format << ", pixel " << x << "," << y;
        }
        surface->Release();
        texture->Release();
    }
}

TEST_F(recording_device_test, ResourcesOutliveTheirDevice)
{
    IDirect3DTexture9* texture = MakeTexture(device_, 4, 4, D3DFMT_A8R8G8B8);
    WriteLevel(texture, std::vector<D3DCOLOR>(16, 0xFF123456));
    IDirect3DVertexBuffer9* buffer = nullptr;
    device_->CreateVertexBuffer(64, 0, 0, D3DPOOL_DEFAULT, &buffer);
    // Destroys the device early. TearDown passes device_ to SafeRelease once more, so a plain
    // Release here would leave it a dangling pointer.
    gfx::SafeRelease(device_);
    // The texture no longer points at its device, yet its memory must still be lockable and hold
    // the pixels written before.
    EXPECT_EQ(texture->device(), nullptr);
    EXPECT_EQ(ReadLevel(texture, 0)[5], 0xFF123456u);
    void* data = nullptr;
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    buffer->Unlock();
    texture->Release();
    buffer->Release();
}

TEST_F(recording_device_test, MipLevelsAreBoxFiltered)
{
    IDirect3DTexture9* texture = nullptr;
    // Two levels, 2x2 and 1x1. WriteLevel fills level 0 alone, so the gray read below has to come
    // from the filter.
    ASSERT_EQ(device_->CreateTexture(2, 2, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
    WriteLevel(texture, {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000});
    texture->GenerateMipSubLevels();
    const std::vector<D3DCOLOR> small = ReadLevel(texture, 1);
    ASSERT_EQ(small.size(), 1u);
    // Two black and two white texels average 255 * 2 / 4 = 127.5; the tolerance of 1 accepts
    // rounding either way.
    EXPECT_TRUE(Near(small[0], 0xFF808080, 1)) << std::hex << small[0];
    texture->Release();
}

} // namespace
} // namespace rothmel::test
