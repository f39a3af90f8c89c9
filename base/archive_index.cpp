// The checked .pak reader: every size, record, name and count read from the file is bounded by
// the bytes that are really there before it is used.
#include "base/archive_index.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "base/file.h"
#include "platform/byte_order.h"
#include "platform/codepage.h"
#include "platform/fs.h"

namespace {

constexpr std::uint32_t kMinRecordSize = kPakRecordFixedSize + 1;  // fixed part and the zero byte

// Raw deflate expands by at most 1032:1.
bool InflatedSizePlausible(std::uint64_t inflated, std::uint64_t packed) { return inflated <= 1032 * packed + 64; }

// Reads exactly bytes at the current position: 0, the file's error, or ERROR_HANDLE_EOF.
std::uint32_t ReadExactly(_CFile& file, void* buffer, std::uint32_t bytes)
{
    std::uint32_t done = 0;
    if (!file.read(buffer, bytes, done))
        return file.lastError;
    return done == bytes ? 0 : ERROR_HANDLE_EOF;
}

std::uint32_t InflateIndex(const std::vector<std::uint8_t>& packed, std::uint32_t indexSize,
                           std::vector<std::uint8_t>& index)
{
    index.assign(indexSize, 0);
    if (packed.empty())
        return indexSize == 0 ? 0 : ERROR_INVALID_DATA;
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK)
        return ERROR_NOT_ENOUGH_MEMORY;
    std::uint8_t none = 0;
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = indexSize == 0 ? &none : index.data();
    stream.avail_out = indexSize;
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.total_out == indexSize;
    inflateEnd(&stream);
    return whole ? 0 : ERROR_INVALID_DATA;
}

bool NameAllowed(const std::u16string& name)
{
    // A record holds one name; separators or dot names would step outside its folder.
    return name.size() <= kPakMaxNameUnits && name != u"." && name != u".." &&
           name.find_first_of(u"\\/") == std::u16string::npos;
}

bool DecodeName(const std::uint8_t* bytes, std::size_t length, std::uint32_t codePage, std::u16string& name)
{
    name.clear();
    if (length == 0)
        return true;
    if (length > kPakMaxNameUnits * 4)
        return false;
    const auto* text = reinterpret_cast<const char*>(bytes);
    const int count = static_cast<int>(length);
    const std::uint32_t flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    const int needed = rothmel::platform::MultiByteToWideChar(codePage, flags, text, count, nullptr, 0);
    if (needed <= 0)
        return false;
    name.resize(static_cast<std::size_t>(needed));
    const int written = rothmel::platform::MultiByteToWideChar(codePage, flags, text, count, name.data(), needed);
    if (written <= 0)
        return false;
    name.resize(static_cast<std::size_t>(written));
    return true;
}

class index_parser_t {
public:
    index_parser_t(const PakIndex& index, std::vector<PakIndexEntry>& entries)
        : index_(index), entries_(entries), dataSize_(index.fileSize - index.dataStart)
    {
    }

    bool parse(std::uint32_t count, std::uint32_t depth)
    {
        if (depth > kPakMaxDepth || count > remaining() / kMinRecordSize)
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            PakIndexEntry entry;
            if (!take_record(entry, depth))
                return false;
            const bool folder = entry.record.is_folder();
            const std::uint32_t children = entry.record.child_count();
            entries_.push_back(std::move(entry));
            if (folder && !parse(children, depth + 1))
                return false;
        }
        return true;
    }

private:
    std::size_t remaining() const { return index_.index.size() - cursor_; }

    bool take_record(PakIndexEntry& entry, std::uint32_t depth)
    {
        if (remaining() < kMinRecordSize)
            return false;
        const std::uint8_t* at = index_.index.data() + cursor_;
        const auto* end = static_cast<const std::uint8_t*>(
            std::memchr(at + kPakRecordFixedSize, 0, remaining() - kPakRecordFixedSize));
        if (end == nullptr)
            return false;
        entry.record = DecodePakIndexRecord(at);
        entry.depth = depth;
        const std::size_t nameLength = static_cast<std::size_t>(end - (at + kPakRecordFixedSize));
        if (!DecodePakName(at + kPakRecordFixedSize, nameLength, index_.nameCodePage, entry.name))
            return false;
        cursor_ += kPakRecordFixedSize + nameLength + 1;
        return entry.record.is_folder() || member_fits(entry.record);
    }

    bool member_fits(const PakIndexRecord& record) const
    {
        return record.size <= 0xFFFFFFFFu && InflatedSizePlausible(record.size, record.packedSize) &&
               record.dataOffset <= dataSize_ && record.packedSize <= dataSize_ - record.dataOffset;
    }

    const PakIndex& index_;
    std::vector<PakIndexEntry>& entries_;
    const std::uint64_t dataSize_;
    std::size_t cursor_ = 0;
};

}  // namespace

const char* PakErrorText(std::uint32_t error)
{
    switch (error) {
    case ERROR_BAD_FORMAT: return "not a .pak archive, or a newer version";
    case ERROR_INVALID_DATA: return "damaged archive";
    case ERROR_HANDLE_EOF: return "archive cut short";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "file not found";
    case ERROR_ACCESS_DENIED: return "access denied";
    default: return "cannot read the archive";
    }
}

PakHeader DecodePakHeader(const std::uint8_t* bytes)
{
    PakHeader header;
    std::memcpy(header.magic, bytes, 4);
    header.indexHeaderOffset = rothmel::platform::LoadU16(bytes + 4);
    header.reserved0 = rothmel::platform::LoadU16(bytes + 6);
    header.nameEncoding = rothmel::platform::LoadU16(bytes + 8);
    header.version = rothmel::platform::LoadU16(bytes + 10);
    header.reserved1 = rothmel::platform::LoadU32(bytes + 12);
    return header;
}

PakIndexHeader DecodePakIndexHeader(const std::uint8_t* bytes)
{
    PakIndexHeader header;
    header.indexOffset = rothmel::platform::LoadU32(bytes);
    header.reserved0 = rothmel::platform::LoadU32(bytes + 4);
    header.rootCount = rothmel::platform::LoadU32(bytes + 8);
    header.indexSize = rothmel::platform::LoadU32(bytes + 12);
    header.packedIndexSize = rothmel::platform::LoadU32(bytes + 16);
    header.reserved1 = rothmel::platform::LoadU32(bytes + 20);
    return header;
}

PakIndexRecord DecodePakIndexRecord(const std::uint8_t* bytes)
{
    PakIndexRecord record;
    record.dataOffset = rothmel::platform::LoadU64(bytes);
    record.size = rothmel::platform::LoadU64(bytes + 8);
    record.packedSize = rothmel::platform::LoadU32(bytes + 16);
    record.reserved0 = rothmel::platform::LoadU32(bytes + 20);
    record.attributes = rothmel::platform::LoadU32(bytes + 24);
    std::memcpy(record.reserved1, bytes + 28, sizeof record.reserved1);
    record.lastWriteTime = rothmel::platform::LoadU64(bytes + 44);
    return record;
}

std::uint32_t ReadPakIndex(_CFile& file, PakIndex& index)
{
    index = PakIndex{};
    if (!file.size(index.fileSize))
        return file.lastError;
    index.nameCodePage = rothmel::platform::GetThreadCodePage();
    if (index.fileSize == 0) {
        // A zero-length archive is an empty one.
        index.dataStart = kPakHeaderSize + kPakIndexHeaderSize;
        return 0;
    }
    std::uint8_t bytes[kPakIndexHeaderSize];
    if (index.fileSize < kPakHeaderSize)
        return ERROR_BAD_FORMAT;
    if (const std::uint32_t error = ReadExactly(file, bytes, kPakHeaderSize))
        return error;
    index.header = DecodePakHeader(bytes);
    if (std::memcmp(index.header.magic, "PAK", 4) != 0 || index.header.version > 0)
        return ERROR_BAD_FORMAT;
    if (index.header.nameEncoding != 0)
        index.nameCodePage = CP_UTF8;

    const std::uint64_t indexHeaderAt = index.header.indexHeaderOffset;
    if (indexHeaderAt + kPakIndexHeaderSize > index.fileSize)
        return ERROR_INVALID_DATA;
    if (!file.seek64(static_cast<std::int64_t>(indexHeaderAt)))
        return file.lastError;
    if (const std::uint32_t error = ReadExactly(file, bytes, kPakIndexHeaderSize))
        return error;
    index.indexHeader = DecodePakIndexHeader(bytes);

    const PakIndexHeader& ih = index.indexHeader;
    const std::uint64_t packedAt = indexHeaderAt + ih.indexOffset;
    if (packedAt > index.fileSize || ih.packedIndexSize > index.fileSize - packedAt ||
        ih.indexSize > kPakMaxIndexSize || !InflatedSizePlausible(ih.indexSize, ih.packedIndexSize))
        return ERROR_INVALID_DATA;
    index.dataStart = packedAt + ih.packedIndexSize;

    std::vector<std::uint8_t> packed(ih.packedIndexSize);
    if (!file.seek64(static_cast<std::int64_t>(packedAt)))
        return file.lastError;
    if (const std::uint32_t error = ReadExactly(file, packed.data(), ih.packedIndexSize))
        return error;
    return InflateIndex(packed, ih.indexSize, index.index);
}

bool DecodePakName(const std::uint8_t* bytes, std::size_t length, std::uint32_t codePage, std::u16string& name)
{
    return DecodeName(bytes, length, codePage, name) && NameAllowed(name);
}

std::uint32_t ParsePakIndex(const PakIndex& index, std::vector<PakIndexEntry>& entries)
{
    entries.clear();
    index_parser_t parser(index, entries);
    if (!parser.parse(index.indexHeader.rootCount, 0)) {
        entries.clear();
        return ERROR_INVALID_DATA;
    }
    return 0;
}

namespace {

struct inflate_state_t {
    z_stream stream{};
    bool ready = false;
    bool busy = false;
    ~inflate_state_t()
    {
        if (ready)
            inflateEnd(&stream);
    }
};

// A raw inflate stream for one member. Each thread keeps one and resets it between members
// rather than setting one up and tearing it down per member, which costs a small member as much
// as its inflate; a read nested in another on the same thread (a sink that reads) gets its own.
class inflate_lease_t {
public:
    inflate_lease_t()
    {
        thread_local inflate_state_t shared;
        state_ = shared.busy ? &own_ : &shared;
        if (state_->ready && inflateReset(&state_->stream) != Z_OK) {
            inflateEnd(&state_->stream);
            state_->ready = false;
        }
        if (!state_->ready)
            state_->ready = inflateInit2(&state_->stream, -15) == Z_OK;
        state_->stream.next_in = nullptr;
        state_->stream.avail_in = 0;
        state_->busy = true;
    }
    ~inflate_lease_t() { state_->busy = false; }
    inflate_lease_t(const inflate_lease_t&) = delete;
    inflate_lease_t& operator=(const inflate_lease_t&) = delete;

    // Null when zlib could not set a stream up.
    z_stream* stream() { return state_->ready ? &state_->stream : nullptr; }

private:
    inflate_state_t own_;
    inflate_state_t* state_;
};

// Where a member's packed bytes come from: the archive mapped in memory (all of them at once), or
// positioned reads of its file, a chunk at a time into the caller's buffer.
struct packed_input_t {
    const rothmel::platform::file_t* file = nullptr;
    std::uint8_t* readBuffer = nullptr;
    std::span<const std::uint8_t> mapped;
};

// Points the stream at the next packed bytes from `position` on (`remaining` of them left):
// 0, the file's error, or ERROR_HANDLE_EOF when the archive ends first.
std::uint32_t NextPackedBytes(const packed_input_t& input, z_stream& stream, std::uint64_t& position,
                              std::uint32_t& remaining)
{
    if (input.file == nullptr) {
        if (position > input.mapped.size() || input.mapped.size() - position < remaining)
            return ERROR_HANDLE_EOF;
        // inflate only reads its input; zlib's field is not const without ZLIB_CONST.
        stream.next_in = const_cast<std::uint8_t*>(input.mapped.data() + position);
        stream.avail_in = remaining;
        position += remaining;
        remaining = 0;
        return 0;
    }
    const std::uint32_t chunk = std::min(remaining, kPakChunkSize);
    std::uint32_t done = 0;
    if (const std::uint32_t error = input.file->read_at(position, input.readBuffer, chunk, done); error != 0)
        return error;
    if (done != chunk)
        return ERROR_HANDLE_EOF;
    position += chunk;
    remaining -= chunk;
    stream.next_in = input.readBuffer;
    stream.avail_in = chunk;
    return 0;
}

// The one inflate loop of member reads, with positioned reads that leave the file position alone
// or straight from the mapped archive. Output goes into `window` and is handed to `sink` whenever
// the window is full and at the end: a read into memory gives the whole buffer as its window
// (its sink copies nothing), a streamed read a window of one chunk.
std::uint32_t InflateMember(const packed_input_t& input, std::uint64_t dataStart, const PakIndexRecord& record,
                            std::uint32_t wanted, std::span<std::uint8_t> window, const PakMemberSink& sink)
{
    const auto size = static_cast<std::uint32_t>(record.size);
    if (wanted == 0)
        return 0;
    inflate_lease_t lease;
    if (lease.stream() == nullptr)
        return ERROR_NOT_ENOUGH_MEMORY;
    z_stream& stream = *lease.stream();
    std::uint32_t left = wanted;  // bytes not yet handed to the sink
    auto open_window = [&] {
        stream.next_out = window.data();
        stream.avail_out = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(window.size()));
    };
    auto hand_over = [&] {
        const auto produced = static_cast<std::uint32_t>(stream.next_out - window.data());
        left -= produced;
        return produced == 0 ? 0 : sink(window.data(), produced);
    };
    open_window();
    std::uint32_t error = 0;
    std::uint64_t position = dataStart + record.dataOffset;
    std::uint32_t remaining = record.packedSize;
    int result = Z_OK;
    // A whole member must end its stream exactly; a partial read stops once enough is out.
    const bool whole = wanted == size;
    while (result != Z_STREAM_END && (whole || left > 0)) {
        if (stream.avail_in == 0) {
            if (remaining == 0)
                break;
            if ((error = NextPackedBytes(input, stream, position, remaining)) != 0)
                break;
        }
        result = inflate(&stream, remaining == 0 ? Z_FINISH : Z_NO_FLUSH);
        if (stream.avail_out == 0 && left > 0) {
            if ((error = hand_over()) != 0)
                break;
            open_window();
            if (left > 0 && result == Z_BUF_ERROR)
                continue;  // the window was full; inflate again into the next one
        }
        if (result == Z_BUF_ERROR && stream.avail_out == 0 && stream.avail_in > 0)
            break;  // more output than the record declares
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            break;
    }
    if (error == 0 && left > 0)
        error = hand_over();
    if (error != 0)
        return error;
    return left == 0 && (!whole || result == Z_STREAM_END) ? 0 : ERROR_INVALID_DATA;
}

// A file error is kept on the file as its other reads do; damaged data is the archive's fault.
std::uint32_t KeepFileError(_CFile& file, std::uint32_t error)
{
    if (error != 0 && error != ERROR_INVALID_DATA)
        file.lastError = error;
    return error;
}

// A member inflated straight into the caller's buffer.
std::uint32_t InflateIntoBuffer(const packed_input_t& input, std::uint64_t dataStart, const PakIndexRecord& record,
                                void* buffer, std::uint32_t bufferSize)
{
    const std::uint32_t wanted = std::min(bufferSize, static_cast<std::uint32_t>(record.size));
    const std::span<std::uint8_t> window(static_cast<std::uint8_t*>(buffer), wanted);
    return InflateMember(input, dataStart, record, wanted, window,
                         [](const std::uint8_t*, std::uint32_t) -> std::uint32_t { return 0; });
}

}  // namespace

std::uint32_t StreamPakMember(_CFile& file, std::uint64_t dataStart, const PakIndexRecord& record,
                              std::uint32_t wanted, std::uint8_t* readBuffer, const PakMemberSink& sink)
{
    wanted = std::min(wanted, static_cast<std::uint32_t>(record.size));
    std::vector<std::uint8_t> window(std::min(wanted, kPakChunkSize));
    return KeepFileError(file, InflateMember({&file.handle, readBuffer, {}}, dataStart, record, wanted, window, sink));
}

std::uint32_t ReadPakMemberAt(const rothmel::platform::file_t& file, std::uint64_t dataStart,
                              const PakIndexRecord& record, void* buffer, std::uint32_t bufferSize,
                              std::uint8_t* readBuffer)
{
    return InflateIntoBuffer({&file, readBuffer, {}}, dataStart, record, buffer, bufferSize);
}

std::uint32_t ReadPakMemberMapped(std::span<const std::uint8_t> archive, std::uint64_t dataStart,
                                  const PakIndexRecord& record, void* buffer, std::uint32_t bufferSize)
{
    return InflateIntoBuffer({nullptr, nullptr, archive}, dataStart, record, buffer, bufferSize);
}

std::uint32_t ReadPakMember(_CFile& file, std::uint64_t dataStart, const PakIndexRecord& record, void* buffer,
                            std::uint32_t bufferSize, std::uint8_t* readBuffer)
{
    return KeepFileError(file, ReadPakMemberAt(file.handle, dataStart, record, buffer, bufferSize, readBuffer));
}
