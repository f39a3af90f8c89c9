// Image files in memory: PNG and JPEG through their decoders, TGA and run-length-encoded BMP
// through gdk-pixbuf, other BMP and DDS by our own readers, and writing of pictures as BMP, JPEG,
// PNG, DDS and TGA. Hostile files are refused with an error text before anything is allocated
// for the size they claim.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/d3d_types.h"

namespace rothmel::image {

// Numbered as the device's extension library numbers its file formats.
enum class file_format : std::uint32_t { bmp = 0, jpg = 1, tga = 2, png = 3, dds = 4, ppm = 5, dib = 6 };

// Largest width or height accepted, and largest pixel count of one image.
inline constexpr std::uint32_t kMaxDimension = 16384;
inline constexpr std::uint64_t kMaxPixels = 64ull << 20;

struct image_info_t {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t levels = 1;
    std::uint32_t faces = 1;          // 6 for a cube map
    D3DFORMAT format = D3DFMT_UNKNOWN; // the file's own pixel format
    file_format fileFormat = file_format::bmp;
};

// A decoded image: every level of every face (faces outermost), rows top first, tightly packed
// in `format` (A8R8G8B8 for everything but DDS files, which keep their own format).
struct image_t {
    image_info_t info;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    std::vector<std::uint8_t> data;

    std::uint32_t LevelWidth(std::uint32_t level) const;
    std::uint32_t LevelHeight(std::uint32_t level) const;
    std::size_t LevelSize(std::uint32_t level) const;
    // Offset of a face's level in `data`.
    std::size_t Offset(std::uint32_t face, std::uint32_t level) const;
};

bool ReadImageInfo(const void* data, std::size_t size, image_info_t& info, std::string& error);
bool DecodeImage(const void* data, std::size_t size, image_t& image, std::string& error);

// Writes a width x height picture given as A8R8G8B8 rows `pitch` bytes apart. BMP and DIB keep
// 24 bits, JPEG drops alpha, PNG, DDS and TGA keep it.
bool EncodeImage(file_format format, const void* pixels, std::uint32_t pitch, std::uint32_t width,
                 std::uint32_t height, std::vector<std::uint8_t>& out, std::string& error);

// Checks a claimed size against the limits.
bool SizeAllowed(std::uint64_t width, std::uint64_t height, std::string& error);

} // namespace rothmel::image
