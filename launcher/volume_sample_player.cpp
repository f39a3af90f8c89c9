/*
 * Plays one decoded sample and keeps live sounds in step with *level_. play() decodes and creates
 * a buffer only while it holds none, then applies the level; stop() gives the buffer back and
 * applies the level to the sounds that remain. The device's sounds are handled under SoundLock,
 * which release() and apply_volume() take themselves.
 */
#include "launcher/volume_sample_player.h"

#include <algorithm>
#include <mutex>

#include "base/file_names.h"
#include "launcher/sample_file_kinds.h"
#include "platform/audio/wave_format.h"
#include "sound/sound_cache.h"
#include "sound/sound_device.h"

namespace rothmel::launcher {

VolumeSamplePlayer::VolumeSamplePlayer(std::int32_t kind, std::u16string name, const std::int32_t* level,
                                       const std::int32_t* boostSwitch, const float* boostFactor)
    : kind_(kind), name_(std::move(name)), level_(level), boost_switch_(boostSwitch), boost_factor_(boostFactor)
{
}

VolumeSamplePlayer::~VolumeSamplePlayer() { release(); }

void VolumeSamplePlayer::release()
{
    std::lock_guard guard(SoundLock());
    // The device may be gone or may have dropped the buffer already, so the pointer is used only
    // while the device still lists it.
    if (buffer_ && directSound && directSound->Contains(buffer_))
        buffer_->Release();
    buffer_ = nullptr;
}

bool VolumeSamplePlayer::play()
{
    const float factor = boost_switch_ && boost_factor_ && *boost_switch_ ? *boost_factor_ : 1.0f;
    if (factor != factor_) {
        factor_ = factor;
        // The factor goes into the decoding, so a changed one needs a newly decoded buffer.
        release();
    }
    if (!buffer_ && !name_.empty()) {
        const std::u16string path = CreateFileName(kind_ == 2 ? kVoiceFileKind : kSoundFileKind, name_.c_str());
        // Decoding reads the disk: outside the sound lock.
        wave_data_t wave;
        if (!path.empty() && SoundDeviceOpen() && SUCCEEDED(DecodeWaveData(path, 0, factor_, wave))) {
            std::lock_guard guard(SoundLock());
            DSSound* made = nullptr;
            // The device is looked up again under the lock, as it may have gone while the decoding
            // ran without it.
            if (directSound && SUCCEEDED(directSound->CreateWaveBuffer(path, wave, ::platform::audio::DSBCAPS_CTRLVOLUME, made))) {
                // apply_volume selects sounds by kind, so the sample needs its kind to be found
                // there.
                made->kind = kind_;
                made->volume_percent = 100;
                buffer_ = made;
                playing_ = SUCCEEDED(buffer_->Play(loop_ ? ::platform::audio::DSBPLAY_LOOPING : 0));
            }
        }
    }
    apply_volume();
    return playing_;
}

void VolumeSamplePlayer::stop()
{
    release();
    playing_ = false;
    apply_volume();
}

void VolumeSamplePlayer::set_volume(DSSound& sound)
{
    // A level of 10000 gives 0, which is full volume; 7500 gives -2500 and 0 gives -10000.
    std::int32_t attenuation = *level_ - 10000;
    if (sound.volume_percent < 100)
        attenuation = sound::scale_attenuation(attenuation, sound.volume_percent / 100.0);
    if (attenuation != sound.volume)
        sound.SetVolume(attenuation);
}

void VolumeSamplePlayer::apply_volume()
{
    std::lock_guard guard(SoundLock());
    if (!directSound)
        return;
    if (!all_of_kind_) {
        if (buffer_)
            set_volume(*buffer_);
        return;
    }
    for (DSSound* sound : directSound->sounds) {
        if (sound->kind == kind_)
            set_volume(*sound);
    }
}

}  // namespace rothmel::launcher
