// Targa files and run-length-encoded bitmaps decode to the pixels of their PNG twins; truncated
// and oversized ones are refused with a reason.
#include <gtest/gtest.h>

#include "run_length_files.h"

namespace rothmel::test {
namespace {

// Five colours over 7 x 3 pixels: runs, stretches of changing colours and an odd row length.
const picture_t kPicture{7, 3,
                         {0xFF102030, 0xFF102030, 0xFF102030, 0xFFA0B0C0, 0xFF405060, 0xFFF0E0D0, 0xFFF0E0D0,
                          0xFF405060, 0xFFA0B0C0, 0xFF102030, 0xFF405060, 0xFF0A0B0C, 0xFF0A0B0C, 0xFF0A0B0C,
                          0xFFF0E0D0, 0xFFF0E0D0, 0xFFF0E0D0, 0xFFF0E0D0, 0xFFF0E0D0, 0xFF102030, 0xFFA0B0C0}};

// What 5 bits a channel hold without loss. The attribute bit is not read as alpha: 16-bit
// pixels come out opaque.
const picture_t kSixteenBitPicture{3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFFFF00FF}};

const picture_t kGreyPicture{3, 2, {0xFF101010, 0xFF101010, 0xFFE0E0E0, 0xFF808080, 0xFF000000, 0xFFFFFFFF}};

picture_t WithAlpha(picture_t picture)
{
    std::uint32_t alpha = 0x20;
    for (std::uint32_t& pixel : picture.argb) {
        pixel = (pixel & 0x00FFFFFFu) | (alpha << 24);
        alpha = (alpha * 7 + 0x31) & 0xFF;
    }
    return picture;
}

std::vector<std::uint8_t> Decoded(const std::vector<std::uint8_t>& file, image::image_info_t* info = nullptr)
{
    image::image_t picture;
    std::string error;
    EXPECT_TRUE(image::DecodeImage(file.data(), file.size(), picture, error)) << error;
    if (info != nullptr) {
        *info = picture.info;
    }
    return picture.data;
}

struct twin_case_t {
    const char* name;
    picture_t picture;
    targa_t targa;
    D3DFORMAT fileFormat;
};

class targa_twin_test : public ::testing::TestWithParam<twin_case_t> {};

TEST_P(targa_twin_test, DecodesToThePixelsOfItsPngTwin)
{
    const twin_case_t& c = GetParam();
    const std::vector<std::uint8_t> png = Encode(image::file_format::png, c.picture.argb, c.picture.width, c.picture.height);
    image::image_info_t info;
    EXPECT_EQ(Decoded(Targa(c.picture, c.targa), &info), Decoded(png));
    EXPECT_EQ(info.width, c.picture.width);
    EXPECT_EQ(info.height, c.picture.height);
    EXPECT_EQ(info.format, c.fileFormat);
    EXPECT_EQ(info.fileFormat, image::file_format::tga);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, targa_twin_test,
    ::testing::Values(twin_case_t{"true_colour_24", kPicture, {targa_kind::true_colour, 24, false, false}, D3DFMT_R8G8B8},
                      twin_case_t{"true_colour_24_top_down", kPicture, {targa_kind::true_colour, 24, false, true},
                                  D3DFMT_R8G8B8},
                      twin_case_t{"true_colour_24_rle", kPicture, {targa_kind::true_colour, 24, true, false}, D3DFMT_R8G8B8},
                      twin_case_t{"true_colour_32", WithAlpha(kPicture), {targa_kind::true_colour, 32, false, true},
                                  D3DFMT_A8R8G8B8},
                      twin_case_t{"true_colour_32_rle", WithAlpha(kPicture), {targa_kind::true_colour, 32, true, false},
                                  D3DFMT_A8R8G8B8},
                      twin_case_t{"true_colour_16", kSixteenBitPicture, {targa_kind::true_colour, 16, false, false},
                                  D3DFMT_A1R5G5B5},
                      twin_case_t{"true_colour_16_rle", kSixteenBitPicture, {targa_kind::true_colour, 16, true, true},
                                  D3DFMT_A1R5G5B5},
                      twin_case_t{"colour_mapped", kPicture, {targa_kind::mapped, 8, false, false}, D3DFMT_P8},
                      twin_case_t{"colour_mapped_rle", kPicture, {targa_kind::mapped, 8, true, true}, D3DFMT_P8},
                      twin_case_t{"grey", kGreyPicture, {targa_kind::grey, 8, false, false}, D3DFMT_L8},
                      twin_case_t{"grey_rle", kGreyPicture, {targa_kind::grey, 8, true, false}, D3DFMT_L8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(run_length_bmp, DecodesToThePixelsOfItsPngTwin)
{
    const std::vector<std::uint8_t> png = Encode(image::file_format::png, kPicture.argb, kPicture.width, kPicture.height);
    for (const bool four : {false, true}) {
        image::image_info_t info;
        EXPECT_EQ(Decoded(RunLengthBmp(kPicture, four), &info), Decoded(png)) << (four ? "RLE4" : "RLE8");
        EXPECT_EQ(info.format, D3DFMT_P8);
        EXPECT_EQ(info.fileFormat, image::file_format::bmp);
    }
}

// The writer's own Targa files read back too.
TEST(run_length_bmp, WrittenTargaReadsBack)
{
    const picture_t picture = WithAlpha(kPicture);
    EXPECT_EQ(Decoded(Encode(image::file_format::tga, picture.argb, picture.width, picture.height)),
              Decoded(Encode(image::file_format::png, picture.argb, picture.width, picture.height)));
}

struct refused_case_t {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* error;
};

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> file, std::size_t bytes)
{
    file.resize(file.size() - bytes);
    return file;
}

std::vector<std::uint8_t> TargaClaiming(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> file = Targa(kPicture, {targa_kind::true_colour, 24, false, false});
    file[12] = static_cast<std::uint8_t>(width);
    file[13] = static_cast<std::uint8_t>(width >> 8);
    file[14] = static_cast<std::uint8_t>(height);
    file[15] = static_cast<std::uint8_t>(height >> 8);
    return file;
}

class refused_picture_test : public ::testing::TestWithParam<refused_case_t> {};

TEST_P(refused_picture_test, IsRefusedWithItsReason)
{
    image::image_t picture;
    std::string error;
    EXPECT_FALSE(image::DecodeImage(GetParam().file.data(), GetParam().file.size(), picture, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, refused_picture_test,
    ::testing::Values(
        refused_case_t{"cut_targa", Cut(Targa(kPicture, {targa_kind::true_colour, 24, true, false}), 4),
                       "broken tga file: TGA image was truncated or incomplete."},
        refused_case_t{"cut_mapped_targa", Cut(Targa(kPicture, {targa_kind::mapped, 8, false, false}), 1),
                       "broken tga file: TGA image was truncated or incomplete."},
        refused_case_t{"huge_targa", TargaClaiming(16385, 1), "image of 16385x1 is too large"},
        refused_case_t{"cut_rle8", Cut(RunLengthBmp(kPicture, false), 2), "truncated BMP pixels"},
        refused_case_t{"cut_rle4", Cut(RunLengthBmp(kPicture, true), 6), "truncated BMP pixels"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rothmel::test
