// The sound output device on OpenAL Soft. It owns the context and a feeder thread that keeps
// every playing buffer's queue filled, so buffers behave like hardware ring buffers: they play
// from memory that the program may rewrite while they run.
#pragma once
#include "platform/hresult.h"

#include <memory>
#include <string>

namespace platform::audio {

class sound_buffer_t;

class audio_device_t {
public:
    // The default output device (OpenAL Soft honours ALSOFT_DRIVERS and ALSOFT_CONF, which the
    // tests use for the null and wave-file outputs). Null with `result` set when none opens.
    static std::shared_ptr<audio_device_t> Open(HRESULT& result);

    virtual ~audio_device_t() = default;

    // The device's name, for the driver report.
    virtual std::string Name() const = 0;

    // Keeps a playing buffer fed until it stops; the buffer calls it from Play.
    virtual void Watch(const std::shared_ptr<sound_buffer_t>& buffer) = 0;
};

}  // namespace platform::audio
