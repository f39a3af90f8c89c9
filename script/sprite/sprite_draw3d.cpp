// ISprite's draw into the 3D scene: each cell of the current frame as a quad facing the screen or
// standing upright in the world (cut off at the ground plane), projected through the scene's
// view and drawn unlit as screen vertices, or lit by the scene's strongest lights through one
// normal.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "app/settings_values.h"
#include "base/debug_log.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "script/sprite/screen_fvf.h"
#include "script/sprite/sprite.h"
#include "script/sprite/sprite_turn.h"

namespace sprite {
namespace {

// Describes LitVertex field by field: position, normal, one texture coordinate pair. Change the
// two together.
constexpr std::uint32_t kLitFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
// LightNormal looks at device light slots 0 to 7 only, so a light in a higher slot has no say in
// the normal.
constexpr std::size_t kLightSlots = 8;
// World z added per unit of height above the base, before depthFactor. A top edge 4 units up moves
// by 0.6 at a factor of 1.
constexpr float kLeanPerUnit = 0.15f;
// World z between successive cells of a sprite, before depthFactor, which keeps overlapping cells
// from sharing one depth.
constexpr float kCellSpacing = 1.75f;
constexpr std::uint32_t kSpritePointMip = 0x1000;

struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

// A corner in the world with its texture coordinates.
struct WorldCorner {
    D3DXVECTOR3 at;
    float u, v;
};

// The w here is the raw one from the transform and can be 0 or negative, so users test it before
// dividing.
struct Projected {
    D3DXVECTOR3 screen;
    float w;
};

// Divides by w to reach screen coordinates. A w of 0 is replaced by 1 for the division only, and
// the caller still receives the 0.
Projected Project(const D3DXVECTOR3& point)
{
    const D3DXVECTOR4 in(point.x, point.y, point.z, 1.0f);
    D3DXVECTOR4 out;
    D3DXVec4Transform(&out, &in, &d3dApplication->toScreen);
    const float w = out.w != 0.0f ? out.w : 1.0f;
    return {D3DXVECTOR3(out.x / w, out.y / w, out.z / w), out.w};
}

// The quad cut by the ground plane: the part on the plane's positive side, as a convex fan.
std::vector<WorldCorner> CutAtGround(const std::array<WorldCorner, 4>& quad, const D3DXPLANE& ground)
{
    std::vector<WorldCorner> kept;
    for (std::size_t i = 0; i < quad.size(); ++i) {
        const WorldCorner& a = quad[i];
        const WorldCorner& b = quad[(i + 1) % quad.size()];
        const float da = D3DXPlaneDotCoord(&ground, &a.at);
        const float db = D3DXPlaneDotCoord(&ground, &b.at);
        // Walks the edges in order and keeps each corner on or above the plane, adding a point
        // where an edge crosses it. The order of the corners survives, which a triangle fan needs.
        // A quad wholly below gives an empty list, and one with a single corner below gives five
        // points.
        if (da >= 0.0f)
            kept.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f)) {
            // The two distances lie on different sides of the test, so they differ and the divisor
            // is not 0. With da 3 and db -1, t is 0.75, and the texture coordinates are cut at the
            // same fraction as the position.
            const float t = da / (da - db);
            kept.push_back({a.at + (b.at - a.at) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t});
        }
    }
    return kept;
}

// Weighs a light by the lightness of its diffuse colour, the mean of its largest and smallest
// channel, times the distance falloff. A colour of 1.0, 0.5, 0.0 counts as 0.5. Directional lights
// have no falloff, and spot lights are treated like point lights, without regard to their cone.
float LightIntensity(const D3DLIGHT9& light, const D3DXVECTOR3& at)
{
    float attenuation = 1.0f;
    if (light.Type != D3DLIGHT_DIRECTIONAL) {
        const D3DXVECTOR3 offset = at - D3DXVECTOR3(light.Position.x, light.Position.y, light.Position.z);
        const float distance = D3DXVec3Length(&offset);
        if (distance > light.Range)
            return 0.0f;
        const float falloff = light.Attenuation0 + light.Attenuation1 * distance +
                              light.Attenuation2 * distance * distance;
        // A falloff of 0 or less counts as no light, so there is no division by zero.
        attenuation = falloff > 0.0f ? 1.0f / falloff : 0.0f;
    }
    const D3DCOLORVALUE& c = light.Diffuse;
    return attenuation * (std::max({c.r, c.g, c.b}) + std::min({c.r, c.g, c.b})) / 2.0f;
}

// One normal for the sprite: the directions toward the lit lights, each averaged with the
// direction toward the camera, blended by their share of the light.
D3DXVECTOR3 LightNormal(IDirect3DDevice9Ex* device, const D3DXVECTOR3& at, const D3DXVECTOR3& forward)
{
    struct Lit {
        float intensity;
        D3DXVECTOR3 toward;
    };
    std::vector<Lit> lights;
    for (std::uint32_t slot = 0; slot < kLightSlots; ++slot) {
        std::int32_t enabled = 0;
        D3DLIGHT9 light{};
        // A slot that is off or cannot be read is passed over, and the rest still count.
        if (FAILED(device->GetLightEnable(slot, &enabled)) || enabled == 0 || FAILED(device->GetLight(slot, &light)))
            continue;
        const float intensity = LightIntensity(light, at);
        // Only positive intensities enter the list, so the total below is above 0 whenever the
        // list has an entry.
        if (intensity <= 0.0f)
            continue;
        // A directional light stores the way its light travels, so it is negated to point back at
        // the source. For other lights the direction runs from the sprite to the light's position.
        D3DXVECTOR3 toward = light.Type == D3DLIGHT_DIRECTIONAL
                                 ? -D3DXVECTOR3(light.Direction.x, light.Direction.y, light.Direction.z)
                                 : D3DXVECTOR3(light.Position.x, light.Position.y, light.Position.z) - at;
        D3DXVec3Normalize(&toward, &toward);
        lights.push_back({intensity, toward});
    }
    std::stable_sort(lights.begin(), lights.end(), [](const Lit& a, const Lit& b) { return a.intensity > b.intensity; });
    const D3DXVECTOR3 toCamera = -forward;
    float total = 0.0f;
    for (const Lit& light : lights)
        total += light.intensity;
    // Without any light the normal faces the camera.
    D3DXVECTOR3 normal = toCamera;
    if (total > 0.0f) {
        // The weights add up to 1: lights of intensity 3 and 1 contribute 0.75 and 0.25 of their
        // half-way directions.
        normal = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        for (const Lit& light : lights)
            normal += (light.toward + toCamera) * 0.5f * (light.intensity / total);
    }
    // Opposite directions can cancel out to a zero vector, which has no direction to normalise and
    // is returned as it is.
    if (D3DXVec3Length(&normal) > 0.0f)
        D3DXVec3Normalize(&normal, &normal);
    return normal;
}

// Brightness scales red, green and blue but not alpha. Colour 0x80FF0000 at brightness 0.5 gives
// red 0.5 and alpha 128/255, about 0.5.
D3DMATERIAL9 SpriteMaterial(std::uint32_t colour, float brightness)
{
    const auto channel = [&](int shift) { return static_cast<float>(colour >> shift & 0xFFu) * brightness / 255.0f; };
    const D3DCOLORVALUE value{channel(16), channel(8), channel(0), static_cast<float>(colour >> 24) / 255.0f};
    D3DMATERIAL9 material{};
    material.Diffuse = value;
    material.Ambient = value;
    return material;
}

void LogTexture(HRESULT result)
{
    if (FAILED(result))
        DebugPrintf("%s: %s", "D3D_SetTexture", HResultToName(result));
}

} // namespace

// Selects the cells of one blend pass. Mode 5 takes every cell whose texture mode is below 5,
// whatever the sprite's own mode, and other modes take cells whose effective mode equals it.
// Draw3D sets no blend state, so the caller must have set the one that fits the pass.
bool ISprite::DrawsIn3D(const SpriteCell& cell, std::int32_t mode) const
{
    const std::int32_t textureMode = data->contents.textures[cell.texture].blendMode;
    return mode == 5 ? textureMode < 5 : EffectiveBlend(cell) == mode;
}

// Computes the final screen polygon of each cell that belongs to the frame and the mode, and hands
// it to visit. Draw3D and GetProjectedRects share it, so the reported rectangles match what is
// drawn. Both check data and d3dApplication first, as this method does not. False means that the
// depth range rejected the whole sprite and visit was never called.
bool ISprite::ForEachProjectedCell(std::int32_t mode, const ProjectedCellVisitor& visit) const
{
    const D3DApplication& app = *d3dApplication;
    const D3DXVECTOR3 world(x + moveX, y + moveY, z + moveZ);
    D3DXVECTOR4 clip;
    const D3DXVECTOR4 point(world.x, world.y, world.z, 1.0f);
    D3DXVec4Transform(&clip, &point, &app.viewProj);
    const float depth = clip.w != 0.0f ? clip.z / clip.w : clip.z;
    // Written as a negated range test so that a NaN depth is rejected too, as every comparison
    // with NaN is false.
    if ((flags & kSpriteAnyDepth) == 0 && !(depth >= app.depthRangeNear && depth <= app.depthRangeFar))
        return false;
    const bool mirrorX = (flags & kSpriteMirrorX) != 0;
    const bool mirrorY = (flags & kSpriteMirrorY) != 0;
    // In the 3D draw kSpriteSubpixel also means upright, and it alone asks for the cut at the
    // ground.
    const bool upright = (flags & (kSpriteUpright | kSpriteSubpixel)) != 0;
    const bool cutAtGround = (flags & kSpriteSubpixel) != 0 && app.hasGroundPlane;
    // A positive cameraPull moves the quads against the view direction, toward the camera. The
    // depth test above and the pivot below still use the position without the pull.
    const D3DXVECTOR3 base = world - app.viewDir * cameraPull;
    const float perUnit = pixelsPerUnit != 0.0f ? pixelsPerUnit : 1.0f;
    const Projected centre = Project(world);
    float pivot = pivotY;
    bool pivotFixed = false;
    // Counts the cells handed to visit, not the cells of the file, so skipped cells take no step
    // in depth.
    std::int32_t place = 0;
    for (const SpriteCell& cell : data->contents.cells) {
        if (static_cast<std::int32_t>(cell.frame) != currentFrame || !DrawsIn3D(cell, mode))
            continue;
        D3DTexture* texture = data->textures[cell.texture];
        const float imageWidth = texture != nullptr && texture->imageWidth != 0 ? static_cast<float>(texture->imageWidth) : 1.0f;
        const float imageHeight = texture != nullptr && texture->imageHeight != 0 ? static_cast<float>(texture->imageHeight) : 1.0f;
        const float width = static_cast<float>(cell.right - cell.left);
        const float height = static_cast<float>(cell.bottom - cell.top);
        float u0 = static_cast<float>(cell.left) / imageWidth, u1 = static_cast<float>(cell.right) / imageWidth;
        float v0 = static_cast<float>(cell.top) / imageHeight, v1 = static_cast<float>(cell.bottom) / imageHeight;
        float offsetX = static_cast<float>(cell.offsetX);
        float offsetY = static_cast<float>(cell.offsetY);
        if (mirrorX) {
            std::swap(u0, u1);
            offsetX = -(offsetX + width);
        }
        if (mirrorY) {
            std::swap(v0, v1);
            offsetY = -(offsetY + height);
        }
        // World units: x to the right, y up (picture rows run down).
        const float left = offsetX * scaleX / perUnit;
        const float right = (offsetX + width) * scaleX / perUnit;
        // With offsetY -40, height 50, scaleY 1 and 10 pixels per unit, top is 4 and bottom is -1:
        // the cell reaches 4 units above its base and 1 below.
        const float top = -offsetY * scaleY / perUnit;
        const float bottom = -(offsetY + height) * scaleY / perUnit;
        // Each later cell lies further toward smaller z. The third one, place 2, is moved by -3.5
        // at a depthFactor of 1.
        const float lift = -kCellSpacing * static_cast<float>(place) * depthFactor;
        const auto lean = [&](float dy) { return base.z + dy * kLeanPerUnit * depthFactor + lift; };
        std::array<WorldCorner, 4> quad;  // top-left, top-right, bottom-right, bottom-left
        if (!upright) {
            // Facing the screen: the top and bottom points are projected, the width comes from
            // the projection scale at each one's distance.
            const Projected high = Project(D3DXVECTOR3(base.x, base.y + top, lean(top)));
            const Projected low = Project(D3DXVECTOR3(base.x, base.y + bottom, lean(bottom)));
            // Screen pixels per picture pixel at the depth of the top edge. With pixelScale 800, w
            // 400 and the scales at 1, each picture pixel covers 2 screen pixels. Top and bottom
            // have their own value because the lean puts them at different depths.
            const float topScale = scaleX * app.pixelScale / (high.w != 0.0f ? high.w : 1.0f) / perUnit;
            const float lowScale = scaleX * app.pixelScale / (low.w != 0.0f ? low.w : 1.0f) / perUnit;
            std::array<ProjectedCorner, 4> corners{{
                {high.screen.x + offsetX * topScale, high.screen.y, high.screen.z, 1.0f / high.w, colour, u0, v0},
                {high.screen.x + (offsetX + width) * topScale, high.screen.y, high.screen.z, 1.0f / high.w, colour, u1, v0},
                {low.screen.x + (offsetX + width) * lowScale, low.screen.y, low.screen.z, 1.0f / low.w, colour, u1, v1},
                {low.screen.x + offsetX * lowScale, low.screen.y, low.screen.z, 1.0f / low.w, colour, u0, v1},
            }};
            // The corners go back into the world so that both kinds of quad can pass through the
            // same ground cut and projection below.
            for (std::size_t i = 0; i < 4; ++i) {
                D3DXVECTOR3 screen(corners[i].x, corners[i].y, corners[i].z);
                D3DXVECTOR3 back;
                D3DXVec3TransformCoord(&back, &screen, &app.fromScreen);
                quad[i] = {back, corners[i].u, corners[i].v};
            }
        } else {
            // Standing upright: the bottom edge comes toward the camera by how far it looks down,
            // so the cell leans back to face it whichever way along z the camera looks; moved
            // away, it would lie almost along the line of sight and show as a sliver.
            const float reach = (1.0f - std::fabs(app.viewDir.y)) * std::numbers::pi_v<float> * (top - bottom);
            const float sink = app.viewDir.z > 0.0f ? -reach : reach;
            quad = {{{D3DXVECTOR3(base.x + left, base.y + top, lean(top)), u0, v0},
                     {D3DXVECTOR3(base.x + right, base.y + top, lean(top)), u1, v0},
                     {D3DXVECTOR3(base.x + right, base.y + bottom, lean(bottom) + sink), u1, v1},
                     {D3DXVECTOR3(base.x + left, base.y + bottom, lean(bottom) + sink), u0, v1}}};
            // The cell's own scale works about the middle of its quad, so the cell grows in place.
            // Depth follows scaleY because the leaning height runs along z as well as y.
            if (cell.scaleX != 1.0f || cell.scaleY != 1.0f) {
                D3DXVECTOR3 middle(0.0f, 0.0f, 0.0f);
                for (const WorldCorner& corner : quad)
                    middle += corner.at * 0.25f;
                for (WorldCorner& corner : quad) {
                    corner.at.x = middle.x + (corner.at.x - middle.x) * cell.scaleX;
                    corner.at.y = middle.y + (corner.at.y - middle.y) * cell.scaleY;
                    corner.at.z = middle.z + (corner.at.z - middle.z) * cell.scaleY;
                }
            }
        }
        const std::vector<WorldCorner> shape =
            cutAtGround ? CutAtGround(quad, app.groundPlane) : std::vector<WorldCorner>(quad.begin(), quad.end());
        // A fan needs three corners, and Draw3D subtracts 2 from the count, so smaller shapes must
        // not reach visit. Skipping here also leaves place and the pivot for the next cell.
        if (shape.size() < 3)
            continue;
        std::vector<ProjectedCorner> screen;
        for (const WorldCorner& corner : shape) {
            const Projected p = Project(corner.at);
            screen.push_back({p.screen.x, p.screen.y, p.screen.z, p.w != 0.0f ? 1.0f / p.w : 1.0f, colour, corner.u, corner.v});
        }
        // Starting from the first corner is possible because the shape has at least three.
        float minY = screen.front().y, maxY = screen.front().y, minX = screen.front().x, maxX = screen.front().x;
        for (const ProjectedCorner& v : screen) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        if (!pivotFixed) {
            // The rule is that of the screen-space draw, measured from the projected position. The
            // distance is in screen pixels and does not shrink with depth: a centre at 300 with
            // pivotY 20 and scaleY 2 puts the pivot at 260.
            pivot = std::isnan(pivotY) ? (minY + maxY) / 2.0f : centre.screen.y + (mirrorY ? pivotY : -pivotY) * scaleY;
            pivotFixed = true;
        }
        const bool turned = rotation != 0.0f || cell.rotationX != 0.0f || cell.rotationY != 0.0f || cell.rotationZ != 0.0f;
        // The turn happens on the screen after projection and changes x and y only. It follows the
        // ground cut, so a cut edge turns along with its cell.
        if (turned) {
            CellTurn turn;
            turn.yaw = mirrorX ? -cell.rotationY : cell.rotationY;
            turn.pitch = mirrorY ? cell.rotationX : -cell.rotationX;
            turn.roll = mirrorX == mirrorY ? -cell.rotationZ : cell.rotationZ;
            turn.centreX = (minX + maxX) / 2.0f;
            turn.centreY = (minY + maxY) / 2.0f;
            turn.spriteRotation = rotation;
            turn.pivotX = centre.screen.x;
            turn.pivotY = pivot;
            for (ProjectedCorner& v : screen)
                TurnPoint(v.x, v.y, turn);
        }
        // The corner list lives only for this call, so a visitor must copy whatever it wants to
        // keep.
        visit(cell, screen);
        ++place;
    }
    return true;
}

// Draws the cells of one blend mode, taking the states it changes from the device and putting them
// back at the end. A fully transparent colour returns early and leaves drawn untouched.
void ISprite::Draw3D(std::int32_t mode)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (data == nullptr || device == nullptr || d3dApplication == nullptr || (colour >> 24) == 0)
        return;
    const D3DApplication& app = *d3dApplication;
    const bool lit = (flags & kSpriteLit) != 0;
    std::uint32_t savedCull = 0;
    std::uint32_t savedMip = 0;
    std::uint32_t minFilter = 0;
    D3DMATERIAL9 savedMaterial{};
    device->GetRenderState(D3DRS_CULLMODE, &savedCull);
    // A negative scale swaps the sides of a quad and reverses its winding, so culling would drop
    // it.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->GetSamplerState(0, D3DSAMP_MIPFILTER, &savedMip);
    device->GetSamplerState(0, D3DSAMP_MINFILTER, &minFilter);
    std::uint32_t mip = D3DTEXF_NONE;
    // Mip levels are used only if the sampler already filters better than point sampling when
    // minifying.
    if (mainSettings.MipMap != 0 && minFilter > D3DTEXF_POINT)
        mip = (flags & kSpritePointMip) != 0 ? D3DTEXF_POINT : D3DTEXF_LINEAR;
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, mip);
    D3DXVECTOR3 normal;
    if (lit) {
        device->GetMaterial(&savedMaterial);
        const D3DMATERIAL9 material = SpriteMaterial(colour, brightness);
        device->SetMaterial(&material);
        // Worked out once from the sprite's position, so the cells of a sprite share one normal
        // and are shaded evenly.
        normal = LightNormal(device, D3DXVECTOR3(x + moveX, y + moveY, z + moveZ), app.viewDir);
    }
    const bool placed = ForEachProjectedCell(mode, [&](const SpriteCell& cell, std::vector<ProjectedCorner>& screen) {
        D3DTexture* texture = data->textures[cell.texture];
        LogTexture(device->SetTexture(0, texture != nullptr ? texture->texture : nullptr));
        // A fan of n corners has n - 2 triangles: 2 for a whole quad, 3 for one that the ground
        // cut left with five corners. The count is at least 3, so the subtraction cannot wrap.
        const auto triangles = static_cast<std::uint32_t>(screen.size() - 2);
        if (!lit) {
            device->SetFVF(kScreenFvf);
            device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, triangles, screen.data(), sizeof(ProjectedCorner));
        } else {
            std::vector<LitVertex> vertices;
            for (const ProjectedCorner& v : screen) {
                // Direct3D 9 does not light vertices that are already in screen space. The
                // finished corners are therefore taken back into the world, which keeps the turn
                // and the ground cut.
                const D3DXVECTOR3 at(v.x, v.y, v.z);
                D3DXVECTOR3 back;
                D3DXVec3TransformCoord(&back, &at, &app.fromScreen);
                vertices.push_back({back.x, back.y, back.z, normal.x, normal.y, normal.z, v.u, v.v});
            }
            D3DXMATRIX identity;
            D3DXMatrixIdentity(&identity);
            // The vertices are already in world coordinates, so the world transform must do
            // nothing. The scene's own is put back after each cell.
            device->SetTransform(D3DTS_WORLD, &identity);
            device->SetFVF(kLitFvf);
            device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, triangles, vertices.data(), sizeof(LitVertex));
            device->SetTransform(D3DTS_WORLD, &app.world);
        }
    });
    device->SetRenderState(D3DRS_CULLMODE, savedCull);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, savedMip);
    if (lit)
        device->SetMaterial(&savedMaterial);
    // Set once the sprite has passed the depth test, even if no cell matched the mode.
    if (placed)
        drawn = 1;
}

// Appends one rectangle per projected cell to rects without clearing it. Returns the greatest z
// among the corners, or 0 when there is none.
float ISprite::GetProjectedRects(std::int32_t mode, std::vector<RECT>& rects) const
{
    if (data == nullptr || d3dApplication == nullptr || (colour >> 24) == 0)
        return 0.0f;
    float deepest = 0.0f;
    bool any = false;
    ForEachProjectedCell(mode, [&](const SpriteCell&, std::vector<ProjectedCorner>& screen) {
        RECT rect{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
                  std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
        for (const ProjectedCorner& corner : screen) {
            // Rounded outward so that partly covered pixels count: corners from 10.2 to 19.6 give
            // 10 to 20.
            rect.left = std::min(rect.left, static_cast<std::int32_t>(std::floor(corner.x)));
            rect.top = std::min(rect.top, static_cast<std::int32_t>(std::floor(corner.y)));
            rect.right = std::max(rect.right, static_cast<std::int32_t>(std::ceil(corner.x)));
            rect.bottom = std::max(rect.bottom, static_cast<std::int32_t>(std::ceil(corner.y)));
            // The first corner replaces the initial 0, so a result below 0 is possible when every
            // z is negative.
            deepest = any ? std::max(deepest, corner.z) : corner.z;
            any = true;
        }
        rects.push_back(rect);
    });
    return deepest;
}

} // namespace sprite
