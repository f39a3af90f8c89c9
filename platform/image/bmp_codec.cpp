// Windows bitmaps: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or with bit masks,
// bottom-up or top-down, read here; 4 and 8 bits with run-length encoding, checked here and
// decoded by gdk-pixbuf. Every read is checked against the file's length; the header reader
// reads no further than the palette, so the run-length codes are checked when decoding.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/image/codecs.h"

namespace rothmel::image {
namespace {

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitfields = 3;
constexpr std::uint32_t kAlphaBitfields = 6;

// What Parse learns from the headers. The height is stored without its sign, which survives only
// in topDown. Offsets count from the start of the file.
struct bmp_layout_t {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool topDown = false;
    std::uint32_t bits = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    std::uint64_t pixelOffset = 0;
    // Bytes from one uncompressed row to the next, padding included; run-length data has no fixed
    // row size and does not use it.
    std::uint64_t stride = 0;
    // Holds 1 << bits entries at depths up to 8 and stays empty above that.
    std::vector<std::array<std::uint8_t, 4>> palette; // blue, green, red, unused
};

// Always returns false, so a check can set the reason and leave in one statement.
bool Fail(std::string& error, const char* message)
{
    error = message;
    return false;
}

bool IsRunLength(const bmp_layout_t& layout) { return layout.compression == kRle8 || layout.compression == kRle4; }

// Where the run-length codes draw: every run stays inside a row of the picture and every move
// inside the picture. gdk-pixbuf would clip runs at the end of a row and drop codes past the
// picture; such files are refused instead, with the reason, so that no picture comes out other
// than its codes say.
struct run_pen_t {
    std::uint64_t width;
    std::uint64_t height;
    std::uint64_t x = 0;
    std::uint64_t y = 0;

    bool Draw(std::uint64_t pixels, std::string& error)
    {
        // The pen may rest on y == height, as it does after an end of line on the last row; only
        // drawing there is refused.
        if (y >= height) {
            return Fail(error, "BMP run past the last row");
        }
        if (x + pixels > width) {
            return Fail(error, "BMP run past the end of a row");
        }
        x += pixels;
        return true;
    }

    bool Move(std::uint8_t right, std::uint8_t up, std::string& error)
    {
        // Landing exactly on the right edge or just past the last row is accepted, because a later
        // Draw of even one pixel there fails by itself.
        x += right;
        y += up;
        return (x <= width && y <= height) || Fail(error, "BMP move past the picture");
    }

    void NextLine()
    {
        x = 0;
        ++y;
    }
};

// Walks the run-length codes to their end-of-bitmap code: pairs of a count and a value, or an
// escape (0) followed by end of line (0), end of bitmap (1), a move (2, then two bytes) or a
// literal run of that many pixels, padded to an even number of bytes.
bool CheckRunLength(const std::uint8_t* data, std::size_t size, const bmp_layout_t& layout, std::string& error)
{
    run_pen_t pen{layout.width, layout.height};
    std::size_t at = layout.pixelOffset;
    // Parse does not compare the pixel offset of run-length files with the file size, so an offset
    // past the end falls straight through to the truncation error. Testing size first keeps size -
    // 2 from wrapping.
    while (size >= 2 && at <= size - 2) {
        const std::uint8_t count = data[at];
        const std::uint8_t code = data[at + 1];
        at += 2;
        bool fine = true;
        if (count != 0) {
            fine = pen.Draw(count, error);
        } else if (code == 0) {
            pen.NextLine();
        } else if (code == 1) {
            // Ending early is allowed: rows that were never drawn do not make the file fail.
            return true;
        } else if (code == 2) {
            if (at > size - 2) {
                break;
            }
            fine = pen.Move(data[at], data[at + 1], error);
            at += 2;
        } else {
            fine = pen.Draw(code, error);
            // RLE8 stores a byte per pixel, RLE4 two pixels per byte. Five literal pixels take 5
            // bytes padded to 6 in RLE8, and 3 padded to 4 in RLE4. A literal reaching past the
            // file needs no check here, since the loop condition then ends the walk as truncated.
            const std::size_t literal = layout.compression == kRle8 ? code : (code + 1u) / 2;
            at += (literal + 1) / 2 * 2;
        }
        if (!fine) {
            return false;
        }
    }
    return Fail(error, "truncated BMP pixels");
}

// Fills the layout in the order its parts depend on each other: size and depth, compression,
// masks, palette, then the extent of the pixels. The masks come before the palette because they
// can push it further back. On failure the layout may be partly filled and must not be used.
bool Parse(const std::uint8_t* data, std::size_t size, bmp_layout_t& layout, std::string& error)
{
    // 26 bytes are the 14-byte file header and the smallest information header, 12 bytes.
    if (size < 26) {
        return Fail(error, "truncated BMP header");
    }
    layout.pixelOffset = platform::LoadU32(data + 10);
    const std::uint32_t headerSize = platform::LoadU32(data + 14);
    const bool core = headerSize == 12;
    if (!core && headerSize < 40) {
        return Fail(error, "unknown BMP header");
    }
    if (14 + static_cast<std::uint64_t>(headerSize) > size) {
        return Fail(error, "truncated BMP header");
    }
    const std::uint8_t* h = data + 14;
    std::int64_t width;
    std::int64_t height;
    // The 12-byte header has 16-bit sizes and no compression field, so compression keeps its
    // default of kRgb.
    if (core) {
        width = platform::LoadU16(h + 4);
        height = static_cast<std::int16_t>(platform::LoadU16(h + 6));
        layout.bits = platform::LoadU16(h + 10);
    } else {
        width = static_cast<std::int32_t>(platform::LoadU32(h + 4));
        height = static_cast<std::int32_t>(platform::LoadU32(h + 8));
        layout.bits = platform::LoadU16(h + 14);
        layout.compression = platform::LoadU32(h + 16);
    }
    layout.topDown = height < 0;
    // Negated in 64 bits, so that even -2147483648 has a positive counterpart.
    height = height < 0 ? -height : height;
    // A width of zero or less skips SizeAllowed, so the reason is supplied below if error is still
    // empty.
    if (width <= 0 || !SizeAllowed(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), error)) {
        if (error.empty()) {
            error = "BMP has no pixels";
        }
        return false;
    }
    layout.width = static_cast<std::uint32_t>(width);
    layout.height = static_cast<std::uint32_t>(height);
    const std::uint32_t b = layout.bits;
    if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) {
        return Fail(error, "unsupported BMP bit depth");
    }
    if ((layout.compression == kRle8 && b != 8) || (layout.compression == kRle4 && b != 4)) {
        return Fail(error, "run-length encoding of another bit depth");
    }
    if (IsRunLength(layout) && layout.topDown) {
        return Fail(error, "run-length encoded BMP stored top-down");
    }
    if (!IsRunLength(layout) && layout.compression != kRgb && layout.compression != kBitfields &&
        layout.compression != kAlphaBitfields) {
        return Fail(error, "compressed BMP is not supported");
    }
    std::uint64_t tableOffset = 14 + static_cast<std::uint64_t>(headerSize);
    if (layout.compression == kBitfields || layout.compression == kAlphaBitfields) {
        const int count = layout.compression == kAlphaBitfields ? 4 : 3;
        // Masks sit in the larger headers, or just after a 40-byte one.
        const std::uint64_t at = headerSize >= 52 ? 14 + 40 : tableOffset;
        if (at + 4 * static_cast<std::uint64_t>(count) > size) {
            return Fail(error, "truncated BMP masks");
        }
        for (int i = 0; i < count; ++i) {
            layout.masks[i] = platform::LoadU32(data + at + 4 * i);
        }
        // After a 40-byte header the masks stand between header and palette: three of them move
        // the palette from offset 54 to 66.
        if (headerSize == 40) {
            tableOffset += 4 * static_cast<std::uint64_t>(count);
        }
    } else if (headerSize >= 56 && b == 32) {
        // Without a mask compression the colours of 32-bit pixels have fixed places, but a header
        // this long still carries an alpha mask. If it is zero the picture is opaque.
        layout.masks[3] = platform::LoadU32(h + 52);
    }
    if (b <= 8) {
        const std::uint32_t used = core ? 0 : platform::LoadU32(h + 32);
        // A count of zero, or one larger than the depth can index, means the full palette: at 4
        // bits, both 0 and 300 give 16 entries.
        const std::uint32_t count = used == 0 || used > (1u << b) ? (1u << b) : used;
        const std::uint32_t entry = core ? 3 : 4;
        if (tableOffset + static_cast<std::uint64_t>(count) * entry > size) {
            return Fail(error, "truncated BMP palette");
        }
        // Sized for every index a pixel can hold, so ReadRow needs no range check. With 10 colours
        // at 4 bits, indices 10 to 15 come out black.
        layout.palette.resize(1u << b, {0, 0, 0, 0});
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* e = data + tableOffset + static_cast<std::uint64_t>(i) * entry;
            layout.palette[i] = {e[0], e[1], e[2], 0};
        }
    }
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which round up to 4
    // words, or 16 bytes.
    layout.stride = (static_cast<std::uint64_t>(layout.width) * b + 31) / 32 * 4;
    // ReadRow relies on this test and checks no bounds itself. Run-length data is left out because
    // its length does not follow from the picture size.
    if (!IsRunLength(layout) && layout.pixelOffset + layout.stride * layout.height > size) {
        return Fail(error, "truncated BMP pixels");
    }
    return true;
}

// Names the format that describes the file, not the decoded pixels, which DecodeBmp's own path
// always makes A8R8G8B8. Depths of 1 and 4 bits are reported as P8 too, and 16-bit files without
// masks as X1R5G5B5.
D3DFORMAT FileFormat(const bmp_layout_t& layout)
{
    switch (layout.bits) {
    case 32:
        return layout.masks[3] != 0 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    case 24:
        return D3DFMT_R8G8B8;
    case 16:
        return layout.masks[1] == 0x07E0 ? D3DFMT_R5G6B5 : D3DFMT_X1R5G5B5;
    default:
        return D3DFMT_P8;
    }
}

// Scales the bits of a mask to 0..255 (a missing mask gives `otherwise`).
std::uint8_t Channel(std::uint32_t value, std::uint32_t mask, std::uint8_t otherwise)
{
    // Must come first: with no bit set, the search for the lowest one below would not end.
    if (mask == 0) {
        return otherwise;
    }
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) {
        ++shift;
    }
    const std::uint32_t max = mask >> shift;
    // Adding half of max rounds to the nearest value. For mask 0x7C00 the shift is 10 and max is
    // 31, so a field of 16 gives (4080 + 15) / 31 = 132.
    return static_cast<std::uint8_t>((((value & mask) >> shift) * 255 + max / 2) / max);
}

// Expands one file row to four bytes per pixel in the order blue, green, red, alpha. It needs a
// layout that Parse accepted and room for width * 4 bytes in out.
void ReadRow(const bmp_layout_t& layout, const std::uint8_t* row, std::uint8_t* out)
{
    const std::uint32_t b = layout.bits;
    std::uint32_t masks[4] = {layout.masks[0], layout.masks[1], layout.masks[2], layout.masks[3]};
    // Files without colour masks use fixed ones, set in a local copy. The alpha mask is kept as
    // Parse found it.
    if (layout.compression == kRgb && b == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (layout.compression == kRgb && b == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }
    for (std::uint32_t x = 0; x < layout.width; ++x) {
        std::uint8_t* px = out + static_cast<std::size_t>(x) * 4;
        if (b <= 8) {
            const std::uint32_t bit = x * b;
            // The leftmost pixel sits in the highest bits of a byte. At 4 bits, pixel 2 starts at
            // bit 8 and is the upper half of byte 1, and pixel 3 is the lower half.
            const std::uint32_t index = (row[bit / 8] >> (8 - b - bit % 8)) & ((1u << b) - 1);
            const auto& e = layout.palette[index];
            px[0] = e[0];
            px[1] = e[1];
            px[2] = e[2];
            px[3] = 0xFF;
        } else if (b == 24) {
            // The file already stores blue, green, red, so the bytes are copied in place.
            std::memcpy(px, row + x * 3, 3);
            px[3] = 0xFF;
        } else {
            const std::uint32_t v = b == 16 ? platform::LoadU16(row + x * 2) : platform::LoadU32(row + x * 4);
            // The masks are ordered red first and the output blue first, hence the crossed
            // indices.
            px[0] = Channel(v, masks[2], 0);
            px[1] = Channel(v, masks[1], 0);
            px[2] = Channel(v, masks[0], 0);
            px[3] = Channel(v, masks[3], 0xFF);
        }
    }
}

} // namespace

// Looks at the signature alone; Parse does not test it again.
bool IsBmp(const std::uint8_t* data, std::size_t size) { return size >= 2 && data[0] == 'B' && data[1] == 'M'; }

// Shares Parse with DecodeBmp, so a short palette or short uncompressed pixels fail here too. On
// failure info is left as it was.
bool BmpInfo(const std::uint8_t* data, std::size_t size, image_info_t& info, std::string& error)
{
    bmp_layout_t layout;
    if (!Parse(data, size, layout, error)) {
        return false;
    }
    info = image_info_t{layout.width, layout.height, 1, 1, FileFormat(layout), file_format::bmp};
    return true;
}

bool DecodeBmp(const std::uint8_t* data, std::size_t size, image_t& image, std::string& error)
{
    bmp_layout_t layout;
    if (!Parse(data, size, layout, error)) {
        return false;
    }
    image.info = image_info_t{layout.width, layout.height, 1, 1, FileFormat(layout), file_format::bmp};
    if (IsRunLength(layout)) {
        // The codes are walked first, so gdk-pixbuf is handed only files whose runs stay inside
        // the picture.
        return CheckRunLength(data, size, layout, error) && DecodeWithPixbuf("bmp", data, size, image, error);
    }
    image.format = D3DFMT_A8R8G8B8;
    image.data.resize(static_cast<std::size_t>(layout.width) * layout.height * 4);
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        // Bottom-up files store the last row first: with 3 rows, output row 0 comes from file row
        // 2.
        const std::uint32_t source = layout.topDown ? y : layout.height - 1 - y;
        ReadRow(layout, data + layout.pixelOffset + layout.stride * source,
                image.data.data() + static_cast<std::size_t>(y) * layout.width * 4);
    }
    return true;
}

// Writes 24-bit uncompressed rows from pixels of four bytes, whose first three must be blue, green
// and red; the fourth is dropped. pitch is the distance in bytes between source rows. Without
// fileHeader the output starts at the 40-byte information header. Earlier contents of out are
// discarded.
bool EncodeBmp(const void* pixels, std::uint32_t pitch, std::uint32_t width, std::uint32_t height, bool fileHeader,
               std::vector<std::uint8_t>& out, std::string&)
{
    // Rounds the row up to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in 16.
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = stride * height;
    const std::uint32_t headers = (fileHeader ? 14 : 0) + 40;
    out.clear();
    out.reserve(headers + imageSize);
    if (fileHeader) {
        out.push_back('B');
        out.push_back('M');
        platform::AppendU32(out, headers + imageSize);
        platform::AppendU32(out, 0);
        // The pixels follow the headers directly, at offset 54, as there is neither a palette nor
        // a mask table.
        platform::AppendU32(out, headers);
    }
    platform::AppendU32(out, 40);
    platform::AppendU32(out, width);
    // A positive height marks the rows as bottom-up, so it has to agree with the loop below, which
    // starts at the last source row.
    platform::AppendU32(out, height);
    platform::AppendU16(out, 1);
    platform::AppendU16(out, 24);
    platform::AppendU32(out, kRgb);
    platform::AppendU32(out, imageSize);
    platform::AppendU32(out, 2835);
    platform::AppendU32(out, 2835);
    platform::AppendU32(out, 0);
    platform::AppendU32(out, 0);
    const auto* bytes = static_cast<const std::uint8_t*>(pixels);
    // The test runs before the decrement takes effect, so the unsigned y goes from height - 1 down
    // to 0 and a height of 0 writes no rows.
    for (std::uint32_t y = height; y-- > 0;) {
        const std::uint8_t* row = bytes + static_cast<std::size_t>(y) * pitch;
        for (std::uint32_t x = 0; x < width; ++x) {
            out.insert(out.end(), row + x * 4, row + x * 4 + 3);
        }
        out.resize(out.size() + (stride - width * 3), 0);
    }
    return true;
}

} // namespace rothmel::image
