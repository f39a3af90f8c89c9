/*
 * Holds what the menu appearances share: placing points, scaling alpha, submitting quads and
 * loading pictures. A changed size marks an appearance dirty, and DrawAppearance then runs its
 * Layout before its Draw. Pictures are handed out as shared references, and the frame pictures are
 * also kept in a weak table so that holders of the same one share one load.
 */
#include "ui/appearance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <vector>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/string_cast.h"
#include "graphics/device/resource_lock.h"
#include "ui/device_guards.h"
#include "ui/menu_state_guards.h"
#include "ui/picture_file_kind.h"

namespace rothmel::menu2 {
namespace {

// D3DFVF_XYZRHW, D3DFVF_DIFFUSE and D3DFVF_TEX1; must match the field order of
// appearance_vertex_t.
constexpr std::uint32_t kQuadFvf = 0x144;

bool IsAbsolute(std::u16string_view name)
{
    return (!name.empty() && (name[0] == u'\\' || name[0] == u'/')) || (name.size() > 1 && name[1] == u':');
}

// The table grows to the largest request and is kept. Corners go round the quad, so quad 1 gets 4,
// 5, 6, 6, 7, 4; 16-bit indices reach 16384 quads at most.
const std::vector<std::uint16_t>& QuadIndices(std::uint32_t quads)
{
    static std::vector<std::uint16_t> indices;
    while (indices.size() < static_cast<std::size_t>(quads) * 6) {
        const auto base = static_cast<std::uint16_t>(indices.size() / 6 * 4);
        for (const std::uint16_t i : {0, 1, 2, 2, 3, 0}) indices.push_back(static_cast<std::uint16_t>(base + i));
    }
    return indices;
}

}  // namespace

const D3DXMATRIX* draw_param_t::Transform() const
{
    if (x == 0 && y == 0 && scale == 1) return nullptr;
    // Computed once, so x, y and scale must be final before the first call that needs the matrix.
    // With scale 2 and x 10, a point at 3 lands on 16.
    if (!computed_) {
        D3DXMATRIX scaling;
        D3DXMATRIX translation;
        D3DXMatrixScaling(&scaling, scale, scale, 1.0f);
        D3DXMatrixTranslation(&translation, x, y, 0.0f);
        D3DXMatrixMultiply(&matrix_, &scaling, &translation);
        computed_ = true;
    }
    return &matrix_;
}

D3DXVECTOR2 draw_param_t::Apply(float px, float py) const
{
    const D3DXMATRIX* m = Transform();
    if (m == nullptr) return {px, py};
    D3DXVECTOR3 p(px, py, 0.0f);
    D3DXVec3TransformCoord(&p, &p, m);
    return {p.x, p.y};
}

D3DRECTF draw_param_t::Apply(const D3DRECTF& rect) const
{
    const D3DXVECTOR2 a = Apply(rect.left, rect.top);
    const D3DXVECTOR2 b = Apply(rect.right, rect.bottom);
    // A negative scale swaps the edges, hence the min and max.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

D3DCOLOR ScaleVertexColour(D3DCOLOR colour, float alpha)
{
    if (alpha <= 0) return colour & 0x00FFFFFFu;
    if (alpha >= 1) return colour;
    // Adding 0.5 makes the cast round to nearest: alpha byte 255 at 0.5 gives 128.
    const float scaled = static_cast<float>(colour >> 24) * alpha + 0.5f;
    const auto a = static_cast<D3DCOLOR>(std::clamp(static_cast<int>(scaled), 0, 255));
    return a << 24 | (colour & 0x00FFFFFFu);
}

D3DCOLOR AlphaToVertexColour(float alpha)
{
    return ScaleVertexColour(0xFFFFFFFFu, alpha);
}

float PixelEdge(float c)
{
    // 10.4 ends up at 9.5 and -2.5 at -3.5.
    const float rounded = c >= 0 ? std::trunc(c + 0.5f) : std::trunc(c - 0.5f);
    return rounded - 0.5f;
}

bool RectContains(const D3DRECTF& rect, float x, float y)
{
    // Right and bottom are excluded, so of two rectangles sharing an edge just one contains a
    // point on it.
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

void CAppearance::SetSize(float width, float height)
{
    if (width != width_ || height != height_ || dirty) {
        width_ = width;
        height_ = height;
        dirty = true;
    }
}

void DrawAppearance(CAppearance& appearance, const draw_param_t& param)
{
    if (appearance.dirty) {
        // Cleared before Layout, so a change made during Layout stays marked for the next draw.
        appearance.dirty = false;
        appearance.Layout();
    }
    appearance.Draw(param);
}

void DrawQuads(const appearance_vertex_t* vertices, std::uint32_t quads)
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr || quads == 0) return;
    scoped_fvf_t fvf(kQuadFvf);
    if (quads == 1) {
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, vertices, sizeof(appearance_vertex_t));
        return;
    }
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, quads * 4, quads * 2, QuadIndices(quads).data(), D3DFMT_INDEX16,
                                   vertices, sizeof(appearance_vertex_t));
}

menu_image_ref LoadMenuImage(const char16_t* name)
{
    const std::u16string_view given(name != nullptr ? name : u"");
    const std::u16string path = IsAbsolute(given) ? std::u16string(given) : CreateFileName(kPictureKind, name);
    D3DTexture* texture = nullptr;
    {
        std::lock_guard lock(D3D_ResourceLock());
        scoped_full_size_textures_t fullSize;
        if (!path.empty()) D3D_LoadTexture(&texture, path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED);
    }
    if (texture != nullptr && texture->texture == nullptr) ReleaseTextureRef(texture);
    if (texture == nullptr) {
        const auto narrow = string_cast<char, std::string>(std::u16string(given).c_str());
        DebugPrintf("menu picture \"%s\" not loaded", narrow.c_str());
        return nullptr;
    }
    return std::make_shared<menu_image_t>(texture, texture->imageWidth, texture->imageHeight);
}

menu_image_ref GetFrameImage(int index)
{
    static const std::array<const char16_t*, kFrameImageCount> names = {u"frame0", u"frame1", u"frame2",
                                                                         u"frame3", u"frame4", u"frame5", u"gridmarks"};
    static std::array<std::weak_ptr<menu_image_t>, kFrameImageCount> images;
    if (index < 0 || index >= kFrameImageCount) return nullptr;
    // The menu lock is held through the load, which takes the resource lock inside it; taking the
    // two in the other order elsewhere could deadlock.
    std::lock_guard lock(GetMenuLock());
    auto& slot = images[static_cast<std::size_t>(index)];
    menu_image_ref image = slot.lock();
    if (!image) {
        image = LoadMenuImage(names[static_cast<std::size_t>(index)]);
        // A failed load stores an empty reference, so the next call tries again.
        slot = image;
    }
    return image;
}

}  // namespace rothmel::menu2
