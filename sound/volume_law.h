// The game's volume law: linear levels to DirectSound attenuations (hundredths of a decibel,
// -10000 silent .. 0 full) by 33.2 hundredths per tenth of a power of ten, and back.
#pragma once
#include <cstdint>

// -10000 for x <= 0, 0 for x >= 1, else trunc(log10(x) x 3320), clamped to -10000 .. 0.
std::int32_t LinearToAttenuation(double x);
// The 0 .. 10000 form in which levels are stored: LinearToAttenuation(x) + 10000.
std::int32_t VolumeToAttenuation(double x);
// The inverse: 10^(attenuation / 3320) clamped to 0 .. 1; -10000 and below give 0.
double AttenuationToLinear(double attenuation);
// Pan position p in -1 .. 1 to the DirectSound pan -10000 .. 10000.
std::int32_t PanToAttenuation(double p);
