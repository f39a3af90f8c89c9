// ISprite's screen-space draw: the current frame's cells as quads, mirrored, scaled, turned by
// the cells' and the sprite's rotations, with the blend and filter states each cell needs.
#include <cmath>

#include "app/settings_values.h"
#include "base/debug_log.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "script/host/script_arguments.h"
#include "script/sprite/screen_fvf.h"
#include "script/sprite/sprite.h"
#include "script/sprite/sprite_turn.h"

namespace sprite {
namespace {

// Tested against flags in SetFilter: when mipmapping applies, a set bit picks the nearest mip
// level and a clear bit blends between levels.
constexpr std::uint32_t kPointMipFlag = 0x1000;

// Drawn with kScreenFvf and sizeof(ScreenVertex) as the stride, so the order and size of the
// fields must stay matched to that format.
struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};

// Modes 2, 3 and 4 add to the target, multiply it by the source colour, or multiply it by the
// inverted source colour. Any other value falls through to ordinary alpha blending.
void SetBlend(IDirect3DDevice9Ex* device, std::int32_t mode)
{
    std::uint32_t source = D3DBLEND_SRCALPHA;
    std::uint32_t destination = D3DBLEND_INVSRCALPHA;
    if (mode == 2) {
        destination = D3DBLEND_ONE;
    } else if (mode == 3) {
        source = D3DBLEND_ZERO;
        destination = D3DBLEND_SRCCOLOR;
    } else if (mode == 4) {
        source = D3DBLEND_ZERO;
        destination = D3DBLEND_INVSRCCOLOR;
    }
    device->SetRenderState(D3DRS_SRCBLEND, source);
    device->SetRenderState(D3DRS_DESTBLEND, destination);
}

// Truncation goes toward zero, so 2.7 gives 2 and -2.7 gives -2.
float Whole(float value, bool subpixel) { return subpixel ? value : std::trunc(value); }

} // namespace

// A texture mode of 2 or 3 beats the sprite's own mode, and a sprite mode of 5 hands the choice to
// the texture. Sprite mode 1 with texture mode 3 gives 3, but with texture mode 4 it gives 1. The
// index is in range because loading drops cells whose texture the file lacks.
std::int32_t ISprite::EffectiveBlend(const SpriteCell& cell) const
{
    const std::int32_t textureMode = data->contents.textures[cell.texture].blendMode;
    return blendMode == 5 || textureMode == 2 || textureMode == 3 ? textureMode : blendMode;
}

void ISprite::Draw(bool setBlend)
{
    if (data == nullptr)
        return;
    IDirect3DDevice9Ex* device = D3D_Device();
    // The rectangle starts inside out so that the first cell replaces all four sides. When no cell
    // belongs to the current frame it stays that way, with left greater than right.
    bounds = RECT{0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF, -0x7FFFFFFF};
    const bool mirrorX = (flags & kSpriteMirrorX) != 0;
    const bool mirrorY = (flags & kSpriteMirrorY) != 0;
    const bool subpixel = (flags & kSpriteSubpixel) != 0;
    const float depth = (flags & kSpriteUseDepth) != 0 ? z : 0.0f;
    // The first drawn cell settles the pivot and the later ones reuse it, so that the cells of a
    // frame turn about one common point.
    float pivot = pivotY;
    bool pivotFixed = false;
    // States are set once for the cells that share them; the mip filter comes back afterwards.
    std::int32_t blendSet = -1;
    bool filterSet = false;
    std::uint32_t savedMip = 0;
    for (const SpriteCell& cell : data->contents.cells) {
        if (static_cast<std::int32_t>(cell.frame) != currentFrame)
            continue;
        D3DTexture* texture = data->textures[cell.texture];
        if (device != nullptr && setBlend && EffectiveBlend(cell) != blendSet) {
            blendSet = EffectiveBlend(cell);
            SetBlend(device, blendSet);
        }
        // A filter of 0 leaves the device's sampler states as they are. Otherwise they are set at
        // the first matching cell, which is also when savedMip is filled.
        if (device != nullptr && filter != 0 && !filterSet) {
            filterSet = true;
            SetFilter(device, savedMip);
        }
        const float width = static_cast<float>(cell.right - cell.left);
        const float height = static_cast<float>(cell.bottom - cell.top);
        D3DRECTF source{static_cast<float>(cell.left), static_cast<float>(cell.top), static_cast<float>(cell.right),
                        static_cast<float>(cell.bottom)};
        float offsetX = static_cast<float>(cell.offsetX);
        float offsetY = static_cast<float>(cell.offsetY);
        if (mirrorX) {
            std::swap(source.left, source.right);
            // Mirrors the cell about the sprite's position. An offset of -10 with width 30 covers
            // -10 to 20, and becomes -(-10 + 30) = -20, covering -20 to 10.
            offsetX = -(offsetX + width);
        }
        if (mirrorY) {
            std::swap(source.top, source.bottom);
            offsetY = -(offsetY + height);
        }
        const float px = Whole(x, subpixel);
        const float py = Whole(y, subpixel);
        // Position and offsets are cut to whole pixels separately, so the quad keeps its size
        // while the sprite moves by fractions. With x 10.6 and a scaled offset of 4.5 the edge is
        // 10 + 4 = 14, where cutting the sum would give 15.
        const D3DRECTF quad{px + Whole(offsetX * scaleX, subpixel), py + Whole(offsetY * scaleY, subpixel),
                            px + Whole((offsetX + width) * scaleX, subpixel),
                            py + Whole((offsetY + height) * scaleY, subpixel)};
        if (!pivotFixed) {
            // NaN stands for the middle of the first cell. Otherwise a positive pivotY lies above
            // the position, or below it when mirrored: y 100, pivotY 20 and scaleY 2 give 60,
            // mirrored 140.
            pivot = std::isnan(pivotY) ? (quad.top + quad.bottom) / 2.0f
                                       : y + (mirrorY ? pivotY : -pivotY) * scaleY;
            pivotFixed = true;
        }

        const bool turned = rotation != 0.0f || cell.rotationX != 0.0f || cell.rotationY != 0.0f || cell.rotationZ != 0.0f;
        if (!turned) {
            // D3D_DrawTexture gets no depth argument, so the depth goes through this global, which
            // is put back at once for other users.
            const float savedDepth = D3D_ScreenDepth;
            D3D_ScreenDepth = depth;
            D3D_DrawTexture(texture, quad, &source, colour, 0.0f);
            D3D_ScreenDepth = savedDepth;
        } else {
            DrawTurned(texture, quad, source, cell, pivot, depth);
        }

        // Positions may come from script numbers: the bounds saturate and take NaN as 0.
        bounds.left = std::min(bounds.left, SaturateToInt32(std::min(quad.left, quad.right)));
        bounds.top = std::min(bounds.top, SaturateToInt32(std::min(quad.top, quad.bottom)));
        bounds.right = std::max(bounds.right, SaturateToInt32(std::max(quad.left, quad.right)));
        bounds.bottom = std::max(bounds.bottom, SaturateToInt32(std::max(quad.top, quad.bottom)));
    }
    // filterSet becomes true only with a device present, so the pointer needs no further test
    // here.
    if (filterSet)
        device->SetSamplerState(0, D3DSAMP_MIPFILTER, savedMip);
    // Set even when no cell belonged to the current frame. Only missing data leaves it untouched.
    drawn = 1;
}

// Reads the old mip filter into savedMip before replacing it, and Draw relies on that order to
// restore it. Mip levels are used only when the setting is on and the filter is better than point
// sampling (1).
void ISprite::SetFilter(IDirect3DDevice9Ex* device, std::uint32_t& savedMip) const
{
    device->SetSamplerState(0, D3DSAMP_MINFILTER, static_cast<std::uint32_t>(filter));
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, static_cast<std::uint32_t>(filter));
    device->GetSamplerState(0, D3DSAMP_MIPFILTER, &savedMip);
    std::uint32_t mip = D3DTEXF_NONE;
    if (mainSettings.MipMap != 0 && filter > 1)
        mip = (flags & kPointMipFlag) != 0 ? D3DTEXF_POINT : D3DTEXF_LINEAR;
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, mip);
}

void ISprite::DrawTurned(D3DTexture* texture, const D3DRECTF& quad, const D3DRECTF& source, const SpriteCell& cell,
                         float pivot, float depth) const
{
    const bool mirrorX = (flags & kSpriteMirrorX) != 0;
    const bool mirrorY = (flags & kSpriteMirrorY) != 0;
    // A size of 1 stands in for a missing texture or a zero size, which keeps the divisions below
    // defined.
    const float imageWidth = texture != nullptr && texture->imageWidth != 0 ? static_cast<float>(texture->imageWidth) : 1.0f;
    const float imageHeight = texture != nullptr && texture->imageHeight != 0 ? static_cast<float>(texture->imageHeight) : 1.0f;
    ScreenVertex v[4] = {
        {quad.left, quad.top, depth, 1.0f, colour, source.left / imageWidth, source.top / imageHeight},
        {quad.right, quad.top, depth, 1.0f, colour, source.right / imageWidth, source.top / imageHeight},
        {quad.left, quad.bottom, depth, 1.0f, colour, source.left / imageWidth, source.bottom / imageHeight},
        {quad.right, quad.bottom, depth, 1.0f, colour, source.right / imageWidth, source.bottom / imageHeight},
    };
    CellTurn turn;
    // Mirroring reverses the sense of a rotation. Roll is reversed by each mirror, so two cancel
    // out: a rotationZ of 30 is passed as -30 plain, 30 with one mirror and -30 with both.
    turn.yaw = mirrorX ? -cell.rotationY : cell.rotationY;
    turn.pitch = mirrorY ? cell.rotationX : -cell.rotationX;
    turn.roll = mirrorX == mirrorY ? -cell.rotationZ : cell.rotationZ;
    turn.centreX = (quad.left + quad.right) / 2.0f;
    turn.centreY = (quad.top + quad.bottom) / 2.0f;
    turn.spriteRotation = rotation;
    turn.pivotX = x;
    turn.pivotY = pivot;
    for (ScreenVertex& vertex : v) {
        TurnPoint(vertex.x, vertex.y, turn);
        // Direct3D 9 puts pixel centres on whole coordinates, so half a pixel is taken off to line
        // texels up with pixels. It comes after the turn, which must work on the same coordinates
        // as its centre and pivot.
        vertex.x -= 0.5f;
        vertex.y -= 0.5f;
    }
    const HRESULT result = D3D_DrawTextureVertices(texture, kScreenFvf, v, sizeof(ScreenVertex));
    if (FAILED(result))
        DebugPrintf("%s: %s", "D3D_SetTexture", HResultToName(result));
}

} // namespace sprite
