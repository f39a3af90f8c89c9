#include <cstring>

#include "platform/image/codecs.h"

namespace rothmel::image {

// Uncompressed 32-bit true colour, rows top first: A8R8G8B8 pixels already sit in memory in the
// file's blue, green, red, alpha order.
bool EncodeTga(const void* pixels, std::uint32_t pitch, std::uint32_t width, std::uint32_t height,
               std::vector<std::uint8_t>& out, std::string&)
{
    constexpr std::uint8_t kTrueColour = 2;
    constexpr std::uint8_t kTopLeftWithAlpha = 0x20 | 8;
    const std::uint8_t header[18] = {0, 0, kTrueColour, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                     static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
                                     static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8),
                                     32, kTopLeftWithAlpha};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    out.assign(header, header + sizeof header);
    out.resize(sizeof header + rowBytes * height);
    const auto* rows = static_cast<const std::uint8_t*>(pixels);
    for (std::uint32_t y = 0; y < height; ++y)
        std::memcpy(out.data() + sizeof header + rowBytes * y, rows + static_cast<std::size_t>(y) * pitch, rowBytes);
    return true;
}

} // namespace rothmel::image
