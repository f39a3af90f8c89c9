// Blade skills: the sword skill slashes along a blade line ahead of its point with tube flashes,
// rising sparks and (optionally) three lightning arcs; the Yayoi skill raises a lightning pillar
// with widening tube rings; the Houmeizan raises a pillar that throws bolts and sparks around it.
#pragma once

#include "effects/framework/effect_task.h"

class CEffectModel;

namespace efEffect {

class CSwordSkill final : public CEffect {
public:
    // Registers itself and plays its opening sounds. The blade centre lies the reach ahead of the
    // point along the yaw (0 looks down +z); the height scales the flashes and sparks.
    CSwordSkill(const D3DXVECTOR3& position, float reach, float height, float yaw, bool lightning);
    // Three tube sets at 0.1, 0.2 and 0.3 s, sparks from 0.1 s on; ends at 0.6 s.
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Reach;
    float Height;
    float Yaw;
    bool Lightning;
    std::uint32_t TubeSets = 0;

private:
    D3DXVECTOR3 Along() const;
    void SpawnTubeSet(const D3DXVECTOR3& centre) const;
    void SpawnSpark(const D3DXVECTOR3& centre) const;
    void SpawnArcs() const;
};

class CYayoiSkill7 final : public CEffect {
public:
    // Registers itself; its pillar waits out the delay (the blue scheme, else orange), and a
    // glow covers the wait when there is one.
    CYayoiSkill7(const D3DXVECTOR3& position, float size, bool blue, double delay);
    // A widening tube ring every 0.1 s; ends with the ninth.
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Size;
    bool Blue;
    std::int32_t Tubes = 0;
};

class CHoumeizan final : public CEffect {
public:
    CHoumeizan(const D3DXVECTOR3& position, float size);
    // Rings every 0.08 s; bolts across the view and sparks every 0.02 s, ending with the
    // twentieth.
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Size;
    std::int32_t Ticks = 0;

private:
    void SpawnRing() const;
    void SpawnBolts(const D3DXMATRIX& toView) const;
};

}  // namespace efEffect

// The turn that carries the vertical onto the effect view's direction; none when the view looks
// straight up or down.
D3DXMATRIX VerticalToViewRotation();

// How a pillar of light looks: its beam texture, life and width, how often the beam texture
// repeats along it, and the colour and growth of its three glows.
struct pillar_t {
    const char16_t* beam;
    double lifetime;
    float beamWidth;
    float vRepeat;
    std::uint32_t glowColour;
    float glowGrowth;
    // The lightning bolts down its sides, where a pillar has them.
    float boltOffset;
    float boltWidth;
};
// The pillar's scrolling beam, 40 high, and its three glows, all rising, holding and falling over
// the pillar's life after the delay.
void SpawnLightPillar(const D3DXVECTOR3& p, float size, const pillar_t& pillar, double delay, bool depthTest);
// A two-sided "effect09" tube ring at a random turn that widens and flattens from the scale to
// the end scale while it turns a twentieth of a turn, on layer 5 for 0.4 s; one draw of the
// engine. Null when it cannot be made.
CEffectModel* NewWideningRing(const D3DXVECTOR3& p, const D3DXVECTOR3& scale, const D3DXVECTOR3& endScale,
                              std::uint32_t colour);
