// How a puppet is drawn from its combined modifiers: the alpha byte, the tinted colour, the
// front bias from its sources, and the pull toward the camera that makes a puppet sort in front
// of what it stands on while looking the same.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/d3dx_math.h"

namespace rothmel::puppet {

// The alpha byte of the colour, scaled by alpha when that is below 1.
std::uint32_t drawn_alpha(std::uint32_t colour, float alpha);
// The colour's channels scaled by brightness (black at 0 or below), with the given alpha byte.
std::uint32_t drawn_colour(std::uint32_t colour, float brightness, std::uint32_t alpha);

// The front bias: the largest live override (negative ones count as 0) or else the base, plus
// the live offsets, never below 0. Expired sources are dropped.
float front_bias_of(float base, std::vector<std::weak_ptr<float>>* overrides, std::vector<std::weak_ptr<float>>* offsets);

// Moves the point toward the eye by up to `pull` units, never closer than 5 units (or its own
// distance when that is smaller), and shrinks both scales by the same ratio; false when nothing
// moved.
bool pull_toward_camera(D3DXVECTOR3& position, float& scale_x, float& scale_y, const D3DXVECTOR3& eye, float pull);

}  // namespace rothmel::puppet
