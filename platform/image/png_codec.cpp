/*
 * Reads and writes PNG through libpng's simplified interface, with pixels as blue, green, red,
 * alpha bytes on both sides. Reading goes in two steps: Begin parses the header, then the caller
 * either frees the image or finishes the read. The file's own format has to be noted between these
 * steps, because decoding overwrites the format field.
 */
#include <png.h>

#include <cstring>

#include "platform/image/codecs.h"

namespace rothmel::image {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Opens the header; the image must be freed with png_image_free when true is returned.
bool Begin(const std::uint8_t* data, std::size_t size, png_image& png, std::string& error)
{
    // The library needs a zeroed structure with its version set before the first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, data, size) == 0) {
        error = std::string("broken PNG: ") + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

// Names the nearest D3DFORMAT for the file, from the flags left by Begin. The colour-map test
// comes first, since palette files carry the colour flag too. A palette with transparency is given
// as A8R8G8B8, as P8 would hide the alpha.
D3DFORMAT FileFormat(const png_image& png)
{
    const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    if ((png.format & PNG_FORMAT_FLAG_COLORMAP) != 0) {
        return alpha ? D3DFMT_A8R8G8B8 : D3DFMT_P8;
    }
    if ((png.format & PNG_FORMAT_FLAG_COLOR) == 0) {
        return alpha ? D3DFMT_A8L8 : D3DFMT_L8;
    }
    return alpha ? D3DFMT_A8R8G8B8 : D3DFMT_R8G8B8;
}

} // namespace

bool IsPng(const std::uint8_t* data, std::size_t size)
{
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

bool PngInfo(const std::uint8_t* data, std::size_t size, image_info_t& info, std::string& error)
{
    png_image png;
    if (!Begin(data, size, png, error)) {
        return false;
    }
    info = image_info_t{png.width, png.height, 1, 1, FileFormat(png), file_format::png};
    png_image_free(&png);
    return SizeAllowed(info.width, info.height, error);
}

bool DecodePng(const std::uint8_t* data, std::size_t size, image_t& image, std::string& error)
{
    png_image png;
    if (!Begin(data, size, png, error)) {
        return false;
    }
    image.info = image_info_t{png.width, png.height, 1, 1, FileFormat(png), file_format::png};
    // Stops before the resize below, and frees the image that Begin left open.
    if (!SizeAllowed(png.width, png.height, error)) {
        png_image_free(&png);
        return false;
    }
    // Asks the library to convert whatever the file holds. This also drops the colour-map flag, so
    // no map buffer is needed in the call below.
    png.format = PNG_FORMAT_BGRA;
    image.format = D3DFMT_A8R8G8B8;
    image.data.resize(static_cast<std::size_t>(png.width) * png.height * 4);
    // The size check keeps the row stride at 65536 or less, so the cast holds.
    if (png_image_finish_read(&png, nullptr, image.data.data(), static_cast<png_int_32>(png.width * 4), nullptr) ==
        0) {
        error = std::string("broken PNG: ") + png.message;
        png_image_free(&png);
        image.data.clear();
        return false;
    }
    png_image_free(&png);
    return true;
}

bool EncodePng(const void* pixels, std::uint32_t pitch, std::uint32_t width, std::uint32_t height,
               std::vector<std::uint8_t>& out, std::string& error)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // With no buffer given, this call only works out the size needed; the second one writes.
    if (png_image_write_to_memory(&png, nullptr, &size, 0, pixels, static_cast<png_int_32>(pitch), nullptr) == 0) {
        error = std::string("PNG writing failed: ") + png.message;
        return false;
    }
    out.resize(size);
    if (png_image_write_to_memory(&png, out.data(), &size, 0, pixels, static_cast<png_int_32>(pitch), nullptr) == 0) {
        error = std::string("PNG writing failed: ") + png.message;
        out.clear();
        return false;
    }
    // `size` now holds the bytes really written, so any surplus is cut off.
    out.resize(size);
    return true;
}

} // namespace rothmel::image
