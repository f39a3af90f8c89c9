/*
 * Paints one frame of the story scene. DrawScene clears the back buffer, fills the visual area
 * with the background colour unless a process was drawn under the scene, then draws the sorted
 * scene list and last the curtain bars. The order is the layering: what comes later covers what
 * came before. SceneDraw holds the settings that persist between frames, among them the curtain's
 * direction.
 */
#include "script/scene_draw.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/process.h"
#include "graphics/device/d3d_application.h"
#include "script/scene_list.h"
#include "script/scene_state.h"

namespace {

constexpr std::uint32_t kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Laid out as kScreenFvf tells Direct3D to read it: position with rhw, diffuse colour, one texture
// coordinate pair. The two must change together.
struct BarVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};

void SetViewport(IDirect3DDevice9Ex* device, float left, float top, float right, float bottom)
{
    // Takes edges, while the viewport wants a size. Negative values become 0 first, as casting
    // them to unsigned is undefined.
    D3DVIEWPORT9 viewport{static_cast<std::uint32_t>(std::max(0.0f, left)), static_cast<std::uint32_t>(std::max(0.0f, top)),
                          static_cast<std::uint32_t>(std::max(0.0f, right - left)),
                          static_cast<std::uint32_t>(std::max(0.0f, bottom - top)), 0.0f, 1.0f};
    device->SetViewport(&viewport);
}

// The first visible process other than the scene's own and the system menu, drawn under the scene.
bool DrawProcessUnderScene()
{
    for (CProcess* process : ProcessList()) {
        if (process->drawEnabled == 0 || process->Name() == "Script" || process->Name() == "SystemMenu")
            continue;
        process->Draw();
        // True makes DrawScene leave out the background fill, which would cover the process.
        return true;
    }
    return false;
}

void SetSceneStates(IDirect3DDevice9Ex* device)
{
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

void DrawEntry(IDirect3DDevice9Ex* device, SceneEntry& entry)
{
    if (entry.layer != nullptr) {
        CLayer* layer = entry.layer;
        // The upload has to come before Draw for this frame to show the new pixels. The mark is
        // cleared even when a texture is missing, so the upload is not tried again until it is set
        // anew.
        if (layer->uploadPending) {
            layer->uploadPending = false;
            if (layer->sourceTexture != nullptr && layer->texture != nullptr)
                device->UpdateTexture(layer->sourceTexture->texture, layer->texture->texture);
        }
        layer->Draw(true);
    } else if (entry.sprite != nullptr && (entry.sprite->flags & sprite::kSpriteShown) != 0) {
        entry.sprite->Draw(true);
    }
}

// Blended quads, not colour fills, so that the bars fade in.
void FillBar(IDirect3DDevice9Ex* device, float left, float top, float right, float bottom, std::uint32_t colour)
{
    if (right <= left || bottom <= top)
        return;
    // Direct3D 9 puts pixel centres on whole coordinates, hence the half-pixel shift. The corners
    // run in strip order: top left, top right, bottom left, bottom right.
    const std::array<BarVertex, 4> quad = {{{left - 0.5f, top - 0.5f, 0.0f, 1.0f, colour, 0.0f, 0.0f},
                                            {right - 0.5f, top - 0.5f, 0.0f, 1.0f, colour, 0.0f, 0.0f},
                                            {left - 0.5f, bottom - 0.5f, 0.0f, 1.0f, colour, 0.0f, 0.0f},
                                            {right - 0.5f, bottom - 0.5f, 0.0f, 1.0f, colour, 0.0f, 0.0f}}};
    device->SetTexture(0, nullptr);
    device->SetFVF(kScreenFvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(BarVertex));
}

void DrawCurtain(IDirect3DDevice9Ex* device, float width, float height)
{
    const CurtainShade shade = CurtainShadeAt(SceneState.curtain_wait, SceneDraw().curtainClosing);
    const std::uint32_t colour = shade.alpha << 24;
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    const SceneScreen screen = CurrentSceneScreen();
    // Bars grow inwards from the screen's edges: with width 1280, a visual area from 160 to 1120
    // and reach 0.5, they cover 0 to 80 and 1200 to 1280. Without a left or top margin of at least
    // 1 nothing is drawn.
    if (screen.visualLeft >= 1.0f) {
        FillBar(device, 0.0f, 0.0f, shade.reach * screen.visualLeft, height, colour);
        FillBar(device, width - shade.reach * (width - screen.visualRight), 0.0f, width, height, colour);
    } else if (screen.visualTop >= 1.0f) {
        FillBar(device, 0.0f, 0.0f, width, shade.reach * screen.visualTop, colour);
        FillBar(device, 0.0f, height - shade.reach * (height - screen.visualBottom), width, height, colour);
    }
}

} // namespace

SceneDrawState& SceneDraw()
{
    static SceneDrawState state;
    return state;
}

CurtainShade CurtainShadeAt(double curtainTime, bool closing)
{
    // Half a second runs the whole course. A time of 0.2 gives t = 0.4, alpha 102 and reach 0.8;
    // when closing it gives 0.6, 153 and 1.
    double t = closing ? 1.0 - 2.0 * curtainTime : 2.0 * curtainTime;
    // clamp would let a NaN through to lround, which has no defined result for it.
    if (!std::isfinite(t))
        t = 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return {static_cast<std::uint32_t>(std::lround(t * 255.0)), static_cast<float>(std::min(1.0, 2.0 * t))};
}

void DrawScene(double scale)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr || d3dApplication == nullptr)
        return;
    const float width = static_cast<float>(d3dApplication->presentParams.BackBufferWidth);
    const float height = static_cast<float>(d3dApplication->presentParams.BackBufferHeight);
    SetViewport(device, 0.0f, 0.0f, width, height);
    // Clear is limited to the viewport, so the full one is set first and the smaller one only for
    // the background colour; it is widened again before the entries, which would otherwise be
    // clipped.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    if (!DrawProcessUnderScene()) {
        const SceneScreen screen = CurrentSceneScreen();
        const auto s = static_cast<float>(scale);
        SetViewport(device, screen.visualLeft * s, screen.visualTop * s, screen.visualRight * s, screen.visualBottom * s);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, SceneDraw().backgroundColour, 1.0f, 0);
        SetViewport(device, 0.0f, 0.0f, width, height);
    }
    SetSceneStates(device);
    SortSceneList();
    for (SceneEntry& entry : SceneList())
        DrawEntry(device, entry);
    // When closing, the bars are fully opaque at time 0 and must be drawn even then; in the other
    // direction they are invisible at 0.
    if (SceneState.curtain_wait != 0.0 || SceneDraw().curtainClosing)
        DrawCurtain(device, width, height);
}
