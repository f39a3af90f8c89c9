// Heals: the healing spiral (crosses or glows climbing a narrowing double spiral for 0.7 s; the
// cross form then bursts into falling crosses and throws pairs of star sparkles around the body)
// and the simple heal, a held shower of crosses with two sparkle pairs that its holder updates.
#pragma once
#include <cstdint>

#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

struct EffectRequest;

namespace efEffect {

class CHeal final : public CEffect {
public:
    // Registers itself and plays its opening sound. The spread scales the spiral (radius 3 A,
    // height 5 A), the size the particles; the colour's alpha is the crosses' flicker level.
    CHeal(const D3DXVECTOR3& position, std::uint32_t colour, std::int32_t count, bool crossForm, float spread,
          float size);

    void SetPosition(const D3DXVECTOR3& position) override { position_ = position; }
    // Level 0 ends the heal at its next update, in any phase.
    void SetActive(int level) override { stopped_ = level == 0; }
    bool Update(double dt) override;

    std::int32_t PairsDone() const { return pairsDone_; }

private:
    void SpawnSpiralParticle(const D3DXVECTOR3& at);
    void Spiral(double dt);
    void Burst();
    bool Sparkle(double dt);

    EffectResources resources_;
    bool sparkling_ = false;
    D3DXVECTOR3 position_;
    float spread_;
    float size_;
    std::uint32_t colour_;
    std::uint32_t rgb_;
    std::uint32_t alpha_;
    std::int32_t count_;
    std::int32_t pairsDone_ = 0;
    bool crossForm_;
    bool stopped_ = false;
};

class CSimpleHeal final : public CEffect {
public:
    // Unregistered: its holder updates, moves and deletes it.
    CSimpleHeal(const D3DXVECTOR3& position, float size);

    void SetPosition(const D3DXVECTOR3& position) override { position_ = position; }
    void SetActive(int level) override { stopped_ = level == 0; }
    // Crosses for as long as it is updated; false from 0.4 s on, when its sparkles are done.
    bool Update(double dt) override;

    std::int32_t PairsDone() const { return pairsDone_; }

private:
    void SpawnCross();

    D3DXVECTOR3 position_;
    float size_;
    std::int32_t pairsDone_ = 0;
    bool stopped_ = false;
};

}  // namespace efEffect

// A request heal's spiral spread: the third extra value, 1 when it is 0.
float HealSpread(const EffectRequest& request);
// The green healing spiral, the request's third extra value as its spread (1 when 0).
efEffect::CHeal* PlayPlainHeal(const EffectRequest& request);
// The blue cross heal: as the plain one, with the second extra value's sparkle pairs.
efEffect::CHeal* PlayCrossHeal(const EffectRequest& request);
// A simple heal at the request's point, its scale as the particle size; returned unregistered.
efEffect::CSimpleHeal* NewSimpleHeal(const EffectRequest& request);
