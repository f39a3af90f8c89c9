// Faces through fontconfig, FreeType and HarfBuzz: substitution, synthetic styles, metrics,
// layout boxes and drawing into the coverage bitmap.
#include "platform/fonts/font_face.h"

#include <gtest/gtest.h>

#include "platform/fonts/gp_status.h"

namespace {

using namespace rothmel::fonts;

// Starts the rasteriser before each test and stops it afterwards, because faces can be opened only
// while it runs.
class font_face_test : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StartRasteriser(), gp_ok); }
    void TearDown() override { StopRasteriser(); }

    // The status starts at -1, so a face returned without a status being set fails the check. A
    // null face is passed on for the test to judge.
    static std::shared_ptr<face_t> Open(const char16_t* family, std::int32_t height, std::int32_t weight = 400,
                                        bool italic = false)
    {
        int status = -1;
        auto face = face_t::Open({family, height, weight, italic}, status);
        EXPECT_EQ(status, face ? gp_ok : status);
        return face;
    }

    // Adds up the six-bit green part of each pixel, from 0 for blank to 63 for full. Values in
    // between are counted as greys in levels: 0x07E0 gives 63 and is not counted, 0x0400 gives 32
    // and is. The count is added to what levels already holds.
    static std::uint64_t Ink(const coverage_bitmap_t& bitmap, std::int32_t* levels = nullptr)
    {
        std::uint64_t sum = 0;
        for (std::int32_t y = 0; y < bitmap.height(); ++y) {
            for (std::int32_t x = 0; x < bitmap.width(); ++x) {
                const std::uint32_t green = (bitmap.row(y)[x] >> 5) & 0x3F;
                sum += green;
                if (levels != nullptr && green != 0 && green != 63) {
                    ++*levels;
                }
            }
        }
        return sum;
    }
};

TEST_F(font_face_test, MissingFamiliesAreReplacedAndSaySo)
{
    struct face_case_t {
        const char16_t* family;
        bool substituted;
    };
    // An empty name asks for no family in particular, so the face it gets does not count as a
    // substitute.
    const face_case_t cases[] = {{u"DejaVu Sans", false}, {u"No Such Face", true}, {u"", false}};
    for (const auto& c : cases) {
        const auto face = Open(c.family, 16);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->substituted(), c.substituted);
        EXPECT_FALSE(face->family().empty());
    }
}

TEST_F(font_face_test, StylesTheFaceLacksAreSynthesised)
{
    const auto bold = Open(u"DejaVu Sans Mono", 16, 700);
    ASSERT_NE(bold, nullptr);
    EXPECT_FALSE(bold->synthetic_bold()) << "the family has a bold face";
    const auto heavy = Open(u"DejaVu Sans Mono", 16, 400, true);
    ASSERT_NE(heavy, nullptr);
    EXPECT_FALSE(heavy->synthetic_oblique()) << "the family has an oblique face";
    // This family has no italic face, so the slant has to be made from the upright one.
    const auto cjkItalic = Open(u"Noto Sans CJK JP", 16, 400, true);
    ASSERT_NE(cjkItalic, nullptr);
    EXPECT_TRUE(cjkItalic->synthetic_oblique());
}

TEST_F(font_face_test, MetricsFollowTheEmSize)
{
    const auto mono = Open(u"DejaVu Sans Mono", 20);
    ASSERT_NE(mono, nullptr);
    const text_metrics_t& m = mono->metrics();
    EXPECT_EQ(mono->em_size(), 20.0f);
    EXPECT_EQ(m.height, m.ascent + m.descent);
    // The em is 20 pixels here, so the internal leading is what the line height has beyond it.
    EXPECT_EQ(m.internalLeading, m.height - 20);
    EXPECT_TRUE(m.fixedPitch);
    EXPECT_LE(std::abs(m.maxCharWidth - m.aveCharWidth), 1);
    const auto sans = Open(u"DejaVu Sans", 20);
    EXPECT_FALSE(sans->metrics().fixedPitch);
    // In a fixed-pitch face two characters advance exactly twice as far as one.
    EXPECT_FLOAT_EQ(mono->advance(u"ab"), 2 * mono->advance(u"a"));
    const layout_box_t box = mono->measure_string(u"a");
    // The layout box is wider than the advance by two margins of 20 / 6, about 3.33 pixels each.
    EXPECT_FLOAT_EQ(box.width, mono->advance(u"a") + 20.0f / 3.0f) << "a sixth of the em on each side";
    EXPECT_EQ(mono->measure_range(u" ").width, 0.0f) << "blank text has no character box";
}

TEST_F(font_face_test, DrawingInksTheBitmapAndMonoModeHasNoGreys)
{
    const auto face = Open(u"DejaVu Sans", 24);
    coverage_bitmap_t aa(64, 64);
    // The two numbers before the mode are the layout size; zero by zero sets no limit, unlike the
    // 4 by 4 used for the clipped drawing.
    EXPECT_TRUE(face->draw_string(aa, u"A", 0, 0, 0, 0, render_mode_t::antialiased));
    std::int32_t greys = 0;
    EXPECT_GT(Ink(aa, &greys), 0u);
    EXPECT_GT(greys, 0);
    coverage_bitmap_t mono(64, 64);
    face->draw_string(mono, u"A", 0, 0, 0, 0, render_mode_t::mono);
    // Ink adds to the count it is given, so the greys of the first drawing have to be cleared.
    greys = 0;
    EXPECT_GT(Ink(mono, &greys), 0u);
    EXPECT_EQ(greys, 0);
    coverage_bitmap_t clipped(64, 64);
    face->draw_string(clipped, u"A", 0, 0, 4, 4, render_mode_t::antialiased);
    EXPECT_LT(Ink(clipped), Ink(aa)) << "a layout size clips the ink";
}

// Does without the fixture because it needs the rasteriser stopped at first.
TEST(font_face, NoFacesWhileTheRasteriserIsStopped)
{
    StopRasteriser();
    int status = 0;
    EXPECT_EQ(face_t::Open({u"DejaVu Sans", 16, 400, false}, status), nullptr);
    EXPECT_EQ(status, gp_not_initialized);
    ASSERT_EQ(StartRasteriser(), gp_ok);
    // The same family with a height of 0: the rasteriser runs now, so the refusal comes from the
    // height alone.
    EXPECT_EQ(face_t::Open({u"DejaVu Sans", 0, 400, false}, status), nullptr);
    EXPECT_EQ(status, gp_invalid_parameter);
    StopRasteriser();
}

}  // namespace
