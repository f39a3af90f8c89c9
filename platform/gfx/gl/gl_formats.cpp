/*
 * Translates Direct3D surface formats into what OpenGL needs to store, transfer and sample them.
 * Constant tables pair each format with its internal format, transfer layout and channel swizzle,
 * and FindGlFormat searches them in order. Formats GL can't take as they are name a staging
 * format, which the transfer columns then describe instead of the source layout. Without S3TC
 * support a second table takes precedence for the DXT formats and describes them as plain RGBA8.
 */
#include "platform/gfx/gl/gl_formats.h"

namespace rothmel::gfx::gl {
namespace {

// Each swizzle lists what the shader reads as red, green, blue and alpha, in that order.
constexpr std::array<GLint, 4> kRgba{GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
// For X formats whose GL storage does have alpha bits: the unused bits are uploaded, but sampling
// returns one.
constexpr std::array<GLint, 4> kRgb1{GL_RED, GL_GREEN, GL_BLUE, GL_ONE};
constexpr std::array<GLint, 4> kRg11{GL_RED, GL_GREEN, GL_ONE, GL_ONE};
constexpr std::array<GLint, 4> kR111{GL_RED, GL_ONE, GL_ONE, GL_ONE};
constexpr std::array<GLint, 4> kLum{GL_RED, GL_RED, GL_RED, GL_ONE};
// Luminance is stored in red and alpha in green, so a texel with L = 0x40 and A = 0x80 reads as
// (0x40, 0x40, 0x40, 0x80).
constexpr std::array<GLint, 4> kLumAlpha{GL_RED, GL_RED, GL_RED, GL_GREEN};
constexpr std::array<GLint, 4> kAlpha{GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};

// As a staging value, this means the texels go to GL in their own layout, with no conversion
// first.
constexpr D3DFORMAT kDirect = D3DFMT_UNKNOWN;

// The three closing flags are compressed, depth and stencil, in that order; they are positional,
// so the helpers must agree with the field order of gl_format_t.
constexpr gl_format_t Colour(D3DFORMAT f, GLenum internal, GLenum transfer, GLenum type,
                             std::array<GLint, 4> swizzle = kRgba, D3DFORMAT staging = kDirect)
{
    return {f, internal, transfer, type, swizzle, staging, false, false, false};
}

constexpr gl_format_t Depth(D3DFORMAT f, GLenum internal, GLenum transfer, GLenum type, bool stencil)
{
    return {f, internal, transfer, type, kRgba, kDirect, false, true, stencil};
}

// Transfer format and type stay 0 because compressed uploads in GL take only the internal format
// and a byte count.
constexpr gl_format_t Compressed(D3DFORMAT f, GLenum internal)
{
    return {f, internal, 0, 0, kRgba, kDirect, true, false, false};
}

// The packed _REV types put the first listed component in the lowest bits: with GL_BGRA, the word
// 0x80FF4020 gives blue 0x20, green 0x40, red 0xFF and alpha 0x80. DXT2 and DXT3 share a GL
// format, as do DXT4 and DXT5, since each pair differs only in whether colour is premultiplied by
// alpha. Depth formats with fewer stencil bits, such as D15S1, are stored with eight.
constexpr std::array kFormats = {
    Colour(D3DFMT_A8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV),
    // RGB storage makes the missing alpha read as one, also as a blend destination.
    Colour(D3DFMT_X8R8G8B8, GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV),
    Colour(D3DFMT_A8B8G8R8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE),
    Colour(D3DFMT_X8B8G8R8, GL_RGB8, GL_RGBA, GL_UNSIGNED_BYTE),
    Colour(D3DFMT_R8G8B8, GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE),
    Colour(D3DFMT_R5G6B5, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5),
    Colour(D3DFMT_X1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, kRgb1),
    Colour(D3DFMT_A1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV),
    Colour(D3DFMT_A4R4G4B4, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV),
    Colour(D3DFMT_X4R4G4B4, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, kRgb1),
    Colour(D3DFMT_R3G3B2, GL_R3_G3_B2, GL_RGB, GL_UNSIGNED_BYTE_3_3_2),
    Colour(D3DFMT_A8R3G3B2, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, kRgba, D3DFMT_A8R8G8B8),
    Colour(D3DFMT_A8, GL_R8, GL_RED, GL_UNSIGNED_BYTE, kAlpha),
    Colour(D3DFMT_L8, GL_R8, GL_RED, GL_UNSIGNED_BYTE, kLum),
    Colour(D3DFMT_L16, GL_R16, GL_RED, GL_UNSIGNED_SHORT, kLum),
    Colour(D3DFMT_A8L8, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, kLumAlpha),
    Colour(D3DFMT_A4L4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, kRgba, D3DFMT_A8R8G8B8),
    Colour(D3DFMT_A2R10G10B10, GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV),
    Colour(D3DFMT_A2B10G10R10, GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV),
    Colour(D3DFMT_G16R16, GL_RG16, GL_RG, GL_UNSIGNED_SHORT, kRg11),
    Colour(D3DFMT_A16B16G16R16, GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT),
    Colour(D3DFMT_R16F, GL_R16F, GL_RED, GL_HALF_FLOAT, kR111),
    Colour(D3DFMT_G16R16F, GL_RG16F, GL_RG, GL_HALF_FLOAT, kRg11),
    Colour(D3DFMT_A16B16G16R16F, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT),
    Colour(D3DFMT_R32F, GL_R32F, GL_RED, GL_FLOAT, kR111),
    Colour(D3DFMT_G32R32F, GL_RG32F, GL_RG, GL_FLOAT, kRg11),
    Colour(D3DFMT_A32B32G32R32F, GL_RGBA32F, GL_RGBA, GL_FLOAT),
    Colour(D3DFMT_V8U8, GL_RG8_SNORM, GL_RG, GL_BYTE, kRg11),
    Colour(D3DFMT_Q8W8V8U8, GL_RGBA8_SNORM, GL_RGBA, GL_BYTE),
    Colour(D3DFMT_V16U16, GL_RG16_SNORM, GL_RG, GL_SHORT, kRg11),
    Compressed(D3DFMT_DXT1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT),
    Compressed(D3DFMT_DXT2, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT),
    Compressed(D3DFMT_DXT3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT),
    Compressed(D3DFMT_DXT4, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT),
    Compressed(D3DFMT_DXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT),
    Depth(D3DFMT_D16, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false),
    Depth(D3DFMT_D16_LOCKABLE, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false),
    Depth(D3DFMT_D24X8, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false),
    Depth(D3DFMT_D32, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false),
    Depth(D3DFMT_D32F_LOCKABLE, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, false),
    Depth(D3DFMT_D24S8, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, true),
    Depth(D3DFMT_D24X4S4, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, true),
    Depth(D3DFMT_D15S1, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, true),
    Depth(D3DFMT_D24FS8, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, true),
};

// Keeps the DXT format as the lookup key, but the entry isn't marked compressed and its transfer
// columns describe A8R8G8B8 texels.
constexpr gl_format_t StagedDxt(D3DFORMAT f)
{
    return Colour(f, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, kRgba, D3DFMT_A8R8G8B8);
}

// Must cover every DXT format in kFormats; one left out would fall through to its compressed entry
// even without S3TC.
constexpr std::array kStagedDxt = {
    StagedDxt(D3DFMT_DXT1), StagedDxt(D3DFMT_DXT2), StagedDxt(D3DFMT_DXT3),
    StagedDxt(D3DFMT_DXT4), StagedDxt(D3DFMT_DXT5),
};

} // namespace

// Returns a pointer into the constant tables, valid for the whole run and not to be freed, or null
// for a format neither search finds.
const gl_format_t* FindGlFormat(D3DFORMAT format, bool s3tc)
{
    // This search has to come first because the DXT formats are in both tables: DXT5 yields
    // GL_RGBA8 here when s3tc is false, and the S3TC format below when it is true.
    if (!s3tc) {
        for (const gl_format_t& entry : kStagedDxt) {
            if (entry.format == format) {
                return &entry;
            }
        }
    }
    for (const gl_format_t& entry : kFormats) {
        if (entry.format == format) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace rothmel::gfx::gl
