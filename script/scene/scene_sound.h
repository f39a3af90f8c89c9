// Small services the scene commands and scene screens share: a playing sound found by its name,
// and a plane's alpha. (The volume limit over every sound is the sound layer's SetSoundCap.)
#pragma once
#include <cstdint>
#include <string_view>

class D3DPlane;
class DSSound;

// The first sound of the device's list with exactly this name, without a reference; null
// without a device or a match. Used at once on the main thread.
DSSound* FindSoundByName(std::u16string_view name);

// Whether the sound is still in the device's list: the scene's lists keep sounds that the device
// may have destroyed meanwhile (its shutdown), so they check before touching one.
bool IsLiveSound(const DSSound* sound);
// Drops the reference a scene list held, when the sound still lives.
void ReleaseLiveSound(DSSound* sound);
// Whether the sound still lives and its buffer plays.
bool IsSoundPlaying(DSSound* sound);

// Replaces the alpha of the plane's colour and marks it refaded.
void SetPlaneAlpha(D3DPlane* plane, std::uint8_t alpha);
