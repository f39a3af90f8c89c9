// Pixel formats: round trips through every format the device converts, block compression,
// half floats, format facts and vertex layouts.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/d3d_formats.h"
#include "platform/gfx/pixel_codec.h"
#include "platform/gfx/vertex_layout.h"

namespace rothmel::gfx {
namespace {

TEST(pixel_codec, FormatsKeepColoursToTheirPrecision)
{
    struct case_t {
        D3DFORMAT format;
        D3DCOLOR written;
        D3DCOLOR read;
    };
    // The read colours show rounding and filling in. In R5G6B5 the green 0x80 becomes 32 of 63 and
    // comes back as 0x82. In A4R4G4B4 the red 0xF0 is nearest to 14 of 15 and comes back as 0xEE,
    // where cutting off the low bits would give 0xFF. Channels a format lacks read as full, so
    // R16F gives white from red alone, except that A8 gives black with its alpha.
    const case_t cases[] = {
        {D3DFMT_A8R8G8B8, 0x80123456, 0x80123456},   {D3DFMT_X8R8G8B8, 0x80123456, 0xFF123456},
        {D3DFMT_A8B8G8R8, 0x11223344, 0x11223344},   {D3DFMT_R8G8B8, 0x00ABCDEF, 0xFFABCDEF},
        {D3DFMT_R5G6B5, 0xFFFF8000, 0xFFFF8200},     {D3DFMT_A1R5G5B5, 0x40FFFFFF, 0x00FFFFFF},
        {D3DFMT_X1R5G5B5, 0x00FF0000, 0xFFFF0000},   {D3DFMT_A4R4G4B4, 0x80F0A050, 0x88EE9955},
        {D3DFMT_A8, 0x7F112233, 0x7F000000},          {D3DFMT_L8, 0x00404040, 0xFF404040},
        {D3DFMT_A8L8, 0x80C0C0C0, 0x80C0C0C0},       {D3DFMT_A4L4, 0xF0FFFFFF, 0xEEFFFFFF},
        {D3DFMT_A2R10G10B10, 0xFFFF0000, 0xFFFF0000}, {D3DFMT_A16B16G16R16F, 0x80FF8000, 0x80FF8000},
        {D3DFMT_A32B32G32R32F, 0x01020304, 0x01020304}, {D3DFMT_R16F, 0x00FF0000, 0xFFFFFFFF},
        {D3DFMT_G16R16, 0x00FF8000, 0xFFFF80FF},
    };
    for (const case_t& c : cases) {
        const rgba_t in = ColorToRgba(c.written);
        // Sixteen bytes hold one texel of the widest format here, A32B32G32R32F, and serve as the
        // row pitch for all of them.
        std::uint8_t bytes[16] = {};
        ASSERT_TRUE(EncodePixels(c.format, &in, 1, 1, bytes, 16)) << c.format;
        std::vector<rgba_t> out;
        ASSERT_TRUE(DecodePixels(c.format, bytes, 16, 1, 1, out)) << c.format;
        EXPECT_EQ(RgbaToColor(out[0]), c.read) << "format " << c.format;
    }
}

TEST(pixel_codec, MemoryLayoutsMatchThePlatform)
{
    const rgba_t c = ColorToRgba(0x80102030);
    std::uint8_t argb[4];
    EncodePixels(D3DFMT_A8R8G8B8, &c, 1, 1, argb, 4);
    EXPECT_EQ(argb[0], 0x30); // blue first in memory
    EXPECT_EQ(argb[3], 0x80);
    std::uint8_t rgb565[2];
    const rgba_t red = ColorToRgba(0xFFFF0000);
    EncodePixels(D3DFMT_R5G6B5, &red, 1, 1, rgb565, 2);
    // Pure red is 0xF800 as a 16-bit value, and the low byte comes first in memory.
    EXPECT_EQ(rgb565[1], 0xF8);
    EXPECT_EQ(rgb565[0], 0x00);
}

TEST(pixel_codec, SolidBlocksCompressExactly)
{
    for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5}) {
        std::vector<rgba_t> texels(16, ColorToRgba(0xFF0000FF));
        // Texel 5 is the second of the second row. Blue and green at full strength are exact in
        // 5:6:5, so a block of just these two can keep both as its end colours without loss.
        texels[5] = ColorToRgba(0xFF00FF00);
        std::uint8_t block[16] = {};
        ASSERT_TRUE(EncodePixels(format, texels.data(), 4, 4, block, 16));
        std::vector<rgba_t> out;
        ASSERT_TRUE(DecodePixels(format, block, 16, 4, 4, out));
        EXPECT_EQ(RgbaToColor(out[0]), 0xFF0000FFu) << format;
        EXPECT_EQ(RgbaToColor(out[5]), 0xFF00FF00u) << format;
    }
    // A transparent texel of a DXT1 block takes the three-colour mode.
    std::vector<rgba_t> texels(16, ColorToRgba(0xFFFFFFFF));
    texels[15] = ColorToRgba(0x00000000);
    std::uint8_t block[8];
    EncodePixels(D3DFMT_DXT1, texels.data(), 4, 4, block, 8);
    std::vector<rgba_t> out;
    DecodePixels(D3DFMT_DXT1, block, 8, 4, 4, out);
    EXPECT_EQ(RgbaToColor(out[15]), 0x00000000u);
    EXPECT_EQ(RgbaToColor(out[0]), 0xFFFFFFFFu);
}

TEST(pixel_codec, HalfFloatsRoundTrip)
{
    // A half holds each of these exactly, which is why they are compared for equality: 65504 is
    // the largest finite half, 6.103515625e-05 (2 to the power -14) the smallest normal one, and
    // 0.333251953125 the half nearest to a third.
    for (float v : {0.0f, 1.0f, -2.5f, 0.333251953125f, 65504.0f, 6.103515625e-05f}) {
        EXPECT_EQ(HalfToFloat(FloatToHalf(v)), v) << v;
    }
    EXPECT_TRUE(std::isinf(HalfToFloat(FloatToHalf(1e6f))));
}

TEST(format_info, NamesBitsAndSizes)
{
    struct case_t {
        D3DFORMAT format;
        const char* name;
        std::uint32_t bits;
        std::uint64_t bytes8x8;
    };
    // An 8 by 8 image is four blocks, so DXT1 takes 4 * 8 = 32 bytes and DXT5 4 * 16 = 64, though
    // both report 0 bits a pixel. G8R8_G8B8 is known by name and bits but has an image size of 0.
    const case_t cases[] = {
        {D3DFMT_A8R8G8B8, "A8R8G8B8", 32, 256}, {D3DFMT_R5G6B5, "R5G6B5", 16, 128},
        {D3DFMT_DXT1, "DXT1", 0, 32},           {D3DFMT_DXT5, "DXT5", 0, 64},
        {D3DFMT_D24S8, "D24S8", 32, 256},       {D3DFMT_G8R8_G8B8, "G8R8_G8B8", 32, 0},
        {D3DFMT_MULTI2_ARGB8, "MULTI2_ARGB8", 0, 0}, {D3DFMT_A32B32G32R32F, "A32B32G32R32F", 128, 1024},
    };
    for (const case_t& c : cases) {
        const format_info_t* info = FindFormatInfo(c.format);
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_STREQ(info->name, c.name);
        EXPECT_EQ(info->reportedBits, c.bits) << c.name;
        EXPECT_EQ(FormatImageSize(c.format, 8, 8), c.bytes8x8) << c.name;
    }
    EXPECT_EQ(FindFormatInfo(static_cast<D3DFORMAT>(1234)), nullptr);
    EXPECT_EQ(FormatImageSize(D3DFMT_DXT1, 2, 2), 8u) << "a partial block is a whole block";
}

TEST(vertex_layout, FlexibleFormatsHaveThePlatformSizes)
{
    struct case_t {
        std::uint32_t fvf;
        std::uint32_t size;
    };
    // The sizes are sums of the parts: XYZRHW is 16 bytes, a colour 4, a normal 12 and a texture
    // coordinate set 8 unless its size is given. XYZB3 is 12 bytes of position and 12 of betas,
    // the last of them four packed bytes, so a normal makes it 36. A format without a position has
    // size 0.
    const case_t cases[] = {
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, 20},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, 28},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2, 36},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1, 32},
        {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 24},
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32},
        {D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0), 24},
        {D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL, 36},
        {D3DFVF_DIFFUSE, 0},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(FvfVertexSize(c.fvf), c.size) << std::hex << c.fvf;
    }
    std::vector<D3DVERTEXELEMENT9> elements;
    ASSERT_TRUE(ElementsFromFvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, elements));
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].Usage, D3DDECLUSAGE_POSITIONT);
    EXPECT_EQ(elements[1].Type, D3DDECLTYPE_D3DCOLOR);
    // The texture coordinates start after 16 bytes of transformed position and 4 of colour.
    EXPECT_EQ(elements[2].Offset, 20);
}

} // namespace
} // namespace rothmel::gfx
