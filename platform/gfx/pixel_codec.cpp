/*
 * Moves whole images between Direct3D memory layouts and float RGBA. An image call looks up the
 * block size of the format, then either walks 4x4 blocks through the DXT routines or hands single
 * pixels to a per-format switch. Decoding and encoding have a switch apiece, and the two have to
 * agree on bit positions for a round trip to work. The format queries run those same switches on a
 * dummy pixel, so their answers follow the cases. The half-float helpers at the end serve the
 * 16-bit float formats, and no state is kept between calls.
 */
#include "platform/gfx/pixel_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/dxt.h"

namespace rothmel::gfx {
namespace {

// The highest code maps to exactly 1.0, as in 31 / 31 for 5 bits. The shift works on a 32-bit
// value, so bits must stay below 32; 32-bit depth cannot go through here.
float Unorm(std::uint32_t value, int bits) { return static_cast<float>(value) / static_cast<float>((1u << bits) - 1); }

// The clamp comes first so that an out-of-range colour saturates instead of spilling into the
// neighbouring field when packed. Rounding is to the nearest code with halves going up: 0.5 in 5
// bits is 15.5 and becomes 16.
std::uint32_t ToUnorm(float value, int bits)
{
    const float max = static_cast<float>((1ull << bits) - 1);
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * max));
}

// Two's complement has one more negative code than positive ones. -128 / 127 would be about
// -1.008, so the floor makes -128 and -127 both read as -1.0.
float Snorm8(std::uint8_t value) { return std::max(static_cast<float>(static_cast<std::int8_t>(value)) / 127.0f, -1.0f); }
float Snorm16(std::uint16_t value)
{
    return std::max(static_cast<float>(static_cast<std::int16_t>(value)) / 32767.0f, -1.0f);
}
// Clamping and then scaling by 127 yields codes from -127 to 127. A byte of 0x80 therefore reads
// as -1.0 and is written back as 0x81.
std::uint8_t ToSnorm8(float value)
{
    return static_cast<std::uint8_t>(static_cast<std::int8_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 127.0f)));
}
std::uint16_t ToSnorm16(float value)
{
    return static_cast<std::uint16_t>(
        static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f)));
}

// Goes through memcpy because p may not be aligned for T, and reading through a cast pointer would
// break the aliasing rules. Bytes are taken in host order, so the shifts used on the result assume
// a little-endian machine.
template <class T>
T Load(const std::uint8_t* p)
{
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

template <class T>
void Store(std::uint8_t* p, T value)
{
    std::memcpy(p, &value, sizeof(T));
}

// Field(0xF800, 11, 5) is 31. As in Unorm, bits must be below 32.
std::uint32_t Field(std::uint32_t word, int shift, int bits) { return (word >> shift) & ((1u << bits) - 1); }

// One pixel of an uncompressed format; false for a format this codec does not read.
bool DecodePixel(D3DFORMAT format, const std::uint8_t* p, rgba_t& c, const PALETTEENTRY* palette)
{
    // Channels that a format lacks are filled in: 1 for missing alpha and for the absent colours
    // of red-only and red-green formats, 0 for the colours of alpha-only and depth formats. When
    // the result is false, c is left as it was.
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        // Format names list channels from the top bit down while memory starts with the lowest
        // byte, so blue comes first. The X variant ignores its fourth byte and reads as opaque.
        c = {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, format == D3DFMT_A8R8G8B8 ? p[3] / 255.0f : 1.0f};
        return true;
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
        c = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, format == D3DFMT_A8B8G8R8 ? p[3] / 255.0f : 1.0f};
        return true;
    case D3DFMT_R8G8B8:
        c = {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, 1.0f};
        return true;
    case D3DFMT_R5G6B5: {
        // For example, 0xF800 gives red 31 / 31 = 1 and zero green and blue.
        const std::uint32_t w = Load<std::uint16_t>(p);
        c = {Unorm(Field(w, 11, 5), 5), Unorm(Field(w, 5, 6), 6), Unorm(Field(w, 0, 5), 5), 1.0f};
        return true;
    }
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
        const std::uint32_t w = Load<std::uint16_t>(p);
        c = {Unorm(Field(w, 10, 5), 5), Unorm(Field(w, 5, 5), 5), Unorm(Field(w, 0, 5), 5),
             format == D3DFMT_A1R5G5B5 ? static_cast<float>(Field(w, 15, 1)) : 1.0f};
        return true;
    }
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: {
        const std::uint32_t w = Load<std::uint16_t>(p);
        c = {Unorm(Field(w, 8, 4), 4), Unorm(Field(w, 4, 4), 4), Unorm(Field(w, 0, 4), 4),
             format == D3DFMT_A4R4G4B4 ? Unorm(Field(w, 12, 4), 4) : 1.0f};
        return true;
    }
    case D3DFMT_R3G3B2:
    case D3DFMT_A8R3G3B2: {
        // R3G3B2 is a one-byte pixel; loading two bytes would read beyond the last pixel of the
        // image. Colour sits in the low byte of both formats, so the fields below are shared.
        const std::uint32_t w = format == D3DFMT_R3G3B2 ? p[0] : Load<std::uint16_t>(p);
        c = {Unorm(Field(w, 5, 3), 3), Unorm(Field(w, 2, 3), 3), Unorm(Field(w, 0, 2), 2),
             format == D3DFMT_A8R3G3B2 ? Unorm(Field(w, 8, 8), 8) : 1.0f};
        return true;
    }
    case D3DFMT_A8:
        c = {0, 0, 0, p[0] / 255.0f};
        return true;
    case D3DFMT_L8:
        c = {p[0] / 255.0f, p[0] / 255.0f, p[0] / 255.0f, 1.0f};
        return true;
    case D3DFMT_L16: {
        const float l = Unorm(Load<std::uint16_t>(p), 16);
        c = {l, l, l, 1.0f};
        return true;
    }
    case D3DFMT_A8L8:
        c = {p[0] / 255.0f, p[0] / 255.0f, p[0] / 255.0f, p[1] / 255.0f};
        return true;
    case D3DFMT_A4L4: {
        // Luminance is the low nibble and alpha the high one: 0xF0 is opaque black.
        const float l = Unorm(p[0] & 15u, 4);
        c = {l, l, l, Unorm(p[0] >> 4, 4)};
        return true;
    }
    case D3DFMT_A2R10G10B10:
    case D3DFMT_A2B10G10R10: {
        const std::uint32_t w = Load<std::uint32_t>(p);
        // The two layouts differ in which end holds red, so the outer fields are read by position
        // first and given to red and blue afterwards.
        const float hi = Unorm(Field(w, 20, 10), 10);
        const float lo = Unorm(Field(w, 0, 10), 10);
        const bool argb = format == D3DFMT_A2R10G10B10;
        c = {argb ? hi : lo, Unorm(Field(w, 10, 10), 10), argb ? lo : hi, Unorm(Field(w, 30, 2), 2)};
        return true;
    }
    case D3DFMT_G16R16: {
        c = {Unorm(Load<std::uint16_t>(p), 16), Unorm(Load<std::uint16_t>(p + 2), 16), 1.0f, 1.0f};
        return true;
    }
    case D3DFMT_A16B16G16R16:
        c = {Unorm(Load<std::uint16_t>(p), 16), Unorm(Load<std::uint16_t>(p + 2), 16),
             Unorm(Load<std::uint16_t>(p + 4), 16), Unorm(Load<std::uint16_t>(p + 6), 16)};
        return true;
    case D3DFMT_R16F:
        // Float formats are passed on unscaled and unclamped, so values outside 0 to 1 survive
        // decoding.
        c = {HalfToFloat(Load<std::uint16_t>(p)), 1.0f, 1.0f, 1.0f};
        return true;
    case D3DFMT_G16R16F:
        c = {HalfToFloat(Load<std::uint16_t>(p)), HalfToFloat(Load<std::uint16_t>(p + 2)), 1.0f, 1.0f};
        return true;
    case D3DFMT_A16B16G16R16F:
        c = {HalfToFloat(Load<std::uint16_t>(p)), HalfToFloat(Load<std::uint16_t>(p + 2)),
             HalfToFloat(Load<std::uint16_t>(p + 4)), HalfToFloat(Load<std::uint16_t>(p + 6))};
        return true;
    case D3DFMT_R32F:
        c = {Load<float>(p), 1.0f, 1.0f, 1.0f};
        return true;
    case D3DFMT_G32R32F:
        c = {Load<float>(p), Load<float>(p + 4), 1.0f, 1.0f};
        return true;
    case D3DFMT_A32B32G32R32F:
        c = {Load<float>(p), Load<float>(p + 4), Load<float>(p + 8), Load<float>(p + 12)};
        return true;
    case D3DFMT_V8U8:
        c = {Snorm8(p[0]), Snorm8(p[1]), 1.0f, 1.0f};
        return true;
    case D3DFMT_Q8W8V8U8:
        c = {Snorm8(p[0]), Snorm8(p[1]), Snorm8(p[2]), Snorm8(p[3])};
        return true;
    case D3DFMT_V16U16:
        c = {Snorm16(Load<std::uint16_t>(p)), Snorm16(Load<std::uint16_t>(p + 2)), 1.0f, 1.0f};
        return true;
    case D3DFMT_P8:
    case D3DFMT_A8P8: {
        if (palette == nullptr) {
            return false;
        }
        // The index is a whole byte, so the palette needs 256 entries unless the pixels are known
        // to stay below its length. Alpha comes from the pixel's second byte or is 1, not from the
        // entry's flags.
        const PALETTEENTRY& e = palette[p[0]];
        c = {e.peRed / 255.0f, e.peGreen / 255.0f, e.peBlue / 255.0f, format == D3DFMT_A8P8 ? p[1] / 255.0f : 1.0f};
        return true;
    }
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
        // Depth travels in the red channel, here and in the encoder, which lets depth formats be
        // converted into one another.
        c = {Unorm(Load<std::uint16_t>(p), 16), 0, 0, 1};
        return true;
    case D3DFMT_D15S1:
        // The stencil bit is the lowest one and is shifted out, leaving 15 bits of depth.
        c = {Unorm(Load<std::uint16_t>(p) >> 1, 15), 0, 0, 1};
        return true;
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
        // The low byte holds stencil or unused bits and is dropped. The 24 bits that remain still
        // fit a float's significand exactly.
        c = {Unorm(Load<std::uint32_t>(p) >> 8, 24), 0, 0, 1};
        return true;
    case D3DFMT_D32:
        // The division is done in double because 4294967295 has no exact float form; the result is
        // narrowed afterwards.
        c = {static_cast<float>(Load<std::uint32_t>(p) / 4294967295.0), 0, 0, 1};
        return true;
    case D3DFMT_D32F_LOCKABLE:
        c = {Load<float>(p), 0, 0, 1};
        return true;
    default:
        return false;
    }
}

// Writes just the bytes of one pixel, and writes nothing when it returns false. Paletted formats
// have no case here, so they can be read but not written.
bool EncodePixel(D3DFORMAT format, const rgba_t& c, std::uint8_t* p)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        p[0] = static_cast<std::uint8_t>(ToUnorm(c.b, 8));
        p[1] = static_cast<std::uint8_t>(ToUnorm(c.g, 8));
        p[2] = static_cast<std::uint8_t>(ToUnorm(c.r, 8));
        // The padding byte is set to ones, so the same memory viewed as A8R8G8B8 is opaque.
        p[3] = format == D3DFMT_A8R8G8B8 ? static_cast<std::uint8_t>(ToUnorm(c.a, 8)) : 0xFF;
        return true;
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
        p[0] = static_cast<std::uint8_t>(ToUnorm(c.r, 8));
        p[1] = static_cast<std::uint8_t>(ToUnorm(c.g, 8));
        p[2] = static_cast<std::uint8_t>(ToUnorm(c.b, 8));
        p[3] = format == D3DFMT_A8B8G8R8 ? static_cast<std::uint8_t>(ToUnorm(c.a, 8)) : 0xFF;
        return true;
    case D3DFMT_R8G8B8:
        p[0] = static_cast<std::uint8_t>(ToUnorm(c.b, 8));
        p[1] = static_cast<std::uint8_t>(ToUnorm(c.g, 8));
        p[2] = static_cast<std::uint8_t>(ToUnorm(c.r, 8));
        return true;
    case D3DFMT_R5G6B5:
        Store<std::uint16_t>(p, static_cast<std::uint16_t>((ToUnorm(c.r, 5) << 11) | (ToUnorm(c.g, 6) << 5) |
                                                           ToUnorm(c.b, 5)));
        return true;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
        // One-bit alpha switches at one half: 0.49 is stored as 0 and 0.5 as 1. The X variant sets
        // its spare bit.
        const std::uint32_t a = format == D3DFMT_A1R5G5B5 ? (c.a >= 0.5f ? 1u : 0u) : 1u;
        Store<std::uint16_t>(p, static_cast<std::uint16_t>((a << 15) | (ToUnorm(c.r, 5) << 10) |
                                                           (ToUnorm(c.g, 5) << 5) | ToUnorm(c.b, 5)));
        return true;
    }
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: {
        const std::uint32_t a = format == D3DFMT_A4R4G4B4 ? ToUnorm(c.a, 4) : 15u;
        Store<std::uint16_t>(p, static_cast<std::uint16_t>((a << 12) | (ToUnorm(c.r, 4) << 8) |
                                                           (ToUnorm(c.g, 4) << 4) | ToUnorm(c.b, 4)));
        return true;
    }
    case D3DFMT_R3G3B2:
        p[0] = static_cast<std::uint8_t>((ToUnorm(c.r, 3) << 5) | (ToUnorm(c.g, 3) << 2) | ToUnorm(c.b, 2));
        return true;
    case D3DFMT_A8R3G3B2:
        Store<std::uint16_t>(p, static_cast<std::uint16_t>((ToUnorm(c.a, 8) << 8) | (ToUnorm(c.r, 3) << 5) |
                                                           (ToUnorm(c.g, 3) << 2) | ToUnorm(c.b, 2)));
        return true;
    case D3DFMT_A8:
        p[0] = static_cast<std::uint8_t>(ToUnorm(c.a, 8));
        return true;
    case D3DFMT_L8:
        // Luminance is red alone, not a weighted sum, so pure green is stored as 0. Decoded
        // luminance has three equal colours and comes back unchanged.
        p[0] = static_cast<std::uint8_t>(ToUnorm(c.r, 8));
        return true;
    case D3DFMT_L16:
        Store<std::uint16_t>(p, static_cast<std::uint16_t>(ToUnorm(c.r, 16)));
        return true;
    case D3DFMT_A8L8:
        p[0] = static_cast<std::uint8_t>(ToUnorm(c.r, 8));
        p[1] = static_cast<std::uint8_t>(ToUnorm(c.a, 8));
        return true;
    case D3DFMT_A4L4:
        p[0] = static_cast<std::uint8_t>((ToUnorm(c.a, 4) << 4) | ToUnorm(c.r, 4));
        return true;
    case D3DFMT_A2R10G10B10:
    case D3DFMT_A2B10G10R10: {
        const bool argb = format == D3DFMT_A2R10G10B10;
        // Mirrors the decoder: red goes to the high field for ARGB and to the low field for ABGR.
        const std::uint32_t hi = ToUnorm(argb ? c.r : c.b, 10);
        const std::uint32_t lo = ToUnorm(argb ? c.b : c.r, 10);
        Store<std::uint32_t>(p, (ToUnorm(c.a, 2) << 30) | (hi << 20) | (ToUnorm(c.g, 10) << 10) | lo);
        return true;
    }
    case D3DFMT_G16R16:
        Store<std::uint16_t>(p, static_cast<std::uint16_t>(ToUnorm(c.r, 16)));
        Store<std::uint16_t>(p + 2, static_cast<std::uint16_t>(ToUnorm(c.g, 16)));
        return true;
    case D3DFMT_A16B16G16R16:
        Store<std::uint16_t>(p, static_cast<std::uint16_t>(ToUnorm(c.r, 16)));
        Store<std::uint16_t>(p + 2, static_cast<std::uint16_t>(ToUnorm(c.g, 16)));
        Store<std::uint16_t>(p + 4, static_cast<std::uint16_t>(ToUnorm(c.b, 16)));
        Store<std::uint16_t>(p + 6, static_cast<std::uint16_t>(ToUnorm(c.a, 16)));
        return true;
    case D3DFMT_R16F:
        // No clamp to 0..1 here; FloatToHalf turns magnitudes too large for a half into infinity.
        Store<std::uint16_t>(p, FloatToHalf(c.r));
        return true;
    case D3DFMT_G16R16F:
        Store<std::uint16_t>(p, FloatToHalf(c.r));
        Store<std::uint16_t>(p + 2, FloatToHalf(c.g));
        return true;
    case D3DFMT_A16B16G16R16F:
        Store<std::uint16_t>(p, FloatToHalf(c.r));
        Store<std::uint16_t>(p + 2, FloatToHalf(c.g));
        Store<std::uint16_t>(p + 4, FloatToHalf(c.b));
        Store<std::uint16_t>(p + 6, FloatToHalf(c.a));
        return true;
    case D3DFMT_R32F:
        Store<float>(p, c.r);
        return true;
    case D3DFMT_G32R32F:
        Store<float>(p, c.r);
        Store<float>(p + 4, c.g);
        return true;
    case D3DFMT_A32B32G32R32F:
        Store<float>(p, c.r);
        Store<float>(p + 4, c.g);
        Store<float>(p + 8, c.b);
        Store<float>(p + 12, c.a);
        return true;
    case D3DFMT_V8U8:
        p[0] = ToSnorm8(c.r);
        p[1] = ToSnorm8(c.g);
        return true;
    case D3DFMT_Q8W8V8U8:
        p[0] = ToSnorm8(c.r);
        p[1] = ToSnorm8(c.g);
        p[2] = ToSnorm8(c.b);
        p[3] = ToSnorm8(c.a);
        return true;
    case D3DFMT_V16U16:
        Store<std::uint16_t>(p, ToSnorm16(c.r));
        Store<std::uint16_t>(p + 2, ToSnorm16(c.g));
        return true;
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
        Store<std::uint16_t>(p, static_cast<std::uint16_t>(ToUnorm(c.r, 16)));
        return true;
    case D3DFMT_D15S1:
        // The stencil bit is written as 0, replacing whatever the pixel held there.
        Store<std::uint16_t>(p, static_cast<std::uint16_t>(ToUnorm(c.r, 15) << 1));
        return true;
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
        // Depth fills the top 24 bits and the low byte becomes 0, stencil included. A depth of 0.5
        // rounds to 0x800000 and is stored as 0x80000000.
        Store<std::uint32_t>(p, ToUnorm(c.r, 24) << 8);
        return true;
    case D3DFMT_D32:
        Store<std::uint32_t>(p, ToUnorm(c.r, 32));
        return true;
    case D3DFMT_D32F_LOCKABLE:
        Store<float>(p, c.r);
        return true;
    default:
        return false;
    }
}

bool IsPaletted(D3DFORMAT format) { return format == D3DFMT_P8 || format == D3DFMT_A8P8; }

} // namespace

rgba_t ColorToRgba(D3DCOLOR colour)
{
    // The top byte needs no mask, since shifting an unsigned 32-bit value right by 24 leaves
    // nothing above it.
    return {((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f,
            (colour >> 24) / 255.0f};
}

D3DCOLOR RgbaToColor(const rgba_t& c)
{
    // Undoes ColorToRgba exactly for colours that came from it, because rounding absorbs the small
    // error of dividing by 255. Other values are clamped.
    return D3DCOLOR_ARGB(ToUnorm(c.a, 8), ToUnorm(c.r, 8), ToUnorm(c.g, 8), ToUnorm(c.b, 8));
}

bool CanDecodeFormat(D3DFORMAT format)
{
    // Paletted formats are answered here because the probe below has no palette and would fail.
    // DecodePixels still needs one to read them.
    if (IsCompressedFormat(format) || IsPaletted(format)) {
        return true;
    }
    // 16 bytes cover the widest pixel that DecodePixel reads, the four floats of A32B32G32R32F.
    std::uint8_t zero[16] = {};
    rgba_t c;
    return DecodePixel(format, zero, c, nullptr);
}

bool CanEncodeFormat(D3DFORMAT format)
{
    if (IsCompressedFormat(format)) {
        return true;
    }
    // The probe writes into this buffer and never reads it, so it needs no initial value.
    std::uint8_t scratch[16];
    return EncodePixel(format, {0, 0, 0, 0}, scratch);
}

bool DecodePixels(D3DFORMAT format, const void* source, std::uint32_t pitch, std::uint32_t width,
                  std::uint32_t height, std::vector<rgba_t>& out, const PALETTEENTRY* palette)
{
    const format_info_t* info = FindFormatInfo(format);
    if (info == nullptr) {
        return false;
    }
    // Done before the palette check, so a missing palette leaves out full of zeroed pixels, while
    // an unknown format leaves it untouched.
    out.assign(static_cast<std::size_t>(width) * height, rgba_t{});
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    if (info->kind == format_kind::compressed) {
        rgba_t texels[16];
        // Sizes round up to whole blocks: a width of 5 gives (5 + 3) / 4 = 2 blocks. One pitch
        // steps over a row of blocks, which is four rows of pixels.
        for (std::uint32_t by = 0; by < (height + 3) / 4; ++by) {
            for (std::uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
                DecodeDxtBlock(format, bytes + by * pitch + bx * info->blockBytes, texels);
                for (std::uint32_t i = 0; i < 16; ++i) {
                    // The low two bits of i are the column and the next two the row: i = 6 is
                    // column 2, row 1.
                    const std::uint32_t x = bx * 4 + (i & 3);
                    const std::uint32_t y = by * 4 + (i >> 2);
                    // Edge blocks carry texels outside the image. Without this test, x = 5 in an
                    // image 5 wide would land at the start of the next row.
                    if (x < width && y < height) {
                        out[static_cast<std::size_t>(y) * width + x] = texels[i];
                    }
                }
            }
        }
        return true;
    }
    // Checked ahead of the loop so that even an image without pixels reports the missing palette.
    if (IsPaletted(format) && palette == nullptr) {
        return false;
    }
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = bytes + static_cast<std::size_t>(y) * pitch;
        for (std::uint32_t x = 0; x < width; ++x) {
            // The outcome depends on format and palette, not on pixel data, so a failure shows at
            // the first pixel and not halfway through.
            if (!DecodePixel(format, row + x * info->blockBytes, out[static_cast<std::size_t>(y) * width + x],
                             palette)) {
                return false;
            }
        }
    }
    return true;
}

bool EncodePixels(D3DFORMAT format, const rgba_t* source, std::uint32_t width, std::uint32_t height,
                  void* destination, std::uint32_t pitch)
{
    // The source is tightly packed, width pixels to a row, whereas the destination advances by
    // pitch and its row padding is not written.
    const format_info_t* info = FindFormatInfo(format);
    if (info == nullptr) {
        return false;
    }
    auto* bytes = static_cast<std::uint8_t*>(destination);
    if (info->kind == format_kind::compressed) {
        rgba_t texels[16];
        for (std::uint32_t by = 0; by < (height + 3) / 4; ++by) {
            for (std::uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
                for (std::uint32_t i = 0; i < 16; ++i) {
                    // Texels past the edge repeat the last row and column.
                    const std::uint32_t x = std::min(bx * 4 + (i & 3), width - 1);
                    // With a height of 5, rows 4 to 7 of the second block row all read row 4. The
                    // subtraction cannot wrap, because a zero width or height gives no blocks.
                    const std::uint32_t y = std::min(by * 4 + (i >> 2), height - 1);
                    texels[i] = source[static_cast<std::size_t>(y) * width + x];
                }
                EncodeDxtBlock(format, texels, bytes + by * pitch + bx * info->blockBytes);
            }
        }
        return true;
    }
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* row = bytes + static_cast<std::size_t>(y) * pitch;
        for (std::uint32_t x = 0; x < width; ++x) {
            if (!EncodePixel(format, source[static_cast<std::size_t>(y) * width + x], row + x * info->blockBytes)) {
                return false;
            }
        }
    }
    return true;
}

float HalfToFloat(std::uint16_t half)
{
    const std::uint32_t sign = (half >> 15) & 1u;
    const std::uint32_t exponent = (half >> 10) & 31u;
    const std::uint32_t mantissa = half & 1023u;
    float value;
    // Zero and subnormals have no implied leading bit and count in steps of 2^-24.
    if (exponent == 0) {
        value = std::ldexp(static_cast<float>(mantissa), -24);
    } else if (exponent == 31) {
        value = mantissa == 0 ? INFINITY : NAN;
    } else {
        // The implied bit 1024 is added, and 25 is the bias 15 plus the 10 mantissa bits. For
        // 0x3C00 this is 1024 * 2^-10 = 1.
        value = std::ldexp(static_cast<float>(mantissa | 1024u), static_cast<int>(exponent) - 25);
    }
    // Negating at the end keeps the sign of zero: 0x8000 becomes -0.0.
    return sign != 0 ? -value : value;
}

std::uint16_t FloatToHalf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const std::uint32_t sign = (bits >> 16) & 0x8000u;
    // Moves the exponent from bias 127 to bias 15: 1.0f has 127, which becomes 15 and leads to
    // 0x3C00.
    const std::int32_t exponent = static_cast<std::int32_t>((bits >> 23) & 0xFF) - 127 + 15;
    std::uint32_t mantissa = bits & 0x7FFFFFu;
    // Infinity stays infinity, and a NaN becomes a quiet NaN without its payload. This must
    // precede the overflow test, which would turn NaN into infinity.
    if (((bits >> 23) & 0xFF) == 0xFF) {
        return static_cast<std::uint16_t>(sign | 0x7C00u | (mantissa != 0 ? 0x200u : 0u));
    }
    // Reached from 65536 up, where no finite half is left.
    if (exponent >= 31) {
        return static_cast<std::uint16_t>(sign | 0x7C00u);
    }
    if (exponent <= 0) {
        // Below 2^-25, less than half the smallest subnormal, so the result is a signed zero.
        if (exponent < -10) {
            return static_cast<std::uint16_t>(sign);
        }
        // A subnormal half has no implied bit, so the float's own must be made explicit before
        // shifting.
        mantissa |= 0x800000u;
        // Runs from 14 to 24. For 2^-24 the exponent is -9 and the shift 23, which leaves a
        // mantissa of 1.
        const int shift = 14 - exponent;
        std::uint32_t half = mantissa >> shift;
        // Tests the highest bit shifted out. A carry to 0x400 is the smallest normal half, so it
        // needs no special case.
        if ((mantissa >> (shift - 1)) & 1u) {
            ++half;
        }
        return static_cast<std::uint16_t>(sign | half);
    }
    std::uint32_t half = sign | (static_cast<std::uint32_t>(exponent) << 10) | (mantissa >> 13);
    // The highest of the 13 dropped bits. For 65520 it is set, and 0x7BFF rounds up to 0x7C00,
    // infinity.
    if (mantissa & 0x1000u) {
        ++half; // round half up; a carry into the exponent is still correct
    }
    return static_cast<std::uint16_t>(half);
}

} // namespace rothmel::gfx
