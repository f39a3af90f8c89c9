// Compressed blocks and the raw deflate stream wrapper. All compression in the game is raw
// deflate (window bits -15, memLevel 8). A compressed block is "ZF", u16 version 1, u32 plain
// size, u32 packed size and the raw deflate stream (little-endian).
#pragma once
#include <cstdint>
#include <vector>

#include <zlib.h>

#include "base/local_buffer.h"

inline constexpr std::uint32_t kZipBlockHeaderSize = 12;
inline constexpr std::uint16_t kZipBlockVersion = 1;
// Largest plain size a block may declare; larger claims are treated as damage.
inline constexpr std::uint32_t kZipBlockMaxPlainSize = 1u << 30;

// Chunk-by-chunk raw deflate or inflate with an owned output work area.
class _CZip {
public:
    enum mode_t : std::uint32_t { kNone = 0, kDeflating = 1, kInflating = 2 };

    // workSize -1: 32,768 bytes; 0: no work area.
    explicit _CZip(std::int32_t workSize = -1);
    ~_CZip();
    _CZip(const _CZip&) = delete;
    _CZip& operator=(const _CZip&) = delete;

    // Ends a running stream, empties the pending input, points the output at the work area.
    int reset();
    int begin_inflate();
    int begin_deflate(int level);
    // One codec call with the given flush mode; the bytes it produced are added to the output
    // counter and stored in produced. Returns zlib's result (0 with no stream running).
    int flush(int flushMode, std::uint32_t* produced = nullptr);
    // Feeds input; Z_BUF_ERROR when input is left pending because the output area is full.
    int write(const void* data, std::uint32_t length);
    // Delivers produced bytes: first those waiting in the work area, then runs the codec once
    // straight into the destination.
    std::uint32_t read(void* destination, std::uint32_t length);

    mode_t mode() const noexcept { return mode_; }
    z_stream& stream() noexcept { return stream_; }
    std::uint32_t output_count() const noexcept { return outputCount_; }

private:
    void point_output_at_work_area();
    void drop_consumed_input();
    std::uint32_t take_waiting_output(std::uint8_t* destination, std::uint32_t length);

    mode_t mode_ = kNone;
    z_stream stream_{};
    int lastFlush_ = Z_NO_FLUSH;
    std::vector<std::uint8_t> pending_;
    std::vector<std::uint8_t> work_;
    std::uint32_t outputCount_ = 0;
};

// Name of a zlib result code ("Ok", "Stream end", ... "Unknown error").
const char* ZlibResultName(int code);

// Compresses length bytes into a block; totalSize receives header + packed bytes. Null on
// failure (logged).
local_bytes_t ByteToZip(int level, const void* source, std::uint32_t length, std::uint32_t* totalSize);
// Inflates a block of blockLength bytes into a buffer of its plain size (followed by four zero
// bytes). Null (sizeOut 0) when the block is not a whole, undamaged version-1 block whose
// stream ends with exactly its plain size.
local_bytes_t ZipToByte(const void* block, std::uint32_t blockLength, std::uint32_t* sizeOut);
// The same into a vector, for a reader that keeps the plain bytes as they come; false (plain
// empty) on failure.
bool ZipToVector(const void* block, std::uint32_t blockLength, std::vector<std::uint8_t>& plain);
