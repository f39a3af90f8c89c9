// The white tiger: a glowing head that runs from a start point to a target, drawing a narrowing
// beam behind it and shedding motes that sink away, opened by bursts and flashes at the start.
#pragma once
#include <cstdint>
#include <memory>

#include "effects/framework/effect_task.h"

class CBillboard;
class CEffectBeam;

namespace efEffect {

class CByako final : public CEffect {
public:
    // A run time that is not positive and finite arrives on the first update; the width sizes the
    // beam and the motes.
    CByako(const D3DXVECTOR3& start, const D3DXVECTOR3& target, std::int32_t elementKind, double runTime,
           float width = 1.2f);
    // Makes the beam on the first update (retrying while it cannot), moves the head, sheds motes;
    // false in the update that reaches the target.
    bool Update(double dt) override;

    // The beam, or null before it is made and once the task table has deleted it.
    CEffectBeam* Beam() const { return beam_ != nullptr ? *beam_ : nullptr; }
    // The beam's head sprite, or null.
    CBillboard* HeadSprite() const;
    const D3DXVECTOR3& Head() const { return head_; }
    bool Arrived() const { return arrived_; }
    float Width() const { return width_; }

private:
    bool MakeBeam();
    void Advance();
    void ShedMotes(double dt) const;

    double fadeTime_ = 0.3;
    double runTime_;
    D3DXVECTOR3 head_;
    D3DXVECTOR3 start_;
    D3DXVECTOR3 target_;
    float width_;
    std::int32_t kind_;
    bool arrived_ = false;
    // The table owns the beam; its destructor clears this link.
    std::shared_ptr<CEffectBeam*> beam_;
};

}  // namespace efEffect

// Bursts and flashes at the start in three waves, two white tigers running to the target in the
// run time, three sounds, and the element's blast of the size at the target when they arrive.
void CastByako(const D3DXVECTOR3& start, const D3DXVECTOR3& target, float blastSize, std::int32_t elementKind,
               double runTime);
