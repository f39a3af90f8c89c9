// The fire storm: three expanding rings, a rising spiral of orbiting wind swirls, smoke rising
// throughout and six flare bursts with sparks around a point.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

class CBillboard;
struct EffectRequest;

namespace efEffect {

class CFireStorm final : public CEffect {
public:
    // Registered at once.
    CFireStorm(const D3DXVECTOR3& position, bool blue, float scale);
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Scale;
    float Radius;
    float Height;
    std::uint32_t ColumnsEmitted = 0;
    // Spiral steps: three per unit of height, saturating.
    std::uint32_t ColumnTotal;
    std::uint32_t BurstCount = 0;
    bool Blue;
    bool StartedStorm = false;

private:
    void Start() const;
    void EmitColumn();
    void EmitSmoke() const;
    void EmitBurst() const;
};

}  // namespace efEffect

// The catalogue's storm: orange, a seventh of the request's scale.
efEffect::CFireStorm* NewFireStormFromRequest(const EffectRequest& request);
// A "smoke_00" puff that rises by `rise` while it grows to 2.4 times its size (its height also
// times the height factor); null when it cannot be registered.
CBillboard* SpawnRisingSmoke(const D3DXVECTOR3& p, std::uint32_t colour, double lifetime, float size, float rise,
                             float heightFactor);
// A flare that narrows while it shoots up and eight sparks thrown up and falling back.
void SpawnFlareSparks(const D3DXVECTOR3& p, bool blue, float size, float flareHeight, double flareLifetime);
