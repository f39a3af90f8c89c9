// The sheena bomb, the ice twin of the lime bomb: three rings slide together on the centre, then
// the bomb gives way to 32 ember fountains on two circles and seven ice shards that crack open
// one after another, leaning outward, and all shatter together.
#pragma once
#include <cstdint>

#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

namespace efEffect {

class CSheenaBomb final : public CEffect {
public:
    CSheenaBomb(const D3DXVECTOR3& position, float size, double duration);
    // A ring at 0.2 of the duration; at 0.3 the fires, the ices and the sounds, in that order,
    // and the bomb ends.
    bool Update(double dt) override;

private:
    void Burst() const;

    double duration_;
    D3DXVECTOR3 position_;
    float size_;
};

class CSheenaBombFire final : public CEffect {
public:
    CSheenaBombFire(const D3DXVECTOR3& position, float size, std::uint32_t emberColour, double burnTime,
                    double secondTime);
    // An ember every 0.05 s; false at the burn time.
    bool Update(double dt) override;

private:
    double burnTime_;
    double secondTime_;
    D3DXVECTOR3 position_;
    float size_;
    std::uint32_t emberColour_;
};

class CCrushIce final : public CEffect {
public:
    // Holds its textures for its whole life; a negative elapsed time delays it.
    CCrushIce(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, float scale, bool shatterSound,
              double shatterTime, double elapsed = 0.0);
    // Builds the shard on its first 0.01 s tick; false at the shatter time, with the shatter
    // sounds when it carries them.
    bool Update(double dt) override;

    std::int32_t Stage() const { return stage_; }

private:
    void BuildShard();
    void SpawnGlows(double lifetime) const;
    void PlayShatter() const;

    EffectResources resources_;
    double shatterTime_;
    D3DXVECTOR3 position_;
    D3DXVECTOR3 direction_;
    D3DXVECTOR3 side_;
    float scale_;
    std::int32_t stage_ = 0;
    bool shatterSound_;
};

}  // namespace efEffect
