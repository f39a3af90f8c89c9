// Dark and elemental magic: the black hole opens a dark ring and two bright discs around a
// point and calls up a blue thunder ball just after it starts, living as long as its bounds
// particle; the element sphere forms 180 glows from the bottom up under blinking rings; the
// element halo lays 60 glows in a ring facing the camera.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_task.h"

namespace efEffect {

class CBlackHole final : public CEffect {
public:
    // Registered at once; a negative start time is a delay.
    CBlackHole(const D3DXVECTOR3& position, double startTime, float size, double duration);
    bool Update(double dt) override;
    void CollectBounds(std::vector<BoundsRect>* out) override;

    std::unique_ptr<CBillboard> BoundsParticle;
    double Duration;
    D3DXVECTOR3 Position;
    float Size;

private:
    void Open() const;
};

}  // namespace efEffect

// Colours by element number (1 red, 2 blue, 3 green, 4 yellow, 5 purple, 6 orange, 7 white for
// the sphere and blue for the halo; any other the default).
std::uint32_t ElementSphereColour(std::int32_t element);
std::uint32_t ElementHaloColour(std::int32_t element);
void SpawnElementSphere(const D3DXVECTOR3& position, std::int32_t element, float scale);
void SpawnElementHalo(const D3DXVECTOR3& position, std::int32_t element, float scale);
