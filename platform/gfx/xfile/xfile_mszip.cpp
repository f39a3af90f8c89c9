/*
 * Packs and unpacks the body of a compressed .x file, block by block, through zlib's raw deflate.
 * Unpacking appends the blocks to one output buffer, and each block after the first takes the
 * output of the block before it as its dictionary, so blocks can only be read in file order.
 * Packing mirrors this over 32768-byte slices of the body. Both directions share the 16-byte
 * header constant: the header itself is not handled here, but error offsets and the written size
 * count it.
 */
#include "platform/gfx/xfile/xfile_mszip.h"

#include <zlib.h>

#include <algorithm>

#include "platform/byte_order.h"

namespace rothmel::gfx::xfile {
namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kBlockHeaderSize = 4;
constexpr char kSignature[2] = {'C', 'K'};

const std::uint8_t* Bytes(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

// Inflates one block of raw deflate into exactly `size` bytes.
bool InflateBlock(std::string_view packed, std::string_view dictionary, std::size_t size, char* out,
                  std::string& error)
{
    z_stream stream{};
    // Negative window bits select raw deflate, since a block has no zlib header or checksum.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        error = "cannot start inflating";
        return false;
    }
    // Must come before inflate: back-references of this block may reach into the block before, and
    // without those bytes zlib would reject them as too far back.
    if (!dictionary.empty()) {
        inflateSetDictionary(&stream, Bytes(dictionary), static_cast<uInt>(dictionary.size()));
    }
    stream.next_in = const_cast<Bytef*>(Bytes(packed));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out);
    stream.avail_out = static_cast<uInt>(size);
    // Input and output are both complete, so one call has to finish the stream. total_out is read
    // while the stream is still set up and tells a short block from an overlong one.
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t made = stream.total_out;
    inflateEnd(&stream);
    if (result == Z_STREAM_END && made == size) {
        return true;
    }
    if (result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR) {
        error = "is not valid deflate data";
    } else if (result == Z_STREAM_END) {
        error = "inflates to " + std::to_string(made) + " bytes, not its stated " + std::to_string(size);
    } else if (made == size) {
        error = "inflates past its stated " + std::to_string(size) + " bytes";
    } else {
        error = "ends before its stated " + std::to_string(size) + " bytes";
    }
    return false;
}

} // namespace

bool InflateMszip(std::string_view afterHeader, std::vector<char>& out, std::string& error,
                  std::uint32_t& errorOffset)
{
    out.clear();
    errorOffset = kHeaderSize;
    // Turns a position after the header into a file offset; the first block, at 4, is reported as
    // 20.
    const auto fail = [&](std::size_t at, const std::string& message) {
        out.clear();
        errorOffset = static_cast<std::uint32_t>(kHeaderSize + at);
        error = "compressed block " + message;
        return false;
    };
    if (afterHeader.size() < 4) {
        error = "compressed file without its inflated size";
        return false;
    }
    // Exporters differ on whether the stated size counts the header; either is taken.
    const std::uint32_t stated = platform::LoadU32(Bytes(afterHeader));
    // Refused before anything is allocated; together with the check in the loop it caps how far
    // out can grow.
    if (stated > kMaxInflatedSize) {
        error = "compressed file would inflate to " + std::to_string(stated) + " bytes, more than the limit of " +
                std::to_string(kMaxInflatedSize);
        return false;
    }
    std::size_t at = 4;
    std::size_t previous = 0; // where the block before starts in `out`
    while (at < afterHeader.size()) {
        if (afterHeader.size() - at < kBlockHeaderSize) {
            return fail(at, "runs past the end of the file");
        }
        const std::uint16_t size = platform::LoadU16(Bytes(afterHeader) + at);
        const std::uint16_t packed = platform::LoadU16(Bytes(afterHeader) + at + 2);
        // The subtraction cannot wrap, because the check above left at least four bytes.
        if (packed > afterHeader.size() - at - kBlockHeaderSize) {
            return fail(at, "of " + std::to_string(packed) + " bytes runs past the end of the file");
        }
        const std::string_view block = afterHeader.substr(at + kBlockHeaderSize, packed);
        if (block.size() < 2 || block[0] != kSignature[0] || block[1] != kSignature[1]) {
            return fail(at, "lacks its \"CK\" signature");
        }
        if (out.size() + size > stated) {
            return fail(at, "inflates the file past its stated " + std::to_string(stated) + " bytes");
        }
        const std::size_t start = out.size();
        out.resize(start + size);
        // Taken after the resize, which may move the buffer; it is empty for the first block, as
        // start and previous are both 0.
        const std::string_view dictionary(out.data() + previous, start - previous);
        std::string reason;
        if (!InflateBlock(block.substr(2), dictionary, size, out.data() + start, reason)) {
            return fail(at, reason);
        }
        previous = start;
        at += kBlockHeaderSize + packed;
    }
    // A 100-byte body passes with a stated size of 100 or 116.
    if (out.size() != stated && out.size() + kHeaderSize != stated) {
        const std::size_t made = out.size();
        out.clear();
        errorOffset = static_cast<std::uint32_t>(kHeaderSize + at);
        error = "compressed file inflates to " + std::to_string(made) + " bytes, not its stated " +
                std::to_string(stated);
        return false;
    }
    return true;
}

bool DeflateMszip(std::string_view body, std::vector<char>& out, std::string& error)
{
    out.clear();
    if (body.size() + kHeaderSize > kMaxInflatedSize) {
        error = "file too large to compress";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    platform::AppendU32(bytes, static_cast<std::uint32_t>(body.size() + kHeaderSize));
    // A 70000-byte body becomes blocks of 32768, 32768 and 4464 bytes, with 70016 stated in front.
    for (std::size_t at = 0; at < body.size(); at += kMszipBlockSize) {
        const std::string_view block = body.substr(at, kMszipBlockSize);
        z_stream stream{};
        if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            error = "cannot start deflating";
            return false;
        }
        if (at > 0) {
            const std::string_view dictionary = body.substr(at - kMszipBlockSize, kMszipBlockSize);
            deflateSetDictionary(&stream, Bytes(dictionary), static_cast<uInt>(dictionary.size()));
        }
        // The size from deflateBound lets the single Z_FINISH call below complete the block.
        std::vector<std::uint8_t> packed(deflateBound(&stream, static_cast<uLong>(block.size())));
        stream.next_in = const_cast<Bytef*>(Bytes(block));
        stream.avail_in = static_cast<uInt>(block.size());
        stream.next_out = packed.data();
        stream.avail_out = static_cast<uInt>(packed.size());
        const int result = deflate(&stream, Z_FINISH);
        packed.resize(stream.total_out);
        deflateEnd(&stream);
        // The compressed size is stored as a WORD and counts the two signature bytes, so both
        // together must fit 0xFFFF.
        if (result != Z_STREAM_END || packed.size() + 2 > 0xFFFF) {
            error = "cannot deflate a block";
            return false;
        }
        platform::AppendU16(bytes, static_cast<std::uint16_t>(block.size()));
        platform::AppendU16(bytes, static_cast<std::uint16_t>(packed.size() + 2));
        bytes.push_back(static_cast<std::uint8_t>(kSignature[0]));
        bytes.push_back(static_cast<std::uint8_t>(kSignature[1]));
        bytes.insert(bytes.end(), packed.begin(), packed.end());
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace rothmel::gfx::xfile
