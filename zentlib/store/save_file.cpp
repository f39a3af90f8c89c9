/*
 * Turns a save point into a save file and back. For a save, StoreSaveData joins the script chunk
 * and the game data document, BuildSaveImage lays out header, data block and replay block, and
 * PackSaveImage compresses that image and appends a CRC-32 check; WriteSaveFile runs the last two
 * and stores the result. For a load, ReadSaveFile bounds, unpacks, checks and parses the file into
 * a point, and LoadSaveData then applies the point's data to the game. The parsing steps return a
 * reason on failure, so an empty optional means success.
 */
#include "zentlib/store/save_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <zlib.h>

#include "base/debug_log.h"
#include "base/file.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "base/trans_code.h"
#include "base/zip.h"
#include "platform/byte_order.h"
#include "platform/fs.h"
#include "zentlib/data/document.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/save_document.h"

namespace rothmel {

namespace {

constexpr std::uint32_t script_chunk_tag = 0x20524353;  // "SCR "
// The smallest chunk that can be read: LoadSaveData takes the tag at byte 0 and the length at byte
// 8, and that length counts these 12 bytes too.
constexpr std::size_t script_chunk_header = 12;
constexpr std::size_t minimum_file = 12;
constexpr std::uint32_t checksum_tag = 0x204D5553;  // "SUM "

std::uint32_t image_checksum(const std::vector<std::uint8_t>& image)
{
    // The inner call gives zlib's starting value. The sum covers the image before compression, so
    // a check on loading also confirms the inflated result.
    return static_cast<std::uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), image.data(), static_cast<uInt>(image.size())));
}

// What follows the compressed block: nothing (an older save) or exactly the check.
std::optional<std::string> check_image(const std::uint8_t* file, std::size_t size, const std::vector<std::uint8_t>& image)
{
    // The block's length is read from its own header and the subtraction is unsigned, so the block
    // must lie inside the file. UnpackSaveFile calls this only after the block has inflated.
    const std::size_t block_end = kZipBlockHeaderSize + platform::LoadU32(file + 8);
    const std::size_t after = size - block_end;
    if (after == 0)
        return std::nullopt;
    // Trailing bytes are not tolerated: a wrong count is refused just like a wrong tag.
    if (after != save_checksum_size || platform::LoadU32(file + block_end) != checksum_tag)
        return std::to_string(after) + " bytes after its compressed block are no check of it";
    if (platform::LoadU32(file + block_end + 4) != image_checksum(image))
        return std::string("its check does not match its content: the file is damaged");
    return std::nullopt;
}

// Returns false so that a caller can log the reason and leave in one statement.
bool fail(std::u16string_view path, const std::string& reason)
{
    log_store_error(platform::HostPathText(path), reason);
    return false;
}

// Needs N readable bytes at source. The last one is overwritten with zero, so a field that the
// file fills completely loses its final character but still ends as a C string.
template <std::size_t N>
void copy_terminated(char (&field)[N], const std::uint8_t* source)
{
    std::memcpy(field, source, N);
    field[N - 1] = '\0';
}

// Fixed offsets: four u32 up to byte 15, product at 16, 64 caption units of two bytes from 80 to
// 207, script at 208, label at 240. Nothing is checked against the size here; ParseSaveHeader does
// that first.
save_header_t read_v6(const std::uint8_t* b)
{
    save_header_t h;
    h.length = platform::LoadU32(b);
    h.version = platform::LoadU32(b + 4);
    h.valid = platform::LoadU32(b + 8);
    h.program_version = platform::LoadU32(b + 12);
    copy_terminated(h.product, b + 16);
    for (std::size_t i = 0; i < 64; ++i)
        h.caption[i] = static_cast<char16_t>(platform::LoadU16(b + 80 + 2 * i));
    h.caption[63] = u'\0';
    copy_terminated(h.script, b + 208);
    copy_terminated(h.label, b + 240);
    return h;
}

// In this layout the caption takes 64 bytes in a code page instead of 128, so script and label lie
// 64 bytes earlier, at 144 and 176. The version is not copied from the bytes, and take_header sets
// it afterwards.
save_header_t read_v5(const std::uint8_t* b, std::uint32_t code_page)
{
    save_header_t h;
    h.length = platform::LoadU32(b);
    h.valid = platform::LoadU32(b + 8);
    h.program_version = platform::LoadU32(b + 12);
    copy_terminated(h.product, b + 16);
    char narrow[64];
    copy_terminated(narrow, b + 80);
    // The narrow caption was terminated above, because the call passes -1 and no length.
    TRANS_CODE::ToWide(code_page, narrow, -1, h.caption, 64);
    h.caption[63] = u'\0';
    copy_terminated(h.script, b + 144);
    copy_terminated(h.label, b + 176);
    return h;
}

// Must match the offsets of read_v6 field by field, since this is the only layout that is written,
// also for a point that was read from version 5.
void append_header(std::vector<std::uint8_t>& out, const save_header_t& h)
{
    platform::AppendU32(out, h.length);
    platform::AppendU32(out, h.version);
    platform::AppendU32(out, h.valid);
    platform::AppendU32(out, h.program_version);
    out.insert(out.end(), h.product, h.product + sizeof h.product);
    for (char16_t c : h.caption) {
        // Low byte first, whatever the machine's own order: the unit 0x3042 is stored as 42 30.
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    out.insert(out.end(), h.script, h.script + sizeof h.script);
    out.insert(out.end(), h.label, h.label + sizeof h.label);
}

// Where a block lies: at pos its u32 length, then its bytes (none when the image ends before the
// length); false when the length runs past the image.
bool locate_block(const std::uint8_t* image, std::size_t size, std::size_t& pos, std::size_t& at, std::size_t& length)
{
    at = pos;
    length = 0;
    // Fewer than four bytes left count as an empty block, not as an error, so an image that ends
    // after its data block yields an empty replay.
    if (size - pos < 4)
        return true;
    length = platform::LoadU32(image + pos);
    at = pos += 4;
    // Comparing with the remaining bytes avoids a sum that could overflow. With size 100 and pos
    // 90 the block starts at 94: a length of 6 is accepted, 7 is refused.
    if (length > size - pos)
        return false;
    pos += length;
    return true;
}

// Positions are kept instead of pointers, so they stay usable while ParseSaveImage cuts and moves
// the vector.
struct image_blocks_t {
    save_header_t header;
    std::size_t data_at = 0, data_size = 0;
    std::size_t replay_at = 0, replay_size = 0;
};

std::optional<std::string> locate_blocks(const std::uint8_t* image, std::size_t size, std::uint32_t code_page,
                                         image_blocks_t& blocks)
{
    const auto header = ParseSaveHeader(image, size, code_page);
    // The version word takes up bytes 4 to 7, so it can be quoted only when there are at least 8
    // bytes.
    if (!header)
        return size > 7 ? "unknown version " + std::to_string(platform::LoadU32(image + 4)) + " or short header"
                        : std::string("short header");
    // The header size depends on the version, and the data block's length word follows directly
    // behind it.
    std::size_t pos = header->second;
    if (!locate_block(image, size, pos, blocks.data_at, blocks.data_size))
        return std::string("the data block runs past the end of the file");
    if (!locate_block(image, size, pos, blocks.replay_at, blocks.replay_size))
        return std::string("the replay block runs past the end of the file");
    blocks.header = header->first;
    return std::nullopt;
}

// The version is raised to the current one because saving the point again writes the current
// layout. The pieces describe ranges of the data that is about to be replaced, so they are
// dropped.
void take_header(save_point_t& point, const image_blocks_t& blocks)
{
    point.header = blocks.header;
    point.header.version = save_version;
    point.pieces.clear();
}

}  // namespace

void set_save_caption(save_header_t& header, std::u16string_view caption)
{
    // Clearing the whole field first removes the tail of a longer earlier caption, and copying at
    // most 63 units keeps the terminator.
    std::fill(std::begin(header.caption), std::end(header.caption), u'\0');
    std::copy_n(caption.begin(), std::min<std::size_t>(caption.size(), 63), header.caption);
}

void set_save_text(char (&field)[32], std::string_view text)
{
    std::fill(std::begin(field), std::end(field), '\0');
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 31), field);
}

std::vector<std::uint8_t> BuildSaveImage(const save_point_t& point)
{
    std::vector<std::uint8_t> image;
    image.reserve(save_header_size + 8 + point.data.size() + point.replay.size());
    append_header(image, point.header);
    platform::AppendU32(image, static_cast<std::uint32_t>(point.data.size()));
    image.insert(image.end(), point.data.begin(), point.data.end());
    platform::AppendU32(image, static_cast<std::uint32_t>(point.replay.size()));
    image.insert(image.end(), point.replay.begin(), point.replay.end());
    // The total is known only now, so it replaces the first header word, whatever length the
    // point's header carried. The point itself is not changed.
    platform::StoreU32(image.data(), static_cast<std::uint32_t>(image.size()));
    return image;
}

// Also returns the size of the header found, which is where the blocks begin. A known version with
// too few bytes fails like an unknown one. The code page matters only for version 5.
std::optional<std::pair<save_header_t, std::size_t>> ParseSaveHeader(const std::uint8_t* bytes, std::size_t size,
                                                                      std::uint32_t code_page)
{
    if (bytes == nullptr || size <= 7)
        return std::nullopt;
    const std::uint32_t version = platform::LoadU32(bytes + 4);
    if (version == 6 && size >= save_header_size)
        return std::pair{read_v6(bytes), save_header_size};
    if (version == 5 && size >= save_header_v5_size)
        return std::pair{read_v5(bytes, code_page), save_header_v5_size};
    return std::nullopt;
}

std::optional<std::string> ParseSaveImage(const std::uint8_t* image, std::size_t size, std::uint32_t code_page,
                                          save_point_t& point)
{
    image_blocks_t blocks;
    if (auto reason = locate_blocks(image, size, code_page, blocks))
        return reason;
    take_header(point, blocks);
    point.data.assign(image + blocks.data_at, image + blocks.data_at + blocks.data_size);
    point.data.reserve(2048);
    point.replay.assign(image + blocks.replay_at, image + blocks.replay_at + blocks.replay_size);
    return std::nullopt;
}

std::optional<std::string> ParseSaveImage(std::vector<std::uint8_t>&& image, std::uint32_t code_page,
                                          save_point_t& point)
{
    image_blocks_t blocks;
    if (auto reason = locate_blocks(image.data(), image.size(), code_page, blocks))
        return reason;
    take_header(point, blocks);
    // The replay lies behind the data block, so it has to be copied out before the resize below
    // cuts it off.
    point.replay.assign(image.begin() + static_cast<std::ptrdiff_t>(blocks.replay_at),
                        image.begin() + static_cast<std::ptrdiff_t>(blocks.replay_at + blocks.replay_size));
    // The data block becomes the point's data where it lies: the image is never copied whole.
    image.resize(blocks.data_at + blocks.data_size);
    // Moves the data to the front in the same buffer: with the block at 300 and 1000 bytes long,
    // the image is first cut to 1300 bytes and then loses its first 300.
    image.erase(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(blocks.data_at));
    point.data = std::move(image);
    point.data.reserve(2048);
    return std::nullopt;
}

// An empty result means that compression failed. The check is placed behind the block and is not
// part of it.
std::vector<std::uint8_t> PackSaveImage(const std::vector<std::uint8_t>& image)
{
    std::uint32_t total = 0;
    const local_bytes_t block =
        ByteToZip(Z_DEFAULT_COMPRESSION, image.data(), static_cast<std::uint32_t>(image.size()), &total);
    if (!block)
        return {};
    std::vector<std::uint8_t> file(block.get(), block.get() + total);
    platform::AppendU32(file, checksum_tag);
    platform::AppendU32(file, image_checksum(image));
    return file;
}

std::optional<std::string> UnpackSaveFile(const std::uint8_t* file, std::size_t size, std::vector<std::uint8_t>& image)
{
    // Twelve bytes also cover the words at offsets 4 and 8 that are read from here on.
    if (size < minimum_file)
        return std::string("shorter than 12 bytes");
    // A small file may claim a huge image: refused before any of it is inflated.
    if (file[0] == 'Z' && file[1] == 'F' && platform::LoadU32(file + 4) > save_image_limit)
        return "it would inflate to " + std::to_string(platform::LoadU32(file + 4)) + " bytes, past the bound of a save";
    if (!ZipToVector(file, static_cast<std::uint32_t>(size), image))
        return std::string("the compressed block does not inflate");
    if (auto reason = check_image(file, size, image)) {
        // The image has inflated but failed its check, so the caller is not left with its content.
        image.clear();
        return reason;
    }
    return std::nullopt;
}

bool ReadSaveFile(std::u16string_view path, std::uint32_t code_page, save_point_t& point)
{
    std::uint32_t file_size = 0;
    // One byte more than the limit is asked for, so that a file that is too large can be told from
    // one that just fits.
    local_bytes_t file = LoadFile(path, &file_size, save_file_limit + 1);
    if (!file)
        return fail(path, "cannot be read");
    if (file_size > save_file_limit)
        return fail(path, "larger than " + std::to_string(save_file_limit) + " bytes, past the bound of a save");
    std::vector<std::uint8_t> image;
    if (const auto reason = UnpackSaveFile(file.get(), file_size, image))
        return fail(path, *reason);
    // The compressed bytes are no longer needed, and releasing them here lowers the peak memory of
    // a load.
    file.reset();
    if (const auto reason = ParseSaveImage(std::move(image), code_page, point))
        return fail(path, *reason);
    return true;
}

bool WriteSaveFile(std::u16string_view path, const save_point_t& point)
{
    const std::vector<std::uint8_t> file = PackSaveImage(BuildSaveImage(point));
    // When packing fails nothing is written, so the existing file is not touched.
    return !file.empty() && SaveFile(path, file.data(), file.size(), true) != 0;
}

// Builds the path of one save and cuts off the name and the separator before it: in "a/b/x" the
// name starts at 4, which leaves "a/b". A path without a folder gives an empty string.
std::u16string SaveFilesFolder()
{
    const std::u16string first = CreateSaveFileName(1, 0);
    const std::size_t name = platform::FileNamePosition(first);
    return first.substr(0, name > 0 ? name - 1 : 0);
}

void SweepInterruptedSaves(std::u16string_view folder)
{
    const std::vector<std::u16string> removed = platform::RemoveReplaceTempFiles(folder);
    if (!removed.empty())
        DebugPrintfW(u"Save folder %s: removed %d temporary files of interrupted saves",
                     platform::HostPathText(folder).c_str(), static_cast<int>(removed.size()));
}

void StoreSaveData(save_point_t& point, const std::vector<std::uint8_t>& script_chunk)
{
    // The chunk must carry its own size at byte 8, because LoadSaveData finds the start of the
    // document from that word and not from the pieces.
    point.data = script_chunk;
    point.pieces = {{0u, static_cast<std::uint32_t>(script_chunk.size())}};
    const std::size_t document_start = point.data.size();
    WriteGameDataSections(point.data);
    // Each piece is a start and a length: a chunk of 100 bytes and a document of 50 give (0, 100)
    // and (100, 50).
    point.pieces.emplace_back(static_cast<std::uint32_t>(document_start),
                              static_cast<std::uint32_t>(point.data.size() - document_start));
}

bool LoadSaveData(std::u16string_view path, const save_point_t& point, const script_chunk_reader_t& read_script)
{
    const std::uint8_t* data = point.data.data();
    const std::size_t size = point.data.size();
    if (size < script_chunk_header || platform::LoadU32(data) != script_chunk_tag)
        return fail(path, "the data block does not start with a \"SCR \" chunk");
    const std::uint32_t chunk_length = platform::LoadU32(data + 8);
    // The lower bound keeps the document from starting inside the chunk's own header. A chunk that
    // fills the whole block passes here, but leaves no document and is refused next.
    if (chunk_length < script_chunk_header || chunk_length > size)
        return fail(path, "the \"SCR \" chunk length runs past the data block");
    // The document is parsed before the script variables are read, so a bad one is refused while
    // both are still untouched.
    const std::optional<document_value_t> document = ParseGameDataSections(data + chunk_length, data + size);
    if (!document)
        return fail(path, "the game data document does not read");
    if (read_script && !read_script(data, chunk_length))
        return fail(path, "the script variables do not read");
    // Comes last because it resets the store: each step that can fail is behind it. Without a
    // script reader only the game data is taken.
    ApplyGameDataSections(*document);
    return true;
}

}  // namespace rothmel
