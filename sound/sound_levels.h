// The levels sound plays at, derived by the shell from the player's volume settings, and the
// voice power option read when a voice is decoded.
#pragma once
#include <cstdint>
#include <functional>

// Attenuations in the 0..10000 form of VolumeToAttenuation, and the music level 0..10000.
extern std::int32_t soundEffectLevel;
extern std::int32_t voiceLevel;
extern std::int32_t backgroundVoiceLevel;
extern std::int32_t musicLevel;
// The voice level at start-up, kept by the script layer as its reference.
extern std::int32_t referenceVoiceLevel;

namespace rothmel::sound {

// Whether voices are decoded at twice their loudness. The shell installs the reader of its
// setting at start-up; without one the option is off.
void SetVoicePowerSource(std::function<bool()> source);
bool VoicePowerOn();

}  // namespace rothmel::sound
