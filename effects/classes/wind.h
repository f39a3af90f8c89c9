// Whirlwinds of semi-transparent "wind" textures circling an axis: a funnel that builds up from
// the ground (CTornado), a funnel made whole that can travel sideways (CMoveTornado), and a gust
// that charges with shrinking swirls and bursts with a flash and pulsing tubes (CWindSonic).
#pragma once
#include <cstdint>
#include <memory>

#include "effects/framework/animators.h"
#include "effects/framework/billboard.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

namespace efEffect {

class CTornado final : public CEffect {
public:
    CTornado(const D3DXVECTOR3& position, float radius, float height);
    bool Update(double dt) override;

private:
    EffectResources resources_;
    double rate_ = 1.5;
    D3DXVECTOR3 position_;
    D3DXVECTOR3 centre_;
    float radius_;
    float height_;
    std::int32_t ringsEmitted_ = 0;
    std::int32_t ringTotal_;
};

// Lives exactly as long as its head, an undrawn billboard that carries the funnel's clock.
class CMoveTornado final : public CEffect {
public:
    CMoveTornado(const D3DXVECTOR3& position, double rate, double startElapsed, float travel, float height);
    bool Update(double dt) override;
    void CollectBounds(std::vector<BoundsRect>* out) override;

private:
    float height_;
    std::uint32_t colour_ = 0xA06464C8u;
    std::unique_ptr<CBillboard> head_;
};

class CWindSonic final : public CEffect {
public:
    CWindSonic(const D3DXVECTOR3& position, bool withStreaks, float alphaFactor, double delay, float size);
    bool Update(double dt) override;

private:
    std::uint32_t Level(std::uint32_t rgb, std::uint32_t level) const;
    void Burst();
    // False once the last pulse is out.
    bool Pulse();
    void SpawnStreaks();

    double chargeTime_ = 0.3;
    D3DXVECTOR3 position_;
    float size_;
    std::int32_t swirlCount_ = 0;
    std::int32_t stage_ = 0;
    std::uint32_t alphaLevel_;
    bool withStreaks_;
    bool withChime_;
};

}  // namespace efEffect

efEffect::CWindSonic* NewWindSonic(const D3DXVECTOR3& position, float size);
efEffect::CWindSonic* NewWindSonicBurst(const D3DXVECTOR3& position, float size);

bool SpawnWindRing(const D3DXVECTOR3& p, std::uint32_t colour, float startSize, float endSize, float orbitRadius,
                   float phase, std::int32_t renderType, double lifetime);
// An orange "wind_00" streak circling its point four times a second of its life at the orbit
// radius, from the start yaw, after the delay; false when it could not be registered.
bool SpawnWindSpin(const D3DXVECTOR3& q, float startSize, float endSize, float orbitRadius, float startYaw,
                   double lifetime, double delay);
// Two strands of sixty wind spins winding up and down a column of the height, widest at
// mid-height, and three sounds, all after the delay.
void SpawnWindHelix(const D3DXVECTOR3& p, float size, float height, double delay);
bool SpawnTravellingWindRing(const D3DXVECTOR3& p, float startSize, float endSize, float orbitRadius, float phase,
                             float travel, double lifetime);
CBillboard* SpawnWindSwirl(const D3DXVECTOR3& p, float startSize, float endSize, std::uint32_t colour,
                           std::int32_t renderType, double lifetime);
// A circle about the start point whose azimuth, radius and sideways shift along x run from A
// (azimuth, shift, radius) to B.
bool TravellingOrbitMotion(float* out, const float* start, double elapsed, double lifetime,
                           const channel_easing_t& ease, const float* a, const float* b);
