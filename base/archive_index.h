// The .pak file format and its checked reader, shared by the mounted archives and paktool.
//
// Layout (little-endian): a 16-byte header "PAK\0" at offset 0; a 24-byte index header at
// the header's indexHeaderOffset; the raw-deflate index at indexHeaderOffset + indexOffset,
// packedIndexSize bytes long; the member data right after it. The inflated index is a pre-order
// sequence of 52-byte records each followed by a zero-terminated name; a folder's record is
// followed by its children (count in the low 32 bits of size).
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/fs.h"

class _CFile;

inline constexpr std::uint32_t kPakHeaderSize = 16;
inline constexpr std::uint32_t kPakIndexHeaderSize = 24;
inline constexpr std::uint32_t kPakRecordFixedSize = 52;
// Deepest folder nesting the reader accepts.
inline constexpr std::uint32_t kPakMaxDepth = 64;
// Longest member name the reader accepts, in UTF-16 units.
inline constexpr std::size_t kPakMaxNameUnits = 32767;
// Largest inflated index the reader accepts.
inline constexpr std::uint32_t kPakMaxIndexSize = 256u << 20;
// Read-buffer and inflate work-area size of member reads.
inline constexpr std::uint32_t kPakChunkSize = 65536;

struct PakHeader {
    char magic[4] = {'P', 'A', 'K', '\0'};
    std::uint16_t indexHeaderOffset = kPakHeaderSize;
    std::uint16_t reserved0 = 0;
    std::uint16_t nameEncoding = 0;  // 0: thread code page; otherwise UTF-8
    std::uint16_t version = 0;       // must be 0
    std::uint32_t reserved1 = 0;
};

struct PakIndexHeader {
    std::uint32_t indexOffset = kPakIndexHeaderSize;  // from the start of the index header
    std::uint32_t reserved0 = 0;
    std::uint32_t rootCount = 0;
    std::uint32_t indexSize = 0;
    std::uint32_t packedIndexSize = 0;
    std::uint32_t reserved1 = 0;
};

struct PakIndexRecord {
    std::uint64_t dataOffset = 0;  // from the start of the data area
    std::uint64_t size = 0;        // files: inflated size; folders: child count (low 32 bits)
    std::uint32_t packedSize = 0;
    std::uint32_t reserved0 = 0;
    std::uint32_t attributes = 0;  // FILE_ATTRIBUTE_DIRECTORY marks a folder
    std::uint8_t reserved1[16] = {};
    std::uint64_t lastWriteTime = 0;  // FILETIME

    bool is_folder() const noexcept { return (attributes & 0x10u) != 0; }
    std::uint32_t child_count() const noexcept { return static_cast<std::uint32_t>(size); }
};

// An archive's headers and its inflated index.
struct PakIndex {
    PakHeader header;
    PakIndexHeader indexHeader;
    std::uint32_t nameCodePage = 3;  // CP_THREAD_ACP, or 65001
    std::uint64_t fileSize = 0;
    std::uint64_t dataStart = 0;  // file position of the data area
    std::vector<std::uint8_t> index;
};

// One record of the index with its decoded name, in pre-order.
struct PakIndexEntry {
    PakIndexRecord record;
    std::u16string name;
    std::uint32_t depth = 0;
};

// One member name from its stored bytes in the archive's name code page: false when the bytes
// do not decode (UTF-8 strictly: no overlong, surrogate or cut forms, so that every name has one
// spelling) or the name is not one a record may hold (longer than kPakMaxNameUnits, "." or "..",
// or holding a path separator). The archive writer checks its names with the same rule.
bool DecodePakName(const std::uint8_t* bytes, std::size_t length, std::uint32_t codePage, std::u16string& name);

// Reads the headers and inflates the index, checking every size against the file: 0, or
// ERROR_BAD_FORMAT (not an archive, or a newer version), ERROR_INVALID_DATA (damaged), or the
// file's own error. A zero-length file is an empty archive.
std::uint32_t ReadPakIndex(_CFile& file, PakIndex& index);

// Walks the inflated index into entries, checking every record, name, child count and the
// nesting depth, and that members lie inside the data area: 0 or ERROR_INVALID_DATA.
std::uint32_t ParsePakIndex(const PakIndex& index, std::vector<PakIndexEntry>& entries);

// Inflates one member into buffer (at most bufferSize bytes, fewer only when the member is
// smaller). readBuffer is the caller's chunk buffer of kPakChunkSize bytes. 0, the file's
// error, or ERROR_INVALID_DATA when the stream is damaged or yields too few bytes.
std::uint32_t ReadPakMember(_CFile& file, std::uint64_t dataStart, const PakIndexRecord& record,
                            void* buffer, std::uint32_t bufferSize, std::uint8_t* readBuffer);
// The same with positioned reads, leaving the file position alone, so that threads can read
// members of one archive at once; a file error is returned and not stored anywhere.
std::uint32_t ReadPakMemberAt(const rothmel::platform::file_t& file, std::uint64_t dataStart,
                              const PakIndexRecord& record, void* buffer, std::uint32_t bufferSize,
                              std::uint8_t* readBuffer);
// The same from the archive's bytes in memory (`archive`: the whole file, mapped), without a
// system call; a member reaching past those bytes gives ERROR_HANDLE_EOF.
std::uint32_t ReadPakMemberMapped(std::span<const std::uint8_t> archive, std::uint64_t dataStart,
                                  const PakIndexRecord& record, void* buffer, std::uint32_t bufferSize);

// Receives a member's bytes in order: 0 to go on, or an error number that ends the read.
using PakMemberSink = std::function<std::uint32_t(const std::uint8_t* bytes, std::uint32_t count)>;

// As ReadPakMember, handing the first `wanted` bytes (all of them for wanted >= the member's
// size) to sink in pieces of at most kPakChunkSize bytes, so that no member is held whole.
// The sink's error ends the read and is returned.
std::uint32_t StreamPakMember(_CFile& file, std::uint64_t dataStart, const PakIndexRecord& record,
                              std::uint32_t wanted, std::uint8_t* readBuffer, const PakMemberSink& sink);

// A short reason for an error number of the functions above, for the game's log and the tools.
const char* PakErrorText(std::uint32_t error);

// Decodes fields from their little-endian bytes.
PakHeader DecodePakHeader(const std::uint8_t* bytes);
PakIndexHeader DecodePakIndexHeader(const std::uint8_t* bytes);
PakIndexRecord DecodePakIndexRecord(const std::uint8_t* bytes);
