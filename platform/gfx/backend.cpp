/*
 * Supplies what device backends have in common: empty defaults for optional hooks, a standard set
 * of device capabilities and a standard answer on which formats are supported. FillStandardCaps
 * writes into a structure the caller owns, and StandardFormatSupport looks a format up in constant
 * tables, choosing the table by usage first and by resource type second. No state is kept between
 * calls and no GPU is asked, so the answers are the same on every machine. The two belong
 * together: a capability such as render targets or cube maps is of use to a game only with formats
 * to match.
 */
#include "platform/gfx/backend.h"

#include <array>

namespace rothmel::gfx {
namespace {

// D3DFMT_R8G8B8 is deliberately not among these: StandardFormatSupport accepts it for plain
// surfaces only.
constexpr std::array kTextureFormats = {
    D3DFMT_A8R8G8B8,     D3DFMT_X8R8G8B8,     D3DFMT_R5G6B5,        D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
    D3DFMT_A4R4G4B4,     D3DFMT_X4R4G4B4,     D3DFMT_A8,            D3DFMT_L8,       D3DFMT_A8L8,
    D3DFMT_A4L4,         D3DFMT_L16,          D3DFMT_A8B8G8R8,      D3DFMT_X8B8G8R8, D3DFMT_A2R10G10B10,
    D3DFMT_A2B10G10R10,  D3DFMT_G16R16,       D3DFMT_A16B16G16R16,  D3DFMT_R16F,     D3DFMT_G16R16F,
    D3DFMT_A16B16G16R16F, D3DFMT_R32F,        D3DFMT_G32R32F,       D3DFMT_A32B32G32R32F,
    D3DFMT_V8U8,         D3DFMT_Q8W8V8U8,     D3DFMT_V16U16,        D3DFMT_DXT1,     D3DFMT_DXT2,
    D3DFMT_DXT3,         D3DFMT_DXT4,         D3DFMT_DXT5,
};

// Every entry is also in kTextureFormats, so whatever can be rendered to can be sampled
// afterwards. Keep it so when adding one.
constexpr std::array kRenderTargetFormats = {
    D3DFMT_A8R8G8B8,    D3DFMT_X8R8G8B8,    D3DFMT_R5G6B5,       D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
    D3DFMT_A4R4G4B4,    D3DFMT_A2R10G10B10, D3DFMT_A2B10G10R10,  D3DFMT_A8B8G8R8, D3DFMT_X8B8G8R8,
    D3DFMT_G16R16,      D3DFMT_A16B16G16R16, D3DFMT_R16F,        D3DFMT_G16R16F,  D3DFMT_A16B16G16R16F,
    D3DFMT_R32F,        D3DFMT_G32R32F,     D3DFMT_A32B32G32R32F,
};

constexpr std::array kDepthFormats = {
    D3DFMT_D16,  D3DFMT_D16_LOCKABLE, D3DFMT_D24S8,         D3DFMT_D24X8, D3DFMT_D24X4S4,
    D3DFMT_D15S1, D3DFMT_D32,         D3DFMT_D32F_LOCKABLE, D3DFMT_D24FS8,
};

// The length is deduced, so one function serves tables of different sizes and a table can grow
// without other edits.
template <std::size_t N>
bool Contains(const std::array<D3DFORMAT, N>& list, D3DFORMAT format)
{
    for (D3DFORMAT f : list) {
        if (f == format) {
            return true;
        }
    }
    return false;
}

} // namespace

// An empty body rather than a pure virtual, so a backend without a cursor of its own need not
// override it.
void backend_t::SetCursor(const std::vector<std::uint32_t>&, std::uint32_t, std::uint32_t, std::uint32_t,
                          std::uint32_t)
{
}

void backend_t::ShowCursor(bool) {}

void backend_t::BackBuffersMade(IDirect3DSurface9&, IDirect3DSurface9*) {}

// Assigns field by field and does not clear the structure first. DeviceType, AdapterOrdinal, the
// volume texture fields and the vertex blend limits, among others, keep what the caller put there,
// so it should arrive zeroed and be adjusted only after this call.
void FillStandardCaps(D3DCAPS9& caps)
{
    caps.Caps2 = D3DCAPS2_CANAUTOGENMIPMAP | D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_FULLSCREENGAMMA;
    caps.Caps3 = D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD | D3DCAPS3_COPY_TO_VIDMEM | D3DCAPS3_COPY_TO_SYSTEMMEM;
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
    caps.CursorCaps = D3DCURSORCAPS_COLOR;
    caps.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
                   D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX |
                   D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWTRANSFORMANDLIGHT |
                   D3DDEVCAPS_HWRASTERIZATION;
    caps.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW |
                             D3DPMISCCAPS_CULLCCW | D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_CLIPTLVERTS |
                             D3DPMISCCAPS_TSSARGTEMP | D3DPMISCCAPS_BLENDOP | D3DPMISCCAPS_INDEPENDENTWRITEMASKS |
                             D3DPMISCCAPS_PERSTAGECONSTANT | D3DPMISCCAPS_FOGANDSPECULARALPHA |
                             D3DPMISCCAPS_SEPARATEALPHABLEND | D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS |
                             D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING;
    caps.RasterCaps = D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE |
                      D3DPRASTERCAPS_MIPMAPLODBIAS | D3DPRASTERCAPS_FOGRANGE | D3DPRASTERCAPS_ANISOTROPY |
                      D3DPRASTERCAPS_ZFOG | D3DPRASTERCAPS_COLORPERSPECTIVE | D3DPRASTERCAPS_SCISSORTEST |
                      D3DPRASTERCAPS_SLOPESCALEDEPTHBIAS | D3DPRASTERCAPS_DEPTHBIAS;
    // One bit for each of the eight Direct3D comparison functions.
    caps.ZCmpCaps = 0xFF;
    caps.AlphaCmpCaps = 0xFF;
    caps.SrcBlendCaps = 0x3FFF;
    caps.DestBlendCaps = 0x3FFF;
    caps.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB |
                     D3DPSHADECAPS_ALPHAGOURAUDBLEND | D3DPSHADECAPS_FOGGOURAUD;
    // What is missing matters too: without D3DPTEXTURECAPS_POW2 and D3DPTEXTURECAPS_SQUAREONLY, a
    // game may create a texture of 640 by 480.
    caps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_PROJECTED |
                       D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_MIPMAP | D3DPTEXTURECAPS_MIPCUBEMAP;
    const std::uint32_t filters = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                                  D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MIPFPOINT |
                                  D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                                  D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MAGFANISOTROPIC;
    // 2D and cube textures share one set; the volume filter field is not written.
    caps.TextureFilterCaps = filters;
    caps.CubeTextureFilterCaps = filters;
    caps.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                              D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV |
                              D3DPTADDRESSCAPS_MIRRORONCE;
    caps.LineCaps = D3DLINECAPS_TEXTURE | D3DLINECAPS_ZTEST | D3DLINECAPS_BLEND | D3DLINECAPS_ALPHACMP |
                    D3DLINECAPS_FOG | D3DLINECAPS_ANTIALIAS;
    caps.MaxTextureWidth = 8192;
    caps.MaxTextureHeight = 8192;
    caps.MaxTextureRepeat = 8192;
    caps.MaxTextureAspectRatio = 8192;
    caps.MaxAnisotropy = 16;
    caps.MaxVertexW = 1e10f;
    caps.GuardBandLeft = -32768.0f;
    caps.GuardBandTop = -32768.0f;
    caps.GuardBandRight = 32768.0f;
    caps.GuardBandBottom = 32768.0f;
    caps.StencilCaps = D3DSTENCILCAPS_ALL;
    // Two values in one word: the low 16 bits count the texture coordinate sets, here 8, and the
    // flag above them allows a point size per vertex. The result is 0x00100008.
    caps.FVFCaps = 8 | D3DFVFCAPS_PSIZE;
    // Operation n has bit n - 1. Shifting by D3DTOP_LERP and subtracting one therefore sets the
    // bits of all operations up to and including D3DTOP_LERP.
    caps.TextureOpCaps = (1u << D3DTOP_LERP) - 1;
    caps.MaxTextureBlendStages = 8;
    caps.MaxSimultaneousTextures = 8;
    caps.VertexProcessingCaps = D3DVTXPCAPS_TEXGEN | D3DVTXPCAPS_MATERIALSOURCE7 | D3DVTXPCAPS_DIRECTIONALLIGHTS |
                                D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER |
                                D3DVTXPCAPS_TEXGEN_SPHEREMAP;
    caps.MaxActiveLights = 8;
    caps.MaxUserClipPlanes = 6;
    caps.MaxPointSize = 64.0f;
    caps.MaxPrimitiveCount = 0xFFFFFF;
    caps.MaxVertexIndex = 0xFFFFFF;
    caps.MaxStreams = 16;
    caps.MaxStreamStride = 255;
    // Gives 0xFFFE0300, the form in which games compare shader versions.
    caps.VertexShaderVersion = D3DVS_VERSION(3, 0);
    caps.MaxVertexShaderConst = 256;
    caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
    caps.PixelShader1xMaxValue = 65504.0f;
    caps.DevCaps2 = D3DDEVCAPS2_STREAMOFFSET;
    caps.NumberOfAdaptersInGroup = 1;
    caps.DeclTypes = 0x3FF;
    caps.NumSimultaneousRTs = 4;
    caps.StretchRectFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                                 D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    // Filled by position: flags, dynamic flow control depth 24, 32 temporaries, static flow
    // control depth 4. The pixel shader set adds 512 instruction slots at the end.
    caps.VS20Caps = {1, 24, 32, 4};
    caps.PS20Caps = {0x1F, 24, 32, 4, 512};
    caps.MaxVShaderInstructionsExecuted = 65535;
    caps.MaxPShaderInstructionsExecuted = 65535;
    caps.MaxVertexShader30InstructionSlots = 32768;
    caps.MaxPixelShader30InstructionSlots = 32768;
}

bool StandardFormatSupport(D3DFORMAT format, std::uint32_t usage, D3DRESOURCETYPE type)
{
    // Tested before the render target bit, so a request with both bits is decided by the depth
    // table alone. Cube textures with a depth format are refused.
    if ((usage & D3DUSAGE_DEPTHSTENCIL) != 0) {
        return Contains(kDepthFormats, format) && type != D3DRTYPE_CUBETEXTURE;
    }
    if ((usage & D3DUSAGE_RENDERTARGET) != 0) {
        // The resource type plays no part here: a surface, a texture and a cube texture get the
        // same answer.
        return Contains(kRenderTargetFormats, format);
    }
    switch (type) {
    case D3DRTYPE_TEXTURE:
    case D3DRTYPE_CUBETEXTURE:
        return Contains(kTextureFormats, format);
    case D3DRTYPE_SURFACE:
        // Surfaces take the widest choice, as they need not be sampled: any texture format, 24-bit
        // colour and the depth formats.
        return Contains(kTextureFormats, format) || format == D3DFMT_R8G8B8 || Contains(kDepthFormats, format);
    // Volume textures and buffers end here, whatever their format.
    default:
        return false;
    }
}

} // namespace rothmel::gfx
