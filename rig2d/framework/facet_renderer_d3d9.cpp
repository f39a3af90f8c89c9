/*
 * Draws a rig model with a Direct3D 9 device and a D3DX effect. The device, mask set count and
 * frame viewport are shared by all renderers and have to be set before use: the set count before
 * Prepare, the viewport through BeginFrame before Render. Prepare builds the per-model stores;
 * Render then saves the device states, draws masks and drawables, and puts the states back. The
 * members maskBeingDrawn_ and maskInUse_ tell the next DrawMeshDX9 call whether it draws into a
 * mask or through one, and that call clears both.
 */
#include "rig2d/framework/facet_renderer_d3d9.h"

#include <cstring>

#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/resources.h"
#include "rig2d/framework/facet_framework.h"
#include "rig2d/framework/facet_shader.h"

namespace Rig2D::Facet::Framework {

namespace {

IDirect3DDevice9* sharedDevice = nullptr;
// Zero means not set yet, and Prepare refuses to run until it changes.
std::int32_t sharedMaskSets = 0;
std::uint32_t frameViewportWidth = 0;
std::uint32_t frameViewportHeight = 0;

// The anisotropy of 0 makes ApplySampler send neither the mip filter nor an anisotropy level.
constexpr FacetRenderState_D3D9::Sampler kLinearWrap{D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR,
                                                     D3DTADDRESS_WRAP, D3DTADDRESS_WRAP, 0.0f};

FacetRenderState_D3D9& States()
{
    return *FacetRenderState_D3D9::Instance();
}

// Copies 16 floats in the order they are stored, without a transpose, so both matrix types must
// share one layout.
D3DXMATRIX MatrixOf(const FacetMatrix44& matrix)
{
    D3DMATRIX values;
    std::memcpy(&values, matrix.Values(), sizeof values);
    return D3DXMATRIX(values);
}

D3DXVECTOR4 VectorOf(const FacetTextureColor& colour)
{
    D3DXVECTOR4 out;
    out.x = colour.r;
    out.y = colour.g;
    out.z = colour.b;
    out.w = colour.a;
    return out;
}

// Factors only; ExecuteDraw uses addition for both colour and alpha.
struct BlendRule {
    std::int32_t sourceColor, destinationColor, sourceAlpha, destinationAlpha;
};

// Normal, additive and multiplicative drawing; any other mode draws as normal.
BlendRule BlendOf(std::int32_t mode)
{
    // Alpha factors of 0 and 1 leave the target's alpha unchanged, here and in mode 2.
    if (mode == 1)
        return {D3DBLEND_ONE, D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLEND_ONE};
    // Gives source * target + target * (1 - alpha). A source of 0.25 with alpha 0.5 over a target
    // of 0.8 gives 0.2 + 0.4 = 0.6.
    if (mode == 2)
        return {D3DBLEND_DESTCOLOR, D3DBLEND_INVSRCALPHA, D3DBLEND_ZERO, D3DBLEND_ONE};
    // The source factor of one expects colour already multiplied by alpha: 0.5 at alpha 0.5 over a
    // target of 1.0 gives 0.5 + 0.5 = 1.0.
    return {D3DBLEND_ONE, D3DBLEND_INVSRCALPHA, D3DBLEND_ONE, D3DBLEND_INVSRCALPHA};
}

// The strings must match technique names in the effect. The inverted flag counts only when a mask
// is in use.
const char* TechniqueOf(bool masked, bool inverted, bool premultiplied)
{
    if (masked && premultiplied)
        return inverted ? "ShaderNames_NormalMaskedInvertedPremultipliedAlpha" : "ShaderNames_NormalMaskedPremultipliedAlpha";
    if (masked)
        return inverted ? "ShaderNames_NormalMaskedInverted" : "ShaderNames_NormalMasked";
    return premultiplied ? "ShaderNames_NormalPremultipliedAlpha" : "ShaderNames_Normal";
}

}  // namespace

// Prepare copies the count into the renderer, so a later change reaches an existing renderer only
// when it is prepared again.
void FacetRenderer_D3D9::SetDeviceAndMaskSets(std::int32_t maskSetCount, IDirect3DDevice9* device)
{
    sharedMaskSets = maskSetCount;
    sharedDevice = device;
}

void FacetRenderer_D3D9::BeginFrame(IDirect3DDevice9* device, std::uint32_t viewportWidth, std::uint32_t viewportHeight)
{
    sharedDevice = device;
    frameViewportWidth = viewportWidth;
    frameViewportHeight = viewportHeight;
    // The application may have changed device states since the last frame, so the cache cannot be
    // relied on. This also drops saved states, so a frame must not begin between SaveDeviceState
    // and RestoreDeviceState.
    States().Invalidate();
    FacetShader_D3D9::Instance()->EnsureEffect(device);
}

void FacetRenderer_D3D9::FinishFrame(IDirect3DDevice9*)
{
    ID3DXEffect* effect = FacetShader_D3D9::Instance()->EffectObject();
    if (!effect)
        return;
    // Clears both texture parameters so that the effect does not keep hold of the last drawable's
    // texture or mask target after the frame.
    effect->SetTexture("mainTexture", nullptr);
    effect->SetTexture("maskTexture", nullptr);
    effect->CommitChanges();
}

// Releases the effect alone; mask targets belong to each renderer and go in ReleaseStores. While
// there is no effect, ExecuteDraw returns without drawing, and BeginFrame asks for the effect
// again.
void FacetRenderer_D3D9::ReleaseDeviceObjects()
{
    FacetShader_D3D9::Instance()->ReleaseEffect();
}

void FacetRenderer_D3D9::ReleaseShared()
{
    FacetRenderState_D3D9::Release();
    FacetShader_D3D9::Release();
}

void FacetRenderer_D3D9::Install()
{
    // The lambda captures nothing, which is what lets it convert to the plain function pointer
    // Factory.
    FacetRenderer::InstallFactory([]() -> FacetRenderer* { return FrameworkNew<FacetRenderer_D3D9>(); });
    FacetFramework::SetReleaseShared(ReleaseShared);
}

FacetRenderer_D3D9::~FacetRenderer_D3D9()
{
    ReleaseStores();
}

// Serves both the destructor and a repeated Prepare. Targets are released one by one before the
// vectors are cleared, and the null manager makes RenderModel treat the model as unmasked.
void FacetRenderer_D3D9::ReleaseStores()
{
    for (auto& set : maskFrames_) {
        for (FacetOffscreenFrame_D3D9& frame : set)
            frame.ReleaseTarget();
    }
    maskFrames_.clear();
    FrameworkDelete(maskManager_);
    maskManager_ = nullptr;
}

// The checks come before anything is released, so a refused call leaves an earlier preparation
// intact.
void FacetRenderer_D3D9::Prepare(FacetModel* model, std::int32_t maskBufferCount)
{
    if (sharedMaskSets == 0) {
        FrameworkLog(kLogError, "[FCT][E]ContextNum has not been set.\n");
        return;
    }
    if (!sharedDevice) {
        FrameworkLog(kLogError, "[FCT][E]Device has not been set.\n");
        return;
    }
    if (!model)
        return;
    if (maskBufferCount < 1) {
        FrameworkLog(kLogWarning, "[FCT][W]The number of render textures must be an integer greater than or equal to 1. Set the number of render textures to 1.\n");
        maskBufferCount = 1;
    }
    ReleaseStores();
    drawableCount_ = model->DrawableTotal();
    // Without masked drawables the manager stays null and no targets are allocated.
    if (model->AnyDrawableMasked()) {
        maskManager_ = FrameworkNew<FacetClippingManager_DX9>();
        maskManager_->BuildContexts(drawableCount_, model->DrawableMaskLists(), model->DrawableMaskTotals(),
                                    maskBufferCount);
        // Indexed by set, then by mask buffer: 2 sets with 3 buffers make 6 targets, all of the
        // manager's mask size.
        maskFrames_.assign(static_cast<std::size_t>(sharedMaskSets),
                           std::vector<FacetOffscreenFrame_D3D9>(static_cast<std::size_t>(maskBufferCount)));
        for (auto& set : maskFrames_) {
            for (FacetOffscreenFrame_D3D9& frame : set) {
                frame.AllocateTarget(sharedDevice, static_cast<std::uint32_t>(maskManager_->MaskWidth()),
                                     static_cast<std::uint32_t>(maskManager_->MaskHeight()));
            }
        }
    }
    drawOrder_.assign(static_cast<std::size_t>(drawableCount_), 0);
    // Records the model. If the very first Prepare was refused, Model is still null and Render
    // returns at once.
    FacetRenderer::Prepare(model, maskBufferCount);
    vertexStores_.assign(static_cast<std::size_t>(drawableCount_), {});
    indexStores_.assign(static_cast<std::size_t>(drawableCount_), {});
    // Indices are copied once here, while vertices only get their room and are refilled at each
    // draw. The model's vertex totals and triangles therefore have to stay the same until the next
    // Prepare.
    for (std::int32_t d = 0; d < drawableCount_; ++d) {
        vertexStores_[d].resize(static_cast<std::size_t>(model->DrawableVertexTotal(d)));
        const std::uint16_t* indices = model->DrawableTriangles(d);
        indexStores_[d].assign(indices, indices + model->DrawableIndexTotal(d));
    }
    maskSetCount_ = sharedMaskSets;
    maskSetIndex_ = 0;
}

// The number is what DrawableTexture returns. A drawable whose number has no entry, or a null one,
// is not drawn.
void FacetRenderer_D3D9::AttachTexture(std::int32_t number, IDirect3DTexture9* texture)
{
    textureTable_[number] = texture;
}

void FacetRenderer_D3D9::Render()
{
    if (!Model())
        return;
    SaveDeviceState();
    RenderModel();
    RestoreDeviceState();
}

void FacetRenderer_D3D9::SaveDeviceState()
{
    if (sharedDevice)
        States().CaptureDevice(sharedDevice);
}

void FacetRenderer_D3D9::RestoreDeviceState()
{
    if (sharedDevice)
        States().ReplayCaptured(sharedDevice);
}

void FacetRenderer_D3D9::DrawMeshGeneric(std::int32_t, std::int32_t, std::int32_t, const std::uint16_t*, const float*,
                                         const float*, float, std::int32_t, bool)
{
    FrameworkLog(kLogWarning, "[FCT][W]Use 'DrawMeshDX9' function\n");
}

D3DVIEWPORT9 FacetRenderer_D3D9::ScreenViewport() const
{
    // The size comes from the last BeginFrame and is 0 by 0 before the first.
    return {0, 0, frameViewportWidth, frameViewportHeight, 0.0f, 1.0f};
}

void FacetRenderer_D3D9::ApplyMainSampler(IDirect3DDevice9* device)
{
    const float level = AnisotropyLevel();
    if (level > 0.0f)
        States().ApplySampler(device, 0, {D3DTEXF_ANISOTROPIC, D3DTEXF_ANISOTROPIC, D3DTEXF_LINEAR, D3DTADDRESS_WRAP,
                                          D3DTADDRESS_WRAP, level});
    else
        States().ApplySampler(device, 0, kLinearWrap);
}

void FacetRenderer_D3D9::RenderModel()
{
    FacetModel* model = Model();
    IDirect3DDevice9* device = sharedDevice;
    if (!model || !device)
        return;
    // Depth testing is off, so the order of the draws alone decides what covers what.
    States().ApplyDepthTest(device, 0, D3DCMP_LESS);
    States().ApplyViewport(device, ScreenViewport());
    States().ApplyColorWrite(device, 15);
    States().ApplyCulling(device, D3DCULL_CW);
    States().ApplySampler(device, 0, kLinearWrap);
    if (maskManager_) {
        const auto width = static_cast<std::uint32_t>(maskManager_->MaskWidth());
        const auto height = static_cast<std::uint32_t>(maskManager_->MaskHeight());
        for (FacetOffscreenFrame_D3D9& frame : maskFrames_[maskSetIndex_]) {
            // The manager's mask size may differ from the one used at the last allocation, so
            // targets that no longer match are allocated anew before any mask is drawn.
            if (frame.width != width || frame.height != height)
                frame.AllocateTarget(device, width, height);
        }
        PrepareMasks(device);
        // PrepareMasks leaves the mask-sized viewport set when it draws shared masks. With
        // per-drawable masks it does not touch the viewport.
        if (!PerDrawableMasks())
            States().ApplyViewport(device, ScreenViewport());
    }
    const int* renderOrders = model->DrawableRenderOrderList();
    for (std::int32_t d = 0; d < drawableCount_; ++d) {
        // Inverts the model's table from drawable to position into one from position to drawable:
        // orders 2, 0, 1 become the draw order 1, 2, 0. The range check keeps a bad order from
        // writing outside drawOrder_.
        if (renderOrders[d] >= 0 && renderOrders[d] < drawableCount_)
            drawOrder_[renderOrders[d]] = d;
    }
    for (std::int32_t position = 0; position < drawableCount_; ++position) {
        const std::int32_t d = drawOrder_[position];
        if (!model->DrawableShown(d))
            continue;
        FacetClippingContext* context = maskManager_ ? maskManager_->ContextOf(d) : nullptr;
        // In this mode the mask is drawn immediately before the drawable that uses it, after a
        // fill of the whole target. Contexts with the same frame index can thus reuse one target
        // in turn. The screen viewport has to be set again before the drawable itself.
        if (PerDrawableMasks() && context && context->active) {
            FacetOffscreenFrame_D3D9& frame = maskFrames_[maskSetIndex_][context->frameIndex];
            States().ApplyViewport(device, {0, 0, frame.width, frame.height, 0.0f, 1.0f});
            frame.BeginRendering(device);
            FacetOffscreenFrame_D3D9::Fill(device, 1.0f, 1.0f, 1.0f, 1.0f);
            for (std::int32_t m = 0; m < context->maskCount; ++m) {
                const std::int32_t mask = context->maskDrawables[m];
                if (!model->DrawableMoved(mask))
                    continue;
                SetCullBackFaces(model->DrawableCullsBack(mask));
                // Set anew for each mask because DrawMeshDX9 clears it.
                maskBeingDrawn_ = context;
                DrawMeshDX9(mask);
            }
            frame.EndRendering(device);
            States().ApplyViewport(device, ScreenViewport());
        }
        // Null for an unmasked drawable, which selects an unmasked technique in ExecuteDraw.
        maskInUse_ = context;
        SetCullBackFaces(model->DrawableCullsBack(d));
        DrawMeshDX9(d);
    }
    // Advances only after all draws, since ExecuteDraw looks up mask textures through this index.
    // With 2 sets it runs 0, 1, 0, so consecutive calls use different targets; with 1 set it stays
    // 0.
    maskSetIndex_ = maskSetIndex_ + 1 >= maskSetCount_ ? 0 : maskSetIndex_ + 1;
}

// Draws all shared masks ahead of the visible drawables. With per-drawable masks it only assigns
// tiles and computes the matrices, and RenderModel draws the masks itself.
void FacetRenderer_D3D9::PrepareMasks(IDirect3DDevice9* device)
{
    FacetModel* model = Model();
    std::vector<std::int32_t> vertexCounts(static_cast<std::size_t>(drawableCount_));
    std::vector<const fctVector2*> positions(static_cast<std::size_t>(drawableCount_));
    for (std::int32_t d = 0; d < drawableCount_; ++d) {
        vertexCounts[d] = model->DrawableVertexTotal(d);
        // Treats the float array as x, y pairs, which relies on fctVector2 being exactly two
        // floats.
        positions[d] = reinterpret_cast<const fctVector2*>(model->DrawablePositions(d));
    }
    const std::int32_t inUse = maskManager_->MeasureContexts(vertexCounts.data(), positions.data());
    // Returns before a target is begun, so no EndRendering is owed.
    if (inUse == 0)
        return;
    const bool highPrecision = PerDrawableMasks();
    std::vector<FacetOffscreenFrame_D3D9>& frames = maskFrames_[maskSetIndex_];
    FacetOffscreenFrame_D3D9* active = &frames[0];
    if (!highPrecision) {
        States().ApplyViewport(device, {0, 0, static_cast<std::uint32_t>(maskManager_->MaskWidth()),
                                        static_cast<std::uint32_t>(maskManager_->MaskHeight()), 0.0f, 1.0f});
        active->BeginRendering(device);
    }
    maskManager_->AssignMaskTiles(highPrecision ? 0 : inUse);
    // Several contexts can share a target, so each target is filled once, before its first mask. A
    // second fill would erase masks already drawn there.
    std::vector<bool> cleared(static_cast<std::size_t>(maskManager_->MaskTextureCount()), false);
    for (FacetClippingContext* context : maskManager_->Contexts()) {
        FacetOffscreenFrame_D3D9* frame = &frames[static_cast<std::size_t>(context->frameIndex)];
        // The current target is ended before the next begins, so one is active at a time. Coming
        // back to an earlier target keeps its contents, because its cleared flag is still set.
        if (!highPrecision && frame != active) {
            active->EndRendering(device);
            active = frame;
            active->BeginRendering(device);
        }
        // Needed in both modes, as the draws read the context's matrices; that is why the skip
        // comes after it.
        maskManager_->ComputeMatrices(*context, highPrecision, model->UnitPixels());
        if (highPrecision)
            continue;
        for (std::int32_t m = 0; m < context->maskCount; ++m) {
            const std::int32_t mask = context->maskDrawables[m];
            if (!model->DrawableMoved(mask))
                continue;
            SetCullBackFaces(model->DrawableCullsBack(mask));
            if (!cleared[static_cast<std::size_t>(context->frameIndex)]) {
                FacetOffscreenFrame_D3D9::Fill(device, 1.0f, 1.0f, 1.0f, 1.0f);
                cleared[static_cast<std::size_t>(context->frameIndex)] = true;
            }
            maskBeingDrawn_ = context;
            DrawMeshDX9(mask);
        }
    }
    if (!highPrecision) {
        active->EndRendering(device);
        maskBeingDrawn_ = nullptr;
    }
}

// Draws one drawable, as a mask when maskBeingDrawn_ is set and otherwise as a visible part,
// clipped if maskInUse_ is set.
void FacetRenderer_D3D9::DrawMeshDX9(std::int32_t drawable)
{
    FacetModel* model = Model();
    const std::int32_t textureNumber = model->DrawableTexture(drawable);
    const auto bound = textureNumber >= 0 ? textureTable_.Find(textureNumber) : nullptr;
    const float opacity = model->DrawableAlpha(drawable);
    // Zero opacity skips a visible drawable but not a mask, which has to cut its shape even when
    // it is itself invisible.
    if (!sharedDevice || model->DrawableIndexTotal(drawable) == 0 || (opacity <= 0.0f && !maskBeingDrawn_) || !bound
        || !bound->second) {
        // Cleared on this path too; otherwise the next drawable would inherit this one's mask.
        maskInUse_ = maskBeingDrawn_ = nullptr;
        return;
    }
    States().ApplyCulling(sharedDevice, CullBackFaces() ? D3DCULL_CW : D3DCULL_NONE);
    FacetTextureColor colour = Tint();
    // Alpha takes the opacity first and the colour is then scaled by the result: a tint of 1, 0.5,
    // 1, 0.8 at opacity 0.5 becomes 0.4, 0.2, 0.4, 0.4. Masks skip this because ExecuteDraw sends
    // them tile bounds in place of a colour.
    if (!maskBeingDrawn_) {
        colour.a *= opacity;
        if (Premultiplied()) {
            colour.r *= colour.a;
            colour.g *= colour.a;
            colour.b *= colour.a;
        }
    }
    const float* positions = model->DrawablePositions(drawable);
    const float* uvs = model->DrawableTexCoords(drawable);
    std::vector<Vertex>& vertices = vertexStores_[drawable];
    // Interleaves the separate position and texture coordinate arrays, two floats each per vertex,
    // into the layout the draw call reads.
    for (std::size_t v = 0; v < vertices.size(); ++v)
        vertices[v] = {positions[2 * v], positions[2 * v + 1], uvs[2 * v], uvs[2 * v + 1]};
    ExecuteDraw(drawable, bound->second, colour);
    maskInUse_ = maskBeingDrawn_ = nullptr;
}

void FacetRenderer_D3D9::ExecuteDraw(std::int32_t drawable, IDirect3DTexture9* texture, const FacetTextureColor& colour)
{
    ID3DXEffect* effect = FacetShader_D3D9::Instance()->EffectObject();
    IDirect3DDevice9* device = sharedDevice;
    if (!effect)
        return;
    FacetModel* model = Model();
    const D3DXVECTOR4 multiply = VectorOf(model->DrawableMultiplyTint(drawable));
    const D3DXVECTOR4 screen = VectorOf(model->DrawableScreenTint(drawable));
    if (maskBeingDrawn_) {
        const FacetClippingContext& context = *maskBeingDrawn_;
        effect->SetTechnique("ShaderNames_SetupMask");
        // Multiplies the target by one minus the source, channel by channel, so a shape darkens
        // the white fill: 1.0 under a source of 0.25 becomes 0.75, and a second shape of 0.5 makes
        // it 0.375. Where the source is 0 the channel keeps its value, so masks in other channels
        // survive.
        States().ApplyBlend(device, true, true, D3DBLEND_ZERO, D3DBLENDOP_ADD, D3DBLEND_INVSRCCOLOR, D3DBLEND_ZERO,
                            D3DBLENDOP_ADD, D3DBLEND_INVSRCALPHA);
        ApplyMainSampler(device);
        States().ApplySampler(device, 1, kLinearWrap);
        const D3DXMATRIX project = MatrixOf(context.maskMatrix);
        effect->SetMatrix("projectMatrix", &project);
        const fctRectF& tile = context.tile;
        D3DXVECTOR4 clipTile;
        // Maps the tile from the range 0 to 1 to clip space from -1 to 1, as left, low y, right,
        // high y. A tile at 0.5, 0 of size 0.5 by 0.5 gives 0, -1, 1, 0.
        clipTile.x = tile.x * 2.0f - 1.0f;
        clipTile.y = tile.y * 2.0f - 1.0f;
        clipTile.z = (tile.x + tile.w) * 2.0f - 1.0f;
        clipTile.w = (tile.y + tile.h) * 2.0f - 1.0f;
        effect->SetVector("baseColor", &clipTile);
        const D3DXVECTOR4 channel = VectorOf(FacetClippingManager_DX9::ChannelColor(context.channel));
        effect->SetVector("channelFlag", &channel);
        // Direct3D 9 does not allow sampling a texture while rendering into it, so the mask left
        // from an earlier draw is unset.
        effect->SetTexture("maskTexture", nullptr);
    } else {
        const BlendRule blend = BlendOf(model->DrawableBlending(drawable));
        States().ApplyBlend(device, true, true, blend.sourceColor, D3DBLENDOP_ADD, blend.destinationColor,
                            blend.sourceAlpha, D3DBLENDOP_ADD, blend.destinationAlpha);
        ApplyMainSampler(device);
        effect->SetTechnique(TechniqueOf(maskInUse_ != nullptr, model->DrawableMaskInverted(drawable), Premultiplied()));
        if (maskInUse_) {
            const FacetOffscreenFrame_D3D9& frame = maskFrames_[maskSetIndex_][maskInUse_->frameIndex];
            effect->SetTexture("maskTexture", frame.texture);
            // Sampling the mask uses the lookup matrix, while drawing into it uses maskMatrix;
            // both belong to the same context and tile.
            const D3DXMATRIX clip = MatrixOf(maskInUse_->lookupMatrix);
            effect->SetMatrix("clipMatrix", &clip);
            const D3DXVECTOR4 channel = VectorOf(FacetClippingManager_DX9::ChannelColor(maskInUse_->channel));
            effect->SetVector("channelFlag", &channel);
        } else {
            effect->SetTexture("maskTexture", nullptr);
        }
        const D3DXMATRIX project = MatrixOf(Transform());
        effect->SetMatrix("projectMatrix", &project);
        const D3DXVECTOR4 base = VectorOf(colour);
        effect->SetVector("baseColor", &base);
    }
    effect->SetVector("multiplyColor", &multiply);
    effect->SetVector("screenColor", &screen);
    effect->SetTexture("mainTexture", texture);
    std::uint32_t passes = 0;
    // With flags of 0, D3DX saves the device state here and restores it in End, so what the pass
    // sets does not outlast the draw. Only pass 0 is run, whatever count comes back.
    effect->Begin(&passes, 0);
    effect->BeginPass(0);
    effect->CommitChanges();
    const std::vector<Vertex>& vertices = vertexStores_[drawable];
    const std::vector<std::uint16_t>& indices = indexStores_[drawable];
    // The call takes its data straight from the two vectors, so no device buffers exist to be lost
    // or locked. Three indices make a triangle, and the division drops an incomplete last one.
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<std::uint32_t>(vertices.size()),
                                   static_cast<std::uint32_t>(indices.size() / 3), indices.data(), D3DFMT_INDEX16,
                                   vertices.data(), sizeof(Vertex));
    effect->EndPass();
    effect->End();
}

}  // namespace Rig2D::Facet::Framework
