// The field of the test stage (ROTHMEL_TEST_STAGE=field): the demo's cave room drawn by the field
// renderer (background, sky in the pool's reflection, fog, shadow map, glare) under its own field
// setting, the camera orbiting slowly. Where the lantern lands on the screen is logged about once
// a second, for the end-to-end check of the light around it.
#pragma once

namespace rothmel::test_stage {

inline constexpr const char* kFieldStageValue = "field";
inline constexpr double kFieldOrbitRadiansPerSecond = 0.05;

// Adds the stage content, before the first frame.
void InstallFieldStage();

}  // namespace rothmel::test_stage
