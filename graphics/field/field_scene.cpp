/*
 * Draws the field as a fixed sequence of blend-code passes, setting the device states ahead of
 * each and letting the field map's pass hook stop the drawing between them. DrawFieldScene makes
 * one scene_t over the device, the map and the shared render state, then runs the stencil writers
 * if wanted, the opaque passes and last the blended passes. With a shadow map the opaque work runs
 * as depth, ordinary and receive passes, told apart by the bits of passPhase. Steps lean on states
 * left by earlier ones, so neither the passes nor the state changes can be reordered freely.
 */
#include "graphics/field/field_scene.h"

#include <algorithm>
#include <vector>

#include "graphics/device/d3d_application.h"
#include "graphics/field/field_map.h"
#include "graphics/field/model.h"
#include "graphics/field/shadow_map.h"

namespace {

struct stage_filters_t {
    std::uint32_t minFilter = D3DTEXF_LINEAR;
    std::uint32_t magFilter = D3DTEXF_LINEAR;
    std::uint32_t maxAnisotropy = 0;
};

// The device states of one scene drawing, and the hook between its passes.
class scene_t {
public:
    // The filters in force are read from stage 0 alone, before a pass changes them, and
    // SavedFilters later writes them to stages 0 and 1 alike. Clamping takes the smaller filter
    // value: anisotropic (3) becomes linear (2), while point (1) stays point.
    scene_t(IDirect3DDevice9Ex* device, CFieldMap* map) : device_(device), map_(map), state_(FieldRenderState())
    {
        DWORD value = 0;
        device_->GetSamplerState(0, D3DSAMP_MINFILTER, &value);
        saved_.minFilter = value;
        device_->GetSamplerState(0, D3DSAMP_MAGFILTER, &value);
        saved_.magFilter = value;
        device_->GetSamplerState(0, D3DSAMP_MAXANISOTROPY, &value);
        saved_.maxAnisotropy = value;
        // Blended and stencil passes sample no finer than linear.
        clamped_ = {std::min<std::uint32_t>(saved_.minFilter, D3DTEXF_LINEAR),
                    std::min<std::uint32_t>(saved_.magFilter, D3DTEXF_LINEAR), 0};
    }

    void Set(D3DRENDERSTATETYPE state, std::uint32_t value) { device_->SetRenderState(state, value); }
    std::uint32_t Get(D3DRENDERSTATETYPE state) const
    {
        DWORD value = 0;
        device_->GetRenderState(state, &value);
        return value;
    }
    void Blend(std::uint32_t source, std::uint32_t destination)
    {
        Set(D3DRS_SRCBLEND, source);
        Set(D3DRS_DESTBLEND, destination);
    }
    void SavedFilters() { SetStageFilters(0, 1, saved_.minFilter, saved_.magFilter, saved_.maxAnisotropy); }
    void ClampedFilters() { SetStageFilters(0, 1, clamped_.minFilter, clamped_.magFilter, clamped_.maxAnisotropy); }

    // False when the hook ends the drawing.
    bool Hook(std::int32_t code)
    {
        return state_.passHook == nullptr || state_.passHook(code, state_.passPhase, map_) != 0;
    }
    void Draw(std::int32_t blendCode, std::uint32_t mask) { DrawPassAll(blendCode, mask, map_); }
    void Sorted(std::int32_t blendCode, std::uint32_t mask) { DrawSortedPass(blendCode, mask, map_); }

    SFieldRenderState& state() { return state_; }

private:
    IDirect3DDevice9Ex* device_;
    CFieldMap* map_;
    // A reference to the shared state, so the phase bits and shadowFold written through it are
    // seen by other users of FieldRenderState().
    SFieldRenderState& state_;
    stage_filters_t saved_;
    stage_filters_t clamped_;
};

// A highest layer of -1 is read as no use of this blend code, so the caller can skip the draw and
// the state changes around it.
bool Used(std::int32_t blendCode) { return GetHighestLayer(blendCode) != -1; }

constexpr std::uint32_t kAllMaterials = kMaterialOrdinary | kMaterialTrans;

// The stencil writers mark where the stencil readers may show.
void DrawStencilWriters(scene_t& scene)
{
    const std::uint32_t shadeMode = scene.Get(D3DRS_SHADEMODE);
    scene.Set(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    scene.Set(D3DRS_ZENABLE, 0);
    scene.Set(D3DRS_ZWRITEENABLE, 0);
    scene.Set(D3DRS_STENCILENABLE, 1);
    scene.Set(D3DRS_STENCILREF, 0);
    scene.Set(D3DRS_STENCILMASK, 0xFFFFFFFFu);
    scene.Set(D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu);
    // Only pixels still at 0 pass, and passing raises them to 1, so two overlapping clip surfaces
    // leave 1 rather than 2. The readers test for exactly 1. With Z off, a pixel is marked
    // whatever the depth buffer holds.
    scene.Set(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    scene.Set(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
    scene.Set(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    scene.Set(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
    scene.ClampedFilters();
    scene.Blend(D3DBLEND_ZERO, D3DBLEND_ONE);
    scene.Draw(kBlendCopy, kMaterialClip);
    scene.SavedFilters();
    scene.Set(D3DRS_SHADEMODE, shadeMode);
    scene.Set(D3DRS_ZENABLE, 1);
    scene.Set(D3DRS_ZWRITEENABLE, 1);
    scene.Set(D3DRS_STENCILENABLE, 0);
}

// The depth pass draws the poket materials unmasked. The ordinary and receive passes show them
// only where the writers left 1; the receive pass keeps the blend states as they stand after
// BeginReceive.
void DrawStencilReaders(scene_t& scene, int pass)
{
    if (pass == 1) {
        scene.Draw(kBlendCopy, kMaterialPoket);
        return;
    }
    scene.Set(D3DRS_STENCILENABLE, 1);
    scene.Set(D3DRS_STENCILREF, 1);
    scene.Set(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    scene.Set(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    if (pass == 2) {
        scene.Draw(kBlendCopy, kMaterialPoket);
    } else {
        scene.Set(D3DRS_ALPHABLENDENABLE, 1);
        scene.Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        scene.Draw(kBlendCopy, kMaterialPoket);
        scene.Set(D3DRS_ALPHABLENDENABLE, 0);
        scene.Blend(D3DBLEND_ONE, D3DBLEND_ZERO);
    }
    scene.Set(D3DRS_STENCILENABLE, 0);
}

// The shadow map's passes end: its target and the states it changed are put back. After the
// depth pass the shadow map holds the scene's casters, which the ordinary pass can read.
void EndShadowPass(scene_t& scene, int pass)
{
    SFieldRenderState& state = scene.state();
    if (pass == 1) {
        state.passPhase &= ~kPhaseShadowDepth;
        state.shadowMap->EndDepthPass();
        state.shadowMap->EndScene();
        scene.SavedFilters();
        // Set from the end of the depth pass until DrawFieldScene clears it after the opaque
        // passes, which covers the ordinary pass.
        state.shadowFold = true;
    } else if (pass == 2) {
        state.passPhase &= ~kPhaseShadowReceive;
        state.shadowMap->EndReceive();
        state.shadowMap->EndScene();
    }
}

// One opaque pass: 0 ordinary, 1 the shadow map's depth, 2 the shadow receivers the ordinary
// pass did not darken itself.
bool DrawOpaquePass(scene_t& scene, int pass, std::uint32_t cull)
{
    SFieldRenderState& state = scene.state();
    scene.Set(D3DRS_CULLMODE, cull);
    scene.Set(D3DRS_ALPHABLENDENABLE, 0);
    scene.Set(D3DRS_ALPHATESTENABLE, 0);
    scene.Blend(D3DBLEND_ONE, D3DBLEND_ZERO);
    if (pass == 1) {
        scene.ClampedFilters();
        // The shadow map's begin calls come after the common states above, so whatever they set
        // holds for the draws. The phase bit is raised last here and cleared first in
        // EndShadowPass.
        state.shadowMap->BeginScene();
        state.shadowMap->BeginDepthPass();
        state.passPhase |= kPhaseShadowDepth;
    } else if (pass == 2) {
        state.shadowMap->BeginScene();
        state.shadowMap->BeginReceive();
        state.passPhase |= kPhaseShadowReceive;
    }
    if ((state.featureFlags & kFieldPoket) != 0) {
        DrawStencilReaders(scene, pass);
    }
    scene.Draw(kBlendCopy, kAllMaterials);
    scene.Set(D3DRS_CULLMODE, D3DCULL_NONE);
    scene.Set(D3DRS_ALPHATESTENABLE, 1);
    if (Used(kBlendMask)) {
        // The depth pass is already clamped and the receive pass keeps its filters, so just the
        // ordinary pass clamps and restores.
        if (pass == 0) {
            scene.ClampedFilters();
        }
        scene.Draw(kBlendMask, kAllMaterials);
        if (pass == 0) {
            scene.SavedFilters();
        }
    }
    scene.Draw(kBlendAnti, kAllMaterials);
    scene.Set(D3DRS_CULLMODE, cull);
    // A stop must still close the shadow pass, or its phase bit and the shadow map's begun scene
    // would outlive the call.
    if (!scene.Hook(kFieldHookOpaque)) {
        EndShadowPass(scene, pass);
        return false;
    }
    if (pass == 0) {
        scene.Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    }
    // The shadow map's depth texels are opaque: nothing to blend there.
    scene.Set(D3DRS_ALPHABLENDENABLE, pass == 1 ? 0 : 1);
    scene.Set(D3DRS_ALPHATESTENABLE, 0);
    scene.Sorted(kBlendCopyA, kAllMaterials);
    scene.Set(D3DRS_CULLMODE, D3DCULL_NONE);
    if (Used(kBlendCopyM)) {
        scene.Set(D3DRS_ALPHATESTENABLE, 1);
        if (pass == 0) {
            scene.ClampedFilters();
        }
        scene.Draw(kBlendCopyM, kAllMaterials);
        if (pass == 0) {
            scene.SavedFilters();
        }
        scene.Set(D3DRS_ALPHATESTENABLE, 0);
    }
    // Trans materials with kBlendAlpha enter the shadow depth here, cut by the alpha test since
    // blending is off. Their visible draw comes last of all, in DrawBlendedPasses.
    if (pass == 1 && (state.featureFlags & kFieldTrans) != 0) {
        scene.Set(D3DRS_CULLMODE, cull);
        scene.Set(D3DRS_ALPHATESTENABLE, 1);
        scene.Sorted(kBlendAlpha, kMaterialTrans);
        scene.Set(D3DRS_ALPHATESTENABLE, 0);
    }
    EndShadowPass(scene, pass);
    return true;
}

// Fog, specular and lighting as they were, put back at the end of the scope.
class lighting_states_t {
public:
    explicit lighting_states_t(scene_t& scene)
        : scene_(scene),
          fog_(scene.Get(D3DRS_FOGENABLE)),
          specular_(scene.Get(D3DRS_SPECULARENABLE)),
          lighting_(scene.Get(D3DRS_LIGHTING)),
          fogColour_(scene.Get(D3DRS_FOGCOLOR))
    {
    }
    // Runs on the early returns of DrawBlendedPasses too, after the hook has been called, so the
    // hook still sees the changed states.
    ~lighting_states_t()
    {
        // The fog colour is written back only if fog was on, which matches the subtractive pass:
        // it blackens the colour under the same condition.
        if (fog_ != 0) {
            scene_.Set(D3DRS_FOGCOLOR, fogColour_);
        }
        scene_.Set(D3DRS_FOGENABLE, fog_);
        scene_.Set(D3DRS_SPECULARENABLE, specular_);
        scene_.Set(D3DRS_LIGHTING, lighting_);
    }
    lighting_states_t(const lighting_states_t&) = delete;
    lighting_states_t& operator=(const lighting_states_t&) = delete;

    bool fog() const { return fog_ != 0; }

private:
    scene_t& scene_;
    std::uint32_t fog_, specular_, lighting_, fogColour_;
};

// Expects alpha blending on, the alpha test off and source-alpha factors, as the ordinary opaque
// pass leaves them. Returns false at the first hook that stops, without running the later passes.
bool DrawBlendedPasses(scene_t& scene, std::uint32_t cull, bool shadowed)
{
    SFieldRenderState& state = scene.state();
    scene.Draw(kBlendStep, kAllMaterials);
    if (!scene.Hook(kFieldHookStep)) {
        return false;
    }
    scene.ClampedFilters();
    scene.Set(D3DRS_CULLMODE, D3DCULL_NONE);
    scene.Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    // Z writes stop here, so blended surfaces are still tested against the opaque depth but do not
    // hide those drawn after them.
    scene.Set(D3DRS_ZWRITEENABLE, 0);
    scene.Sorted(kBlendAlpha0, kAllMaterials);
    scene.Set(D3DRS_CULLMODE, D3DCULL_NONE);
    if (!scene.Hook(kFieldHookAlpha0)) {
        return false;
    }
    {
        lighting_states_t saved(scene);
        scene.Set(D3DRS_SPECULARENABLE, 0);
        scene.Set(D3DRS_LIGHTING, 0);
        scene.Blend(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
        scene.Draw(kBlendAdd0, kAllMaterials);
        if (!scene.Hook(kFieldHookAdd0)) {
            return false;
        }
    }
    scene.Set(D3DRS_CULLMODE, D3DCULL_NONE);
    scene.Set(D3DRS_ZWRITEENABLE, 0);
    // The result is picture times source: 0.8 under a source of 0.5 becomes 0.4, and white leaves
    // it unchanged.
    scene.Blend(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR);
    if (Used(kBlendMulti)) {
        scene.Draw(kBlendMulti, kAllMaterials);
    }
    if (!scene.Hook(kFieldHookMulti)) {
        return false;
    }
    {
        lighting_states_t saved(scene);
        scene.Set(D3DRS_FOGENABLE, 0);
        scene.Set(D3DRS_SPECULARENABLE, 0);
        scene.Set(D3DRS_LIGHTING, 0);
        if (saved.fog()) {
            scene.Set(D3DRS_FOGCOLOR, 0);
        }
        // The result is picture times one minus source: 0.8 under 0.25 becomes 0.6, and black
        // leaves it unchanged, hence the black fog colour.
        scene.Blend(D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR);
        scene.Draw(kBlendSub, kAllMaterials);
        if (!scene.Hook(kFieldHookSub)) {
            return false;
        }
    }
    scene.Set(D3DRS_CULLMODE, D3DCULL_NONE);
    scene.Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    scene.Set(D3DRS_ZWRITEENABLE, 0);
    scene.Sorted(kBlendAlpha, kMaterialOrdinary);
    scene.Set(D3DRS_CULLMODE, D3DCULL_NONE);
    if (!scene.Hook(kFieldHookAlpha)) {
        return false;
    }
    if (Used(kBlendAnti)) {
        scene.Set(D3DRS_ALPHATESTENABLE, 1);
        // Only texels below the alpha reference pass, so the faint parts of the kBlendAnti
        // materials get blended over the picture. GREATEREQUAL is put back because later
        // alpha-tested draws use the function without setting it.
        scene.Set(D3DRS_ALPHAFUNC, D3DCMP_LESS);
        scene.Draw(kBlendAnti, kAllMaterials);
        scene.Set(D3DRS_ALPHATESTENABLE, 0);
        scene.Set(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    }
    scene.Sorted(kBlendAlpha2, kAllMaterials);
    scene.Set(D3DRS_CULLMODE, D3DCULL_NONE);
    if (!scene.Hook(kFieldHookAlpha2)) {
        return false;
    }
    {
        lighting_states_t saved(scene);
        scene.Set(D3DRS_FOGENABLE, 0);
        scene.Set(D3DRS_SPECULARENABLE, 0);
        scene.Set(D3DRS_LIGHTING, 0);
        scene.Blend(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
        scene.Draw(kBlendAdd, kAllMaterials);
        if (!scene.Hook(kFieldHookAdd)) {
            return false;
        }
    }
    scene.Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    scene.Sorted(kBlendAlpha3, kAllMaterials);
    scene.Set(D3DRS_CULLMODE, D3DCULL_NONE);
    if (!scene.Hook(kFieldHookAlpha3)) {
        return false;
    }
    if ((state.featureFlags & kFieldTrans) != 0) {
        // The second round runs only with a shadow map: it draws the trans materials again as
        // shadow receivers, which the opaque receive pass did not do for kBlendAlpha. Its blend
        // factors are left as BeginReceive leaves them.
        for (int j = 0; j <= (shadowed ? 1 : 0); ++j) {
            if (j == 1) {
                state.shadowMap->BeginScene();
                state.shadowMap->BeginReceive();
                state.passPhase |= kPhaseShadowReceive;
            }
            scene.Set(D3DRS_CULLMODE, cull);
            if (j == 0) {
                scene.Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
            }
            scene.Sorted(kBlendAlpha, kMaterialTrans);
            scene.Set(D3DRS_ALPHATESTENABLE, 0);
            if (j == 1) {
                state.passPhase &= ~kPhaseShadowReceive;
                state.shadowMap->EndReceive();
                state.shadowMap->EndScene();
            }
        }
    }
    scene.SavedFilters();
    return true;
}

} // namespace

void SetStageFilters(std::uint32_t first, std::uint32_t last, std::uint32_t minFilter, std::uint32_t magFilter,
                     std::uint32_t maxAnisotropy)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    for (std::uint32_t stage = first; device != nullptr && stage <= last; ++stage) {
        device->SetSamplerState(stage, D3DSAMP_MINFILTER, minFilter);
        device->SetSamplerState(stage, D3DSAMP_MAGFILTER, magFilter);
        device->SetSamplerState(stage, D3DSAMP_MAXANISOTROPY, maxAnisotropy);
    }
}

std::int32_t DrawFieldScene(CFieldMap* map)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    // A missing device counts as a finished drawing, since 0 is kept for a stop by the hook.
    if (device == nullptr) {
        return 1;
    }
    scene_t scene(device, map);
    SFieldRenderState& state = scene.state();
    // A reflection mirrors the scene and so reverses the winding of its triangles; the culled side
    // is swapped to match.
    const std::uint32_t cull = (state.passPhase & kPhaseReflection) != 0 ? D3DCULL_CW : D3DCULL_CCW;
    scene.Set(D3DRS_CULLMODE, cull);
    if (!scene.Hook(kFieldHookStart)) {
        return 0;
    }
    scene.Set(D3DRS_ZWRITEENABLE, 1);
    scene.Set(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    scene.Set(D3DRS_ALPHABLENDENABLE, 0);
    scene.Set(D3DRS_ALPHATESTENABLE, 0);
    if ((state.featureFlags & kFieldClip) != 0) {
        DrawStencilWriters(scene);
    }
    const bool shadowed = state.shadowMap != nullptr && (state.featureFlags & kFieldShadowMap) != 0 &&
                          (state.passPhase & (kPhaseReflection | kPhaseUnderwater)) == 0;
    if (shadowed) {
        device->GetLight(0, &state.shadowMap->light);
    }
    // The casters' depth first, so that the ordinary pass can darken its receivers as it draws them.
    const std::vector<int> passes = shadowed ? std::vector<int>{1, 0, 2} : std::vector<int>{0};
    const bool drawn =
        std::all_of(passes.begin(), passes.end(), [&](int pass) { return DrawOpaquePass(scene, pass, cull); });
    state.shadowFold = false;
    if (!drawn) {
        return 0;
    }
    // After the receive pass the states are set to what the ordinary pass would have left, so the
    // blended passes start alike with or without shadows.
    if (shadowed) {
        scene.Set(D3DRS_CULLMODE, D3DCULL_NONE);
        scene.Set(D3DRS_ALPHABLENDENABLE, 1);
        scene.Set(D3DRS_ALPHATESTENABLE, 0);
        scene.Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    }
    return DrawBlendedPasses(scene, cull, shadowed) ? 1 : 0;
}
