// Image files built in memory for tests: written by our encoders, or assembled byte by byte
// where a test needs a header that lies.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace rothmel::test {

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

inline void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// An encoded picture from ARGB pixels.
inline std::vector<std::uint8_t> Encode(image::file_format format, const std::vector<std::uint32_t>& argb,
                                        std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> out;
    std::string error;
    image::EncodeImage(format, argb.data(), width * 4, width, height, out, error);
    return out;
}

// A PNG whose header claims the given size, followed by a tiny image data chunk.
inline std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr{'I', 'H', 'D', 'R'};
    PutBig32(ihdr, width);
    PutBig32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    PutBig32(png, 13);
    png.insert(png.end(), ihdr.begin(), ihdr.end());
    PutBig32(png, Crc32(ihdr.data(), ihdr.size()));
    return png;
}

// A DDS header (and `dataBytes` zero bytes) with the given fields.
struct dds_header_t {
    std::uint32_t size = 124;
    std::uint32_t flags = 0x1007;
    std::uint32_t height = 4;
    std::uint32_t width = 4;
    std::uint32_t mipCount = 0;
    std::uint32_t pixelSize = 32;
    std::uint32_t pixelFlags = 0x4;
    std::uint32_t fourCC = 0x31545844; // DXT1
    std::uint32_t bits = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    std::uint32_t caps2 = 0;
};

inline std::vector<std::uint8_t> Dds(const dds_header_t& h, std::size_t dataBytes)
{
    std::vector<std::uint8_t> out;
    Put32(out, 0x20534444);
    Put32(out, h.size);
    Put32(out, h.flags);
    Put32(out, h.height);
    Put32(out, h.width);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, h.mipCount);
    for (int i = 0; i < 11; ++i) {
        Put32(out, 0);
    }
    Put32(out, h.pixelSize);
    Put32(out, h.pixelFlags);
    Put32(out, h.fourCC);
    Put32(out, h.bits);
    for (std::uint32_t mask : h.masks) {
        Put32(out, mask);
    }
    Put32(out, 0x1000);
    Put32(out, h.caps2);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    out.resize(out.size() + dataBytes, 0);
    return out;
}

} // namespace rothmel::test
