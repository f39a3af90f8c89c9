/*
 * Decodes Ogg Vorbis from a caller's byte span by giving libvorbisfile four callbacks that act
 * like a file over that memory. Open stores the span and lets the library parse the headers
 * through the callbacks; Read then pulls PCM until the buffer is full or the stream ends. The
 * callbacks and the decoder share one state_t, whose position is the file pointer.
 */
#include "platform/audio/decoders.h"

#include <vorbis/vorbisfile.h>

#include <cstring>

namespace platform::audio {

// Breaks the build if the header's own constants ever differ from the library's, because Open
// returns the library's codes unchanged.
static_assert(OGG_EREAD == OV_EREAD && OGG_EFAULT == OV_EFAULT && OGG_ENOTVORBIS == OV_ENOTVORBIS &&
              OGG_EBADHEADER == OV_EBADHEADER && OGG_EVERSION == OV_EVERSION);

// libvorbisfile keeps this object's address as its data source, so it must stay in place while
// open; unique_ptr holds it on the heap.
struct ogg_decoder_t::state_t {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
    OggVorbis_File file{};
    bool open = false;
};

namespace {

// Whole elements only, never past the end.
std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source);
int SeekMemory(void* source, ogg_int64_t offset, int whence);
long TellMemory(void* source);
// The bytes belong to the caller, so ov_clear has nothing to release here.
int CloseMemory(void*) { return 0; }
ogg_decoder_t::state_t* StateOf(void* source);

}  // namespace

ogg_decoder_t::ogg_decoder_t() : state_(std::make_unique<state_t>()) {}

ogg_decoder_t::~ogg_decoder_t()
{
    if (state_->open) {
        ov_clear(&state_->file);
    }
}

int ogg_decoder_t::Open(std::span<const std::uint8_t> bytes)
{
    if (state_->open) {
        ov_clear(&state_->file);
        state_->open = false;
    }
    state_->bytes = bytes;
    // Opening already reads and seeks, so the span and position must be set before it.
    state_->position = 0;
    const ov_callbacks callbacks{ReadMemory, SeekMemory, CloseMemory, TellMemory};
    const int result = ov_open_callbacks(state_.get(), &state_->file, nullptr, 0, callbacks);
    // The library cleans up after a failed open itself; ov_clear is due only after a success.
    state_->open = result == 0;
    return result;
}

wave_format_t ogg_decoder_t::Format() const
{
    if (!state_->open) {
        return {};
    }
    const vorbis_info* info = ov_info(&state_->file, -1);
    if (info == nullptr || info->channels <= 0 || info->rate <= 0) {
        return {};
    }
    return MakePcmFormat(static_cast<std::uint16_t>(info->channels), static_cast<std::uint32_t>(info->rate), 16);
}

std::size_t ogg_decoder_t::Read(std::uint8_t* buffer, std::size_t size)
{
    // A gap is reported once per missing stretch; this many in a row end the stream anyway.
    constexpr int kGapsInARow = 64;
    std::size_t done = 0;
    int section = 0;
    int gaps = 0;
    while (state_->open && done < size) {
        const int wanted = static_cast<int>(std::min<std::size_t>(size - done, 4096));
        // Asks for little-endian, 2-byte, signed samples. One call may deliver less than wanted,
        // hence the loop.
        const long got = ov_read(&state_->file, reinterpret_cast<char*>(buffer + done), wanted, 0, 2, 1, &section);
        // The 64th gap in a row fails this test and, as OV_HOLE is negative, leaves through the
        // next one.
        if (got == OV_HOLE && ++gaps < kGapsInARow) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        gaps = 0;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

namespace {

ogg_decoder_t::state_t* StateOf(void* source)
{
    return static_cast<ogg_decoder_t::state_t*>(source);
}

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source)
{
    ogg_decoder_t::state_t* state = StateOf(source);
    if (size == 0) {
        return 0;
    }
    // Cannot wrap below zero, because SeekMemory keeps the position within the size.
    const std::size_t remaining = state->bytes.size() - state->position;
    // With 10 bytes left and a size of 4, 2 elements are copied and 2 bytes stay unread.
    const std::size_t elements = std::min(count, remaining / size);
    if (elements == 0)
        return 0;  // also for no bytes at all, whose data pointer may be null
    std::memcpy(out, state->bytes.data() + state->position, elements * size);
    state->position += elements * size;
    return elements;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
    ogg_decoder_t::state_t* state = StateOf(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<ogg_int64_t>(state->position);
    } else if (whence == SEEK_END) {
        base = static_cast<ogg_int64_t>(state->bytes.size());
    } else if (whence != SEEK_SET) {
        return -1;
    }
    const ogg_int64_t target = base + offset;
    if (target < 0) {
        return -1;
    }
    // A target past the end becomes the end: in 100 bytes, SEEK_SET with 150 gives 100, while
    // SEEK_END with -20 gives 80.
    state->position = static_cast<std::size_t>(std::min<ogg_int64_t>(target, static_cast<ogg_int64_t>(state->bytes.size())));
    return 0;
}

long TellMemory(void* source)
{
    // After a seek to the end this is how the library learns the stream's length.
    return static_cast<long>(StateOf(source)->position);
}

}  // namespace

}  // namespace platform::audio
