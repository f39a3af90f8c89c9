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

// Channels that 5 bits hold without loss (each 5-bit value scaled to 0..255 and rounded) and
// alpha that one bit holds, with runs for the run-length forms.
const picture_t kFiveBitPicture{4, 3,
                                {0xFF844200, 0xFF844200, 0xFF844200, 0x00C50842, 0x0000FFC5, 0xFF08C584,
                                 0x00C50842, 0xFFFFFFFF, 0xFF000000, 0x0000FFC5, 0x0000FFC5, 0xFF428408}};

// Red, green and blue are equal in each pixel, so one grey byte holds it without loss. The first
// two pixels match to give the run-length form a run.
const picture_t kGreyPicture{3, 2, {0xFF101010, 0xFF101010, 0xFFE0E0E0, 0xFF808080, 0xFF000000, 0xFFFFFFFF}};

// Gives each pixel an alpha of its own, so that a decoder which drops, fixes or shifts alpha shows
// up. The sequence starts 0x20, 0x11, 0xA8, 0xC9: 0x20 is 32, 32 * 7 + 49 = 273, and its low byte
// is 17. Two neighbours cannot get the same alpha, because a value that maps to itself would need
// 6 * alpha + 49 to be a multiple of 256, and that sum is odd. Pixels of equal colour side by side
// therefore stop being equal.
picture_t WithAlpha(picture_t picture)
{
    std::uint32_t alpha = 0x20;
    for (std::uint32_t& pixel : picture.argb) {
        // The old alpha has to be masked out first; it is 0xFF in kPicture, and or-ing onto that
        // would change nothing.
        pixel = (pixel & 0x00FFFFFFu) | (alpha << 24);
        // The mask keeps alpha within one byte, so the shift by 24 in the next pass loses no bits.
        alpha = (alpha * 7 + 0x31) & 0xFF;
    }
    return picture;
}

// Makes the twin of a file whose format has no alpha: the colour bits stay and alpha becomes 0xFF,
// so 0x00C50842 turns into 0xFFC50842.
picture_t Opaque(picture_t picture)
{
    for (std::uint32_t& pixel : picture.argb) {
        pixel |= 0xFF000000u;
    }
    return picture;
}

// A descriptor that counts no alpha bits: the attribute bit of 16-bit colours is then no alpha.
std::vector<std::uint8_t> WithoutAlphaBits(std::vector<std::uint8_t> file)
{
    // Byte 17 is the image descriptor, whose low four bits count the alpha bits. The upper four
    // stay as they are, since they hold the order of the rows, and clearing them would turn a
    // top-down file upside down.
    file[17] &= 0xF0;
    return file;
}

// An image id and a colour map, which a true-colour file may carry and its pixels do not use.
std::vector<std::uint8_t> WithIdAndUnusedMap(std::vector<std::uint8_t> file)
{
    // These four bytes and the six of the map must agree with the header fields set below, or the
    // reader would look for the pixels at the wrong offset.
    const std::uint8_t id[] = {'b', 'a', 'r', 'k'};
    const std::uint8_t map[] = {1, 2, 3, 4, 5, 6};
    // Byte 0 is the length of the id, byte 1 says that a map is present, byte 5 is the low byte of
    // its entry count and byte 7 its bits per entry: 2 entries of 24 bits are the 6 bytes of map.
    file[0] = sizeof id;
    file[1] = 1;
    file[5] = 2;
    file[7] = 24;
    // Both insertions happen at offset 18, the end of the fixed header, so the one made last comes
    // first in the file. The map goes in before the id for that reason: the id ends up at 18 to
    // 21, the map at 22 to 27, and what stood at 18 now starts at 28.
    file.insert(file.begin() + 18, std::begin(map), std::end(map));
    file.insert(file.begin() + 18, std::begin(id), std::end(id));
    return file;
}

// A colour map whose header names another first index; its indices still count from its first entry.
std::vector<std::uint8_t> WithFirstIndex(std::vector<std::uint8_t> file, std::uint8_t first)
{
    // Bytes 3 and 4 hold the first index, low byte first. The map and the pixels are left alone,
    // so the expected picture does not change.
    file[3] = first;
    return file;
}

// Decodes a whole file and returns its pixel bytes. The check inside is an EXPECT because an
// ASSERT cannot be used in a function that returns a value; after a failed decode the test goes on
// with whatever the picture holds, already marked as failed.
std::vector<std::uint8_t> Decoded(const std::vector<std::uint8_t>& file, image::image_info_t* info = nullptr)
{
    image::image_t picture;
    std::string error;
    EXPECT_TRUE(image::DecodeImage(file.data(), file.size(), picture, error)) << error;
    // Callers that compare pixels alone leave info out, as for the PNG side of a comparison.
    if (info != nullptr) {
        *info = picture.info;
    }
    return picture.data;
}

// Writes the reference file. Both sides of a comparison go through DecodeImage, so the tests need
// not know how the decoded bytes are laid out.
std::vector<std::uint8_t> PngOf(const picture_t& picture)
{
    return Encode(image::file_format::png, picture.argb, picture.width, picture.height);
}

struct twin_case_t {
    const char* name;
    std::vector<std::uint8_t> file;
    // What the file must decode to, which is not always what was written: a file without alpha
    // bits is written from kFiveBitPicture and expected as Opaque(kFiveBitPicture).
    picture_t twin;
    // The pixel format stored in the file, as opposed to that of the decoded pixels: a mapped file
    // reports D3DFMT_P8 although its pixels equal those of the PNG.
    D3DFORMAT fileFormat;
};

// For files that are expected to give back the very picture they were made from. Cases that patch
// the bytes afterwards build their twin_case_t by hand.
twin_case_t Twin(const char* name, const picture_t& picture, const targa_t& targa, D3DFORMAT fileFormat)
{
    return twin_case_t{name, Targa(picture, targa), picture, fileFormat};
}

class targa_twin_test : public ::testing::TestWithParam<twin_case_t> {};

TEST_P(targa_twin_test, DecodesToThePixelsOfItsPngTwin)
{
    const twin_case_t& c = GetParam();
    image::image_info_t info;
    // This call also fills info, so the checks on it have to follow.
    EXPECT_EQ(Decoded(c.file, &info), Decoded(PngOf(c.twin)));
    // The pixels are compared as one flat row of bytes, which would be the same for 7 x 3 and 3 x
    // 7, so the sides are checked on their own.
    EXPECT_EQ(info.width, c.twin.width);
    EXPECT_EQ(info.height, c.twin.height);
    EXPECT_EQ(info.format, c.fileFormat);
    EXPECT_EQ(info.fileFormat, image::file_format::tga);
}

using enum targa_kind;

// The braces give the kind, the bits per pixel, run-length coding, top-down rows and, for mapped
// files, the bits of a map entry. Each picture is chosen so that its format holds it exactly: 0x84
// in kFiveBitPicture is 16 of 31, as 16 * 255 / 31 = 131.6 rounds to 132. The names become parts
// of test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, targa_twin_test,
    ::testing::Values(
        Twin("true_colour_24", kPicture, {true_colour, 24, false, false}, D3DFMT_R8G8B8),
        Twin("true_colour_24_top_down", kPicture, {true_colour, 24, false, true}, D3DFMT_R8G8B8),
        Twin("true_colour_24_rle", kPicture, {true_colour, 24, true, false}, D3DFMT_R8G8B8),
        Twin("true_colour_32", WithAlpha(kPicture), {true_colour, 32, false, true}, D3DFMT_A8R8G8B8),
        Twin("true_colour_32_rle", WithAlpha(kPicture), {true_colour, 32, true, false}, D3DFMT_A8R8G8B8),
        Twin("true_colour_16", kFiveBitPicture, {true_colour, 16, false, false}, D3DFMT_A1R5G5B5),
        Twin("true_colour_16_top_down", kFiveBitPicture, {true_colour, 16, false, true}, D3DFMT_A1R5G5B5),
        Twin("true_colour_16_rle", kFiveBitPicture, {true_colour, 16, true, false}, D3DFMT_A1R5G5B5),
        Twin("true_colour_16_rle_top_down", kFiveBitPicture, {true_colour, 16, true, true}, D3DFMT_A1R5G5B5),
        twin_case_t{"true_colour_16_without_alpha_bits",
                    WithoutAlphaBits(Targa(kFiveBitPicture, {true_colour, 16, true, false})), Opaque(kFiveBitPicture),
                    D3DFMT_X1R5G5B5},
        twin_case_t{"true_colour_16_with_id_and_unused_map",
                    WithIdAndUnusedMap(Targa(kFiveBitPicture, {true_colour, 16, false, true})), kFiveBitPicture,
                    D3DFMT_A1R5G5B5},
        Twin("true_colour_15", Opaque(kFiveBitPicture), {true_colour, 15, false, false}, D3DFMT_X1R5G5B5),
        Twin("true_colour_15_rle_top_down", Opaque(kFiveBitPicture), {true_colour, 15, true, true}, D3DFMT_X1R5G5B5),
        Twin("mapped_15", Opaque(kFiveBitPicture), {mapped, 8, false, false, 15}, D3DFMT_P8),
        Twin("mapped_15_rle_top_down", Opaque(kFiveBitPicture), {mapped, 8, true, true, 15}, D3DFMT_P8),
        Twin("mapped_16", kFiveBitPicture, {mapped, 8, false, false, 16}, D3DFMT_P8),
        Twin("mapped_16_top_down", kFiveBitPicture, {mapped, 8, false, true, 16}, D3DFMT_P8),
        Twin("mapped_16_rle", kFiveBitPicture, {mapped, 8, true, false, 16}, D3DFMT_P8),
        Twin("mapped_24", kPicture, {mapped, 8, false, false, 24}, D3DFMT_P8),
        Twin("mapped_24_top_down", kPicture, {mapped, 8, false, true, 24}, D3DFMT_P8),
        Twin("mapped_24_rle_top_down", kPicture, {mapped, 8, true, true, 24}, D3DFMT_P8),
        twin_case_t{"mapped_24_naming_another_first_index",
                    WithFirstIndex(Targa(kPicture, {mapped, 8, false, false, 24}), 3), kPicture, D3DFMT_P8},
        Twin("mapped_32", WithAlpha(kPicture), {mapped, 8, false, false, 32}, D3DFMT_P8),
        Twin("mapped_32_rle", WithAlpha(kPicture), {mapped, 8, true, false, 32}, D3DFMT_P8),
        Twin("mapped_32_rle_top_down", WithAlpha(kPicture), {mapped, 8, true, true, 32}, D3DFMT_P8),
        Twin("grey", kGreyPicture, {grey, 8, false, false}, D3DFMT_L8),
        Twin("grey_rle", kGreyPicture, {grey, 8, true, false}, D3DFMT_L8)),
    [](const auto& info) { return std::string(info.param.name); });

TEST(run_length_bmp, DecodesToThePixelsOfItsPngTwin)
{
    const std::vector<std::uint8_t> png = PngOf(kPicture);
    // kPicture has five colours, few enough for the 16 that a 4-bit index can name, so one picture
    // serves both depths.
    for (const bool four : {false, true}) {
        // Declared inside the loop so that the RLE4 pass cannot succeed on values left by the RLE8
        // pass.
        image::image_info_t info;
        EXPECT_EQ(Decoded(RunLengthBmp(kPicture, four), &info), Decoded(png)) << (four ? "RLE4" : "RLE8");
        EXPECT_EQ(info.format, D3DFMT_P8);
        EXPECT_EQ(info.fileFormat, image::file_format::bmp);
    }
}

// The writer's own Targa files read back too.
TEST(run_length_bmp, WrittenTargaReadsBack)
{
    // Changing alpha makes the comparison fail if the writer or the reader loses it.
    const picture_t picture = WithAlpha(kPicture);
    EXPECT_EQ(Decoded(Encode(image::file_format::tga, picture.argb, picture.width, picture.height)),
              Decoded(PngOf(picture)));
}

// Four colours, and the transparent black that pixels the codes skip come out as.
constexpr std::uint32_t kSkipped = 0x00000000;
// Every entry is opaque, so no painted pixel can be mistaken for kSkipped.
const std::vector<std::uint32_t> kCodePalette{0xFF102030, 0xFFA0B0C0, 0xFF405060, 0xFFF0E0D0};

struct codes_case_t {
    const char* name;
    // True for RLE4, where a byte holds two indices with the high half first; false for RLE8, with
    // one index a byte.
    bool four;
    std::vector<std::uint8_t> codes; // bottom row first
    std::vector<std::uint32_t> twin; // palette indices, or kSkipped; 4 x 3, top row first
};

// Palette indices as the colours of a 4 x 3 picture.
picture_t CodePicture(const std::vector<std::uint32_t>& indices)
{
    picture_t picture{4, 3, {}};
    for (std::uint32_t index : indices) {
        // The twins count from 1 because 0 marks a skipped pixel: D is 4 and takes
        // kCodePalette[3], 0xFFF0E0D0. A number above 4 would read past the palette.
        picture.argb.push_back(index == kSkipped ? kSkipped : kCodePalette[index - 1]);
    }
    return picture;
}

class run_length_codes_test : public ::testing::TestWithParam<codes_case_t> {};

TEST_P(run_length_codes_test, DecodeToThePixelsOfTheirPngTwin)
{
    const codes_case_t& c = GetParam();
    EXPECT_EQ(Decoded(RunLengthBmpOf(4, 3, c.four, kCodePalette, c.codes)), Decoded(PngOf(CodePicture(c.twin))));
}

// Twins name palette entries from 1 (o, 0, is a skipped pixel); codes index them from 0.
constexpr std::uint32_t A = 1, B = 2, C = 3, D = 4, o = kSkipped;

// A pair is a count and a value; after a zero count, 0 ends the row, 1 ends the bitmap, 2 moves
// right and up by the next two bytes, and 3 or more announces that many literals, padded to an
// even number of bytes. In rle8_move_to_the_next_row, 1, 0 paints A in the bottom row, the move by
// 1 and 1 goes from column 1 to column 2 one row up, and 2, 3 paints D D there. A move may land
// just past the last column and row, as 0, 3 does after a full bottom row.
INSTANTIATE_TEST_SUITE_P(
    Escapes, run_length_codes_test,
    ::testing::Values(
        codes_case_t{"rle8_end_of_line_before_the_row_ends", false,
                     {2, 1, 0, 0, 4, 2, 0, 0, 1, 3, 0, 1},
                     {D, o, o, o, C, C, C, C, B, B, o, o}},
        codes_case_t{"rle8_end_of_bitmap_before_the_last_row", false, {4, 1, 0, 1}, {o, o, o, o, o, o, o, o, B, B, B, B}},
        codes_case_t{"rle8_move_to_the_next_row", false,
                     {1, 0, 0, 2, 1, 1, 2, 3, 0, 0, 4, 1, 0, 1},
                     {B, B, B, B, o, o, D, D, A, o, o, o}},
        codes_case_t{"rle8_move_to_the_far_corner", false, {4, 1, 0, 2, 0, 3, 0, 1}, {o, o, o, o, o, o, o, o, B, B, B, B}},
        codes_case_t{"rle8_literals_odd_and_even", false,
                     {0, 3, 1, 2, 3, 0, 1, 0, 0, 0, 4, 2, 0, 0, 0, 4, 3, 2, 1, 0, 0, 1},
                     {D, C, B, A, C, C, C, C, B, C, D, A}},
        codes_case_t{"rle4_literals_runs_and_a_move_along_the_row", true,
                     {0, 3, 0x12, 0x30, 1, 0x00, 0, 0, 4, 0x23, 0, 0, 0, 2, 1, 0, 3, 0x11, 0, 1},
                     {o, B, B, B, C, D, C, D, B, C, D, A}},
        codes_case_t{"rle4_alternating_run", true, {4, 0x01, 0, 0, 0, 0, 3, 0x32, 0, 1},
                     {D, C, D, o, o, o, o, o, A, B, A, B}}),
    [](const auto& info) { return std::string(info.param.name); });

struct refused_case_t {
    const char* name;
    std::vector<std::uint8_t> file;
    // The whole message, compared for equality and not searched for a part.
    const char* error;
};

// Drops bytes from the end and leaves the header as it was. The count must not exceed the size of
// the file, or the unsigned subtraction wraps round.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> file, std::size_t bytes)
{
    file.resize(file.size() - bytes);
    return file;
}

// Writes other sides into the header, low byte first, over the pixels of a 7 x 3 file: 16385 is
// 0x4001 and becomes 0x01, 0x40. The expected reason is the size and not truncation, so the size
// has to be judged before missing pixels are noticed.
std::vector<std::uint8_t> TargaClaiming(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> file = Targa(kPicture, {targa_kind::true_colour, 24, false, false});
    file[12] = static_cast<std::uint8_t>(width);
    file[13] = static_cast<std::uint8_t>(width >> 8);
    file[14] = static_cast<std::uint8_t>(height);
    file[15] = static_cast<std::uint8_t>(height >> 8);
    return file;
}

// Same size and palette as the accepted code streams above, so a refusal can only come from the
// codes.
std::vector<std::uint8_t> Codes(bool four, const std::vector<std::uint8_t>& codes)
{
    return RunLengthBmpOf(4, 3, four, kCodePalette, codes);
}

class refused_picture_test : public ::testing::TestWithParam<refused_case_t> {};

TEST_P(refused_picture_test, IsRefusedWithItsReason)
{
    image::image_t picture;
    std::string error;
    EXPECT_FALSE(image::DecodeImage(GetParam().file.data(), GetParam().file.size(), picture, error));
    EXPECT_EQ(error, GetParam().error);
}

// Rows are 4 wide and 3 high. A full row leaves the column at 4, so the next run is refused unless
// an end of line comes first; runs do not wrap. Moves to column 4 and row 3 are accepted above,
// while column 5 and row 4 are refused here. A stream must also end with 0, 1: rows may be left
// unpainted, but not by simply running out of codes.
INSTANTIATE_TEST_SUITE_P(
    Cases, refused_picture_test,
    ::testing::Values(
        refused_case_t{"cut_targa", Cut(Targa(kPicture, {targa_kind::true_colour, 24, true, false}), 4),
                       "broken tga file: TGA image was truncated or incomplete."},
        refused_case_t{"cut_mapped_targa", Cut(Targa(kPicture, {targa_kind::mapped, 8, false, false}), 1),
                       "broken tga file: TGA image was truncated or incomplete."},
        refused_case_t{"huge_targa", TargaClaiming(16385, 1), "image of 16385x1 is too large"},
        refused_case_t{"cut_sixteen_bit_targa", Cut(Targa(kFiveBitPicture, {true_colour, 16, true, false}), 3),
                       "broken tga file: TGA image was truncated or incomplete."},
        refused_case_t{"cut_sixteen_bit_map", Cut(Targa(kFiveBitPicture, {mapped, 8, false, false, 16}), 13),
                       "broken tga file: TGA image was truncated or incomplete."},
        refused_case_t{"cut_rle8", Cut(RunLengthBmp(kPicture, false), 2), "truncated BMP pixels"},
        refused_case_t{"cut_rle4", Cut(RunLengthBmp(kPicture, true), 6), "truncated BMP pixels"},
        refused_case_t{"rle8_cut_in_a_move", Codes(false, {4, 1, 0, 2}), "truncated BMP pixels"},
        refused_case_t{"rle8_without_end_of_bitmap", Codes(false, {4, 1, 0, 0}), "truncated BMP pixels"},
        // gdk-pixbuf would clip these runs at the row's end, or drop the rows after it.
        refused_case_t{"rle8_run_past_the_row", Codes(false, {5, 1, 0, 1}), "BMP run past the end of a row"},
        refused_case_t{"rle8_literal_past_the_row", Codes(false, {0, 5, 1, 2, 3, 1, 2, 0, 0, 1}),
                       "BMP run past the end of a row"},
        refused_case_t{"rle8_rows_without_end_of_line", Codes(false, {4, 1, 4, 2, 4, 3, 0, 1}),
                       "BMP run past the end of a row"},
        refused_case_t{"rle4_run_past_the_row", Codes(true, {5, 0x12, 0, 1}), "BMP run past the end of a row"},
        refused_case_t{"rle4_literal_past_the_row", Codes(true, {2, 0x11, 0, 3, 0x12, 0x30, 0, 1}),
                       "BMP run past the end of a row"},
        refused_case_t{"rle8_run_past_the_last_row",
                       Codes(false, {4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 0, 1, 1, 0, 1}), "BMP run past the last row"},
        refused_case_t{"rle8_move_past_the_right_edge", Codes(false, {0, 2, 5, 0, 0, 1}), "BMP move past the picture"},
        refused_case_t{"rle8_move_past_the_top", Codes(false, {0, 2, 0, 4, 0, 1}), "BMP move past the picture"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rothmel::test
