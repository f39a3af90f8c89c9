// The snapshot picture of a slot: a bitmap file with a 132-byte tag block between its headers
// (with any colour table) and its pixels, which names the slot the picture belongs to and is
// guarded by a CRC-32. Every offset is checked against the bytes, so any file can be handed in.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rothmel::saves {

inline constexpr std::size_t snapshot_tag_size = 132;
inline constexpr std::uint32_t snapshot_tag_version = 3;
// A bitmap shorter than this is no picture.
inline constexpr std::size_t snapshot_minimum_size = 55;

struct snapshot_tag_t {
    std::uint32_t slot = 0;
    std::uint32_t flags = 0;
    std::u16string caption;  // at most 52 units
};

// Where the tag block of a picture with a tag goes (or lies): 14 + the info header size + the
// colour table size; nothing when the headers do not fit the bytes.
std::optional<std::size_t> SnapshotTagOffset(const std::uint8_t* bytes, std::size_t size);

// The picture with the tag block inserted and the pixel-data offset raised past it; nothing when
// the bitmap is too short or its headers do not fit.
std::optional<std::vector<std::uint8_t>> InsertSnapshotTag(const std::vector<std::uint8_t>& bitmap,
                                                           const snapshot_tag_t& tag);

// What a picture's tag block says, checked or not; nothing when the picture has no tag block
// (headers that do not fit, no tag bytes or a wrong block size).
struct snapshot_tag_found_t {
    snapshot_tag_t tag;
    std::size_t offset = 0;
    std::uint32_t version = 0;
    bool crc_holds = false;
};
std::optional<snapshot_tag_found_t> FindSnapshotTag(const std::vector<std::uint8_t>& picture);

// The tag of a picture when tag, version, size, the expected slot and the CRC all hold.
std::optional<snapshot_tag_t> CheckSnapshotTag(const std::vector<std::uint8_t>& picture, std::uint32_t expected_slot);

// The tag a slot panel shows: version 3 as it is, or the older version 2, whose caption field
// holds narrow text, with the caption widened from the code page. Tag, size, slot and CRC are
// checked as CheckSnapshotTag checks them.
std::optional<snapshot_tag_t> ReadPanelSnapshotTag(const std::vector<std::uint8_t>& picture, std::uint32_t expected_slot,
                                                   std::uint32_t code_page);

// Writes a new slot into a checked tag and renews its CRC; false (picture untouched) when the
// tag does not check for the expected slot.
bool RestampSnapshotBytes(std::vector<std::uint8_t>& picture, std::uint32_t new_slot, std::uint32_t expected_slot);

// The picture's pixels as 32-bit B, G, R, A rows from the top, for the slot panels; nothing for
// a bitmap that is not an uncompressed 16-, 24- or 32-bit one whose pixels fit the bytes.
struct snapshot_pixels_t {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bgra;
};
std::optional<snapshot_pixels_t> DecodeSnapshotPixels(const std::vector<std::uint8_t>& picture);

// Fits a picture size into the 1280:720 frame (both computed from the size handed in).
void FitSnapshotSize(std::int32_t& width, std::int32_t& height);

}  // namespace rothmel::saves
