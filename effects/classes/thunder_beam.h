// The thunder beam: two beam ribbons whose heads circle outward from a centre in opposite
// directions (one and a half turns), with bolts cracking along both arms and sparkles flickering
// over the path. The task owns its two beams and ages and draws them itself.
#pragma once
#include <array>
#include <memory>

#include "effects/framework/effect_task.h"
#include "effects/framework/lightning.h"

struct EffectRequest;

namespace efEffect {

class CThunderBeam final : public CEffect {
public:
    CThunderBeam(const D3DXVECTOR3& centre, float phase, bool blue, bool plainBolts, double duration, float width,
                 float radius);
    // Ends once both beams have no live point and no flare left.
    bool Update(double dt) override;
    bool Draw() override;

    // The point of an arm (0 or 1) at a fraction of the spiral; arm 1 mirrors arm 0 through the
    // centre, negative fractions lie on the opposite side.
    D3DXVECTOR3 ArmPoint(int arm, double t) const;

    std::array<std::unique_ptr<CEffectBeam>, 2> Beams;
    std::array<bool, 2> BeamsDone{};
    double Duration;
    D3DXVECTOR3 Centre;
    float Width;
    float Radius;
    float Phase;
    bool Blue;
    bool PlainBolts;
    bool Done = false;

private:
    void AddBeamPoints(double dt);
    void Crackle(double tau);
    // The fraction reached by the sparkles of the last pair.
    double ScatterSparkles(double tau);
    std::uint32_t FlareColour() const;
};

}  // namespace efEffect

// The catalogue's blue thunder beam: a pair of rotate attacks, the beam sized by the request's
// scale, four sounds.
efEffect::CThunderBeam* SpawnBlueThunderBeam(const EffectRequest& request);
