#include "effects/catalogue/entry_support.h"

#include <algorithm>

#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"

void PlaySounds(std::initializer_list<const char16_t*> names)
{
    for (const char16_t* name : names) PlaySE(name, 100, 0.0);
}

std::int32_t RequestCount(float value, std::int32_t most) { return std::clamp(SaturatingInt(value), 0, most); }

void Delay(CBillboard* particle, double seconds)
{
    if (particle != nullptr) particle->Elapsed = -seconds;
}
