/*
 * Builds, finds, checks and rewrites the tag block inside a bitmap file, and decodes the bitmap's
 * pixels. SnapshotTagOffset is the base of it all: it computes from the headers where the block
 * lies, and both inserting and finding go through it. FindSnapshotTag reports what a block says
 * without judging it; the checking functions then compare slot, version and CRC, and a restamp
 * writes only after such a check. Decoding follows the pixel offset stored in the file header, so
 * it works with or without a tag.
 */
#include "system/saves/snapshot_picture.h"

#include <algorithm>
#include <cstring>

#include "base/checksum.h"
#include "base/trans_code.h"
#include "platform/byte_order.h"

namespace rothmel::saves {

namespace {

constexpr std::size_t file_header_size = 14;
constexpr std::size_t pixel_offset_field = 10;
constexpr std::size_t smallest_info_header = 40;
constexpr std::size_t largest_info_header = 124;
constexpr std::size_t caption_field = 20;
// The caption field runs from byte 20 up to the CRC at 128, which is 108 bytes or 54 units.
// Captions stop at 52, so a written field ends in at least two zero units.
constexpr std::size_t caption_units = 54;
constexpr std::size_t longest_caption = 52;
constexpr std::size_t crc_field = 128;
constexpr std::uint32_t narrow_caption_version = 2;
// Larger than any capture the game takes; bounds the work a damaged header can ask for.
constexpr std::uint32_t largest_side = 8192;
constexpr std::uint8_t tag_bytes[4] = {'Q', 'F', 'T', 'N'};

std::uint32_t TagCrc(const std::uint8_t* tag) { return ::Crc32Block128(tag); }

std::vector<std::uint8_t> BuildTag(const snapshot_tag_t& tag)
{
    // The block starts zeroed, so the unused caption units read back as the terminator.
    std::vector<std::uint8_t> block(snapshot_tag_size, 0);
    std::memcpy(block.data(), tag_bytes, 4);
    platform::StoreU32(block.data() + 4, snapshot_tag_size);
    platform::StoreU32(block.data() + 8, snapshot_tag_version);
    platform::StoreU32(block.data() + 12, tag.slot);
    platform::StoreU32(block.data() + 16, tag.flags);
    const std::size_t units = std::min(tag.caption.size(), longest_caption);
    for (std::size_t i = 0; i < units; ++i)
        platform::StoreU16(block.data() + caption_field + 2 * i, tag.caption[i]);
    // The checksum comes last because it must cover the fields stored above; a field changed after
    // it would make the tag fail its check.
    platform::StoreU32(block.data() + crc_field, TagCrc(block.data()));
    return block;
}

// A tag that checks for the expected slot.
std::optional<snapshot_tag_found_t> CheckedTag(const std::vector<std::uint8_t>& picture, std::uint32_t expected_slot)
{
    auto found = FindSnapshotTag(picture);
    // Only the current version passes, so a picture with the older narrow caption is refused here
    // and can neither be checked nor restamped this way.
    if (!found || found->version != snapshot_tag_version || found->tag.slot != expected_slot || !found->crc_holds)
        return std::nullopt;
    return found;
}

void StorePixel(std::uint8_t* out, const std::uint8_t* in, std::uint32_t bits)
{
    if (bits == 16) {
        const std::uint32_t value = platform::LoadU16(in);
        // Sixteen-bit pixels hold five bits a channel, blue lowest, and the top bit is ignored.
        // Shifting by three widens them without filling the low bits, so full white 31 becomes
        // 248.
        out[0] = static_cast<std::uint8_t>((value & 0x1F) << 3);
        out[1] = static_cast<std::uint8_t>(((value >> 5) & 0x1F) << 3);
        out[2] = static_cast<std::uint8_t>(((value >> 10) & 0x1F) << 3);
    } else {
        std::memcpy(out, in, 3);
    }
    // The output is opaque whatever the source holds; the fourth byte of a 32-bit pixel is not
    // taken over.
    out[3] = 0xFF;
}

}  // namespace

std::optional<std::size_t> SnapshotTagOffset(const std::uint8_t* bytes, std::size_t size)
{
    if (bytes == nullptr || size < file_header_size + smallest_info_header || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const std::uint32_t info_size = platform::LoadU32(bytes + file_header_size);
    // The size test subtracts the file header from the size instead of adding to info_size. The
    // check above guarantees at least 54 bytes, so the subtraction cannot wrap.
    if (info_size < smallest_info_header || info_size > largest_info_header || size - file_header_size < info_size)
        return std::nullopt;
    const std::uint32_t bits = platform::LoadU16(bytes + file_header_size + 14);
    // Up to 8 bits a full table of four-byte entries is assumed, whatever colour count the header
    // gives: 8 bits make 4 << 8 = 1024 bytes, so with a 40-byte info header the offset is 14 + 40
    // + 1024 = 1078. A 24-bit bitmap has no table and gives 54.
    const std::size_t table = bits <= 8 ? std::size_t{4} << bits : 0;
    const std::size_t offset = file_header_size + info_size + table;
    if (offset > size)
        return std::nullopt;
    return offset;
}

std::optional<std::vector<std::uint8_t>> InsertSnapshotTag(const std::vector<std::uint8_t>& bitmap,
                                                           const snapshot_tag_t& tag)
{
    if (bitmap.size() < snapshot_minimum_size)
        return std::nullopt;
    const auto offset = SnapshotTagOffset(bitmap.data(), bitmap.size());
    if (!offset)
        return std::nullopt;
    const std::vector<std::uint8_t> block = BuildTag(tag);
    std::vector<std::uint8_t> picture;
    picture.reserve(bitmap.size() + block.size());
    picture.insert(picture.end(), bitmap.begin(), bitmap.begin() + static_cast<std::ptrdiff_t>(*offset));
    picture.insert(picture.end(), block.begin(), block.end());
    picture.insert(picture.end(), bitmap.begin() + static_cast<std::ptrdiff_t>(*offset), bitmap.end());
    std::uint8_t* pixel_offset = picture.data() + pixel_offset_field;
    // The pixels have moved back by the block's length, so a stored offset of 54 becomes 186.
    // Without this, readers would take the tag for pixels.
    platform::StoreU32(pixel_offset, platform::LoadU32(pixel_offset) + snapshot_tag_size);
    // The file header also holds the total size, at byte 2, and it must count the block.
    platform::StoreU32(picture.data() + 2, static_cast<std::uint32_t>(picture.size()));
    return picture;
}

std::optional<snapshot_tag_found_t> FindSnapshotTag(const std::vector<std::uint8_t>& picture)
{
    const auto offset = SnapshotTagOffset(picture.data(), picture.size());
    // SnapshotTagOffset never returns more than the size, so the subtraction cannot wrap. From
    // here on every field of the block lies inside the picture.
    if (!offset || picture.size() - *offset < snapshot_tag_size)
        return std::nullopt;
    const std::uint8_t* tag = picture.data() + *offset;
    if (std::memcmp(tag, tag_bytes, 4) != 0 || platform::LoadU32(tag + 4) != snapshot_tag_size)
        return std::nullopt;
    snapshot_tag_found_t found;
    found.offset = *offset;
    found.version = platform::LoadU32(tag + 8);
    // A wrong CRC does not end the search; it is only recorded, and the callers decide whether to
    // accept the tag.
    found.crc_holds = platform::LoadU32(tag + crc_field) == TagCrc(tag);
    found.tag.slot = platform::LoadU32(tag + 12);
    found.tag.flags = platform::LoadU32(tag + 16);
    for (std::size_t i = 0; i < caption_units; ++i) {
        const char16_t unit = platform::LoadU16(tag + caption_field + 2 * i);
        // The caption ends at its first zero unit, or at 52 units when the field has no
        // terminator.
        if (unit == u'\0' || found.tag.caption.size() == longest_caption)
            break;
        found.tag.caption.push_back(unit);
    }
    return found;
}

std::optional<snapshot_tag_t> CheckSnapshotTag(const std::vector<std::uint8_t>& picture, std::uint32_t expected_slot)
{
    const auto found = CheckedTag(picture, expected_slot);
    if (!found)
        return std::nullopt;
    return found->tag;
}

std::optional<snapshot_tag_t> ReadPanelSnapshotTag(const std::vector<std::uint8_t>& picture, std::uint32_t expected_slot,
                                                   std::uint32_t code_page)
{
    auto found = FindSnapshotTag(picture);
    // The version is left out of this test so that both caption layouts can follow.
    if (!found || found->tag.slot != expected_slot || !found->crc_holds)
        return std::nullopt;
    if (found->version == snapshot_tag_version)
        return found->tag;
    if (found->version != narrow_caption_version)
        return std::nullopt;
    const std::uint8_t* field = picture.data() + found->offset + caption_field;
    char narrow[crc_field - caption_field] = {};
    // One byte less than the field is copied, so the zeroed last byte ends the text even when the
    // field is full.
    std::memcpy(narrow, field, sizeof narrow - 1);
    char16_t wide[sizeof narrow] = {};
    TRANS_CODE::ToWide(code_page, narrow, -1, wide, static_cast<std::int32_t>(std::size(wide)));
    // Ends the text in any case, so the assignment below cannot run past the array. It replaces
    // the caption that FindSnapshotTag read from the narrow bytes as if they were wide units.
    wide[std::size(wide) - 1] = u'\0';
    found->tag.caption = wide;
    if (found->tag.caption.size() > longest_caption)
        found->tag.caption.resize(longest_caption);
    return found->tag;
}

bool RestampSnapshotBytes(std::vector<std::uint8_t>& picture, std::uint32_t new_slot, std::uint32_t expected_slot)
{
    const auto found = CheckedTag(picture, expected_slot);
    if (!found)
        return false;
    std::uint8_t* tag = picture.data() + found->offset;
    // The slot goes in before the CRC is renewed; in the other order the tag would no longer
    // check. The picture keeps its size, as both fields are overwritten in place.
    platform::StoreU32(tag + 12, new_slot);
    platform::StoreU32(tag + crc_field, TagCrc(tag));
    return true;
}

std::optional<snapshot_pixels_t> DecodeSnapshotPixels(const std::vector<std::uint8_t>& picture)
{
    if (!SnapshotTagOffset(picture.data(), picture.size()))
        return std::nullopt;
    const std::uint8_t* info = picture.data() + file_header_size;
    const auto width = static_cast<std::int32_t>(platform::LoadU32(info + 4));
    const auto height = static_cast<std::int32_t>(platform::LoadU32(info + 8));
    const std::uint32_t bits = platform::LoadU16(info + 14);
    const std::uint32_t compression = platform::LoadU32(info + 16);
    // The negation is done unsigned, as the lowest 32-bit height has no positive counterpart. It
    // becomes 2147483648 rows and is refused by the side limit.
    const std::uint32_t rows = height < 0 ? 0u - static_cast<std::uint32_t>(height) : static_cast<std::uint32_t>(height);
    if (compression != 0 || (bits != 16 && bits != 24 && bits != 32) || width <= 0 ||
        static_cast<std::uint32_t>(width) > largest_side || rows == 0 || rows > largest_side)
        return std::nullopt;
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so
    // 12 bytes for 9 bytes of colour.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    const std::uint64_t pixels = platform::LoadU32(picture.data() + pixel_offset_field);
    // The offset is tested first so that the subtraction cannot wrap. With both sides limited to
    // 8192 the 64-bit product cannot overflow.
    if (pixels > picture.size() || stride * rows > picture.size() - pixels)
        return std::nullopt;
    snapshot_pixels_t result{static_cast<std::uint32_t>(width), rows, {}};
    result.bgra.resize(static_cast<std::size_t>(width) * rows * 4);
    const std::uint32_t pixel_bytes = bits / 8;
    for (std::uint32_t y = 0; y < rows; ++y) {
        // Bottom-up rows unless the height is negative.
        const std::uint32_t source_row = height < 0 ? y : rows - 1 - y;
        const std::uint8_t* in = picture.data() + pixels + stride * source_row;
        std::uint8_t* out = result.bgra.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        for (std::int32_t x = 0; x < width; ++x)
            StorePixel(out + 4 * x, in + pixel_bytes * static_cast<std::uint32_t>(x), bits);
    }
    return result;
}

void FitSnapshotSize(std::int32_t& width, std::int32_t& height)
{
    // Both results need the original sizes, so they are copied before width is overwritten. The
    // larger side relative to 16:9 is reduced and nothing is enlarged: 1600 x 1200 becomes 1600 x
    // 900, and 1920 x 800 becomes 1422 x 800.
    const std::int64_t w = width;
    const std::int64_t h = height;
    width = static_cast<std::int32_t>(std::min(w, h * 1280 / 720));
    height = static_cast<std::int32_t>(std::min(h, w * 720 / 1280));
}

}  // namespace rothmel::saves
