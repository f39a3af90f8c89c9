/*
 * Draws message text into one off-screen texture per window and lays it over the scene with three
 * blended planes. BeginWindowText comes first: it makes the layers when needed and selects the
 * texture as render target, which DrawTextRun relies on without setting it. DrawWindowTextLayers
 * then puts the planes on screen, after the caller has moved on from the text texture. Everything
 * lives in gLayers, which the window effect also reaches through GetWindowTextLayers to animate
 * the planes.
 */
#include "script/scene/message_text_layers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "base/debug_log.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/plane.h"
#include "graphics/device/texture.h"
#include "graphics/text/d3d_font.h"
#include "script/scene/message_window_effect.h"
#include "script/sprite/scene_list.h"

namespace {

// The shadow and mask planes multiply the scene by one minus this grey, so an unmodulated full
// mask texel (192 of 255) leaves about a quarter of the scene's brightness.
constexpr std::uint32_t kMaskColour = 0xFFC0C0C0;
constexpr int kShadowOffset = 2;

WindowTextLayers gLayers[2];

// Index 0 names the texture and 1 to 3 the planes, hence the i + 1 where planes are named.
const char16_t* LayerName(int window, int plane)
{
    static const char16_t* const kNames[2][4] = {
        {u"MSG", u"MSG SHADOW", u"MSG MASK", u"MSG WORD"},
        {u"UpperMSG", u"UpperMSG SHADOW", u"UpperMSG MASK", u"UpperMSG WORD"}};
    return kNames[window][plane];
}

bool MakeLayers(int window, std::int32_t top)
{
    WindowTextLayers& layers = gLayers[window];
    const SceneScreen screen = CurrentSceneScreen();
    const auto left = static_cast<std::int32_t>(screen.visualLeft);
    const auto width = static_cast<std::uint32_t>(std::max(1.0f, screen.visualRight - screen.visualLeft));
    // One image reaches from top to the screen's bottom. With a screen height of 720 and top 500
    // it is 220 high and the texture 440. The lower limit of 1 keeps the texture from having no
    // height.
    const std::int32_t imageHeight = std::max(1, screenHeight - top);
    if (FAILED(D3D_CreateTexture(&layers.texture, width, static_cast<std::uint32_t>(imageHeight * 2),
                                 D3DUSAGE_RENDERTARGET, D3DFMT_R5G6B5, D3DPOOL_DEFAULT)))
        D3D_CreateTexture(&layers.texture, width, static_cast<std::uint32_t>(imageHeight * 2), D3DUSAGE_RENDERTARGET,
                          D3DFMT_UNKNOWN, D3DPOOL_DEFAULT);
    // Tests the outcome itself, so it covers both attempts: the 16-bit format, then the one left
    // to D3DFMT_UNKNOWN.
    if (layers.texture == nullptr || layers.texture->Texture2D() == nullptr) {
        ReleaseWindowText(window);
        return false;
    }
    D3D_SetName(layers.texture, LayerName(window, 0));
    const RECT upper{0, 0, static_cast<std::int32_t>(width), imageHeight};
    const RECT lower{0, imageHeight, static_cast<std::int32_t>(width), imageHeight * 2};
    for (int i = 0; i < 3; ++i) {
        if (FAILED(D3D_CreatePlaneFromTexture(layers.texture, &layers.planes[i], i == 2 ? &lower : &upper))) {
            // Planes not made yet are still null and are skipped by the release, so a half-made
            // set can be dropped here.
            ReleaseWindowText(window);
            return false;
        }
        D3DPlane* plane = layers.planes[i];
        D3D_SetName(plane, LayerName(window, i + 1));
        const int offset = i == 0 ? kShadowOffset : 0;
        plane->position = D3DXVECTOR3(static_cast<float>(left + offset), static_cast<float>(top + offset), 0.0f);
        plane->flags |= kPlaneMoved;
        plane->filter = D3DTEXF_POINT;
        // Black texels change nothing under either blend: the first two planes scale the scene by
        // one minus the texel, the third adds the texel. This is why a cleared image is invisible
        // without any use of alpha.
        plane->srcBlend = i == 2 ? D3DBLEND_ONE : D3DBLEND_ZERO;
        plane->destBlend = i == 2 ? D3DBLEND_ONE : D3DBLEND_INVSRCCOLOR;
        // The window's open and close effect slides and brightens the layers (types 0, 1, 2).
        SetMessageFrameCallback(plane, i);
    }
    layers.top = top;
    layers.left = left;
    layers.imageHeight = imageHeight;
    return true;
}

// Layers kept from a device that has gone are no longer among the live textures (the device
// forgets them as it goes); they are made again on the current one.
bool MadeOnTheCurrentDevice(const D3DTexture* texture)
{
    const std::vector<D3DTexture*>& live = D3D_TextureSet();
    return std::find(live.begin(), live.end(), texture) != live.end();
}

} // namespace

WindowTextLayers& GetWindowTextLayers(int window)
{
    // Keeps the index in range by its lowest bit. The planes in the returned record are null until
    // the layers have been made.
    return gLayers[window & 1];
}

bool BeginWindowText(int window, std::int32_t top)
{
    window &= 1;
    if (gLayers[window].texture != nullptr && !MadeOnTheCurrentDevice(gLayers[window].texture))
        ReleaseWindowText(window);
    // top counts when the layers are made. An existing set keeps its place and size until
    // ReleaseWindowText drops it.
    if (gLayers[window].texture == nullptr) {
        if (!MakeLayers(window, top)) {
            DebugPrintf("message window %d: the text layers cannot be made", window);
            return false;
        }
        // A new render target holds undefined pixels, so it is cleared once. Later calls leave the
        // picture alone, which lets runs be added to text already drawn.
        ClearWindowText(window);
    }
    if (FAILED(D3D_SetRenderTarget(gLayers[window].texture)))
        return false;
    if (IDirect3DDevice9Ex* device = D3D_Device()) {
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        device->SetRenderState(D3DRS_ZENABLE, 0);
        device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    }
    return true;
}

void ClearWindowText(int window)
{
    window &= 1;
    if (gLayers[window].texture == nullptr || FAILED(D3D_SetRenderTarget(gLayers[window].texture)))
        return;
    // Black is the neutral colour for all three planes. The window's texture stays the render
    // target afterwards.
    D3D_ColorFill(nullptr, 0xFF000000);
}

void DrawTextRun(int window, std::int32_t x, std::int32_t y, D3DFont* font, D3DCOLOR colour, D3DCOLOR* carried,
                 std::u16string_view text)
{
    window &= 1;
    const WindowTextLayers& layers = gLayers[window];
    if (font == nullptr || font->shared == nullptr || layers.texture == nullptr || text.empty())
        return;
    const char16_t* begin = text.data();
    const char16_t* end = begin + text.size();
    const std::uint32_t flags = font->drawFlags;
    const TextOffset origin{};
    const float scale[2] = {font->scaleX, font->scaleY};
    // The mask pass gets colour variables of its own, so its grey does not leak into the colour
    // carried from run to run.
    D3DCOLOR maskPending = 0;
    D3DCOLOR maskCurrent = kMaskColour;
    font->shared->Draw(x, y, &origin, 1, begin, end, scale, font, (flags & ~7u) | 0x300, kMaskColour, &maskPending,
                       &maskCurrent, &font->iconSet);
    D3DCOLOR pending = carried != nullptr ? *carried : 0;
    D3DCOLOR current = colour;
    // The same run, one image height lower: with imageHeight 220, a mask at y 10 has its words at
    // y 230.
    font->shared->Draw(x, y + layers.imageHeight, &origin, 1, begin, end, scale, font, flags, colour, &pending,
                       &current, &font->iconSet);
    if (carried != nullptr)
        *carried = current;
}

void DrawWindowTextLayers(int window, bool halved)
{
    WindowTextLayers& layers = gLayers[window & 1];
    for (int i = 0; i < 3; ++i) {
        D3DPlane* plane = layers.planes[i];
        if (plane == nullptr)
            continue;
        if (!halved || i != 2) {
            plane->Draw(true);
            continue;
        }
        // The window that is not current shows its words at half brightness, over the effect's grey.
        const D3DCOLOR colour = plane->colour;
        // The mask removes the bit each channel would pass to its lower neighbour: 0xFF808080
        // becomes 0xFF404040, with alpha kept. The old colour is put back after drawing, or the
        // words would get darker with each frame.
        plane->colour = (colour & 0xFF000000u) | ((colour >> 1) & 0x007F7F7Fu);
        plane->flags |= kPlaneRecoloured;
        plane->Draw(true);
        plane->colour = colour;
        plane->flags |= kPlaneRecoloured;
    }
}

void ReleaseWindowText(int window)
{
    WindowTextLayers& layers = gLayers[window & 1];
    for (D3DPlane*& plane : layers.planes) {
        if (plane != nullptr)
            plane->Release();
        plane = nullptr;
    }
    ReleaseTextureRef(layers.texture);
    // Resets the geometry along with the pointers, so the next BeginWindowText finds no texture
    // and builds the layers for its own top.
    layers = WindowTextLayers{};
}
