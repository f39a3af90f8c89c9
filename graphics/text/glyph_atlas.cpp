/*
 * Measures, draws and uploads the glyphs of a shared font object into two textures: an atlas drawn
 * in one go for characters 32 to 126, and a grid of equal cells filled one cluster at a time. On
 * both paths a glyph is drawn in the scratch bitmap, converted to alpha texels, written to the
 * staging texture when there is one, and then copied to the drawing texture. The steps share their
 * state through the SSharedObject, so MakeGlyphCache must have set the cell size and count before
 * a cluster is looked up or rasterised. A returned cell index equal to cellCount means that there
 * is no cell.
 */
#include "graphics/text/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "base/debug_log.h"
#include "graphics/device/d3d_application.h"
#include "platform/fonts/gp_status.h"
#include "platform/format.h"
#include "platform/gfx/resources.h"

namespace {

using rothmel::fonts::render_mode_t;

// The atlas and the cells both draw with this mode, so one font keeps the same edges in either
// texture.
render_mode_t RenderMode(const D3DFont::SSharedObject& shared)
{
    return shared.renderingHint == 1 ? render_mode_t::mono : render_mode_t::antialiased;
}

// A character's box: the bounds of its characters, or for blank ones its string layout.
struct box_t {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Rounds outwards so that ink on a fractional edge stays inside: x 0.6 with width 7.7 gives left
// 0, right ceil(8.3) = 9 and thus width 9. A range without width is treated as blank.
box_t MeasureBox(const rothmel::fonts::face_t& face, std::u16string_view text)
{
    const rothmel::fonts::layout_box_t range = face.measure_range(text);
    if (range.width > 0) {
        const auto left = static_cast<std::int32_t>(std::floor(range.x));
        const auto top = static_cast<std::int32_t>(std::floor(range.y));
        return {left, top, static_cast<std::int32_t>(std::ceil(range.x + range.width)) - left,
                static_cast<std::int32_t>(std::ceil(range.y + range.height)) - top};
    }
    // A blank character advances by the font's own advance: its layout box adds the padding on
    // both sides, which would make every word gap twice a space.
    const rothmel::fonts::layout_box_t s = face.measure_string(text);
    // The width goes to the nearest pixel, 4.4 to 4 and 4.5 to 5, while the position is cut
    // towards zero.
    return {static_cast<std::int32_t>(s.x), static_cast<std::int32_t>(s.y),
            static_cast<std::int32_t>(face.advance(text) + 0.5f), static_cast<std::int32_t>(s.height + 0.5f)};
}

IDirect3DTexture9* Level0(D3DTexture* texture) { return texture != nullptr ? texture->Texture2D() : nullptr; }

// Copies a region of the scratch bitmap into the same-sized region of level 0 of a texture.
HRESULT CopyCoverage(D3DTexture* texture, const RECT& destination, const rothmel::fonts::coverage_bitmap_t& bitmap,
                     std::int32_t gammaPercent)
{
    IDirect3DTexture9* level = Level0(texture);
    if (level == nullptr) {
        return E_FAIL;
    }
    // Locking just the destination makes pBits point at its top left corner, so the conversion
    // starts at column 0 and row 0 for the whole atlas and for a single cell alike.
    D3DLOCKED_RECT locked{};
    HRESULT hr = level->LockRect(0, &locked, &destination, 0);
    if (FAILED(hr)) {
        return hr;
    }
    BitmapLock source;
    // The smaller of the two sizes is used, so neither the locked region nor the bitmap is overrun
    // when they differ.
    source.width = std::min<std::int32_t>(destination.right - destination.left, bitmap.width());
    source.height = std::min<std::int32_t>(destination.bottom - destination.top, bitmap.height());
    source.stride = bitmap.stride();
    source.bits = reinterpret_cast<const std::uint8_t*>(bitmap.row(0));
    hr = ConvertCoverageToAlpha({locked, texture->format}, source, gammaPercent);
    // The level is unlocked even when the conversion failed, because a locked level cannot be
    // uploaded or locked again.
    level->UnlockRect(0);
    return hr;
}

HRESULT MarkAllDirty(D3DTexture* staging)
{
    if (staging == nullptr || (staging->kind & 2) != 0 || Level0(staging) == nullptr) {
        return E_FAIL;
    }
    // UpdateTexture copies only the dirty regions of its source; the null rectangle marks the
    // whole level for the upload that follows.
    return Level0(staging)->AddDirtyRect(nullptr);
}

HRESULT Upload(D3DTexture* staging, D3DTexture* drawing)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (staging == nullptr || drawing == nullptr || staging->texture == nullptr || drawing->texture == nullptr ||
        device == nullptr) {
        return E_INVALIDARG;
    }
    // Direct3D wants the source in system memory and the destination in the default pool, which is
    // how CreateGlyphTexturePair makes the two.
    return device->UpdateTexture(staging->texture, drawing->texture);
}

std::uint32_t LargestTextureSide()
{
    // A missing application or a reported width of 0 falls back to 4096, so the doubling in
    // MakeAsciiAtlas always has an end.
    const std::uint32_t side = d3dApplication != nullptr ? d3dApplication->caps.MaxTextureWidth : 0;
    return side != 0 ? side : 4096;
}

std::u16string FaceName(const LOGFONTW& logfont)
{
    std::u16string name;
    // The bound on the index matters when the name fills the whole array and no terminating zero
    // is left.
    for (std::size_t i = 0; i < LF_FACESIZE && logfont.lfFaceName[i] != 0; ++i) {
        name += logfont.lfFaceName[i];
    }
    return name;
}

void NameTexture(D3DTexture* texture, const char16_t* format, const LOGFONTW& logfont, bool withWidth)
{
    if (texture == nullptr) {
        return;
    }
    const std::u16string face = FaceName(logfont);
    // The flag has to agree with the format string: with it the format needs two numbers, width
    // then height, and without it the height alone.
    const std::u16string name = withWidth
                                    ? rothmel::platform::format(format, face.c_str(), logfont.lfWidth, logfont.lfHeight)
                                    : rothmel::platform::format(format, face.c_str(), logfont.lfHeight);
    D3D_SetName(texture, name.c_str());
}

} // namespace

// Places glyphs from left to right in rows. A null target makes it a trial run that only tells
// whether the size is enough; asciiRects gets its positions in the run that draws. In both runs
// lineHeight can grow but never shrink.
HRESULT BuildAsciiAtlas(D3DFont::SSharedObject& shared, std::uint32_t width, std::uint32_t height, GpFont& font,
                        rothmel::fonts::coverage_bitmap_t* target)
{
    if (!font.face) {
        font.status = rothmel::fonts::gp_invalid_parameter;
        return E_FAIL;
    }
    const std::int32_t monoWidth = GetMonospaceWidth(font);
    // The gap grows with the atlas: 128 / 40 + 2 = 5 pixels for a side of 128, and 8 for 256.
    const auto gap = static_cast<std::int32_t>(width / 40 + 2);
    const auto w = static_cast<std::int32_t>(width);
    const auto h = static_cast<std::int32_t>(height);
    std::int32_t x = 0;
    std::int32_t y = 0;
    // There is one entry per character, at index c - 32, so 'A' (65) is at 33.
    shared.asciiRects.resize(95);
    for (char16_t c = 32; c <= 126; ++c) {
        const std::u16string_view text(&c, 1);
        const box_t box = MeasureBox(*font.face, text);
        // A nonzero monospace width replaces the measured one for each character. The 2 extra
        // columns are room around the ink, and the text drawing takes them off again to get the
        // advance.
        const std::int32_t glyphWidth = (monoWidth != 0 ? monoWidth : box.width) + 2;
        shared.lineHeight = std::max(shared.lineHeight, box.height);
        // The gap is counted before the row is checked. With side 128, gap 5 and a measured width
        // of 8, each glyph takes 15 columns; the eighth ends at 120, and the ninth would end at
        // 135 and so starts a new row.
        std::int32_t cursor = x + gap + glyphWidth;
        if (cursor > w) {
            // Rows keep the columns' gap between them: ink reaching below a glyph's measured box
            // (the underscore's lowest row) must not fall into the glyph beneath it.
            y += shared.lineHeight + gap;
            x = 0;
            cursor = gap + glyphWidth;
        }
        // Tested against the tallest glyph so far and not this one's own height, since the whole
        // row is that tall. MakeAsciiAtlas answers this code with a larger side.
        if (y + shared.lineHeight > h) {
            return D3DERR_MOREDATA;
        }
        if (target != nullptr) {
            // Subtracting the box's left moves its measured edge to x, and the added 1 leaves a
            // free column before it. A negative result becomes 0, so the glyph then lies further
            // right than x, at box.left.
            const std::int32_t dx = x - box.left;
            const std::int32_t dy = y - box.top;
            font.face->draw_string(*target, text, static_cast<float>(dx >= 0 ? dx + 1 : 0),
                                   static_cast<float>(dy > 0 ? dy : 0), 0, 0, RenderMode(shared));
            // Follows glyphs whose origin was held at 0. With x = 0 and box.left = 3 the ink
            // starts at column 3, so the rectangle starts at 0 + (3 - 0 - 1) = 2, again one column
            // before it. A shift in y stays in force for the rest of the row.
            y += std::max(box.top - y, 0);
            const std::int32_t left = x + std::max(box.left - x - 1, 0);
            shared.asciiRects[c - 32] = {left, y, left + glyphWidth, y + box.height};
        }
        x = cursor;
    }
    return S_OK;
}

// Finds the size by trial runs, creates the textures for it, and only then draws, converts and
// uploads. Each step runs only if hr still holds success, so the first failure falls through to
// the release at the end.
HRESULT MakeAsciiAtlas(D3DFont::SSharedObject& shared, GpFont& font)
{
    const LOGFONTW& logfont = shared.description.logfont;
    std::uint32_t side = 128;
    HRESULT hr = BuildAsciiAtlas(shared, side, side, font, nullptr);
    // Doubling stops at the largest texture the device makes; past it the font goes on
    // without an atlas.
    while (hr == D3DERR_MOREDATA && side * 2 <= LargestTextureSide()) {
        side *= 2;
        hr = BuildAsciiAtlas(shared, side, side, font, nullptr);
    }
    // Any failure other than D3DERR_MOREDATA, such as a font without a face, ends the search at
    // once and gets here too.
    if (SUCCEEDED(hr)) {
        // An lfQuality of 3 passes false for antialiased, which only changes the order in which
        // formats are tried.
        hr = CreateGlyphTextures(shared.asciiTexture, shared.asciiStaging, side, side, logfont.lfQuality != 3);
    }
    if (SUCCEEDED(hr)) {
        NameTexture(shared.asciiTexture, u"ANSI:%s(%d)", logfont, false);
        NameTexture(shared.asciiStaging, u"ANSI(Tmp):%s(%d)", logfont, false);
        const ScratchBitmap bitmap = AcquireScratchBitmap(static_cast<std::int32_t>(side), static_cast<std::int32_t>(side));
        // The full square is copied to the texture, so the gaps between glyphs must be black: zero
        // coverage becomes a fully transparent texel.
        bitmap->fill_black(0, 0, static_cast<std::int32_t>(side), static_cast<std::int32_t>(side));
        hr = BuildAsciiAtlas(shared, side, side, font, bitmap.get());
        if (SUCCEEDED(hr)) {
            // Without a staging texture the drawing texture was created as dynamic and is written
            // directly, so the upload below is skipped.
            D3DTexture* written = shared.asciiStaging != nullptr ? shared.asciiStaging : shared.asciiTexture;
            const RECT all{0, 0, static_cast<std::int32_t>(side), static_cast<std::int32_t>(side)};
            hr = CopyCoverage(written, all, *bitmap, shared.gammaPercent);
        }
    }
    if (SUCCEEDED(hr) && shared.asciiStaging != nullptr) {
        hr = MarkAllDirty(shared.asciiStaging);
        if (SUCCEEDED(hr)) {
            hr = Upload(shared.asciiStaging, shared.asciiTexture);
        }
    }
    if (FAILED(hr)) {
        ReleaseTextureRef(shared.asciiTexture);
        ReleaseTextureRef(shared.asciiStaging);
    }
    return hr;
}

// The rectangles all sit at 0, 0 because only their sizes are used, for advances and line height.
// They carry the same 2 extra columns as the atlas ones. Without a face the 95 entries still exist
// but are empty, so looking them up stays in range.
std::int32_t MeasureAsciiRects(D3DFont::SSharedObject& shared, GpFont& font)
{
    shared.asciiRects.assign(95, RECT{});
    if (!font.face) {
        return 0;
    }
    std::int32_t tallest = 0;
    for (char16_t c = 32; c <= 126; ++c) {
        const box_t box = MeasureBox(*font.face, std::u16string_view(&c, 1));
        shared.asciiRects[c - 32] = {0, 0, box.width + 2, box.height};
        tallest = std::max(tallest, box.height);
    }
    return tallest;
}

HRESULT MakeGlyphCache(D3DFont::SSharedObject& shared, GpFont& font, std::int32_t asciiHeight)
{
    const LOGFONTW& logfont = shared.description.logfont;
    const std::uint32_t size = shared.glyphTextureSize;
    HRESULT hr = CreateGlyphTextures(shared.glyphTexture, shared.glyphStaging, size, size, logfont.lfQuality != 3);
    if (FAILED(hr)) {
        return hr;
    }
    NameTexture(shared.glyphTexture, u"SJIS:%s(%d,%d)", logfont, true);
    NameTexture(shared.glyphStaging, u"SJIS(Tmp):%s(%d,%d)", logfont, true);
    if (font.face) {
        // Rasteriser fonts made from a description measure in world units.
        shared.cellWidth = static_cast<std::int32_t>(font.face->em_size() + 0.99f);
        shared.cellHeight = std::max(static_cast<std::int32_t>(font.face->line_height() + 0.99f), asciiHeight);
    } else {
        // Without a face the size comes from the description alone: twice lfWidth, or lfHeight
        // when no width is given.
        shared.cellWidth = logfont.lfWidth != 0 ? 2 * logfont.lfWidth : logfont.lfHeight;
        shared.cellHeight = std::max(logfont.lfHeight, asciiHeight);
    }
    if (logfont.lfWeight >= 600) {
        // Heavy weights, 600 and up, get one more column for their wider strokes.
        shared.cellWidth += 1;
    }
    if (logfont.lfItalic != 0 && font.face) {
        // Slanted glyphs lean out of their box, so the cell grows by a quarter of the measured
        // width of two spaces.
        shared.cellWidth += static_cast<std::int32_t>(font.face->measure_string(u"  ").width * 0.25f);
    }
    // A cell larger than the texture leaves no cells: such a font draws no cached glyphs.
    if (shared.cellWidth > 0 && shared.cellHeight > 0) {
        // Only whole cells count: a 512 texture with cells of 17 x 20 holds 25 rows of 30, thus
        // 750.
        shared.cellCount = (size / static_cast<std::uint32_t>(shared.cellHeight)) *
                           (size / static_cast<std::uint32_t>(shared.cellWidth));
    }
    // The vector is kept exactly cellCount long, because the searches index it up to that count
    // without asking for its size.
    shared.cells.assign(shared.cellCount, GlyphCell{});
    shared.lineHeight = std::max(shared.lineHeight, shared.cellHeight);
    return S_OK;
}

// The key owns a copy of the text. The hash runs over bytes, two for each UTF-16 unit. isAscii
// covers exactly the range that asciiRects has, so 127 and 128 are not ASCII here even when
// singleSmall is true.
GlyphKey MakeGlyphKey(const char16_t* text, std::size_t length, bool singleSmall)
{
    GlyphKey key;
    key.text.assign(text, length);
    key.hash = Fnv1a(text, length * 2);
    key.isAscii = singleSmall && length > 0 && text[0] >= 32 && text[0] <= 126;
    return key;
}

// Compares the hash first because it is cheap, then the text, since two clusters may share a hash.
// A hit does not renew the cell's age.
std::uint32_t FindGlyphCell(const D3DFont::SSharedObject& shared, const GlyphKey& key)
{
    for (std::uint32_t i = 0; i < shared.cellCount; ++i) {
        const GlyphCell& cell = shared.cells[i];
        if (cell.hash == key.hash && cell.text == key.text) {
            return i;
        }
    }
    return shared.cellCount;
}

namespace {

// Each call ages the cells by one, then takes the first with age 0 or else the youngest number:
// ages 5, 3, 4 become 4, 2, 3 and cell 1 is taken. An age of 0 does not empty a cell; it can still
// be found until it is overwritten. The caller must make sure there is at least one cell.
std::uint32_t PickVictim(D3DFont::SSharedObject& shared)
{
    std::uint32_t victim = 0;
    for (std::uint32_t i = 0; i < shared.cellCount; ++i) {
        GlyphCell& cell = shared.cells[i];
        if (cell.age > 0) {
            --cell.age;
        }
    }
    for (std::uint32_t i = 0; i < shared.cellCount; ++i) {
        if (shared.cells[i].age == 0) {
            return i;
        }
        if (shared.cells[i].age < shared.cells[victim].age) {
            victim = i;
        }
    }
    return victim;
}

// Draws the cluster into the scratch bitmap at the cell's origin; the advance it takes.
bool DrawClusterCell(const D3DFont::SSharedObject& shared, const rothmel::fonts::face_t& face,
                     rothmel::fonts::coverage_bitmap_t& bitmap, const std::u16string& text, float& advance)
{
    const LOGFONTW& logfont = shared.description.logfont;
    // For a positive lfHeight the origin is negative, which pushes the layout's left padding out
    // of the cell. With height 24 it is -4, and a layout width of 29.3 gives an advance of
    // floor(-8 + 29.3) = 21.
    const float originX = static_cast<float>(-logfont.lfHeight) / 6.0f;
    const auto cellWidth = static_cast<float>(shared.cellWidth);
    const auto cellHeight = static_cast<float>(shared.cellHeight);
    float layoutWidth = cellWidth;
    float layoutHeight = cellHeight;
    advance = cellWidth;
    const rothmel::fonts::layout_box_t box = face.measure_string(text);
    // Reads the first unit without a check; RasteriseGlyph has turned empty text away before this.
    if (std::iswspace(static_cast<wint_t>(text[0]))) {
        if ((shared.description.option & FONTOPT_PROPORTIONAL) != 0) {
            // The font's own advance, as for any character: without the layout padding.
            advance = std::min(std::floor(2 * originX + box.width), cellWidth);
            layoutWidth = box.width;
            layoutHeight = box.height;
        } else {
            // In a fixed-width font the plain space takes half a cell and other blanks take a
            // whole one.
            if (text == u" ") {
                advance *= 0.5f;
            }
            layoutWidth = advance;
        }
    } else {
        advance = std::min(std::floor(2 * originX + box.width), cellWidth);
        layoutWidth = box.width;
        layoutHeight = box.height;
    }
    // Only the cell's area needs clearing, as no more than that is copied to the texture.
    bitmap.fill_black(0, 0, shared.cellWidth, shared.cellHeight);
    return face.draw_string(bitmap, text, originX, 0, layoutWidth, layoutHeight, RenderMode(shared));
}

} // namespace

// Returns the cell now holding the cluster, or cellCount if there is none. The cell's record is
// written last, after its texels, so a record never names a cluster that was not copied.
std::uint32_t RasteriseGlyph(D3DFont::SSharedObject& shared, const GlyphKey& key)
{
    // A nonzero cellCount also means a positive cell size, which the divisions below depend on.
    if (shared.cellCount == 0 || key.text.empty() || shared.glyphTexture == nullptr) {
        return shared.cellCount;
    }
    // A cluster that cannot be drawn gets no cell: the cell it would have taken still holds
    // another cluster, which must not stand in for it.
    const GpFontPtr font = GetGpFont(shared.description.logfont, shared.baselineOffset);
    if (!font || !font->face) {
        return shared.cellCount;
    }
    const std::uint32_t index = PickVictim(shared);
    // Cells are numbered row by row. With 30 columns and cells of 17 x 20, index 65 is column 5 of
    // row 2, at 85, 40.
    const std::uint32_t columns = std::max<std::uint32_t>(shared.glyphTexture->surfaceWidth / shared.cellWidth, 1);
    const auto x = static_cast<std::int32_t>(static_cast<std::uint32_t>(shared.cellWidth) * (index % columns));
    const auto y = static_cast<std::int32_t>(static_cast<std::uint32_t>(shared.cellHeight) * (index / columns));
    const ScratchBitmap bitmap = AcquireScratchBitmap(shared.cellWidth, shared.cellHeight);
    float advance = 0;
    // Nothing has been written to the cell yet, so its old cluster stays valid and findable.
    if (!DrawClusterCell(shared, *font->face, *bitmap, key.text, advance)) {
        return shared.cellCount;
    }
    const RECT rect{x, y, x + std::min(shared.cellWidth, bitmap->width()), y + std::min(shared.cellHeight, bitmap->height())};
    D3DTexture* written = shared.glyphStaging != nullptr ? shared.glyphStaging : shared.glyphTexture;
    GlyphCell& cell = shared.cells[index];
    if (FAILED(CopyCoverage(written, rect, *bitmap, shared.gammaPercent))) {
        // What the cell's texels hold now is unknown: it holds no cluster any more.
        cell.text.clear();
        cell.hash = 0;
        cell.age = 0;
        return shared.cellCount;
    }
    if (shared.glyphStaging != nullptr) {
        IDirect3DTexture9* staging = Level0(shared.glyphStaging);
        // Only this cell's rectangle is marked, which keeps the later upload small.
        if ((shared.glyphStaging->kind & 2) == 0 && staging != nullptr && SUCCEEDED(staging->AddDirtyRect(&rect))) {
            shared.glyphsDirty = true;
        }
    }
    cell.age = kGlyphCellFresh;
    cell.text = key.text;
    cell.hash = key.hash;
    cell.rect = rect;
    cell.advance = advance;
    return index;
}

// RasteriseGlyph raises the flag, so a draw made up of cache hits returns here without touching
// the device.
void UploadGlyphs(D3DFont::SSharedObject& shared)
{
    if (!shared.glyphsDirty) {
        return;
    }
    shared.glyphsDirty = false;
    if (shared.glyphStaging != nullptr && shared.glyphTexture != nullptr) {
        Upload(shared.glyphStaging, shared.glyphTexture);
    }
}
