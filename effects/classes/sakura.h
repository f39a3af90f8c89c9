// Petal and leaf bursts: a given number of flat petals rush out of a point, then flutter down to
// a floor height. The maple spawners build leaf showers and a fiery burst on them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "effects/framework/effect_task.h"

namespace efEffect {

class CSakura final : public CEffect {
public:
    // Registers itself (layer 16); the burst starts after the delay.
    CSakura(std::u16string_view texture, const D3DXVECTOR3& position, float petalSize, std::uint32_t colour,
            float spread, std::int32_t total, float floorHeight, std::int32_t renderType, bool flutter,
            double baseLifetime, double delay);
    // Ten petals per 0.01 s crossed; false as soon as the last petal is out (at once for an empty
    // burst).
    bool Update(double dt) override;

    std::int32_t Spawned() const { return spawned_; }

private:
    void SpawnPetal();

    std::u16string texture_;
    double baseLifetime_;
    D3DXVECTOR3 position_;
    float petalSize_;
    std::uint32_t colour_;
    float spread_;
    std::int32_t total_;
    std::int32_t spawned_ = 0;
    float floorHeight_;
    std::int32_t renderType_;
    bool flutter_;
};

}  // namespace efEffect

// The catalogue's burst: the settling flutter without the end hold.
efEffect::CSakura* NewSakura(std::u16string_view texture, const D3DXVECTOR3& position, float petalSize,
                             std::uint32_t colour, float spread, std::int32_t total, float floorHeight,
                             std::int32_t renderType, double baseLifetime, double delay);
// A red hit burst with flashes and a ring, then a maple shower.
void SpawnMapleBurst(const D3DXVECTOR3& p, float size);
// Four maple bursts, white and red, soft and added, all waiting the delay.
void SpawnMapleShower(const D3DXVECTOR3& p, float size, double delay);
