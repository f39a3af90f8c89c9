/*
 * Plays a one-shot burst at a single point: the constructor stores position and scale and hands
 * the delay to the base class as a negative start time, and the first update spawns flash waves,
 * sounds, balls and sparks together, then returns false so nothing repeats.
 */
#include "effects/classes/reppa.h"

#include "effects/framework/sound_effect.h"
#include "effects/spawners/burst_pieces.h"
#include "effects/spawners/hit_spawners.h"

namespace efEffect {

CReppa::CReppa(const D3DXVECTOR3& position, float scale, double delay)
    : CEffect(-delay), position_(position), scale_(scale)
{
}

bool CReppa::Update(double)
{
    const float s = scale_;
    SpawnFlashWave(position_, {u"circle_11", 0.4, 2.2f * s, 0x50644BC8u, 3, 0.05});
    SpawnFlashWave(position_, {u"circle_04", 0.4, 2.6f * s, 0x50FFFFFFu, 2, 0.08});
    for (const char16_t* name : {u"ef933", u"ef044", u"ef703", u"sb020"}) PlaySE(name, 100, 0.0);
    SpawnBallSpray(position_, 0xC8C86432u, s, 0.0);
    SpawnFlashWave(position_, {u"circle_30", 0.3, 1.6f * s, 0x64C86496u, 3, 0.05});
    SpawnHitSparks(position_, 0x646464C8u, 1.4f * s, 24, 1.0f, 1.2, 0.0);
    SpawnBurstBalls(position_, s, 0xC86464C8u, 32);
    return false;
}

}  // namespace efEffect
