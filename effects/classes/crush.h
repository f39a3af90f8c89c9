// The crush: a rock mesh rises out of the ground under a target, throws two bursts of glowing
// debris, breaks apart with its animation and fades out, under three flaring tubes.
#pragma once
#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

class D3DObject;
struct EffectRequest;

namespace efEffect {

class CCrush final : public CEffect {
public:
    // The creator loads the mesh; without one the task ends at its first update.
    CCrush(const D3DXVECTOR3& position, const D3DXVECTOR3& size);
    ~CCrush() override;
    bool Update(double dt) override;
    // Raises, bursts, breaks and fades the mesh; releases it once faded.
    bool Draw() override;

    EffectResources Resources;
    double MeshClock = 0.0;
    double ImpactTime = 0.15;
    D3DXVECTOR3 Position;
    D3DXVECTOR3 Size;
    float Yaw;
    float Drop;
    bool FirstBurst = false;
    bool SecondBurst = false;
    bool SoundsOn = true;
    D3DObject* Mesh = nullptr;

private:
    void SpawnDebris(int count, bool spread, float lift) const;
    void RenderMesh() const;
};

}  // namespace efEffect

// The crush under the request's position, sized by its scale, with the "crush_break" mesh.
efEffect::CCrush* SpawnCrush(const EffectRequest& request);
