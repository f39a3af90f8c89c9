/*
 * Answers layout questions about surface formats from one constant table, which is private to this
 * translation unit. A lookup scans the table for a format's row, and the pitch and row-count
 * functions turn that row's kind and block size into bytes per row and number of rows. The image
 * size is the product of the two, so both must treat block compression the same way. Nothing here
 * changes after start-up, and a format without a row ends up with a size of 0.
 */
#include "platform/gfx/d3d_formats.h"

#include <array>

namespace rothmel::gfx {
namespace {

// One-letter aliases keep the kind column of the table narrow; the anonymous namespace keeps them
// from clashing with names elsewhere.
constexpr format_kind C = format_kind::colour;
constexpr format_kind K = format_kind::compressed;
constexpr format_kind D = format_kind::depth;
constexpr format_kind O = format_kind::other;

// The bit count and the byte count are separate facts, so neither can be computed from the other:
// DXT1 reports 0 bits yet takes 8 bytes per 4x4 block, and G8R8_G8B8 reports 32 bits yet has 0
// bytes because it has no pixel layout here. Row order is free, but a second row for the same
// format would never be found. D3DFMT_UNKNOWN has no row.
constexpr std::array kFormats = {
    format_info_t{D3DFMT_R8G8B8, "R8G8B8", 24, C, 3, false},
    format_info_t{D3DFMT_A8R8G8B8, "A8R8G8B8", 32, C, 4, true},
    format_info_t{D3DFMT_X8R8G8B8, "X8R8G8B8", 32, C, 4, false},
    format_info_t{D3DFMT_R5G6B5, "R5G6B5", 16, C, 2, false},
    format_info_t{D3DFMT_X1R5G5B5, "X1R5G5B5", 16, C, 2, false},
    format_info_t{D3DFMT_A1R5G5B5, "A1R5G5B5", 16, C, 2, true},
    format_info_t{D3DFMT_A4R4G4B4, "A4R4G4B4", 16, C, 2, true},
    format_info_t{D3DFMT_R3G3B2, "R3G3B2", 8, C, 1, false},
    format_info_t{D3DFMT_A8, "A8", 8, C, 1, true},
    format_info_t{D3DFMT_A8R3G3B2, "A8R3G3B2", 16, C, 2, true},
    format_info_t{D3DFMT_X4R4G4B4, "X4R4G4B4", 16, C, 2, false},
    format_info_t{D3DFMT_A2B10G10R10, "A2B10G10R10", 32, C, 4, true},
    format_info_t{D3DFMT_A8B8G8R8, "A8B8G8R8", 32, C, 4, true},
    format_info_t{D3DFMT_X8B8G8R8, "X8B8G8R8", 32, C, 4, false},
    format_info_t{D3DFMT_G16R16, "G16R16", 32, C, 4, false},
    format_info_t{D3DFMT_A2R10G10B10, "A2R10G10B10", 32, C, 4, true},
    format_info_t{D3DFMT_A16B16G16R16, "A16B16G16R16", 64, C, 8, true},
    format_info_t{D3DFMT_A8P8, "A8P8", 16, C, 2, true},
    format_info_t{D3DFMT_P8, "P8", 8, C, 1, false},
    format_info_t{D3DFMT_L8, "L8", 8, C, 1, false},
    format_info_t{D3DFMT_A8L8, "A8L8", 16, C, 2, true},
    format_info_t{D3DFMT_A4L4, "A4L4", 8, C, 1, true},
    format_info_t{D3DFMT_V8U8, "V8U8", 16, C, 2, false},
    format_info_t{D3DFMT_L6V5U5, "L6V5U5", 16, C, 2, false},
    format_info_t{D3DFMT_X8L8V8U8, "X8L8V8U8", 32, C, 4, false},
    format_info_t{D3DFMT_Q8W8V8U8, "Q8W8V8U8", 32, C, 4, false},
    format_info_t{D3DFMT_V16U16, "V16U16", 32, C, 4, false},
    format_info_t{D3DFMT_A2W10V10U10, "A2W10V10U10", 32, C, 4, true},
    format_info_t{D3DFMT_D16_LOCKABLE, "D16_LOCKABLE", 16, D, 2, false},
    format_info_t{D3DFMT_D32, "D32", 32, D, 4, false},
    format_info_t{D3DFMT_D15S1, "D15S1", 16, D, 2, false},
    format_info_t{D3DFMT_D24S8, "D24S8", 32, D, 4, false},
    format_info_t{D3DFMT_D24X8, "D24X8", 32, D, 4, false},
    format_info_t{D3DFMT_D24X4S4, "D24X4S4", 32, D, 4, false},
    format_info_t{D3DFMT_D16, "D16", 16, D, 2, false},
    format_info_t{D3DFMT_L16, "L16", 16, C, 2, false},
    format_info_t{D3DFMT_D32F_LOCKABLE, "D32F_LOCKABLE", 32, D, 4, false},
    format_info_t{D3DFMT_D24FS8, "D24FS8", 32, D, 4, false},
    format_info_t{D3DFMT_VERTEXDATA, "VERTEXDATA", 0, O, 0, false},
    format_info_t{D3DFMT_INDEX16, "INDEX16", 16, O, 2, false},
    format_info_t{D3DFMT_INDEX32, "INDEX32", 32, O, 4, false},
    format_info_t{D3DFMT_Q16W16V16U16, "Q16W16V16U16", 64, C, 8, false},
    format_info_t{D3DFMT_R16F, "R16F", 16, C, 2, false},
    format_info_t{D3DFMT_G16R16F, "G16R16F", 32, C, 4, false},
    format_info_t{D3DFMT_A16B16G16R16F, "A16B16G16R16F", 64, C, 8, true},
    format_info_t{D3DFMT_R32F, "R32F", 32, C, 4, false},
    format_info_t{D3DFMT_G32R32F, "G32R32F", 64, C, 8, false},
    format_info_t{D3DFMT_A32B32G32R32F, "A32B32G32R32F", 128, C, 16, true},
    format_info_t{D3DFMT_CxV8U8, "CxV8U8", 16, C, 2, false},
    format_info_t{D3DFMT_MULTI2_ARGB8, "MULTI2_ARGB8", 0, O, 0, false},
    format_info_t{D3DFMT_DXT1, "DXT1", 0, K, 8, true},
    format_info_t{D3DFMT_DXT2, "DXT2", 0, K, 16, true},
    format_info_t{D3DFMT_DXT3, "DXT3", 0, K, 16, true},
    format_info_t{D3DFMT_DXT4, "DXT4", 0, K, 16, true},
    format_info_t{D3DFMT_DXT5, "DXT5", 0, K, 16, true},
    format_info_t{D3DFMT_YUY2, "YUY2", 0, O, 0, false},
    format_info_t{D3DFMT_UYVY, "UYVY", 0, O, 0, false},
    format_info_t{D3DFMT_G8R8_G8B8, "G8R8_G8B8", 32, O, 0, false},
    format_info_t{D3DFMT_R8G8_B8G8, "R8G8_B8G8", 32, O, 0, false},
};

} // namespace

// Linear search that returns the first match. The pointer refers to the constant table itself, so
// it stays valid for the whole run and must not be freed.
const format_info_t* FindFormatInfo(D3DFORMAT format)
{
    for (const format_info_t& info : kFormats) {
        if (info.format == format) {
            return &info;
        }
    }
    return nullptr;
}

// Rows are tightly packed, with no alignment padding: R8G8B8 at width 5 gives 15 bytes.
std::uint32_t FormatRowPitch(D3DFORMAT format, std::uint32_t width)
{
    const format_info_t* info = FindFormatInfo(format);
    if (info == nullptr) {
        return 0;
    }
    if (info->kind == format_kind::compressed) {
        // Rounds up to whole blocks, since a partly covered block is still stored in full. DXT1 at
        // width 10 gives (10 + 3) / 4 = 3 blocks, or 24 bytes; width 1 still takes one block, and
        // width 0 gives 0.
        return ((width + 3) / 4) * info->blockBytes;
    }
    return width * info->blockBytes;
}

// An unknown format counts as uncompressed and returns the height unchanged; the zero in the image
// size then comes from the pitch.
std::uint32_t FormatRowCount(D3DFORMAT format, std::uint32_t height)
{
    return IsCompressedFormat(format) ? (height + 3) / 4 : height;
}

std::uint64_t FormatImageSize(D3DFORMAT format, std::uint32_t width, std::uint32_t height)
{
    // Widening before the multiplication matters: A32B32G32R32F at 16384 x 16384 is 262144 * 16384
    // = 2^32 bytes, which would wrap to 0 in 32 bits.
    return static_cast<std::uint64_t>(FormatRowPitch(format, width)) * FormatRowCount(format, height);
}

} // namespace rothmel::gfx
