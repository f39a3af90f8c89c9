/*
 * Wraps zlib's raw deflate in a stream class and builds the block format on top of it. The stream
 * class can be fed piecemeal: write queues input and runs the codec into the work area, and read
 * hands that output on. The block functions instead create it without a work area, point its
 * z_stream straight at their own buffers after the begin call, and finish in a single flush. Both
 * unpacking functions check the header first and then share one inflate step, so they accept the
 * same blocks.
 */
#include "base/zip.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "base/debug_log.h"
#include "platform/byte_order.h"
#include "platform/fs.h"

namespace {

constexpr std::uint32_t kDefaultWorkSize = 32768;
// Negative window bits tell zlib to use no header and no checksum, so damage shows only through a
// broken stream or a size that does not match.
constexpr int kRawWindowBits = -15;
constexpr int kMemLevel = 8;

// Raw deflate expands by at most 1032:1, so a larger claim cannot be an undamaged block.
bool PlainSizePlausible(std::uint32_t plainSize, std::uint32_t packedSize)
{
    // Computed in 64 bits because the product can exceed 32: 10 packed bytes allow 10,384 plain
    // bytes, while a packed size near 4 GiB would wrap.
    const std::uint64_t limit = 1032ull * packedSize + 64;
    return plainSize <= kZipBlockMaxPlainSize && plainSize <= limit;
}

}  // namespace

_CZip::_CZip(std::int32_t workSize)
    : work_(workSize < 0 ? kDefaultWorkSize : static_cast<std::uint32_t>(workSize))
{
    // Points the output at work_, which has its final size by now; mode_ is still kNone, so no
    // stream is ended.
    reset();
}

_CZip::~_CZip() { reset(); }

void _CZip::point_output_at_work_area()
{
    stream_.next_out = work_.data();
    stream_.avail_out = static_cast<uInt>(work_.size());
    outputCount_ = 0;
}

int _CZip::reset()
{
    // zlib's own state must be released by the matching end call before the structure is cleared,
    // or its memory would be lost.
    if (mode_ == kDeflating)
        deflateEnd(&stream_);
    else if (mode_ == kInflating)
        inflateEnd(&stream_);
    mode_ = kNone;
    // Zeroed allocator fields make the next init call use zlib's default allocator.
    stream_ = z_stream{};
    lastFlush_ = Z_NO_FLUSH;
    pending_.clear();
    point_output_at_work_area();
    return Z_OK;
}

int _CZip::begin_inflate()
{
    reset();
    const int result = inflateInit2(&stream_, kRawWindowBits);
    if (result == Z_OK)
        mode_ = kInflating;
    return result;
}

int _CZip::begin_deflate(int level)
{
    reset();
    const int result = deflateInit2(&stream_, level, Z_DEFLATED, kRawWindowBits, kMemLevel, Z_DEFAULT_STRATEGY);
    if (result == Z_OK)
        mode_ = kDeflating;
    return result;
}

int _CZip::flush(int flushMode, std::uint32_t* produced)
{
    if (mode_ == kNone) {
        if (produced != nullptr)
            *produced = 0;
        return Z_OK;
    }
    const uInt roomBefore = stream_.avail_out;
    const int result = mode_ == kDeflating ? deflate(&stream_, flushMode) : inflate(&stream_, flushMode);
    // The output is measured by the room used up, so it is right wherever next_out points: 500
    // bytes of room before and 380 after means 120 made.
    const std::uint32_t made = roomBefore - stream_.avail_out;
    outputCount_ += made;
    if (produced != nullptr)
        *produced = made;
    // write and read repeat this mode, so a flush call also decides how later calls run the codec.
    lastFlush_ = flushMode;
    return result;
}

int _CZip::write(const void* data, std::uint32_t length)
{
    if (mode_ == kNone) {
        stream_.msg = const_cast<char*>("Call deflate/inflate first.");
        return -1;
    }
    // Left-over input goes first; the new bytes queue behind it.
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (length > 0)
        pending_.insert(pending_.end(), bytes, bytes + length);
    // Set after the insert, which may have moved the vector's storage.
    stream_.next_in = pending_.data();
    stream_.avail_in = static_cast<uInt>(pending_.size());
    const int result = flush(lastFlush_);
    drop_consumed_input();
    return result == Z_OK && !pending_.empty() ? Z_BUF_ERROR : result;
}

void _CZip::drop_consumed_input()
{
    // Relies on avail_in counting bytes of pending_: with 100 queued and 30 unread, 70 are erased.
    // The rest shifts to the front, so next_in has to be set again.
    const std::size_t consumed = pending_.size() - stream_.avail_in;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(consumed));
    stream_.next_in = pending_.data();
    stream_.avail_in = static_cast<uInt>(pending_.size());
}

std::uint32_t _CZip::take_waiting_output(std::uint8_t* destination, std::uint32_t length)
{
    const std::uint32_t count = std::min(length, outputCount_);
    // The waiting bytes are the last outputCount_ bytes before next_out. With 100 waiting and 30
    // asked for, 30 are copied out, 70 move to the front, and writing resumes at offset 70.
    const std::uint8_t* waiting = stream_.next_out - outputCount_;
    std::memcpy(destination, waiting, count);
    outputCount_ -= count;
    if (outputCount_ == 0) {
        stream_.next_out = work_.data();
        stream_.avail_out = static_cast<uInt>(work_.size());
    } else {
        // Keep the remainder at the front so that the work area regains its room.
        std::memmove(work_.data(), waiting + count, outputCount_);
        stream_.next_out = work_.data() + outputCount_;
        stream_.avail_out = static_cast<uInt>(work_.size() - outputCount_);
    }
    return count;
}

std::uint32_t _CZip::read(void* destination, std::uint32_t length)
{
    auto* out = static_cast<std::uint8_t*>(destination);
    std::uint32_t delivered = take_waiting_output(out, length);
    // Going past this point means the work area has been emptied, since fewer bytes than asked for
    // were waiting; resetting the output counter at the end therefore drops nothing.
    if (delivered == length || mode_ == kNone)
        return delivered;
    // Run the codec once straight into the destination, then point back at the work area.
    stream_.next_out = out + delivered;
    stream_.avail_out = length - delivered;
    const uInt roomBefore = stream_.avail_out;
    if (mode_ == kDeflating)
        deflate(&stream_, lastFlush_);
    else
        inflate(&stream_, lastFlush_);
    delivered += roomBefore - stream_.avail_out;
    // The codec may have taken queued input during the direct run, so the queue is brought back in
    // step with the stream.
    drop_consumed_input();
    point_output_at_work_area();
    return delivered;
}

const char* ZlibResultName(int code)
{
    switch (code) {
    case Z_OK: return "Ok";
    case Z_STREAM_END: return "Stream end";
    case Z_NEED_DICT: return "Need dict";
    case Z_ERRNO: return "Errno";
    case Z_STREAM_ERROR: return "Stream error";
    case Z_DATA_ERROR: return "Data error";
    case Z_MEM_ERROR: return "Mem error";
    case Z_BUF_ERROR: return "Buf error";
    case Z_VERSION_ERROR: return "Version error";
    default: return code < 0 ? "Unknown error" : "Unknown ok";
    }
}

local_bytes_t ByteToZip(int level, const void* source, std::uint32_t length, std::uint32_t* totalSize)
{
    if (totalSize != nullptr)
        *totalSize = 0;
    // The spare room covers data that does not shrink: 1,000 bytes give 1012 * 1.001, cut to
    // 1,013, plus the header. The 64-bit 12 keeps a length near the 32-bit limit from wrapping.
    const std::uint64_t capacity = static_cast<std::uint64_t>(static_cast<double>(length + 12ull) * 1.001);
    // The total must fit the 32-bit totalSize, and the capacity zlib's 32-bit avail_out.
    if (capacity + kZipBlockHeaderSize > 0xFFFFFFFFull) {
        DebugPrintf("ByteToZip:LocalAlloc: error. %lu", static_cast<unsigned long>(ERROR_INVALID_PARAMETER));
        return nullptr;
    }
    local_bytes_t block(static_cast<std::uint8_t*>(LocalAlloc(LMEM_FIXED, capacity + kZipBlockHeaderSize)));
    if (!block) {
        DebugPrintf("ByteToZip:LocalAlloc: error. %lu", static_cast<unsigned long>(ERROR_NOT_ENOUGH_MEMORY));
        return nullptr;
    }
    block[0] = 'Z';
    block[1] = 'F';
    rothmel::platform::StoreU16(block.get() + 2, kZipBlockVersion);
    rothmel::platform::StoreU32(block.get() + 4, length);

    _CZip zip(0);
    int result = zip.begin_deflate(level);
    if (result == Z_OK) {
        // The buffers are set only after begin_deflate, because its reset clears the whole stream
        // structure.
        z_stream& stream = zip.stream();
        stream.next_in = static_cast<Bytef*>(const_cast<void*>(source));
        stream.avail_in = length;
        stream.next_out = block.get() + kZipBlockHeaderSize;
        stream.avail_out = static_cast<uInt>(capacity);
        result = zip.flush(Z_FINISH);
        // The room always suffices for raw deflate; an unfinished stream would be a cut block.
        if (result == Z_OK)
            result = Z_BUF_ERROR;
    }
    if (result != Z_STREAM_END) {
        DebugPrintf("ByteToZip:_CZip::flush: error. %s(%d)", ZlibResultName(result), result);
        return nullptr;
    }
    // The capacity leaves out the header, so this counts stream bytes alone. The packed size is
    // known only now, which is why its header field is filled last.
    const auto packedSize = static_cast<std::uint32_t>(capacity - zip.stream().avail_out);
    rothmel::platform::StoreU32(block.get() + 8, packedSize);
    if (totalSize != nullptr)
        *totalSize = packedSize + kZipBlockHeaderSize;
    return block;
}

namespace {

// The plain size of a whole, plausible version-1 block; logged and nothing otherwise.
std::optional<std::uint32_t> CheckedPlainSize(const std::uint8_t* bytes, std::uint32_t blockLength)
{
    // The null and length tests come first so that no header byte is read from a block too short
    // to hold one.
    if (bytes == nullptr || blockLength < kZipBlockHeaderSize || bytes[0] != 'Z' || bytes[1] != 'F' ||
        (bytes[2] | bytes[3] << 8) != kZipBlockVersion) {
        DebugPrintf("ZipToByte: error. %s", "not a compressed block");
        return std::nullopt;
    }
    const std::uint32_t plainSize = rothmel::platform::LoadU32(bytes + 4);
    const std::uint32_t packedSize = rothmel::platform::LoadU32(bytes + 8);
    // The subtraction cannot wrap, as the length was checked above. A 100-byte block may claim at
    // most 88 packed bytes; a smaller claim passes, and the bytes after it are ignored.
    if (packedSize > blockLength - kZipBlockHeaderSize || !PlainSizePlausible(plainSize, packedSize)) {
        DebugPrintf("ZipToByte: error. %s", "block sizes do not fit its length");
        return std::nullopt;
    }
    return plainSize;
}

// Inflates a checked block into plainSize bytes at out; logged on failure.
bool InflateChecked(const std::uint8_t* bytes, std::uint8_t* out, std::uint32_t plainSize)
{
    _CZip zip(0);
    int result = zip.begin_inflate();
    if (result == Z_OK) {
        z_stream& stream = zip.stream();
        stream.next_in = const_cast<Bytef*>(bytes + kZipBlockHeaderSize);
        stream.avail_in = rothmel::platform::LoadU32(bytes + 8);
        stream.next_out = out;
        stream.avail_out = plainSize;
        result = zip.flush(Z_FINISH);
        // Exactly plainSize bytes and the end of the stream: anything else is a damaged block.
        if (result == Z_STREAM_END && stream.avail_out != 0)
            result = Z_DATA_ERROR;
        else if (result == Z_OK || result == Z_BUF_ERROR)
            result = stream.avail_out == 0 ? Z_DATA_ERROR : Z_BUF_ERROR;
    }
    if (result != Z_STREAM_END) {
        DebugPrintf("ZipToByte:_CZip::flush: error. %s(%d)", ZlibResultName(result), result);
        return false;
    }
    return true;
}

}  // namespace

local_bytes_t ZipToByte(const void* block, std::uint32_t blockLength, std::uint32_t* sizeOut)
{
    if (sizeOut != nullptr)
        *sizeOut = 0;
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    const std::optional<std::uint32_t> plainSize = CheckedPlainSize(bytes, blockLength);
    if (!plainSize)
        return nullptr;
    local_bytes_t plain = AllocateLocalBytes(*plainSize);
    if (!plain) {
        DebugPrintf("ZipToByte:LocalAlloc: error. %lu", static_cast<unsigned long>(ERROR_NOT_ENOUGH_MEMORY));
        return nullptr;
    }
    if (!InflateChecked(bytes, plain.get(), *plainSize))
        return nullptr;
    // Set only once the whole block has been inflated, so every failure leaves the size at 0.
    if (sizeOut != nullptr)
        *sizeOut = *plainSize;
    return plain;
}

bool ZipToVector(const void* block, std::uint32_t blockLength, std::vector<std::uint8_t>& plain)
{
    // The block must not lie inside plain: clearing and resizing the vector would overwrite or
    // free the input before it is read.
    plain.clear();
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    const std::optional<std::uint32_t> plainSize = CheckedPlainSize(bytes, blockLength);
    if (!plainSize)
        return false;
    plain.resize(*plainSize);
    if (InflateChecked(bytes, plain.data(), *plainSize))
        return true;
    // Drops partly inflated bytes and asks the vector to give back its memory, which a damaged
    // header may have made large.
    plain.clear();
    plain.shrink_to_fit();
    return false;
}
