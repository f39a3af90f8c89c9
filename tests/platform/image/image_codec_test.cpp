// Reading and writing image files, and refusing broken or hostile ones without allocating
// what their headers claim.
#include <gtest/gtest.h>

#include "image_test_data.h"
#include "platform/image/image.h"

namespace rothmel::test {
namespace {

// A 2x2 picture, top row first, as 0xAARRGGBB: opaque red, half-transparent green, fully
// transparent blue, opaque white. The differing alphas show whether a format keeps them.
const std::vector<std::uint32_t> kPixels = {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFFFFFFFF};

// Reads pixel i, counted row by row from the top left, as 0xAARRGGBB from four bytes stored blue
// first. It relies on 32-bit pixels without row padding, and i must lie inside the picture.
std::uint32_t Pixel(const image::image_t& picture, std::size_t i)
{
    const std::uint8_t* p = picture.data.data() + i * 4;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

TEST(image_codecs, LosslessFormatsRoundTrip)
{
    // fileFormat is what the file stored, as info reports it; the decoded pixels are read as 32
    // bits in every case.
    struct case_t {
        image::file_format format;
        bool keepsAlpha;
        D3DFORMAT fileFormat;
    };
    const case_t cases[] = {
        {image::file_format::png, true, D3DFMT_A8R8G8B8},
        {image::file_format::bmp, false, D3DFMT_R8G8B8},
        {image::file_format::dds, true, D3DFMT_A8R8G8B8},
    };
    for (const case_t& c : cases) {
        const std::vector<std::uint8_t> file = Encode(c.format, kPixels, 2, 2);
        // Encode drops the encoder's result and error text, so the test looks for output itself.
        ASSERT_FALSE(file.empty());
        image::image_t picture;
        std::string error;
        ASSERT_TRUE(image::DecodeImage(file.data(), file.size(), picture, error)) << error;
        EXPECT_EQ(picture.info.width, 2u);
        EXPECT_EQ(picture.info.format, c.fileFormat);
        EXPECT_EQ(static_cast<int>(picture.info.fileFormat), static_cast<int>(c.format));
        for (std::size_t i = 0; i < kPixels.size(); ++i) {
            // Without stored alpha a pixel comes back opaque: 0x8000FF00 is expected as
            // 0xFF00FF00.
            const std::uint32_t expected = c.keepsAlpha ? kPixels[i] : (kPixels[i] | 0xFF000000u);
            EXPECT_EQ(Pixel(picture, i), expected) << "format " << static_cast<int>(c.format) << " pixel " << i;
        }
    }
}

// Targa files are written as a true-colour header, then the pixels top row first with alpha.
TEST(image_codecs, TargaFilesHoldThePixelsWithAlpha)
{
    const std::vector<std::uint8_t> file = Encode(image::file_format::tga, kPixels, 2, 2);
    // An 18-byte header and four pixels of 4 bytes.
    ASSERT_EQ(file.size(), 18u + 16u);
    const std::vector<std::uint8_t> header(file.begin(), file.begin() + 18);
    // The last byte, 0x28, joins 0x20 for top row first with a count of 8 alpha bits.
    EXPECT_EQ(header, (std::vector<std::uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x28}));
    for (std::size_t i = 0; i < kPixels.size(); ++i) {
        const std::uint8_t* p = file.data() + 18 + i * 4;
        // The top byte is widened before its shift because 0xFF << 24 does not fit in a signed
        // int.
        EXPECT_EQ(std::uint32_t(p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24)), kPixels[i]) << i;
    }
}

TEST(image_codecs, JpegKeepsColoursApproximately)
{
    // One flat colour leaves no edges for the lossy compression to smear, so a tolerance of 2 is
    // enough.
    const std::vector<std::uint32_t> grey(16 * 16, 0xFF808080);
    const std::vector<std::uint8_t> file = Encode(image::file_format::jpg, grey, 16, 16);
    image::image_t picture;
    std::string error;
    ASSERT_TRUE(image::DecodeImage(file.data(), file.size(), picture, error)) << error;
    EXPECT_EQ(picture.info.format, D3DFMT_X8R8G8B8);
    // Pixel 100 is column 4 of row 6, away from the borders.
    const std::uint32_t p = Pixel(picture, 100);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x80, 2);
}

TEST(image_codecs, PalettedAndMaskedBitmapsDecode)
{
    // 3x2, 8 bits per pixel, bottom-up, a two-entry palette.
    std::vector<std::uint8_t> bmp{'B', 'M'};
    // The file size field is left at zero, and the bitmap must decode all the same.
    Put32(bmp, 0);
    Put32(bmp, 0);
    // Pixels start after the 14-byte file header, the 40-byte info header and two 4-byte palette
    // entries, at byte 62.
    Put32(bmp, 14 + 40 + 8);
    Put32(bmp, 40);
    Put32(bmp, 3);
    Put32(bmp, 2);
    bmp.insert(bmp.end(), {1, 0, 8, 0});
    Put32(bmp, 0);
    Put32(bmp, 0);
    Put32(bmp, 0);
    Put32(bmp, 0);
    // The palette entry count; zero would mean the full 256 entries for 8-bit pixels.
    Put32(bmp, 2);
    Put32(bmp, 0);
    bmp.insert(bmp.end(), {0x00, 0x00, 0xFF, 0, 0xFF, 0x00, 0x00, 0}); // red, blue (B, G, R, x)
    // Three indices and one padding byte, since bitmap rows are padded to a multiple of four
    // bytes.
    bmp.insert(bmp.end(), {0, 1, 0, 0});                                // bottom row: red blue red
    bmp.insert(bmp.end(), {1, 1, 1, 0});                                // top row: blue
    image::image_t picture;
    std::string error;
    ASSERT_TRUE(image::DecodeImage(bmp.data(), bmp.size(), picture, error)) << error;
    EXPECT_EQ(picture.info.format, D3DFMT_P8);
    // Pixel 0 comes from the row stored last, so this fails if the rows are not flipped. The
    // indices must also have become opaque colours, though info reports P8.
    EXPECT_EQ(Pixel(picture, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(picture, 3), 0xFFFF0000u);
    EXPECT_EQ(Pixel(picture, 4), 0xFF0000FFu);
}

TEST(image_codecs, BrokenAndHostileFilesAreRefused)
{
    const std::vector<std::uint8_t> png = Encode(image::file_format::png, kPixels, 2, 2);
    const std::vector<std::uint8_t> bmp = Encode(image::file_format::bmp, kPixels, 2, 2);
    std::vector<std::uint8_t> hugeBmp = bmp;
    // Byte 18 is the low byte of the width. A row now needs 765 bytes, padded to 768, while the
    // file holds 16 bytes of pixels in all.
    hugeBmp[18] = 0xFF; // width 255 with the same few bytes of pixels
    std::vector<std::uint8_t> giantBmp = bmp;
    // Byte 21 is the top byte of the width. At 24 bits a pixel, a row of 0x40000002 pixels has
    // 0x600000030 bits, which cut to 32 bits is 48, the same as for the true width of 2; the size
    // must not be computed that narrowly.
    giantBmp[21] = 0x40; // width 0x40000002
    struct case_t {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The closing PNG chunk is 12 bytes, so cutting 20 also damages the chunk before it.
    // PngClaiming gives its header a correct checksum, so that is no ground for refusal;
    // 16384x16384 would need 1 GiB at 4 bytes a pixel.
    const case_t cases[] = {
        {"empty", {}},
        {"unknown", {'G', 'I', 'F', '8', '9', 'a'}},
        {"truncated png", std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size()) - 20)},
        {"png claiming 100000x100000", PngClaiming(100000, 100000)},
        {"png claiming 16384x16384", PngClaiming(16384, 16384)},
        {"truncated jpeg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}},
        {"truncated bmp header", std::vector<std::uint8_t>(bmp.begin(), bmp.begin() + 20)},
        {"bmp pixels missing", hugeBmp},
        {"bmp of a billion columns", giantBmp},
    };
    for (const case_t& c : cases) {
        image::image_t picture;
        std::string error;
        // For the empty case data() may be null, with a size of 0.
        EXPECT_FALSE(image::DecodeImage(c.bytes.data(), c.bytes.size(), picture, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(picture.data.empty()) << c.name;
    }
}

} // namespace
} // namespace rothmel::test
