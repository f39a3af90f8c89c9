// The test stages have no floor map, whose setting would give the scene its ambient colour; the
// default is black. Puppet models are drawn with the device lights off, by that ambient light
// alone, so a stage that shows models gives its scene a soft white one.
#pragma once
#include <cstdint>

#include "framework/core.h"

namespace rothmel {

inline constexpr std::uint32_t kStageAmbient = 0xFFC8C8C8u;

// Sets the ambient colour of the core's 3D scene (nothing without a 3D layer).
void LightStageModels(core::core_t& core);

}  // namespace rothmel
