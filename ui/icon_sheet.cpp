/*
 * Draws single cells out of a sheet picture that is divided into equal rows and columns.
 * InstallIconSheets hands the font code two callbacks; a draw runs from there to DrawCell, which
 * takes its texture coordinates from CellUv and submits one quad.
 */
#include "ui/icon_sheet.h"

#include <algorithm>

#include "graphics/text/font_icon_hook.h"
#include "ui/device_guards.h"

D3DFont_UserIcon::D3DFont_UserIcon(const std::u16string& name, std::int32_t cellsPerSide)
    : image_(rothmel::menu2::LoadMenuImage(name.c_str())), cells_(std::max(cellsPerSide, 1))
{
}

D3DRECTF D3DFont_UserIcon::CellUv(std::int32_t index) const
{
    if (!image_) return {};
    const auto count = cells_ * cells_;
    // Wraps negative indices too: with 4 cells per side the count is 16, so 17 becomes 1 and -1
    // becomes 15.
    index = ((index % count) + count) % count;
    // Coordinates are relative to the surface, which can be larger than the picture, so padding
    // stays outside the cells.
    const float u = static_cast<float>(image_->width) / static_cast<float>(image_->texture->surfaceWidth) / static_cast<float>(cells_);
    const float v = static_cast<float>(image_->height) / static_cast<float>(image_->texture->surfaceHeight) / static_cast<float>(cells_);
    const float column = static_cast<float>(index % cells_), row = static_cast<float>(index / cells_);
    return {column * u, row * v, (column + 1) * u, (row + 1) * v};
}

void D3DFont_UserIcon::DrawCell(std::int32_t index, const D3DRECTF& d, D3DCOLOR tint) const
{
    if (!image_) return;
    const D3DRECTF uv = CellUv(index);
    // Direct3D 9 samples at pixel centres; the half-pixel shift lines texels up with pixels.
    const float l = d.left - 0.5f, t = d.top - 0.5f, r = d.right - 0.5f, b = d.bottom - 0.5f;
    const rothmel::menu2::appearance_vertex_t quad[4] = {
        {l, t, 0, 1, tint, uv.left, uv.top},
        {r, t, 0, 1, tint, uv.right, uv.top},
        {r, b, 0, 1, tint, uv.right, uv.bottom},
        {l, b, 0, 1, tint, uv.left, uv.bottom},
    };
    const rothmel::menu2::scoped_texture_t texture(image_->texture->texture);
    rothmel::menu2::DrawQuads(quad, 1);
}

namespace rothmel::ui {

void InstallIconSheets()
{
    font_icon_hook_t& hook = FontIconHook();
    hook.has_texture = [](D3DFont_UserIcon* set) { return set != nullptr && set->has_texture(); };
    hook.draw_cell = [](D3DFont_UserIcon* set, std::int32_t index, const D3DRECTF& destination, D3DCOLOR tint) {
        // A null set fails, but one without a picture reports S_OK and draws nothing.
        if (set == nullptr) return E_FAIL;
        set->DrawCell(index, destination, tint);
        return S_OK;
    };
}

}  // namespace rothmel::ui
