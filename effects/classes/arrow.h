// The arrow shot: an arrow mesh (or, blue, a bolt of light without one) flies from a start over
// an apex to an end in its flight time, trailing a beam it owns and drives itself, spraying
// trail streaks and charged sparks, and sets off an impact of one of three strengths at the end.
#pragma once
#include <cstdint>
#include <memory>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_task.h"
#include "effects/framework/lightning.h"

class D3DObject;

namespace efEffect {

class CArrow final : public CEffect {
public:
    // Without a beam and a charge it sits on layer 0 and ends 0.2 s after its flight; with a
    // beam it ends once the beam has faded, at the latest at the same moment.
    CArrow(const D3DXVECTOR3& start, const D3DXVECTOR3& apex, const D3DXVECTOR3& end, float size, float beamWidth,
           float trailSize, std::int32_t power, std::int32_t impact, bool blue, double flightTime);
    ~CArrow() override;
    bool Update(double dt) override;
    bool Draw() override;

    // The point at a flight fraction (0..1) and the look-ahead point a tenth of its arc further.
    D3DXVECTOR3 PathPoint(float t, bool lookAhead = false) const;

    D3DObject* Mesh = nullptr;
    double FlightTime;
    D3DXVECTOR3 Start;
    D3DXVECTOR3 Apex;
    D3DXVECTOR3 End;
    float Size;
    float BeamWidth;
    float TrailSize;
    bool Blue;
    std::int32_t Power;
    std::int32_t Impact;
    std::unique_ptr<CEffectBeam> Beam;
    std::unique_ptr<CBillboard> Glow;
    D3DXMATRIXA16 World;
    bool HitDone = false;
    // Set by the creator: maple leaves burst at the impact too.
    bool MapleImpact = false;
    bool BeamDone = false;

private:
    float FlightFraction(double seconds) const;
    void PlayLaunchSounds() const;
    void SetOffImpact() const;
    void AddBeamPoints(double dt);
    // Moves the beam's head and the mesh to the fraction of the flight; the flight direction.
    D3DXVECTOR3 Aim(float t);
};

// A flare a beam carries at its head: textured, fading in and out, ignoring depth; unregistered
// (the beam owns it).
CBillboard* NewBeamFlare(std::u16string_view texture, const D3DXVECTOR3& at, float size, std::uint32_t colour,
                         double lifetime);

}  // namespace efEffect

// A charged arrow of level 1, 2 or 3 (beam and trail growing with the level) with a muzzle flash
// and rings at the start.
void SpawnArrowShot1(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float size, bool blue, double flightTime);
void SpawnArrowShot2(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float size, bool blue, double flightTime);
void SpawnArrowShot3(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float size, bool blue, double flightTime);
// Glow balls that leap up and out in a low dome, and a flash of light in the colour.
void SpawnArrowBurst(const D3DXVECTOR3& point, std::uint32_t colour, float size);
