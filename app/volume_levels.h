// The four levels sound plays at, from the player's volumes and mutes: one formula for start-up,
// the sound page and callers that play a passage softer (percent below 100).
#pragma once
#include <cstdint>

// Linear 0..10000; 0 while the master or the music is muted.
std::int32_t ComputeMusicLevel(double percent);
// The 0..10000 attenuation form (10000 full volume); silence while the master or the channel is
// muted.
std::int32_t ComputeSoundAttenuation(double percent);
std::int32_t ComputeVoiceAttenuation(double percent);
std::int32_t ComputeBackVoiceAttenuation(double percent);

// Sets the level effect sounds play at (`soundEffectLevel`) for a strength and returns the level
// it replaced, which the caller puts back: 0 or less silences them, below 1 plays them at that
// fraction of the player's sound volume, 1 or more (or NaN) leaves the level.
std::int32_t override_effect_se_volume(float strength);
