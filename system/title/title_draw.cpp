/*
 * Draws the title's items and effects through Direct3D 9 and steps the animations that move,
 * scale, turn and tint them. DrawTitleItems is the frame's pass: it sets the device states, sorts
 * the items by layer, draws the effects between two layers and puts the hovered and the decided
 * item on top. Each item's animations are first folded into one pose, from which its shadow,
 * picture and glow are drawn as quads. A shared record of the bound texture and vertex format
 * saves repeated calls during the pass, so drawing that binds its own must be followed by
 * ForgetBinding.
 */
#include "system/title/title_draw.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/settings_values.h"
#include "app/startup.h"
#include "base/debug_log.h"
#include "framework/scene_links.h"
#include "graphics/device/d3d_application.h"
#include "system/title/ease_curves.h"
#include "system/title/title_flags.h"
#include "ui/balloon.h"
#include "ui/device_guards.h"

namespace {

constexpr float kTwoPi = 2.0f * 3.1415927f;
constexpr float kShadowOffset = 6.0f;
constexpr float kShadowShade = 0.625f;
constexpr std::uint32_t kTitleFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr std::int32_t kEffectLayer = 5;
// The effects are drawn after layers 0 to 7 and before layers 8 to 15.
constexpr std::size_t kEffectsBeforeLayer = 8;
constexpr std::size_t kLayerCount = 16;

// The field order and size must match kTitleFvf: position with rhw, diffuse colour, one texture
// coordinate pair. The size is also the stride passed to DrawPrimitiveUP.
struct title_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(title_vertex_t) == 28);

// Empty until the first shadow is drawn; from then on that shadow's tint serves for every item.
std::optional<std::array<float, 3>>& ShadowColour()
{
    static std::optional<std::array<float, 3>> colour;
    return colour;
}

// The one open balloon, or null. While it is set, OpenBalloon makes no other.
rothmel::menu2::CBalloon*& TitleBalloon()
{
    static rothmel::menu2::CBalloon* balloon = nullptr;
    return balloon;
}

// What the item pass has bound already: items sharing a picture bind it once. Outside the pass
// (an item drawn on its own) every draw binds its own states.
struct title_binding_t {
    bool pass = false;
    bool fvf = false;
    // Kept apart from the pointer because null is a real binding too, the one for untextured
    // quads.
    bool texture_known = false;
    IDirect3DBaseTexture9* texture = nullptr;
};

title_binding_t& Binding()
{
    static title_binding_t binding;
    return binding;
}

// Forgets what is bound, as after drawing that sets its own states.
void ForgetBinding(bool pass) { Binding() = title_binding_t{pass}; }

HRESULT BindTexture(IDirect3DDevice9Ex* device, IDirect3DBaseTexture9* texture)
{
    title_binding_t& binding = Binding();
    if (binding.texture_known && binding.texture == texture) return D3D_OK;
    const HRESULT bound = device->SetTexture(0, texture);
    // Only a successful bind inside the pass is remembered; after a failure the next draw tries
    // again.
    binding.texture_known = binding.pass && SUCCEEDED(bound);
    binding.texture = texture;
    return bound;
}

void BindFvf(IDirect3DDevice9Ex* device)
{
    title_binding_t& binding = Binding();
    if (binding.fvf) return;
    binding.fvf = SUCCEEDED(device->SetFVF(kTitleFvf)) && binding.pass;
}

std::uint32_t ByteOf(float factor) { return static_cast<std::uint32_t>(std::clamp(factor * 255.0f + 0.5f, 0.0f, 255.0f)); }

D3DCOLOR ColourOf(float r, float g, float b, float a)
{
    return (ByteOf(a) << 24) | (ByteOf(r) << 16) | (ByteOf(g) << 8) | ByteOf(b);
}

// The quad's corners in strip order: the rectangle's edges without scale or turn, else the
// half extents scaled and turned about the centre.
std::array<title_vertex_t, 4> Corners(const title_rect_f& d, float scaleX, float scaleY, float angle, D3DCOLOR colour)
{
    if (scaleX == 1.0f && scaleY == 1.0f && angle == 0.0f) {
        // Direct3D 9 has pixel centres at whole coordinates, so half a pixel is taken off to make
        // texels and pixels coincide.
        const float l = d.left - 0.5f, t = d.top - 0.5f, r = d.right - 0.5f, b = d.bottom - 0.5f;
        return {{{l, t, 0, 1, colour, 0, 0}, {r, t, 0, 1, colour, 1, 0}, {l, b, 0, 1, colour, 0, 1}, {r, b, 0, 1, colour, 1, 1}}};
    }
    const float cx = (d.left + d.right) / 2.0f - 0.5f, cy = (d.top + d.bottom) / 2.0f - 0.5f;
    const float hx = (d.right - d.left) / 2.0f * scaleX, hy = (d.bottom - d.top) / 2.0f * scaleY;
    const float c = std::cos(angle), s = std::sin(angle);
    // Built in place: a title frame turns every animated item, and zeroing the array first costs
    // as much as the turn.
    const auto corner = [&](float x, float y, float u, float v) {
        // Screen y grows downwards, so a positive angle turns clockwise.
        return title_vertex_t{cx + x * c - y * s, cy + x * s + y * c, 0, 1, colour, u, v};
    };
    return {corner(-hx, -hy, 0, 0), corner(hx, -hy, 1, 0), corner(-hx, hy, 0, 1), corner(hx, hy, 1, 1)};
}

HRESULT DrawQuad(IDirect3DDevice9Ex* device, const std::array<title_vertex_t, 4>& v)
{
    BindFvf(device);
    return device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v.data(), sizeof(title_vertex_t));
}

// An untextured quad with the given blend factors.
void DrawPlain(const title_rect_f& d, D3DCOLOR colour, std::uint32_t source, std::uint32_t destination, float scaleX,
               float scaleY, float angle)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) return;
    BindTexture(device, nullptr);
    device->SetRenderState(D3DRS_SRCBLEND, source);
    device->SetRenderState(D3DRS_DESTBLEND, destination);
    DrawQuad(device, Corners(d, scaleX, scaleY, angle, colour));
    // The rest of the pass counts on ordinary alpha blending, so it is put back after every plain
    // quad.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void DrawShadow(const title_rect_f& d, const title_pose_t& pose, float angle)
{
    const auto s = static_cast<float>(kShadowOffset * uiScale);
    if (s == 0.0f) return;
    if (!ShadowColour())
        ShadowColour() = std::array<float, 3>{pose.colour[0] * kShadowShade, pose.colour[1] * kShadowShade,
                                              pose.colour[2] * kShadowShade};
    const auto& c = *ShadowColour();
    const D3DCOLOR colour = ColourOf(c[0], c[1], c[2], pose.colour[3]);
    // The blend multiplies what is already there by the colour, so the two strips must not overlap
    // or the corner would darken twice. With an offset of 6, an item from (10, 10) to (110, 40)
    // gets a right strip from (110, 16) to (116, 40) and a bottom strip from (16, 40) to (116,
    // 46).
    DrawPlain({d.right, d.top + s, d.right + s, d.bottom}, colour, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, pose.scale_x,
              pose.scale_y, angle);
    DrawPlain({d.left + s, d.bottom, d.right + s, d.bottom + s}, colour, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, pose.scale_x,
              pose.scale_y, angle);
}

void OpenBalloon(const TitleItem& item, double time, const title_rect_f& d)
{
    const title_flag_data_t& data = TitleFlagData();
    if (item.entry < 0 || data.balloons.empty() || TitleBalloon() != nullptr) return;
    // The item's time is in seconds and the setting in milliseconds: a setting of 500 holds the
    // balloon back until 0.5.
    if (time * 1000.0 < mainSettings.BalloonTime) return;
    const auto index = static_cast<std::size_t>(item.entry);
    const std::u16string text = index < data.balloons.size() ? data.balloons[index] : std::u16string();
    // A text that begins with an asterisk marks an entry without a balloon.
    if (!text.empty() && text.front() == u'*') return;
    TitleBalloon() = rothmel::menu2::CBalloon::CreateWithText(static_cast<std::int32_t>((d.left + d.right) / 2),
                                                              static_cast<std::int32_t>(d.top), text, nullptr, 0);
}

// The state whose picture stands in: the requested one, else the next lower with a picture.
int PictureState(const TitleItem& item, int state)
{
    while (state >= 0 && !item.pictures[static_cast<std::size_t>(state)]) --state;
    // This is -1 when no state from the requested one down has a picture.
    return state;
}

// Sets the filter, stage and blend states the quads rely on; the item drawing itself binds only
// texture and vertex format and switches the blend factors for plain quads.
void SetTitleDeviceStates(IDirect3DDevice9Ex* device)
{
    D3DMATRIX identity{};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    device->SetTransform(D3DTS_WORLD, &identity);
    // At scale 1 a texel falls on one pixel, and point sampling keeps it sharp; any other scale
    // needs smoothing.
    const std::uint32_t filter = uiScale != 1.0 ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    // Texture times vertex colour is what lets a pose tint, dim and fade a picture.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void SetContentViewport(IDirect3DDevice9Ex* device)
{
    const RECT& box = letterboxRect;
    // An empty or inverted box leaves the viewport alone; its negative size would turn into a huge
    // unsigned one.
    if (box.right <= box.left || box.bottom <= box.top) return;
    D3DVIEWPORT9 viewport{static_cast<std::uint32_t>(box.left), static_cast<std::uint32_t>(box.top),
                          static_cast<std::uint32_t>(box.right - box.left), static_cast<std::uint32_t>(box.bottom - box.top),
                          0.0f, 1.0f};
    device->SetViewport(&viewport);
}

void DrawEffectsUnderLayer(IDirect3DDevice9Ex* device)
{
    rothmel::CaptureEffectView();
    rothmel::BindEffectLights();
    // Adds the effects' light to the picture below. Afterwards the binding record is dropped, as
    // the effects bind their own textures, and alpha blending is restored for the items above.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    rothmel::DrawEffectLayer(kEffectLayer, -1);
    ForgetBinding(true);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

bool HasPicture(const TitleItem& item, TitleState state) { return static_cast<bool>(item.pictures[state]); }

// The items drawn in the normal state, in layer order and in list order within a layer, and how
// many of them lie under the effects: counted into place in two walks of the list instead of one
// walk for every layer. Items outside the layers are not drawn.
const std::vector<TitleItem*>& ItemsByLayer(TitleItemList& list, const TitleItem* hovered, const TitleItem* decided,
                                            std::size_t& underEffects)
{
    const auto drawn = [&](const TitleItem& item) {
        // A negative layer becomes a huge unsigned number, so one comparison rejects both ends of
        // the range.
        return static_cast<std::size_t>(item.layer) < kLayerCount && &item != hovered && &item != decided;
    };
    std::array<std::size_t, kLayerCount + 1> starts{};
    for (const auto& item : list.items)
        if (drawn(*item)) ++starts[static_cast<std::size_t>(item->layer) + 1];
    // Turns the counts into each layer's first index. With two items in layer 2 and one in layer
    // 9, layer 9 starts at index 2 and the total is 3.
    for (std::size_t layer = 0; layer < kLayerCount; ++layer) starts[layer + 1] += starts[layer];
    // Must be read before the second walk, which moves the start of layer 8 on with each item it
    // places there.
    underEffects = starts[kEffectsBeforeLayer];
    // The list keeps this vector between frames, so its memory is reused. Its pointers do not own
    // the items and hold only until the item list changes.
    std::vector<TitleItem*>& ordered = list.draw_order;
    ordered.resize(starts[kLayerCount]);
    for (const auto& item : list.items)
        if (drawn(*item)) ordered[starts[static_cast<std::size_t>(item->layer)]++] = item.get();
    return ordered;
}

}  // namespace

// Folds the animations into one pose. In a run of neighbours of the same kind, the first that is
// unfinished, fits the state and has a curve decides; the rest of the run is skipped. A finished
// one adds nothing, so the next in its run takes over.
title_pose_t EvaluateTitleAnimations(const std::vector<TitleAnimation>& animations, TitleState state)
{
    title_pose_t pose;
    // Bit 2 selects animations for the decided state; normal and hover share bit 1.
    const std::uint32_t mask = state == kTitleDecided ? 2u : 1u;
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const TitleAnimation& a = animations[i];
        if (a.duration == 0.0f || (a.state_mask & mask) == 0) continue;
        const TitleEaseCurve curve = FindEaseCurve(a.curve);
        if (curve == nullptr) continue;
        // Before its start an animation stands at 0, so it already holds its first pose while it
        // waits. With start 1, duration 2 and current 1.5 the progress is 0.25.
        double p = std::clamp((static_cast<double>(a.current) - a.start) / a.duration, 0.0, 1.0);
        // Reversing runs 0.25 as 0.75, but hands a turn -0.25, so that it goes the other way
        // round.
        if (a.reverse != 0) p = (a.kind == kTitleRotate || a.kind == kTitleCurveOnly) ? -p : 1.0 - p;
        const float c = curve(p);
        const auto& k = a.parameters;
        switch (a.kind) {
        case kTitleMove: pose.move_x = k[0] * c, pose.move_y = k[1] * c; break;
        // Scale and colour blend from 1, the unchanged look, to the parameter: 2 at half way gives
        // 1.5.
        case kTitleScale: pose.scale_x = (k[0] - 1.0f) * c + 1.0f, pose.scale_y = (k[1] - 1.0f) * c + 1.0f; break;
        // The extra whole turn changes nothing visible: 0.5 at half way gives 1.25 turns, seen as
        // a quarter turn.
        case kTitleRotate: pose.turns = k[0] * c + 1.0f; break;
        case kTitleColour:
            for (std::size_t n = 0; n < 4; ++n) pose.colour[n] = (k[n] - 1.0f) * c + 1.0f;
            break;
        default: break;
        }
        while (i + 1 < animations.size() && animations[i + 1].kind == a.kind) ++i;
    }
    return pose;
}

// Start counts on the same clock as current, so it acts as a delay: start 1 with duration 2 ends
// at 3. Duration 0 is the mark for finished, which this function and the evaluation both skip.
void AdvanceTitleAnimations(std::vector<TitleAnimation>& animations, double step)
{
    for (TitleAnimation& a : animations) {
        if (a.duration == 0.0f) continue;
        a.current = static_cast<float>(a.current + step);
        if (a.current >= a.start + a.duration) a.duration = 0.0f;
    }
}

// Starts at 255, falls to 0 at about 0.52 and is back at 255 at about 1.05, then repeats.
std::int32_t TitlePulse(double listTime) { return static_cast<std::int32_t>(std::fabs(std::cos(listTime * 3.0)) * 255.0); }

void CloseTitleBalloon()
{
    if (TitleBalloon() != nullptr) {
        // The pointer has to be cleared after Destroy, or no later hover could open a balloon.
        TitleBalloon()->Destroy();
        TitleBalloon() = nullptr;
    }
}

// Draws a picture, or a plain coloured quad for a null texture. A null source takes the whole
// texture. A failed bind is logged and the quad is still drawn.
HRESULT DrawTitleSprite(D3DTexture* texture, const title_rect_f& destination, const RECT* source, D3DCOLOR colour,
                        float scaleX, float scaleY, float angle)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) return E_FAIL;
    const HRESULT bound = BindTexture(device, texture != nullptr ? texture->Texture2D() : nullptr);
    if (FAILED(bound)) DebugPrintf("%s: %s", "D3D_SetTexture", HResultToName(bound));
    auto v = Corners(destination, scaleX, scaleY, angle, colour);
    if (texture != nullptr && source != nullptr) {
        // Source edges are divided by the surface size, at least 1 to avoid a division by zero: 64
        // to 128 of a 256 wide surface becomes 0.25 to 0.5.
        const float w = static_cast<float>(std::max<std::uint32_t>(texture->surfaceWidth, 1));
        const float h = static_cast<float>(std::max<std::uint32_t>(texture->surfaceHeight, 1));
        const float u0 = static_cast<float>(source->left) / w, u1 = static_cast<float>(source->right) / w;
        const float v0 = static_cast<float>(source->top) / h, v1 = static_cast<float>(source->bottom) / h;
        for (auto& vertex : v) {
            // Corners gives exactly 0 or 1 here, so the test tells the left and top edges from the
            // right and bottom ones.
            vertex.u = vertex.u == 0.0f ? u0 : u1;
            vertex.v = vertex.v == 0.0f ? v0 : v1;
        }
    }
    return DrawQuad(device, v);
}

// Draws shadow, picture, glow and balloon in that order. The picture and its source come from the
// state that stands in, while animations, glow and balloon follow the requested state. Only the
// picture's result is returned.
HRESULT DrawTitleItem(TitleItem& item, double time, TitleState state, std::int32_t pulse)
{
    const int shown = PictureState(item, state);
    if (shown < 0) return S_OK;
    const title_pose_t pose = EvaluateTitleAnimations(item.animations, state);
    const float angle = pose.turns == 0.0f ? 0.0f : pose.turns * kTwoPi;
    const auto scale = static_cast<float>(uiScale);
    // Animation moves are in unscaled units and the item's rectangle is in screen pixels, so only
    // the move is multiplied by the scale.
    title_rect_f d{static_cast<float>(item.rect.left) + pose.move_x * scale, static_cast<float>(item.rect.top) + pose.move_y * scale,
                   static_cast<float>(item.rect.right) + pose.move_x * scale,
                   static_cast<float>(item.rect.bottom) + pose.move_y * scale};
    if ((item.flags & kTitleShadowFlag) != 0) DrawShadow(d, pose, angle);
    // Halves the colour but not the opacity, and only in the normal state, so a dimmed item lights
    // up under the pointer.
    float dim = state == kTitleNormal && (item.flags & kTitleDimFlag) != 0 ? 0.5f : 1.0f;
    const D3DCOLOR colour = ColourOf(pose.colour[0] * dim, pose.colour[1] * dim, pose.colour[2] * dim, pose.colour[3]);
    title_rect_f picture = d;
    // Cancels the half pixel Corners takes off at the right and bottom: an edge at 300 lands on
    // 300 instead of 299.5. Shadow and glow keep the plain rectangle.
    if (uiScale != 1.0) picture.right += 0.5f, picture.bottom += 0.5f;
    const HRESULT result = DrawTitleSprite(item.pictures[static_cast<std::size_t>(shown)].get(), picture,
                                           &item.sources[static_cast<std::size_t>(shown)], colour, pose.scale_x,
                                           pose.scale_y, angle);
    if ((item.flags & kTitlePulseFlag) != 0 && state != kTitleNormal) {
        const float alpha = static_cast<float>(pulse) / 255.0f * pose.colour[3];
        // Only alpha and blue are set, so the additive quad gives a blue glow over the whole
        // rectangle, as strong as the pulse.
        const D3DCOLOR overlay = (ByteOf(alpha) << 24) | ByteOf(pose.colour[2] * kShadowShade);
        DrawPlain(d, overlay, D3DBLEND_SRCALPHA, D3DBLEND_ONE, pose.scale_x, pose.scale_y, angle);
    }
    if (state == kTitleHover) {
        OpenBalloon(item, time, d);
        // Making a balloon may use the device.
        ForgetBinding(Binding().pass);
    }
    return result;
}

HRESULT DrawTitleItems()
{
    TitleItemList* list = CurrentTitleItems();
    IDirect3DDevice9Ex* device = D3D_Device();
    if (list == nullptr || device == nullptr) return E_FAIL;
    SetTitleDeviceStates(device);
    // Nothing is known of what was bound before the pass, so the record starts empty.
    ForgetBinding(true);
    const RECT& box = letterboxRect;
    // Clear reaches only the current viewport, so the bars have to be blackened before the
    // viewport shrinks to the content.
    if (box.left > 0 || box.top > 0) device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    SetContentViewport(device);
    const auto at = [list](std::int32_t index) -> TitleItem* {
        return index >= 0 && static_cast<std::size_t>(index) < list->items.size() ? list->items[static_cast<std::size_t>(index)].get()
                                                                                  : nullptr;
    };
    TitleItem* hovered = at(list->hovered);
    TitleItem* decided = at(list->decided);
    // An item without a picture of its own for the state goes back among the normal ones, in its
    // layer, and so gets neither glow nor balloon.
    if (hovered != nullptr && !HasPicture(*hovered, kTitleHover)) hovered = nullptr;
    if (decided != nullptr && !HasPicture(*decided, kTitleDecided)) decided = nullptr;
    // The decided state wins when both name the same item, which would otherwise be drawn twice.
    if (hovered == decided) hovered = nullptr;
    std::size_t underEffects = 0;
    const std::vector<TitleItem*>& ordered = ItemsByLayer(*list, hovered, decided, underEffects);
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        // The effects come just before the first item of layer 8 or higher: with 5 items, 3 of
        // them below, before the fourth. The check after the loop covers the case of no such item,
        // an empty list included.
        if (i == underEffects) DrawEffectsUnderLayer(device);
        DrawTitleItem(*ordered[i], 0.0, kTitleNormal, 0);
    }
    if (underEffects == ordered.size()) DrawEffectsUnderLayer(device);
    // Both are drawn after all layers, so no item covers them. The hovered one pulses with the
    // list's time; the decided one glows steadily at 255.
    if (hovered != nullptr) DrawTitleItem(*hovered, list->list_time, kTitleHover, TitlePulse(list->list_time));
    if (decided != nullptr) DrawTitleItem(*decided, 0.0, kTitleDecided, 255);
    // Ends the pass, so an item drawn on its own later binds everything again.
    ForgetBinding(false);
    return S_OK;
}
