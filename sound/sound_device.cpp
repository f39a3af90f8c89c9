/*
 * Plays PCM on one global output device and keeps a list of the sounds made on it. A file is
 * decoded to PCM, copied into a device buffer and wrapped in a DSSound that is linked into the
 * list; window timers later find it there by id to fade, release or destroy it. One recursive lock
 * guards the device pointer, the list and the volumes. Initialize has to succeed before a sound
 * can be made, and Uninitialize destroys the sounds that remain before it closes the device.
 * Levels are attenuations in hundredths of a decibel, where lower is quieter.
 */
#include "sound/sound_device.h"

#include "base/debug_log.h"
#include "platform/win/window_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace platform::audio;
namespace win = rothmel::win;

// Null while no device is open. Code that uses it holds SoundLock from the null test to the last
// use, or the device could close in between.
DirectSound* directSound = nullptr;

namespace {

// Filled by Initialize with the device it opened, and left alone by Uninitialize, so the
// description outlives the device.
std::vector<sound_driver_t>& Drivers()
{
    static std::vector<sound_driver_t> drivers;
    return drivers;
}

// The cap stored while there is no device.
std::int32_t pendingCap = 0;
// The master volume in hundredths of a decibel (0 full, -10000 silence), kept without a device.
std::int32_t masterVolume = 0;

// -2000 gives 10^-1 = 0.1. From -10000 down the gain is exactly 0 and not the tiny remainder of
// the formula, and values above 0 count as full volume.
float MasterGain(std::int32_t hundredthsDb)
{
    return hundredthsDb <= -10000 ? 0.0f : static_cast<float>(std::pow(10.0, std::min(hundredthsDb, 0) / 2000.0));
}

void LogFailure(const char* operation, HRESULT result)
{
    DebugPrintf("%s: %s", operation, HResultToName(result));
}

void LogWaveBufferFailure(std::u16string_view fileName, HRESULT result)
{
    const std::u16string name(fileName);
    DebugPrintfW(u"%S: %S \"%s\"", "DirectSound::CreateWaveBuffer", HResultToName(result), name.c_str());
}

// Declared ahead because the DSSound methods pass these to StartTimer before their bodies appear.
void DeleteTick(HWND, UINT, UINT_PTR id, DWORD);
void ReleaseTick(HWND, UINT, UINT_PTR id, DWORD);
void FadeTick(HWND, UINT, UINT_PTR id, DWORD);

}  // namespace

// Recursive because locked methods call one another: PlayAndDelete holds it while Play takes it
// again.
std::recursive_mutex& SoundLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// The answer can be out of date as soon as the lock is let go; PlaySoundOnce therefore tests the
// pointer again before it uses the device.
bool SoundDeviceOpen()
{
    std::lock_guard guard(SoundLock());
    return directSound != nullptr;
}

// --- DSSound ------------------------------------------------------------------------------------

std::int32_t DSSound::EffectiveAttenuation() const
{
    // The quietest value wins and nothing is added up: a volume of -500 under a cap of -1000 plays
    // at -1000.
    std::int32_t effective = std::min(volume, cap);
    if (owner != nullptr) {
        effective = std::min(effective, owner->cap);
    }
    return effective;
}

// Takes no lock itself; the callers here already hold it. `volume` keeps the value asked for, and
// only what goes to the buffer is clamped to its range.
void DSSound::ApplyVolume()
{
    if (buffer) {
        buffer->SetVolume(std::clamp(EffectiveAttenuation(), DSBVOLUME_MIN, DSBVOLUME_MAX));
    }
}

void DSSound::SetVolume(std::int32_t attenuation)
{
    std::lock_guard guard(SoundLock());
    if (attenuation == volume) {
        return;
    }
    // A fade under way is not ended by this: its next tick steps on from the new value, and its
    // last one still sets the fade's target.
    volume = attenuation;
    ApplyVolume();
}

HRESULT DSSound::Play(std::uint32_t playFlags)
{
    std::lock_guard guard(SoundLock());
    return buffer ? buffer->Play(playFlags) : DSERR_INVALIDCALL;
}

HRESULT DSSound::Stop()
{
    std::lock_guard guard(SoundLock());
    return buffer ? buffer->Stop() : DSERR_INVALIDCALL;
}

// A missing buffer or a failed query reads as 0, "not playing", so the ticks below can still clean
// up such a sound.
std::uint32_t DSSound::GetStatus()
{
    std::lock_guard guard(SoundLock());
    std::uint32_t status = 0;
    if (!buffer || FAILED(buffer->GetStatus(status))) {
        return 0;
    }
    return status;
}

// The timer belongs to the owner's window, so a sound without an owner gets none. `timer_set_`
// tells Destroy that there is a timer to kill.
void DSSound::StartTimer(UINT milliseconds, TIMERPROC proc)
{
    if (owner == nullptr) {
        return;
    }
    win::SetTimer(owner->window, TimerId(), milliseconds, proc);
    timer_set_ = true;
}

// The sound deletes itself: at once if it cannot start, otherwise at the first one-second tick
// that finds it stopped. Callers should not use the pointer afterwards.
void DSSound::PlayAndDelete()
{
    std::lock_guard guard(SoundLock());
    const HRESULT result = Play(0);
    if (FAILED(result)) {
        LogFailure("DSSound::PlayAndDelete", result);
        Destroy();
        return;
    }
    StartTimer(1000, DeleteTick);
}

// As PlayAndDelete, but the end gives up one reference only, so the sound stays for others that
// hold one.
void DSSound::PlayAndRelease()
{
    std::lock_guard guard(SoundLock());
    const HRESULT result = Play(0);
    if (FAILED(result)) {
        LogFailure("DSSound::PlayAndRelease", result);
        Release();
        return;
    }
    StartTimer(1000, ReleaseTick);
}

int DSSound::Release()
{
    std::lock_guard guard(SoundLock());
    // The count is kept in a local because Destroy deletes the object, after which `refs` cannot
    // be read.
    const int left = --refs;
    if (left <= 0) {
        Destroy();
    }
    return left;
}

// Frees the sound whatever its reference count. The timer and the list entry go before the memory,
// so no tick can find a deleted sound.
void DSSound::Destroy()
{
    std::lock_guard guard(SoundLock());
    if (buffer) {
        buffer->Stop();
        buffer.reset();
    }
    name.clear();
    if (timer_set_ && owner != nullptr) {
        win::KillTimer(owner->window, TimerId());
    }
    if (owner != nullptr) {
        owner->Unlink(this);
    }
    // The guard still unlocks properly after this, as the mutex is a static and not a member.
    delete this;
}

void DSSound::FadeVolume(std::int32_t target, std::uint32_t milliseconds)
{
    std::lock_guard guard(SoundLock());
    // The fade takes 100 ticks, and the step is rounded toward zero: from 0 to -2550 it is -25, so
    // 99 ticks reach -2475 and the last sets -2550. A change of less than 100 has step 0 and
    // happens entirely on the last tick.
    fade_steps = 100;
    fade_target = target;
    fade_step = (target - volume) / 100;
    StartTimer(std::max<UINT>(1, milliseconds / 100), FadeTick);
}

// A failed read is only logged: the result is still 0 and `position` keeps the caller's value.
HRESULT DSSound::GetCurrentPosition(std::uint32_t& position)
{
    std::lock_guard guard(SoundLock());
    std::uint32_t play = 0;
    const HRESULT result = buffer ? buffer->GetCurrentPosition(&play, nullptr) : DSERR_INVALIDCALL;
    if (FAILED(result)) {
        LogFailure("DSSound::GetCurrentPosition", result);
        return 0;
    }
    position = play;
    return 0;
}

// The peak of roughly the next sixtieth of a second from the play position, on a scale of 0 to
// 32767; 0 when nothing plays or the data cannot be read.
std::int32_t DSSound::GetLevel()
{
    std::lock_guard guard(SoundLock());
    std::uint32_t status = 0;
    if (!buffer || FAILED(buffer->GetStatus(status)) || (status & DSBSTATUS_PLAYING) == 0)
        return 0;
    const wave_format_t& format = buffer->Format();
    if (format.formatTag != WAVE_FORMAT_PCM || format.blockAlign == 0)
        return 0;
    std::uint32_t play = 0;
    if (FAILED(buffer->GetCurrentPosition(&play, nullptr)))
        return 0;
    const std::uint32_t size = buffer->Size();
    // Cut to whole blocks: 44100 bytes a second with blocks of 2 give 735, then 734. The lower
    // bound keeps at least one block.
    const std::uint32_t window =
        std::clamp<std::uint32_t>(format.avgBytesPerSec / 60 / format.blockAlign * format.blockAlign,
                                  format.blockAlign, size);
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    // The whole buffer is locked from its start, so that PcmPeak gets one continuous range and can
    // wrap from its end to its beginning itself.
    if (FAILED(buffer->Lock(0, size, &first, &firstBytes, &second, &secondBytes)))
        return 0;
    const std::int32_t peak = PcmPeak(format, static_cast<const std::uint8_t*>(first), firstBytes, play, window);
    buffer->Unlock(first, firstBytes, second, secondBytes);
    return peak;
}

// Reads up to `bytes` from `offset` as from a ring and returns the largest magnitude. Widths other
// than 8 and 16 bits give 0.
std::int32_t PcmPeak(const wave_format_t& format, const std::uint8_t* data, std::uint32_t size, std::uint32_t offset,
                     std::uint32_t bytes)
{
    const std::uint32_t sampleBytes = format.bitsPerSample == 8 ? 1u : format.bitsPerSample == 16 ? 2u : 0u;
    if (data == nullptr || sampleBytes == 0 || size < sampleBytes)
        return 0;
    std::int32_t peak = 0;
    // Rounded down to a whole sample and wrapped: offset 4101 in 4000 bytes of 16-bit data becomes
    // 4100, then 100.
    std::uint32_t at = offset / sampleBytes * sampleBytes % (size / sampleBytes * sampleBytes);
    for (std::uint32_t done = 0; done + sampleBytes <= std::min(bytes, size); done += sampleBytes) {
        // Eight-bit distances are multiplied by 256 to share the 16-bit scale. The lowest sample
        // of either width comes to 32768, which the next step lowers to 32767.
        const std::int32_t magnitude =
            sampleBytes == 1 ? std::abs(static_cast<std::int32_t>(data[at]) - 128) * 256
                             : std::abs(static_cast<std::int32_t>(static_cast<std::int16_t>(data[at] | data[at + 1] << 8)));
        peak = std::max(peak, std::min(magnitude, 32767));
        at += sampleBytes;
        if (at + sampleBytes > size)
            at = 0;
    }
    return peak;
}

HRESULT DSSound::GetDuration(double& seconds)
{
    std::lock_guard guard(SoundLock());
    if (!buffer) {
        return DSERR_INVALIDCALL;
    }
    const wave_format_t& format = buffer->Format();
    if (format.formatTag != WAVE_FORMAT_PCM || format.avgBytesPerSec == 0) {
        return DSERR_BADFORMAT;
    }
    // Counts the buffer's full size, so silence that pads a sound to a limit is part of its
    // duration.
    seconds = static_cast<double>(buffer->Size()) / format.avgBytesPerSec;
    return DS_OK;
}

HRESULT DSSound::GetRemainingTime(double& seconds)
{
    std::lock_guard guard(SoundLock());
    double duration = 0.0;
    // Success here also proves that there is a buffer and that its byte rate is not 0, which the
    // division at the end depends on.
    const HRESULT result = GetDuration(duration);
    if (FAILED(result)) {
        return result;
    }
    const std::uint32_t status = GetStatus();
    // A sound that is not playing reports its full duration, wherever its position stands.
    if ((status & DSBSTATUS_PLAYING) == 0) {
        seconds = duration;
        return DS_OK;
    }
    if ((status & DSBSTATUS_LOOPING) != 0) {
        seconds = std::numeric_limits<double>::infinity();
        return DS_OK;
    }
    std::uint32_t position = 0;
    const HRESULT read = buffer->GetCurrentPosition(&position, nullptr);
    if (FAILED(read)) {
        LogFailure("DSSound::GetCurrentPosition", read);
        position = 0;
    }
    // Made in floating point, so that a position beyond the size gives a negative number, raised
    // to 0 below, and not a huge unsigned one.
    const double left = static_cast<double>(buffer->Size()) - position;
    seconds = std::max(0.0, left / buffer->Format().avgBytesPerSec);
    return DS_OK;
}

HRESULT DSSound::SetName(const char16_t* text)
{
    if (text == nullptr) {
        return E_OUTOFMEMORY;
    }
    std::lock_guard guard(SoundLock());
    name = text;
    return S_OK;
}

namespace {

// A tick whose sound is gone does nothing.
void DeleteTick(HWND, UINT, UINT_PTR id, DWORD)
{
    std::lock_guard guard(SoundLock());
    // The timer carries an id and not a pointer, so a tick that arrives after the sound was
    // destroyed finds null.
    DSSound* sound = directSound != nullptr ? directSound->FindByTimer(id) : nullptr;
    if (sound != nullptr && (sound->GetStatus() & DSBSTATUS_PLAYING) == 0) {
        sound->Destroy();
    }
}

void ReleaseTick(HWND window, UINT, UINT_PTR id, DWORD)
{
    std::lock_guard guard(SoundLock());
    DSSound* sound = directSound != nullptr ? directSound->FindByTimer(id) : nullptr;
    if (sound != nullptr && (sound->GetStatus() & DSBSTATUS_PLAYING) == 0) {
        // Killed here because the sound may outlive this Release; another tick would then give up
        // a reference that belongs to someone else.
        win::KillTimer(window, id);
        sound->Release();
    }
}

void FadeTick(HWND window, UINT, UINT_PTR id, DWORD)
{
    std::lock_guard guard(SoundLock());
    DSSound* sound = directSound != nullptr ? directSound->FindByTimer(id) : nullptr;
    if (sound == nullptr) {
        return;
    }
    // The last tick sets the target exactly, making up for what the rounded steps left over.
    if (--sound->fade_steps <= 0) {
        win::KillTimer(window, id);
        if (sound->volume != sound->fade_target) {
            sound->volume = sound->fade_target;
            sound->ApplyVolume();
        }
        return;
    }
    sound->volume += sound->fade_step;
    if (sound->fade_step != 0) {
        sound->ApplyVolume();
    }
}

}  // namespace

// --- DirectSound --------------------------------------------------------------------------------

HRESULT DirectSound::Initialize(HWND mainWindow)
{
    // A device that is already open is closed first, which destroys its sounds.
    Uninitialize();
    std::lock_guard guard(SoundLock());
    // Set before the device is open, but under the lock and taken back on failure, so others that
    // lock see either null or an open device.
    directSound = new DirectSound();
    Drivers().clear();
    HRESULT result = E_FAIL;
    directSound->direct_sound = audio_device_t::Open(result);
    if (!directSound->direct_sound) {
        LogFailure("DirectSound::Initialize", result);
        DebugPrintf("Sound Device Tried: %s", audio_device_t::DefaultDeviceDescription().c_str());
        delete directSound;
        directSound = nullptr;
        return result;
    }
    directSound->window = mainWindow;
    // A master volume chosen before there was a device takes effect here.
    directSound->direct_sound->SetMasterGain(MasterGain(masterVolume));
    sound_driver_t driver;
    driver.description = directSound->direct_sound->Name();
    DebugPrintf("Sound Driver Name: %s", driver.description.c_str());
    // The version of the library that drives the output; a line only when it names one.
    if (std::uint16_t version[4] = {}; directSound->direct_sound->LibraryVersion(version)) {
        driver.versionHigh = static_cast<std::uint32_t>(version[0]) << 16 | version[1];
        driver.versionLow = static_cast<std::uint32_t>(version[2]) << 16 | version[3];
        DebugPrintf("Driver Version: %d.%02d.%02d.%04d", version[0], version[1], version[2], version[3]);
    }
    Drivers().push_back(std::move(driver));
    return DS_OK;
}

void DirectSound::Uninitialize()
{
    std::lock_guard guard(SoundLock());
    if (directSound == nullptr) {
        return;
    }
    // Destroy unlinks the sound from this list, so the loop takes the front until none is left; an
    // iterator would be left pointing at a removed entry.
    while (!directSound->sounds.empty()) {
        directSound->sounds.front()->Destroy();
    }
    directSound->direct_sound.reset();
    delete directSound;
    directSound = nullptr;
}

HRESULT DirectSound::CreateBuffer(std::uint32_t bufferFlags, const wave_format_t& format, const void* data,
                                  std::uint32_t size, DSSound*& out)
{
    std::lock_guard guard(SoundLock());
    out = nullptr;
    if (!direct_sound) {
        return E_FAIL;
    }
    std::shared_ptr<sound_buffer_t> created;
    // Global focus, which keeps a sound audible while another window is active, is tried first; if
    // that fails, the buffer is made without it.
    HRESULT result = sound_buffer_t::Create(direct_sound, bufferFlags | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS,
                                            format, size, created);
    if (FAILED(result)) {
        result = sound_buffer_t::Create(direct_sound, bufferFlags | DSBCAPS_CTRLVOLUME, format, size, created);
    }
    if (FAILED(result)) {
        LogFailure("DirectSound::CreateBuffer", result);
        return result;
    }
    if (data != nullptr) {
        void* first = nullptr;
        void* second = nullptr;
        std::uint32_t firstBytes = 0;
        std::uint32_t secondBytes = 0;
        // A lock from 0 over the full length does not wrap, so the first range takes all the data.
        if (SUCCEEDED(created->Lock(0, size, &first, &firstBytes, &second, &secondBytes))) {
            std::memcpy(first, data, firstBytes);
            created->Unlock(first, firstBytes, second, secondBytes);
        }
    }
    auto* sound = new DSSound();
    sound->buffer = std::move(created);
    sound->owner = this;
    sound->number = next_number++;
    sound->flags = bufferFlags;
    sounds.push_back(sound);
    // Applied once the owner is set, so that the device's cap already holds when the sound first
    // plays.
    sound->ApplyVolume();
    out = sound;
    return DS_OK;
}

// Touches neither the device nor the lock, so the slow decoding can run without holding up other
// sound calls.
HRESULT DecodeWaveData(std::u16string_view fileName, std::uint32_t limit, double gain, wave_data_t& out)
{
    const std::uint32_t decoded = DecodeSoundFile(fileName, &out.format, &out.data, limit, gain);
    if (decoded == 0) {
        LogWaveBufferFailure(fileName, E_FAIL);
        return E_FAIL;
    }
    out.data.resize(std::max(limit, decoded), out.format.bitsPerSample == 8 ? 0x80 : 0);
    return S_OK;
}

HRESULT DirectSound::CreateWaveBuffer(std::u16string_view fileName, std::uint32_t bufferFlags, std::uint32_t limit,
                                      double gain, DSSound*& out)
{
    out = nullptr;
    wave_data_t wave;
    const HRESULT result = DecodeWaveData(fileName, limit, gain, wave);
    return FAILED(result) ? result : CreateWaveBuffer(fileName, wave, bufferFlags, out);
}

// The PCM is copied into the buffer, so `wave` can serve several buffers or be dropped after the
// call.
HRESULT DirectSound::CreateWaveBuffer(std::u16string_view fileName, const wave_data_t& wave, std::uint32_t bufferFlags,
                                      DSSound*& out)
{
    const HRESULT result =
        CreateBuffer(bufferFlags, wave.format, wave.data.data(), static_cast<std::uint32_t>(wave.data.size()), out);
    if (FAILED(result)) {
        LogWaveBufferFailure(fileName, result);
    }
    return result;
}

// Compares addresses only, so a pointer to a sound already destroyed may be passed. A match moves
// to the front of the list, which makes the next query for it quick but changes the order.
bool DirectSound::Contains(const DSSound* sound)
{
    std::lock_guard guard(SoundLock());
    const auto found = std::find(sounds.begin(), sounds.end(), sound);
    if (found == sounds.end()) {
        return false;
    }
    sounds.splice(sounds.begin(), sounds, found);
    return true;
}

DSSound* DirectSound::FindByTimer(UINT_PTR id)
{
    std::lock_guard guard(SoundLock());
    for (DSSound* sound : sounds) {
        if (sound->TimerId() == id) {
            return sound;
        }
    }
    return nullptr;
}

// Only takes the sound off the list; Destroy calls it under the lock and frees the memory itself.
void DirectSound::Unlink(const DSSound* sound)
{
    sounds.remove(const_cast<DSSound*>(sound));
}

const std::vector<sound_driver_t>& GetSoundDrivers()
{
    return Drivers();
}

void SetSoundCap(std::int32_t attenuation)
{
    std::lock_guard guard(SoundLock());
    pendingCap = attenuation;
    if (directSound == nullptr) {
        return;
    }
    // Set before the loop because ApplyVolume takes the owner's cap into account as well.
    directSound->cap = attenuation;
    for (DSSound* sound : directSound->sounds) {
        if (sound->cap != attenuation) {
            sound->cap = attenuation;
            sound->ApplyVolume();
        }
    }
}

std::int32_t GetSoundCap()
{
    std::lock_guard guard(SoundLock());
    return directSound != nullptr ? directSound->cap : pendingCap;
}

void SetSoundMasterVolume(std::int32_t hundredthsDb)
{
    std::lock_guard guard(SoundLock());
    masterVolume = std::clamp(hundredthsDb, -10000, 0);
    if (directSound != nullptr) directSound->direct_sound->SetMasterGain(MasterGain(masterVolume));
}

std::int32_t GetSoundMasterVolume()
{
    std::lock_guard guard(SoundLock());
    return masterVolume;
}

HRESULT PlaySoundOnce(std::u16string_view fileName, std::int32_t attenuation, std::uint32_t bufferFlags, double gain)
{
    // A first test spares the decoding when there is no device. The one under the lock below is
    // needed too, as the device can close while the file decodes.
    if (!SoundDeviceOpen()) {
        return E_FAIL;
    }
    wave_data_t wave;
    if (FAILED(DecodeWaveData(fileName, 0, gain, wave))) {
        return E_FAIL;
    }
    std::lock_guard guard(SoundLock());
    if (directSound == nullptr) {
        return E_FAIL;
    }
    DSSound* sound = nullptr;
    const HRESULT result = directSound->CreateWaveBuffer(fileName, wave, bufferFlags, sound);
    if (FAILED(result)) {
        return result;
    }
    // The level is set before the start, so the sound does not begin at the wrong volume.
    if (attenuation != sound->volume) {
        sound->volume = attenuation;
        sound->ApplyVolume();
    }
    // The sound may be gone when this returns. A failed start is logged there and does not change
    // the result here.
    sound->PlayAndDelete();
    return S_OK;
}
