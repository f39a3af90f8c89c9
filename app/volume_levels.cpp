/*
 * Turns the player's volumes and mutes into the levels that playback uses. Music gets a linear
 * level, while the other three channels share one attenuation helper. Levels are computed on
 * demand from mainSettings, so a changed setting counts once a caller computes again.
 */
#include "app/volume_levels.h"

#include <algorithm>
#include <cmath>

#include "app/settings_values.h"
#include "sound/sound_levels.h"
#include "sound/volume_law.h"

namespace {

// channel x master x percent, each out of 100, as a linear factor 0..1.
double Linear(std::int32_t channel, double percent)
{
    // The divisor is 100 x 100 x 100: channel 80, master 50 and percent 100 give 400000 / 1000000
    // = 0.4.
    return std::clamp(channel * static_cast<double>(mainSettings.MasterVolume) * percent / 1000000.0, 0.0, 1.0);
}

std::int32_t Attenuation(std::int32_t mute, std::int32_t channel, double percent)
{
    const bool silent = mainSettings.MasterMute != 0 || mute != 0;
    return VolumeToAttenuation(silent ? 0.0 : Linear(channel, percent));
}

}  // namespace

std::int32_t ComputeMusicLevel(double percent)
{
    if (mainSettings.MasterMute != 0 || mainSettings.MusicMute != 0)
        return 0;
    const double level = std::trunc(Linear(mainSettings.MusicVolume, percent) * 10000.0);
    return static_cast<std::int32_t>(std::clamp(level, 0.0, 10000.0));
}

std::int32_t ComputeSoundAttenuation(double percent)
{
    return Attenuation(mainSettings.SoundMute, mainSettings.SoundVolume, percent);
}

std::int32_t ComputeVoiceAttenuation(double percent)
{
    return Attenuation(mainSettings.VoiceMute, mainSettings.VoiceVolume, percent);
}

std::int32_t ComputeBackVoiceAttenuation(double percent)
{
    return Attenuation(mainSettings.BackMute, mainSettings.BackVolume, percent);
}

std::int32_t override_effect_se_volume(float strength)
{
    const std::int32_t previous = soundEffectLevel;
    // Strength 0.5 becomes percent 50. NaN fails both comparisons and so falls through without a
    // change.
    if (strength <= 0.0f)
        soundEffectLevel = 0;
    else if (strength < 1.0f)
        soundEffectLevel = ComputeSoundAttenuation(strength * 100.0);
    return previous;
}
