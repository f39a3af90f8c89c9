// Piercing attacks: a row of ice needle pairs shooting up one step further every 0.05 s, and a
// thrust along a direction (twisting cones behind the point, a stream of tubes running forward
// and spike-and-ring flashes at the point) in a red and a blue colour set, with the spawners that
// combine thrusts with rings, sparks, sounds and lightning.
#pragma once
#include <cstdint>

#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

namespace efEffect {

class CIceNeedle2 final : public CEffect {
public:
    // Registers itself; a count of 0 makes one needle.
    CIceNeedle2(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float size, std::uint32_t count);
    // Lives until the last needle's lifetime is over.
    bool Update(double dt) override;

    std::uint32_t NeedlesMade() const { return made_; }

private:
    void RaiseNeedle(std::uint64_t tickInFrame);
    void RaiseSpike(const D3DXVECTOR3& at);

    double needleLifetime_ = 0.5;
    double needlePeriod_ = 0.05;
    EffectResources resources_;
    D3DXVECTOR3 origin_;
    D3DXVECTOR3 direction_;
    float size_;
    std::uint32_t made_ = 0;
    std::uint32_t count_;
};

class CHitThrust3 final : public CEffect {
public:
    // Registers itself.
    CHitThrust3(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, float size, bool blue);
    // Ends at 0.35 s, or at once when a tube mesh cannot be built.
    bool Update(double dt) override;

    std::int32_t Flashes() const { return flashes_; }

private:
    bool MakeCones();
    bool MakeStreamTube();
    bool MakeFlash();

    EffectResources resources_;
    D3DXVECTOR3 position_;
    D3DXVECTOR3 direction_;
    float size_;
    std::int32_t flashes_ = 0;
    bool blue_;
};

}  // namespace efEffect

// The catalogue's spawners whose names the framework uses for other effects.
namespace efCatalogue {

// 24 spark streaks around the point; colour 0 means white, any other keeps its colour and gets
// an alpha of 160..239.
void SpawnSparkBurst(const D3DXVECTOR3& p, std::uint32_t colour, float size);

}  // namespace efCatalogue

// A red thrust of half the size and its two sounds, all after the delay.
void SpawnHitThrust(const D3DXVECTOR3& p, float size, double delay, D3DXVECTOR3 direction);
void PlayFacingStrikeA(const D3DXVECTOR3& p, float size, float facing);
// Rings facing the direction, a spark burst, a blue thrust of half the size and four sounds.
void SpawnThrustImpact(const D3DXVECTOR3& p, float size, D3DXVECTOR3 direction);
void PlayFacingStrikeB(const D3DXVECTOR3& p, float size, float facing);
// A lightning volt along the facing, then a thrust impact.
void SpawnThunderThrust(const D3DXVECTOR3& p, float size, float facing);
