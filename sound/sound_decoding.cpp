// Decoding of the sound files the game plays, into PCM in memory.
#include "sound/sound_device.h"

#include "base/any_kind_read.h"
#include "base/debug_log.h"
#include "base/localized_path.h"
#include "platform/audio/decoders.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

using namespace platform::audio;

namespace {

// Bytes loaded beyond a limit so that the chunks before a wave file's data fit.
constexpr std::uint32_t kHeaderAllowance = 4096;

// A load that may hold just the front of a file: `size` counts the bytes in memory and `fileSize`
// those of the whole file, so `size < fileSize` marks a partial load.
struct loaded_file_t {
    local_bytes_t bytes;
    std::uint32_t size = 0;
    std::uint64_t fileSize = 0;
    std::span<const std::uint8_t> view() const { return {bytes.get(), size}; }
};

// A `maximum` of 0 loads the whole file. A later call with the same `out` replaces its bytes,
// which ends spans taken from view() before.
bool LoadSoundFile(const ResolvedPath& path, std::uint32_t maximum, loaded_file_t& out)
{
    // A sound loads on a worker that a never-ending read cannot hold up the game with.
    out.bytes = ReadWholeFileAnyKind(path, &out.size, maximum);
    if (!out.bytes) {
        return false;
    }
    // The loaded size stands in for the file size unless a limited load finds the real one; if
    // LocateFile fails, the file counts as complete and no longer load is tried.
    out.fileSize = out.size;
    ArchiveFindData found;
    std::uint32_t where = kFoundOnDisk;
    if (maximum != 0 && LocateFile(path.path, &found, &where, true)) {
        out.fileSize = found.size;
    }
    return true;
}

// Bytes to load for a part of a file: the limit beyond a header, within what a load can ask.
std::uint32_t PartLength(std::uint32_t limit, std::uint64_t header)
{
    // The sum is made in 64 bits: a limit of 0xFFFFF000 plus 4096 would wrap to 0 in 32 bits, and
    // 0 asks for the whole file.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(limit + header, std::numeric_limits<std::uint32_t>::max()));
}

// A wave file loaded in part holds its header and `limit` bytes after it: chunks before the data
// larger than the allowance need a longer load.
bool LoadWaveHeader(const ResolvedPath& path, std::uint32_t limit, loaded_file_t& file)
{
    std::uint64_t header = kHeaderAllowance;
    // Each round asks the parser how long the header is, judged from the bytes present, and stops
    // once the load had room for it or the file is complete.
    while (file.size < file.fileSize) {
        const std::uint64_t needed = WaveHeaderLength(file.view(), file.fileSize);
        if (needed <= header) {
            return true;
        }
        // At least doubled, so that many chunks take few loads.
        header = std::max(needed, header * 2);
        if (!LoadSoundFile(path, PartLength(limit, header), file)) {
            return false;
        }
    }
    return true;
}

// The length test comes first, so that a file shorter than the tag is a mismatch and not a read
// past its end.
bool StartsWith(std::span<const std::uint8_t> bytes, const char* tag)
{
    const std::size_t length = std::strlen(tag);
    return bytes.size() >= length && std::memcmp(bytes.data(), tag, length) == 0;
}

// An MPEG audio frame opens with eleven set bits: FF FB passes, as FB & E0 is E0, while FF D8
// fails, as D8 & E0 is C0.
bool IsMpegSync(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
}

// Where the audio starts after a leading ID3v2 tag; 0 when there is none or it claims more
// than the file holds.
std::size_t SkipId3v2(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 10 || !StartsWith(bytes, "ID3")) {
        return 0;
    }
    // The tag size has seven bits to a byte: 00 00 02 01 is 2 * 128 + 1 = 257, and the ten header
    // bytes, which it leaves out, put the audio at 267.
    const std::size_t size = (static_cast<std::size_t>(bytes[6] & 0x7F) << 21) |
                             (static_cast<std::size_t>(bytes[7] & 0x7F) << 14) |
                             (static_cast<std::size_t>(bytes[8] & 0x7F) << 7) | (bytes[9] & 0x7F);
    const std::size_t end = size + 10;
    return end < bytes.size() ? end : 0;
}

const char* AcmErrorText(int code)
{
    // The order of the texts is their meaning: code 1 is the first entry, code 7 the seventh,
    // "memory allocation error.". A text put in the middle shifts those after it.
    static constexpr const char* kTexts[] = {
        "unspecified error.",        "device ID out of range.",
        "driver failed enable.",     "device already allocated.",
        "device handle is invalid.", "no device driver present.",
        "memory allocation error.",  "function isn't supported.",
        "error value out of range.", "invalid flag passed.",
        "invalid parameter passed.", "handle being used.",
        "specified alias not found.", "bad registry database.",
        "registry key not found.",   "registry read error.",
        "registry write error.",     "registry delete error.",
        "registry value not found.", "driver does not call DriverCallback.",
        "more data to be returned.",
    };
    if (code >= 1 && code <= static_cast<int>(std::size(kTexts))) {
        return kTexts[code - 1];
    }
    switch (code) {
    case 512:
        return "The requested operation cannot be performed.";
    case 513:
        return "busy.";
    case 514:
        return "The stream header specified in pash is currently not prepared.";
    case 515:
        return "The user chose the Cancel button or the Close command on the System menu to close the dialog box.";
    default:
        return "unknown error.";
    }
}

const char* OggErrorText(int code)
{
    switch (code) {
    case OGG_EVERSION:
        return "Vorbis version mismatch.";
    case OGG_EBADHEADER:
        return "Invalid Vorbis bitstream header.";
    case OGG_ENOTVORBIS:
        return "Bitstream does not contain any Vorbis data.";
    case OGG_EFAULT:
        return "Internal logic fault; indicates a bug or heap/stack corruption.";
    case OGG_EREAD:
        return "A read from media returned an error.";
    default:
        return "unknown error.";
    }
}

// Returns the bytes of real audio, at most `limit` when that is not 0, and 0 on a decoder error,
// which leaves `format` and `data` untouched.
std::uint32_t DecodeMpeg(std::span<const std::uint8_t> audio, const std::u16string& name, wave_format_t* format,
                         std::vector<std::uint8_t>* data, std::uint32_t limit)
{
    // A trailing ID3v1 tag is not audio.
    if (audio.size() >= 128 && std::memcmp(audio.data() + audio.size() - 128, "TAG", 3) == 0) {
        audio = audio.first(audio.size() - 128);
    }
    wave_format_t decodedFormat;
    std::vector<std::uint8_t> pcm;
    // The whole stream is decoded whatever the limit; the limit only cuts the result afterwards.
    const int error = DecodeMpegAudio(audio, decodedFormat, pcm);
    if (error != 0) {
        DebugPrintfW(u"%S:ACM Error(%s): %S", "varneth", name.c_str(), AcmErrorText(error));
        return 0;
    }
    // With a limit of 1000 and 600 bytes decoded, 600 is returned but `data` gets 1000 bytes, the
    // last 400 silent; with 5000 decoded both are 1000.
    const auto length = static_cast<std::uint32_t>(limit != 0 ? std::min<std::size_t>(pcm.size(), limit) : pcm.size());
    if (format != nullptr) {
        *format = decodedFormat;
    }
    if (data != nullptr) {
        pcm.resize(limit != 0 ? limit : length, 0);
        *data = std::move(pcm);
    }
    return length;
}

constexpr std::size_t kOggStep = 64 * 1024;

// Decodes the stream, or up to a limit (not 0), into `data`, growing it with what the stream
// yields; a limited decode is padded with silence to the limit. The bytes decoded.
std::uint32_t ReadOgg(ogg_decoder_t& decoder, std::vector<std::uint8_t>& data, std::uint32_t limit)
{
    // Without a limit the decode stops at the largest size the 32-bit result can express.
    const std::size_t wanted = limit != 0 ? limit : std::numeric_limits<std::uint32_t>::max();
    data.clear();
    while (data.size() < wanted) {
        const std::size_t at = data.size();
        const std::size_t step = std::min<std::size_t>(kOggStep, wanted - at);
        // The vector grows by a full step before the read and is cut back to what arrived. A short
        // read counts as the end of the stream, so this relies on Read filling the request while
        // data lasts.
        data.resize(at + step);
        const std::size_t got = decoder.Read(data.data() + at, step);
        data.resize(at + got);
        if (got < step) {
            break;
        }
    }
    const auto decoded = static_cast<std::uint32_t>(data.size());
    if (limit != 0) {
        data.resize(limit, 0);
    }
    return decoded;
}

// The bytes the whole stream decodes to, without keeping them.
std::uint32_t CountOgg(ogg_decoder_t& decoder)
{
    // One scratch block is overwritten by each read, so counting a long stream takes no more
    // memory than a short one.
    std::vector<std::uint8_t> scratch(kOggStep);
    std::uint64_t total = 0;
    while (const std::size_t got = decoder.Read(scratch.data(), scratch.size())) {
        total += got;
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(total, std::numeric_limits<std::uint32_t>::max()));
}

std::uint32_t DecodeOgg(std::span<const std::uint8_t> bytes, const std::u16string& name, wave_format_t* format,
                        std::vector<std::uint8_t>* data, std::uint32_t limit)
{
    ogg_decoder_t decoder;
    int error = decoder.Open(bytes);
    // A stream that opens but has a format the player cannot use is reported as a bad header. The
    // format is looked at only after a successful open.
    if (error == 0 && !IsPlayablePcm(decoder.Format())) {
        error = OGG_EBADHEADER;
    }
    if (error != 0) {
        DebugPrintfW(u"%S:Ogg/Vorbis Error(%s): %S", "varneth", name.c_str(), OggErrorText(error));
        return 0;
    }
    if (format != nullptr) {
        *format = decoder.Format();
    }
    // With no data wanted, a limit is returned as it stands, without decoding; the stream itself
    // may be shorter.
    if (data == nullptr && limit != 0) {
        return limit;
    }
    // The size is what the stream really yields: the length its last page claims is wrong for a
    // cut or damaged file.
    return data != nullptr ? ReadOgg(decoder, *data, limit) : CountOgg(decoder);
}

// Given a limit, the result is that limit even if the file has fewer samples, unlike DecodeMpeg
// and ReadOgg, which return what they decoded.
std::uint32_t DecodeWave(const loaded_file_t& file, const std::u16string& name, wave_format_t* format,
                         std::vector<std::uint8_t>* data, std::uint32_t limit)
{
    wave_layout_t layout;
    std::string error;
    if (!ParseWaveHeader(file.view(), file.fileSize, layout, error)) {
        LogWaveError(name, error);
        return 0;
    }
    if (format != nullptr) {
        *format = layout.format;
    }
    const std::uint32_t result = limit != 0 ? limit : layout.dataSize;
    if (result == 0) {
        LogWaveError(name, "no samples");
        return 0;
    }
    if (data != nullptr) {
        // Eight-bit PCM is unsigned and rests at 0x80; zeros there would be a full negative swing.
        const std::uint8_t silence = layout.format.bitsPerSample == 8 ? 0x80 : 0;
        data->assign(result, silence);
        // The file can end before the data its header announces. With a limit of 1000, 800 data
        // bytes at offset 44 and 644 bytes loaded, 600 are copied and 400 stay silent.
        const std::size_t present = file.size > layout.dataOffset ? file.size - layout.dataOffset : 0;
        const std::size_t copied = std::min<std::size_t>({layout.dataSize, result, present});
        std::copy_n(file.bytes.get() + layout.dataOffset, copied, data->begin());
    }
    return result;
}

// Scales the samples in place, for 8 and 16 bits only. Silence maps to itself at either width, so
// padding can go through as well.
void ApplyGain(std::vector<std::uint8_t>& data, const wave_format_t& format, double gain)
{
    if (gain == 1.0 || format.formatTag != WAVE_FORMAT_PCM) {
        return;
    }
    if (format.bitsPerSample == 16) {
        for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
            const auto sample = static_cast<std::int16_t>(data[i] | (data[i + 1] << 8));
            // The clamp precedes the cut to 16 bits: 20000 at gain 2 becomes 32767, where 40000
            // would wrap to -25536.
            const auto scaled = static_cast<std::int32_t>(std::clamp(sample * gain, -32768.0, 32767.0));
            data[i] = static_cast<std::uint8_t>(scaled & 0xFF);
            data[i + 1] = static_cast<std::uint8_t>((scaled >> 8) & 0xFF);
        }
    } else if (format.bitsPerSample == 8) {
        for (std::uint8_t& sample : data) {
            // The gain works on the distance from the middle, 128: a sample of 200 at gain 0.5
            // becomes 128 + 36 = 164.
            sample = static_cast<std::uint8_t>(std::clamp(128.0 + (sample - 128.0) * gain, 0.0, 255.0));
        }
    }
}

}  // namespace

// Picks the decoder by the file's first bytes, not its extension. Returns a length in bytes, or 0
// on failure; a null `data` asks for the length and format alone.
std::uint32_t DecodeSoundFile(std::u16string_view fileName, wave_format_t* format, std::vector<std::uint8_t>* data,
                              std::uint32_t limit, double gain)
{
    const std::u16string name(fileName);
    ResolvedPath path;
    ResolveLocalizedPath(path, name, nullptr);
    // Only a request for all the data needs the whole file from the start; others begin with the
    // limit plus the header allowance.
    const bool partial = limit != 0 || data == nullptr;
    loaded_file_t file;
    if (!LoadSoundFile(path, partial ? PartLength(limit, kHeaderAllowance) : 0, file)) {
        return 0;
    }
    std::span<const std::uint8_t> bytes = file.view();
    const bool compressed = StartsWith(bytes, "ID3") || StartsWith(bytes, "Ogg") || IsMpegSync(bytes);
    if (compressed && file.size < file.fileSize) {
        // Compressed files decode from the whole file.
        if (!LoadSoundFile(path, 0, file)) {
            return 0;
        }
    } else if (!compressed && !LoadWaveHeader(path, limit, file)) {
        return 0;
    }
    // The view is taken again because a reload may have replaced the bytes the earlier one points
    // into.
    bytes = file.view();
    wave_format_t decodedFormat;
    std::uint32_t result = 0;
    // Without a tag the start is 0, so tagged and plain MPEG files take the same branch. What is
    // neither MPEG nor Ogg goes to the wave parser, which logs what it cannot read.
    const std::size_t audioStart = SkipId3v2(bytes);
    if (IsMpegSync(bytes.subspan(audioStart))) {
        result = DecodeMpeg(bytes.subspan(audioStart), name, &decodedFormat, data, limit);
    } else if (StartsWith(bytes, "Ogg")) {
        result = DecodeOgg(bytes, name, &decodedFormat, data, limit);
    } else {
        result = DecodeWave(file, name, &decodedFormat, data, limit);
    }
    // The local format serves the gain even when the caller passed none, and the caller's own is
    // written only on success.
    if (result != 0 && data != nullptr) {
        ApplyGain(*data, decodedFormat, gain);
    }
    if (result != 0 && format != nullptr) {
        *format = decodedFormat;
    }
    return result;
}

// The views are copied into strings because the %s and %S arguments need a terminating zero, which
// a view does not promise.
void LogWaveError(std::u16string_view fileName, std::string_view error)
{
    const std::u16string name(fileName);
    const std::string reason(error);
    DebugPrintfW(u"%S:Wave Error(%s): %S", "varneth", name.c_str(), reason.c_str());
}
