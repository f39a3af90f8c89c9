// Marks on a battle unit: a status change (coloured smoke settling onto it, then bubbles
// rising), a magic ring turning on the ground under it, and the short burst of a skill start.
#pragma once
#include <cstdint>

#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

namespace efEffect {

class CBatStatus final : public CEffect {
public:
    CBatStatus(const D3DXVECTOR3& position, std::uint32_t smokeColour, std::uint32_t bubbleColour,
               std::int32_t bubbleRenderType);
    bool Update(double dt) override;

private:
    void SettleSmoke();
    void RaiseBubble();

    EffectResources resources_;
    D3DXVECTOR3 position_;
    std::uint32_t smokeColour_;
    std::uint32_t bubbleColour_;
    std::int32_t bubbleRenderType_;
};

// Ends after its duration unless switched on with SetActive(non-zero).
class CMagicSquare final : public CEffect {
public:
    CMagicSquare(const D3DXVECTOR3& position, std::uint32_t colour, float turnRate, double duration, float size);
    bool Update(double dt) override;
    void SetPosition(const D3DXVECTOR3& position) override { position_ = position; }
    void SetActive(int level) override { timedEnd_ = level == 0; }

private:
    bool timedEnd_ = true;
    double duration_;
    D3DXVECTOR3 position_;
    float size_;
    std::uint32_t colour_;
    float turnRate_;
};

// Streaks rising from a circle and four flat rings with widening tubes; every interval and
// lifetime is divided by the rate. SetActive(0) stops it at its next update.
class CSkill final : public CEffect {
public:
    CSkill(const D3DXVECTOR3& position, std::uint32_t colour, double rate, float size, float height);
    bool Update(double dt) override;
    void SetPosition(const D3DXVECTOR3& position) override { position_ = position; }
    void SetActive(int level) override { stopped_ = level == 0; }

private:
    void SpawnStreak();
    void SpawnRing();

    bool stopped_ = false;
    D3DXVECTOR3 position_;
    float size_;
    float height_;
    std::int32_t ringCount_ = 0;
    std::uint32_t colour_;
    double rate_;
};

}  // namespace efEffect

void SpawnStatusCloud(const D3DXVECTOR3& p, std::uint32_t smokeColour, float height, float size,
                      std::uint32_t bubbleColour, std::int32_t renderType);
void SpawnStatusEffect(const D3DXVECTOR3& p, std::uint32_t smokeColour, float height, float size,
                       std::uint32_t bubbleColour, std::int32_t renderType);
void SpawnDarkStatusEffect(const D3DXVECTOR3& p, float size);
void SpawnYellowStatusEffect(const D3DXVECTOR3& p, float size);
void SpawnMultiStatusEffect(const D3DXVECTOR3& p, float size);
