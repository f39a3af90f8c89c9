// Word gaps as the OpenGL backend draws them: the space between two words is the font's own
// space, in every way a font can be set up (with or without the ASCII atlas, proportional or
// not, any character set).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "graphics/device/d3d_application.h"
#include "graphics/text/d3d_font.h"
#include "graphics/text/font_services.h"
#include "platform/fonts/font_face.h"
#include "platform/gfx/device_fixture.h"

namespace rothmel::test {
namespace {

// Wide and high enough for three letters of a 32 pixel font drawn from (8, 8).
constexpr std::uint32_t kWidth = 256;
constexpr std::uint32_t kHeight = 64;

class gl_text_gap_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::SetBackendFactory({});
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = SmallWindowParams(kWidth, kHeight);
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) {
            // The application exists already at this point, so it is destroyed here. device_ stays
            // null, which tells TearDown that there is nothing left to undo.
            D3D_DestroyApplication();
            GTEST_SKIP() << "no OpenGL 3.3 display";
        }
        // Borrowed from the application: this fixture does not release it.
        device_ = d3dApplication->device;
        GDIPLUS::Initialize();
    }
    void TearDown() override
    {
        if (device_ == nullptr) return;
        // Fonts go first, while both the font library and the device they draw with still exist.
        // The application, and the device with it, goes last.
        ReleaseAllFonts();
        GDIPLUS::Shutdown();
        D3D_DestroyApplication();
    }

    // The first column of each run of inked columns of the text drawn white on black.
    std::vector<int> InkRunStarts(D3DFont* font, const std::u16string& text)
    {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device_->SetRenderState(D3DRS_LIGHTING, 0);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        // Blending by alpha over black turns the coverage of a glyph's edge into a grey level,
        // which the threshold below can judge.
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        font->defaultColor = 0xFFFFFFFF;
        EXPECT_EQ(DrawTextWithStyle(font, 8, 8, text.data(), text.data() + text.size(), 0), S_OK);
        const std::vector<D3DCOLOR> pixels = ReadBackBuffer(device_);
        std::vector<int> starts;
        bool inked = false;
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            bool column = false;
            // White on black has equal channels, so red alone is enough. A column counts as inked
            // once one pixel in it is above 128, which leaves out faint edges, and the scan of
            // that column stops there.
            for (std::uint32_t y = 0; y < kHeight && !column; ++y) column = ((pixels[y * kWidth + x] >> 16) & 0xFF) > 128;
            // A start is noted where an inked column follows an empty one. Ink in columns 10 to 12
            // and 20 to 21 gives 10 and 20.
            if (column && !inked) starts.push_back(static_cast<int>(x));
            inked = column;
        }
        return starts;
    }

    IDirect3DDevice9Ex* device_ = nullptr;
};

TEST_F(gl_text_gap_test, TheGapBetweenWordsIsTheFontsOwnSpace)
{
    struct row_t {
        const char* name;
        std::uint32_t option;
        std::uint8_t charset;
    };
    const row_t rows[] = {
        {"proportional, glyph cache only (the game's text and menu fonts)", FONTOPT_NO_ASCII_ATLAS | FONTOPT_PROPORTIONAL,
         ANSI_CHARSET},
        {"proportional with the ASCII atlas", FONTOPT_PROPORTIONAL, ANSI_CHARSET},
        {"Latin font with the ASCII atlas", 0, ANSI_CHARSET},
        {"Japanese character set, proportional", FONTOPT_NO_ASCII_ATLAS | FONTOPT_PROPORTIONAL, SHIFTJIS_CHARSET},
    };
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.name);
        FontDescription description{};
        description.logfont.lfHeight = 32;
        description.logfont.lfWeight = FW_NORMAL;
        description.logfont.lfCharSet = row.charset;
        const std::u16string face = u"DejaVu Sans";
        // The copy writes no terminator. The description was zeroed above, so the character after
        // the name is already null.
        std::copy(face.begin(), face.end(), description.logfont.lfFaceName);
        description.option = row.option;
        D3DFont* font = nullptr;
        ASSERT_EQ(D3D_CreateFont(&font, description, 0), S_OK);
        std::int32_t baseline = 0;
        const GpFontPtr rasteriser = GetGpFont(font->shared->description.logfont, baseline);
        ASSERT_TRUE(rasteriser && rasteriser->face);
        // The expected width comes from the face itself, not from the drawing code under test.
        const float space = rasteriser->face->advance(u" ");

        // The letter l is a single upright stroke, so each one gives one run of columns.
        const std::vector<int> joined = InkRunStarts(font, u"ll");
        const std::vector<int> apart = InkRunStarts(font, u"l l");
        ASSERT_EQ(joined.size(), 2u);
        ASSERT_EQ(apart.size(), 2u);
        // Subtracting the two distances cancels the letter's own advance and the blank at its
        // sides, leaving the space. With starts at 9 and 18 joined, and 9 and 28 apart, the gap is
        // 19 - 9 = 10.
        const int gap = (apart[1] - apart[0]) - (joined[1] - joined[0]);
        // The gap is a whole number of pixels while the font's advance may have a fraction, hence
        // the tolerance of one.
        EXPECT_NEAR(gap, space, 1.0) << "drawn space " << gap << " against the font's " << space;
        font->Release();
    }
}

}  // namespace
}  // namespace rothmel::test
