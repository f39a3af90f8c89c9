// The minimap of a floor: the picture ("RadarMap": blue floor, outlined walls) and the mask
// ("OpenMap": opaque where the party has seen or been shown the floor), both A4R4G4B4.
#include <algorithm>
#include <cstring>
#include <memory>

#include "base/debug_log.h"
#include "dungeon/rogue_map.h"
#include "graphics/device/d3d_application.h"

namespace rothmel::ROGUE {

namespace {

constexpr D3DCOLOR kFloorFill = 0xff4040ff;
constexpr D3DCOLOR kOuterOutline = 0xff606060;
constexpr D3DCOLOR kInnerOutline = 0xffffffff;
// The mask multiplies the picture in DrawMinimap(): this near-black leaves a dark, opaque shape,
// white lets the picture through unchanged, and 0 hides it.
constexpr D3DCOLOR kMaskShown = 0xff010101;
constexpr D3DCOLOR kMaskSeen = 0xffffffff;
constexpr D3DCOLOR kPictureTint = 0x9cffffff;
constexpr std::int32_t kMarkSeen = 0x01;
constexpr std::int32_t kMarkShown = 0x02;
// Not set by the code here; the mask treats it like kMarkShown.
constexpr std::int32_t kMarkRevealed = 0x04;

// Fills through the device, for the few rectangles of an incremental update; whole repaints use
// the painter below.
void fill(D3DTexture* texture, std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, D3DCOLOR colour)
{
    const RECT rect{l, t, r, b};
    texture->ColorFill(&rect, colour);
}

// A whole texture painted in place under one lock: repainting a minimap takes thousands of
// rectangles, each of which would otherwise be a device fill. Starts cleared to 0: a texture just
// created already is (the device hands out zeroed memory on its first lock), so it is not cleared
// again.
class a4r4g4b4_painter_t {
public:
    enum class start_t { clear, fresh };

    explicit a4r4g4b4_painter_t(D3DTexture* texture, start_t start = start_t::clear) : texture_(texture)
    {
        D3DSURFACE_DESC desc{};
        // On failure the width and height stay 0, so fill() paints nothing and the destructor does
        // not unlock.
        if (FAILED(texture->Texture2D()->GetLevelDesc(0, &desc)) ||
            FAILED(texture->Texture2D()->LockRect(0, &locked_, nullptr, 0)))
            return;
        width_ = static_cast<std::int32_t>(desc.Width);
        height_ = static_cast<std::int32_t>(desc.Height);
        if (start == start_t::fresh)
            return;
        for (std::int32_t y = 0; y < height_; ++y)
            std::memset(row(y), 0, static_cast<std::size_t>(width_) * 2);
    }
    ~a4r4g4b4_painter_t()
    {
        if (width_ > 0)
            texture_->Texture2D()->UnlockRect(0);
    }
    // A copy would unlock the same texture a second time.
    a4r4g4b4_painter_t(const a4r4g4b4_painter_t&) = delete;
    a4r4g4b4_painter_t& operator=(const a4r4g4b4_painter_t&) = delete;

    // Half-open, clipped to the texture.
    void fill(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, D3DCOLOR colour)
    {
        const std::uint16_t word = encode(colour);
        // Taking the larger of x0 and x1 as the end keeps the range empty when the rectangle lies
        // outside: l = -3, r = -1 gives x0 = 0, x1 = -1 and writes nothing.
        const std::int32_t x0 = std::max(0, l), x1 = std::min(r, width_);
        for (std::int32_t y = std::max(0, t); y < std::min(b, height_); ++y)
            std::fill(row(y) + x0, row(y) + std::max(x0, x1), word);
    }

private:
    std::uint16_t* row(std::int32_t y) const
    {
        return reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(locked_.pBits) + static_cast<std::ptrdiff_t>(y) * locked_.Pitch);
    }
    // Each 8-bit channel to 4 bits, rounded to nearest.
    static std::uint16_t encode(D3DCOLOR c)
    {
        // Halving the shift moves each channel to its 4-bit place in the same order. For 0x60, (96
        // * 15 + 127) / 255 = 6, and 0xff gives 15, so 0xff606060 becomes 0xf666.
        std::uint16_t word = 0;
        for (int shift = 0; shift < 32; shift += 8)
            word = static_cast<std::uint16_t>(word | ((((c >> shift) & 0xFFu) * 15u + 127u) / 255u) << (shift / 2));
        return word;
    }

    D3DTexture* texture_;
    D3DLOCKED_RECT locked_{};
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

HRESULT create_minimap_texture(D3DTexture** out, std::int32_t width, std::int32_t height)
{
    return D3D_CreateTexture(out, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0,
                             D3DFMT_A4R4G4B4, D3DPOOL_MANAGED);
}

}  // namespace

// The other methods test these pointers: without a picture DrawMinimap() draws nothing, and
// without a mask RedrawMask() and RevealRect() leave out the painting.
void CRogueMap::ReleaseMinimap()
{
    ReleaseTextureRef(picture);
    ReleaseTextureRef(mask);
}

bool CRogueMap::InitMinimap(std::int32_t size, bool with_mask)
{
    ReleaseMinimap();
    // A size of zero or less falls back to 8 texels a cell. The cells and their dimensions must be
    // set before this call, since the picture is painted from them.
    cell_size = size <= 0 ? 8 : size;
    has_mask = with_mask;
    const std::int32_t s = cell_size;
    if (cells_w <= 0 || cells_h <= 0 || FAILED(create_minimap_texture(&picture, cells_w * s, cells_h * s)))
        return false;
    if (with_mask && FAILED(create_minimap_texture(&mask, cells_w * s, cells_h * s)))
        return false;

    // The temporary painter locks and unlocks at once, which is enough to leave a new mask fully
    // transparent. Marks already on the cells are not painted here; RedrawMask() does that.
    if (mask != nullptr)
        a4r4g4b4_painter_t{mask, a4r4g4b4_painter_t::start_t::fresh};
    auto image = std::make_unique<a4r4g4b4_painter_t>(picture, a4r4g4b4_painter_t::start_t::fresh);
    auto is_wall = [this](std::int32_t x, std::int32_t z) { return cells[static_cast<std::size_t>(x + z * cells_w)].kind == kCellWall; };
    // The grey pass, 3 texels wide, comes first and the white pass, 2 wide, covers its outer part.
    // With 8-texel cells, a wall at x = 2 with floor on its left gets white columns 16 and 17 and
    // a grey column 18. In the opposite order the grey would hide the white.
    for (const std::int32_t width : {3, 2}) {
        const D3DCOLOR colour = width == 3 ? kOuterOutline : kInnerOutline;
        for (std::int32_t z = 0; z < cells_h; ++z) {
            for (std::int32_t x = 0; x < cells_w; ++x) {
                const std::int32_t X = x * s, Y = z * s, X1 = X + s, Y1 = Y + s;
                if (!is_wall(x, z)) {
                    // Floor needs filling only once, so it waits for the second pass. Outlines
                    // stay inside their own wall cell and are not overpainted by it. The inside of
                    // a wall keeps the cleared 0.
                    if (width == 2)
                        image->fill(X, Y, X1, Y1, kFloorFill);
                    continue;
                }
                // These flags also guard the index: is_wall() does no range check, so each
                // neighbour is looked up only after its flag.
                const bool left = x > 0, right = x < cells_w - 1, up = z > 0, down = z < cells_h - 1;
                // A diagonal neighbour alone still needs a small square. Where only (x-1, z-1) is
                // floor, the strips of the walls above and to the left end at this corner, and the
                // square joins them.
                if (up && left && !is_wall(x - 1, z - 1))
                    image->fill(X, Y, X + width, Y + width, colour);
                if (up && !is_wall(x, z - 1))
                    image->fill(X, Y, X1, Y + width, colour);
                if (right && up && !is_wall(x + 1, z - 1))
                    image->fill(X1 - width, Y, X1, Y + width, colour);
                if (left && !is_wall(x - 1, z))
                    image->fill(X, Y, X + width, Y1, colour);
                if (right && !is_wall(x + 1, z))
                    image->fill(X1 - width, Y, X1, Y1, colour);
                if (left && down && !is_wall(x - 1, z + 1))
                    image->fill(X, Y1 - width, X + width, Y1, colour);
                if (down && !is_wall(x, z + 1))
                    image->fill(X, Y1 - width, X1, Y1, colour);
                if (right && down && !is_wall(x + 1, z + 1))
                    image->fill(X1 - width, Y1 - width, X1, Y1, colour);
            }
        }
    }
    // Destroying the painter unlocks the picture, which must happen before it is drawn.
    image.reset();
    // No system-memory backups: the floor's reset callback releases both textures before a reset
    // and paints them again from the cells and their marks after it.
    D3D_SetName(picture, u"RadarMap");
    if (mask != nullptr)
        D3D_SetName(mask, u"OpenMap");
    return true;
}

// White where a cell was seen, and on walls beside any marked cell.
template <class Paint>
void CRogueMap::PaintSeen(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, Paint&& paint) const
{
    // Bounds are inclusive and must lie inside the grid, as the cells are indexed unchecked; both
    // callers see to that. The paint callback lets the same rule serve a locked texture and device
    // fills.
    const std::int32_t s = cell_size;
    for (std::int32_t z = y0; z <= y1; ++z) {
        for (std::int32_t x = x0; x <= x1; ++x) {
            const floor_cell_t& c = cells[static_cast<std::size_t>(x + z * cells_w)];
            bool white = (c.marks & kMarkSeen) != 0;
            // Only walls look at their eight neighbours, and any of the three marks counts. So the
            // wall around a cell that was merely shown turns white while the cell itself stays
            // dark. The loops stop at the first hit.
            for (std::int32_t dz = -1; dz <= 1 && !white && c.kind == kCellWall; ++dz) {
                for (std::int32_t dx = -1; dx <= 1 && !white; ++dx) {
                    const std::int32_t nx = x + dx, nz = z + dz;
                    if ((dx != 0 || dz != 0) && nx >= 0 && nz >= 0 && nx < cells_w && nz < cells_h)
                        white = (cells[static_cast<std::size_t>(nx + nz * cells_w)].marks & (kMarkSeen | kMarkShown | kMarkRevealed)) != 0;
                }
            }
            if (white)
                paint(x * s, z * s, (x + 1) * s, (z + 1) * s, kMaskSeen);
        }
    }
}

void CRogueMap::RedrawMask()
{
    if (mask == nullptr)
        return;
    const std::int32_t s = cell_size;
    // Starts from a cleared mask and rebuilds it from the marks alone. The dark cells go first,
    // because PaintSeen() has to overwrite those that were also seen.
    a4r4g4b4_painter_t image(mask);
    for (std::int32_t z = 0; z < cells_h; ++z)
        for (std::int32_t x = 0; x < cells_w; ++x)
            if ((cells[static_cast<std::size_t>(x + z * cells_w)].marks & (kMarkShown | kMarkRevealed)) != 0)
                image.fill(x * s, z * s, (x + 1) * s, (z + 1) * s, kMaskShown);
    PaintSeen(0, 0, cells_w - 1, cells_h - 1,
              [&](std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, D3DCOLOR c) { image.fill(l, t, r, b, c); });
}

void CRogueMap::RevealRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    // The rectangle includes its last row and column. The marks are set even without a mask, so a
    // later RedrawMask() can still show them.
    const std::int32_t cx0 = std::max(0, x0), cy0 = std::max(0, y0);
    const std::int32_t cx1 = std::min(cells_w - 1, x1), cy1 = std::min(cells_h - 1, y1);
    for (std::int32_t z = cy0; z <= cy1; ++z)
        for (std::int32_t x = cx0; x <= cx1; ++x)
            cells[static_cast<std::size_t>(x + z * cells_w)].marks |= kMarkShown;
    if (mask == nullptr)
        return;
    const std::int32_t s = cell_size;
    fill(mask, x0 * s, y0 * s, (x1 + 1) * s, (y1 + 1) * s, kMaskShown);
    // The fill above also darkened cells already seen, so their white is restored. The area is one
    // cell wider on each side because walls next to the rectangle may have turned white: columns 3
    // to 5 repaint 2 to 6.
    PaintSeen(std::max(0, x0 - 1), std::max(0, y0 - 1), std::min(cells_w - 1, x1 + 1), std::min(cells_h - 1, y1 + 1),
              [this](std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, D3DCOLOR c) { fill(mask, l, t, r, b, c); });
}

bool CRogueMap::RoomBounds(std::int32_t n, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1, std::int32_t& y1) const
{
    // Starts with an inverted box that any matching cell corrects. The resulting bounds are
    // inclusive; if no cell has this room, x1 stays -1 and the result is false.
    x0 = cells_w;
    y0 = cells_h;
    x1 = y1 = -1;
    for (std::int32_t z = 0; z < cells_h; ++z) {
        for (std::int32_t x = 0; x < cells_w; ++x) {
            if (cells[static_cast<std::size_t>(x + z * cells_w)].room != n)
                continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, z);
            x1 = std::max(x1, x);
            y1 = std::max(y1, z);
        }
    }
    return x1 >= 0;
}

void CRogueMap::DrawMinimap(bool centre, float size)
{
    if (picture == nullptr)
        return;
    IDirect3DDevice9Ex* device = D3D_Device();
    const auto [screen_w, screen_h] = D3D_BackBufferSize();
    // Sizes are given for a screen 720 lines high. At 1080 lines a size of 4 becomes 6 pixels a
    // cell; with 8 texels a cell, draw_scale is 0.75 and a map 40 cells wide covers 240 pixels.
    const float screen_scale = static_cast<float>(screen_h) / 720.0f;
    centred = centre;
    draw_scale = size * screen_scale / static_cast<float>(cell_size);
    // The picture holds cell_size texels per cell; scaled, each cell spans `size` logical pixels.
    draw_width = static_cast<float>(cells_w * cell_size) * draw_scale;
    draw_height = static_cast<float>(cells_h * cell_size) * draw_scale;
    // The whole remainder puts the map in the bottom-right corner, half of it in the centre: 1920
    // - 240 gives x = 1680 or 840.
    const float x = (static_cast<float>(screen_w) - draw_width) / (centre ? 2.0f : 1.0f);
    const float y = (static_cast<float>(screen_h) - draw_height) / (centre ? 2.0f : 1.0f);
    const bool with_mask = mask != nullptr && device != nullptr;
    if (with_mask) {
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        // The mask has the picture's size, so it can share coordinate set 0 and line up texel for
        // texel.
        device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
        if (const HRESULT hr = device->SetTexture(1, mask->Texture2D()); FAILED(hr))
            DebugPrintf("%s: %s", "D3D_SetTexture", HResultToName(hr));
    }
    const D3DRECTF destination{x, y, x + draw_width, y + draw_height};
    D3D_DrawTexture(picture, destination, nullptr, kPictureTint, 0.0f);
    if (with_mask) {
        // Stage 1 has to be switched off again, or later draws would be multiplied by the mask
        // too. Clearing the texture also drops the device's reference to it.
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
        if (const HRESULT hr = device->SetTexture(1, nullptr); FAILED(hr))
            DebugPrintf("%s: %s", "D3D_SetTexture", HResultToName(hr));
    }
}

}  // namespace rothmel::ROGUE
