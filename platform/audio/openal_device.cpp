/*
 * Plays PCM buffers through streaming OpenAL sources. Play converts the first chunks of a buffer's
 * memory, starts the source and registers the buffer with the device; the feeder thread then calls
 * Service about every 10 ms to recycle finished AL buffers and queue new ones until the sound ends
 * or is stopped. A buffer's playback state is under its own lock_ and the watch list under another
 * lock; the two are not held together. Buffers own the device and the feeder refers to buffers
 * weakly, so the device lives until its last user lets go.
 */
#include "platform/audio/audio_device.h"
#include "platform/audio/sound_buffer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::audio {
namespace {

// AL_SOFT_direct_channels: stereo data goes to the speakers unvirtualised.
constexpr ALenum kDirectChannels = 0x1033;
constexpr auto kFeedPeriod = std::chrono::milliseconds(10);

// What the feeder thread works on. It is shared with the thread, so the device can be destroyed
// from the feeder itself (when the feeder drops the last buffer, which holds the last device
// reference) without the thread touching freed memory.
struct feeder_state_t {
    std::mutex lock;
    std::condition_variable wake;
    std::vector<std::weak_ptr<sound_buffer_t>> watched;
    bool stopping = false;
};

class openal_device_t final : public audio_device_t {
public:
    openal_device_t(ALCdevice* device, ALCcontext* context)
        : device_(device), context_(context), state_(std::make_shared<feeder_state_t>())
    {
        // The thread captures its own reference to the state and Feed is static, so neither
        // depends on this object staying alive.
        feeder_ = std::thread([state = state_] { Feed(*state); });
    }

    ~openal_device_t() override
    {
        {
            std::lock_guard guard(state_->lock);
            state_->stopping = true;
        }
        state_->wake.notify_all();
        // No buffer is alive any more (each holds a device reference), so a feeder that runs this
        // destructor itself only finds expired entries afterwards and leaves its loop.
        if (feeder_.get_id() == std::this_thread::get_id()) {
            feeder_.detach();
        } else {
            // The feeder makes AL calls for its buffers, so it has to be finished before the
            // context goes.
            feeder_.join();
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string Name() const override
    {
        const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        return name != nullptr ? name : "OpenAL Soft";
    }

    bool LibraryVersion(std::uint16_t (&parts)[4]) const override
    {
        const ALchar* version = alGetString(AL_VERSION);
        return version != nullptr && ParseLibraryVersion(version, parts);
    }

    void SetMasterGain(float gain) override { alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f)); }

    void Watch(const std::shared_ptr<sound_buffer_t>& buffer) override
    {
        {
            std::lock_guard guard(state_->lock);
            state_->watched.push_back(buffer);
        }
        state_->wake.notify_all();
    }

private:
    static void Feed(feeder_state_t& state)
    {
        std::unique_lock guard(state.lock);
        while (!state.stopping) {
            // Only stopping ends the wait early. A buffer added meanwhile waits for the turn, as
            // Play has already queued its first chunks.
            state.wake.wait_for(guard, kFeedPeriod, [&state] { return state.stopping; });
            if (state.stopping) {
                break;
            }
            std::vector<std::weak_ptr<sound_buffer_t>> turn;
            turn.swap(state.watched);
            // Released during the turn: if the shared_ptr below is the last one, the buffer and
            // perhaps the device are destroyed here, and ~openal_device_t locks this same mutex.
            guard.unlock();
            std::vector<std::weak_ptr<sound_buffer_t>> keep;
            for (std::weak_ptr<sound_buffer_t>& weak : turn) {
                // A buffer that is gone or no longer playing falls off the list; the next Play
                // adds it again.
                if (std::shared_ptr<sound_buffer_t> buffer = weak.lock(); buffer && buffer->Service()) {
                    keep.push_back(std::move(weak));
                }
            }
            guard.lock();
            // Buffers that started while this turn ran were added to the list meanwhile.
            state.watched.insert(state.watched.end(), keep.begin(), keep.end());
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::shared_ptr<feeder_state_t> state_;
    std::thread feeder_;
};

// Ties a queued AL buffer to the stretch of data_ it was converted from, so that PlayPosition can
// map samples back to bytes.
struct chunk_t {
    std::uint32_t offset;
    std::uint32_t bytes;
    ALuint buffer;
};

class openal_buffer_t final : public sound_buffer_t {
public:
    openal_buffer_t(std::shared_ptr<audio_device_t> device, std::uint32_t flags, const wave_format_t& format,
                    std::uint32_t bytes, ALuint source)
        : device_(std::move(device)), flags_(flags), format_(format), data_(bytes, Silence(format)), source_(source)
    {
        // One chunk is 40 ms and four are kept queued. At 22050 Hz with a blockAlign of 4 that is
        // 882 frames, 3528 bytes a chunk and 14112 bytes ahead. The minimum of one frame matters
        // for rates under 25, where Fill would otherwise queue nothing.
        const std::uint32_t frames = std::max<std::uint32_t>(1, format.samplesPerSec / 25);
        chunkBytes_ = frames * format.blockAlign;
        aheadBytes_ = chunkBytes_ * 4;
    }

    ~openal_buffer_t() override
    {
        std::lock_guard guard(lock_);
        // The source has to go first: AL refuses to delete buffers that are still attached to one.
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        for (const chunk_t& chunk : chunks_) {
            pool_.push_back(chunk.buffer);
        }
        if (!pool_.empty()) {
            alDeleteBuffers(static_cast<ALsizei>(pool_.size()), pool_.data());
        }
    }

    std::uint32_t Flags() const override { return flags_; }
    const wave_format_t& Format() const override { return format_; }
    std::uint32_t Size() const override { return static_cast<std::uint32_t>(data_.size()); }

    // Hands out pointers straight into data_, split where the range passes the end. With a size of
    // 1000, offset 900 and 300 bytes give 100 bytes at 900 and 200 at the start. Writes are heard
    // once Queue converts that stretch; chunks already queued keep the old sound.
    HRESULT Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes, void** second,
                 std::uint32_t* secondBytes) override
    {
        const std::uint32_t size = Size();
        if (first == nullptr || firstBytes == nullptr || offset >= size || bytes > size) {
            return DSERR_INVALIDPARAM;
        }
        const std::uint32_t head = std::min(bytes, size - offset);
        *first = data_.data() + offset;
        *firstBytes = head;
        if (second != nullptr && secondBytes != nullptr) {
            *second = bytes > head ? data_.data() : nullptr;
            *secondBytes = bytes - head;
        } else if (bytes > head) {
            return DSERR_INVALIDPARAM;
        }
        return DS_OK;
    }

    HRESULT Unlock(void*, std::uint32_t, void*, std::uint32_t) override { return DS_OK; }

    HRESULT Play(std::uint32_t flags) override
    {
        {
            std::lock_guard guard(lock_);
            looping_ = (flags & DSBPLAY_LOOPING) != 0;
            // While playing, a further Play changes just the loop flag and does not restart the
            // sound.
            if (playing_) {
                return DS_OK;
            }
            playing_ = true;
            Fill();
            alSourcePlay(source_);
            if (alGetError() != AL_NO_ERROR) {
                Halt();
                return DSERR_GENERIC;
            }
        }
        // Called after lock_ is released, so no thread waits for the list's lock while holding a
        // buffer's.
        device_->Watch(shared_from_this());
        return DS_OK;
    }

    HRESULT Stop() override
    {
        std::lock_guard guard(lock_);
        if (playing_) {
            // Catches up first: if the sound has just ended, this sets readPos_ to 0 and the next
            // Play starts over.
            ServiceLocked();
            // Must be read before Halt clears the chunks it is computed from. Storing it makes
            // Play resume at what was heard, not at the later point that filling had reached.
            const std::uint32_t position = PlayPosition();
            Halt();
            readPos_ = position;
        }
        return DS_OK;
    }

    HRESULT GetStatus(std::uint32_t& status) override
    {
        std::lock_guard guard(lock_);
        // Without this, a sound that ended since the feeder's last turn would still be reported as
        // playing.
        ServiceLocked();
        status = playing_ ? (DSBSTATUS_PLAYING | (looping_ ? DSBSTATUS_LOOPING : 0)) : 0;
        return DS_OK;
    }

    HRESULT GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) override
    {
        std::lock_guard guard(lock_);
        ServiceLocked();
        if (play != nullptr) {
            *play = PlayPosition();
        }
        if (write != nullptr) {
            *write = readPos_ % Size();
        }
        return DS_OK;
    }

    HRESULT SetCurrentPosition(std::uint32_t position) override
    {
        std::lock_guard guard(lock_);
        if (position >= Size()) {
            return DSERR_INVALIDPARAM;
        }
        // Rounds down to a whole frame: with a blockAlign of 4, 1003 becomes 1000.
        position -= position % format_.blockAlign;
        if (!playing_) {
            readPos_ = position;
            return DS_OK;
        }
        // Drops the chunks queued from the old place. lock_ is held throughout, so the feeder does
        // not see playing_ false in between and keeps the buffer listed.
        Halt();
        readPos_ = position;
        playing_ = true;
        Fill();
        alSourcePlay(source_);
        return DS_OK;
    }

    HRESULT SetVolume(std::int32_t volume) override
    {
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard guard(lock_);
        volume_ = volume;
        alSourcef(source_, AL_GAIN, AttenuationToGain(volume));
        return DS_OK;
    }

    HRESULT GetVolume(std::int32_t& volume) const override
    {
        std::lock_guard guard(lock_);
        volume = volume_;
        return DS_OK;
    }

    HRESULT SetPan(std::int32_t pan) override
    {
        if ((flags_ & DSBCAPS_CTRLPAN) == 0) {
            return DSERR_CONTROLUNAVAIL;
        }
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) {
            return DSERR_INVALIDPARAM;
        }
        // The gains take effect in Queue, so up to about 160 ms already queued keeps the old pan.
        std::lock_guard guard(lock_);
        // Pan attenuates the other side only, by |pan| hundredths of a decibel.
        leftGain_ = pan > 0 ? AttenuationToGain(-pan) : 1.0f;
        rightGain_ = pan < 0 ? AttenuationToGain(pan) : 1.0f;
        return DS_OK;
    }

    bool Service() override
    {
        std::lock_guard guard(lock_);
        ServiceLocked();
        return playing_;
    }

private:
    static std::uint8_t Silence(const wave_format_t& format) { return format.bitsPerSample == 8 ? 0x80 : 0; }

    void ServiceLocked()
    {
        if (!playing_) {
            return;
        }
        // Reclaim comes first, because Fill counts what is left in chunks_ to decide how much to
        // add.
        Reclaim();
        Fill();
        ALint state = AL_STOPPED;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            return;
        }
        if (chunks_.empty()) {
            // Played to the end: stopped, and the next play starts from the beginning.
            Halt();
            readPos_ = 0;
            return;
        }
        alSourcePlay(source_);  // ran dry for a moment: go on with what is queued
    }

    void Reclaim()
    {
        ALint processed = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        // AL finishes buffers in queue order, so the one it returns is the front of chunks_.
        for (; processed > 0 && !chunks_.empty(); --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source_, 1, &buffer);
            pool_.push_back(buffer);
            chunks_.pop_front();
        }
    }

    std::uint32_t QueuedBytes() const
    {
        std::uint32_t total = 0;
        for (const chunk_t& chunk : chunks_) {
            total += chunk.bytes;
        }
        return total;
    }

    // Queues chunks from readPos_ until aheadBytes_ are waiting. A one-shot sound ends with a
    // shorter chunk: 10000 bytes in chunks of 3528 go as 3528, 3528 and 2944. A looping one uses
    // full chunks that may wrap, even several times: with 1000 bytes, readPos_ moves from 0 to
    // 3528 % 1000 = 528.
    void Fill()
    {
        const std::uint32_t size = Size();
        while (QueuedBytes() < aheadBytes_) {
            // A looping sound gets here when Play switched it from one-shot after its data had
            // been queued to the end.
            if (readPos_ >= size) {
                if (!looping_) {
                    return;
                }
                readPos_ = 0;
            }
            const std::uint32_t bytes = looping_ ? chunkBytes_ : std::min(chunkBytes_, size - readPos_);
            Queue(readPos_, bytes);
            readPos_ += bytes;
            if (looping_) {
                readPos_ %= size;
            }
        }
    }

    // Converts bytes from `offset` (wrapping at the end) to 16-bit stereo with the pan gains.
    void Queue(std::uint32_t offset, std::uint32_t bytes)
    {
        const std::uint32_t frames = bytes / format_.blockAlign;
        converted_.resize(static_cast<std::size_t>(frames) * 2);
        std::uint32_t at = offset;
        for (std::uint32_t frame = 0; frame < frames; ++frame) {
            const std::uint8_t* p = data_.data() + at;
            float left = Sample(p);
            float right = format_.channels == 2 ? Sample(p + format_.bitsPerSample / 8) : left;
            converted_[frame * 2] = static_cast<std::int16_t>(std::clamp(left * leftGain_, -32768.0f, 32767.0f));
            converted_[frame * 2 + 1] = static_cast<std::int16_t>(std::clamp(right * rightGain_, -32768.0f, 32767.0f));
            // Create admits whole frames only, so this step lands exactly on the end before it
            // wraps.
            at += format_.blockAlign;
            if (at >= Size()) {
                at = 0;
            }
        }
        ALuint buffer = 0;
        if (pool_.empty()) {
            alGenBuffers(1, &buffer);
        } else {
            buffer = pool_.back();
            pool_.pop_back();
        }
        // AL copies the samples, so converted_ can be reused for the next chunk at once.
        alBufferData(buffer, AL_FORMAT_STEREO16, converted_.data(),
                     static_cast<ALsizei>(converted_.size() * sizeof(std::int16_t)),
                     static_cast<ALsizei>(format_.samplesPerSec));
        alSourceQueueBuffers(source_, 1, &buffer);
        chunks_.push_back({offset, bytes, buffer});
    }

    // Brings both depths to the 16-bit scale. 8-bit data is unsigned around 128: 0 gives -32768,
    // 128 gives 0 and 255 gives 32512. 16-bit data is signed and little-endian: FF FF gives -1.
    float Sample(const std::uint8_t* p) const
    {
        if (format_.bitsPerSample == 8) {
            return static_cast<float>((static_cast<int>(p[0]) - 128) * 256);
        }
        return static_cast<float>(static_cast<std::int16_t>(p[0] | (p[1] << 8)));
    }

    // AL_SAMPLE_OFFSET counts frames from the start of the queue, finished buffers included, so
    // the walk begins at the front of chunks_. With chunks of 882 frames at offsets 0 and 3528 and
    // a blockAlign of 4, frame 1000 lies 118 into the second: 3528 + 472 = 4000. The modulo covers
    // a looping chunk that wraps.
    std::uint32_t PlayPosition() const
    {
        if (!playing_ || chunks_.empty()) {
            return readPos_ % Size();
        }
        ALint frames = 0;
        alGetSourcei(source_, AL_SAMPLE_OFFSET, &frames);
        std::uint32_t left = static_cast<std::uint32_t>(std::max(frames, 0));
        for (const chunk_t& chunk : chunks_) {
            const std::uint32_t chunkFrames = chunk.bytes / format_.blockAlign;
            if (left < chunkFrames) {
                return (chunk.offset + left * format_.blockAlign) % Size();
            }
            left -= chunkFrames;
        }
        return readPos_ % Size();
    }

    // Stops the source and takes back every queued buffer.
    void Halt()
    {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        for (const chunk_t& chunk : chunks_) {
            pool_.push_back(chunk.buffer);
        }
        chunks_.clear();
        // readPos_ is left as it is; callers that want another starting point set it after this.
        playing_ = false;
        alGetError();
    }

    // Declared first and therefore released last, so the AL calls in the destructor still have a
    // context.
    std::shared_ptr<audio_device_t> device_;
    const std::uint32_t flags_;
    const wave_format_t format_;
    std::vector<std::uint8_t> data_;
    ALuint source_;
    mutable std::mutex lock_;
    std::deque<chunk_t> chunks_;
    std::vector<ALuint> pool_;
    std::vector<std::int16_t> converted_;
    std::uint32_t chunkBytes_ = 0;
    std::uint32_t aheadBytes_ = 0;
    std::uint32_t readPos_ = 0;
    bool playing_ = false;
    bool looping_ = false;
    std::int32_t volume_ = 0;
    float leftGain_ = 1.0f;
    float rightGain_ = 1.0f;
};

}  // namespace

std::string audio_device_t::DefaultDeviceDescription()
{
    const ALCchar* name = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    std::string text = name != nullptr && *name != '\0' ? "default output device \"" + std::string(name) + "\""
                                                        : std::string("default output device (none offered)");
    if (const char* drivers = std::getenv("ALSOFT_DRIVERS"); drivers != nullptr && *drivers != '\0') {
        text += " of the drivers \"" + std::string(drivers) + "\"";
    }
    return text;
}

// For "1.1 ALSOFT 1.22.2" the parts become 1, 22, 2 and 0. A number above 65535 ends the reading
// just as a letter does, and parts is written only on success.
bool ParseLibraryVersion(std::string_view text, std::uint16_t (&parts)[4])
{
    constexpr std::string_view kImplementation = " ALSOFT ";
    const std::size_t at = text.find(kImplementation);
    if (at == std::string_view::npos) {
        return false;
    }
    const char* next = text.data() + at + kImplementation.size();
    const char* const end = text.data() + text.size();
    std::uint16_t read[4] = {};
    int count = 0;
    while (count < 4) {
        const auto [stop, error] = std::from_chars(next, end, read[count]);
        if (error != std::errc() || stop == next) {
            break;
        }
        ++count;
        next = stop;
        if (next == end || *next != '.') {
            break;
        }
        ++next;
    }
    if (count < 2) {
        return false;
    }
    std::copy(std::begin(read), std::end(read), parts);
    return true;
}

std::shared_ptr<audio_device_t> audio_device_t::Open(HRESULT& result)
{
    static std::mutex lock;
    // Weak, so callers share one device while somebody holds it, and a later call opens a new one.
    static std::weak_ptr<audio_device_t> current;
    std::lock_guard guard(lock);
    if (std::shared_ptr<audio_device_t> device = current.lock()) {
        result = DS_OK;
        return device;
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        result = DSERR_NODRIVER;
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // The current context applies to the whole process, so the feeder thread uses it without any
    // setup of its own.
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        result = DSERR_NODRIVER;
        return nullptr;
    }
    auto opened = std::make_shared<openal_device_t>(device, context);
    current = opened;
    result = DS_OK;
    return opened;
}

HRESULT sound_buffer_t::Create(const std::shared_ptr<audio_device_t>& device, std::uint32_t flags,
                               const wave_format_t& format, std::uint32_t bytes, std::shared_ptr<sound_buffer_t>& out)
{
    out.reset();
    if (!device) {
        return DSERR_INVALIDCALL;
    }
    if (!IsPlayablePcm(format)) {
        return DSERR_BADFORMAT;
    }
    if (bytes < format.blockAlign || bytes % format.blockAlign != 0) {
        return DSERR_INVALIDPARAM;
    }
    // Discards an older error so that the check below speaks for this source alone.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        return DSERR_ALLOCATED;
    }
    // Fixed at the listener's own position, so distance and direction do not alter the sound.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    if (alIsExtensionPresent("AL_SOFT_direct_channels")) {
        alSourcei(source, kDirectChannels, AL_TRUE);
    }
    try {
        // The buffer owns the source once it is constructed. If construction throws, its
        // destructor does not run, so the handler deletes the source.
        out = std::make_shared<openal_buffer_t>(device, flags, format, bytes, source);
    } catch (const std::bad_alloc&) {
        alDeleteSources(1, &source);
        return DSERR_OUTOFMEMORY;
    }
    return DS_OK;
}

}  // namespace platform::audio
