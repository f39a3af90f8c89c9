// Falling stones and special fires: a field-model stone that drops or rises while it spins, the
// straight fire shot of the special fire, and the special fire itself (a 3.2 s storm of shots
// raining onto a line while fire bursts and explosion sprites scatter over a disc), with the
// debris, explosion sprite and fire burst spawners it uses.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "effects/classes/fire_shot.h"
#include "effects/framework/effect_field_model.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

class CBillboard;
struct EffectRequest;

namespace efEffect {

class CCatasStone final : public CEffect {
public:
    // Each stone loads its own copy of the field map; without it the stone ends at its first
    // update. Until then its scale is 0, so nothing shows.
    CCatasStone(std::u16string_view fieldMap, const D3DXVECTOR3& scale, const D3DXVECTOR3& position, float fall,
                float spin, double duration);
    bool Update(double dt) override;

    EffectFieldModel Model;
    double Duration;
    D3DXVECTOR3 StartPosition;
    D3DXVECTOR3 Position;
    D3DXVECTOR3 Scale;
    float Fall;
    float StartAngle;
    float Angle;
    float Spin;

private:
    void Place(const D3DXVECTOR3& scale);
};

// A fire shot arriving in a straight line, distance units away along (sin angle, cos angle, 0)
// from a point just in front of the given one.
class CSpFire final : public CFireShot {
public:
    CSpFire(const D3DXVECTOR3& point, float size, float spare, float angle, double lifetime, float distance);
};

class CSpecialFire final : public CEffect {
public:
    CSpecialFire(const D3DXVECTOR3& position, float spareFactor, float launchAngle);
    // Starts a one-second field fade.
    ~CSpecialFire() override;
    bool Update(double dt) override;
    void CollectBounds(std::vector<BoundsRect>* out) override;

    std::unique_ptr<CBillboard> Template;
    EffectResources Resources;
    D3DXVECTOR3 Position;
    float SpareFactor;
    float LaunchAngle;
    std::uint32_t BurstCount = 0;

private:
    void SpawnShot();
    void SpawnBurst();
};

}  // namespace efEffect

// Stones or balls thrown out of a point under gravity, each after the delay.
bool SpawnDebris(std::u16string_view texture, const D3DXVECTOR3& point, float spread, float speed, float size,
                 std::uint32_t colour, std::int32_t renderType, std::int32_t count, bool depthTest, double delay);
// Two animated "explo_16" sprites; a negative start time delays them.
bool SpawnExplosionSprites(const D3DXVECTOR3& point, bool depthTest, double lifetime, float size, double startTime);
// A rising flame and two rings, with sixteen stones and an explosion (mode not 0) or eight
// thrown sparks (mode 0).
bool SpawnFireBurst(const D3DXVECTOR3& point, std::int32_t mode, double lifetime, float size, float height,
                    bool depthTest);
// A special fire below the camera's look-at point.
efEffect::CSpecialFire* PlaySpecialFireAtCamera(const EffectRequest& request);
