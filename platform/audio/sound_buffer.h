// A secondary sound buffer in the DirectSound manner: PCM bytes in memory with volume, pan,
// play once or looping from the current position, stop keeping the position, a play cursor in
// bytes and Lock/Unlock access for writers that stream into it.
#pragma once
#include "platform/audio/wave_format.h"

#include <cstdint>
#include <memory>

namespace platform::audio {

class audio_device_t;

class sound_buffer_t : public std::enable_shared_from_this<sound_buffer_t> {
public:
    // A buffer of `bytes` bytes of silence in a playable PCM format (DSERR_BADFORMAT otherwise,
    // DSERR_INVALIDPARAM for a size that holds no whole frame).
    static HRESULT Create(const std::shared_ptr<audio_device_t>& device, std::uint32_t flags,
                          const wave_format_t& format, std::uint32_t bytes, std::shared_ptr<sound_buffer_t>& out);

    virtual ~sound_buffer_t() = default;

    virtual std::uint32_t Flags() const = 0;
    virtual const wave_format_t& Format() const = 0;
    virtual std::uint32_t Size() const = 0;

    // Up to two regions that together cover `bytes` bytes from `offset`, wrapping at the end.
    // The memory stays valid for the buffer's life; writers keep to the part behind the play
    // cursor, as they would on a hardware buffer.
    virtual HRESULT Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes,
                         void** second, std::uint32_t* secondBytes) = 0;
    virtual HRESULT Unlock(void* first, std::uint32_t firstBytes, void* second, std::uint32_t secondBytes) = 0;

    // From the current position; DSBPLAY_LOOPING wraps at the end instead of stopping.
    virtual HRESULT Play(std::uint32_t flags) = 0;
    // Stops and keeps the position.
    virtual HRESULT Stop() = 0;
    virtual HRESULT GetStatus(std::uint32_t& status) = 0;
    virtual HRESULT GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) = 0;
    virtual HRESULT SetCurrentPosition(std::uint32_t position) = 0;
    // Hundredths of a decibel, -10000 .. 0.
    virtual HRESULT SetVolume(std::int32_t volume) = 0;
    virtual HRESULT GetVolume(std::int32_t& volume) const = 0;
    // -10000 (left only) .. 10000 (right only); DSERR_CONTROLUNAVAIL without DSBCAPS_CTRLPAN.
    virtual HRESULT SetPan(std::int32_t pan) = 0;

    // The feeder's turn: refill the queue, notice the end. False once the buffer stopped.
    virtual bool Service() = 0;
};

}  // namespace platform::audio
