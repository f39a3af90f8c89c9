// Sound effects started by effects: at once, or after a delay through a small task; one name is
// started at most once within 0.05 s of summed frame time, so a burst of particles does not
// stack its sound. Also the direction helpers of the effect code.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "effects/framework/effect_task.h"
#include "platform/hresult.h"

// Plays a sound-effect file at an attenuation (hundredths of a decibel, 0 full, -10000 silent).
using effect_sound_sink_t = std::function<HRESULT(const std::u16string& path, std::int32_t attenuation)>;
// The sink sounds go to; the sound device's one-shot playback unless a test sets another (an
// empty function puts that back).
void SetEffectSoundSink(effect_sound_sink_t sink);

// 1 when nothing was played or a delayed task was made, else the playback's result.
HRESULT PlaySE(std::u16string_view name, std::int32_t volumePercent, double delaySeconds);

namespace efEffect {

// Waits out its delay in the task table, then plays its sound once and ends.
class CSoundEffect final : public CEffect {
public:
    CSoundEffect(std::u16string_view name, std::int32_t volumePercent, double delaySeconds);
    bool Update(double dt) override;

private:
    std::u16string name_;
    std::int32_t volumePercent_;
};

}  // namespace efEffect

// False when the name was started less than 0.05 s of frame time ago; else remembers it.
bool RegisterRecentSE(std::u16string_view name);
// The per-frame countdown of the remembered names, and their end with the effect system.
void CountDownRecentSounds(double seconds);
void ClearRecentSounds();

// A unit vector from an elevation and an azimuth (radians).
D3DXVECTOR3 DirectionFromAngles(float elevation, float azimuth);
// Two draws over [0, 1): a direction of length 1 (elevation over a whole turn, as effects use it).
D3DXVECTOR3 RandomDirection();
// One draw: a unit vector in the horizontal plane.
D3DXVECTOR3 RandomHorizontalDirection();
