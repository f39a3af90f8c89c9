/*
 * Finds the format of a picture in memory and hands it to that format's codec, for reading the
 * header, decoding or encoding. The codecs call back into SizeAllowed, so one set of limits holds
 * in both directions. A decoded image is a single block of bytes, and the image_t methods work out
 * where each face and level lies in it.
 */
#include "platform/image/image.h"

#include <algorithm>

#include "platform/image/codecs.h"

namespace rothmel::image {

// Halves per level and stops at 1: a width of 5 gives 5, 2, 1, 1.
std::uint32_t image_t::LevelWidth(std::uint32_t level) const { return std::max(info.width >> level, 1u); }

std::uint32_t image_t::LevelHeight(std::uint32_t level) const { return std::max(info.height >> level, 1u); }

std::size_t image_t::LevelSize(std::uint32_t level) const
{
    // Uses the format of the decoded data, not info.format: a 24-bit PNG is held as 32-bit pixels.
    return static_cast<std::size_t>(gfx::FormatImageSize(format, LevelWidth(level), LevelHeight(level)));
}

// Skips whole faces first, then the larger levels of the wanted face. With 4x4 A8R8G8B8 and 3
// levels a face takes 84 bytes, so face 2, level 1 starts at 168 + 64 = 232. Neither index is
// checked against `info`.
std::size_t image_t::Offset(std::uint32_t face, std::uint32_t level) const
{
    std::size_t faceSize = 0;
    for (std::uint32_t l = 0; l < info.levels; ++l) {
        faceSize += LevelSize(l);
    }
    std::size_t offset = faceSize * face;
    for (std::uint32_t l = 0; l < level; ++l) {
        offset += LevelSize(l);
    }
    return offset;
}

bool SizeAllowed(std::uint64_t width, std::uint64_t height, std::string& error)
{
    if (width == 0 || height == 0) {
        error = "image has no pixels";
        return false;
    }
    // Both limits apply: 16384x4096 just fits the pixel count, 16384x4097 does not. The sides are
    // tested first, so the 64-bit product cannot overflow.
    if (width > kMaxDimension || height > kMaxDimension || width * height > kMaxPixels) {
        error = "image of " + std::to_string(width) + "x" + std::to_string(height) + " is too large";
        return false;
    }
    return true;
}

bool ReadImageInfo(const void* data, std::size_t size, image_info_t& info, std::string& error)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (bytes == nullptr || size == 0) {
        error = "no image data";
        return false;
    }
    if (IsPng(bytes, size)) {
        return PngInfo(bytes, size, info, error);
    }
    if (IsJpeg(bytes, size)) {
        return JpegInfo(bytes, size, info, error);
    }
    if (IsBmp(bytes, size)) {
        return BmpInfo(bytes, size, info, error);
    }
    if (IsDds(bytes, size)) {
        return DdsInfo(bytes, size, info, error);
    }
    // Tested last, because Targa is recognised by plausible field values alone and could claim a
    // file that has a real signature.
    if (IsTga(bytes, size)) {
        return TgaInfo(bytes, size, info, error);
    }
    error = "not an image file of a known format";
    return false;
}

bool DecodeImage(const void* data, std::size_t size, image_t& image, std::string& error)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Clears the results of an earlier call, so a failure cannot leave old pixels behind.
    image = image_t{};
    if (bytes == nullptr || size == 0) {
        error = "no image data";
        return false;
    }
    if (IsPng(bytes, size)) {
        return DecodePng(bytes, size, image, error);
    }
    if (IsJpeg(bytes, size)) {
        return DecodeJpeg(bytes, size, image, error);
    }
    if (IsBmp(bytes, size)) {
        return DecodeBmp(bytes, size, image, error);
    }
    if (IsDds(bytes, size)) {
        return DecodeDds(bytes, size, image, error);
    }
    if (IsTga(bytes, size)) {
        return DecodeTga(bytes, size, image, error);
    }
    error = "not an image file of a known format";
    return false;
}

bool EncodeImage(file_format format, const void* pixels, std::uint32_t pitch, std::uint32_t width,
                 std::uint32_t height, std::vector<std::uint8_t>& out, std::string& error)
{
    out.clear();
    // The order matters: once SizeAllowed has passed, width * 4 is at most 65536 and cannot wrap.
    if (pixels == nullptr || !SizeAllowed(width, height, error) || pitch < width * 4) {
        // SizeAllowed has its own, more exact text; this one covers null pixels and a short pitch.
        if (error.empty()) {
            error = "bad picture for writing";
        }
        return false;
    }
    switch (format) {
    case file_format::bmp:
        return EncodeBmp(pixels, pitch, width, height, true, out, error);
    case file_format::dib:
        return EncodeBmp(pixels, pitch, width, height, false, out, error);
    case file_format::jpg:
        return EncodeJpeg(pixels, pitch, width, height, out, error);
    case file_format::png:
        return EncodePng(pixels, pitch, width, height, out, error);
    case file_format::dds:
        return EncodeDds(pixels, pitch, width, height, out, error);
    case file_format::tga:
        return EncodeTga(pixels, pitch, width, height, out, error);
    default:
        error = "writing this file format is not supported";
        return false;
    }
}

} // namespace rothmel::image
