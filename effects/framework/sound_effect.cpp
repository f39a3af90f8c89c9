/*
 * Plays effect sounds by name, at once or through a one-shot task after a delay, and turns angles
 * or random draws into direction vectors. Both ways of playing first enter the name in a shared
 * table, which turns down repeats until CountDownRecentSounds has run its time off. Play then
 * hands path and attenuation to the sink if one is set, otherwise to the sound device.
 */
#include "effects/framework/sound_effect.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/file_names.h"
#include "base/random.h"
#include "graphics/field/geometry.h"
#include "sound/sound_device.h"
#include "sound/sound_levels.h"
#include "sound/volume_limiter.h"

namespace {

constexpr double kRecentSeconds = 0.05;
constexpr std::uint32_t kVolumeAndPanControl = 0xC0;
constexpr std::int32_t kSoundEffectKind = 8;

std::map<std::u16string, double, std::less<>>& RecentSounds()
{
    static std::map<std::u16string, double, std::less<>> recent;
    return recent;
}

effect_sound_sink_t& Sink()
{
    static effect_sound_sink_t sink;
    return sink;
}

// The attenuation level 0..10000 of a sound at a volume under the effect volume and the user's
// level.
std::int32_t SoundLevel(std::int32_t volumePercent, std::int32_t userLevel)
{
    // Effect volume 50 and sound volume 80 give 40; a user level of 5000 then gives 2000, which
    // Play passes on as -8000.
    const std::int64_t t = static_cast<std::int64_t>(EffectVolumePercent) * volumePercent / 100;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(t * userLevel / 100, 0, 10000));
}

HRESULT Play(std::u16string_view name, std::int32_t level)
{
    const std::u16string path = CreateFileName(kSoundEffectKind, std::u16string(name).c_str());
    const std::int32_t attenuation = level - 10000;
    if (const effect_sound_sink_t& sink = Sink()) return sink(path, attenuation);
    return PlaySoundOnce(path, attenuation, kVolumeAndPanControl, 1.0);
}

}  // namespace

// Setting an empty sink returns playback to the sound device.
void SetEffectSoundSink(effect_sound_sink_t sink) { Sink() = std::move(sink); }

HRESULT PlaySE(std::u16string_view name, std::int32_t volumePercent, double delaySeconds)
{
    if (delaySeconds > 0.0) {
        new efEffect::CSoundEffect(name, volumePercent, delaySeconds);
        return 1;
    }
    // Registration precedes the volume test, so a muted request also holds off repeats. The 1 is a
    // success code: SUCCEEDED does not tell a skipped or delayed sound from a played one.
    if (!RegisterRecentSE(name)) return 1;
    const std::int32_t userLevel = ApplyMasterVolume(soundEffectLevel);
    if (userLevel == 0 || EffectVolumePercent == 0) return 1;
    return Play(name, SoundLevel(volumePercent, userLevel));
}

namespace efEffect {

CSoundEffect::CSoundEffect(std::u16string_view name, std::int32_t volumePercent, double delaySeconds)
    : CEffect(kDefaultEffectLayer, kUpdateOrdinary, 1, -delaySeconds, kRegisterSlot),
      name_(name),
      volumePercent_(volumePercent)
{
}

bool CSoundEffect::Update(double)
{
    // Repeats are judged when the sound falls due, not when it was requested, so two delayed
    // requests for one name due together play once.
    if (!RegisterRecentSE(name_)) return false;
    const std::int32_t userLevel = ApplyMasterVolume(soundEffectLevel);
    if (userLevel != 0) Play(name_, SoundLevel(volumePercent_, userLevel));
    return false;
}

}  // namespace efEffect

bool RegisterRecentSE(std::u16string_view name)
{
    auto& recent = RecentSounds();
    // A refused repeat does not renew the time, so a sound requested without pause can still play
    // again.
    if (recent.find(name) != recent.end()) return false;
    recent.emplace(std::u16string(name), kRecentSeconds);
    return true;
}

void CountDownRecentSounds(double seconds)
{
    auto& recent = RecentSounds();
    for (auto it = recent.begin(); it != recent.end();) {
        it->second -= seconds;
        // Erasing invalidates the iterator, so the loop continues from the one erase returns. At
        // 0.016 seconds a call, a name is free again after the fourth.
        it = it->second <= 0.0 ? recent.erase(it) : std::next(it);
    }
}

void ClearRecentSounds() { RecentSounds().clear(); }

D3DXVECTOR3 DirectionFromAngles(float elevation, float azimuth)
{
    const auto c = static_cast<float>(std::cos(static_cast<double>(elevation)));
    const auto ch = static_cast<float>(std::cos(static_cast<double>(azimuth)));
    const auto sh = static_cast<float>(std::sin(static_cast<double>(azimuth)));
    const auto se = static_cast<float>(std::sin(static_cast<double>(elevation)));
    // The length is 1 up to rounding: angles 0 and 0 give (1, 0, 0), an elevation of pi / 2 gives
    // (0, 1, 0).
    return {ch * c, se, sh * c};
}

D3DXVECTOR3 RandomDirection()
{
    // Separate locals fix which draw becomes the elevation; C++ leaves the evaluation order of
    // arguments open.
    const float a = random_float_in_range(UniformFloat01Range);
    const float b = random_float_in_range(UniformFloat01Range);
    return DirectionFromAngles(kTwoPi * a, kTwoPi * b);
}

D3DXVECTOR3 RandomHorizontalDirection()
{
    const float angle = kTwoPi * random_float_in_range(UniformFloat01Range);
    return {std::cos(angle), 0.0f, std::sin(angle)};
}
