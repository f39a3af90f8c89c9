// Volume limiters: any part of the game may lower sound for a while. A limiter is a factor in
// 0 .. 1 on one or both of two scales; the strongest limiter of each scale wins. Scale A scales
// the 0 .. 10000 volume values of the settings, scale B the attenuations of played sounds.
#pragma once
#include <cstdint>

struct volume_scales_t {
    std::uint8_t scaleA = 0;
    std::uint8_t scaleB = 0;
};

struct volume_ducking_t {
    std::uint8_t duckA = 0;
    std::uint8_t duckB = 0;
};

// Id of the new limiter (never 0), or 0 when the factor is not a number. The factor is clamped
// to 0 .. 1.
std::uint32_t AddVolumeLimiter(double factor, volume_scales_t scales);

// The owner's handle: removing it takes the limiter away.
struct volume_limiter_handle_t {
    std::uint32_t id = 0;
};
void RemoveVolumeLimiter(volume_limiter_handle_t& handle);

// Whether each scale is lowered now; recomputed after a change.
volume_ducking_t GetVolumeFactors();
// The strongest factors (1 when none applies); computed by GetVolumeFactors.
double GetVolumeFactorA();
double GetVolumeFactorB();

// The settings' music level (0 .. 10000) under scale A.
std::int32_t GetEffectiveVolume();
// A sound attenuation in the 0 .. 10000 form under scale B.
std::int32_t ApplyMasterVolume(std::int32_t attenuation);
