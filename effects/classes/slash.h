// Slashes and spinning-ring hits: the slash (three streaks that stretch along a rotation, one
// every 0.04 s), the rotate hit (two rings turning against each other under rising swirls for
// its duration), and the impacts, cones and bursts the skills build around them.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

class CPrimitive;

namespace efEffect {

class CIbukiSkill1 final : public CEffect {
public:
    CIbukiSkill1(const D3DXVECTOR3& position, std::uint32_t colour, float rotation, float length);
    // Ends with the third streak.
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Length;
    std::uint32_t Colour;
    float Rotation;
    std::int32_t StreaksSpawned = 0;
};

class CRotateHit final : public CEffect {
public:
    // Makes its two rings at once; the swirls follow until the duration.
    CRotateHit(const D3DXVECTOR3& position, std::uint32_t colour, double duration, float size);
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Size;
    std::uint32_t Colour;
    double Duration;
};

}  // namespace efEffect

// A flat "wind_00" streak that widens from the start size to the end size, facing the direction
// (lying flat without one). Null when it cannot be registered.
CPrimitive* SpawnSwirlStreak(const D3DXVECTOR3& point, float startSize, float endSize, float rotation,
                             std::uint32_t colour, const D3DXVECTOR3* direction, double lifetime);
// A flat ring of a tube 0.15 size high that widens to the reach times the size while it turns at
// the rate (radians a second), opaque inside and faint outside, in 0.6 s.
void SpawnTurningRing(const D3DXVECTOR3& p, std::uint32_t colour, float size, float reach, float rate);
// A faint white swirl rising flat from the point, widening to 0.8..1.7 sizes in 0.35..0.5 s.
CPrimitive* SpawnWhiteSwirl(const D3DXVECTOR3& point, float size);
// Thirty-two glows that spread a little from a ball about the point, each after a start delay of
// up to 0.2 s.
void SpawnGlowBall(const D3DXVECTOR3& p, float size, std::uint32_t colour);
void SpawnSlashHit(const D3DXVECTOR3& point, float rotation);
// Sprayed balls, rings or spark impacts by the variant, a ball of glows, then a slash of the
// length and rotation.
void SpawnSkillImpact(const D3DXVECTOR3& point, bool variant, float size, float length, float rotation);
// Only an exact 0 size takes the default (6 small, 12 large).
void SpawnSkillImpactSmall(const D3DXVECTOR3& point, bool variant, float size);
void SpawnSkillImpactLarge(const D3DXVECTOR3& point, bool variant, float size);
void SpawnRotateHit(const D3DXVECTOR3& point);
// Two cones that shoot 30 units along the direction, after the delay.
void SpawnPiercingCones(const D3DXVECTOR3& point, const D3DXVECTOR3& direction, double delay);
// Sixteen glow bursts around the point, a ring of eight twice over, then a rotate hit.
void SpawnRotateHitBurst(const D3DXVECTOR3& point, bool variant);
// Four cones one after another toward the angle (radians about the vertical), then a rotate hit.
void SpawnConeVolley(const D3DXVECTOR3& point, float angle);
