// DirectDraw surface files: 2D textures and complete cube maps with their mip levels, in the
// compressed (DXT1 to DXT5), masked RGB, luminance and alpha layouts and the formats stored
// by number. The header is checked field by field and the data length is checked against
// the file before anything is copied.
#include <algorithm>
#include <cstring>

#include "platform/gfx/pixel_store.h"
#include "platform/byte_order.h"
#include "platform/image/codecs.h"

namespace rothmel::image {
namespace {

// The four signature bytes read as a little-endian number, D in the lowest byte, to match what
// LoadU32 makes of the start of a file.
constexpr std::uint32_t kMagic = MAKEFOURCC('D', 'D', 'S', ' ');
constexpr std::size_t kHeaderSize = 128; // magic and the 124-byte header
// Parse believes the mip count field only when the header flags carry this bit.
constexpr std::uint32_t kFlagMipCount = 0x20000;
constexpr std::uint32_t kPixelAlpha = 0x1;
constexpr std::uint32_t kPixelAlphaOnly = 0x2;
constexpr std::uint32_t kPixelFourCC = 0x4;
constexpr std::uint32_t kPixelRgb = 0x40;
constexpr std::uint32_t kPixelLuminance = 0x20000;
constexpr std::uint32_t kCaps2Cubemap = 0x200;
// One bit for each cube face, bits 10 to 15. Parse wants all six, because image_t has no way to
// mark a face as absent.
constexpr std::uint32_t kCaps2AllFaces = 0xFC00;
constexpr std::uint32_t kCaps2Volume = 0x200000;

// One uncompressed colour layout: bits per pixel, the channel masks and the format they select. A
// mask of 0 means the channel is absent.
struct mask_format_t {
    std::uint32_t bits;
    std::uint32_t r, g, b, a;
    D3DFORMAT format;
};

// Rows are compared for exact equality and no two are alike, so their order does not matter. Pairs
// such as A8R8G8B8 and X8R8G8B8 differ only in the alpha mask.
constexpr mask_format_t kMaskFormats[] = {
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, D3DFMT_A8R8G8B8},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, D3DFMT_X8R8G8B8},
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, D3DFMT_A8B8G8R8},
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0, D3DFMT_X8B8G8R8},
    {32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000, D3DFMT_A2R10G10B10},
    {32, 0x000003FF, 0x000FFC00, 0x3FF00000, 0xC0000000, D3DFMT_A2B10G10R10},
    {32, 0x0000FFFF, 0xFFFF0000, 0, 0, D3DFMT_G16R16},
    {24, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, D3DFMT_R8G8B8},
    {16, 0xF800, 0x07E0, 0x001F, 0, D3DFMT_R5G6B5},
    {16, 0x7C00, 0x03E0, 0x001F, 0x8000, D3DFMT_A1R5G5B5},
    {16, 0x7C00, 0x03E0, 0x001F, 0, D3DFMT_X1R5G5B5},
    {16, 0x0F00, 0x00F0, 0x000F, 0xF000, D3DFMT_A4R4G4B4},
    {16, 0x0F00, 0x00F0, 0x000F, 0, D3DFMT_X4R4G4B4},
    {16, 0x00E0, 0x001C, 0x0003, 0xFF00, D3DFMT_A8R3G3B2},
    {8, 0xE0, 0x1C, 0x03, 0, D3DFMT_R3G3B2},
};

// Turns the 32-byte pixel format block at `pf` into a D3DFORMAT, or D3DFMT_UNKNOWN for a layout
// not handled. The first flag found in the order four-character code, RGB, luminance, alpha
// decides alone; a failed match does not fall through to the next kind. The caller must have
// checked that the whole block is in memory.
D3DFORMAT PixelFormat(const std::uint8_t* pf)
{
    const std::uint32_t flags = platform::LoadU32(pf + 4);
    const std::uint32_t fourCC = platform::LoadU32(pf + 8);
    const std::uint32_t bits = platform::LoadU32(pf + 12);
    const std::uint32_t r = platform::LoadU32(pf + 16);
    const std::uint32_t g = platform::LoadU32(pf + 20);
    const std::uint32_t b = platform::LoadU32(pf + 24);
    // The alpha mask counts only when a flag announces it. A 32-bit file with a leftover
    // 0xFF000000 here but no alpha flag is thus read as X8R8G8B8, not A8R8G8B8.
    const std::uint32_t a = (flags & (kPixelAlpha | kPixelAlphaOnly)) != 0 ? platform::LoadU32(pf + 28) : 0;
    if ((flags & kPixelFourCC) != 0) {
        // The field holds either four letters such as DXT1 or a plain D3DFORMAT number, so one
        // table lookup covers both. Other kinds of format in the table are refused, since the
        // result describes picture data.
        const gfx::format_info_t* info = gfx::FindFormatInfo(static_cast<D3DFORMAT>(fourCC));
        const bool paletted = fourCC == D3DFMT_P8 || fourCC == D3DFMT_A8P8; // the file has no palette
        const bool usable = info != nullptr && !paletted &&
                            (info->kind == gfx::format_kind::colour || info->kind == gfx::format_kind::compressed);
        return usable ? static_cast<D3DFORMAT>(fourCC) : D3DFMT_UNKNOWN;
    }
    if ((flags & kPixelRgb) != 0) {
        for (const mask_format_t& m : kMaskFormats) {
            // For example, 16 bits with masks 0xF800, 0x07E0, 0x001F and no alpha gives R5G6B5.
            if (m.bits == bits && m.r == r && m.g == g && m.b == b && m.a == a) {
                return m.format;
            }
        }
        return D3DFMT_UNKNOWN;
    }
    if ((flags & kPixelLuminance) != 0) {
        if (bits == 8) {
            // Only the alpha mask tells the two 8-bit layouts apart: 4 bits of each channel, or 8
            // bits of luminance.
            return a == 0xF0 ? D3DFMT_A4L4 : D3DFMT_L8;
        }
        if (bits == 16) {
            return a == 0xFF00 ? D3DFMT_A8L8 : D3DFMT_L16;
        }
        return D3DFMT_UNKNOWN;
    }
    if ((flags & kPixelAlphaOnly) != 0 && bits == 8) {
        return D3DFMT_A8;
    }
    return D3DFMT_UNKNOWN;
}

// Fills `info` and the byte count of all faces and levels, shared by DdsInfo and DecodeDds. The
// signature is not tested here; ReadImageInfo and DecodeImage do that through IsDds. Fields are
// stored as they are read, so after a false return `info` may be partly filled.
bool Parse(const std::uint8_t* data, std::size_t size, image_info_t& info, std::uint64_t& dataSize,
           std::string& error)
{
    if (size < kHeaderSize) {
        error = "truncated DDS header";
        return false;
    }
    // Skips the magic, so the offsets below count from the header's own size field.
    const std::uint8_t* h = data + 4;
    if (platform::LoadU32(h) != 124 || platform::LoadU32(h + 72) != 32) {
        error = "bad DDS header size";
        return false;
    }
    info.fileFormat = file_format::dds;
    info.height = platform::LoadU32(h + 8);
    info.width = platform::LoadU32(h + 12);
    const std::uint32_t flags = platform::LoadU32(h + 4);
    const std::uint32_t caps2 = platform::LoadU32(h + 108);
    // Such a file has a further header before its pixels, so data would not begin at kHeaderSize.
    if (platform::LoadU32(h + 80) == MAKEFOURCC('D', 'X', '1', '0') && (platform::LoadU32(h + 76) & kPixelFourCC) != 0) {
        error = "DDS files with the extended header are not supported";
        return false;
    }
    if ((caps2 & kCaps2Volume) != 0) {
        error = "volume DDS files are not supported";
        return false;
    }
    if ((caps2 & kCaps2Cubemap) != 0 && (caps2 & kCaps2AllFaces) != kCaps2AllFaces) {
        error = "DDS cube map lacks faces";
        return false;
    }
    info.faces = (caps2 & kCaps2Cubemap) != 0 ? 6 : 1;
    if (info.faces == 6 && info.width != info.height) {
        error = "DDS cube map faces are not square";
        return false;
    }
    if (!SizeAllowed(info.width, info.height, error)) {
        return false;
    }
    const std::uint32_t mips = (flags & kFlagMipCount) != 0 ? platform::LoadU32(h + 24) : 1;
    // A stored count of 0 means the same as no count: the top level alone.
    info.levels = std::max(mips, 1u);
    // Must come before the size loop: it bounds both the number of rounds and the shift by
    // `level`, which a claimed count of 32 or more would make undefined.
    if (info.levels > gfx::FullMipCount(info.width, info.height)) {
        error = "DDS claims more mip levels than its size allows";
        return false;
    }
    info.format = PixelFormat(h + 72);
    if (info.format == D3DFMT_UNKNOWN) {
        error = "unsupported DDS pixel format";
        return false;
    }
    // A 4x4 A8R8G8B8 picture with 3 levels takes 64 + 16 + 4 = 84 bytes, and 504 as a cube map.
    // Sides stop at 1 when the shift reaches 0, so narrow pictures still have a size at every
    // level.
    dataSize = 0;
    for (std::uint32_t level = 0; level < info.levels; ++level) {
        dataSize += gfx::FormatImageSize(info.format, std::max(info.width >> level, 1u),
                                         std::max(info.height >> level, 1u));
    }
    dataSize *= info.faces;
    // The subtraction cannot wrap, because shorter files were refused at the top. Bytes beyond the
    // picture are tolerated.
    if (dataSize > size - kHeaderSize) {
        error = "truncated DDS data";
        return false;
    }
    return true;
}

} // namespace

bool IsDds(const std::uint8_t* data, std::size_t size) { return size >= 4 && platform::LoadU32(data) == kMagic; }

bool DdsInfo(const std::uint8_t* data, std::size_t size, image_info_t& info, std::string& error)
{
    std::uint64_t dataSize = 0;
    return Parse(data, size, info, dataSize, error);
}

bool DecodeDds(const std::uint8_t* data, std::size_t size, image_t& image, std::string& error)
{
    std::uint64_t dataSize = 0;
    if (!Parse(data, size, image.info, dataSize, error)) {
        return false;
    }
    image.format = image.info.format;
    // The file already stores each face with all its levels in turn, which is the layout
    // image_t::Offset expects, so one copy is enough. Parse has proved the range lies inside the
    // file; trailing bytes are left behind.
    image.data.assign(data + kHeaderSize, data + kHeaderSize + dataSize);
    return true;
}

// Writes one 2D level without mips. The fields must follow in exactly this order, since the header
// is built by appending and Parse finds each by its offset. There is no failure path; EncodeImage
// checks the size and pitch beforehand.
bool EncodeDds(const void* pixels, std::uint32_t pitch, std::uint32_t width, std::uint32_t height,
               std::vector<std::uint8_t>& out, std::string&)
{
    out.clear();
    platform::AppendU32(out, kMagic);
    platform::AppendU32(out, 124);
    platform::AppendU32(out, 0x100F); // caps, height, width, pitch, pixel format
    platform::AppendU32(out, height);
    platform::AppendU32(out, width);
    // The pitch of the rows as written, which may be less than the caller's `pitch`.
    platform::AppendU32(out, width * 4);
    platform::AppendU32(out, 0);
    platform::AppendU32(out, 1);
    // Reserved words, which bring the pixel format block to offset 72 of the header.
    for (int i = 0; i < 11; ++i) {
        platform::AppendU32(out, 0);
    }
    platform::AppendU32(out, 32);
    platform::AppendU32(out, kPixelRgb | kPixelAlpha);
    platform::AppendU32(out, 0);
    platform::AppendU32(out, 32);
    platform::AppendU32(out, 0x00FF0000);
    platform::AppendU32(out, 0x0000FF00);
    platform::AppendU32(out, 0x000000FF);
    platform::AppendU32(out, 0xFF000000);
    platform::AppendU32(out, 0x1000); // texture
    for (int i = 0; i < 4; ++i) {
        platform::AppendU32(out, 0);
    }
    const auto* bytes = static_cast<const std::uint8_t*>(pixels);
    for (std::uint32_t y = 0; y < height; ++y) {
        // Takes only the visible part of each row and drops any padding up to `pitch`.
        out.insert(out.end(), bytes + static_cast<std::size_t>(y) * pitch,
                   bytes + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(width) * 4);
    }
    return true;
}

} // namespace rothmel::image
