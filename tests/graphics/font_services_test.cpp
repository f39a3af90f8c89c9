// Font services: coverage to alpha per glyph texture format, the scratch bitmap's growth, the
// rasteriser's start and the font cache's eviction.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/text/font_services.h"

namespace {

// Converts one source pixel of the given green coverage into a texel of the format.
std::uint32_t Convert(D3DFORMAT format, std::uint32_t green, std::int32_t gamma)
{
    // Green takes bits 5 to 10 of a 5-6-5 pixel, so coverage runs from 0 to 63; red and blue stay
    // 0.
    const std::uint16_t pixel = static_cast<std::uint16_t>(green << 5);
    // A fill pattern that differs from the expected texels, so a texel that was not written shows
    // up in the comparison.
    std::uint32_t texel = 0xDEADBEEF;
    TextureLock dest;
    dest.rect.Pitch = 4;
    dest.rect.pBits = &texel;
    dest.format = format;
    BitmapLock src{1, 1, 2, reinterpret_cast<const std::uint8_t*>(&pixel)};
    EXPECT_EQ(ConvertCoverageToAlpha(dest, src, gamma), S_OK);
    const std::uint32_t bytes = format == D3DFMT_A8 || format == D3DFMT_A4L4 ? 1 : 
                                (format == D3DFMT_A8R8G8B8 || format == D3DFMT_A2B10G10R10 ? 4 : 2);
    // Narrow formats leave part of the pattern in the upper bytes, which the mask removes. Four
    // bytes need no mask, and shifting a 32-bit one by 32 would be undefined.
    return bytes == 4 ? texel : texel & ((1u << (bytes * 8)) - 1);
}

TEST(font_services, CoverageBecomesAlphaOfEachFormat)
{
    struct coverage_case_t {
        D3DFORMAT format;
        std::uint32_t green;
        std::int32_t gamma;
        std::uint32_t want;
    };
    // With 8-bit alpha and no gamma, coverage c becomes 4c + 3: 32 gives 131 and 63 gives 255.
    // Fewer alpha bits keep the top ones, so one-bit alpha switches between 31 and 32. Colour is
    // full white even at coverage 1, yet coverage 0 clears the whole A4R4G4B4 texel. A gamma of 60
    // lifts 32 to 42 and leaves 63 as it is.
    const coverage_case_t cases[] = {
        {D3DFMT_A4R4G4B4, 1, 0, 0x0FFF},       {D3DFMT_A4R4G4B4, 0, 0, 0x0000},
        {D3DFMT_A4R4G4B4, 63, 0, 0xFFFF},      {D3DFMT_A8R8G8B8, 63, 0, 0xFFFFFFFF},
        {D3DFMT_A8R8G8B8, 1, 0, 0x07FFFFFF},   {D3DFMT_A1R5G5B5, 31, 0, 0x7FFF},
        {D3DFMT_A1R5G5B5, 32, 0, 0xFFFF},      {D3DFMT_A8, 32, 0, 131},
        {D3DFMT_A8L8, 32, 60, (42u << 10) | 0x3FF}, {D3DFMT_A8L8, 63, 60, (63u << 10) | 0x3FF},
        {D3DFMT_A8R3G3B2, 10, 0, (10u << 10) | 0x3FF}, {D3DFMT_A2B10G10R10, 48, 0, 0xFFFFFFFF},
        {D3DFMT_A4L4, 16, 0, 4 * 16 + 15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Convert(c.format, c.green, c.gamma), c.want) << c.format << " g=" << c.green;
    }
    std::uint32_t texel = 7;
    const std::uint16_t pixel = 0xFFFF;
    TextureLock dest{{4, &texel}, D3DFMT_R5G6B5};
    EXPECT_EQ(ConvertCoverageToAlpha(dest, {1, 1, 2, reinterpret_cast<const std::uint8_t*>(&pixel)}, 0), E_FAIL);
    EXPECT_EQ(texel, 7u) << "nothing written";
}

TEST(font_services, ScratchBitmapGrowsInStepsAndNeverShrinks)
{
    // Shutdown drops the scratch bitmap, so the sizes below do not depend on tests that ran
    // earlier.
    GDIPLUS::Shutdown();
    struct growth_case_t {
        std::int32_t w, h, wantW, wantH;
    };
    // A side that is too small grows to the request plus 32, with 256 as the least: 300 becomes
    // 332, and 301 then still fits. The last row raises the height to 400 + 32 and keeps the
    // width.
    const growth_case_t cases[] = {{10, 10, 256, 256}, {300, 20, 332, 256}, {301, 20, 332, 256},
                                   {10, 10, 332, 256}, {20, 400, 332, 432}};
    for (const auto& c : cases) {
        const ScratchBitmap bitmap = AcquireScratchBitmap(c.w, c.h);
        EXPECT_EQ(bitmap->width(), c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(bitmap->height(), c.wantH) << c.w << "x" << c.h;
    }
    GDIPLUS::Shutdown();
    // 301 + 32 = 333, rounded up to 336.
    EXPECT_EQ(AcquireScratchBitmap(301, 20)->width(), 336) << "widths round up to a multiple of 4";
    GDIPLUS::Shutdown();
}

TEST(font_services, RasteriserStartsOnceAndTheCacheKeepsThirtyThreeFonts)
{
    ASSERT_TRUE(GDIPLUS::Initialize());
    EXPECT_FALSE(GDIPLUS::Initialize());
    // One font more than the cache keeps; the heights 8 to 41 make each a separate entry.
    std::vector<LOGFONTW> fonts(34);
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        LOGFONTW& lf = fonts[i];
        lf = {};
        lf.lfHeight = static_cast<std::int32_t>(8 + i);
        std::memcpy(lf.lfFaceName, u"DejaVu Sans", sizeof(u"DejaVu Sans"));
        // A value no baseline here should have, so a change proves that the call wrote it.
        std::int32_t baseline = 1234;
        ASSERT_NE(GetGpFont(lf, baseline)->face, nullptr);
        EXPECT_NE(baseline, 1234);
    }
    EXPECT_EQ(GpFontCacheSize(), 33u);
    EXPECT_FALSE(GpFontCacheHolds(fonts[0])) << "the least recently used went";
    EXPECT_TRUE(GpFontCacheHolds(fonts[1]));
    GDIPLUS::Shutdown();
    EXPECT_EQ(GpFontCacheSize(), 0u);
    std::int32_t baseline = 0;
    // A font object still comes back while the rasteriser is stopped, but without a face, so the
    // face is what has to be tested.
    EXPECT_EQ(GetGpFont(fonts[0], baseline)->face, nullptr) << "no faces while the rasteriser is stopped";
    GDIPLUS::Shutdown();
}

TEST(font_services, LogfontEqualityLooksAtTheFaceNameOnlyUpToItsEnd)
{
    LOGFONTW a{};
    a.lfHeight = 12;
    std::memcpy(a.lfFaceName, u"Face", sizeof(u"Face"));
    LOGFONTW b = a;
    // Index 10 lies behind the terminator at index 4, so the names are equal as strings though
    // their arrays differ.
    b.lfFaceName[10] = u'x';
    EXPECT_TRUE(LogfontEqual(a, b));
    b.lfWeight = 700;
    EXPECT_FALSE(LogfontEqual(a, b));
    // An empty input leaves the 32-bit FNV-1a start value untouched; one byte is xored in and
    // multiplied by the FNV prime.
    EXPECT_EQ(Fnv1a("", 0), 0x811c9dc5u);
    EXPECT_EQ(Fnv1a("a", 1), 0xe40c292cu);
}

} // namespace
