// Fire and smoke skills started by the effect catalogue: a blue molotov with its fire storm; a
// fire spiral of five shrinking fire tubes and three rising smoke spirals that hands over to a
// molotov and a storm; and a smoke cloud of 600 puffs released ring by ring in a disk that
// grows outward facing the camera, over a boiling smoke ball.
#pragma once
#include "effects/framework/animators.h"
#include "platform/gfx/d3dx_math.h"

// One and a half turns about the start point at radius A[1] from angle A[0] while rising by A[2],
// both along the square of the eased time; B is not read.
bool AnimSpiral3(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                 const float* a, const float* b);

void SpawnMolotovStorm(const D3DXVECTOR3& position);
// The molotov and the storm start 0.6 s in, after the tubes and the smoke. A tube whose mesh
// cannot be built is left out; the rest goes on.
void SpawnFireSpiral(const D3DXVECTOR3& position, float scale);

namespace efCatalogue {

// Starts 0.5 s in and grows for one second: three puffs every 0.005 s, each ring reaching
// farther from the centre (up to 30 units) and larger than the one before.
void SpawnSmokeCloud(const D3DXVECTOR3& position);

}  // namespace efCatalogue
