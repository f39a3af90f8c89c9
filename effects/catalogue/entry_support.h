// What the catalogue's entry files share: sounds played in a row, counts read from request floats,
// start delays, the entries that only hand the request, or its place and scale, to a spawner, and
// numbers that play another number's entry.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "effects/catalogue/catalogue_table.h"
#include "effects/framework/billboard.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/effect_task.h"

// Sparkle pairs of a revival beyond this add nothing one could see.
inline constexpr std::int32_t kMaxRevivalSparkles = 36;

// Each sound at full volume, in the order given.
void PlaySounds(std::initializer_list<const char16_t*> names);
// A count read from a request float, kept within 0 .. most.
std::int32_t RequestCount(float value, std::int32_t most);
// The request's facing as a unit direction on the ground: (sin angle, 0, cos angle).
D3DXVECTOR3 Facing(const EffectRequest& r);
// The particle starts after the delay; nothing for a particle that was refused.
void Delay(CBillboard* particle, double seconds);
// A fire blast: a red flash, orange ball streaks (and, with streaks, red hit streaks) and a ring,
// sinking smoke and sparks.
void SpawnFireBlast(const D3DXVECTOR3& position, float scale, bool streaks);
// A character's cut-in: picture and letter from the two parameters, mirrored for a negative
// facing. The cut-in refuses (and logs) a negative picture number.
void PlayCharacterCutIn(const EffectRequest& r, bool sounds);

// The entry of a table numbered from 1 that the request's variant picks; other variants take the
// fallback.
template <class T, std::size_t N>
T ByVariant(const std::array<T, N>& table, std::uint32_t variant, const T& fallback)
{
    return variant >= 1 && variant <= N ? table[variant - 1] : fallback;
}

// An entry that spawns at the request's place and scale and hands nothing back.
template <void (*Spawn)(const D3DXVECTOR3&, float)>
CEffect* SizedEntry(const EffectRequest& r)
{
    Spawn(r.position, r.scale);
    return nullptr;
}

// An entry that hands the whole request to its spawner and nothing back (whatever the spawner
// returns stays in the task table).
template <auto Spawn>
CEffect* RequestEntry(const EffectRequest& r)
{
    Spawn(r);
    return nullptr;
}

// A number whose row repeats another number's: it plays that number's entry, whichever file holds it.
template <std::int32_t Number>
CEffect* SameAs(const EffectRequest& r)
{
    return CatalogueEntryFor(Number)(r);
}
