// Save files: a fixed header, the data block (the script variables' "SCR " chunk followed by the
// save document) and the replay block, compressed as one zipped block and written through the
// safe save (temporary file, flush, rename; never in place). After the block the file carries a
// check of this game's own: "SUM " and the CRC-32 of the inflated image (little-endian). Older
// saves end with the block and load unchecked; a save whose check does not match is refused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rothmel {

inline constexpr std::uint32_t save_version = 6;
inline constexpr std::size_t save_header_size = 272;
// The largest inflated image a save file may claim: a real save is far smaller, and a claim
// past it is refused before inflating.
inline constexpr std::uint32_t save_image_limit = 64u << 20;
inline constexpr std::size_t save_header_v5_size = 208;
// The largest save file read: a real save is a few hundred kilobytes, and a larger file (a
// sparse one costs nothing on disk) is refused before it is read.
inline constexpr std::uint32_t save_file_limit = 16u << 20;
inline constexpr std::size_t save_checksum_size = 8;

struct save_header_t {
    std::uint32_t length = save_header_size;
    std::uint32_t version = save_version;
    std::uint32_t valid = 1;
    std::uint32_t program_version = 0;
    char product[64] = {};
    char16_t caption[64] = {};
    char script[32] = {};  // UTF-8
    char label[32] = {};
};
static_assert(sizeof(save_header_t) == save_header_size);

// Cut to the field with a terminator.
void set_save_caption(save_header_t& header, std::u16string_view caption);
void set_save_text(char (&field)[32], std::string_view text);

struct save_point_t {
    save_header_t header;
    std::vector<std::uint8_t> data;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pieces;  // {offset, length} in data
    std::vector<std::uint8_t> replay;
};

std::vector<std::uint8_t> BuildSaveImage(const save_point_t& point);
// The version 6 form of the header (a version 5 caption widened in code_page) and the position
// after the stored header; nothing for a short image or an unknown version.
std::optional<std::pair<save_header_t, std::size_t>> ParseSaveHeader(const std::uint8_t* bytes, std::size_t size,
                                                                      std::uint32_t code_page);

// The reason the inflated image is refused, or nothing with point filled (and untouched on
// refusal).
std::optional<std::string> ParseSaveImage(const std::uint8_t* image, std::size_t size, std::uint32_t code_page,
                                          save_point_t& point);
// The same taking the image, whose data block becomes the point's data without a copy.
std::optional<std::string> ParseSaveImage(std::vector<std::uint8_t>&& image, std::uint32_t code_page,
                                          save_point_t& point);

// The image as a save file's bytes: the compressed block and its check; empty on failure.
std::vector<std::uint8_t> PackSaveImage(const std::vector<std::uint8_t>& image);
// The inflated image of a save file's bytes, or the reason it is refused.
std::optional<std::string> UnpackSaveFile(const std::uint8_t* file, std::size_t size, std::vector<std::uint8_t>& image);

// Every failure logs "path: error: reason" and returns false with point unchanged.
bool ReadSaveFile(std::u16string_view path, std::uint32_t code_page, save_point_t& point);
bool WriteSaveFile(std::u16string_view path, const save_point_t& point);

// The folder of the numbered save files, without a separator at its end.
std::u16string SaveFilesFolder();
// Removes the temporary files of saves a killed process left in a save folder (never a save
// itself), with one log line when there were any. Only the running copy of the game, holding
// its single-instance lock, calls it at start.
void SweepInterruptedSaves(std::u16string_view folder);

// The data block: the script chunk, then the store's document (its two pieces recorded).
void StoreSaveData(save_point_t& point, const std::vector<std::uint8_t>& script_chunk);
// Checks the chunk and the document, hands the chunk to the script side, then loads the store;
// false (logged with path) leaves both alone. The script side's reader takes the chunk whole or
// answers false with its variables untouched; the store's load cannot fail once checked.
using script_chunk_reader_t = std::function<bool(const std::uint8_t* chunk, std::size_t size)>;
bool LoadSaveData(std::u16string_view path, const save_point_t& point, const script_chunk_reader_t& read_script);

}  // namespace rothmel
