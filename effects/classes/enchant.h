// Enchanting: a held emitter of light streaks rising around a character, the streaks themselves
// (colourless requests take the next colour of a seven-colour cycle shared by every caller), a
// star flash of five swelling billboards, and the element gather of rings and light gathers.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

struct EffectRequest;

namespace efEffect {

class CEffectEnchant final : public CEffect {
public:
    // Unregistered, on layer 5: its holder updates, moves and deletes it.
    CEffectEnchant(const D3DXVECTOR3& position, std::uint32_t colour, float size);

    void SetPosition(const D3DXVECTOR3& position) override { position_ = position; }
    // A streak every 0.05 s; never ends by itself.
    bool Update(double dt) override;

private:
    D3DXVECTOR3 position_;
    float size_;
    std::uint32_t colour_;
};

}  // namespace efEffect

// One "ball_02" streak rising from a ring about the point of the radius, of the size.
void SpawnEnchantStreak(const D3DXVECTOR3& p, std::uint32_t colour, float radius, float size);

// Up as the square root of time until 0.15, held to 0.6, then down to 0 at 1.
float EaseSwellHoldFade(double t);
// A cross, two crossed shines, a halo and a late ring of the size, over everything, with a sound.
void SpawnStarFlash(const D3DXVECTOR3& p, std::uint32_t colour, float size);
// Element-coloured rings and three light gathers, with two sounds; white for unknown elements.
void SpawnElementGather(const D3DXVECTOR3& p, std::int32_t element);

// The palette-cycling enchant of the third extra value times the scale; returned unregistered.
efEffect::CEffectEnchant* NewEnchantFromRequest(const EffectRequest& request);
// An orange and an olive streak, the scale as radius and the second extra value as size.
void PlayEnchantStreakPair(const EffectRequest& request);
