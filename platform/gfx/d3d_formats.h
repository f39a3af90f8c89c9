// Surface formats of the device model with their numeric values, and what the device layer
// knows about each: its name, the bit count it reports, and its memory layout.
#pragma once
#include <cstdint>

constexpr std::uint32_t MAKEFOURCC(char a, char b, char c, char d)
{
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(a)) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b)) << 8) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(d)) << 24);
}

enum D3DFORMAT : std::uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_R3G3B2 = 27,
    D3DFMT_A8 = 28,
    D3DFMT_A8R3G3B2 = 29,
    D3DFMT_X4R4G4B4 = 30,
    D3DFMT_A2B10G10R10 = 31,
    D3DFMT_A8B8G8R8 = 32,
    D3DFMT_X8B8G8R8 = 33,
    D3DFMT_G16R16 = 34,
    D3DFMT_A2R10G10B10 = 35,
    D3DFMT_A16B16G16R16 = 36,
    D3DFMT_A8P8 = 40,
    D3DFMT_P8 = 41,
    D3DFMT_L8 = 50,
    D3DFMT_A8L8 = 51,
    D3DFMT_A4L4 = 52,
    D3DFMT_V8U8 = 60,
    D3DFMT_L6V5U5 = 61,
    D3DFMT_X8L8V8U8 = 62,
    D3DFMT_Q8W8V8U8 = 63,
    D3DFMT_V16U16 = 64,
    D3DFMT_A2W10V10U10 = 67,
    D3DFMT_UYVY = MAKEFOURCC('U', 'Y', 'V', 'Y'),
    D3DFMT_R8G8_B8G8 = MAKEFOURCC('R', 'G', 'B', 'G'),
    D3DFMT_YUY2 = MAKEFOURCC('Y', 'U', 'Y', '2'),
    D3DFMT_G8R8_G8B8 = MAKEFOURCC('G', 'R', 'G', 'B'),
    D3DFMT_DXT1 = MAKEFOURCC('D', 'X', 'T', '1'),
    D3DFMT_DXT2 = MAKEFOURCC('D', 'X', 'T', '2'),
    D3DFMT_DXT3 = MAKEFOURCC('D', 'X', 'T', '3'),
    D3DFMT_DXT4 = MAKEFOURCC('D', 'X', 'T', '4'),
    D3DFMT_DXT5 = MAKEFOURCC('D', 'X', 'T', '5'),
    D3DFMT_D16_LOCKABLE = 70,
    D3DFMT_D32 = 71,
    D3DFMT_D15S1 = 73,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_D24X4S4 = 79,
    D3DFMT_D16 = 80,
    D3DFMT_L16 = 81,
    D3DFMT_D32F_LOCKABLE = 82,
    D3DFMT_D24FS8 = 83,
    D3DFMT_VERTEXDATA = 100,
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
    D3DFMT_Q16W16V16U16 = 110,
    D3DFMT_MULTI2_ARGB8 = MAKEFOURCC('M', 'E', 'T', '1'),
    D3DFMT_R16F = 111,
    D3DFMT_G16R16F = 112,
    D3DFMT_A16B16G16R16F = 113,
    D3DFMT_R32F = 114,
    D3DFMT_G32R32F = 115,
    D3DFMT_A32B32G32R32F = 116,
    D3DFMT_CxV8U8 = 117,
};

namespace rothmel::gfx {

enum class format_kind : std::uint8_t {
    colour,     // pixels of one or more channels
    compressed, // 4x4 blocks
    depth,      // depth (and stencil) buffers
    other,      // video, vertex and index data: not usable as pixels here
};

struct format_info_t {
    D3DFORMAT format;
    const char* name;            // enumerator name without the D3DFMT_ prefix
    std::uint32_t reportedBits;  // bit count the device reports for the format
    format_kind kind;
    std::uint32_t blockBytes;    // bytes per pixel, or per 4x4 block when compressed
    bool hasAlpha;
};

// Null for a value that is not a format of the table.
const format_info_t* FindFormatInfo(D3DFORMAT format);

inline bool IsCompressedFormat(D3DFORMAT format)
{
    const format_info_t* info = FindFormatInfo(format);
    return info != nullptr && info->kind == format_kind::compressed;
}

inline bool IsDepthFormat(D3DFORMAT format)
{
    const format_info_t* info = FindFormatInfo(format);
    return info != nullptr && info->kind == format_kind::depth;
}

// Bytes of one row of pixels (or of 4x4 blocks) and the number of such rows.
std::uint32_t FormatRowPitch(D3DFORMAT format, std::uint32_t width);
std::uint32_t FormatRowCount(D3DFORMAT format, std::uint32_t height);
// Whole bytes of a width x height image; 0 for a format without a pixel layout.
std::uint64_t FormatImageSize(D3DFORMAT format, std::uint32_t width, std::uint32_t height);

} // namespace rothmel::gfx
