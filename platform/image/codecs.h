// The file formats behind image.h, one reader and writer per format.
#pragma once
#include "platform/image/image.h"

namespace rothmel::image {

bool IsPng(const std::uint8_t* data, std::size_t size);
bool PngInfo(const std::uint8_t* data, std::size_t size, image_info_t& info, std::string& error);
bool DecodePng(const std::uint8_t* data, std::size_t size, image_t& image, std::string& error);
bool EncodePng(const void* pixels, std::uint32_t pitch, std::uint32_t width, std::uint32_t height,
               std::vector<std::uint8_t>& out, std::string& error);

bool IsJpeg(const std::uint8_t* data, std::size_t size);
bool JpegInfo(const std::uint8_t* data, std::size_t size, image_info_t& info, std::string& error);
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, image_t& image, std::string& error);
bool EncodeJpeg(const void* pixels, std::uint32_t pitch, std::uint32_t width, std::uint32_t height,
                std::vector<std::uint8_t>& out, std::string& error);

bool IsBmp(const std::uint8_t* data, std::size_t size);
bool BmpInfo(const std::uint8_t* data, std::size_t size, image_info_t& info, std::string& error);
bool DecodeBmp(const std::uint8_t* data, std::size_t size, image_t& image, std::string& error);
// A file with the 14-byte file header (BMP) or the bare bitmap (DIB).
bool EncodeBmp(const void* pixels, std::uint32_t pitch, std::uint32_t width, std::uint32_t height, bool fileHeader,
               std::vector<std::uint8_t>& out, std::string& error);

bool IsDds(const std::uint8_t* data, std::size_t size);
bool DdsInfo(const std::uint8_t* data, std::size_t size, image_info_t& info, std::string& error);
bool DecodeDds(const std::uint8_t* data, std::size_t size, image_t& image, std::string& error);
bool EncodeDds(const void* pixels, std::uint32_t pitch, std::uint32_t width, std::uint32_t height,
               std::vector<std::uint8_t>& out, std::string& error);

// Targa has no signature: IsTga checks that every header field holds a known value.
bool IsTga(const std::uint8_t* data, std::size_t size);
bool TgaInfo(const std::uint8_t* data, std::size_t size, image_info_t& info, std::string& error);
bool DecodeTga(const std::uint8_t* data, std::size_t size, image_t& image, std::string& error);
// Writes 32-bit true colour with alpha, uncompressed.
bool EncodeTga(const void* pixels, std::uint32_t pitch, std::uint32_t width, std::uint32_t height,
               std::vector<std::uint8_t>& out, std::string& error);

// Decodes a file of the named gdk-pixbuf format ("tga", "bmp") into A8R8G8B8; `image.info`
// must already hold the size the header gives, and a picture of another size is refused.
bool DecodeWithPixbuf(const char* type, const std::uint8_t* data, std::size_t size, image_t& image, std::string& error);

} // namespace rothmel::image
