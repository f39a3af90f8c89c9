// The game's sound device: one global DirectSound object that owns the output device and the
// list of live sounds, and DSSound, one buffer with its reference count, volume, fade and
// self-release timer. Files are decoded in memory before a buffer is made.
#pragma once
#include "platform/audio/audio_device.h"
#include "platform/audio/sound_buffer.h"
#include "platform/audio/wave_format.h"
#include "platform/hresult.h"
#include "platform/win/win_types.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

using ::platform::audio::wave_format_t;

class DirectSound;

// Guards the play list, every DSSound and its timers; recursive.
std::recursive_mutex& SoundLock();
// Whether the device object exists now (asked under the sound lock).
bool SoundDeviceOpen();

class DSSound {
public:
    std::int32_t refs = 1;
    std::u16string name;
    std::int32_t volume = 0;
    std::int32_t cap = 0;
    std::int32_t number = 0;
    std::uint32_t flags = 0;
    DirectSound* owner = nullptr;
    std::shared_ptr<::platform::audio::sound_buffer_t> buffer;
    std::int32_t fade_steps = 0;
    std::int32_t fade_step = 0;
    std::int32_t fade_target = 0;
    // What the sound is (1 sound effect, 2 voice, 0 anything else) and the share of its level
    // it plays at, in percent: the settings re-level every live sound of a kind with them.
    std::int32_t kind = 0;
    std::int32_t volume_percent = 100;

    // min(volume, cap, the device's cap).
    std::int32_t EffectiveAttenuation() const;
    UINT_PTR TimerId() const { return static_cast<UINT_PTR>(number) + 9000; }

    void SetVolume(std::int32_t attenuation);
    HRESULT Play(std::uint32_t playFlags);
    HRESULT Stop();
    std::uint32_t GetStatus();
    // Plays once; a timer destroys the sound (or drops one reference) once it has ended.
    void PlayAndDelete();
    void PlayAndRelease();
    int Release();
    void Destroy();
    void FadeVolume(std::int32_t target, std::uint32_t milliseconds);
    HRESULT GetCurrentPosition(std::uint32_t& position);
    HRESULT GetDuration(double& seconds);
    HRESULT GetRemainingTime(double& seconds);
    // While the buffer plays: the peak of its samples (0..32767) over a sixtieth of a second
    // from the play cursor; 0 when it does not play.
    std::int32_t GetLevel();
    HRESULT SetName(const char16_t* text);

    // Applies the effective attenuation to the buffer.
    void ApplyVolume();

private:
    friend class DirectSound;
    DSSound() = default;
    ~DSSound() = default;
    void StartTimer(UINT milliseconds, TIMERPROC proc);
    bool timer_set_ = false;
};

struct sound_driver_t {
    std::string description;
    std::string file;
    std::uint32_t versionHigh = 0;
    std::uint32_t versionLow = 0;
};

// A sound file decoded for a buffer. Decoding reads the disk, so callers run it outside the
// sound lock and create the buffer afterwards.
struct wave_data_t {
    wave_format_t format;
    std::vector<std::uint8_t> data;  // max(limit, decoded) bytes, silence after the decoded ones
};
// E_FAIL, logged as a failure of DirectSound::CreateWaveBuffer, when nothing decodes.
HRESULT DecodeWaveData(std::u16string_view fileName, std::uint32_t limit, double gain, wave_data_t& out);

class DirectSound {
public:
    std::shared_ptr<::platform::audio::audio_device_t> direct_sound;
    HWND window = nullptr;
    std::list<DSSound*> sounds;
    std::int32_t next_number = 0;
    std::int32_t cap = 0;

    // Opens the output device for the main window (the owner of the sounds' timers) and
    // publishes the global object; without a device the game runs silent.
    static HRESULT Initialize(HWND mainWindow);
    // Destroys every sound, closes the device and frees the global object.
    static void Uninitialize();

    HRESULT CreateBuffer(std::uint32_t bufferFlags, const wave_format_t& format, const void* data, std::uint32_t size,
                         DSSound*& out);
    HRESULT CreateWaveBuffer(std::u16string_view fileName, std::uint32_t bufferFlags, std::uint32_t limit, double gain,
                             DSSound*& out);
    // A buffer from a file decoded beforehand (DecodeWaveData); a failure is logged with the name.
    HRESULT CreateWaveBuffer(std::u16string_view fileName, const wave_data_t& wave, std::uint32_t bufferFlags,
                             DSSound*& out);

    // Whether the sound is still in the play list; a found entry moves to the front.
    bool Contains(const DSSound* sound);
    DSSound* FindByTimer(UINT_PTR id);

private:
    friend class DSSound;
    void Unlink(const DSSound* sound);
};

// The global device object, null when there is no sound device.
extern DirectSound* directSound;

// The drivers found at start-up, for the system-information dialog.
const std::vector<sound_driver_t>& GetSoundDrivers();

// Sets every sound's cap (the script layer's sound cap); kept for later without a device.
void SetSoundCap(std::int32_t attenuation);
std::int32_t GetSoundCap();

// The volume over everything played, playing sounds and music included, in hundredths of a
// decibel (0 full, -10000 silence); kept for later without a device.
void SetSoundMasterVolume(std::int32_t hundredthsDb);
std::int32_t GetSoundMasterVolume();

// Decodes a wave, Ogg Vorbis or MPEG audio file. `data` null: only the size. With a limit the
// result holds exactly `limit` bytes (silence after the file's data). The decoded byte count,
// 0 on failure (logged).
std::uint32_t DecodeSoundFile(std::u16string_view fileName, wave_format_t* format, std::vector<std::uint8_t>* data,
                              std::uint32_t limit, double gain);
// The peak magnitude (0..32767) of the PCM samples in `bytes` bytes from `offset` of a buffer
// of `size` bytes, wrapping at its end; 8-bit samples count 256 times their distance from 128.
std::int32_t PcmPeak(const wave_format_t& format, const std::uint8_t* data, std::uint32_t size, std::uint32_t offset,
                     std::uint32_t bytes);
// The decoder's log line for a wave file it cannot play, saying why.
void LogWaveError(std::u16string_view fileName, std::string_view error);

HRESULT PlaySoundOnce(std::u16string_view fileName, std::int32_t attenuation, std::uint32_t bufferFlags, double gain);
