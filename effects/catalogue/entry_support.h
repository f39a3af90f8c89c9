// What the catalogue's entry files share: sounds played in a row, counts read from request floats
// and start delays.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "effects/framework/billboard.h"

// Each sound at full volume, in the order given.
void PlaySounds(std::initializer_list<const char16_t*> names);
// A count read from a request float, kept within 0 .. most.
std::int32_t RequestCount(float value, std::int32_t most);
// The particle starts after the delay; nothing for a particle that was refused.
void Delay(CBillboard* particle, double seconds);
