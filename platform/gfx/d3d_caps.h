// Device capabilities as the game queries them, with the capability bits it tests.
#pragma once
#include <cstdint>

#include "platform/gfx/d3d_types.h"

// FillStandardCaps fills this with a braced list, so the order of the fields is part of the
// contract: swapping two 32-bit members would still compile and report wrong limits.
struct D3DVSHADERCAPS2_0 {
    std::uint32_t Caps;
    std::int32_t DynamicFlowControlDepth;
    std::int32_t NumTemps;
    std::int32_t StaticFlowControlDepth;
};

// The same four fields as the vertex shader set, followed by the instruction slots. It is also
// filled by position.
struct D3DPSHADERCAPS2_0 {
    std::uint32_t Caps;
    std::int32_t DynamicFlowControlDepth;
    std::int32_t NumTemps;
    std::int32_t StaticFlowControlDepth;
    std::int32_t NumInstructionSlots;
};

// Field names and order are those of Direct3D 9. The Caps fields are mostly bit sets to be tested
// with the constants below, and the Max fields are plain limits. A zero reads as "not supported",
// which is why a caller should clear the structure before FillStandardCaps sets its part.
struct D3DCAPS9 {
    D3DDEVTYPE DeviceType;
    std::uint32_t AdapterOrdinal;
    std::uint32_t Caps;
    std::uint32_t Caps2;
    std::uint32_t Caps3;
    std::uint32_t PresentationIntervals;
    std::uint32_t CursorCaps;
    std::uint32_t DevCaps;
    std::uint32_t PrimitiveMiscCaps;
    std::uint32_t RasterCaps;
    std::uint32_t ZCmpCaps;
    std::uint32_t SrcBlendCaps;
    std::uint32_t DestBlendCaps;
    // Comes after the two blend fields here, although FillStandardCaps sets it before them; the
    // assignments there are by name, so their order does not matter.
    std::uint32_t AlphaCmpCaps;
    std::uint32_t ShadeCaps;
    std::uint32_t TextureCaps;
    std::uint32_t TextureFilterCaps;
    std::uint32_t CubeTextureFilterCaps;
    // Not set by FillStandardCaps. In a cleared structure it says that volume textures cannot be
    // filtered, in line with StandardFormatSupport, which refuses them.
    std::uint32_t VolumeTextureFilterCaps;
    std::uint32_t TextureAddressCaps;
    std::uint32_t VolumeTextureAddressCaps;
    std::uint32_t LineCaps;
    std::uint32_t MaxTextureWidth;
    std::uint32_t MaxTextureHeight;
    std::uint32_t MaxVolumeExtent;
    std::uint32_t MaxTextureRepeat;
    std::uint32_t MaxTextureAspectRatio;
    std::uint32_t MaxAnisotropy;
    float MaxVertexW;
    // The four guard band edges are screen coordinates: left and top are negative, right and
    // bottom positive.
    float GuardBandLeft;
    float GuardBandTop;
    float GuardBandRight;
    float GuardBandBottom;
    float ExtentsAdjust;
    std::uint32_t StencilCaps;
    // Not a pure bit set: the low 16 bits are a number. Mask with D3DFVFCAPS_TEXCOORDCOUNTMASK
    // before comparing it.
    std::uint32_t FVFCaps;
    std::uint32_t TextureOpCaps;
    // Counts the stages of the fixed-function cascade, while the next field counts the textures
    // bound at once. They are separate limits, even though FillStandardCaps sets both to 8.
    std::uint32_t MaxTextureBlendStages;
    std::uint32_t MaxSimultaneousTextures;
    std::uint32_t VertexProcessingCaps;
    std::uint32_t MaxActiveLights;
    std::uint32_t MaxUserClipPlanes;
    // Left alone by FillStandardCaps; zero means no vertex blending in the fixed-function
    // pipeline.
    std::uint32_t MaxVertexBlendMatrices;
    std::uint32_t MaxVertexBlendMatrixIndex;
    float MaxPointSize;
    std::uint32_t MaxPrimitiveCount;
    std::uint32_t MaxVertexIndex;
    std::uint32_t MaxStreams;
    std::uint32_t MaxStreamStride;
    // A packed value, not a plain number such as 3. Build the other side of a comparison with
    // D3DVS_VERSION.
    std::uint32_t VertexShaderVersion;
    std::uint32_t MaxVertexShaderConst;
    // The same packing with another marker on top; compare it with D3DPS_VERSION values only.
    std::uint32_t PixelShaderVersion;
    float PixelShader1xMaxValue;
    std::uint32_t DevCaps2;
    float MaxNpatchTessellationLevel;
    std::uint32_t Reserved5;
    std::uint32_t MasterAdapterOrdinal;
    std::uint32_t AdapterOrdinalInGroup;
    std::uint32_t NumberOfAdaptersInGroup;
    std::uint32_t DeclTypes;
    std::uint32_t NumSimultaneousRTs;
    std::uint32_t StretchRectFilterCaps;
    D3DVSHADERCAPS2_0 VS20Caps;
    D3DPSHADERCAPS2_0 PS20Caps;
    std::uint32_t VertexTextureFilterCaps;
    std::uint32_t MaxVShaderInstructionsExecuted;
    std::uint32_t MaxPShaderInstructionsExecuted;
    std::uint32_t MaxVertexShader30InstructionSlots;
    std::uint32_t MaxPixelShader30InstructionSlots;
};

// The major number goes into the second byte and the minor into the lowest: (3, 0) gives
// 0xFFFE0300 and (1, 1) gives 0xFFFE0101. Plain comparison therefore orders versions correctly as
// long as minor stays below 256.
constexpr std::uint32_t D3DVS_VERSION(std::uint32_t major, std::uint32_t minor)
{
    return 0xFFFE0000u | (major << 8) | minor;
}
// The top half is 0xFFFF instead of 0xFFFE, so any pixel shader version is greater than any vertex
// shader version; mixing the two in a comparison tells nothing.
constexpr std::uint32_t D3DPS_VERSION(std::uint32_t major, std::uint32_t minor)
{
    return 0xFFFF0000u | (major << 8) | minor;
}

// Each constant belongs to the one field its prefix names. Values repeat between groups: 0x20 is a
// flip capability in Caps3 and the square-only limit in TextureCaps, so a test against the wrong
// field compiles and misleads.
inline constexpr std::uint32_t D3DCAPS2_FULLSCREENGAMMA = 0x00020000;
inline constexpr std::uint32_t D3DCAPS2_CANAUTOGENMIPMAP = 0x40000000;
inline constexpr std::uint32_t D3DCAPS2_DYNAMICTEXTURES = 0x20000000;
inline constexpr std::uint32_t D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD = 0x00000020;
inline constexpr std::uint32_t D3DCAPS3_COPY_TO_VIDMEM = 0x00000100;
inline constexpr std::uint32_t D3DCAPS3_COPY_TO_SYSTEMMEM = 0x00000200;
inline constexpr std::uint32_t D3DCURSORCAPS_COLOR = 0x00000001;

inline constexpr std::uint32_t D3DDEVCAPS_EXECUTESYSTEMMEMORY = 0x00000010;
inline constexpr std::uint32_t D3DDEVCAPS_TLVERTEXSYSTEMMEMORY = 0x00000040;
inline constexpr std::uint32_t D3DDEVCAPS_TEXTURESYSTEMMEMORY = 0x00000100;
inline constexpr std::uint32_t D3DDEVCAPS_TEXTUREVIDEOMEMORY = 0x00000200;
inline constexpr std::uint32_t D3DDEVCAPS_DRAWPRIMTLVERTEX = 0x00000400;
inline constexpr std::uint32_t D3DDEVCAPS_CANRENDERAFTERFLIP = 0x00000800;
inline constexpr std::uint32_t D3DDEVCAPS_DRAWPRIMITIVES2EX = 0x00008000;
// Games look at this bit before they ask for a device with hardware vertex processing.
inline constexpr std::uint32_t D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000;
inline constexpr std::uint32_t D3DDEVCAPS_HWRASTERIZATION = 0x00080000;

inline constexpr std::uint32_t D3DPMISCCAPS_MASKZ = 0x00000002;
inline constexpr std::uint32_t D3DPMISCCAPS_CULLNONE = 0x00000010;
inline constexpr std::uint32_t D3DPMISCCAPS_CULLCW = 0x00000020;
inline constexpr std::uint32_t D3DPMISCCAPS_CULLCCW = 0x00000040;
inline constexpr std::uint32_t D3DPMISCCAPS_COLORWRITEENABLE = 0x00000080;
inline constexpr std::uint32_t D3DPMISCCAPS_CLIPTLVERTS = 0x00000200;
inline constexpr std::uint32_t D3DPMISCCAPS_TSSARGTEMP = 0x00000400;
inline constexpr std::uint32_t D3DPMISCCAPS_BLENDOP = 0x00000800;
// Lets each render target have its own colour write mask; it is of use only where
// NumSimultaneousRTs is above one.
inline constexpr std::uint32_t D3DPMISCCAPS_INDEPENDENTWRITEMASKS = 0x00004000;
inline constexpr std::uint32_t D3DPMISCCAPS_PERSTAGECONSTANT = 0x00008000;
inline constexpr std::uint32_t D3DPMISCCAPS_FOGANDSPECULARALPHA = 0x00010000;
// Allows alpha to be blended with factors of its own, apart from those for colour.
inline constexpr std::uint32_t D3DPMISCCAPS_SEPARATEALPHABLEND = 0x00020000;
inline constexpr std::uint32_t D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS = 0x00040000;
inline constexpr std::uint32_t D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING = 0x00080000;

inline constexpr std::uint32_t D3DPRASTERCAPS_ZTEST = 0x00000010;
inline constexpr std::uint32_t D3DPRASTERCAPS_FOGVERTEX = 0x00000080;
inline constexpr std::uint32_t D3DPRASTERCAPS_FOGTABLE = 0x00000100;
inline constexpr std::uint32_t D3DPRASTERCAPS_MIPMAPLODBIAS = 0x00002000;
inline constexpr std::uint32_t D3DPRASTERCAPS_FOGRANGE = 0x00010000;
inline constexpr std::uint32_t D3DPRASTERCAPS_ANISOTROPY = 0x00020000;
inline constexpr std::uint32_t D3DPRASTERCAPS_ZFOG = 0x00200000;
inline constexpr std::uint32_t D3DPRASTERCAPS_COLORPERSPECTIVE = 0x00400000;
inline constexpr std::uint32_t D3DPRASTERCAPS_SCISSORTEST = 0x01000000;
// This and the next bit cover the two parts of depth bias, the one that grows with the slope of a
// polygon and the constant one.
inline constexpr std::uint32_t D3DPRASTERCAPS_SLOPESCALEDEPTHBIAS = 0x02000000;
inline constexpr std::uint32_t D3DPRASTERCAPS_DEPTHBIAS = 0x04000000;

inline constexpr std::uint32_t D3DPTEXTURECAPS_PERSPECTIVE = 0x00000001;
// A restriction rather than an ability: when set, texture sizes must be powers of two. Adding it
// to a caps value takes something away.
inline constexpr std::uint32_t D3DPTEXTURECAPS_POW2 = 0x00000002;
inline constexpr std::uint32_t D3DPTEXTURECAPS_ALPHA = 0x00000004;
// Also a restriction: width and height must be equal.
inline constexpr std::uint32_t D3DPTEXTURECAPS_SQUAREONLY = 0x00000020;
// Means something only together with D3DPTEXTURECAPS_POW2, where it relaxes that rule under
// certain conditions.
inline constexpr std::uint32_t D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x00000100;
inline constexpr std::uint32_t D3DPTEXTURECAPS_PROJECTED = 0x00000400;
inline constexpr std::uint32_t D3DPTEXTURECAPS_CUBEMAP = 0x00000800;
inline constexpr std::uint32_t D3DPTEXTURECAPS_MIPMAP = 0x00004000;
inline constexpr std::uint32_t D3DPTEXTURECAPS_MIPCUBEMAP = 0x00010000;

// One word holds three filter groups, each in its own byte: minification from bit 8, mip from bit
// 16, magnification from bit 24. The same filter sits at the same place in each, so linear is
// 0x200, 0x20000 and 0x2000000.
inline constexpr std::uint32_t D3DPTFILTERCAPS_MINFPOINT = 0x00000100;
inline constexpr std::uint32_t D3DPTFILTERCAPS_MINFLINEAR = 0x00000200;
inline constexpr std::uint32_t D3DPTFILTERCAPS_MINFANISOTROPIC = 0x00000400;
inline constexpr std::uint32_t D3DPTFILTERCAPS_MIPFPOINT = 0x00010000;
inline constexpr std::uint32_t D3DPTFILTERCAPS_MIPFLINEAR = 0x00020000;
inline constexpr std::uint32_t D3DPTFILTERCAPS_MAGFPOINT = 0x01000000;
inline constexpr std::uint32_t D3DPTFILTERCAPS_MAGFLINEAR = 0x02000000;
inline constexpr std::uint32_t D3DPTFILTERCAPS_MAGFANISOTROPIC = 0x04000000;

inline constexpr std::uint32_t D3DPTADDRESSCAPS_WRAP = 0x01;
inline constexpr std::uint32_t D3DPTADDRESSCAPS_MIRROR = 0x02;
inline constexpr std::uint32_t D3DPTADDRESSCAPS_CLAMP = 0x04;
inline constexpr std::uint32_t D3DPTADDRESSCAPS_BORDER = 0x08;
// Not an addressing mode like its neighbours: it says that U and V may use different ones.
inline constexpr std::uint32_t D3DPTADDRESSCAPS_INDEPENDENTUV = 0x10;
inline constexpr std::uint32_t D3DPTADDRESSCAPS_MIRRORONCE = 0x20;

// All nine bits: the eight stencil operations and D3DSTENCILCAPS_TWOSIDED, so a new stencil bit
// would have to be added here as well.
inline constexpr std::uint32_t D3DSTENCILCAPS_ALL = 0x1FF;
inline constexpr std::uint32_t D3DSTENCILCAPS_TWOSIDED = 0x100;
inline constexpr std::uint32_t D3DFVFCAPS_TEXCOORDCOUNTMASK = 0xFFFF;
// Lies above the 16 bits of the count mask, so the flag and the number can share FVFCaps.
inline constexpr std::uint32_t D3DFVFCAPS_PSIZE = 0x00100000;

inline constexpr std::uint32_t D3DVTXPCAPS_TEXGEN = 0x01;
inline constexpr std::uint32_t D3DVTXPCAPS_MATERIALSOURCE7 = 0x02;
inline constexpr std::uint32_t D3DVTXPCAPS_DIRECTIONALLIGHTS = 0x08;
inline constexpr std::uint32_t D3DVTXPCAPS_POSITIONALLIGHTS = 0x10;
inline constexpr std::uint32_t D3DVTXPCAPS_LOCALVIEWER = 0x20;
// Separate from D3DVTXPCAPS_TEXGEN, as sphere mapping is a generation mode that a device may lack
// while offering the others.
inline constexpr std::uint32_t D3DVTXPCAPS_TEXGEN_SPHEREMAP = 0x100;

inline constexpr std::uint32_t D3DPSHADECAPS_COLORGOURAUDRGB = 0x00008;
inline constexpr std::uint32_t D3DPSHADECAPS_SPECULARGOURAUDRGB = 0x00200;
inline constexpr std::uint32_t D3DPSHADECAPS_ALPHAGOURAUDBLEND = 0x04000;
inline constexpr std::uint32_t D3DPSHADECAPS_FOGGOURAUD = 0x80000;

inline constexpr std::uint32_t D3DLINECAPS_TEXTURE = 0x01;
inline constexpr std::uint32_t D3DLINECAPS_ZTEST = 0x02;
inline constexpr std::uint32_t D3DLINECAPS_BLEND = 0x04;
inline constexpr std::uint32_t D3DLINECAPS_ALPHACMP = 0x08;
inline constexpr std::uint32_t D3DLINECAPS_FOG = 0x10;
inline constexpr std::uint32_t D3DLINECAPS_ANTIALIAS = 0x20;

// Says that a vertex stream may start at a byte offset into its buffer, so several meshes can
// share one buffer.
inline constexpr std::uint32_t D3DDEVCAPS2_STREAMOFFSET = 0x01;
