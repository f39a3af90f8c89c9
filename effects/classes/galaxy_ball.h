// Energy gathered at a point for the big special attacks: the galaxy attack (balls swarming into
// a raised centre, a turning four-layer galaxy disc that throws bolts growing with the charge,
// rings, streaks and sixteen strikes into the ground), the charging energy ball in one of seven
// palettes and the bubbling magma that throws lava drops. The energy ball and the magma are
// handed to their caller, which moves them and deletes them; they never end by themselves.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

namespace efEffect {

class CGalaxyBall final : public CEffect {
public:
    // Registers itself; `lifetime` is the attack's duration.
    CGalaxyBall(const D3DXVECTOR3& centre, float size, double lifetime, bool blue);
    // The disc at 0.01 s; bolts every 0.3 s down to every 0.15 s as the disc grows, until 0.2 s
    // before the fade; false at the end of the lifetime.
    bool Update(double dt) override;

private:
    void ThrowBolts(std::uint64_t ticks, float reach) const;

    double lifetime_;
    D3DXVECTOR3 centre_;
    float size_;
    float grow_ = 0.6f;
    float fade_ = 0.98f;
    bool blue_;
};

class CEnergyBall final : public CEffect {
public:
    // Unregistered; palettes 1, 4, 5 and 7 have colours of their own, any other is green.
    CEnergyBall(const D3DXVECTOR3& centre, float size, std::int32_t palette);
    void SetPosition(const D3DXVECTOR3& centre) override { centre_ = centre; }
    // A converging ball every 0.02 s and a disc every 0.25 s; always true.
    bool Update(double dt) override;

private:
    D3DXVECTOR3 centre_;
    float size_;
    std::int32_t palette_;
};

class CMagma final : public CEffect {
public:
    // Unregistered.
    CMagma(const D3DXVECTOR3& centre, float size);
    void SetPosition(const D3DXVECTOR3& centre) override { centre_ = centre; }
    // Two glows and eight lava drops every 0.1 s; always true.
    bool Update(double dt) override;

private:
    D3DXVECTOR3 centre_;
    float size_;
};

}  // namespace efEffect

// The whole galaxy attack at once, timed by start delays over the duration; a duration that is
// not a positive number plays it all at once.
void SpawnGalaxyBall(const D3DXVECTOR3& position, bool blue, float s, double duration);
