// Drawing text with a font: each grapheme cluster as a textured quad from the ASCII atlas or a
// glyph cache cell, repeated at each offset, scaled, clipped to the render target and turned
// by the angle tag; colour and icon tags change the colour and place icons on the way. The quads
// of consecutive clusters on one texture go to the device in one draw.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/debug_log.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"
#include "graphics/text/d3d_font.h"
#include "graphics/text/font_icon_hook.h"
#include "graphics/text/text_markup.h"
#include "platform/gfx/d3dx_math.h"

namespace {

// The angle is in radians, and dx and dy are pixels added to the glyph's position before scaling.
struct glyph_transform_t {
    bool active = false;
    float angle = 0;
    float dx = 0;
    float dy = 0;
};

using quad_t = std::array<D3DScreenVertex, 4>;

// 16-bit indices reach this many vertices.
constexpr std::size_t kMaxBatchVertices = 65536;

struct clip_t {
    float left, top, right, bottom;
};

// Source pixels to texture coordinates on one axis, as the copies at offsets map them.
void MapAxis(float& low, float& high, std::uint32_t image, std::uint32_t source, std::uint32_t surface)
{
    // A texture may hold its image at another size than the source it came from. With image 256
    // and source 200, a coordinate of 100 becomes 128, and on a surface of 256 that is 0.5. The
    // test for 0 avoids a division by zero, and the caller keeps surface at 1 or more.
    if (image != source && source != 0) {
        low *= static_cast<float>(image) / static_cast<float>(source);
        high *= static_cast<float>(image) / static_cast<float>(source);
    }
    low /= static_cast<float>(surface);
    high /= static_cast<float>(surface);
}

// The glyph quads of one draw call waiting for the device: consecutive ones that share a texture
// and its filtering go in one indexed draw. Each quad keeps its own vertices and the triangles it
// had when glyphs were drawn one at a time (a lone quad as a strip, copies at offsets split along
// the other diagonal), in drawing order, so the picture does not change.
class glyph_batch_t {
public:
    // The buffers belong to the thread and keep their capacity from one text to the next. Only one
    // batch may therefore be in use on a thread at a time, as a second would clear the quads of
    // the first. Quads that are not flushed are dropped.
    glyph_batch_t()
    {
        Vertices().clear();
        Indices().clear();
    }
    glyph_batch_t(const glyph_batch_t&) = delete;
    glyph_batch_t& operator=(const glyph_batch_t&) = delete;

    // A lone quad at the destination, turned by the angle about its centre, as a texture quad is.
    HRESULT AddQuad(D3DTexture* texture, bool linear, const D3DRECTF& dest, const D3DRECTF& source, D3DCOLOR colour,
                    float angle)
    {
        // Prepare has to come before Push, as it may flush the buffers and so change the index the
        // new quad starts at.
        HRESULT hr = Prepare(texture, linear, 4);
        if (FAILED(hr)) {
            return hr;
        }
        // The two triangles of a strip of the four corners.
        Push(D3D_TextureQuad(texture, dest, &source, colour, angle), {0, 1, 2, 2, 1, 3});
        return S_OK;
    }

    // The quad at each offset of the destination, each turned by the angle about its centre.
    HRESULT AddCopies(D3DTexture* texture, bool linear, const D3DRECTF& dest, D3DRECTF source,
                      const TextOffset* offsets, std::uint32_t count, D3DCOLOR colour, float angle)
    {
        HRESULT hr = Prepare(texture, linear, 4 * static_cast<std::size_t>(count));
        if (FAILED(hr)) {
            return hr;
        }
        // The source is mapped once, on the method's own copy, and then serves for each offset.
        MapAxis(source.left, source.right, texture->imageWidth, texture->sourceWidth,
                std::max(texture->surfaceWidth, 1u));
        MapAxis(source.top, source.bottom, texture->imageHeight, texture->sourceHeight,
                std::max(texture->surfaceHeight, 1u));
        const float z = D3D_ScreenDepth;
        for (std::uint32_t i = 0; i < count; ++i) {
            const float ox = offsets[i].x;
            const float oy = offsets[i].y;
            // The half pixel shift lines texel centres up with pixel centres in Direct3D 9. The
            // corners go top left, top right, bottom left, bottom right, and the index lists and
            // Turn count on that order.
            quad_t v = {{
                {dest.left - 0.5f + ox, dest.top - 0.5f + oy, z, 1.0f, colour, source.left, source.top},
                {dest.right - 0.5f + ox, dest.top - 0.5f + oy, z, 1.0f, colour, source.right, source.top},
                {dest.left - 0.5f + ox, dest.bottom - 0.5f + oy, z, 1.0f, colour, source.left, source.bottom},
                {dest.right - 0.5f + ox, dest.bottom - 0.5f + oy, z, 1.0f, colour, source.right, source.bottom},
            }};
            if (angle != 0.0f) {
                Turn(v, angle);
            }
            Push(v, {0, 1, 3, 3, 2, 0});
        }
        return S_OK;
    }

    // Draws what is waiting.
    HRESULT Flush()
    {
        std::vector<D3DScreenVertex>& vertices = Vertices();
        if (vertices.empty()) {
            return S_OK;
        }
        IDirect3DDevice9Ex* device = D3D_Device();
        // Draws with the current texture_ and linear_, so it must run before either is changed.
        // The buffers are emptied even after a failure, so the same quads are not tried again.
        const HRESULT hr = device != nullptr ? Draw(device) : E_FAIL;
        vertices.clear();
        Indices().clear();
        return hr;
    }

private:
    static std::vector<D3DScreenVertex>& Vertices()
    {
        thread_local std::vector<D3DScreenVertex> vertices;
        return vertices;
    }
    static std::vector<std::uint16_t>& Indices()
    {
        thread_local std::vector<std::uint16_t> indices;
        return indices;
    }

    // Ready for `vertices` more on the texture: what waits for another texture, filtering or
    // beyond the index range goes first.
    HRESULT Prepare(D3DTexture* texture, bool linear, std::size_t vertices)
    {
        if (D3D_Device() == nullptr || texture == nullptr) {
            return E_FAIL;
        }
        HRESULT hr = S_OK;
        // With 65532 vertices waiting, four more still fit and use the indices up to 65535; the
        // quad after that causes a flush. On first use texture_ is null and the buffers are empty,
        // so the flush does nothing.
        if (texture != texture_ || linear != linear_ || Vertices().size() + vertices > kMaxBatchVertices) {
            hr = Flush();
        }
        texture_ = texture;
        linear_ = linear;
        // When the flush failed, the new texture is already in place but the caller does not add
        // its quad.
        return hr;
    }

    static void Push(const quad_t& quad, std::initializer_list<std::uint16_t> triangles)
    {
        std::vector<D3DScreenVertex>& vertices = Vertices();
        // Corner numbers count from the quad's first vertex: with 8 vertices waiting, 0, 1, 3, 3,
        // 2, 0 is stored as 8, 9, 11, 11, 10, 8.
        const auto base = static_cast<std::uint16_t>(vertices.size());
        vertices.insert(vertices.end(), quad.begin(), quad.end());
        for (const std::uint16_t corner : triangles) {
            Indices().push_back(static_cast<std::uint16_t>(base + corner));
        }
    }

    static void Turn(quad_t& quad, float angle)
    {
        const D3DScreenVertex& first = quad[0];
        const D3DScreenVertex& fourth = quad[3];
        // The centre is halfway between the two opposite corners, with the half pixel shift taken
        // back out. It is worked out before the loop below moves those corners.
        const float cx = first.x + 0.5f + (fourth.x - first.x) * 0.5f;
        const float cy = first.y + 0.5f + (fourth.y - first.y) * 0.5f;
        D3DXMATRIX toOrigin;
        D3DXMATRIX rotation;
        D3DXMATRIX back;
        D3DXMatrixTranslation(&toOrigin, -cx, -cy, 0);
        D3DXMatrixRotationZ(&rotation, angle);
        D3DXMatrixTranslation(&back, cx, cy, 0);
        D3DXMATRIX turn;
        // D3DX multiplies row vectors, so the matrices apply from left to right: move the centre
        // to the origin, rotate, move back.
        D3DXMatrixMultiply(&turn, &toOrigin, &rotation);
        D3DXMatrixMultiply(&turn, &turn, &back);
        for (D3DScreenVertex& corner : quad) {
            D3DXVECTOR2 at(corner.x, corner.y);
            D3DXVec2TransformCoord(&at, &at, &turn);
            corner.x = at.x;
            corner.y = at.y;
        }
    }

    HRESULT Draw(IDirect3DDevice9Ex* device) const
    {
        using rothmel::device_state::stage_key;
        // Declared outside the conditions so that the states they set last until the draw call has
        // been made.
        std::optional<rothmel::device_state::stage_state_guard_t> colourArg;
        std::optional<rothmel::device_state::stage_state_guard_t> constant;
        if (texture_->format == D3DFMT_A8) {
            // A8 textures carry no colour: white comes from the stage constant.
            colourArg.emplace(device, stage_key{0, D3DTSS_COLORARG1}, D3DTA_CONSTANT);
            constant.emplace(device, stage_key{0, D3DTSS_CONSTANT}, 0xFFFFFFFFu);
        }
        std::optional<rothmel::device_state::filter_pair_guard_t> filters;
        if (linear_) {
            filters.emplace(device, D3DTEXF_LINEAR);
        }
        HRESULT hr = device->SetTexture(0, texture_->texture);
        if (FAILED(hr)) {
            DebugPrintf("%s: %s", "D3D_SetTexture", HResultToName(hr));
            return hr;
        }
        device->SetFVF(D3DScreenVertex::kFvf);
        const std::vector<D3DScreenVertex>& vertices = Vertices();
        const std::vector<std::uint16_t>& indices = Indices();
        // The device reads the vertices and indices during the call, so Flush may clear the
        // buffers right afterwards. Each quad accounts for 4 vertices and 6 indices, thus 2
        // triangles.
        return device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<std::uint32_t>(vertices.size()),
                                              static_cast<std::uint32_t>(indices.size() / 3), indices.data(),
                                              D3DFMT_INDEX16, vertices.data(), sizeof(D3DScreenVertex));
    }

    D3DTexture* texture_ = nullptr;
    bool linear_ = false;
};

// Queues one cluster's quads: scaled, clipped to the target and, unscaled, on whole pixels.
HRESULT AddGlyphQuad(glyph_batch_t& batch, float x, float y, const TextOffset* offsets, std::uint32_t count,
                     D3DRECTF source, D3DCOLOR colour, const float* scale, const clip_t& clip, D3DTexture* texture,
                     const glyph_transform_t& transform)
{
    // Starts at the size of the source rectangle, one pixel for each texel, and is scaled further
    // down from its top left corner.
    D3DRECTF dest{x, y, x + (source.right - source.left), y + (source.bottom - source.top)};
    if (transform.active) {
        dest = {dest.left + transform.dx, dest.top + transform.dy, dest.right + transform.dx,
                dest.bottom + transform.dy};
    }
    const float scaleX = scale[0];
    const float scaleY = scale[1];
    dest.right = dest.left + (dest.right - dest.left) * scaleX;
    dest.bottom = dest.top + (dest.bottom - dest.top) * scaleY;
    // A quad that merely touches an edge of the target counts as outside, and leaving it out is a
    // success.
    if (dest.left >= clip.right || dest.top >= clip.bottom || clip.left >= dest.right || clip.top >= dest.bottom) {
        return S_OK;
    }
    // What is cut from the destination is cut from the source as well, divided by the scale. A
    // quad starting at -6 with scale 2 loses 6 pixels on screen and 3 texels. Clipping uses the
    // unturned box; the angle and the offsets are applied later, in the batch.
    if (dest.left < clip.left) {
        source.left += (clip.left - dest.left) / scaleX;
        dest.left = clip.left;
    }
    if (dest.top < clip.top) {
        source.top += (clip.top - dest.top) / scaleY;
        dest.top = clip.top;
    }
    if (dest.right > clip.right) {
        source.right -= (dest.right - clip.right) / scaleX;
        dest.right = clip.right;
    }
    if (dest.bottom > clip.bottom) {
        source.bottom -= (dest.bottom - clip.bottom) / scaleY;
        dest.bottom = clip.bottom;
    }
    const bool unscaled = scaleX == 1.0f && scaleY == 1.0f;
    if (unscaled) {
        // Whole pixels let each texel fall on one pixel, so unscaled text stays sharp without
        // filtering.
        dest = {std::trunc(dest.left), std::trunc(dest.top), std::trunc(dest.right), std::trunc(dest.bottom)};
    }
    // Turned or scaled glyphs no longer match the pixel grid and need linear filtering. Prepare
    // flushes when this changes, so such glyphs do not share a draw call with plain ones.
    const bool linear = transform.active || !unscaled;
    const float angle = transform.active ? transform.angle : 0.0f;
    // A single copy without displacement, which is what DrawTextWithStyle asks for, takes the
    // simple route.
    if (count == 1 && offsets[0].x == 0.0f && offsets[0].y == 0.0f) {
        return batch.AddQuad(texture, linear, dest, source, colour, angle);
    }
    return batch.AddCopies(texture, linear, dest, source, offsets, count, colour, angle);
}

D3DRECTF ToRectF(const RECT& rect)
{
    return {static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
            static_cast<float>(rect.bottom)};
}

// The state of one draw call.
struct text_walk_t {
    // Draw fills this aggregate by position, so its initialiser list must follow the order of the
    // fields; result is left to its default.
    D3DFont::SSharedObject& shared;
    // The left edge that a line break returns to, in contrast to penX, which moves.
    std::int32_t x;
    const TextOffset* offsets;
    std::uint32_t offsetCount;
    const char16_t* text;
    float scale[2];
    std::uint32_t drawFlags;
    D3DCOLOR defaultColor;
    // Refers to the caller's current colour, so a colour tag still holds after the draw call has
    // ended.
    D3DCOLOR& colour;
    D3DFont_UserIcon* iconSet;
    clip_t clip;
    // Derived from colour and worked out again whenever a tag changes it.
    D3DCOLOR tint;
    float penX;
    float penY;
    glyph_transform_t transform;
    glyph_batch_t batch;
    HRESULT result = S_OK;

    // Keeps the first failure.
    void Note(HRESULT hr)
    {
        // The walk goes on after a failure, so later clusters still get their chance and the
        // caller still learns what went wrong first.
        if (FAILED(hr) && SUCCEEDED(result)) {
            result = hr;
        }
    }

    void Quad(const RECT& rect, D3DTexture* texture)
    {
        Note(AddGlyphQuad(batch, penX, penY, offsets, offsetCount, ToRectF(rect), colour, scale, clip, texture,
                          transform));
    }

    // A cluster from the glyph cache; no cell (a font without cells) draws nothing.
    float CachedGlyph(const GlyphKey& key)
    {
        // A hit needs neither drawing nor flushing, so runs of clusters already in cells stay in
        // one batch.
        std::uint32_t index = FindGlyphCell(shared, key);
        if (index >= shared.cellCount) {
            // A new fill may take the cell of a quad still waiting.
            Note(batch.Flush());
            index = RasteriseGlyph(shared, key);
        }
        if (index >= shared.cellCount) {
            return 0;
        }
        // The new texels must be in the drawing texture before a flush draws the quad that uses
        // them.
        UploadGlyphs(shared);
        Quad(shared.cells[index].rect, shared.glyphTexture);
        return shared.cells[index].advance;
    }

    // Takes only characters 32 to 126. The advance is the rectangle's width without the 2 columns
    // added by the atlas: a rectangle of 10 advances by 8.
    float AsciiGlyph(char16_t c)
    {
        const RECT& rect = shared.asciiRects[static_cast<std::size_t>(c - 32)];
        Quad(rect, shared.asciiTexture);
        return static_cast<float>(rect.right - rect.left - 2);
    }

    bool Cluster(const GRAPHEME::SEGMENT& s)
    {
        const char16_t* cluster = text + s.start;
        const auto length = static_cast<std::size_t>(s.end - s.start);
        const bool singleSmall = length == 1 && cluster[0] <= 128;
        const GlyphKey key = MakeGlyphKey(cluster, length, singleSmall);
        // A font without an atlas texture draws its ASCII characters from the glyph cache.
        const bool ascii = key.isAscii && shared.asciiTexture != nullptr;
        float advance = 0;
        // Proportional fonts advance by what the glyph reports. The fixed-width branches below
        // ignore that value and work out their own.
        if ((shared.description.option & FONTOPT_PROPORTIONAL) != 0) {
            advance = ascii ? AsciiGlyph(cluster[0]) : CachedGlyph(key);
        } else if (singleSmall) {
            if (ascii) {
                AsciiGlyph(cluster[0]);
            } else {
                CachedGlyph(key);
            }
            const RECT& rect = shared.asciiRects[static_cast<std::size_t>(std::max<int>(cluster[0] - 32, 0))];
            // ASCII characters in an ANSI font use their measured width, and other single
            // characters take half a cell.
            advance = key.isAscii && shared.description.logfont.lfCharSet == ANSI_CHARSET
                          ? static_cast<float>(rect.right - rect.left - 2)
                          : static_cast<float>(shared.cellWidth) * 0.5f;
        } else {
            // In a fixed-width ANSI font such clusters are not drawn, but they still take up a
            // full cell, so the text after them keeps its place.
            if (shared.description.logfont.lfCharSet != ANSI_CHARSET) {
                CachedGlyph(key);
            }
            advance = static_cast<float>(shared.cellWidth);
        }
        // A cluster without a cell reports 0, and a narrow glyph may come out negative after the
        // padding is removed; neither may pull the pen back.
        if (advance > 0) {
            penX += advance * scale[0];
        }
        return true;
    }

    // The line step is the height of the space character's rectangle, scaled. This needs
    // asciiRects to be filled even for fonts without an atlas. Colour and angle carry over to the
    // new line.
    bool LineBreak()
    {
        penX = static_cast<float>(x);
        penY += static_cast<float>(shared.asciiRects[0].bottom - shared.asciiRects[0].top) * scale[1];
        return true;
    }

    void AngleTag(const char16_t* begin, const char16_t* end)
    {
        // An empty tag ends the rotation and clears its offsets.
        if (begin >= end) {
            transform = {};
            return;
        }
        const auto height = static_cast<float>(shared.description.logfont.lfHeight);
        // Converts degrees to radians, so 90 becomes about 1.571. The offsets start at 0, which
        // means that those of an earlier tag do not carry over.
        transform = {true, ParseTagNumber(begin, end) * 0.017453292f, 0, 0};
        if (begin < end && *begin == u':') {
            ++begin;
            // Offsets are percentages of the font height. A single number is vertical; if a comma
            // follows, that number becomes the horizontal one and the next is vertical. With
            // height 24, ":25" gives dy 6, and ":25,50" gives dx 6 and dy 12.
            transform.dy = ParseTagNumber(begin, end) * height / 100.0f;
            if (begin < end && *begin == u',') {
                ++begin;
                transform.dx = transform.dy;
                transform.dy = ParseTagNumber(begin, end) * height / 100.0f;
            }
        }
    }

    void IconTag(const char16_t* begin, const char16_t* end)
    {
        const font_icon_hook_t& hook = FontIconHook();
        // Without an icon texture the tag takes no room at all, unlike a hidden icon, which still
        // moves the pen below.
        if (!hook.has_texture || !hook.has_texture(iconSet)) {
            return;
        }
        const TextSize cell = shared.IconCell();
        if ((drawFlags & TEXT_HIDE_ICONS) == 0 && hook.draw_cell) {
            // Icons go over the glyphs before them.
            Note(batch.Flush());
            std::string digits;
            for (const char16_t* p = begin; p < end; ++p) {
                // Characters outside ASCII become '?', which ends the number for strtol instead of
                // being cut down to some digit by accident.
                digits += *p < 0x80 ? static_cast<char>(*p) : '?';
            }
            // The index is hexadecimal, so "1F" is icon 31; text without a leading number gives 0.
            const auto index = static_cast<std::int32_t>(std::strtol(digits.c_str(), nullptr, 16));
            const float size = static_cast<float>(std::min(cell.width, cell.height));
            const TextOffset origin{};
            const bool everyOffset = (drawFlags & TEXT_ICONS_AT_OFFSETS) != 0;
            const std::uint32_t count = everyOffset ? offsetCount : 1;
            for (std::uint32_t i = 0; i < count; ++i) {
                const TextOffset& offset = everyOffset ? offsets[i] : origin;
                // Centres the square icon in its cell and rounds to a whole pixel. With a cell 24
                // wide, size 20 and the pen at 100.3, floor(2 + 100.3 + 0.5) gives 102.
                const float left = std::floor((static_cast<float>(cell.width) - size) * 0.5f + penX + offset.x + 0.5f);
                const float top = std::floor((static_cast<float>(cell.height) - size) * 0.5f + penY + offset.y + 0.5f);
                hook.draw_cell(iconSet, index, {left, top, left + size * scale[0], top + size * scale[1]}, tint);
            }
        }
        // Done outside the drawing condition, so the layout is the same whether or not icons are
        // shown.
        if (cell.width > 0) {
            penX += static_cast<float>(cell.width) * scale[0];
        }
    }

    bool Tag(int closing, const GRAPHEME::SEGMENT& s)
    {
        const char16_t* begin = text + s.start;
        const char16_t* end = text + s.end;
        // The closing character alone tells the kind of tag, and a character not listed here
        // changes nothing.
        if (closing == u'>') {
            AngleTag(begin, end);
        } else if (closing == u']') {
            colour = ParseColorTag(defaultColor, drawFlags, begin, end);
            // The tint has to follow the colour at once, or the next icon would still show the
            // earlier one.
            tint = IconTint(colour, (drawFlags & TEXT_GREY_ICONS) != 0);
        } else if (closing == u'}') {
            IconTag(begin, end);
        }
        return true;
    }
};

} // namespace

HRESULT D3DFont::SSharedObject::Draw(std::int32_t x, std::int32_t y, const TextOffset* offsets,
                                     std::uint32_t offsetCount, const char16_t* begin, const char16_t* end,
                                     const float* scale, const void*, std::uint32_t drawFlags, D3DCOLOR defaultColor,
                                     D3DCOLOR* pendingColor, D3DCOLOR* currentColor,
                                     const std::shared_ptr<D3DFont_UserIcon>* iconSet)
{
    // A pending colour applies to one call and is then used up, with 0 meaning that none is set.
    // This happens before the early returns, so a call with empty text uses it up too.
    if (*pendingColor != 0) {
        *currentColor = *pendingColor;
        *pendingColor = 0;
    } else {
        *currentColor = defaultColor;
    }
    if (begin == nullptr || begin >= end) {
        return S_OK;
    }
    if (baselineOffset == kBaselineUnknown) {
        // Called for the baseline offset it fills in; the font it returns is not needed here. It
        // must come before the pen's start is worked out from that offset.
        GetGpFont(description.logfont, baselineOffset);
    }
    const std::int32_t penY0 = y + baselineOffset;
    IDirect3DDevice9Ex* device = D3D_Device();
    IDirect3DSurface9* target = nullptr;
    // The size of the current render target becomes the clip rectangle.
    HRESULT hr = device != nullptr ? device->GetRenderTarget(0, &target) : E_FAIL;
    D3DSURFACE_DESC desc{};
    if (SUCCEEDED(hr)) {
        hr = target->GetDesc(&desc);
        // GetRenderTarget adds a reference, which is given back whether or not the description was
        // read.
        rothmel::gfx::SafeRelease(target);
    }
    if (FAILED(hr)) {
        DebugPrintf("%s: %s", "D3DFont::Draw", HResultToName(hr));
        return hr;
    }
    // Text starting beyond the right or bottom edge is not walked, so its colour tags have no
    // effect either.
    if (x > static_cast<std::int32_t>(desc.Width) || penY0 > static_cast<std::int32_t>(desc.Height)) {
        return S_OK;
    }
    const float oneToOne[2] = {1.0f, 1.0f};
    text_walk_t walk{*this,
                     x,
                     offsets,
                     offsetCount,
                     begin,
                     {(scale != nullptr ? scale : oneToOne)[0], (scale != nullptr ? scale : oneToOne)[1]},
                     drawFlags,
                     defaultColor,
                     *currentColor,
                     iconSet != nullptr ? iconSet->get() : nullptr,
                     {0, 0, static_cast<float>(desc.Width), static_cast<float>(desc.Height)},
                     IconTint(*currentColor, (drawFlags & TEXT_GREY_ICONS) != 0),
                     static_cast<float>(x),
                     static_cast<float>(penY0),
                     {},
                     {}};
    GRAPHEME::SegmentGraphemesEx(
        begin, static_cast<std::int32_t>(end - begin), [&](const GRAPHEME::SEGMENT& s) { return walk.Cluster(s); },
        [&](const GRAPHEME::SEGMENT&) { return walk.LineBreak(); }, D3DFont_QualifySelector(drawFlags),
        [&](int closing, const GRAPHEME::SEGMENT& s) { return walk.Tag(closing, s); });
    // Draws the quads still waiting after the last cluster, as the batch does not do so when it is
    // destroyed.
    walk.Note(walk.batch.Flush());
    if (FAILED(walk.result)) {
        DebugPrintf("%s: %s", "D3DFont::Draw", HResultToName(walk.result));
    }
    return walk.result;
}

HRESULT DrawTextWithStyle(D3DFont* font, std::int32_t x, std::int32_t y, const char16_t* begin, const char16_t* end,
                          int)
{
    if (font == nullptr || !font->shared) {
        return E_INVALIDARG;
    }
    // One offset of zero means that each glyph is drawn once.
    const TextOffset origin{};
    const float scale[2] = {font->scaleX, font->scaleY};
    // The colours are passed as pointers into the font, so a pending colour is cleared there and
    // the current one is kept for the next call.
    return font->shared->Draw(x, y, &origin, 1, begin, end, scale, font, font->drawFlags, font->defaultColor,
                              &font->pendingColor, &font->currentColor, &font->iconSet);
}
