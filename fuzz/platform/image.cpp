// Picture files from untrusted bytes (BMP with its run-length forms, PNG, JPEG, DDS, TGA): the header reader
// and the decoder must agree, the decoded data must hold exactly the levels and faces the header
// claims, and every level must convert to colours without reading past its data.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx/d3d_formats.h"
#include "platform/gfx/pixel_codec.h"
#include "platform/image/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace rothmel;
    // An exact copy, so that any read past the end lands outside the allocation.
    const std::vector<std::uint8_t> file(data, data + size);

    image::image_info_t info;
    std::string infoError;
    const bool infoRead = image::ReadImageInfo(file.data(), file.size(), info, infoError);

    image::image_t picture;
    std::string error;
    const bool decoded = image::DecodeImage(file.data(), file.size(), picture, error);
    // Only a DDS header accounts for all its data; the other formats can fail after their header.
    if (decoded ? !infoRead : infoRead && info.fileFormat == image::file_format::dds)
        std::abort();
    if (!decoded)
        return 0;
    // Only DDS pictures keep the file's own pixel format; the others decode to A8R8G8B8.
    const D3DFORMAT decodedFormat = info.fileFormat == image::file_format::dds ? info.format : D3DFMT_A8R8G8B8;
    if (info.width != picture.info.width || info.height != picture.info.height ||
        info.levels != picture.info.levels || info.faces != picture.info.faces ||
        info.fileFormat != picture.info.fileFormat || decodedFormat != picture.format)
        std::abort();

    std::size_t expected = 0;
    for (std::uint32_t level = 0; level < picture.info.levels; ++level)
        expected += picture.LevelSize(level);
    if (expected * picture.info.faces != picture.data.size())
        std::abort();

    std::vector<gfx::rgba_t> colours;
    for (std::uint32_t face = 0; face < picture.info.faces; ++face) {
        for (std::uint32_t level = 0; level < picture.info.levels; ++level) {
            const std::uint32_t width = picture.LevelWidth(level);
            const std::uint32_t height = picture.LevelHeight(level);
            const std::size_t offset = picture.Offset(face, level);
            if (offset + picture.LevelSize(level) > picture.data.size())
                std::abort();
            if (gfx::CanDecodeFormat(picture.format) &&
                !gfx::DecodePixels(picture.format, picture.data.data() + offset,
                                   gfx::FormatRowPitch(picture.format, width), width, height, colours))
                std::abort();
        }
    }
    return 0;
}
