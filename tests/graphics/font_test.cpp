// Fonts on the recording device: description rules, sharing, the glyph cache's cycling, tags,
// measuring, the quads and colours a draw issues, resets and face substitution.
#include "graphics_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

#include "graphics/text/d3d_font.h"
#include "graphics/text/font_icon_hook.h"
#include "graphics/text/text_markup.h"
#include "graphics/text/user_icon.h"

namespace rothmel::test {
namespace {

// The default charset gives a font with both an ASCII atlas and a glyph cache, while ANSI_CHARSET
// gives one with the atlas alone. The face must be shorter than lfFaceName, as the copy has no
// bound; the zeroed struct supplies the terminator.
FontDescription Description(std::int32_t height, std::uint32_t options = 0, const char16_t* face = u"DejaVu Sans",
                            std::uint8_t charset = SHIFTJIS_CHARSET)
{
    FontDescription d{};
    d.logfont.lfHeight = height;
    d.logfont.lfWeight = FW_NORMAL;
    d.logfont.lfCharSet = charset;
    std::u16string_view name(face);
    std::copy(name.begin(), name.end(), d.logfont.lfFaceName);
    d.option = options;
    return d;
}

// Each vector holds the four corners in vertex order; corners 0 and 1 are the ends of the top
// edge.
struct drawn_quad_t {
    std::vector<float> x;
    std::vector<float> y;
    std::vector<D3DCOLOR> diffuse;
};

// The glyph quads of every recorded draw in order, four 28-byte screen vertices each.
std::vector<drawn_quad_t> DrawnQuads(const gfx::recording_log_t& log)
{
    std::vector<drawn_quad_t> out;
    for (const auto& draw : log.draws) {
        // Goes on only while a whole quad of 112 bytes remains, so a shorter rest is left out and
        // nothing is read past the end.
        for (std::size_t at = 0; at + 4 * 28 <= draw.vertices.size(); at += 4 * 28) {
            drawn_quad_t quad;
            for (std::size_t corner = at; corner < at + 4 * 28; corner += 28) {
                float x = 0;
                float y = 0;
                D3DCOLOR colour = 0;
                // The vertices are raw bytes without guaranteed float alignment, so the values are
                // copied out and not read through a cast pointer.
                std::memcpy(&x, &draw.vertices[corner], 4);
                std::memcpy(&y, &draw.vertices[corner + 4], 4);
                // The colour follows the four position floats x, y, z and rhw, hence offset 16.
                std::memcpy(&colour, &draw.vertices[corner + 16], 4);
                quad.x.push_back(x);
                quad.y.push_back(y);
                quad.diffuse.push_back(colour);
            }
            out.push_back(quad);
        }
    }
    return out;
}

// Runs each test with a device, a started rasteriser and a font list that is emptied afterwards.
// Fonts from Make are held in made_, so a test that stops early at a failed assertion still gives
// them back.
class font_test : public application_test {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the fonts and the reset callback need its
        // application; TearDown undoes the steps in reverse order.
        application_test::SetUp();
        GDIPLUS::Initialize();
        // Lets a device reset refill the font textures, which the reset test below depends on.
        D3D_AddResetCallback(RestoreFontTextures, nullptr);
    }
    void TearDown() override
    {
        // These references go before ReleaseAllFonts, which otherwise reports fonts that are still
        // held.
        for (D3DFont* font : made_) {
            font->Release();
        }
        ReleaseAllFonts();
        D3D_RemoveResetCallback(RestoreFontTextures, nullptr);
        GDIPLUS::Shutdown();
        application_test::TearDown();
    }

    // The fixture holds the font's reference until the test ends (or Drop).
    D3DFont* Make(const FontDescription& description, std::uint32_t size = 0)
    {
        D3DFont* font = nullptr;
        EXPECT_EQ(D3D_CreateFont(&font, description, size), S_OK);
        // Only a font that exists is remembered, since TearDown calls Release on each entry.
        if (font != nullptr) {
            made_.push_back(font);
        }
        return font;
    }
    void Drop(D3DFont* font)
    {
        // Taken off the list before the release, or TearDown would release it a second time. The
        // font must still be on the list: find would otherwise return end, which erase does not
        // accept.
        made_.erase(std::find(made_.begin(), made_.end(), font));
        font->Release();
    }

    std::vector<D3DFont*> made_;

    HRESULT Draw(D3DFont* font, const std::u16string& text, std::int32_t x = 0, std::int32_t y = 0)
    {
        return DrawTextWithStyle(font, x, y, text.data(), text.data() + text.size(), 0);
    }
};

TEST_F(font_test, IconTagsDrawCellsOfTheGlobalIconSet)
{
    // The sheet is 256 by 128 pixels, which is 8 by 4 cells of 32.
    const std::u16string sheet =
        WriteScratchFile("font_icons.png", PngBytes(std::vector<std::uint32_t>(256 * 128, 0xFF40C040u), 256, 128));
    ASSERT_TRUE(LoadUserIcon(sheet.c_str(), 8, 4, 32));
    D3DFont* font = Make(Description(24));
    ASSERT_NE(font, nullptr);
    Draw(font, u"\u3042{9}"); // the first character beyond ASCII makes the glyph cells icons take
    log().Clear();
    ASSERT_EQ(Draw(font, u"\u3042{9}"), S_OK);
    IDirect3DBaseTexture9* icons = GlobalUserIcon().texture->texture;
    // Counted by texture, because the letter beside the icon makes a draw of its own.
    const auto iconDraws = std::count_if(log().draws.begin(), log().draws.end(),
                                         [&](const gfx::recorded_draw_t& draw) { return draw.textures[0] == icons; });
    EXPECT_EQ(iconDraws, 1);
    // The icon set is global and would otherwise outlive this test and its device.
    _ReleaseUserIcon();
}

TEST_F(font_test, ColourTagScalesAlphaAndTheDrawReturnsToTheDefault)
{
    D3DFont* font = Make(Description(12, 0, u"DejaVu Sans", ANSI_CHARSET));
    // Half alpha as the default, so the product with the tag's own alpha can be told from either
    // factor.
    font->defaultColor = 0x80FFFFFF;
    log().Clear();
    ASSERT_EQ(Draw(font, u"[80FF0000]red[]x"), S_OK);
    const auto quads = DrawnQuads(log());
    // Three letters in red and one after it; the tags themselves yield no quads.
    ASSERT_EQ(quads.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        // The tag's alpha is scaled by the default's: 0x80 · 0x80 / 0xFF is about 0x40. The colour
        // part comes from the tag unchanged.
        EXPECT_EQ(quads[i].diffuse.front(), 0x40FF0000u) << i;
    }
    EXPECT_EQ(quads[3].diffuse.front(), 0x80FFFFFFu);
    EXPECT_EQ(font->currentColor, 0x80FFFFFFu);
    EXPECT_LT(quads[0].x.front(), quads[1].x.front()) << "the pen advances";
}

TEST_F(font_test, PendingColourServesExactlyOneDraw)
{
    D3DFont* font = Make(Description(12, 0, u"DejaVu Sans", ANSI_CHARSET));
    font->pendingColor = 0xFF00FF00;
    log().Clear();
    Draw(font, u"a");
    Draw(font, u"a");
    const auto quads = DrawnQuads(log());
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].diffuse.front(), 0xFF00FF00u);
    EXPECT_EQ(quads[1].diffuse.front(), 0xFFFFFFFFu);
    // Zero stands for no pending colour; the first draw used the value up, so the second fell back
    // to white.
    EXPECT_EQ(font->pendingColor, 0u);
}

TEST_F(font_test, TextBeyondTheTargetOrAnOpenTagDrawsNothing)
{
    D3DFont* font = Make(Description(12, 0, u"DejaVu Sans", ANSI_CHARSET));
    log().Clear();
    EXPECT_EQ(Draw(font, u"abc", 65, 0), S_OK);
    // Text that starts right of the target is no error, it just issues nothing.
    EXPECT_TRUE(log().draws.empty());
    EXPECT_EQ(Draw(font, u"a[x"), S_OK);
    // The draw at x = 65 added nothing to the log, so this one entry comes from the letter before
    // the open bracket.
    EXPECT_EQ(log().draws.size(), 1u) << "the open tag runs to the end";
    log().Clear();
    EXPECT_EQ(Draw(font, u"[["), S_OK);
    EXPECT_EQ(log().draws.size(), 1u) << "a doubled bracket is one literal bracket";
}

TEST_F(font_test, OffsetsDrawEveryCopyOfEveryClusterInOneCall)
{
    D3DFont* font = Make(Description(12, 0, u"DejaVu Sans", ANSI_CHARSET));
    // The eight neighbours of the pen position, which together form an outline around each letter.
    const TextOffset offsets[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    const std::u16string text = u"ab";
    D3DCOLOR pending = 0;
    D3DCOLOR current = 0;
    log().Clear();
    // Calls the shared object directly, with colours passed in by pointer, so the font's own
    // colour fields play no part.
    ASSERT_EQ(font->shared->Draw(4, 4, offsets, 8, text.data(), text.data() + 2, nullptr, nullptr,
                                 TEXT_IGNORE_COLOR_TAGS | TEXT_GREY_ICONS, 0xFF000000, &pending, &current, nullptr),
              S_OK);
    ASSERT_EQ(log().draws.size(), 1u);
    EXPECT_TRUE(log().draws[0].call.indexed);
    // Two letters in eight copies are 16 quads, with 4 vertices and 2 triangles each: 64 vertices
    // and 32 primitives.
    EXPECT_EQ(log().draws[0].call.numVertices, 64u);
    EXPECT_EQ(log().draws[0].call.primitiveCount, 32u);
    const auto quads = DrawnQuads(log());
    ASSERT_EQ(quads.size(), 16u);
    // Quad 7 is the last copy of a, moved right by one, and quad 8 the first copy of b, moved left
    // by one; b still lies further right.
    EXPECT_LT(quads[7].x.front(), quads[8].x.front()) << "every copy of a, then every copy of b";
}

// Clusters go to the device together while they come from one texture; a cluster from another
// texture, or one that needs a new cell of the glyph cache, starts the next draw, so the order
// of the quads stays the order of the text.
TEST_F(font_test, ClustersOfOneTextureShareADrawInTextOrder)
{
    D3DFont* font = Make(Description(12));
    ASSERT_NE(font->shared->asciiTexture, nullptr);
    ASSERT_NE(font->shared->glyphTexture, nullptr);
    IDirect3DBaseTexture9* atlas = font->shared->asciiTexture->texture;
    IDirect3DBaseTexture9* cache = font->shared->glyphTexture->texture;
    // The rows build on each other. Row two needs the cache between two runs from the atlas, so it
    // makes three draws. In row three the first two glyphs are cached already and the third needs
    // a new cell, which splits the draw into 8 and 4 vertices. Row four finds all its glyphs in
    // cells and needs one draw of 12.
    const struct {
        const char16_t* text;
        std::vector<IDirect3DBaseTexture9*> textures;
        std::vector<std::uint32_t> vertices;
    } cases[] = {
        {u"abc", {atlas}, {12}},
        {u"ab\u3042cd", {atlas, cache, atlas}, {8, 4, 8}},
        {u"\u3042\u3042\u3044", {cache, cache}, {8, 4}},
        {u"\u3044\u3042\u3044", {cache}, {12}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // Removes the previous row's draws but leaves the glyph cells filled, which the later rows
        // count on.
        log().Clear();
        ASSERT_EQ(Draw(font, c.text), S_OK);
        std::vector<IDirect3DBaseTexture9*> textures;
        std::vector<std::uint32_t> vertices;
        for (const auto& draw : log().draws) {
            textures.push_back(draw.textures[0]);
            vertices.push_back(draw.call.numVertices);
        }
        EXPECT_EQ(textures, c.textures) << "case " << i;
        EXPECT_EQ(vertices, c.vertices) << "case " << i;
    }
}

TEST_F(font_test, AngleTagTurnsGlyphsOnlyWhenAngleTagsAreOn)
{
    D3DFont* font = Make(Description(12, 0, u"DejaVu Sans", ANSI_CHARSET));
    log().Clear();
    font->drawFlags = TEXT_ANGLE_TAGS;
    // The empty angle tag ends the turn, so X and Y are turned and Z is upright again.
    Draw(font, u"<30:50>XY<>Z");
    auto quads = DrawnQuads(log());
    ASSERT_EQ(quads.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        // On an upright quad both ends of the top edge have the same y, so a difference above one
        // pixel shows the turn.
        EXPECT_GT(std::abs(quads[i].y[0] - quads[i].y[1]), 1.0f) << "top edge turned, glyph " << i;
    }
    EXPECT_FLOAT_EQ(quads[2].y[0], quads[2].y[1]);
    log().Clear();
    font->drawFlags = 0;
    Draw(font, u"<3>Z");
    // With the flag off the tag is ordinary text: three characters for it and one for Z.
    EXPECT_EQ(DrawnQuads(log()).size(), 4u) << "every character drawn as itself";
}

TEST_F(font_test, MeasuringCountsLinesAndOnlyLinesWithText)
{
    // A negative height counts by its size, 16 here.
    D3DFont* font = Make(Description(-16, 0, u"DejaVu Sans", ANSI_CHARSET));
    const std::u16string text = u"a\n\nb";
    TextSize size;
    std::int32_t lines = 0;
    font->shared->MeasureText(size, text.data(), text.data() + text.size(), 0, &lines, nullptr);
    // The empty middle line is counted in lines but adds no height: two lines with text make 2 ·
    // 16 = 32.
    EXPECT_EQ(size.height, 32);
    EXPECT_EQ(lines, 3);
    EXPECT_GT(size.width, 0);
    TextSize tagged;
    const std::u16string colour = u"[FF0000]a[]";
    font->shared->MeasureText(tagged, colour.data(), colour.data() + colour.size(), 0, nullptr, nullptr);
    TextSize plain;
    // Measures just the first letter, a, as the reference for the same letter between colour tags.
    font->shared->MeasureText(plain, text.data(), text.data() + 1, 0, nullptr, nullptr);
    EXPECT_EQ(tagged.width, plain.width) << "tags measure as nothing";
    TextSize narrow;
    D3DFont::MeasureTextA(font, narrow, "a", nullptr, 0);
    EXPECT_EQ(narrow.height, 0) << "a null end before begin measures the empty text";
}

TEST_F(font_test, DescriptionsAreNormalised)
{
    struct normalisation_case_t {
        std::int32_t height;
        std::int32_t weight;
        std::uint8_t quality;
        std::uint32_t options;
        std::int32_t wantWidth;
        std::uint8_t wantQuality;
        std::int32_t wantHint;
        std::int32_t wantGamma;
        std::uint32_t wantSize;
    };
    // The sign of the height is dropped and the width is half of it, rounded down but at least 1.
    // Neighbouring rows sit on both sides of a step: height 27 gets a 256 texture and 28 a 512
    // one, while proportional fonts step up from 37 to 38. Gamma rises from 60 to 96 at height 34
    // and is 0 from 35 on, and also for the bold and the non-antialiased row.
    const normalisation_case_t cases[] = {
        {-24, FW_NORMAL, 0, 0, 12, 4, 4, 60, 256},
        {24, FW_BOLD, 0, 0, 12, 4, 4, 0, 256},
        {30, FW_NORMAL, 0, 0, 15, 4, 4, 80, 512},
        {34, FW_NORMAL, 0, 0, 17, 4, 4, 96, 512},
        {35, FW_NORMAL, 0, 0, 17, 4, 4, 0, 512},
        {27, FW_NORMAL, NONANTIALIASED_QUALITY, 0, 13, 3, 1, 0, 256},
        {28, FW_NORMAL, 0, 0, 14, 4, 4, 72, 512},
        {37, FW_NORMAL, 0, FONTOPT_PROPORTIONAL, 18, 4, 4, 0, 512},
        {38, FW_NORMAL, 0, FONTOPT_PROPORTIONAL, 19, 4, 4, 0, 1024},
        {1, FW_NORMAL, 0, 0, 1, 4, 4, 60, 256},
    };
    for (const auto& c : cases) {
        FontDescription d = Description(c.height, c.options);
        d.logfont.lfWeight = c.weight;
        d.logfont.lfQuality = c.quality;
        D3DFont* font = Make(d);
        ASSERT_NE(font, nullptr);
        const auto& shared = *font->shared;
        EXPECT_EQ(shared.description.logfont.lfHeight, std::abs(c.height)) << c.height;
        EXPECT_EQ(shared.description.logfont.lfWidth, c.wantWidth) << c.height;
        EXPECT_EQ(shared.description.logfont.lfQuality, c.wantQuality) << c.height;
        EXPECT_EQ(shared.renderingHint, c.wantHint) << c.height;
        EXPECT_EQ(shared.gammaPercent, c.wantGamma) << c.height;
        EXPECT_EQ(shared.glyphTextureSize, c.wantSize) << c.height;
        // Given back in every round, so each row starts without the fonts of the earlier ones.
        Drop(font);
    }
}

TEST_F(font_test, HeightZeroIsRefused)
{
    // The pointer starts out as something other than null and is not read through, so the null
    // afterwards proves that the failed call wrote it. Make is not used because it expects
    // success.
    D3DFont* font = reinterpret_cast<D3DFont*>(this);
    EXPECT_EQ(D3D_CreateFont(&font, Description(0), 0), E_INVALIDARG);
    EXPECT_EQ(font, nullptr);
    EXPECT_TRUE(D3D_FontList().empty());
}

TEST_F(font_test, EqualSettingsShareTexturesAndALargerCacheDoesNot)
{
    D3DFont* first = Make(Description(16));
    D3DFont* second = Make(Description(16));
    EXPECT_EQ(first->shared, second->shared);
    // 512 is more than the size a font of this height gets by default, so the existing textures
    // will not do.
    D3DFont* larger = Make(Description(16), 512);
    EXPECT_NE(larger->shared, first->shared);
    D3DFont* smaller = Make(Description(16), 128);
    // A request for 128 is met by the default-sized textures of the first font, not by the 512
    // ones.
    EXPECT_EQ(smaller->shared, first->shared) << "a smaller request takes the larger texture";
    // The list counts fonts and not texture sets: four fonts here use two sets.
    EXPECT_EQ(D3D_FontList().size(), 4u);
    // The set stays in use, as the first and the fourth font still refer to it.
    Drop(second);
    EXPECT_EQ(D3D_FontList().size(), 3u);
}

TEST_F(font_test, OnlyAnsiFontsWithAnAtlasGoWithoutGlyphCache)
{
    D3DFont* ansi = Make(Description(16, 0, u"DejaVu Sans", ANSI_CHARSET));
    EXPECT_NE(ansi->shared->asciiTexture, nullptr);
    EXPECT_EQ(ansi->shared->glyphTexture, nullptr);
    EXPECT_EQ(ansi->shared->cellCount, 0u);
    D3DFont* noAtlas = Make(Description(16, FONTOPT_NO_ASCII_ATLAS, u"DejaVu Sans", ANSI_CHARSET));
    EXPECT_EQ(noAtlas->shared->asciiTexture, nullptr);
    // Without an atlas even plain letters need a cell, so an ANSI font gets the glyph cache after
    // all.
    EXPECT_NE(noAtlas->shared->glyphTexture, nullptr);
    EXPECT_GT(noAtlas->shared->cellCount, 0u);
    // The rectangles start at the space, code 32, so index 33 is the letter A. They are filled in
    // even without an atlas.
    EXPECT_GT(noAtlas->shared->asciiRects[33].right, 2) << "rectangles measured instead";

    // A non-ASCII cluster on the atlas-only font is not drawn and takes no cell.
    log().Clear();
    EXPECT_EQ(Draw(ansi, u"\u3042"), S_OK);
    EXPECT_TRUE(log().draws.empty());
}

TEST_F(font_test, AtlasDoublingStopsAtTheLargestTextureAndFallsBackToMeasuring)
{
    // Lowered before the font is made, since the atlas is sized while the font is created.
    d3dApplication->caps.MaxTextureWidth = 128;
    D3DFont* font = Make(Description(60, 0, u"DejaVu Sans", ANSI_CHARSET));
    EXPECT_EQ(font->shared->asciiTexture, nullptr);
    // The ANSI font that cannot have its atlas takes its letters from the glyph cache, so the draw
    // below still works.
    EXPECT_NE(font->shared->glyphTexture, nullptr);
    log().Clear();
    EXPECT_EQ(Draw(font, u"A"), S_OK);
    EXPECT_EQ(log().draws.size(), 1u);
}

TEST_F(font_test, FullCacheRecyclesTheOldestFillEvenWhenRecentlyDrawn)
{
    // A 64-pixel cache has few cells, so the test can fill it completely.
    D3DFont* font = Make(Description(16), 64);
    auto& shared = *font->shared;
    ASSERT_GE(shared.cellCount, 2u);
    std::vector<std::u16string> clusters;
    // The loop includes cellCount itself and so makes one cluster more than there are cells.
    for (std::uint32_t i = 0; i <= shared.cellCount; ++i) {
        clusters.push_back(std::u16string(1, static_cast<char16_t>(0x3042 + i)));
    }
    for (std::uint32_t i = 0; i < shared.cellCount; ++i) {
        Draw(font, clusters[i]);
    }
    // Cells fill in order from index 0, and the checks after this depend on that order.
    for (std::uint32_t i = 0; i < shared.cellCount; ++i) {
        EXPECT_EQ(shared.cells[i].text, clusters[i]);
    }
    Draw(font, clusters[0]); // found: its age does not change
    Draw(font, clusters[shared.cellCount]);
    // Age counts from the fill and not from the last use. By last use cell 1 would have gone,
    // since cluster 0 had just been drawn.
    EXPECT_EQ(shared.cells[0].text, clusters[shared.cellCount]);
    EXPECT_EQ(shared.cells[1].text, clusters[1]);
    // Cluster 0 lost its cell above, so this draw has to fill one anew.
    Draw(font, clusters[0]);
    EXPECT_EQ(shared.cells[1].text, clusters[0]) << "the next oldest goes next";
}

// A cluster the rasteriser cannot draw (here: stopped, so no face opens) gets no cell and draws
// nothing; the cell it would have taken keeps its own cluster rather than standing in for it.
TEST_F(font_test, AClusterThatCannotBeDrawnTakesNoCellAndDrawsNothing)
{
    D3DFont* font = Make(Description(16), 64);
    auto& shared = *font->shared;
    // Every cell filled, so that a new cluster would take the oldest one's.
    for (std::uint32_t i = 0; i < shared.cellCount; ++i) {
        Draw(font, std::u16string(1, static_cast<char16_t>(0x3042 + i)));
    }
    const std::u16string oldest = u"\u3042";
    // The next code after the last one filled, so it cannot be found in a cell.
    const std::u16string undrawable(1, static_cast<char16_t>(0x3042 + shared.cellCount));
    ASSERT_EQ(shared.cells[0].text, oldest);
    // Stopped only after the cells are full; the clusters already there do not need the rasteriser
    // any more.
    GDIPLUS::Shutdown();
    log().Clear();
    Draw(font, undrawable);
    EXPECT_TRUE(DrawnQuads(log()).empty()) << "no other cluster's picture in its place";
    // FindGlyphCell returns cellCount for a key it does not find, so any valid index is below
    // that.
    EXPECT_EQ(FindGlyphCell(shared, MakeGlyphKey(undrawable.data(), 1, false)), shared.cellCount);
    EXPECT_EQ(shared.cells[0].text, oldest);
    // Started again so that TearDown finds the state SetUp left.
    GDIPLUS::Initialize();
}

// A font asked for before the rasteriser runs has no face then; once it runs, the font draws.
TEST_F(font_test, AFontMadeBeforeTheRasteriserStartedDrawsOnceItRuns)
{
    // SetUp has already started the rasteriser, so it must be stopped to get a font that begins
    // without a face.
    GDIPLUS::Shutdown();
    D3DFont* font = Make(Description(16), 64);
    log().Clear();
    Draw(font, u"\u3042");
    EXPECT_TRUE(DrawnQuads(log()).empty()) << "no face before the start";
    GDIPLUS::Initialize();
    log().Clear();
    // The same letter as before: the failed attempt must not be remembered as an empty cell or a
    // missing face.
    Draw(font, u"\u3042");
    EXPECT_FALSE(DrawnQuads(log()).empty());
}

// Adds up the coverage of one cell, so two glyphs of a font can be compared by how much is drawn.
// The sum has meaning only against another cell of the same texture.
std::uint64_t CellInk(const D3DFont::SSharedObject& shared, std::uint32_t index)
{
    // The staging copy lies in system memory, where it can be locked and read; without one the
    // drawing texture itself is read.
    D3DTexture* texture = shared.glyphStaging != nullptr ? shared.glyphStaging : shared.glyphTexture;
    D3DLOCKED_RECT locked{};
    const RECT rect = shared.cells[index].rect;
    // Locking a rectangle makes pBits point at its top left texel, so both loops below start at 0.
    EXPECT_EQ(texture->Texture2D()->LockRect(0, &locked, &rect, D3DLOCK_READONLY), D3D_OK);
    std::uint64_t sum = 0;
    const std::uint32_t bytes = texture->format == D3DFMT_A8L8 ? 2 : 1;
    for (std::int32_t y = 0; y < rect.bottom - rect.top; ++y) {
        // Rows are Pitch bytes apart, which may be more than the width of the texture.
        const auto* row = static_cast<const std::uint8_t*>(locked.pBits) + y * locked.Pitch;
        for (std::int32_t x = 0; x < rect.right - rect.left; ++x) {
            // In A8L8 the alpha is the high byte, and so the second of the two in memory.
            sum += bytes == 2 ? row[x * 2 + 1] : row[x];
        }
    }
    texture->Texture2D()->UnlockRect(0);
    return sum;
}

TEST_F(font_test, WholeClustersAreShapedIntoOneCell)
{
    // Without the atlas the plain e gets a cell as well, which makes its ink comparable with that
    // of the accented one.
    D3DFont* font = Make(Description(20, FONTOPT_NO_ASCII_ATLAS));
    auto& shared = *font->shared;
    const std::u16string combining = u"e\u0301";            // e with a combining accent
    const std::u16string surrogate = u"\U0001F600";          // one code point, two units
    for (const auto& text : {std::u16string(u"e"), combining, surrogate}) {
        Draw(font, text);
    }
    const GlyphKey e = MakeGlyphKey(u"e", 1, true);
    const GlyphKey accented = MakeGlyphKey(combining.data(), combining.size(), false);
    const std::uint32_t eCell = FindGlyphCell(shared, e);
    const std::uint32_t accentCell = FindGlyphCell(shared, accented);
    // Asserted because the indices are used on the cell array next, and cellCount would lie past
    // its end.
    ASSERT_LT(eCell, shared.cellCount);
    ASSERT_LT(accentCell, shared.cellCount);
    EXPECT_EQ(shared.cells[accentCell].text, combining);
    EXPECT_GT(CellInk(shared, accentCell), CellInk(shared, eCell)) << "the accent is drawn with its base";
    // Both units of the pair go into one key; half a pair would not name a character.
    EXPECT_LT(FindGlyphCell(shared, MakeGlyphKey(surrogate.data(), 2, false)), shared.cellCount);
}

TEST_F(font_test, FontsDrawAfterADeviceReset)
{
    D3DFont* font = Make(Description(16));
    // Puts content into both textures, the letter into the atlas and the kana into a cell, before
    // the device is reset.
    Draw(font, u"A\u3042");
    log().Clear();
    ASSERT_EQ(d3dApplication->Reset(nullptr), D3D_OK);
    EXPECT_GE(log().Count("UpdateTexture"), 2u) << "atlas and cache uploaded again";
    log().Clear();
    EXPECT_EQ(Draw(font, u"A\u3042"), S_OK);
    // One draw from each texture, as before the reset.
    EXPECT_EQ(log().draws.size(), 2u);
}

TEST_F(font_test, AMissingFaceFallsBackToAnInstalledOneWithALogLine)
{
    D3DFont* font = Make(Description(16, 0, u"No Such Face"));
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->shared->asciiTexture, nullptr);
    EXPECT_NE(DebugLogText().find("\"No Such Face\" is not installed"), std::string::npos) << DebugLogText();
    log().Clear();
    EXPECT_EQ(Draw(font, u"A"), S_OK);
    EXPECT_EQ(log().draws.size(), 1u);
}

TEST_F(font_test, GlyphTexturesFallBackThroughTheFormatList)
{
    // With the first two choices gone the list is followed down to A4L4, whichever value the last
    // argument has.
    setup_.options->unsupportedFormats = {D3DFMT_A8, D3DFMT_A8L8};
    D3DTexture* drawing = nullptr;
    D3DTexture* staging = nullptr;
    ASSERT_EQ(CreateGlyphTextures(drawing, staging, 64, 64, true), D3D_OK);
    EXPECT_EQ(drawing->format, D3DFMT_A4L4);
    ASSERT_NE(staging, nullptr);
    EXPECT_EQ(staging->pool, D3DPOOL_SYSTEMMEM);
    // Released before the second call writes to the same variables, which would lose the
    // references they hold.
    ReleaseTextureRef(drawing);
    ReleaseTextureRef(staging);
    ASSERT_EQ(CreateGlyphTextures(drawing, staging, 64, 64, false), D3D_OK);
    EXPECT_EQ(drawing->format, D3DFMT_A4L4);
    ReleaseTextureRef(drawing);
    ReleaseTextureRef(staging);
}

TEST_F(font_test, ReleaseAllFontsEmptiesHeldFontsWhichTheirHoldersStillReleaseSafely)
{
    int resets = 0;
    FontIconHook().release_all = [&] { ++resets; };
    D3DFont* twice = Make(Description(16));
    // This font now has two references, one in made_ and one that the test gives back itself.
    twice->AddRef();
    D3DFont* once = Make(Description(18));
    ReleaseAllFonts();
    EXPECT_TRUE(D3D_FontList().empty());
    EXPECT_EQ(resets, 1);
    // The report counts fonts and not references: two fonts, although three references are out.
    EXPECT_NE(DebugLogText().find("ReleaseAllFonts: 2 fonts were still held"), std::string::npos);
    for (D3DFont* font : {twice, once}) {
        // The holder's object stays valid but has lost its shared part, so a late draw must fail
        // and not touch the textures.
        EXPECT_EQ(font->shared, nullptr);
        log().Clear();
        EXPECT_TRUE(FAILED(Draw(font, u"late")));
        EXPECT_TRUE(log().draws.empty());
    }
    // Returns the extra reference; the last one goes when TearDown walks through made_.
    twice->Release();
    // The hook refers to resets, a local of this test. It has to be cleared here because TearDown
    // calls ReleaseAllFonts, which would run it after that variable is gone.
    FontIconHook() = {};
}

TEST_F(font_test, IconTagsDrawThroughTheHookAndAdvanceACell)
{
    D3DFont* font = Make(Description(16));
    struct icon_call_t {
        std::int32_t index;
        D3DRECTF rect;
        D3DCOLOR tint;
    };
    std::vector<icon_call_t> calls;
    // Reports an icon set without one being loaded, so the tags reach draw_cell.
    FontIconHook().has_texture = [](D3DFont_UserIcon*) { return true; };
    FontIconHook().draw_cell = [&](D3DFont_UserIcon*, std::int32_t index, const D3DRECTF& rect, D3DCOLOR tint) {
        calls.push_back({index, rect, tint});
        return S_OK;
    };
    font->defaultColor = 0x80204060;
    font->drawFlags = TEXT_GREY_ICONS;
    Draw(font, u"{1f}");
    ASSERT_EQ(calls.size(), 1u);
    // Icon numbers are hexadecimal: 1f is 31.
    EXPECT_EQ(calls[0].index, 31);
    // Grey icons keep the alpha 0x80 and take one grey for all channels: 0x40, the mean of 0x20,
    // 0x40 and 0x60.
    EXPECT_EQ(calls[0].tint, 0x80404040u);
    TextSize size;
    const std::u16string icon = u"{1}";
    // Icons add to the width when this flag is given, here by one cell.
    font->shared->MeasureText(size, icon.data(), icon.data() + 3, TEXT_MEASURE_ICONS, nullptr, nullptr);
    EXPECT_EQ(size.width, font->shared->cellWidth);
    calls.clear();
    font->drawFlags = TEXT_HIDE_ICONS;
    Draw(font, u"{1}");
    EXPECT_TRUE(calls.empty());
    // Cleared because the hook refers to the local list of calls.
    FontIconHook() = {};
}

// An icon takes a square cell at the pen and the text goes on after it, also in a font without
// glyph cells (an ANSI font with its ASCII atlas), whose icons must not shrink to nothing.
TEST_F(font_test, IconTagsTakeASquareCellAtThePenAndTheTextFollowsIt)
{
    struct icon_case_t {
        const char* name;
        std::uint8_t charset;
        std::int32_t height;
        float side;
    };
    // In both rows the side equals the font height, once for a font without glyph cells and once
    // for one with them.
    const icon_case_t cases[] = {
        {"ANSI font with an ASCII atlas", ANSI_CHARSET, 32, 32},
        {"font with glyph cells", SHIFTJIS_CHARSET, 24, 24},
    };
    std::vector<D3DRECTF> icons;
    FontIconHook().has_texture = [](D3DFont_UserIcon*) { return true; };
    FontIconHook().draw_cell = [&](D3DFont_UserIcon*, std::int32_t, const D3DRECTF& rect, D3DCOLOR) {
        icons.push_back(rect);
        return S_OK;
    };
    for (const icon_case_t& c : cases) {
        D3DFont* font = Make(Description(c.height, 0, u"DejaVu Sans Mono", c.charset));
        ASSERT_NE(font, nullptr) << c.name;
        // Both records are emptied for each row, since the hook and the device append to them.
        icons.clear();
        log().Clear();
        ASSERT_EQ(Draw(font, u"{1}A", 2, 3), S_OK) << c.name;
        ASSERT_EQ(icons.size(), 1u) << c.name;
        const D3DRECTF& icon = icons[0];
        EXPECT_EQ(icon.right - icon.left, c.side) << c.name;
        EXPECT_EQ(icon.bottom - icon.top, c.side) << c.name;
        EXPECT_NEAR(icon.left, 2.0f, 1.0f) << c.name;
        const auto quads = DrawnQuads(log());
        // The icon goes to the hook and not to the device, so the single quad is the letter A.
        ASSERT_EQ(quads.size(), 1u) << c.name;
        // Direct3D 9 puts pixel centres on whole coordinates, so the glyph quads sit half a pixel
        // up and left; adding 0.5 brings them back to pixel edges. A quarter of the side is
        // allowed because letter and icon need not start on the same row.
        EXPECT_NEAR(icon.top, quads[0].y.front() + 0.5f, c.side / 4) << c.name << ": on the letter's line";
        EXPECT_GE(quads[0].x.front() + 0.5f, icon.right) << c.name << ": the letter follows the icon";
        TextSize size;
        const std::u16string tag = u"{1}";
        font->shared->MeasureText(size, tag.data(), tag.data() + tag.size(), TEXT_MEASURE_ICONS, nullptr, nullptr);
        // The measured width must make room for the whole icon, or text laid out by it would
        // overlap.
        EXPECT_GE(static_cast<float>(size.width), c.side) << c.name;
    }
    FontIconHook() = {};
}

struct atlas_case_t {
    const char* name;
    const char16_t* face;
    std::int32_t height;
};

// GoogleTest finds this overload by argument type and prints the name; otherwise it would show the
// struct as raw bytes.
void PrintTo(const atlas_case_t& c, std::ostream* out)
{
    *out << c.name;
}

class AsciiAtlasRows : public font_test, public ::testing::WithParamInterface<atlas_case_t> {};

// A glyph's ink may reach a little below its measured box (the underscore's lowest row does);
// that ink must land in no other glyph's rectangle, or it is drawn with that glyph (a dash over
// the 'n' when the underscore sits above it in the atlas).
TEST_P(AsciiAtlasRows, InkBelowAGlyphsBoxLandsInNoOtherGlyph)
{
    D3DFont* font = Make(Description(GetParam().height, 0, GetParam().face, ANSI_CHARSET));
    ASSERT_NE(font, nullptr);
    const D3DFont::SSharedObject& shared = *font->shared;
    D3DTexture* pixels = shared.asciiStaging != nullptr ? shared.asciiStaging : shared.asciiTexture;
    ASSERT_NE(pixels, nullptr);
    // The lambda below reads one byte per texel, which holds for A8 and not for the wider fallback
    // formats.
    ASSERT_EQ(pixels->format, D3DFMT_A8);
    IDirect3DTexture9* texture = pixels->Texture2D();
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto inked = [&](std::int32_t x, std::int32_t y) {
        return static_cast<const std::uint8_t*>(locked.pBits)[static_cast<std::size_t>(y) * locked.Pitch + x] != 0;
    };
    // Searches all rectangles and returns the glyph's index, or -1 for a texel in none. Right and
    // bottom edges are outside, so glyphs that touch do not share texels.
    const auto owner = [&](std::int32_t x, std::int32_t y) {
        for (std::size_t g = 0; g < shared.asciiRects.size(); ++g) {
            const RECT& r = shared.asciiRects[g];
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                return static_cast<int>(g);
            }
        }
        return -1;
    };
    std::string strays;
    for (std::size_t g = 0; g < shared.asciiRects.size(); ++g) {
        const RECT& r = shared.asciiRects[g];
        // Looks at up to four rows below the box and stops at the texture's lower edge.
        for (std::int32_t y = r.bottom; y < std::min<std::int32_t>(r.bottom + 4, desc.Height); ++y) {
            for (std::int32_t x = r.left; x < std::min<std::int32_t>(r.right, desc.Width); ++x) {
                const int other = owner(x, y);
                // Ink in the gap between glyphs is harmless, as no quad samples it; it counts only
                // inside another glyph's rectangle.
                if (inked(x, y) && other >= 0 && other != static_cast<int>(g)) {
                    // The index plus 32 is the character, so the failure text names both glyphs.
                    strays += std::string("'") + char(32 + g) + "' into '" + char(32 + other) + "' ";
                    // Sets the row past the limit, so the break ends the outer loop too and each
                    // glyph is reported once at most.
                    y = r.bottom + 4;
                    break;
                }
            }
        }
    }
    texture->UnlockRect(0);
    EXPECT_EQ(strays, "");
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Fonts, AsciiAtlasRows,
                         ::testing::Values(atlas_case_t{"Sans32", u"DejaVu Sans", 32},
                                           atlas_case_t{"Sans16", u"DejaVu Sans", 16},
                                           atlas_case_t{"Mono32", u"DejaVu Sans Mono", 32},
                                           atlas_case_t{"Serif48", u"DejaVu Serif", 48}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(font_markup, ColourTagsAndTints)
{
    struct colour_case_t {
        const char16_t* content;
        std::uint32_t flags;
        D3DCOLOR base;
        D3DCOLOR want;
    };
    // Eight digits carry their own alpha, scaled by the base: 0x80 with 0x80 gives 0x40. Six
    // digits take the base alpha as it is. An empty tag, or the flag that ignores colours, returns
    // the base. Eight zeros give black with the base's alpha and not a transparent colour.
    const colour_case_t cases[] = {
        {u"80FF0000", 0, 0x80FFFFFF, 0x40FF0000},
        {u"FF0000", 0, 0x80FFFFFF, 0x80FF0000},
        {u"", 0, 0x80FFFFFF, 0x80FFFFFF},
        {u"FF0000", TEXT_IGNORE_COLOR_TAGS, 0xFF123456, 0xFF123456},
        {u"00000000", 0, 0xFFFFFFFF, 0xFF000000},
        {u"7fabcdef", 0, 0xFFFFFFFF, 0x7FABCDEF},
    };
    for (const auto& c : cases) {
        const std::u16string content(c.content);
        EXPECT_EQ(ParseColorTag(c.base, c.flags, content.data(), content.data() + content.size()), c.want)
            << std::string(content.begin(), content.end());
    }
    // A plain icon is tinted white and takes just the alpha of the text, so its own colours show
    // unchanged.
    EXPECT_EQ(IconTint(0x80102030, false), 0x80FFFFFFu);
    EXPECT_EQ(IconTint(0x80102030, true), 0x80202020u);
}

TEST(font_markup, TagNumbers)
{
    const std::u16string text = u"-30:+50,7x";
    const char16_t* cursor = text.data();
    const char16_t* end = text.data() + text.size();
    // The cursor is passed by reference and moves to the first character that is not part of the
    // number, so the caller can check the separator and step over it.
    EXPECT_EQ(ParseTagNumber(cursor, end), -30.0f);
    ASSERT_EQ(*cursor, u':');
    ++cursor;
    EXPECT_EQ(ParseTagNumber(cursor, end), 50.0f);
    ++cursor;
    EXPECT_EQ(ParseTagNumber(cursor, end), 7.0f);
    EXPECT_EQ(*cursor, u'x');
    // At the end there is nothing to read and the result is 0.
    cursor = end;
    EXPECT_EQ(ParseTagNumber(cursor, end), 0.0f);
}

TEST(font_markup, CopyingByGraphemesDropsTagsAndCutsAtCapacity)
{
    struct copy_case_t {
        const char16_t* text;
        std::size_t capacity;
        std::uint32_t flags;
        const char16_t* want;
    };
    // The capacity includes the terminator, so 4 leaves room for abc. Both kinds of carriage
    // return become a single line feed. In the last row one unit fits beside the terminator: the e
    // is kept and its accent left off.
    const copy_case_t cases[] = {
        {u"abcdef", 4, 0, u"abc"},
        {u"a[FF0000]b{1}c\r\nd\re", 32, 0, u"abc\nd\ne"},
        {u"a[b]c", 32, TEXT_NO_TAGS, u"a[b]c"},
        {u"<9>a", 32, 0, u"<9>a"},
        {u"<9>a", 32, TEXT_ANGLE_TAGS, u"a"},
        {u"e\u0301f", 2, 0, u"e"},
    };
    for (const auto& c : cases) {
        const std::u16string text(c.text);
        char16_t dest[32];
        CopyTextByGraphemes(dest, c.capacity, text.data(), text.data() + text.size(), c.flags);
        EXPECT_EQ(std::u16string(dest), std::u16string(c.want)) << std::string(text.begin(), text.end());
    }
    char16_t untouched[2] = {u'z', 0};
    const std::u16string ab = u"ab";
    // With a capacity of 0 there is no room even for a terminator, so the buffer must stay as it
    // was.
    CopyTextByGraphemes(untouched, 0, ab.data(), ab.data() + 2, 0);
    EXPECT_EQ(untouched[0], u'z');
}

TEST(font_markup, GraphemeCountsAndPrefixes)
{
    // The clusters are a, the accented e, the emoji and b, with 1, 2, 2 and 1 units: four clusters
    // in six units.
    const std::u16string text = u"ae\u0301\U0001F600b";
    EXPECT_EQ(CountGraphemeClusters(text.c_str()), 4);
    EXPECT_EQ(GraphemePrefixEnd(text.c_str(), 0), 0);
    // The result is an offset in units after the given number of clusters: two clusters end at 1 +
    // 2 = 3. Asking for nine stops at the end of the text, 6.
    EXPECT_EQ(GraphemePrefixEnd(text.c_str(), 2), 3);
    EXPECT_EQ(GraphemePrefixEnd(text.c_str(), 3), 5);
    EXPECT_EQ(GraphemePrefixEnd(text.c_str(), 9), 6);
}

} // namespace
} // namespace rothmel::test
