#include "graphics/field/field_scene.h"

#include <algorithm>

#include "graphics/device/d3d_application.h"
#include "graphics/field/field_map.h"
#include "graphics/field/model.h"
#include "graphics/field/shadow_map.h"

namespace {

// A sampler filter pair with its anisotropy, applied to stages 0 and 1 together.
struct filters_t {
    std::uint32_t min = D3DTEXF_LINEAR;
    std::uint32_t mag = D3DTEXF_LINEAR;
    std::uint32_t anisotropy = 0;

    void Apply() const { SetStageFilters(0, 1, min, mag, anisotropy); }
};

// The pass draws, states and hook of one scene drawing.
class scene_t {
public:
    scene_t(IDirect3DDevice9* device, CFieldMap* map) : d(device), map(map), state(FieldRenderState()) {}

    std::int32_t Draw()
    {
        saved.cull = (state.passPhase & kPhaseReflection) != 0 ? D3DCULL_CW : D3DCULL_CCW;
        Set(D3DRS_CULLMODE, saved.cull);
        if (!Hook(kFieldHookStart)) return 0;
        d->GetSamplerState(0, D3DSAMP_MINFILTER, &saved.filters.min);
        d->GetSamplerState(0, D3DSAMP_MAGFILTER, &saved.filters.mag);
        d->GetSamplerState(0, D3DSAMP_MAXANISOTROPY, &saved.filters.anisotropy);
        clamped = filters_t{std::min<std::uint32_t>(saved.filters.min, D3DTEXF_LINEAR),
                            std::min<std::uint32_t>(saved.filters.mag, D3DTEXF_LINEAR), 0};
        Set(D3DRS_ZWRITEENABLE, 1);
        Set(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        Set(D3DRS_ALPHABLENDENABLE, 0);
        Set(D3DRS_ALPHATESTENABLE, 0);
        DrawStencilWriters();
        const bool shadowed = state.shadowMap != nullptr && (state.featureFlags & kFieldShadowMap) == kFieldShadowMap &&
                              (state.passPhase & (kPhaseReflection | kPhaseUnderwater)) == 0;
        if (shadowed) d->GetLight(0, &state.shadowMap->light);
        for (int pass = 0; pass < (shadowed ? 3 : 1); ++pass) {
            if (!DrawOpaquePass(pass)) return 0;
        }
        if (shadowed) {
            state.shadowMap->EndScene();
            Set(D3DRS_CULLMODE, D3DCULL_NONE);
            Set(D3DRS_ALPHABLENDENABLE, 1);
            Set(D3DRS_ALPHATESTENABLE, 0);
            Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        }
        if (!DrawBlendedPasses()) return 0;
        DrawTransSurfaces(shadowed);
        saved.filters.Apply();
        return 1;
    }

private:
    void Set(D3DRENDERSTATETYPE s, std::uint32_t value) { d->SetRenderState(s, value); }
    std::uint32_t Get(D3DRENDERSTATETYPE s)
    {
        std::uint32_t value = 0;
        d->GetRenderState(s, &value);
        return value;
    }
    void Blend(std::uint32_t source, std::uint32_t destination)
    {
        Set(D3DRS_SRCBLEND, source);
        Set(D3DRS_DESTBLEND, destination);
    }
    bool Hook(std::int32_t code)
    {
        return state.passHook == nullptr || state.passHook(code, state.passPhase, map) != 0;
    }
    void Pass(std::int32_t code, std::uint32_t mask) { DrawPassAll(code, mask, map); }
    void Sorted(std::int32_t code, std::uint32_t mask) { DrawSortedPass(code, mask, map); }
    static bool Used(std::int32_t code) { return GetHighestLayer(code) != -1; }

    void DrawStencilWriters()
    {
        if ((state.featureFlags & kFieldClip) == 0) return;
        const std::uint32_t shade = Get(D3DRS_SHADEMODE);
        Set(D3DRS_SHADEMODE, D3DSHADE_FLAT);
        Set(D3DRS_ZENABLE, 0);
        Set(D3DRS_ZWRITEENABLE, 0);
        Set(D3DRS_STENCILENABLE, 1);
        Set(D3DRS_STENCILREF, 0);
        Set(D3DRS_STENCILMASK, 0xFFFFFFFFu);
        Set(D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu);
        Set(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
        Set(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
        Set(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
        Set(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
        clamped.Apply();
        Blend(D3DBLEND_ZERO, D3DBLEND_ONE);
        Pass(kBlendCopy, kMaterialClip);
        saved.filters.Apply();
        Set(D3DRS_SHADEMODE, shade);
        Set(D3DRS_ZENABLE, 1);
        Set(D3DRS_ZWRITEENABLE, 1);
        Set(D3DRS_STENCILENABLE, 0);
    }

    void DrawStencilReaders(int pass)
    {
        if ((state.featureFlags & kFieldPoket) == 0) return;
        if (pass == 1) {
            Pass(kBlendCopy, kMaterialPoket);
            return;
        }
        Set(D3DRS_STENCILENABLE, 1);
        Set(D3DRS_STENCILREF, 1);
        Set(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
        Set(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
        if (pass == 2) {
            Pass(kBlendCopy, kMaterialPoket);
        } else {
            Set(D3DRS_ALPHABLENDENABLE, 1);
            Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
            Pass(kBlendCopy, kMaterialPoket);
            Set(D3DRS_ALPHABLENDENABLE, 0);
            Blend(D3DBLEND_ONE, D3DBLEND_ZERO);
        }
        Set(D3DRS_STENCILENABLE, 0);
    }

    // Pass 0 draws the opaque materials; 1 draws the casters into the shadow map; 2 lays the
    // shadows on the receivers.
    bool DrawOpaquePass(int pass)
    {
        constexpr std::uint32_t kSolid = kMaterialOrdinary | kMaterialTrans;
        Set(D3DRS_CULLMODE, saved.cull);
        Set(D3DRS_ALPHABLENDENABLE, 0);
        Set(D3DRS_ALPHATESTENABLE, 0);
        Blend(D3DBLEND_ONE, D3DBLEND_ZERO);
        SShadowMap* shadow = state.shadowMap.get();
        if (pass == 1) {
            clamped.Apply();
            shadow->BeginScene();
            shadow->BeginDepthPass();
            state.passPhase |= kPhaseShadowDepth;
        } else if (pass == 2) {
            shadow->BeginReceive();
            state.passPhase |= kPhaseShadowReceive;
        }
        DrawStencilReaders(pass);
        Pass(kBlendCopy, kSolid);
        Set(D3DRS_CULLMODE, D3DCULL_NONE);
        Set(D3DRS_ALPHATESTENABLE, 1);
        if (Used(kBlendMask)) {
            if (pass == 0) clamped.Apply();
            Pass(kBlendMask, kSolid);
            if (pass == 0) saved.filters.Apply();
        }
        Pass(kBlendAnti, kSolid);
        Set(D3DRS_CULLMODE, saved.cull);
        if (!Hook(kFieldHookOpaque)) return false;
        if (pass == 0) Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        Set(D3DRS_ALPHABLENDENABLE, 1);
        Set(D3DRS_ALPHATESTENABLE, 0);
        Sorted(kBlendCopyA, kSolid);
        Set(D3DRS_CULLMODE, D3DCULL_NONE);
        if (Used(kBlendCopyM)) {
            Set(D3DRS_ALPHATESTENABLE, 1);
            if (pass == 0) clamped.Apply();
            Pass(kBlendCopyM, kSolid);
            if (pass == 0) saved.filters.Apply();
            Set(D3DRS_ALPHATESTENABLE, 0);
        }
        if (pass == 1 && (state.featureFlags & kFieldTrans) != 0) {
            Set(D3DRS_CULLMODE, saved.cull);
            Set(D3DRS_ALPHATESTENABLE, 1);
            Sorted(kBlendAlpha, kMaterialTrans);
            Set(D3DRS_ALPHATESTENABLE, 0);
        }
        if (pass == 1) {
            state.passPhase &= ~static_cast<std::uint32_t>(kPhaseShadowDepth);
            shadow->EndDepthPass();
        } else if (pass == 2) {
            state.passPhase &= ~static_cast<std::uint32_t>(kPhaseShadowReceive);
            shadow->EndReceive();
        }
        return true;
    }

    // Fog, specular and lighting enables (and the fog colour) around the unlit passes.
    struct lighting_t {
        std::uint32_t fog, specular, lighting, fogColour;
    };
    lighting_t SaveLighting()
    {
        return {Get(D3DRS_FOGENABLE), Get(D3DRS_SPECULARENABLE), Get(D3DRS_LIGHTING), Get(D3DRS_FOGCOLOR)};
    }
    void RestoreLighting(const lighting_t& l)
    {
        Set(D3DRS_FOGENABLE, l.fog);
        Set(D3DRS_SPECULARENABLE, l.specular);
        Set(D3DRS_LIGHTING, l.lighting);
    }

    bool DrawBlendedPasses()
    {
        constexpr std::uint32_t kSolid = kMaterialOrdinary | kMaterialTrans;
        Pass(kBlendStep, kSolid);
        if (!Hook(kFieldHookStep)) return false;
        clamped.Apply();
        Set(D3DRS_CULLMODE, D3DCULL_NONE);
        Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        Set(D3DRS_ZWRITEENABLE, 0);
        Sorted(kBlendAlpha0, kSolid);
        Set(D3DRS_CULLMODE, D3DCULL_NONE);
        if (!Hook(kFieldHookAlpha0)) return false;

        lighting_t l = SaveLighting();
        Set(D3DRS_SPECULARENABLE, 0);
        Set(D3DRS_LIGHTING, 0);
        Blend(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
        Pass(kBlendAdd0, kSolid);
        if (!Hook(kFieldHookAdd0)) return false;
        RestoreLighting(l);

        Set(D3DRS_CULLMODE, D3DCULL_NONE);
        Set(D3DRS_ZWRITEENABLE, 0);
        Blend(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR);
        if (Used(kBlendMulti)) Pass(kBlendMulti, kSolid);
        if (!Hook(kFieldHookMulti)) return false;

        l = SaveLighting();
        Set(D3DRS_FOGENABLE, 0);
        Set(D3DRS_SPECULARENABLE, 0);
        Set(D3DRS_LIGHTING, 0);
        // Subtracting light must not subtract the fog colour too.
        if (l.fog != 0) Set(D3DRS_FOGCOLOR, 0);
        Blend(D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR);
        Pass(kBlendSub, kSolid);
        if (!Hook(kFieldHookSub)) return false;
        if (l.fog != 0) Set(D3DRS_FOGCOLOR, l.fogColour);
        RestoreLighting(l);

        Set(D3DRS_CULLMODE, D3DCULL_NONE);
        Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        Set(D3DRS_ZWRITEENABLE, 0);
        Sorted(kBlendAlpha, kMaterialOrdinary);
        Set(D3DRS_CULLMODE, D3DCULL_NONE);
        if (!Hook(kFieldHookAlpha)) return false;
        if (Used(kBlendAnti)) {
            Set(D3DRS_ALPHATESTENABLE, 1);
            Set(D3DRS_ALPHAFUNC, D3DCMP_LESS);
            Pass(kBlendAnti, kSolid);
            Set(D3DRS_ALPHATESTENABLE, 0);
            Set(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        }
        Sorted(kBlendAlpha2, kSolid);
        Set(D3DRS_CULLMODE, D3DCULL_NONE);
        if (!Hook(kFieldHookAlpha2)) return false;

        l = SaveLighting();
        Set(D3DRS_FOGENABLE, 0);
        Set(D3DRS_SPECULARENABLE, 0);
        Set(D3DRS_LIGHTING, 0);
        Blend(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
        Pass(kBlendAdd, kSolid);
        if (!Hook(kFieldHookAdd)) return false;
        RestoreLighting(l);
        if (l.fog != 0) Set(D3DRS_FOGCOLOR, l.fogColour);

        Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        Sorted(kBlendAlpha3, kSolid);
        Set(D3DRS_CULLMODE, D3DCULL_NONE);
        return Hook(kFieldHookAlpha3);
    }

    void DrawTransSurfaces(bool shadowed)
    {
        if ((state.featureFlags & kFieldTrans) == 0) return;
        for (int j = 0; j < (shadowed ? 2 : 1); ++j) {
            if (j == 1) {
                state.shadowMap->BeginScene();
                state.shadowMap->BeginReceive();
                state.passPhase |= kPhaseShadowReceive;
            }
            Set(D3DRS_CULLMODE, saved.cull);
            if (j == 0) Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
            Sorted(kBlendAlpha, kMaterialTrans);
            Set(D3DRS_ALPHATESTENABLE, 0);
            if (j == 1) {
                state.passPhase &= ~static_cast<std::uint32_t>(kPhaseShadowReceive);
                state.shadowMap->EndReceive();
                state.shadowMap->EndScene();
            }
        }
    }

    IDirect3DDevice9* d;
    CFieldMap* map;
    SFieldRenderState& state;
    struct {
        std::uint32_t cull = D3DCULL_CCW;
        filters_t filters;
    } saved;
    filters_t clamped;
};

} // namespace

void SetStageFilters(std::uint32_t first, std::uint32_t last, std::uint32_t minFilter, std::uint32_t magFilter,
                     std::uint32_t maxAnisotropy)
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr) return;
    for (std::uint32_t stage = first; stage <= last; ++stage) {
        device->SetSamplerState(stage, D3DSAMP_MINFILTER, minFilter);
        device->SetSamplerState(stage, D3DSAMP_MAGFILTER, magFilter);
        device->SetSamplerState(stage, D3DSAMP_MAXANISOTROPY, maxAnisotropy);
    }
}

std::int32_t DrawFieldScene(CFieldMap* map)
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr) return 0;
    return scene_t(device, map).Draw();
}
