// The two special attacks that hold the effect camera while they run. The meteor shower drops
// space stones onto a disc around the target for 4.4 s while stone blasts and explosion sprites
// burst across it, with a rumble every two seconds; it ends at 7.5 s. The tornado wipes its
// animated funnel in from the top, runs lightning down inside it while stones rain around it,
// fades the battle field out and wipes the funnel away from the bottom; it ends at 7 s.
#pragma once

#include "effects/framework/effect_camera_user.h"
#include "effects/framework/effect_field_model.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

namespace efEffect {

class CCatastrophe final : public CEffect {
public:
    // Registers itself and holds "explo_16" (it runs without the texture too).
    CCatastrophe(const D3DXVECTOR3& position, float size);
    bool Update(double dt) override;

    EffectResources Resources;
    D3DXVECTOR3 Position;
    float Size;
    std::int32_t BlastCount = 0;

private:
    void SpawnStone() const;
    void SpawnBlast();

    EffectCameraUser cameraUser_;
};

class CTempest final : public CEffect {
public:
    // Registers itself and loads the funnel "eftest_tornad" fully transparent, placed at the
    // position and scaled by the size; without the model the task ends at its first update.
    CTempest(const D3DXVECTOR3& position, float size);
    bool Update(double dt) override;

    EffectFieldModel Model;
    D3DXVECTOR3 Position;
    float Size;
    float Radius = 0.0f;  // half the box's horizontal diagonal, scaled
    float Height = 0.0f;  // the box's height, scaled

private:
    void WipeFunnel(double t);
    void SpawnLightning() const;
    void SpawnStone() const;

    EffectCameraUser cameraUser_;
};

}  // namespace efEffect
