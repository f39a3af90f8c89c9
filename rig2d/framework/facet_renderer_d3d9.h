// The model renderer on the device: every visible drawable in render order as one indexed
// triangle list with its texture, colours, opacity and blend mode, clipped by its masks, which
// are drawn first into the mask render textures.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx/device.h"
#include "rig2d/framework/facet_clipping.h"
#include "rig2d/framework/facet_offscreen_frame.h"
#include "rig2d/framework/facet_render_state.h"
#include "rig2d/framework/facet_renderer.h"

namespace Rig2D::Facet::Framework {

class FacetRenderer_D3D9 : public FacetRenderer {
public:
    FacetRenderer_D3D9() = default;
    ~FacetRenderer_D3D9() override;

    // Process-wide: the device and the number of mask buffer sets, stored once at start-up.
    static void SetDeviceAndMaskSets(std::int32_t maskSetCount, IDirect3DDevice9* device);
    // Before the characters of a frame: the viewport size, a fresh state cache, the effect.
    static void BeginFrame(IDirect3DDevice9* device, std::uint32_t viewportWidth, std::uint32_t viewportHeight);
    static void FinishFrame(IDirect3DDevice9* device);
    // Drops the effect and declaration; the next BeginFrame makes them again.
    static void ReleaseDeviceObjects();
    // Deletes the state cache and the shader set (when the framework is disposed).
    static void ReleaseShared();
    // Installs this renderer as the one FacetRenderer::Make builds.
    static void Install();

    void Prepare(FacetModel* model, std::int32_t maskBufferCount) override;
    using FacetRenderer::Prepare;
    void RenderModel() override;
    void DrawMeshGeneric(std::int32_t, std::int32_t, std::int32_t, const std::uint16_t*, const float*, const float*,
                         float, std::int32_t, bool) override;
    void SaveDeviceState() override;
    void RestoreDeviceState() override;

    // Save, draw, restore; nothing without a prepared model.
    void Render();
    void AttachTexture(std::int32_t number, IDirect3DTexture9* texture);
    FacetOffscreenFrame_D3D9& MaskFrameAt(std::int32_t set, std::int32_t index) { return maskFrames_[set][index]; }
    FacetClippingManager_DX9* MaskManager() const { return maskManager_; }
    std::int32_t MaskSetIndex() const { return maskSetIndex_; }
    void SetHighPrecisionMasks(bool on) { SetPerDrawableMasks(on); }

private:
    struct Vertex {
        float x, y, u, v;
    };

    void ReleaseStores();
    void PrepareMasks(IDirect3DDevice9* device);
    void DrawMeshDX9(std::int32_t drawable);
    void ExecuteDraw(std::int32_t drawable, IDirect3DTexture9* texture, const FacetTextureColor& colour);
    void ApplyMainSampler(IDirect3DDevice9* device);
    D3DVIEWPORT9 ScreenViewport() const;

    std::int32_t drawableCount_ = 0;
    std::vector<std::vector<Vertex>> vertexStores_;
    std::vector<std::vector<std::uint16_t>> indexStores_;
    std::int32_t maskSetCount_ = 0;
    std::int32_t maskSetIndex_ = 0;
    std::vector<std::int32_t> drawOrder_;
    fctMap<std::int32_t, IDirect3DTexture9*> textureTable_;
    std::vector<std::vector<FacetOffscreenFrame_D3D9>> maskFrames_;
    FacetClippingManager_DX9* maskManager_ = nullptr;
    FacetClippingContext* maskBeingDrawn_ = nullptr;
    FacetClippingContext* maskInUse_ = nullptr;
};

}  // namespace Rig2D::Facet::Framework
