// The sound output device on OpenAL Soft. It owns the context and a feeder thread that keeps
// every playing buffer's queue filled, so buffers behave like hardware ring buffers: they play
// from memory that the program may rewrite while they run.
#pragma once
#include "platform/hresult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::audio {

class sound_buffer_t;

class audio_device_t {
public:
    // The default output device (OpenAL Soft honours ALSOFT_DRIVERS and ALSOFT_CONF, which the
    // tests use for the null and wave-file outputs). Null with `result` set when none opens.
    static std::shared_ptr<audio_device_t> Open(HRESULT& result);
    // The device Open tries, for the log: the default output by its name, or that none is offered,
    // and the drivers it may come from when the environment limits them.
    static std::string DefaultDeviceDescription();

    virtual ~audio_device_t() = default;

    // The device's name, for the driver report.
    virtual std::string Name() const = 0;
    // The version of the sound library behind the device: major, minor, build, revision. False
    // when the library names none.
    virtual bool LibraryVersion(std::uint16_t (&parts)[4]) const = 0;

    // Keeps a playing buffer fed until it stops; the buffer calls it from Play.
    virtual void Watch(const std::shared_ptr<sound_buffer_t>& buffer) = 0;

    // One factor (0 .. 1) over everything the device plays, playing buffers included.
    virtual void SetMasterGain(float gain) = 0;
};

// The library version of an OpenAL version text ("1.1 ALSOFT 1.22.2"): the dotted numbers after
// the implementation's name, at least two of them, the missing ones 0. False for any other text.
bool ParseLibraryVersion(std::string_view text, std::uint16_t (&parts)[4]);

}  // namespace platform::audio
