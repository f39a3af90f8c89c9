// A field model dropped from high above onto its target, squashed on impact with smoke and shock
// rings, then faded out; and the catalogue's tube and note pieces: bobbing music notes, arching
// tubes that make pillars of light, and ground shocks of columns that squash into rings.
#pragma once
#include <cstdint>

#include "effects/framework/effect_field_model.h"
#include "effects/framework/effect_task.h"

class CEffectModel;

namespace efEffect {

class CMarrikStrike final : public CEffect {
public:
    // Registers itself, loads "effect\obj033" hidden above the target and plays its sound.
    CMarrikStrike(const D3DXVECTOR3& position, float scale, float angle);
    // Ends at 1.5 s, or at once without a model.
    bool Update(double dt) override;

    EffectFieldModel Model;

private:
    double fallTime_ = 0.5;
    double squashTime_ = 0.5;
    double fadeTime_ = 0.5;
    float modelScale_;
    float size_;
    D3DXVECTOR3 position_;
    float dropHeight_ = 25.0f;
    float yaw_;
    float spin_ = 0.0f;
};

}  // namespace efEffect

// One note of the 4 x 4 sheet "musical01", bobbing and pulsing at the point.
void SpawnMusicNote(const D3DXVECTOR3& p, std::int32_t note, float size);
// A tube whose width grows to the radius while its height arches up to the height and back;
// null when its mesh cannot be built.
CEffectModel* NewRisingTube(const D3DXVECTOR3& p, std::uint32_t colour, float radius, float height, float topRadius,
                            std::int32_t layer, double duration, double delay);
void SpawnLightPillar(const D3DXVECTOR3& p, float size, double delay);
void SpawnGroundShock(const D3DXVECTOR3& p, float size);
