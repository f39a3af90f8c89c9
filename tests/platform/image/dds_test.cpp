// The DDS reader: layouts it knows, cube maps and mip chains, and headers it refuses.
#include <gtest/gtest.h>

#include "image_test_data.h"
#include "platform/gfx/d3d_formats.h"
#include "platform/image/image.h"

namespace rothmel::test {
namespace {

TEST(dds_reader, ReadsFormatsLevelsAndFaces)
{
    struct case_t {
        const char* name;
        dds_header_t header;
        std::size_t data;
        D3DFORMAT format;
        std::uint32_t levels;
        std::uint32_t faces;
    };
    dds_header_t dxt5;
    // Put32 writes the low byte first, so the file reads D, X, T, 5.
    dxt5.fourCC = 0x35545844;
    dds_header_t mips;
    mips.flags |= 0x20000;
    mips.mipCount = 3;
    dds_header_t cube;
    // 0xFC00 has six bits set, one for each face of a complete cube.
    cube.caps2 = 0x200 | 0xFC00;
    dds_header_t argb;
    argb.pixelFlags = 0x41;
    argb.bits = 32;
    argb.masks[0] = 0x00FF0000;
    argb.masks[1] = 0x0000FF00;
    argb.masks[2] = 0x000000FF;
    argb.masks[3] = 0xFF000000;
    dds_header_t luminance;
    luminance.pixelFlags = 0x20000;
    luminance.bits = 8;
    luminance.masks[0] = 0xFF;
    dds_header_t byNumber;
    // The field holds the D3DFORMAT number itself here, not four characters.
    byNumber.fourCC = D3DFMT_A16B16G16R16F;
    // Byte counts follow from the default 4x4 picture. DXT1 takes 8 bytes per 4x4 block and DXT5
    // takes 16; levels of 4x4, 2x2 and 1x1 still need a whole block each, hence 8 * 3.
    // Uncompressed pixels of 4, 1 and 8 bytes give 64, 16 and 128.
    const case_t cases[] = {
        {"dxt1", dds_header_t{}, 8, D3DFMT_DXT1, 1, 1},
        {"dxt5", dxt5, 16, D3DFMT_DXT5, 1, 1},
        {"three dxt1 levels", mips, 8 * 3, D3DFMT_DXT1, 3, 1},
        {"dxt1 cube", cube, 8 * 6, D3DFMT_DXT1, 1, 6},
        {"argb", argb, 64, D3DFMT_A8R8G8B8, 1, 1},
        {"luminance", luminance, 16, D3DFMT_L8, 1, 1},
        {"half floats by number", byNumber, 128, D3DFMT_A16B16G16R16F, 1, 1},
    };
    for (const case_t& c : cases) {
        const std::vector<std::uint8_t> file = Dds(c.header, c.data);
        image::image_t picture;
        std::string error;
        // A failure ends the test here, since the checks below would read a picture that was not
        // decoded.
        ASSERT_TRUE(image::DecodeImage(file.data(), file.size(), picture, error)) << c.name << ": " << error;
        EXPECT_EQ(picture.format, c.format) << c.name;
        EXPECT_EQ(picture.info.levels, c.levels) << c.name;
        EXPECT_EQ(picture.info.faces, c.faces) << c.name;
        EXPECT_EQ(picture.data.size(), c.data) << c.name;
    }
}

TEST(dds_reader, RefusesHeadersThatLie)
{
    struct case_t {
        const char* name;
        dds_header_t header;
        std::size_t data;
    };
    dds_header_t badSize;
    badSize.size = 100;
    dds_header_t huge;
    // 2^30 by 2^30 is 2^60 pixels, a product that does not fit in 32 bits.
    huge.width = 1u << 30;
    huge.height = 1u << 30;
    dds_header_t manyMips;
    manyMips.flags |= 0x20000;
    // A 4x4 picture has just three levels: 4, 2 and 1 pixels a side.
    manyMips.mipCount = 40;
    dds_header_t halfCube;
    // Two of the six face bits are set, while the case supplies the 48 bytes a full cube needs, so
    // missing data cannot be the reason for refusal.
    halfCube.caps2 = 0x200 | 0x0C00;
    dds_header_t volume;
    volume.caps2 = 0x200000;
    dds_header_t unknownFourCC;
    unknownFourCC.fourCC = 0x12345678;
    dds_header_t extended;
    extended.fourCC = 0x30315844; // DX10
    dds_header_t oddMasks;
    oddMasks.pixelFlags = 0x40;
    oddMasks.bits = 32;
    oddMasks.masks[0] = 0x0F0F0F0F;
    dds_header_t zero;
    zero.width = 0;
    dds_header_t paletted;
    paletted.fourCC = 41; // P8: the file carries no palette
    // The second case is one byte short of the single 8-byte DXT1 block its header describes.
    const case_t cases[] = {
        {"header size", badSize, 8},
        {"data short of the claim", dds_header_t{}, 7},
        {"a billion pixels a side", huge, 8},
        {"more levels than the size has", manyMips, 64},
        {"cube map lacking faces", halfCube, 48},
        {"volume", volume, 8},
        {"unknown four-character code", unknownFourCC, 8},
        {"extended header", extended, 64},
        {"unknown masks", oddMasks, 64},
        {"no pixels", zero, 8},
        {"paletted without a palette", paletted, 64},
    };
    for (const case_t& c : cases) {
        const std::vector<std::uint8_t> file = Dds(c.header, c.data);
        image::image_t picture;
        std::string error;
        EXPECT_FALSE(image::DecodeImage(file.data(), file.size(), picture, error)) << c.name;
        // A refusal has to give a reason and leave no pixels behind.
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(picture.data.empty()) << c.name;
    }
    // Seven bytes end inside the size field that follows the four magic bytes, so the file is
    // refused for its length before a full header can be read.
    const std::vector<std::uint8_t> shortHeader = {'D', 'D', 'S', ' ', 124, 0, 0};
    image::image_t picture;
    std::string error;
    EXPECT_FALSE(image::DecodeImage(shortHeader.data(), shortHeader.size(), picture, error));
}

} // namespace
} // namespace rothmel::test
