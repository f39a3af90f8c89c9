/*
 * Finds the PCM format and the sample data of a RIFF/WAVE file from its leading bytes.
 * WaveHeaderLength tells how many of those bytes are needed to reach the samples, or to see the
 * next chunk header when the data chunk is not in view yet. ParseWaveHeader walks the same chain
 * of chunks, has the format chunk checked and works out where the samples start and how many bytes
 * of them count. Both read only the bytes they are given and keep no state between calls.
 */
#include "platform/audio/decoders.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"

namespace platform::audio {
namespace {

using rothmel::platform::LoadU16;
using rothmel::platform::LoadU32;

bool ReadFormatChunk(std::span<const std::uint8_t> chunk, wave_format_t& format, std::string& error)
{
    // The fields read below end at byte 16; a longer chunk is accepted and its tail ignored.
    if (chunk.size() < 16) {
        error = "format chunk too short";
        return false;
    }
    const std::uint8_t* p = chunk.data();
    format.formatTag = LoadU16(p);
    format.channels = LoadU16(p + 2);
    format.samplesPerSec = LoadU32(p + 4);
    format.blockAlign = LoadU16(p + 12);
    format.bitsPerSample = LoadU16(p + 14);
    // The byte rate stored at offset 8 is not read; this product takes its place.
    format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
    // The fields are already filled in when a check fails, so the format means something only
    // after a true result.
    if (format.formatTag != WAVE_FORMAT_PCM) {
        error = "not PCM";
    } else if (format.channels < 1 || format.channels > 2) {
        error = "unsupported channel count " + std::to_string(format.channels);
    } else if (format.bitsPerSample != 8 && format.bitsPerSample != 16) {
        error = "unsupported bit depth " + std::to_string(format.bitsPerSample);
    } else if (format.samplesPerSec == 0) {
        error = "zero sampling rate";
    } else if (format.blockAlign != format.channels * format.bitsPerSample / 8) {
        error = "bad block alignment " + std::to_string(format.blockAlign);
    } else {
        return true;
    }
    return false;
}

}  // namespace

bool ParseWaveHeader(std::span<const std::uint8_t> head, std::uint64_t fileSize, wave_layout_t& layout,
                     std::string& error)
{
    layout = wave_layout_t{};
    // 44 is 12 bytes of RIFF header, 8 + 16 of a format chunk and 8 of a data chunk header.
    if (fileSize < 44 || head.size() < 12) {
        error = "file too short";
        return false;
    }
    if (std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    std::size_t position = 12;
    while (position + 8 <= head.size()) {
        const std::uint8_t* chunk = head.data() + position;
        const std::uint32_t size = LoadU32(chunk + 4);
        const std::size_t body = position + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The chunk may claim more than the head holds. The clipped span keeps the reads
            // inside it, and fewer than 16 bytes left are refused.
            const std::size_t available = std::min<std::size_t>(size, head.size() - body);
            if (!ReadFormatChunk(head.subspan(body, available), layout.format, error)) {
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The frame rounding below divides by blockAlign, which is known to be nonzero only
            // after ReadFormatChunk succeeded.
            if (!haveFormat) {
                error = "data before format chunk";
                return false;
            }
            layout.dataOffset = static_cast<std::uint32_t>(body);
            // A declared size beyond the end of the file is cut back. With data at 44 in a file of
            // 1047 bytes and a declared 2000, 1003 bytes are present, and 4-byte frames leave
            // 1000.
            const std::uint64_t present = fileSize > body ? fileSize - body : 0;
            std::uint64_t dataSize = std::min<std::uint64_t>(size, present);
            // Whole sample frames only.
            dataSize -= dataSize % layout.format.blockAlign;
            layout.dataSize = static_cast<std::uint32_t>(dataSize);
            return true;
        }
        // Chunks are padded to even sizes.
        position = body + size + (size & 1u);
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

std::uint64_t WaveHeaderLength(std::span<const std::uint8_t> head, std::uint64_t fileSize)
{
    if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0) {
        // Without the RIFF/WAVE signature there is no chain to follow, so no further bytes are
        // asked for.
        return head.size();
    }
    std::uint64_t position = 12;
    while (position + 8 <= head.size()) {
        const std::uint8_t* chunk = head.data() + position;
        if (std::memcmp(chunk, "data", 4) == 0) {
            return position + 8;
        }
        const std::uint32_t size = LoadU32(chunk + 4);
        position += 8 + static_cast<std::uint64_t>(size) + (size & 1u);
    }
    // The head ended before a data chunk, so the answer reaches past the next chunk header. If
    // that chunk would start at 70, the result is 78, or the file size if that is smaller.
    return std::min(position + 8, fileSize);
}

}  // namespace platform::audio
