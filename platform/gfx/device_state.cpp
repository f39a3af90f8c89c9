/*
 * Fills a device_state_t with its default values and holds the small conversions its tables depend
 * on. ResetStateValues zeroes each table and then writes the nonzero defaults, indexing directly
 * with the Direct3D enum values, and finally bumps the serial so that the whole reset counts as
 * one change. Float-valued states go in through FloatState and come out through StateFloat. API
 * sampler numbers have a gap after 15, so they need SamplerSlot before they can index the sampler
 * or texture arrays.
 */
#include "platform/gfx/device_state.h"

#include <cstring>

namespace rothmel::gfx {

int SamplerSlot(std::uint32_t sampler)
{
    // Pixel samplers keep their own number as slot.
    if (sampler < 16) {
        return static_cast<int>(sampler);
    }
    // The displacement sampler and the four vertex samplers are consecutive numbers, so one
    // subtraction packs them in behind the pixel samplers. D3DVERTEXTEXTURESAMPLER3 lies 4 above
    // D3DDMAPSAMPLER and gets slot 20, the last of the 21.
    if (sampler >= D3DDMAPSAMPLER && sampler <= D3DVERTEXTEXTURESAMPLER3) {
        return static_cast<int>(sampler - D3DDMAPSAMPLER + 16);
    }
    return -1;
}

D3DMATRIX IdentityMatrix()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

float StateFloat(std::uint32_t value)
{
    float f;
    // Copying the bytes keeps the bit pattern, where a cast would convert the number: 1.0f is held
    // as 0x3F800000, not as 1.
    std::memcpy(&f, &value, sizeof f);
    return f;
}

std::uint32_t FloatState(float value)
{
    std::uint32_t u;
    std::memcpy(&u, &value, sizeof u);
    return u;
}

namespace {

void ResetRenderStates(std::array<std::uint32_t, kRenderStateCount>& rs, bool depthEnabled)
{
    // States not assigned below keep this zero, which also clears whatever the previous session of
    // the device left behind.
    rs.fill(0);
    rs[D3DRS_ZENABLE] = depthEnabled ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = 1;
    rs[D3DRS_LASTPIXEL] = 1;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_FOGSTART] = FloatState(0.0f);
    rs[D3DRS_FOGEND] = FloatState(1.0f);
    rs[D3DRS_FOGDENSITY] = FloatState(1.0f);
    rs[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
    rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_CLIPPING] = 1;
    rs[D3DRS_LIGHTING] = 1;
    rs[D3DRS_COLORVERTEX] = 1;
    rs[D3DRS_LOCALVIEWER] = 1;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_POINTSIZE] = FloatState(1.0f);
    rs[D3DRS_POINTSIZE_MIN] = FloatState(1.0f);
    rs[D3DRS_POINTSCALE_A] = FloatState(1.0f);
    rs[D3DRS_MULTISAMPLEANTIALIAS] = 1;
    rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_DEBUGMONITORTOKEN] = 0xBAADCAFEu;
    rs[D3DRS_POINTSIZE_MAX] = FloatState(64.0f);
    rs[D3DRS_COLORWRITEENABLE] = 0xF;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    rs[D3DRS_POSITIONDEGREE] = 3;
    rs[D3DRS_NORMALDEGREE] = 1;
    rs[D3DRS_MINTESSELLATIONLEVEL] = FloatState(1.0f);
    rs[D3DRS_MAXTESSELLATIONLEVEL] = FloatState(1.0f);
    rs[D3DRS_ADAPTIVETESS_Z] = FloatState(1.0f);
    rs[D3DRS_CCW_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_COLORWRITEENABLE1] = 0xF;
    rs[D3DRS_COLORWRITEENABLE2] = 0xF;
    rs[D3DRS_COLORWRITEENABLE3] = 0xF;
    rs[D3DRS_BLENDFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    rs[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
}

} // namespace

// The viewport, bound objects and transformChanges keep their values; a caller that needs those
// reset must do it separately.
void ResetStateValues(device_state_t& state, bool depthEnabled)
{
    ResetRenderStates(state.render, depthEnabled);
    for (std::uint32_t s = 0; s < kStageCount; ++s) {
        auto& ts = state.stage[s];
        ts.fill(0);
        // Only stage 0 is active at first. D3DTOP_DISABLE on stage 1 ends the cascade there, so
        // the later stages have no effect until they are enabled.
        ts[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage starts out reading the texture coordinate set of its own number.
        ts[D3DTSS_TEXCOORDINDEX] = s;
        ts[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
        ts[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        ts[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
    for (auto& ss : state.sampler) {
        ss.fill(0);
        ss[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        ss[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        ss[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        ss[D3DSAMP_MAXANISOTROPY] = 1;
    }
    state.world.fill(IdentityMatrix());
    state.view = IdentityMatrix();
    state.projection = IdentityMatrix();
    state.textureTransform.fill(IdentityMatrix());
    state.lights.clear();
    state.material = D3DMATERIAL9{};
    state.scissor = RECT{};
    state.clipPlanes = {};
    state.fvf = 0;
    // transformChanges stays as it is although matrices were reset, because the fixed states
    // changed too. With serial 10 and transformChanges 4, SerialBesideTransforms goes from 6 to 7,
    // so work that ignores matrices is also redone.
    ++state.serial;
}

} // namespace rothmel::gfx
