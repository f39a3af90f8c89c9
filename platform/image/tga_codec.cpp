// Targa files: read through gdk-pixbuf (true colour of 15, 16, 24 and 32 bits, 8-bit colour
// maps and grey, each plain or run-length encoded) once the header is checked here; written as
// uncompressed 32-bit true colour. gdk-pixbuf refuses 15-bit true colour and reads 16-bit colours
// without their attribute bit, so files with 15- or 16-bit pixels or colour-map entries are
// rewritten here with 32-bit ones first.
#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/image/codecs.h"

namespace rothmel::image {
namespace {

constexpr std::size_t kTgaHeaderSize = 18;

struct tga_header_t {
    std::uint8_t idLength;
    std::uint8_t mapType;
    std::uint8_t imageType;
    std::uint16_t mapLength;
    std::uint8_t mapEntryBits;
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t bits;
    std::uint8_t descriptor;
};

tga_header_t ReadHeader(const std::uint8_t* data)
{
    return tga_header_t{data[0],         data[1],  data[2],  platform::LoadU16(data + 5), data[7],
                        platform::LoadU16(data + 12), platform::LoadU16(data + 14), data[16], data[17]};
}

bool IsColourMapped(const tga_header_t& h) { return h.imageType == 1 || h.imageType == 9; }
bool IsGrey(const tga_header_t& h) { return h.imageType == 3 || h.imageType == 11; }
bool IsTrueColour(const tga_header_t& h) { return h.imageType == 2 || h.imageType == 10; }
std::uint32_t AlphaBits(const tga_header_t& h) { return h.descriptor & 0x0F; }

D3DFORMAT FileFormat(const tga_header_t& h)
{
    if (IsColourMapped(h)) {
        return D3DFMT_P8;
    }
    if (IsGrey(h)) {
        return D3DFMT_L8;
    }
    switch (h.bits) {
    case 15: return D3DFMT_X1R5G5B5;
    case 16: return AlphaBits(h) != 0 ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
    case 24: return D3DFMT_R8G8B8;
    default: return AlphaBits(h) != 0 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    }
}

bool Info(const std::uint8_t* data, std::size_t size, image_info_t& info, std::string& error)
{
    if (size < kTgaHeaderSize) {
        error = "truncated Targa header";
        return false;
    }
    const tga_header_t h = ReadHeader(data);
    if (!SizeAllowed(h.width, h.height, error)) {
        return false;
    }
    info = image_info_t{h.width, h.height, 1, 1, FileFormat(h), file_format::tga};
    return true;
}

bool IsFiveBit(std::uint8_t bits) { return bits == 15 || bits == 16; }

bool HasFiveBitColours(const tga_header_t& h)
{
    return (IsTrueColour(h) && IsFiveBit(h.bits)) || (IsColourMapped(h) && IsFiveBit(h.mapEntryBits));
}

// A 15- or 16-bit colour as blue, green, red and alpha bytes, each 5-bit channel scaled to 0..255
// and rounded, as the device reads its own 5-bit formats. The attribute bit is the alpha of 16-bit colours in a file whose
// descriptor counts an alpha bit; other colours are opaque.
void PutWideColour(std::uint16_t colour, bool attributeIsAlpha, std::vector<std::uint8_t>& out)
{
    const auto widen = [](std::uint32_t channel) { return static_cast<std::uint8_t>((channel * 255 + 15) / 31); };
    out.push_back(widen(colour & 0x1F));
    out.push_back(widen((colour >> 5) & 0x1F));
    out.push_back(widen((colour >> 10) & 0x1F));
    out.push_back(!attributeIsAlpha || (colour & 0x8000) != 0 ? 0xFF : 0x00);
}

// Copies the pixel stream from `at` with each 2-byte pixel widened, run-length packets keeping
// their headers. Ends after the picture's pixels or at the end of the file: a cut file stays cut,
// for gdk-pixbuf to refuse.
void PutWidePixels(const std::uint8_t* data, std::size_t size, std::size_t at, const tga_header_t& h,
                   std::vector<std::uint8_t>& out)
{
    const bool runLength = h.imageType == 10;
    const bool alpha = h.bits == 16 && AlphaBits(h) != 0;
    const std::uint64_t pixels = static_cast<std::uint64_t>(h.width) * h.height;
    for (std::uint64_t done = 0; done < pixels && at < size;) {
        std::uint32_t count = 1;
        bool repeated = false;
        if (runLength) {
            out.push_back(data[at]);
            count = (data[at] & 0x7Fu) + 1;
            repeated = (data[at] & 0x80u) != 0;
            ++at;
        }
        for (std::uint32_t i = 0; i < (repeated ? 1 : count) && at + 2 <= size; ++i, at += 2) {
            PutWideColour(platform::LoadU16(data + at), alpha, out);
        }
        done += count;
    }
}

// The same picture with 32-bit colours: true colour pixels, or the entries of a colour map
// whose indices are kept as they are. The image id and a true-colour file's unused colour map
// are left out.
std::vector<std::uint8_t> WithWideColours(const std::uint8_t* data, std::size_t size, const tga_header_t& h)
{
    std::vector<std::uint8_t> out(data, data + kTgaHeaderSize);
    out[0] = 0;
    std::size_t at = kTgaHeaderSize + h.idLength;
    if (IsColourMapped(h)) {
        out[7] = 32;
        const bool alpha = h.mapEntryBits == 16 && AlphaBits(h) != 0;
        for (std::uint32_t i = 0; i < h.mapLength && at + 2 <= size; ++i, at += 2) {
            PutWideColour(platform::LoadU16(data + at), alpha, out);
        }
        if (at < size) {
            out.insert(out.end(), data + at, data + size);
        }
        return out;
    }
    constexpr std::uint8_t kEightAlphaBits = 8;
    out[1] = 0;
    std::fill(out.begin() + 3, out.begin() + 8, std::uint8_t{0});
    out[16] = 32;
    out[17] = static_cast<std::uint8_t>((h.descriptor & 0x30) | kEightAlphaBits);
    const std::size_t entryBytes = (h.mapEntryBits + 7u) / 8;
    at += h.mapType == 1 ? static_cast<std::size_t>(h.mapLength) * entryBytes : 0;
    PutWidePixels(data, size, at, h, out);
    return out;
}

} // namespace

// Targa has no signature: the header's fields must each hold a value the format knows.
bool IsTga(const std::uint8_t* data, std::size_t size)
{
    if (size < kTgaHeaderSize) {
        return false;
    }
    const tga_header_t h = ReadHeader(data);
    const bool mapBitsKnown = h.mapEntryBits == 15 || h.mapEntryBits == 16 || h.mapEntryBits == 24 ||
                              h.mapEntryBits == 32;
    const bool layoutKnown = (h.descriptor & 0xC0) == 0;
    if (IsColourMapped(h)) {
        return h.mapType == 1 && mapBitsKnown && h.bits == 8 && layoutKnown;
    }
    const bool mapFine = h.mapType == 0 || (h.mapType == 1 && mapBitsKnown);
    if (IsGrey(h)) {
        return mapFine && (h.bits == 8 || h.bits == 16) && layoutKnown;
    }
    return IsTrueColour(h) && mapFine && layoutKnown &&
           (h.bits == 15 || h.bits == 16 || h.bits == 24 || h.bits == 32);
}

bool TgaInfo(const std::uint8_t* data, std::size_t size, image_info_t& info, std::string& error)
{
    return Info(data, size, info, error);
}

bool DecodeTga(const std::uint8_t* data, std::size_t size, image_t& image, std::string& error)
{
    if (!Info(data, size, image.info, error)) {
        return false;
    }
    const tga_header_t h = ReadHeader(data);
    if (!HasFiveBitColours(h)) {
        return DecodeWithPixbuf("tga", data, size, image, error);
    }
    const std::vector<std::uint8_t> wide = WithWideColours(data, size, h);
    return DecodeWithPixbuf("tga", wide.data(), wide.size(), image, error);
}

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
