/*
 * Finds, checks and releases sounds of the device's list under the sound lock, and separately
 * replaces the alpha of a plane.
 */
#include "script/scene/scene_sound.h"

#include <algorithm>
#include <mutex>

#include "graphics/device/plane.h"
#include "sound/sound_device.h"

DSSound* FindSoundByName(std::u16string_view name)
{
    std::lock_guard lock(SoundLock());
    if (directSound == nullptr)
        return nullptr;
    for (DSSound* sound : directSound->sounds) {
        if (sound->name == name)
            return sound;
    }
    return nullptr;
}

bool IsLiveSound(const DSSound* sound)
{
    std::lock_guard lock(SoundLock());
    return sound != nullptr && directSound != nullptr &&
           std::find(directSound->sounds.begin(), directSound->sounds.end(), sound) != directSound->sounds.end();
}

// The lock spans check and release, so no other holder can remove the sound in between.
// IsLiveSound takes it again, so SoundLock must allow re-entry by the same thread.
void ReleaseLiveSound(DSSound* sound)
{
    std::lock_guard lock(SoundLock());
    if (IsLiveSound(sound))
        sound->Release();
}

bool IsSoundPlaying(DSSound* sound)
{
    std::lock_guard lock(SoundLock());
    return IsLiveSound(sound) && (sound->GetStatus() & platform::audio::DSBSTATUS_PLAYING) != 0;
}

void SetPlaneAlpha(D3DPlane* plane, std::uint8_t alpha)
{
    if (plane == nullptr)
        return;
    // Only the top byte changes: 0xFF123456 with alpha 0x80 becomes 0x80123456.
    plane->colour = (plane->colour & 0x00FFFFFFu) | static_cast<std::uint32_t>(alpha) << 24;
    plane->flags |= kPlaneRefaded;
}
