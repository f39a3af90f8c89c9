// Fire spears and weapon volleys: a weapon sprite rises to a hold point, waits, and strikes its
// target, trailing flames and launching rings as it leaves the hold point, bursting where it
// lands; launchers throw one, a fan behind the caster, a rain from the sky or a barrage. The
// effect owns its sprite and draws it itself.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "effects/framework/effect_task.h"

class CPRSprite;

namespace efEffect {

class CFireSpear final : public CEffect {
public:
    // Appended to the table on layer 2. A negative trail start means no trail, no ignition sound
    // and the plain impact; an impact size of 0 no impact.
    CFireSpear(std::u16string_view texture, const D3DXVECTOR3& start, const D3DXVECTOR3& hold,
               const D3DXVECTOR3& target, float spriteSize, float impactSize, std::int32_t rings, double rise,
               double holdTime, double strike, double trailStart);
    ~CFireSpear() override;
    // False in the update that reaches the target.
    bool Update(double dt) override;
    // The sprite unlit, with an identity world transform; the lighting state is put back.
    bool Draw() override;

    // The path point at a fraction of the total time.
    D3DXVECTOR3 PathAt(double f) const;
    const D3DXVECTOR3& HoldPoint() const { return hold_; }
    const D3DXVECTOR3& Direction() const { return direction_; }
    float SpriteSize() const { return spriteSize_; }
    float ImpactSize() const { return impactSize_; }
    std::int32_t Rings() const { return rings_; }
    double Total() const { return total_; }
    CPRSprite* Sprite() const { return sprite_.get(); }

private:
    double Fraction() const;
    void Trail(double step, double f) const;
    void Strike(std::uint32_t ringColour) const;
    void Impact() const;

    double total_;
    double trailStart_;
    // Shares of the total time: the end of the rise and of the hold.
    float rise_;
    float holdEnd_;
    D3DXVECTOR3 start_;
    D3DXVECTOR3 hold_;
    D3DXVECTOR3 target_;
    D3DXVECTOR3 direction_;
    float spriteSize_;
    float impactSize_;
    std::int32_t rings_;
    bool trail_;
    std::unique_ptr<CPRSprite> sprite_;
};

}  // namespace efEffect

// Wind rings stepping along the spear's line at its hold point and a flash facing along it.
void SpawnSpearRing(const efEffect::CFireSpear& spear, std::uint32_t colour, double delay);
// Nine flaming spears fanned out behind the caster, launched in a fixed shuffled order.
void LaunchSpearVolley(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float impactSize);
void ThrowSpear(std::u16string_view texture, const D3DXVECTOR3& from, const D3DXVECTOR3& to);
// Thirty spears and swords falling from the sky in a ring around the point.
void SpawnSpearRain(const D3DXVECTOR3& position, float impactSize);
// Sixty spears and swords from above and behind the caster onto a disc about the target.
void SpawnSpearBarrage(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float impactSize);
// Gathering light, flashes, tubes and two crossed turning rings with swirls at the height above
// the point.
void SpawnTubeCrossSlash(const D3DXVECTOR3& position, float height, float size);
