/*
 * Draws one frame of the scene into the back buffer, from the bottom up: a process or the
 * background colour, the sorted entries, the effects, the fade list and the curtain bars. Each
 * entry is drawn between BeginRule and EndRule, and the RuleKind passed from one to the other says
 * which device states have to be undone before the next entry. Order matters beyond overlap,
 * because a mosaic layer copies what has been drawn so far. Layers carry change flags that have to
 * be set whenever their position or colour is written directly.
 */
#include "script/scene/scene_draw.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/process.h"
#include "base/debug_log.h"
#include "framework/fade_list.h"
#include "framework/render_states.h"
#include "framework/scene_links.h"
#include "graphics/device/d3d_application.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_state.h"
#include "script/host/script_arguments.h"

namespace {

constexpr std::uint32_t kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The fields must stay in the order kScreenFvf describes: a transformed position, a colour and one
// pair of texture coordinates, 28 bytes together.
struct BarVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};

void SetViewport(IDirect3DDevice9Ex* device, float left, float top, float right, float bottom)
{
    // Conversion of a negative float to an unsigned number is undefined, so corners and sizes stop
    // at 0; an inverted pair of edges gives an empty size.
    D3DVIEWPORT9 viewport{static_cast<std::uint32_t>(std::max(0.0f, left)), static_cast<std::uint32_t>(std::max(0.0f, top)),
                          static_cast<std::uint32_t>(std::max(0.0f, right - left)),
                          static_cast<std::uint32_t>(std::max(0.0f, bottom - top)), 0.0f, 1.0f};
    device->SetViewport(&viewport);
}

// The first visible process other than the scene's own and the system menu, drawn under the scene.
bool DrawProcessUnderScene()
{
    // At most one process is drawn. The result tells DrawScene whether it still has to paint the
    // background.
    for (CProcess* process : ProcessList()) {
        if (process->drawEnabled == 0 || process->Name() == "Script" || process->Name() == "SystemMenu")
            continue;
        process->Draw();
        return true;
    }
    return false;
}

// Set after the process underneath has drawn, so these states hold whatever it left behind. With
// depth testing off, entries cover each other purely in list order, and modulating texture with
// diffuse lets an entry's colour and alpha tint and fade its picture.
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

constexpr float kWideAspect = 1.7777778f;

// A failure is only logged; the drawing goes on.
void LogSetTexture(HRESULT result)
{
    if (FAILED(result))
        DebugPrintf("%s: %s", "D3D_SetTexture", HResultToName(result));
}

// Returns 0 to 255. A model's opacity is cut to 0 to 1 first, so 0.5 gives 127, and one that is
// not finite counts as invisible because its conversion would be undefined. An entry with no
// picture reports 255.
std::uint32_t EntryAlpha(const SceneEntry& entry)
{
    if (entry.layer != nullptr)
        return entry.layer->colour >> 24;
    if (entry.sprite != nullptr)
        return entry.sprite->colour >> 24;
    if (entry.model != nullptr) {
        const float opacity = entry.model->opacity;
        return std::isfinite(opacity) ? static_cast<std::uint32_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f) : 0;
    }
    return 255;
}

// A mosaic layer's rectangle on screen: a negative corner moves to 0 and the size shrinks by as much.
void ClipMosaicArea(CLayer* layer)
{
    // A position of -30 with a width of 100 becomes 0 with a width of 70, which keeps the part
    // that is on screen in place.
    if (layer->position.x < 0.0f) {
        layer->areaSize.x += layer->position.x;
        layer->position.x = 0.0f;
    }
    if (layer->position.y < 0.0f) {
        layer->areaSize.y += layer->position.y;
        layer->position.y = 0.0f;
    }
    layer->flags |= kPlaneMoved;
}

// Texels of a mosaic side: at least one, at most a texture's largest side (NaN gives one).
std::uint32_t MosaicTexels(double side)
{
    constexpr double kLargestSide = 8192.0;
    // For example 12.7 gives 12 and 0.4 gives 1. NaN fails the comparison and takes the second
    // branch.
    return side >= 1.0 ? static_cast<std::uint32_t>(std::min(std::floor(side), kLargestSide)) : 1;
}

// Must run once per texture, since it multiplies the scale already there. An area 300 wide with
// screen scale 1.5 and mosaic 10 has cells of 15 pixels, so the texture is 20 texels wide and the
// scale grows by 15 to cover the area again.
void MakeMosaicTexture(CLayer* layer)
{
    ClipMosaicArea(layer);
    const double cell = CurrentSceneScreen().scale * layer->mosaic;
    const std::uint32_t width = MosaicTexels(layer->areaSize.x / cell);
    const std::uint32_t height = MosaicTexels(layer->areaSize.y / cell);
    if (FAILED(layer->CreateTexture(width, height, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, 0, false))) {
        // A null texture is what DrawMosaic tests for; it then paints its white block, and
        // BeginRule tries again at the next draw.
        ReleaseTextureRef(layer->texture);
        return;
    }
    layer->scale = {layer->scale.x * layer->areaSize.x / static_cast<float>(width),
                    layer->scale.y * layer->areaSize.y / static_cast<float>(height)};
    layer->flags |= kPlaneMoved | kPlanePixelCentres;
}

// Mirrors a layer's vertex after the second coordinate set was added; the size check before the
// copy below relies on these 36 bytes.
struct Vertex2 {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u0, v0, u1, v1;
};

// The rule picture's coordinates as the layer's second set, corrected for a window that is not 16:9.
void SetUpRuleCoordinates(CLayer* layer, const D3DTexture* rule)
{
    // Zero means no second set, so if adding one fails the rule falls back to the picture's own
    // coordinates. BeginRule calls this for values of 1 and above, and -1 at the end marks the set
    // as built.
    layer->ruleUvState = 0;
    if (FAILED(layer->AddSecondTexCoords()))
        return;
    if (layer->vertexCount == 4 && layer->vertices.size() >= 4 * sizeof(Vertex2)) {
        // A texture may be larger than its picture: 800 used texels in a width of 1024 end at
        // 0.78125, not at 1.
        const float ru = rule->surfaceWidth != 0 ? static_cast<float>(rule->imageWidth) / rule->surfaceWidth : 1.0f;
        const float rv = rule->surfaceHeight != 0 ? static_cast<float>(rule->imageHeight) / rule->surfaceHeight : 1.0f;
        float left = 0.0f, right = ru, top = 0.0f, bottom = rv;
        const auto [width, height] = D3D_BackBufferSize();
        const float aspect = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : kWideAspect;
        if (layer->mosaic < 2 && aspect > kWideAspect) {
            // In a 21:9 window the ratio to 16:9 is 1.3125, so the coordinates reach 0.15625
            // further on both sides.
            const float widen = (aspect / kWideAspect - 1.0f) * 0.5f;
            left -= widen;
            right += widen;
        } else if (layer->mosaic < 2 && aspect < kWideAspect) {
            const float heighten = (1.0f - aspect / kWideAspect) * 0.5f / aspect;
            top -= heighten;
            bottom += heighten;
        }
        // Same corner order as the layer's four vertices: top left, top right, bottom left, bottom
        // right.
        const float corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
        for (std::size_t i = 0; i < 4; ++i) {
            Vertex2 vertex;
            // The vertices are held as raw bytes, so each one is copied out and back; apart from
            // the second coordinates it stays as it was.
            std::memcpy(&vertex, layer->vertices.data() + i * sizeof vertex, sizeof vertex);
            vertex.u1 = corners[i][0];
            vertex.v1 = corners[i][1];
            std::memcpy(layer->vertices.data() + i * sizeof vertex, &vertex, sizeof vertex);
        }
        // The rebuild takes the colours from the copy: the layer's alpha goes on again.
        layer->flags |= kPlaneMoved | kPlaneRefaded;
        layer->UpdateVB(true);
    }
    layer->ruleUvState = -1;
}

// Only the top byte changes, so alpha has to stay within 255. Model entries are left alone, as
// their opacity is not part of a colour.
void SetEntryAlpha(SceneEntry& entry, std::uint32_t alpha)
{
    if (entry.layer != nullptr) {
        entry.layer->colour = (entry.layer->colour & 0x00FFFFFFu) | alpha << 24;
        entry.layer->flags |= kPlaneRefaded;
    } else if (entry.sprite != nullptr) {
        entry.sprite->colour = (entry.sprite->colour & 0x00FFFFFFu) | alpha << 24;
    }
}

// Names the way a rule picture is applied, and with it what EndRule has to undo.
enum class RuleKind { None, Shader, Wipe, Mask };

bool ShaderReady(const SceneEntry& entry)
{
    return entry.shader != nullptr && entry.technique != nullptr && entry.shader->effect != nullptr;
}

RuleKind BeginRule(IDirect3DDevice9Ex* device, SceneEntry& entry, std::uint32_t alpha)
{
    if (entry.ruleTexture == nullptr)
        return RuleKind::None;
    // Done before the early return below, so that a mosaic gets its texture even when its rule
    // needs no pass of its own.
    CLayer* layer = entry.layer;
    if (layer != nullptr && layer->mosaic > 1 && layer->texture == nullptr)
        MakeMosaicTexture(layer);
    // At full alpha the soft rule's edge lies below every rule level, so each pixel shows whole:
    // the picture's own draw is the same picture without the effect's pass. A rule stays on its
    // entry once it has shown, and that pass is most of a still scene's frame.
    if (alpha == 255 && entry.model == nullptr && ShaderReady(entry))
        return RuleKind::None;
    if (layer != nullptr && layer->ruleUvState >= 1)
        SetUpRuleCoordinates(layer, entry.ruleTexture);
    // Selects which coordinates the rule is read with: 0 for the picture's own, 1 for the
    // corrected second set. Sprites and models use 0.
    const std::uint32_t ruleSet = layer != nullptr && layer->ruleUvState != 0 ? 1 : 0;
    RuleKind kind = RuleKind::Mask;
    if (ShaderReady(entry)) {
        ID3DXEffect* effect = entry.shader->effect;
        // The technique has to be chosen before Begin. Values set after BeginPass reach the device
        // only through CommitChanges.
        effect->SetTechnique(entry.technique);
        entry.shader->Begin();
        effect->BeginPass(0);
        effect->SetFloat("Smooth", entry.smooth);
        const auto [width, height] = D3D_BackBufferSize();
        const float view[2] = {static_cast<float>(width), static_cast<float>(height)};
        effect->SetFloatArray("ViewSize", view, 2);
        effect->SetFloat("RuleSet", static_cast<float>(ruleSet));
        effect->CommitChanges();
        kind = RuleKind::Shader;
    } else if (entry.smooth >= 0.0f) {
        // A hard-edged wipe: a pixel shows once its rule alpha reaches 1 - the entry's alpha.
        device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        // The threshold sinks as the entry fades in: alpha 128 gives 127, and alpha 255 gives 0,
        // where every pixel passes.
        device->SetRenderState(D3DRS_ALPHAREF, static_cast<std::uint32_t>((1.0 - alpha / 255.0) * 256.0));
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        // Pixels that pass replace what is below, so nothing is blended. DrawEntry therefore tells
        // the entry not to set its own blend.
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
        // The colour goes through unchanged, and only the alpha is multiplied by the rule.
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        // The entry's own alpha would otherwise lower the tested value a second time, after it has
        // already set the threshold. EndRule puts it back.
        SetEntryAlpha(entry, 255);
        kind = RuleKind::Wipe;
    } else {
        // With a negative smooth value the rule acts as a plain mask that multiplies both colour
        // and alpha.
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    }
    if (kind != RuleKind::Shader) {
        device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        if (kind == RuleKind::Mask)
            device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        // The fixed pipeline needs the coordinate set here; the effect gets the same number
        // through RuleSet.
        device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, ruleSet);
    }
    LogSetTexture(device->SetTexture(1, entry.ruleTexture->texture));
    return kind;
}

void EndRule(IDirect3DDevice9Ex* device, SceneEntry& entry, RuleKind kind, std::uint32_t alpha)
{
    if (kind == RuleKind::None)
        return;
    if (kind == RuleKind::Shader) {
        entry.shader->effect->EndPass();
        entry.shader->End();
    } else {
        // With stage 1 disabled again, an entry that follows without a rule is drawn from its own
        // texture alone. The coordinate index returns to 1, the Direct3D default for this stage.
        device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        // EntryAlpha reads this colour in the next frame, so without the restoration a half-faded
        // entry would count as fully shown from then on.
        if (kind == RuleKind::Wipe)
            SetEntryAlpha(entry, alpha);
    }
    LogSetTexture(device->SetTexture(1, nullptr));
}

RECT MosaicRect(const CLayer* layer)
{
    // The far edges are added up as doubles and limited to the integer range, so an extreme
    // position or size cannot overflow.
    return RECT{SaturateToInt32(layer->position.x), SaturateToInt32(layer->position.y),
                SaturateToInt32(static_cast<double>(layer->position.x) + layer->areaSize.x),
                SaturateToInt32(static_cast<double>(layer->position.y) + layer->areaSize.y)};
}

// A mosaic shows a reduced copy of the screen behind it; without its texture, or when the copy
// fails (logged), a white block.
void DrawMosaic(CLayer* layer, bool applyBlend)
{
    const RECT area = MosaicRect(layer);
    HRESULT result = E_FAIL;
    if (layer->texture != nullptr && layer->texture->Texture2D() != nullptr) {
        // Copied at draw time, so the mosaic shows the entries below it in this frame and none of
        // those above.
        result = D3D_CopyBackBuffer(layer->texture, &area, D3DTEXF_POINT);
        if (SUCCEEDED(result)) {
            // Point filtering keeps the enlarged texels as hard-edged blocks.
            layer->filter = D3DTEXF_POINT;
            result = layer->Draw(applyBlend);
        }
    }
    if (FAILED(result))
        D3D_ColorFillRect(&area, 0xFFFFFFFF);
}

// A hovered link layer (highlight above 1) is drawn once more, added onto itself: each unit
// of highlight above 1 adds a quarter of the picture's light, at most all of it.
void DrawHighlight(CLayer* layer, bool applyBlend)
{
    const float highlight = std::max(layer->highlightFactors[0], layer->highlightFactors[1]);
    // During a wipe the blend is fixed to replacing, so light could not be added and the second
    // draw is left out.
    if (highlight <= 1.0f || !applyBlend)
        return;
    const D3DCOLOR colour = layer->colour;
    const D3DBLEND destBlend = layer->destBlend;
    // A highlight of 3 gives a strength of 0.5, which turns an alpha of 200 into 100; from 5
    // upwards the full alpha is used.
    const float strength = std::min(1.0f, (highlight - 1.0f) / 4.0f);
    const auto alpha = static_cast<std::uint32_t>(static_cast<float>(colour >> 24) * strength);
    layer->colour = (colour & 0x00FFFFFFu) | alpha << 24;
    layer->destBlend = D3DBLEND_ONE;
    // The flag is needed both here and after the colour is put back, because the colour changes
    // twice.
    layer->flags |= kPlaneRecoloured;
    layer->Draw(true);
    layer->colour = colour;
    layer->destBlend = destBlend;
    layer->flags |= kPlaneRecoloured;
}

void DrawLayer(IDirect3DDevice9Ex* device, CLayer* layer, bool applyBlend)
{
    // The new picture is uploaded just before it is first needed, and the mark is cleared so that
    // this happens once per change. UpdateTexture requires a source in system memory and a target
    // in the default pool.
    if (layer->uploadPending) {
        layer->uploadPending = false;
        if (layer->sourceTexture != nullptr && layer->texture != nullptr)
            device->UpdateTexture(layer->sourceTexture->texture, layer->texture->texture);
    }
    if (layer->mosaic < 2)
        layer->Draw(applyBlend);
    else
        DrawMosaic(layer, applyBlend);
    DrawHighlight(layer, applyBlend);
}

void DrawModel(IDirect3DDevice9Ex* device, rothmel::scene_model_t* model)
{
    model->draw();
    // CatchUpModels looks at this mark to find models that have not been shown yet.
    model->drawn = true;
    // The scene's own transforms are set again after each model, so later drawing does not depend
    // on what the model used.
    device->SetTransform(D3DTS_PROJECTION, &d3dApplication->projection);
    device->SetTransform(D3DTS_VIEW, &d3dApplication->view);
    device->SetTransform(D3DTS_WORLD, &d3dApplication->world);
}

void DrawEntry(IDirect3DDevice9Ex* device, SceneEntry& entry)
{
    // Leaves before BeginRule, so there are no states to undo.
    if (entry.sprite != nullptr && (entry.sprite->flags & sprite::kSpriteShown) == 0)
        return;
    // Read before BeginRule, which may raise the entry's alpha to 255 for a wipe; EndRule needs
    // the original value.
    const std::uint32_t alpha = EntryAlpha(entry);
    const RuleKind rule = BeginRule(device, entry, alpha);
    const bool ownBlend = rule != RuleKind::Wipe;
    if (entry.layer != nullptr)
        DrawLayer(device, entry.layer, ownBlend);
    else if (entry.sprite != nullptr)
        entry.sprite->Draw(ownBlend);
    else if (entry.model != nullptr)
        DrawModel(device, entry.model);
    EndRule(device, entry, rule, alpha);
}

// While skipping, models not drawn since they were made or began a motion get one update.
void CatchUpModels()
{
    if (!rothmel::Rig2DRunning() || !SceneState.skipping)
        return;
    // One model that was not drawn is enough, since the catch-up call is made once for the whole
    // scene.
    const bool stale = std::any_of(SceneList().begin(), SceneList().end(),
                                   [](const SceneEntry& entry) { return entry.model != nullptr && !entry.model->drawn; });
    const auto& catchUp = rothmel::Rig2DLink().catch_up;
    if (stale && catchUp)
        catchUp();
}

void DrawSceneEffects(IDirect3DDevice9Ex* device)
{
    // The models' frame is closed only now, after the loop in DrawScene has drawn all of them.
    if (rothmel::Rig2DRunning()) {
        if (const auto& end = rothmel::Rig2DLink().end_frame)
            end();
    }
    rothmel::CaptureEffectView();
    rothmel::BindEffectLights();
    // Effects are added onto the finished entries as light, weighted by their alpha.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    rothmel::DrawEffectLayer(5, -1);
    rothmel::ClearEffectViewFlagsIfDirty();
}

// Blended quads, not colour fills, so that the bars fade in.
void FillBar(IDirect3DDevice9Ex* device, float left, float top, float right, float bottom, std::uint32_t colour)
{
    // An empty or inverted bar draws nothing, as happens while the reach is still 0.
    if (right <= left || bottom <= top)
        return;
    // Direct3D 9 puts pixel centres on whole coordinates, so the half-pixel shift makes the quad
    // cover exactly the intended pixels.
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
    // Only the alpha byte is filled, which makes the bars black.
    const std::uint32_t colour = shade.alpha << 24;
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    const SceneScreen screen = CurrentSceneScreen();
    // Bars stand at the sides or at the top and bottom, never both, and a margin under one pixel
    // gets none. With a left margin of 160 and a reach of 0.5 the left bar is 80 wide; the right
    // one grows inwards from the window's edge in the same way.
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

// The movement fills the last half second of the wait; a longer wait holds the starting shade
// until then. Closing with 0.25 left gives t = 0.5, hence alpha 128 and full reach: the bars reach
// their place halfway through and go on darkening. Opening runs the same values backwards.
CurtainShade CurtainShadeAt(double curtainTime, bool closing)
{
    double t = closing ? 1.0 - 2.0 * curtainTime : 2.0 * curtainTime;
    // Clamping would let NaN through, and rounding it to an integer has no defined result.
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
    // Clear touches only the current viewport, so it has to span the whole buffer first.
    SetViewport(device, 0.0f, 0.0f, width, height);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    if (!DrawProcessUnderScene()) {
        const SceneScreen screen = CurrentSceneScreen();
        const auto s = static_cast<float>(scale);
        // The background colour is limited to the visual area, and the margins keep the black of
        // the first clear. Afterwards the full viewport returns, because the entries are placed in
        // window coordinates.
        SetViewport(device, screen.visualLeft * s, screen.visualTop * s, screen.visualRight * s, screen.visualBottom * s);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, SceneDraw().backgroundColour, 1.0f, 0);
        SetViewport(device, 0.0f, 0.0f, width, height);
    }
    SetSceneStates(device);
    // Has to come before the loop, where DrawModel marks each model as drawn.
    CatchUpModels();
    // Sorted right before drawing, so entries added or reordered since the last frame take their
    // proper place.
    SortSceneList();
    for (SceneEntry& entry : SceneList())
        DrawEntry(device, entry);
    DrawSceneEffects(device);
    rothmel::StepFadeList();
    // A closed curtain stays drawn after its wait has run out, while an opened one stops being
    // drawn at zero.
    if (SceneState.curtain_wait != 0.0 || SceneDraw().curtainClosing)
        DrawCurtain(device, width, height);
}
