// Directed skill hits: a front of cones, rings, wind streaks and flying balls that runs out along
// a direction for 0.35 s while columns pulse at its start; the spawners that raise them as
// pillars, hexagon rings and lines. And the rotate attack: two tubes spinning in opposite
// directions with a rotate hit and bursts of hit streaks.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

class CBillboard;
class CEffectModel;

namespace efEffect {

class CSkillHit10 final : public CEffect {
public:
    // Registers itself.
    CSkillHit10(const D3DXVECTOR3& start, const D3DXVECTOR3& direction, bool sounds, float size);
    // Ends at 0.35 s, or at once when a running cone or start column cannot be built.
    bool Update(double dt) override;

private:
    void OpenCones();
    bool RunFront(double t);
    void BlowWind(double t);
    bool PulseStart();
    D3DXVECTOR3 Front(double t) const;

    D3DXVECTOR3 start_;
    D3DXVECTOR3 direction_;
    float length_;
    float size_;
    bool sounds_;
};

class CRotateAttack final : public CEffect {
public:
    // Registers itself and starts its two spinning tubes and its rotate hit.
    CRotateAttack(const D3DXVECTOR3& position, std::uint32_t hitColour, std::uint32_t tubeColour,
                  std::uint32_t ringColour, double duration, float size, float ringSize);
    // A hit burst every 0.1 s; ends 0.3 s before the duration.
    bool Update(double dt) override;

private:
    double duration_;
    D3DXVECTOR3 position_;
    float size_;
    std::uint32_t hitColour_;
};

}  // namespace efEffect

void SpawnSkillHitPillar(const D3DXVECTOR3& p, float size, double delay);
void SpawnSkillHitHexRing(const D3DXVECTOR3& p, float size);
void SpawnSkillHitLine(const D3DXVECTOR3& p, float size);
// A ball flying a short way out in a random direction; null when it cannot be registered.
CBillboard* SpawnFlyingBall(const D3DXVECTOR3& p, std::uint32_t colour, double lifetime, float size, float distance,
                            bool depthTest);
// A tube keeping its scale while it turns to the end angle; null when its mesh cannot be built.
CEffectModel* NewSpinTube(const D3DXVECTOR3& p, std::uint32_t colour, float radius, float height, float endAngle,
                          double duration);
void SpawnRotateAttack(const D3DXVECTOR3& p, float size);
void SpawnRotateAttackPair(const D3DXVECTOR3& p, float size);
