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

// Replaces the alpha of the plane's colour and marks it refaded.
void SetPlaneAlpha(D3DPlane* plane, std::uint8_t alpha);
