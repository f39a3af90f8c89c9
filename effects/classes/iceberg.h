// The iceberg: the animated ice model rises at the target while sparkles and chips fall from a
// point climbing to its top, flashes crown the top, and near five seconds ice shards and
// glittering streaks burst out, followed by rising mist. While it lives it holds the effect
// camera curve; when it goes the field fades back to full brightness.
#pragma once

#include "effects/framework/effect_field_model.h"
#include "effects/framework/effect_task.h"

namespace efEffect {

class CIceberg final : public CEffect {
public:
    // Registers itself, loads the ice model, places it scaled by `scale` at the position with
    // its first pose in place, and plays its opening sound.
    CIceberg(const D3DXVECTOR3& position, const D3DXVECTOR3& scale, float size);
    // Gives the camera curve back and starts the field fade.
    ~CIceberg() override;
    // False at 6.8 s, or at the first update when the model could not be loaded.
    bool Update(double dt) override;

    EffectFieldModel Model;

private:
    void Flash() const;
    void Grow(double previous, std::uint64_t ticks) const;
    void Crown() const;
    void CrownSpark() const;
    void Shatter() const;
    void Mist(double previous, std::uint64_t ticks) const;
    D3DXVECTOR3 Top() const;

    D3DXVECTOR3 position_;
    float size_;
    float reach_;
    float height_;
};

}  // namespace efEffect
