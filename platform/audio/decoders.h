// Decoders of the sound files the game plays: wave files, Ogg Vorbis and MPEG audio, all from
// memory. They report failures as codes and texts; the callers log them.
#pragma once
#include "platform/audio/wave_format.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::audio {

// Where the samples of a wave file lie.
struct wave_layout_t {
    wave_format_t format;
    std::uint32_t dataOffset = 0;
    std::uint32_t dataSize = 0;  // clamped to the bytes the file holds
};

// Reads a RIFF/WAVE header by walking its chunks. `head` is the start of the file (at least up
// to the data chunk's header), `fileSize` the whole file's size, which bounds the data. Refuses
// files under 44 bytes, a missing "fmt " or "data" chunk, formats other than PCM, channel counts
// outside 1-2, bit depths other than 8 or 16, a zero rate or a block alignment that does not
// match; `error` then says why.
bool ParseWaveHeader(std::span<const std::uint8_t> head, std::uint64_t fileSize, wave_layout_t& layout,
                     std::string& error);

// How much of the file's start ParseWaveHeader needs: up to the end of the "data" chunk's header,
// found by walking the chunk sizes in `head`. When `head` ends first, the length that reaches the
// next chunk header (read that much and ask again); never more than `fileSize`, and `head.size()`
// when `head` is no RIFF/WAVE start.
std::uint64_t WaveHeaderLength(std::span<const std::uint8_t> head, std::uint64_t fileSize);

// Ogg Vorbis over bytes in memory; the bytes must outlive the decoder.
class ogg_decoder_t {
public:
    ogg_decoder_t();
    ~ogg_decoder_t();
    ogg_decoder_t(const ogg_decoder_t&) = delete;
    ogg_decoder_t& operator=(const ogg_decoder_t&) = delete;

    // 0 or a negative libvorbisfile code (OGG_EREAD, OGG_ENOTVORBIS, OGG_EVERSION, OGG_EBADHEADER,
    // OGG_EFAULT).
    int Open(std::span<const std::uint8_t> bytes);
    // 16-bit PCM with the stream's channels and rate.
    wave_format_t Format() const;
    // Decodes into the buffer until it is full or the stream ends; the bytes written. A gap where
    // pages are missing is passed over, so a damaged stream yields what it still holds.
    std::size_t Read(std::uint8_t* buffer, std::size_t size);

    struct state_t;  // the open stream and the read position in the bytes

private:
    std::unique_ptr<state_t> state_;
};

// libvorbisfile's error codes, under names of our own (the library's are macros).
inline constexpr int OGG_EREAD = -128;
inline constexpr int OGG_EFAULT = -129;
inline constexpr int OGG_ENOTVORBIS = -132;
inline constexpr int OGG_EBADHEADER = -133;
inline constexpr int OGG_EVERSION = -134;

// MPEG audio (layers 1-3) decoded from memory to 16-bit PCM. Returns 0 on success, else the
// code of the audio-compression error table it corresponds to (7 for memory, 1 otherwise).
int DecodeMpegAudio(std::span<const std::uint8_t> bytes, wave_format_t& format, std::vector<std::uint8_t>& pcm);

// Layer-3 frame header facts, as the compressed-source format describes a file.
struct mpeg_frame_info_t {
    int version = 0;  // 1 MPEG-1, 2 MPEG-2, 25 MPEG-2.5
    int layer = 0;
    int bitRate = 0;  // kbit/s
    int sampleRate = 0;
    int channels = 0;
};
bool ParseMpegFrameHeader(std::span<const std::uint8_t> bytes, mpeg_frame_info_t& info);

}  // namespace platform::audio
