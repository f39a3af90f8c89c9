// Textures and surfaces from image files, and surfaces saved as files, on the recording device.
#include "platform/gfx/device_fixture.h"

#include "../image/image_test_data.h"
#include "../image/run_length_files.h"
#include "platform/gfx/d3dx_tex.h"

namespace rothmel::test {
namespace {

// ARGB pixels of a 2 by 2 picture, row by row: red and green above, blue and half-transparent
// white below. The colours all differ, so swapped rows, columns or channels show up, and the 0x80
// alpha reveals whether a path keeps transparency.
const std::vector<std::uint32_t> kQuad = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};

class d3dx_tex_test : public recording_device_test {
protected:
    // GoogleTest makes a new fixture object for every test, so the file is encoded afresh each
    // time and a test cannot spoil it for the next.
    std::vector<std::uint8_t> png_ = Encode(image::file_format::png, kQuad, 2, 2);
};

TEST_F(d3dx_tex_test, ImageInfoDescribesTheFile)
{
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(png_.data(), static_cast<std::uint32_t>(png_.size()), &info), D3D_OK);
    EXPECT_EQ(info.Width, 2u);
    EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
    // Readable bytes that match no image format must give the library's invalid data error rather
    // than a guess at a format.
    const char text[] = "not a picture";
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(text, sizeof text, &info), D3DXERR_INVALIDDATA);
}

TEST_F(d3dx_tex_test, TextureFromFileKeepsPixelsAtItsOwnSize)
{
    IDirect3DTexture9* texture = nullptr;
    D3DXIMAGE_INFO info{};
    // D3DFMT_UNKNOWN takes the format from the file. With the picture's own size, one level and no
    // filter nothing is resampled, so the pixels can be compared exactly.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, png_.data(), static_cast<std::uint32_t>(png_.size()), 2, 2,
                                                  1, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_FILTER_NONE,
                                                  D3DX_DEFAULT, 0, &info, nullptr, &texture),
              D3D_OK);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(ReadLevel(texture, 0), std::vector<D3DCOLOR>(kQuad.begin(), kQuad.end()));
    texture->Release();
}

TEST_F(d3dx_tex_test, TargaAndRunLengthBitmapTexturesKeepTheirPixels)
{
    // Run-length bitmaps store palette indices without alpha, so their picture is opaque
    // throughout; kQuad's half-transparent corner could not survive. The Targa case is 32-bit and
    // uses kQuad to check alpha as well.
    const picture_t opaque{2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}};
    const struct {
        std::vector<std::uint8_t> file;
        D3DXIMAGE_FILEFORMAT format;
        std::vector<std::uint32_t> pixels;
    } cases[] = {
        {Targa(picture_t{2, 2, kQuad}, targa_t{targa_kind::true_colour, 32, true, false}), D3DXIFF_TGA, kQuad},
        {RunLengthBmp(opaque, false), D3DXIFF_BMP, opaque.argb},
        {RunLengthBmp(opaque, true), D3DXIFF_BMP, opaque.argb},
    };
    for (const auto& c : cases) {
        IDirect3DTexture9* texture = nullptr;
        D3DXIMAGE_INFO info{};
        // Asking for A8R8G8B8 gives the three files one common layout, so the same comparison
        // works whatever format the file stored.
        ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, c.file.data(), static_cast<std::uint32_t>(c.file.size()),
                                                      2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_NONE,
                                                      D3DX_DEFAULT, 0, &info, nullptr, &texture),
                  D3D_OK);
        EXPECT_EQ(info.ImageFileFormat, c.format);
        EXPECT_EQ(ReadLevel(texture, 0), std::vector<D3DCOLOR>(c.pixels.begin(), c.pixels.end()));
        texture->Release();
    }
}

TEST_F(d3dx_tex_test, SizeAndFormatRules)
{
    // A single colour throughout makes the picture immune to scaling: resizing or building mip
    // levels must give the same colour again, so checking the first pixel of a level is enough.
    std::vector<std::uint32_t> wide(6 * 4, 0xFF204060);
    const std::vector<std::uint8_t> file = Encode(image::file_format::bmp, wide, 6, 4);
    // The first four fields are what the call asks for, the last four what the texture must turn
    // out to have.
    struct case_t {
        std::uint32_t width, height, levels;
        D3DFORMAT format;
        std::uint32_t madeWidth, madeHeight, madeLevels;
        D3DFORMAT madeFormat;
    };
    // D3DX_DEFAULT rounds the size up to powers of two, so 6 by 4 becomes 8 by 4, while the second
    // case keeps the file's size. Its default level count asks for the full chain: 6x4, 3x2 and
    // 1x1 make 3 levels. The last two cases give sizes, formats and level counts outright, which
    // must be followed.
    const case_t cases[] = {
        {D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_UNKNOWN, 8, 4, 1, D3DFMT_X8R8G8B8},
        {D3DX_DEFAULT_NONPOW2, D3DX_FROM_FILE, D3DX_DEFAULT, D3DFMT_FROM_FILE, 6, 4, 3, D3DFMT_X8R8G8B8},
        {3, 2, 1, D3DFMT_R5G6B5, 3, 2, 1, D3DFMT_R5G6B5},
        {6, 4, 2, D3DFMT_A8R8G8B8, 6, 4, 2, D3DFMT_A8R8G8B8},
    };
    for (const case_t& c : cases) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, file.data(), static_cast<std::uint32_t>(file.size()),
                                                      c.width, c.height, c.levels, 0, c.format, D3DPOOL_DEFAULT,
                                                      D3DX_FILTER_LINEAR, D3DX_DEFAULT, 0, nullptr, nullptr,
                                                      &texture),
                  D3D_OK);
        D3DSURFACE_DESC desc;
        texture->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, c.madeWidth);
        EXPECT_EQ(desc.Height, c.madeHeight);
        EXPECT_EQ(desc.Format, c.madeFormat);
        EXPECT_EQ(texture->GetLevelCount(), c.madeLevels);
        // The allowance covers rounding in R5G6B5. Blue 0x60 (96) becomes 12 in five bits, which
        // widens back to 99, so the colour is close but not equal.
        EXPECT_TRUE(Near(ReadLevel(texture, 0)[0], 0xFF204060, 4)) << std::hex << ReadLevel(texture, 0)[0];
        if (c.madeLevels > 1) {
            EXPECT_TRUE(Near(ReadLevel(texture, 1)[0], 0xFF204060, 4));
        }
        texture->Release();
    }
}

TEST_F(d3dx_tex_test, FilterNoneLeavesTheRestTransparentBlack)
{
    IDirect3DTexture9* texture = nullptr;
    // The texture is larger than the 2 by 2 picture. Without a filter the picture is not stretched
    // but copied to the top left corner, and the remaining texels are cleared. The colour key is
    // opaque green, which matches the picture's second pixel.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, png_.data(), static_cast<std::uint32_t>(png_.size()), 4, 4,
                                                  1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_NONE,
                                                  D3DX_DEFAULT, 0xFF00FF00, nullptr, nullptr, &texture),
              D3D_OK);
    const std::vector<D3DCOLOR> pixels = ReadLevel(texture, 0);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[1], 0x00000000u) << "colour key";
    EXPECT_EQ(pixels[2], 0x00000000u) << "outside the picture";
    // Row 1, column 1 of the 4-wide texture, hence index 4 + 1. The picture's last pixel lands
    // there unscaled, with its alpha intact.
    EXPECT_EQ(pixels[4 + 1], 0x80FFFFFFu);
    texture->Release();
}

TEST_F(d3dx_tex_test, CompressedFilesKeepTheirBlocksAndCubesTheirFaces)
{
    dds_header_t header;
    header.caps2 = 0x200 | 0xFC00;
    // Eight bytes per face, the size of one DXT1 block, with the six faces stored one after
    // another behind the header.
    std::vector<std::uint8_t> file = Dds(header, 8 * 6);
    for (int face = 0; face < 6; ++face) {
        file[128 + face * 8] = static_cast<std::uint8_t>(0x10 * (face + 1)); // a different first colour per face
    }
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemoryEx(device_, file.data(), static_cast<std::uint32_t>(file.size()),
                                                      D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT,
                                                      D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr, &cube),
              D3D_OK);
    D3DSURFACE_DESC desc;
    cube->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_DXT1);
    for (std::uint32_t face = 0; face < 6; ++face) {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), 0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // The marker byte written above, 0x10 for the first face up to 0x60 for the last, must
        // come back unchanged. That shows both that the faces stay in file order and that the
        // blocks are copied without being decoded and compressed again.
        EXPECT_EQ(static_cast<const std::uint8_t*>(locked.pBits)[0], 0x10 * (face + 1));
        cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), 0);
    }
    cube->Release();

    // A plain picture repeats on all six faces.
    ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemoryEx(device_, png_.data(), static_cast<std::uint32_t>(png_.size()), 2,
                                                      1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_NONE,
                                                      D3DX_DEFAULT, 0, nullptr, nullptr, &cube),
              D3D_OK);
    // The last of the six faces is read, so a loader that filled just the first one would fail.
    // The surface is a reference of its own and is released before the cube.
    IDirect3DSurface9* face = nullptr;
    cube->GetCubeMapSurface(D3DCUBEMAP_FACE_NEGATIVE_Z, 0, &face);
    EXPECT_EQ(ReadPixels(face)[1], 0xFF00FF00u);
    face->Release();
    cube->Release();
}

TEST_F(d3dx_tex_test, BrokenFilesMakeNoTexture)
{
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, so 30 bytes end inside
    // that chunk: the file is still recognisable as a PNG but cannot be decoded.
    const std::vector<std::uint8_t> truncated(png_.begin(), png_.begin() + 30);
    // The pointer starts out as a non-null value that is never followed, so the null check below
    // proves that the failing call cleared the output and did not simply leave it alone.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(this);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, truncated.data(),
                                                  static_cast<std::uint32_t>(truncated.size()), D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT,
                                                  D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(texture, nullptr);
    // A device refusal is handed on unchanged (the caller retries in system memory).
    log().FailNext("CreateTexture", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, png_.data(), static_cast<std::uint32_t>(png_.size()), 2, 2,
                                                  1, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_FILTER_NONE,
                                                  D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
              D3DERR_OUTOFVIDEOMEMORY);
}

TEST_F(d3dx_tex_test, SurfacesLoadFromFilesAndSurfaces)
{
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(device_->CreateOffscreenPlainSurface(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface), D3D_OK);
    // An opaque black background makes it visible if the load writes outside the target rectangle.
    device_->ColorFill(surface, nullptr, 0xFF000000);
    // Right and bottom are exclusive. The target is the lower right 2 by 2 square, and the source
    // is the picture's right column, one pixel wide and two high: green above half-transparent
    // white.
    const RECT target{2, 2, 4, 4};
    const RECT source{1, 0, 2, 2};
    // One source column fills two target columns, and point filtering repeats pixels without
    // blending. Row 2 therefore holds green twice, and row 3 starts with the half-transparent
    // white.
    ASSERT_EQ(D3DXLoadSurfaceFromFileInMemory(surface, nullptr, &target, png_.data(),
                                              static_cast<std::uint32_t>(png_.size()), &source, D3DX_FILTER_POINT, 0,
                                              nullptr),
              D3D_OK);
    std::vector<D3DCOLOR> pixels = ReadPixels(surface);
    EXPECT_EQ(pixels[0], 0xFF000000u);
    EXPECT_EQ(pixels[2 * 4 + 2], 0xFF00FF00u);
    EXPECT_EQ(pixels[2 * 4 + 3], 0xFF00FF00u);
    EXPECT_EQ(pixels[3 * 4 + 2], 0x80FFFFFFu);

    IDirect3DSurface9* other = nullptr;
    device_->CreateOffscreenPlainSurface(2, 2, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &other);
    // The same rectangle now serves as the source and matches the 2 by 2 destination exactly, so
    // no filter is needed. X8R8G8B8 stores no alpha, which is why the 0x80 white reads back as
    // fully opaque.
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(other, nullptr, nullptr, surface, nullptr, &target, D3DX_FILTER_NONE, 0),
              D3D_OK);
    pixels = ReadPixels(other);
    EXPECT_EQ(pixels[0], 0xFF00FF00u);
    EXPECT_EQ(pixels[2], 0xFFFFFFFFu) << "no alpha in X8R8G8B8";
    other->Release();
    surface->Release();
}

TEST_F(d3dx_tex_test, SavedSurfacesReadBackAsTheSamePicture)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
    WriteLevel(texture, std::vector<D3DCOLOR>(kQuad.begin(), kQuad.end()));
    IDirect3DSurface9* surface = nullptr;
    // GetSurfaceLevel adds a reference, so the surface is released separately from its texture at
    // the end.
    texture->GetSurfaceLevel(0, &surface);
    // Every format makes the whole round trip: the surface is saved to a buffer, the buffer is
    // loaded as a new texture, and that texture's pixels are compared with kQuad. Both the buffer
    // and the loaded texture belong to the test and are released on each pass.
    for (D3DXIMAGE_FILEFORMAT format : {D3DXIFF_PNG, D3DXIFF_BMP, D3DXIFF_DDS, D3DXIFF_JPG}) {
        ID3DXBuffer* buffer = nullptr;
        ASSERT_EQ(D3DXSaveSurfaceToFileInMemory(&buffer, format, surface, nullptr, nullptr), D3D_OK) << format;
        IDirect3DTexture9* loaded = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, buffer->GetBufferPointer(), buffer->GetBufferSize(), 2,
                                                      2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_NONE,
                                                      D3DX_DEFAULT, 0, nullptr, nullptr, &loaded),
                  D3D_OK);
        const std::vector<D3DCOLOR> pixels = ReadLevel(loaded, 0);
        if (format != D3DXIFF_JPG) { // lossy: only that it reads back at its size
            EXPECT_EQ(pixels[0], 0xFFFF0000u) << format;
            // The bitmap comes back without alpha, so its last pixel is opaque white, while PNG
            // and DDS must keep the 0x80.
            EXPECT_EQ(pixels[3], format == D3DXIFF_BMP ? 0xFFFFFFFFu : 0x80FFFFFFu) << format;
        }
        loaded->Release();
        buffer->Release();
    }
    surface->Release();
    texture->Release();
}

} // namespace
} // namespace rothmel::test
