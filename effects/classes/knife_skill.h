// Knife strikes: a blade flash that stretches along the cut three times in quick succession, and
// the hits, slashes, cuts and heavy hits that surround it with rings, flashes, sparks and sounds.
#pragma once
#include <cstdint>

#include "effects/framework/animators.h"
#include "effects/framework/effect_task.h"

namespace efEffect {

class CKnifeSkill final : public CEffect {
public:
    // Registers itself; no sound, nothing spawned yet. The rotation turns the cut on screen.
    CKnifeSkill(const D3DXVECTOR3& position, float length, std::uint32_t colour, float rotation, float thickness);
    // A flash every 0.04 s; ends with the third.
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Length;
    std::uint32_t Colour;
    float Rotation;
    float Thickness;
    std::int32_t Flashes = 0;
};

// The knife finisher's burst beside its point, once its 0.15 s wait is over.
class CKnifeSkill04 final : public CEffect {
public:
    CKnifeSkill04(const D3DXVECTOR3& position, float size);
    // Everything in its first update, which ends it.
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Size;
};

}  // namespace efEffect

// A circle on the anchor offset: the start value holds the start and end angles, A the start and
// end radius; (r sin a, -r cos a).
bool AnimOrbit2(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                const float* a, const float* b);
// A swirl circling the point, then the finisher's burst ahead of it along the angle.
void NewKnifeSkill04(const D3DXVECTOR3& p, float size, float angle);
// Cuts at the point a quarter turn apart, one each interval (2 cuts and 0.2 s when not given).
void SpawnKnifeSlashes(const D3DXVECTOR3& p, int count, float size, double interval);
// Cuts around the point at random angles, one each interval; at most a few dozen, none for 0.
void SpawnKnifeCuts(const D3DXVECTOR3& p, int count, float size, bool streaks, std::uint32_t colour, double interval);
void SpawnKnifeCutFlurry(const D3DXVECTOR3& p, float size);
void SpawnKnifeCutsOr6(const D3DXVECTOR3& p, int count, float size, double interval);
void SpawnKnifeCutsOr16(const D3DXVECTOR3& p, int count, float size, double interval);

void SpawnKnifeHit(const D3DXVECTOR3& p, std::uint32_t colour, float size);
void SpawnKnifeHitBlue(const D3DXVECTOR3& p, float size);
void SpawnKnifeSlash(const D3DXVECTOR3& p, std::uint32_t colour, float size, float length, float rotation);
// The slash's rings, streaks and sparks in fixed colours after the delay, without a blade.
void SpawnKnifeSlashDelayed(const D3DXVECTOR3& p, float size, double delay);
void SpawnKnifeCut(const D3DXVECTOR3& p, std::uint32_t colour, float size, float rotation);
// Cuts at an angle in degrees, mirrored when the mirror value is negative.
void SpawnKnifeCutBlue(const D3DXVECTOR3& p, float size, float degrees, float mirror);
void SpawnKnifeCutRed(const D3DXVECTOR3& p, float size, float degrees, float mirror);
void SpawnHeavyHit(const D3DXVECTOR3& p, float size);
// Two full knife slashes at the same steep angle over the heavy hit's rings.
void SpawnCrossSlash(const D3DXVECTOR3& p, float size);
// The radians a knife cut of the given degrees and mirror value turns by.
float KnifeCutRadians(float degrees, float mirror);
