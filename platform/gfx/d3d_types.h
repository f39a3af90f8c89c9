// Plain records of the Direct3D 9 device model: colours, vectors, matrices, rectangles,
// lights, materials, viewports and resource descriptions. Layouts and numeric values follow
// the platform the game was written for, so that game code reads them unchanged.
#pragma once
#include <cstdint>

#include "platform/gfx/d3d_formats.h"
#include "platform/win/win_types.h"

using D3DCOLOR = std::uint32_t;

// Each channel is masked to 8 bits so that an oversized value cannot spill into its neighbour; it
// wraps rather than clamps, so 300 becomes 0x2C. Arguments 0xFF, 0x12, 0x34, 0x56 give 0xFF123456.
constexpr D3DCOLOR D3DCOLOR_ARGB(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}
// Fills the unused top byte with 0xFF, so the colour is opaque if it is later read as one with
// alpha.
constexpr D3DCOLOR D3DCOLOR_XRGB(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return D3DCOLOR_ARGB(0xFF, r, g, b);
}

// Red comes first in memory, while a little-endian D3DCOLOR stores blue first. Convert channel by
// channel instead of copying the four bytes.
struct PALETTEENTRY {
    std::uint8_t peRed;
    std::uint8_t peGreen;
    std::uint8_t peBlue;
    std::uint8_t peFlags;
};

// The second corner is exclusive, so the width is x2 - x1: 10 to 30 covers 20 pixels.
struct D3DRECT {
    std::int32_t x1;
    std::int32_t y1;
    std::int32_t x2;
    std::int32_t y2;
};

struct D3DVECTOR {
    float x;
    float y;
    float z;
};

// Channels run red to alpha as floats, nominally 0 to 1, unlike D3DCOLOR with alpha in its top
// byte.
struct D3DCOLORVALUE {
    float r;
    float g;
    float b;
    float a;
};

// Row-vector convention: a point is transformed as point x matrix; m[row][column].
struct D3DMATRIX {
    // Both views share the same 16 floats, and the named members count from 1 while the array
    // counts from 0: _42 is m[3][1]. With row vectors, the translation sits in _41, _42 and _43.
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
};

struct D3DVIEWPORT9 {
    std::uint32_t X;
    std::uint32_t Y;
    std::uint32_t Width;
    std::uint32_t Height;
    float MinZ;
    float MaxZ;
};

// Numbering starts at 1, so a zero-filled light has no valid type until one is set.
enum D3DLIGHTTYPE : std::uint32_t {
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
};

struct D3DLIGHT9 {
    D3DLIGHTTYPE Type;
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Ambient;
    D3DVECTOR Position;
    D3DVECTOR Direction;
    float Range;
    float Falloff;
    // Brightness at distance d is scaled by 1 / (A0 + A1*d + A2*d*d). With 1, 0 and 0.25, a point
    // at distance 2 gets 1 / (1 + 1) = 0.5. All three at zero leave nothing to divide by.
    float Attenuation0;
    float Attenuation1;
    float Attenuation2;
    // Full cone angles of a spotlight in radians: Theta for the inner, fully lit cone and Phi for
    // the outer edge, so Theta must not exceed Phi.
    float Theta;
    float Phi;
};

// Ambient precedes Specular here, but follows it in D3DLIGHT9. A positional initialiser copied
// from one to the other would swap the two colours without an error.
struct D3DMATERIAL9 {
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power;
};

enum D3DRESOURCETYPE : std::uint32_t {
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_VOLUME = 2,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VOLUMETEXTURE = 4,
    D3DRTYPE_CUBETEXTURE = 5,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7,
};

// Default-pool resources must be released before a device reset and created again afterwards,
// while managed ones survive it. Zero means the default pool, so a zero-filled description selects
// it.
enum D3DPOOL : std::uint32_t {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3,
};

// Resource usage bits.
inline constexpr std::uint32_t D3DUSAGE_RENDERTARGET = 0x1;
inline constexpr std::uint32_t D3DUSAGE_DEPTHSTENCIL = 0x2;
inline constexpr std::uint32_t D3DUSAGE_WRITEONLY = 0x8;
inline constexpr std::uint32_t D3DUSAGE_SOFTWAREPROCESSING = 0x10;
inline constexpr std::uint32_t D3DUSAGE_DONOTCLIP = 0x20;
inline constexpr std::uint32_t D3DUSAGE_POINTS = 0x40;
// Discard and no-overwrite locks are meant for resources created with this bit.
inline constexpr std::uint32_t D3DUSAGE_DYNAMIC = 0x200;
inline constexpr std::uint32_t D3DUSAGE_AUTOGENMIPMAP = 0x400;

// Lock flags.
inline constexpr std::uint32_t D3DLOCK_READONLY = 0x10;
inline constexpr std::uint32_t D3DLOCK_NOSYSLOCK = 0x800;
// The caller promises not to touch data that pending draws may use, so the lock need not wait.
// Breaking the promise corrupts those draws.
inline constexpr std::uint32_t D3DLOCK_NOOVERWRITE = 0x1000;
// Gives up the old contents, so everything needed must be written again after the lock.
inline constexpr std::uint32_t D3DLOCK_DISCARD = 0x2000;
inline constexpr std::uint32_t D3DLOCK_DONOTWAIT = 0x4000;
inline constexpr std::uint32_t D3DLOCK_NO_DIRTY_UPDATE = 0x8000;

// From 2 upwards the value equals the sample count. The value 1 does not mean one sample: it
// leaves the choice to the separate quality level.
enum D3DMULTISAMPLE_TYPE : std::uint32_t {
    D3DMULTISAMPLE_NONE = 0,
    D3DMULTISAMPLE_NONMASKABLE = 1,
    D3DMULTISAMPLE_2_SAMPLES = 2,
    D3DMULTISAMPLE_4_SAMPLES = 4,
    D3DMULTISAMPLE_8_SAMPLES = 8,
    D3DMULTISAMPLE_16_SAMPLES = 16,
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    std::uint32_t Usage;
    D3DPOOL Pool;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    std::uint32_t MultiSampleQuality;
    std::uint32_t Width;
    std::uint32_t Height;
};

struct D3DVERTEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    std::uint32_t Usage;
    D3DPOOL Pool;
    std::uint32_t Size;
    std::uint32_t FVF;
};

// Size is in bytes, so the index count depends on Format: 600 bytes hold 300 indices as INDEX16,
// but 150 as INDEX32.
struct D3DINDEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    std::uint32_t Usage;
    D3DPOOL Pool;
    std::uint32_t Size;
};

// Row y starts at pBits + y * Pitch bytes. Pitch may exceed the packed row size, so don't step by
// width; for compressed formats one step is a row of 4x4 blocks.
struct D3DLOCKED_RECT {
    std::int32_t Pitch;
    void* pBits;
};

// Faces come in positive and negative pairs, so face / 2 gives the axis and an odd value the
// negative side: 3 is negative Y.
enum D3DCUBEMAP_FACES : std::uint32_t {
    D3DCUBEMAP_FACE_POSITIVE_X = 0,
    D3DCUBEMAP_FACE_NEGATIVE_X = 1,
    D3DCUBEMAP_FACE_POSITIVE_Y = 2,
    D3DCUBEMAP_FACE_NEGATIVE_Y = 3,
    D3DCUBEMAP_FACE_POSITIVE_Z = 4,
    D3DCUBEMAP_FACE_NEGATIVE_Z = 5,
};

enum D3DDEVTYPE : std::uint32_t {
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
    D3DDEVTYPE_SW = 3,
    D3DDEVTYPE_NULLREF = 4,
};

enum D3DSWAPEFFECT : std::uint32_t {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
    D3DSWAPEFFECT_OVERLAY = 4,
    D3DSWAPEFFECT_FLIPEX = 5,
};

inline constexpr std::uint32_t D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1;
inline constexpr std::uint32_t D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL = 0x2;
inline constexpr std::uint32_t D3DPRESENTFLAG_DEVICECLIP = 0x4;

inline constexpr std::uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0x0;
inline constexpr std::uint32_t D3DPRESENT_INTERVAL_ONE = 0x1;
// This is the top bit, hence the unsigned suffix. It is a distinct mode and not a count of
// refreshes.
inline constexpr std::uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

inline constexpr std::uint32_t D3DCREATE_FPU_PRESERVE = 0x2;
inline constexpr std::uint32_t D3DCREATE_MULTITHREADED = 0x4;
inline constexpr std::uint32_t D3DCREATE_PUREDEVICE = 0x10;
// Device creation takes exactly one of the software, hardware and mixed vertex processing bits;
// the other creation flags are added to it.
inline constexpr std::uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
inline constexpr std::uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
inline constexpr std::uint32_t D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;

inline constexpr std::uint32_t D3DADAPTER_DEFAULT = 0;
inline constexpr std::uint32_t D3D_SDK_VERSION = 32;

// The window a device presents into; a window without a native window (or none) lets the
// device draw into a hidden window of its own.
using D3DWINDOW = HWND;

// In windowed mode, a zero width or height takes the size of the window's client area, and a
// refresh rate other than 0 is invalid. AutoDepthStencilFormat matters when EnableAutoDepthStencil
// is nonzero.
struct D3DPRESENT_PARAMETERS {
    std::uint32_t BackBufferWidth;
    std::uint32_t BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    std::uint32_t BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    std::uint32_t MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    D3DWINDOW hDeviceWindow;
    std::int32_t Windowed;
    std::int32_t EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    std::uint32_t Flags;
    std::uint32_t FullScreen_RefreshRateInHz;
    std::uint32_t PresentationInterval;
};

struct D3DDISPLAYMODE {
    std::uint32_t Width;
    std::uint32_t Height;
    std::uint32_t RefreshRate;
    D3DFORMAT Format;
};

enum D3DSCANLINEORDERING : std::uint32_t {
    D3DSCANLINEORDERING_UNKNOWN = 0,
    D3DSCANLINEORDERING_PROGRESSIVE = 1,
    D3DSCANLINEORDERING_INTERLACED = 2,
};

// The caller sets Size to the size of the record, 24 bytes, before passing it. That leading field
// shifts the rest, so a pointer to this cannot stand in for a D3DDISPLAYMODE.
struct D3DDISPLAYMODEEX {
    std::uint32_t Size;
    std::uint32_t Width;
    std::uint32_t Height;
    std::uint32_t RefreshRate;
    D3DFORMAT Format;
    D3DSCANLINEORDERING ScanLineOrdering;
};

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};

inline constexpr std::uint32_t MAX_DEVICE_IDENTIFIER_STRING = 512;

struct D3DADAPTER_IDENTIFIER9 {
    char Driver[MAX_DEVICE_IDENTIFIER_STRING];
    char Description[MAX_DEVICE_IDENTIFIER_STRING];
    char DeviceName[32];
    // The buffers before this field take 512 + 512 + 32 = 1056 bytes, a multiple of 8, so no
    // padding precedes it. Changing a buffer length moves all the fields that follow.
    std::int64_t DriverVersion;
    std::uint32_t VendorId;
    std::uint32_t DeviceId;
    std::uint32_t SubSysId;
    std::uint32_t Revision;
    GUID DeviceIdentifier;
    std::uint32_t WHQLLevel;
};

enum D3DBACKBUFFER_TYPE : std::uint32_t {
    D3DBACKBUFFER_TYPE_MONO = 0,
    D3DBACKBUFFER_TYPE_LEFT = 1,
    D3DBACKBUFFER_TYPE_RIGHT = 2,
};

// Clear flags.
inline constexpr std::uint32_t D3DCLEAR_TARGET = 0x1;
inline constexpr std::uint32_t D3DCLEAR_ZBUFFER = 0x2;
inline constexpr std::uint32_t D3DCLEAR_STENCIL = 0x4;

// Draw calls count primitives, not vertices. Ten primitives need 30 vertices as a triangle list,
// 12 as a strip or fan, 20 as a line list and 11 as a line strip.
enum D3DPRIMITIVETYPE : std::uint32_t {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

enum D3DTRANSFORMSTATETYPE : std::uint32_t {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_TEXTURE0 = 16,
    D3DTS_TEXTURE1 = 17,
    D3DTS_TEXTURE2 = 18,
    D3DTS_TEXTURE3 = 19,
    D3DTS_TEXTURE4 = 20,
    D3DTS_TEXTURE5 = 21,
    D3DTS_TEXTURE6 = 22,
    D3DTS_TEXTURE7 = 23,
    D3DTS_WORLD = 256,
};

// Index 0 gives D3DTS_WORLD, and index 3 gives 259, which has no enumerator but is a valid value
// because the enum's underlying type is fixed. The index is not checked; the model defines 0 to
// 255.
constexpr D3DTRANSFORMSTATETYPE D3DTS_WORLDMATRIX(std::uint32_t index)
{
    return static_cast<D3DTRANSFORMSTATETYPE>(index + 256);
}

// Flexible vertex format bits.
inline constexpr std::uint32_t D3DFVF_RESERVED0 = 0x001;
// The position is a coded field and not a set of independent flags: XYZB1 (0x006) contains the bit
// of XYZ (0x002). Mask first, then compare the whole result.
inline constexpr std::uint32_t D3DFVF_POSITION_MASK = 0x400E;
inline constexpr std::uint32_t D3DFVF_XYZ = 0x002;
inline constexpr std::uint32_t D3DFVF_XYZRHW = 0x004;
inline constexpr std::uint32_t D3DFVF_XYZB1 = 0x006;
inline constexpr std::uint32_t D3DFVF_XYZB2 = 0x008;
inline constexpr std::uint32_t D3DFVF_XYZB3 = 0x00A;
inline constexpr std::uint32_t D3DFVF_XYZB4 = 0x00C;
inline constexpr std::uint32_t D3DFVF_XYZB5 = 0x00E;
inline constexpr std::uint32_t D3DFVF_XYZW = 0x4002;
inline constexpr std::uint32_t D3DFVF_NORMAL = 0x010;
inline constexpr std::uint32_t D3DFVF_PSIZE = 0x020;
inline constexpr std::uint32_t D3DFVF_DIFFUSE = 0x040;
inline constexpr std::uint32_t D3DFVF_SPECULAR = 0x080;
// The number of texture coordinate sets is (fvf & mask) >> 8. XYZ, NORMAL, DIFFUSE and TEX1
// combine to 0x152, which yields 1.
inline constexpr std::uint32_t D3DFVF_TEXCOUNT_MASK = 0xF00;
inline constexpr std::uint32_t D3DFVF_TEXCOUNT_SHIFT = 8;
inline constexpr std::uint32_t D3DFVF_TEX0 = 0x000;
inline constexpr std::uint32_t D3DFVF_TEX1 = 0x100;
inline constexpr std::uint32_t D3DFVF_TEX2 = 0x200;
inline constexpr std::uint32_t D3DFVF_TEX3 = 0x300;
inline constexpr std::uint32_t D3DFVF_TEX4 = 0x400;
inline constexpr std::uint32_t D3DFVF_TEX5 = 0x500;
inline constexpr std::uint32_t D3DFVF_TEX6 = 0x600;
inline constexpr std::uint32_t D3DFVF_TEX7 = 0x700;
inline constexpr std::uint32_t D3DFVF_TEX8 = 0x800;
inline constexpr std::uint32_t D3DFVF_LASTBETA_UBYTE4 = 0x1000;
inline constexpr std::uint32_t D3DFVF_LASTBETA_D3DCOLOR = 0x8000;

// These codes do not follow the number of floats: two floats is 0, so a set with no size bits has
// two coordinates.
inline constexpr std::uint32_t D3DFVF_TEXTUREFORMAT1 = 3;
inline constexpr std::uint32_t D3DFVF_TEXTUREFORMAT2 = 0;
inline constexpr std::uint32_t D3DFVF_TEXTUREFORMAT3 = 1;
inline constexpr std::uint32_t D3DFVF_TEXTUREFORMAT4 = 2;
// Each set owns two bits starting at bit 16, so one float for set 1 is 3 << 18 = 0xC0000. Sets 0
// to 7 fit in the 32 bits.
constexpr std::uint32_t D3DFVF_TEXCOORDSIZE1(std::uint32_t set) { return D3DFVF_TEXTUREFORMAT1 << (set * 2 + 16); }
// The set number does not matter because the code is 0; the function exists so that all sizes can
// be written alike.
constexpr std::uint32_t D3DFVF_TEXCOORDSIZE2(std::uint32_t) { return D3DFVF_TEXTUREFORMAT2; }
constexpr std::uint32_t D3DFVF_TEXCOORDSIZE3(std::uint32_t set) { return D3DFVF_TEXTUREFORMAT3 << (set * 2 + 16); }
constexpr std::uint32_t D3DFVF_TEXCOORDSIZE4(std::uint32_t set) { return D3DFVF_TEXTUREFORMAT4 << (set * 2 + 16); }

// Vertex declarations.
enum D3DDECLTYPE : std::uint8_t {
    D3DDECLTYPE_FLOAT1 = 0,
    D3DDECLTYPE_FLOAT2 = 1,
    D3DDECLTYPE_FLOAT3 = 2,
    D3DDECLTYPE_FLOAT4 = 3,
    D3DDECLTYPE_D3DCOLOR = 4,
    D3DDECLTYPE_UBYTE4 = 5,
    D3DDECLTYPE_SHORT2 = 6,
    D3DDECLTYPE_SHORT4 = 7,
    // The N suffix means normalised: a byte of 255 reaches the shader as 1.0, while plain UBYTE4
    // delivers 255.0.
    D3DDECLTYPE_UBYTE4N = 8,
    D3DDECLTYPE_SHORT2N = 9,
    D3DDECLTYPE_SHORT4N = 10,
    D3DDECLTYPE_USHORT2N = 11,
    D3DDECLTYPE_USHORT4N = 12,
    D3DDECLTYPE_UDEC3 = 13,
    D3DDECLTYPE_DEC3N = 14,
    D3DDECLTYPE_FLOAT16_2 = 15,
    D3DDECLTYPE_FLOAT16_4 = 16,
    D3DDECLTYPE_UNUSED = 17,
};

enum D3DDECLMETHOD : std::uint8_t {
    D3DDECLMETHOD_DEFAULT = 0,
};

enum D3DDECLUSAGE : std::uint8_t {
    D3DDECLUSAGE_POSITION = 0,
    D3DDECLUSAGE_BLENDWEIGHT = 1,
    D3DDECLUSAGE_BLENDINDICES = 2,
    D3DDECLUSAGE_NORMAL = 3,
    D3DDECLUSAGE_PSIZE = 4,
    D3DDECLUSAGE_TEXCOORD = 5,
    D3DDECLUSAGE_TANGENT = 6,
    D3DDECLUSAGE_BINORMAL = 7,
    D3DDECLUSAGE_TESSFACTOR = 8,
    // Marks positions that are already transformed, so vertex processing is skipped for them.
    D3DDECLUSAGE_POSITIONT = 9,
    D3DDECLUSAGE_COLOR = 10,
    D3DDECLUSAGE_FOG = 11,
    D3DDECLUSAGE_DEPTH = 12,
    D3DDECLUSAGE_SAMPLE = 13,
};

// Offset is in bytes from the start of the vertex within its stream: a FLOAT3 position at 0 puts a
// following normal at 12. Type, Method and Usage are plain bytes, which keeps the record at 8
// bytes.
struct D3DVERTEXELEMENT9 {
    std::uint16_t Stream;
    std::uint16_t Offset;
    std::uint8_t Type;
    std::uint8_t Method;
    std::uint8_t Usage;
    std::uint8_t UsageIndex;
};

// Must close every element array, since no count is passed with it; without this terminator a
// reader would run past the end.
inline constexpr D3DVERTEXELEMENT9 D3DDECL_END() { return {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}; }
inline constexpr std::uint32_t MAXD3DDECLLENGTH = 64;
// Adds room for the terminator, so a buffer of 65 elements holds the longest declaration.
inline constexpr std::uint32_t MAX_FVF_DECL_SIZE = MAXD3DDECLLENGTH + 1;
